/*
 * Assembles a pan-and-zoom level: zoom views, strip, selection, panel and use table are built from
 * shared settings plus the level's tables. onScene declares the flags and counters, registers the
 * operations by name and hangs frame2 on frame 2. frame2 wires the controls, runs the level's acts
 * and queues startGame, whose main part is held to one run by the gamestart flag. The flags must
 * be declared before that frame is entered, since its steps read them.
 */
#include "levels/common/zoomscene.h"

#include <string>

#include "levels/common/completion.h"

namespace levels {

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
            .takenFamily = "th",
            .taken = t.taken,
            .takeOnce = true};
}

SelectionParams zoomSelection() {
    SelectionParams p;
    p.attemptDrops = true;
    p.heldFamily = "";
    p.panelItems = {1};
    p.glow = {0xffffff, 1, 5, 5, 4, 4};
    p.glow1 = {0xffffff, 1, 7, 7, 5, 5};
    return p;
}

// The panel comes in from x 2033 and travels 1504 units left to x 529 in 500 ms, with y staying at
// 318.
PanelParams zoomPanels() {
    return {.prefix = "panel",
            .suffix = "",
            .closePrefix = "close",
            .cover = "panel_stop_mc",
            .place = {529, 318},
            .motion = PanelParams::Motion::Slide,
            .parked = {-899, 318},
            .from = rt::Point{2033, 318},
            .slideMs = 500,
            .openFlag = {"panelvar1", 0},
            .ophide = true,
            .closeShowsIcon = false,
            .dropsSelection = true};
}

ZoomParams zoomParams(const ZoomTables& t) {
    ZoomParams p;
    p.hotspots = t.hotspots;
    p.rows = t.zooms;
    p.afterOut = t.afterZoomOut;
    p.locked = t.locked;
    p.onto = t.onto;
    return p;
}

// t_ is a reference, so the tables object itself must outlive the scene, not just its rows. sel_
// is built on strip_ and has to stay declared after it.
ZoomScene::ZoomScene(const ZoomTables& t)
    : t_(t),
      zoom_(*this, zoomParams(t)),
      strip_(*this, zoomStrip(t)),
      sel_(*this, strip_, zoomSelection()),
      panels_(*this, zoomPanels(), t.panels),
      uses_(*this, t.uses, {.prefix = "hitstobj", .maxTarget = 99}) {}

// Null when the current scene is of another kind, or when there is none.
ZoomScene* ZoomScene::current() { return dynamic_cast<ZoomScene*>(LevelScene::current()); }

void ZoomScene::onScene() {
    declareFlag("gamestart");
    declareFlag("panelvar1");
    declareFlags("th", 1, 42);
    // A declaration without ranges makes one flag under its plain name; with ranges it makes a
    // numbered family.
    for (const FlagDecl& f : t_.flags) {
        if (f.ranges.empty()) declareFlag(f.name);
        else declareFlags(f.name, f.ranges);
    }
    for (const char* c : t_.counters) declareCounter(c);
    controls().action = rt::Ev::Click;  // the clips' click spots
    controls().panelClose = rt::Ev::Click;
    viewLock() = {.by = ViewLock::By::Blocker, .blocker = "stop_mc"};

    addOp("tweeningFunc", [this](const OpCall&) { tweeningFunc(); });
    addOp("startGame", [this](const OpCall&) { startGame(); });
    addOp("incFunc", [](const OpCall&) {
        if (auto* r = shell::root()) r->incFunc();
    });
    // The level number is part of the operation's name: level 3 registers "scoreFunc3".
    addOp("scoreFunc" + std::to_string(t_.level), [this](const OpCall&) {
        if (auto* r = shell::root()) r->scoreFunc(t_.level);
    });
    addOp("hideOptions", [](const OpCall&) {
        if (auto* r = shell::root()) r->options()->setVisible(false);
    });
    if (t_.clips) t_.clips->addOpsTo(*this);
    addFrameScript(2, [this] { frame2(); });
}

void ZoomScene::frame2() {
    auto keep = shared_from_this();
    auto& loop = rt::Runtime::current().loop;
    stop();
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    // Queued ahead of the afterStart acts, which share its 0 ms delay, so that the level start
    // comes first. The weak pointer lets the step lapse if the scene is gone by then.
    loop.delay(
        0,
        [this, weak] {
            if (weak.lock()) startGame();
        },
        scope());
    zoom_.wireBack();
    child(zoom_.params().back)->setVisible(false);
    runActs(*this, nullptr, t_.frame2);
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

// The steps above the gamestart check run on each call. A repeated call therefore records the room
// scale again, and must come while the picture stands in its room place, or recordRoom raises its
// fault.
void ZoomScene::startGame() {
    auto* root = shell::root();
    child(zoomPanels().cover)->setVisible(false);
    zoom_.recordRoom();
    if (root) root->ophide()->setVisible(false);
    if (flag("gamestart")) return;
    child(zoom_.params().blocker)->setVisible(false);
    if (root) root->startClock(t_.level);
    strip_.disablePageButtons();
    // Set before the selection and strip are touched, so a nested call would stop at the check
    // above.
    flag("gamestart") = true;
    sel_.drop();
    strip_.setUp();
    for (int n = 1; n <= t_.items; ++n) strip_.wireIcon(n, "selectfun", [this](int item) { sel_.select(item); });
}

void ZoomScene::tweeningFunc() { completionDelay(*this, 500, "escapepage"); }

}  // namespace levels
