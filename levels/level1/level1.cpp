/*
 * Builds the level's scene by handing the tables and parameter sets to shared components for
 * views, strip, selection, removals, navigation and panels. Once onScene has declared the flags
 * and named operations, the work is driven by callbacks on view entry: a room entry runs its
 * set-up, and every entry brings the mini-games into line with the view shown. The flag gamestart
 * decides whether a part's first-entry work is still due. The passage between the parts clears it
 * together with ini, so the strip is set up afresh for part two.
 */
#include "levels/level1/level1.h"

#include "levels/level1/clips.h"
#include "levels/level1/games.h"
#include "minigames/census.h"

namespace level1 {

namespace {
levels::StripParams stripParams() {
    // Item numbers have a gap: 37 to 56 belong to no item, and the same two ranges return in
    // isItem and in the icon ranges of the room set-ups. Item 5 is one strip item made of two
    // pieces, flagged ph3 and ph4, and the removal table likewise lists two requests for it.
    return {.strip = "inventory",
            .slots = 25,
            .pages = 5,
            .iconPrefix = "obj",
            .items = {{1, 36}, {57, 77}},
            .nextBlock = "next_hit",
            .prevBlock = "prev_hit",
            .nextRule = levels::NextRule::LastPageKeeps,
            .pickupPrefix = "object",
            .takenFamily = "n",
            .compaction = levels::Compaction::AfterStore,
            .carrierPrefix = "inobj",
            .counters = {{.item = 5,
                          .counter = "candlecount",
                          .piecePrefix = "candle",
                          .pieces = {ph(3), ph(4)},
                          .handler = "addcandle",
                          .label = "name_mc",
                          .labelText = "name_txt",
                          .one = "candle",
                          .many = "candles"}},
            // placing a card arms its spot in the card box
            .afterPlacing = "armCardSpots"};
}

levels::SelectionParams selectionParams() {
    levels::SelectionParams p;
    p.mark = levels::SelectionParams::Mark::Glow;
    p.attemptDrops = false;
    p.heldFamily = "h";
    // The items of panels 1 to 10, in panel order; keep the list in step with the item fields of
    // the panel rows.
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

// Members are constructed in the order the class declares them, not the order written here. Each
// takes references to earlier ones (back_ to dest_, views_ to back_, sel_ and removals_ to
// strip_), so reordering the declarations would hand out objects that do not exist yet.
Level1::Level1()
    : back_(*this, dest_, "back_btn", "backbutton"),
      views_(*this, {viewTable().begin(), viewTable().end()}, &back_),
      strip_(*this, stripParams()),
      sel_(*this, strip_, selectionParams()),
      removals_(*this, strip_, removalTable(), "mi"),
      nav_(*this, views_, back_, navTables(), [this] { sel_.remark(); }),
      panels_(*this, panelParams(), panelTable()) {}

Level1* Level1::current() { return dynamic_cast<Level1*>(levels::LevelScene::current()); }

void Level1::onScene() {
    for (const levels::FlagFamily& f : flagFamilies()) declare(f);

    declareCounter("candlecount");

    strip_.disablePageButtons();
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
        // The callback outlives the loop; the pointer stays good because the row lives in a static
        // table.
        const EntryRow* row = &e;
        views_.onEntry(e.view, [this, row] {
            if (!row->sets.none()) flag(row->sets) = true;
            if (!row->backTo.empty()) dest_.force(row->backTo);
        });
    }
    levels::installViewRestore(*this, views_, restoreTable());
    views_.onEntry("skippage2", [this] { startPartTwo(); });
    // Installed last, after all entry callbacks above are registered.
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
    // Only pg1 and pg4 get past this, each while gamestart is false. Later visits stop here with
    // just the every-entry steps done.
    if (!r->firstBranch || flag("gamestart")) return;
    // Guarded by its own member, because gamestart is cleared again for part two and cannot stand
    // for once per scene.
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

// Both ends are included. The RoomSetup defaults 0 and -1 give an empty range, so such a room
// wires no icons. Item 7 gets the handler name inventobj7func.
void Level1::wireIcons(int from, int to) {
    for (int i = from; i <= to; ++i)
        strip_.wireIcon(i, "inventobj" + std::to_string(i) + "func", [this](int item) { sel_.select(item); });
}

void Level1::startPartTwo() {
    // Both flags are cleared before the jump, since the entry of pg4 tests them to choose its
    // first branch and to call slotSetUp.
    flag("gamestart") = false;
    flag("ini") = false;
    jumpTo("pg4");
}

void Level1::syncGames() {
    std::string here = frameLabel();
    auto& r = rt::Runtime::current();
    for (const GameSlot& g : gameTable()) {
        // Running games are matched by the address of their table row, so a second entry of the
        // same view keeps the clip it has.
        auto it = std::find_if(games_.begin(), games_.end(), [&](auto& e) { return e.first == &g; });
        if (here == g.view) {
            if (it != games_.end()) continue;
            if (!r.library.has(g.symbol)) {
                r.fault("no mini-game '" + g.symbol + "' in the layout of " + name());
                continue;
            }
            auto o = r.build(g.symbol, g.name);
            // A game that could not be built is not recorded, so the next entry of its view tries
            // again.
            if (!o) continue;
            o->setPos(g.x, g.y);
            addChildAt(o, 0);
            games_.push_back({&g, o});
            if (auto c = rt::clipOf(o)) c->activate();
        } else if (it != games_.end()) {
            // The clip is taken off the scene first, while the list entry still holds the pointer
            // to it.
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

void Level1::census(levels::Census& c) const {
    c.views(views_.all());
    c.navigation(nav_.tables());
    c.viewRestore(restoreTable());
    c.panels(panelTable(), panels_.params());
    c.strip(strip_.params());
    // The prefix has to equal the one the constructor gives removals_.
    c.removals(removalTable(), "mi");
    c.clips(clipBook());
    for (const RoomSetup& r : roomSetups()) {
        c.at("room set-up " + std::to_string(r.n));
        c.view(r.room);
    }
    for (const EntryRow& e : entryTable()) {
        c.at("entry of " + e.view);
        c.view(e.view);
        c.flag(e.sets);
        c.view(e.backTo);
    }
    for (const GameSlot& g : gameTable()) {
        c.at("mini-game " + g.name + " on " + g.view);
        c.view(g.view);
        c.symbol(g.symbol);
    }
    minigames::census(c, tileSwap());
    for (const auto& r : dialLocks()) minigames::census(c, r);
}

// Also reachable as an operation by name, and that way does not pass the w1 check of
// completionStep.
void Level1::tweeningFunc1() { levels::completionDelay(*this, 500, "escapepage"); }

void registerLevel(rt::Registry& reg) {
    reg.add<Level1>("level1");
    levels::registerClips(reg, clipBook());
    registerGames(reg);
}

}  // namespace level1
