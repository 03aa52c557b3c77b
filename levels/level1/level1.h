#pragma once
#include <algorithm>
#include <functional>
#include <span>
#include <string>

#include "levels/common/clips.h"
#include "levels/common/completion.h"
#include "levels/common/cond.h"
#include "levels/common/navigation.h"
#include "levels/common/panels.h"
#include "levels/common/removal.h"
#include "levels/common/scene.h"
#include "levels/common/selection.h"
#include "levels/common/strip.h"
#include "levels/common/views.h"
#include "levels/level1/flags.h"

namespace level1 {

// The tables the scene is walked from (tables.cpp).
std::span<const levels::ViewDef> viewTable();
std::span<const levels::RoomDef> roomTable();
std::span<const levels::NavRow> navTable();
std::span<const levels::ActionRow> actionTable();
std::span<const levels::ArrowRow> arrowTable();
std::span<const levels::RemovalRow> removalTable();

// A room's set-up (`initfunction<n>`): what every entry does, and what the first entry of
// each part does while `gamestart` is false.
struct RoomSetup {
    std::string room{};
    int n = 0;
    bool hideOphide = false;          // every entry
    bool hideLabel = false;           // every entry: name_mc
    int iconsFrom = 0, iconsTo = -1;  // every entry: icons wired again
    bool firstBranch = false;
    bool startClock = false;          // first entry: level clock 1, once per scene
    int firstFrom = 0, firstTo = -1;  // first entry: icons wired
};
std::span<const RoomSetup> roomSetups();

// Entry steps of close-ups beyond the restore: a clue flag set, or the back destination fixed.
struct EntryRow {
    std::string view{};
    levels::FlagRef sets{};
    std::string backTo{};
};
std::span<const EntryRow> entryTable();

// Mini-game clips on their views (a symbol the layout lacks is a fault).
struct GameSlot {
    std::string view{};
    std::string name{};
    std::string symbol{};
    double x = 0, y = 0;
};
std::span<const GameSlot> gameTable();

// Registers the scene "level1", its clips and its mini-games.
void registerLevel(rt::Registry& reg);

// Items 1-36 (part one) and 57-77 (part two).
inline bool isItem(int n) { return (n >= 1 && n <= 36) || (n >= 57 && n <= 77); }

// The first level: 68 frames, each a view, in two parts.
class Level1 : public levels::LevelScene {
public:
    Level1();
    // The running level 1 scene, as the root's bgClip (nullptr when it is another).
    static Level1* current();

    levels::FrameViews& views() { return views_; }
    levels::Navigation& navigation() { return nav_; }
    levels::BackButton& backButton() { return back_; }
    levels::BackDestination& backDestination() { return dest_; }
    levels::Strip& strip() { return strip_; }
    levels::Selection& selection() { return sel_; }
    levels::ItemPanels& panels() { return panels_; }

    // Operations that clips and mini-games call by name.
    void addfun(rt::DisplayObject& clip) { strip_.addfun(clip); }
    void addcandle(rt::DisplayObject& clip) { strip_.addpiece(clip); }
    bool addinventory(int item) { return strip_.addinventory(item); }
    void fillnull() { sel_.fillnull(); }
    void moveinventory() { removals_.moveinventory(); }
    // A consuming use: request mi<K>, then moveinventory.
    void requestRemoval(int k) { removals_.request(k); }
    int& candlecount() { return strip_.count(); }
    // Wires a pick-up clip "object<N>" (press: addfun), hidden while n<N> is set.
    void wirePickup(const rt::ObjPtr& clip) { strip_.wirePickup(clip); }
    // A display copy "object<N>", hidden while n<N> is set.
    void hideCopy(const rt::ObjPtr& clip) { strip_.hideCopy(clip); }
    // Runs an operation of the scene by name; false when there is none.
    bool operation(const std::string& name) { return hasOp(name) && op(name); }

    void census(levels::Census& c) const override;

    // Room set-up `initfunction1`..`initfunction5`.
    void initfunction(int n);
    // The completion step the exit clip's last frame runs (once per scene).
    void completionStep();
    // The completion delay: 500 ms, then the level-complete screen.
    void tweeningFunc1();

protected:
    void onScene() override;

private:
    void wireIcons(int from, int to);
    void slotSetUp();
    void startPartTwo();
    void syncGames();

    levels::BackDestination dest_;
    levels::BackButton back_;
    levels::FrameViews views_;
    levels::Strip strip_;
    levels::Selection sel_;
    levels::Removals removals_;
    levels::Navigation nav_;
    levels::ItemPanels panels_;
    std::vector<std::pair<const GameSlot*, rt::ObjPtr>> games_;
    bool clockStarted_ = false;
};

}  // namespace level1
