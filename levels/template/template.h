#pragma once
// The scene of the frame-view levels after the first: frame 1 is the room view "bg1", the
// others close-up views "z<N>", every frame label of the layout a view. Navigation hotspots on
// the room answer a click; every close-up pushes "bg1" on a back stack that the back button
// pops; the level start runs from the room view; every view's entry restores its clips from a
// table (the last true row of a clip decides); a strip of 30 slots whose icons move into it
// themselves; glow marks and no held flags; item panels that slide in over a cover; a use
// table; the level's mini-games (dial locks, tile swaps, finger rubbing, drag tools with their
// sweeps, rubbings and touches, held rubbings, tilt openers); and a completion that a view's
// entry starts.
// Those are the defaults; a level may give its own rooms with arrows, controls, back button,
// strip, selection, panels, use targets, level start and completion (level 8).
// A level is one TemplateTables, registered with registerTemplateLevel.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "levels/common/rows.h"
#include "levels/common/scene.h"
#include "levels/common/selection.h"
#include "levels/common/strip.h"
#include "minigames/diallock.h"
#include "minigames/dragtool.h"
#include "minigames/rubbing.h"
#include "minigames/slidepicture.h"
#include "minigames/tileswap.h"
#include "minigames/tiltopener.h"

namespace levels {

// The template's own flags, for the levels' rows: the taken flag temp<N> of item N.
inline const FlagFamily temp{"temp"};

// What the level start does beyond the once-per-scene set-up (the clock, the strip, the icons'
// presses, the cover hidden).
struct LevelStart {
    std::vector<std::string> hides{};  // children of the scene hidden on every entry of the first room
    bool ophideOnce = false;           // the shell's `ophide` hidden by the first entry only (else by every one)
    bool pageButtonsOff = false;       // the first entry also disables both page buttons (at the strip's start alpha)
    double delayMs = 0;                // it runs this long after each entry (a step of the scene), else at once
};

// Everything that tells one level of the template from another, as rows.
struct TemplateTables {
    int level = 0;        // its clock (tId<level>, timerFunc<level>), score operation and scene "level<level>"
    std::string scene{};  // the scene's own name where it is not "level<level>" (a test level's)
    int hotspots = 0;     // navigation hotspots hit1..hit<hotspots> of "bg1"
    int items = 0;        // item icons obj1..obj<items>, taken flags temp1..temp<items>
    // Every frame label of the layout is a view: "bg1" the room, every other a close-up whose
    // back leads to "bg1". A row here gives a label another kind or parent.
    std::vector<ViewDef> views{};
    std::vector<NavRow> nav{};           // the room's hotspots (`room` left out: "bg1")
    std::vector<ActionRow> actions{};    // wired on every entry of their views
    std::vector<ViewRestore> restore{};  // every view's own entry rows, in table order
    std::vector<UseRule> uses{};
    std::vector<PanelRow> panels{};
    std::vector<BackReward> rewards{};   // items the back button hands out
    std::vector<RuleOp> ops{};           // the level's own operations
    ClipBook clips{};                    // its clip rows (last-wins restores; their operations join the scene's)
    std::vector<FlagFamily> flags{};     // beyond gameStart, panelvar1 and the taken flags
    std::vector<CounterDef> counters{};  // counters of the scene (rub counters), from 0 unless given
    // Its mini-games: clips made by their symbols (locks, tile swaps, slide pictures), clip rows
    // (finger rubbing), and what the scene owns (drag tools, their press on the icon before the
    // selection's; tilt openers).
    std::vector<minigames::DialLock::Row> locks{};
    std::vector<minigames::TileSwap::Row> swaps{};
    std::vector<minigames::SlidePicture::Row> slides{};
    std::vector<minigames::FingerRubbing::Row> rubbed{};
    std::vector<minigames::HeldRubbing::Row> held{};  // rubbings with a tool of their own
    std::vector<minigames::DragTool::Row> drags{};
    std::vector<minigames::TiltOpener::Row> tilts{};
    std::string completion{};   // the completion sequence's operation ("ffn")
    double completionMs = 500;  // its delay before the level-complete screen
    // The completion first hides the room's navigation hotspots (a level that completes on
    // the room view, so that the room offers nothing more).
    bool completionHidesHotspots = false;

