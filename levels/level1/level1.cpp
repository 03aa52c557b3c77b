#include "levels/level1/level1.h"

#include "levels/level1/clips.h"

namespace level1 {

namespace {
levels::StripParams stripParams() {
    levels::StripParams p;
    p.items = {{1, 36}, {57, 77}};
    p.carrierPrefix = "inobj";
    p.counters = {{.item = 5,
                   .counter = "candlecount",
                   .piecePrefix = "candle",
                   .pieces = {{"ph", 3}, {"ph", 4}},
                   .label = "name_mc",
                   .labelText = "name_txt",
                   .one = "candle",
                   .many = "candles"}};
    return p;
}

levels::SelectionParams selectionParams() {
    levels::SelectionParams p;
    p.panelItems = {7, 16, 19, 29, 57, 62, 61, 68, 60, 71};
    return p;
}

levels::NavTables navTables() {
    levels::NavTables t;
    t.rooms = roomTable();
    t.nav = navTable();
    t.actions = actionTable();
    t.arrows = arrowTable();
    return t;
}

const RoomSetup* setupOf(int n) {
    for (auto& r : roomSetups())
        if (r.n == n) return &r;
    return nullptr;
}
}  // namespace

Level1::Level1()
    : back_(*this, dest_),
      views_(*this, {viewTable().begin(), viewTable().end()}, &back_),
      strip_(*this, stripParams()),
      sel_(*this, strip_, selectionParams()),
      removals_(*this, strip_, removalTable()),
      nav_(*this, views_, back_, navTables(), [this] { sel_.remark(); }),
      panels_(*this, panelParams(), panelTable()) {}

Level1* Level1::current() { return dynamic_cast<Level1*>(levels::LevelScene::current()); }

void Level1::onScene() {
    declareFlags("n", {{1, 36}, {57, 77}});
    declareFlags("h", {{1, 36}, {57, 77}});
    declareFlags("ph", {{1, 103}, {105, 105}});
    declareFlags("mi", 1, 59);
    declareFlags("cd", 1, 7);
    declareFlags("bu", 1, 7);
    for (const char* f : {"pr1", "app", "app1", "w1", "gamestart", "ini", "panel"}) declareFlag(f);

    declareCounter("candlecount");

    strip_.disablePageButtons();
    // placing a card arms its spot in the card box
    strip_.onPlaced = [this](int, int) { op("armCardSpots"); };
    sel_.panelOpen = [this] { return flagSet("panel"); };
    sel_.openPanel = [this](int panel, int item) {
        if (onOpenPanel) onOpenPanel(panel, item);
    };
    onOpenPanel = [this](int panel, int item) { panels_.open(panel, item); };
    addOp("tweeningFunc1", [this](const levels::OpCall&) { tweeningFunc1(); });
    addOp("completionStep", [this](const levels::OpCall&) { completionStep(); });
    addPanelOps(*this);
    level1::clipBook().addOpsTo(*this);

    views_.onEveryEntry([this] { syncGames(); });
    nav_.install();
    for (const RoomSetup& r : roomSetups()) {
        std::string room = r.room;
        int n = r.n;
        views_.onEntry(room, [this, room, n] {
            initfunction(n);
            strip_.wirePageButtons();
            nav_.wireArrows(room);
        });
    }
    views_.onEntry("pg4", [this] { child("panel_mc1")->setVisible(false); });
    for (const EntryRow& e : entryTable()) {
        const EntryRow* row = &e;
        views_.onEntry(e.view, [this, row] {
            if (!row->sets.none()) flag(row->sets) = true;
            if (row->backTo) dest_.force(row->backTo);
        });
    }
    levels::installViewRestore(*this, views_, restoreTable());
    views_.onEntry("skippage2", [this] { startPartTwo(); });
    views_.install();
}

void Level1::initfunction(int n) {
    const RoomSetup* r = setupOf(n);
    if (!r) return;
    auto* root = shell::root();
    if (r->hideOphide && root) root->ophide()->setVisible(false);
    nav_.wireHotspots(r->room);
    if (r->hideLabel) child("name_mc")->setVisible(false);
    wireIcons(r->iconsFrom, r->iconsTo);
    if (!r->firstBranch || flag("gamestart")) return;
    if (r->startClock && root && !clockStarted_) {
        clockStarted_ = true;
        root->startClock(1);
    }
    for (const char* c : {"name_mc", "invent_mc", "panel_mc1"}) child(c)->setVisible(false);
    flag("gamestart") = true;
    if (!flag("ini")) slotSetUp();
    wireIcons(r->firstFrom, r->firstTo);
}

void Level1::slotSetUp() {
    // a later page shown at the part-two entry would record parked places as base places
    bool moved = strip_.page() != 0;
    if (moved) strip_.toFirstPage();
    strip_.setUp();
    if (moved) strip_.checkout();
    flag("ini") = true;
}

void Level1::wireIcons(int from, int to) {
    for (int i = from; i <= to; ++i)
        strip_.wireIcon(i, "inventobj" + std::to_string(i) + "func", [this](int item) { sel_.select(item); });
}

void Level1::startPartTwo() {
    flag("gamestart") = false;
    flag("ini") = false;
    jumpTo("pg4");
}

void Level1::syncGames() {
    std::string here = frameLabel();
    auto& r = rt::Runtime::current();
    for (const GameSlot& g : gameTable()) {
        auto it = std::find_if(games_.begin(), games_.end(), [&](auto& e) { return e.first == &g; });
        if (here == g.view) {
            if (it != games_.end() || !r.library.has(g.symbol)) continue;
            auto o = r.build(g.symbol, g.name);
            if (!o) continue;
            o->setPos(g.x, g.y);
            addChildAt(o, 0);
            games_.push_back({&g, o});
            if (auto c = std::dynamic_pointer_cast<rt::Clip>(o)) c->activate();
        } else if (it != games_.end()) {
            removeChild(it->second.get());
            games_.erase(it);
        }
    }
}

void Level1::completionStep() {
    if (flag("w1")) return;  // the exit clip shows its last frame again on later entries
    flag("w1") = true;
    back_.hide();
    auto* root = shell::root();
    if (!root) return;
    root->options()->setVisible(false);
    root->incFunc();
    root->scoreFunc(1);
    tweeningFunc1();
    root->interAdFun();
}

void Level1::tweeningFunc1() { levels::completionDelay(*this, 500, "escapepage"); }

}  // namespace level1
