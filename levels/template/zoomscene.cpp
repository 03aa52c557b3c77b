/*
 * Runs levels played on one picture that zooms in on its hotspots. The functions below turn a
 * ZoomTables into parameters for the zoom, strip, selection and panels, which the constructor
 * joins into a scene. onScene declares the state and operations and hooks frame 2, which stops the
 * timeline, wires the controls and queues startGame. That call may come again through its
 * operation, so the gamestart flag guards the one-time part.
 */
#include "levels/template/zoomscene.h"

#include <string>

#include "levels/common/census.h"
#include "levels/common/completion.h"
#include "minigames/census.h"

namespace levels {

// The factories keep a pointer to the tables and references to their rows, so both must stay in
// place as long as the registry can make scenes.
void registerZoomLevel(rt::Registry& reg, const ZoomTables& t) {
    const ZoomTables* tp = &t;
    reg.add(t.scene.empty() ? "level" + std::to_string(t.level) : t.scene,
            [tp] { return std::make_shared<ZoomScene>(*tp); });
    registerClips(reg, t.clips);
    for (const minigames::DialLock::Row& row : t.locks)
        reg.add(row.symbol, [&row] { return std::make_shared<minigames::DialLock>(row); });
    for (const minigames::TileSwap::Row& row : t.swaps)
        reg.add(row.symbol, [&row] { return std::make_shared<minigames::TileSwap>(row); });
    for (const minigames::MemoryGame::Row& row : t.memories)
        reg.add(row.symbol, [&row] { return std::make_shared<minigames::MemoryGame>(row); });
}

// The taken flags belong to `th`, the family onScene declares; change one and the other must
// follow.
StripParams zoomStrip(const ZoomTables& t) {
    return {.strip = "storagedevice",
            .slots = 30,
            .pages = 6,
            .iconPrefix = "stobj",
            .items = {{1, t.items}},
            .nextBlock = "nhit",
            .prevBlock = "phit",
            .nextRule = NextRule::LastPageOff,
            .startAlpha = 0.58,
            .steppedPages = {2, 3},
            .steppedAlpha = 0.58,
            .pickupPrefix = "thing",
            .takenFamily = th.name,
            .compaction = Compaction::AfterStore,
            .taken = t.taken,
            .takeOnce = true};
}

SelectionParams zoomSelection() {
    SelectionParams p;
    p.mark = SelectionParams::Mark::Glow;
    p.attemptDrops = true;
    p.heldFamily = "";
    // Index 0 stands for panel 1, as in the template's panelItems, so panel 1 belongs to item 1.
    p.panelItems = {1};
    p.glow = {0xffffff, 1, 5, 5, 4, 4};
    p.glow1 = {0xffffff, 1, 7, 7, 5, 5};
    return p;
}

// The slide is purely horizontal: from x 2033 to x 529 is 1504 units in 500 ms, with y staying at
// 318.
PanelParams zoomPanels() {
    return {.panel = "panel{n}",
            .close = "close{n}",
            .cover = "panel_stop_mc",
            .place = rt::Point{529, 318},
            .motion = PanelParams::Motion::Slide,
            .from = rt::Point{2033, 318},
            .slideMs = 500,
            .openFlag = "panelvar1",
            .ophide = true,
            .closeShowsIcon = false,
            .dropsSelection = true};
}

ZoomParams zoomParams(const ZoomTables& t) {
    return {.picture = "baseImage",
            .back = "pback_btn",
            .blocker = "stop_mc",
            .hotspotPrefix = "hit",
            .hotspots = t.hotspots,
            .viewW = 1147,
            .viewH = 659,
            .inMs = 1000,
            .doneMs = 1000,
            .outMs = 500,
            .ease = rt::Ease::SineInOut,
            .rows = t.zooms,
            .afterOut = t.afterZoomOut,
            .locked = t.locked,
            .onto = t.onto};
}

ZoomScene::ZoomScene(const ZoomTables& t)
    : t_(t),
      zoom_(*this, zoomParams(t)),
      strip_(*this, zoomStrip(t)),
      sel_(*this, strip_, zoomSelection()),
      panels_(*this, zoomPanels(), t.panels),
      uses_(*this, t.uses, {.prefix = "hitstobj", .maxTarget = 99}) {
    // set before the scene is made: the picture's clips wire their presses on their frame 1,
    // which runs before the scene's own set-up
    controls().action = rt::Ev::Click;  // the clips' click spots
    controls().panelClose = rt::Ev::Click;
    // The name comes from zoom_, so the lock and startGame act on the same child.
    viewLock() = {.by = ViewLock::By::Blocker, .blocker = zoom_.params().blocker};
}

ZoomScene* ZoomScene::current() { return dynamic_cast<ZoomScene*>(LevelScene::current()); }

void ZoomScene::onScene() {
    declareFlag("gamestart");
    declareFlag("panelvar1");
    declare(th);
    for (const FlagFamily& f : t_.flags) declare(f);
    for (const CounterDef& c : t_.counters) declareCounter(c.name, c.start);
    addOp("tweeningFunc", [this](const OpCall&) { tweeningFunc(); });
    addOp("startGame", [this](const OpCall&) { startGame(); });
    // what the exit clips ask of the shell, in their own order
    addOp("incFunc", [](const OpCall&) {
        // The root is looked up when the operation runs, not when it is added, and a missing shell
        // makes it do nothing.
        if (auto* r = shell::root()) r->incFunc();
    });
    addOp("scoreFunc" + std::to_string(t_.level), [this](const OpCall&) {
        if (auto* r = shell::root()) r->scoreFunc(t_.level);
    });
    addOp("hideOptions", [](const OpCall&) {
        if (auto* r = shell::root()) r->options()->setVisible(false);
    });
    t_.clips.addOpsTo(*this);
    addFrameScript(2, [this] { frame2(); });
}

void ZoomScene::frame2() {
    // Keeps the scene alive until this function returns, even if an act run below releases it
    // elsewhere.
    auto keep = shared_from_this();
    auto& loop = rt::Runtime::current().loop;
    stop();
    // The queued steps hold only a weak reference: a strong one would prolong the scene's life,
    // and a bare `this` could outlive it.
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    loop.delay(
        0,
        [this, weak] {
            if (weak.lock()) startGame();
        },
        scope());
    zoom_.wireBack();
    child(zoom_.params().back)->setVisible(false);
    runActs(*this, nullptr, t_.frame2);
    // Queued behind startGame with the same zero delay; swapping the two would change which is
    // queued first.
    if (!t_.afterStart.empty())
        loop.delay(
            0,
            [this, weak] {
                if (weak.lock()) runActs(*this, nullptr, t_.afterStart);
            },
            scope());
    zoom_.wireHotspots();
    strip_.wirePageButtons();
}

// Every call hides the cover, records the room and hides ophide; what follows the gamestart test
// runs once.
void ZoomScene::startGame() {
    auto* root = shell::root();
    child(panels_.params().cover)->setVisible(false);
    zoom_.recordRoom();
    if (root) root->ophide()->setVisible(false);
    if (flag("gamestart")) return;
    // Stays behind the test because the view lock uses this blocker too: a repeated start must not
    // lift it while a lock holds.
    child(zoom_.params().blocker)->setVisible(false);
    if (root) root->startClock(t_.level);
    // frame2 has wired the page buttons by the time its queued start runs, so disabling them here
    // comes last.
    strip_.disablePageButtons();
    flag("gamestart") = true;
    sel_.drop();
    strip_.setUp();
    for (int n = 1; n <= t_.items; ++n) strip_.wireIcon(n, "selectfun", [this](int item) { sel_.select(item); });
}

// Reads parameters from the built parts, so fixed values from the functions above are covered
// along with the level's rows.
void ZoomScene::census(Census& c) const {
    c.zoom(zoom_.params());
    c.uses(t_.uses);
    c.panels(t_.panels, panels_.params());
    c.strip(strip_.params());
    c.clips(t_.clips);
    c.at("frame 2");
    c.acts(t_.frame2, {});
    c.at("after the level start");
    c.acts(t_.afterStart, {});
    for (const auto& r : t_.locks) minigames::census(c, r);
    for (const auto& r : t_.swaps) minigames::census(c, r);
    for (const auto& r : t_.memories) minigames::census(c, r);
}

// The wait is fixed at 500 ms, where the template reads completionMs from its tables.
void ZoomScene::tweeningFunc() { completionDelay(*this, 500, "escapepage"); }

}  // namespace levels