    // ---- what a level of the template may give otherwise (left out: as levels 2 to 5) ----
    // Its rooms: each room's entry wires its hotspots (NavRow.room) and arrows; the level
    // starts on the first, whose every entry runs the level start. None: the room "bg1".
    std::vector<RoomDef> rooms{};
    std::vector<ArrowRow> arrows{};
    std::optional<Controls> controls{};  // none: navigation hotspots and close controls a click, all else a press
    std::string backButton = "backbtn", backHandler = "backfun";
    bool backByEntry = false;  // the back button shown and hidden by every entry (BackButton::setByEntry)
    // What keeps the player in a view while a chain runs; none: the back button hidden.
    std::optional<ViewLock> viewLock{};
    std::optional<StripParams> strip{};  // none: templateStrip(items)
    // none: templateSelection; the panels' items are the panel rows' either way
    std::optional<SelectionParams> selection{};
    std::optional<PanelParams> panelParams{};  // none: templatePanels()
    UseParams useParams{.prefix = "hits", .maxTarget = 99};
    LevelStart start{};
    // The completion sequence as steps of its own (what it hides, the shell's calls in order,
    // the delays, the screen), run once per scene by the operation `completion`, in place of
    // the template's; empty: the template's.
    Chain finish{};
};

// Registers the level's scene "level<N>", its clips and its mini-games. The tables must
// outlive the registry (a level's tables are built once, as a static).
void registerTemplateLevel(rt::Registry& reg, const TemplateTables& t);

// The parameters every level of the template shares. Its places (where the panels open and
// wait) are the shared layout's, levels/template/layout/template.lay.
StripParams templateStrip(int items);
SelectionParams templateSelection(const std::vector<PanelRow>& panels);
PanelParams templatePanels();

class TemplateScene : public LevelScene {
public:
    // `book`: the level's clip rows with those its kinds add.
    TemplateScene(const TemplateTables& t, const ClipBook& book);
    // The running scene of the template, as the root's bgClip (nullptr when it is another).
    static TemplateScene* current();

    const TemplateTables& tables() const { return t_; }
    BackStack& backStack() { return stack_; }
    BackButton& backButton() { return back_; }
    FrameViews& views() { return views_; }
    Strip& strip() { return strip_; }
    Selection& selection() { return sel_; }
    Navigation& navigation() { return nav_; }
    ItemPanels& panels() { return panels_; }
    UseTable& uses() { return uses_; }
    // The drag tool of an item (nullptr when the item is none).
    const minigames::DragTool* dragTool(int item) const;

    void census(Census& c) const override;

    // The level start (every entry of the first room): what the level hides there, `ophide`
    // hidden; once per scene the level clock started, the cover hidden, the slots' places
    // recorded and emptied, the drag tools' and then the selection's presses on the icons, and
    // the tilt openers that no clip's frame arms listening from then on.
    void startFunc();
    // The first room's navigation hotspots wired (by default a click: `gotoZoomShotFunc1`).
    void callfn();
    // The completion sequence, once per scene: the level's own steps, or the template's: the
    // navigation hotspots hidden where the level asks, `options` hidden, `incFunc`, the score
    // operation, the completion delay started, then an interstitial.
    void completionSequence();
    // The completion delay (`tweeningFunc<level>`): then the level-complete screen.
    void completionDelay();

protected:
    void onScene() override;

private:
    void wireIcons();
    std::vector<ViewDef> viewsOfLayout() const;

    bool isRoom(const std::string& label) const;

    const TemplateTables& t_;
    const ClipBook& book_;
    std::vector<RoomDef> rooms_;
    std::vector<NavRow> navRows_;  // the table's, each on its room
    BackStack stack_;
    BackButton back_;
    FrameViews views_;
    Strip strip_;
    Selection sel_;
    Navigation nav_;
    ItemPanels panels_;
    UseTable uses_;
    std::vector<std::unique_ptr<minigames::DragTool>> drags_;
    std::vector<std::unique_ptr<minigames::TiltOpener>> tilts_;
    bool completed_ = false;
};

}  // namespace levels
