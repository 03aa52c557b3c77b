#pragma once
// The scene of the frame-view levels after the first: frame 1 is the room view "bg1", the
// others close-up views "z<N>". Navigation hotspots on the room answer a click; every close-up
// pushes "bg1" on a back stack that the back button pops; the level start runs from the room
// view; every view's entry restores its clips from a table (the last true row of a clip
// decides); a strip of 30 slots whose icons move into it themselves; glow marks and no held
// flags; item panels that slide in over a cover; a use table; and a completion that a view's
// entry starts. A level gives its tables and its own clips.
#include <span>
#include <utility>
#include <vector>

#include "levels/common/clips.h"
#include "levels/common/hotspots.h"
#include "levels/common/panels.h"
#include "levels/common/scene.h"
#include "levels/common/selection.h"
#include "levels/common/strip.h"
#include "levels/common/uses.h"
#include "levels/common/views.h"

namespace levels {

// Flags a level declares: a family over its ranges (`open` 2..5 and 7..15), or with no ranges
// a single flag (`th13`).
struct FlagDecl {
    const char* name = nullptr;
    std::vector<std::pair<int, int>> ranges{};
};

// An item icon whose press starts a drag before the same press selects the item: the drag
// tool's operation of the scene, called for the icon with the item.
struct IconDrag {
    int item = 0;
    const char* op = nullptr;
};

// What tells one level of the template from another. The rows must outlive the scene (they
// are the level's static tables).
struct TemplateTables {
    int level = 0;     // its clock (tId<level>, timerFunc<level>) and score operation
    int hotspots = 0;  // navigation hotspots hit1..hit<hotspots> of "bg1"
    int items = 0;     // item icons obj1..obj<items>, taken flags temp1..temp<items>
    std::span<const ViewDef> views{};
    std::span<const NavRow> nav{};           // room "bg1"
    std::span<const ActionRow> actions{};    // wired on every entry of their views
    std::span<const ViewRestore> restore{};  // every view's own entry rows, in table order
    std::span<const UseRule> uses{};
    std::span<const PanelRow> panels{};
    std::span<const IconDrag> drags{};
    std::span<const BackReward> rewards{};    // items the back button hands out
    std::span<const RuleOp> ops{};            // the level's own operations
    const ClipBook* clips = nullptr;          // its clip rows (their operations join the scene's)
    std::span<const FlagDecl> flags{};        // beyond gameStart, panelvar1 and the taken flags
    std::span<const char* const> counters{};  // counters of the scene, each from 0 (rub counters)
    const char* completion = "ffn";           // the completion sequence's operation
    double completionMs = 500;                // its delay before the level-complete screen
    // The completion first hides the room's navigation hotspots (a level that completes on
    // the room view, so that the room offers nothing more).
    bool completionHidesHotspots = false;
};

// The parameters every level of the template shares.
StripParams templateStrip(int items);
SelectionParams templateSelection(std::span<const PanelRow> panels);
PanelParams templatePanels();

class TemplateScene : public LevelScene {
public:
    explicit TemplateScene(const TemplateTables& t);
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

    // The level start (every entry of "bg1"): `ophide` hidden; once per scene the level clock
    // started, the cover hidden, the slots' places recorded and emptied, the icons wired.
    void startFunc();
    // The navigation hotspots wired (click: `gotoZoomShotFunc1`).
    void callfn();
    // The completion sequence, once per scene: the navigation hotspots hidden where the level
    // asks, `options` hidden, `incFunc`, the score operation, the completion delay started,
    // then an interstitial.
    void completionSequence();
    // The completion delay (`tweeningFunc<level>`): then the level-complete screen.
    void completionDelay();

protected:
    void onScene() override;
    // The level's drag tools put their press handlers on their icons here: once, in the level
    // start, before the icons get their selection handlers, so that a press on a tool's icon
    // starts its drag and then selects the item.
    virtual void wireDragTools() {}

private:
    void wireIcons();

    const TemplateTables& t_;
    BackStack stack_;
    BackButton back_;
    FrameViews views_;
    Strip strip_;
    Selection sel_;
    Navigation nav_;
    ItemPanels panels_;
    UseTable uses_;
    bool completed_ = false;
};

}  // namespace levels
