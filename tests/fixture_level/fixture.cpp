#include "tests/fixture_level/fixture.h"

#include "levels/common/cond.h"
#include "shell/contract.h"

namespace fixture {

using namespace levels;
namespace R = levels::restore;
using minigames::Outlives;
using minigames::TileSwap;

namespace {

constexpr auto Room = ViewKind::Room;
constexpr auto Close = ViewKind::CloseUp;

const ViewDef kViews[] = {
    {.label = "bg1", .kind = Room},
    {.label = "z1", .kind = Close, .parent = "bg1"},
    {.label = "z2", .kind = Close, .parent = "bg1"},
    {.label = "z3", .kind = Close, .parent = "bg1"},
    {.label = "z4", .kind = Close, .parent = "z1"},  // deeper: back leads to "z1"
};

const RoomDef kRooms[] = {{.label = "bg1", .fun = "callfn", .startfun = "gotoZoomShotFunc1"}};

const NavRow kNav[] = {
    {.room = "bg1", .hit = 1, .opens = "z1"},
    {.room = "bg1", .hit = 2, .opens = "z2"},
    {.room = "bg1", .hit = 3, .opens = "z3"},
};

// its press opens the deeper view, and 300 ms later sets a flag wherever the player is then
const ActionRow kActions[] = {
    {.view = "z1",
     .name = "hita1",
     .handler = "hita1func",
     .opens = "z4",
     .hiddenWhile = FlagRef("open", 3),
     .acts = {act::run({{300, {}, {act::set({"open", 6})}}})}},
};

// The last row that holds decides: the box shows frame 3 once open2 is set, whatever open1 says.
const ViewRestore kRestore[] = {
    {"z1", R::pickup("thing1")},
    {"z1", R::frame("box", 2, FlagRef("open", 1))},
    {"z1", R::frame("box", 3, FlagRef("open", 2))},
    {"z2", R::useTarget("hits1")},
    {"z2", R::piece("coin1")},
    {"z2", R::piece("coin2")},
    {"z2", R::pickup("thing2")},
    {"z4", R::pickup("thing4")},
    {"z4", R::pickup("thing6")},
    {"z4", R::pickup("thing7")},
};

// Item 1 on target 1 once two coins are held: the key leaves first, the coins are spent.
const UseRule kUses[] = {
    {.item = 1,
     .target = 1,
     .guard = counter("coins", Cmp::Ge, 2),
     .once = {"a", 1},
     .consume = Consume::First,
     .effects = {act::set({"open", 1}), act::add("coins", -2)},
     .ad = true},
};

// Once the box has been opened, the back button hands out item 5 once.
std::vector<BackReward> rewards() { return {{.when = FlagRef("open", 1), .item = 5, .once = {"a", 2}}}; }

const PanelRow kPanels[] = {
    {.panel = 1,
     .item = 2,
     .inner = "lid",
     .handler = "lidfunc",
     .press = {{0, {}, {act::frame(2), act::set({"open", 3})}}},
     .restore = {R::frame("lid", 2, FlagRef("open", 1))}},
};

StripParams stripParams() {
    return {.strip = "inventory",
            .slots = 10,
            .pages = 2,
            .iconPrefix = "obj",
            .items = {{1, 7}},
            .nextBlock = "next_hit",
            .prevBlock = "prev_hit",
            .nextRule = NextRule::LastPageOff,
            .startAlpha = 0.58,
            .steppedPages = {1},
            .pickupPrefix = "thing",
            .takenFamily = "temp",
            .compaction = Compaction::BeforeAllocation,
            // taking the rope uses up the chest, before the rope is stored; the cup and the pin
            // together bring a change later
            .taken = {{.item = 4, .when = {FlagRef("temp", 4), !held(4), held(2)}, .acts = {act::removeItem(2)}},
                      {.item = 0,
                       .when = {allOn("temp", 6, 7), !FlagRef("open", 2)},
                       .acts = {act::run({{300, {}, {act::set({"open", 2})}}})}},
                      // a coin: its flag is set and the coins not yet stored when this runs
                      {.item = 3, .acts = {act::add("picked", 1)}},
                      {.item = 3, .when = !held(3), .acts = {act::set({"open", 7})}}},
            .takeOnce = true,
            .counters = {{.item = 3,
                          .counter = "coins",
                          .piecePrefix = "coin",
                          .pieces = {{"g", 1}, {"g", 2}},
                          .handler = "addcoin",
                          .iconText = "txt"}}};
}

SelectionParams selectionParams() {
    SelectionParams p;
    p.mark = SelectionParams::Mark::Alpha;
    p.attemptDrops = true;
    p.heldFamily = "";
    p.panelItems = {2};
    return p;
}

NavTables navTables() { return {.rooms = kRooms, .nav = kNav, .actions = kActions, .wiring = ActionWiring::OnEntry}; }

PanelParams panelParams() {
    return {.panel = "pan{n}_mc",
            .close = "close{n}",
            .cover = "wholepanel",
            .place = rt::Point{580, 330},
            .motion = PanelParams::Motion::Slide,
            .from = rt::Point{1500, 330},
            .slideMs = 500,
            .openFlag = "panelvar1",
            .ophide = false,
            .closeShowsIcon = true,
            .dropsSelection = true};
}

}  // namespace

const ClipBook& clipBook() {
    static const ClipBook book = [] {
        ClipBook b;
        b.wins = Wins::Last;
        b.clips.push_back({.symbol = "fixture.box"});
        b.clips.push_back({.symbol = "fixture.lid"});
        // the lamp's steps are its own: they die with its view
        b.clips.push_back(
            {.symbol = "fixture.lamp",
             .areas = {{.area = "wick",
                        .chain = {{0, {}, {act::frame(2)}}, {300, {}, {act::set({"open", 4}), act::frame(3)}}}}},
             .ownsSteps = true});
        // the bell's are the scene's; it keeps the player in the view while it rings
        b.clips.push_back(
            {.symbol = "fixture.bell",
             .areas = {{.area = "rope",
                        .control = Control::Action,
                        .chain = {{0, {}, {act::lockView(), act::frame(2)}},
                                  {300, {}, {act::set({"open", 5}), act::unlockView(), act::frame(3)}}}}}});
        return b;
    }();
    return book;
}

// Three tiles one swap from their places; the follow-up outlives the view, the pick delay and
// the tests do not.
const TileSwap::Row& swapRow() {
    static const TileSwap::Row row = [] {
        TileSwap::Row r;
        r.symbol = "fixture.swap";
        r.prefix = "t";
        r.tiles = 3;
        r.pieces = 3;
        r.start = {2, 1, 3};
        r.target = {{1}, {2}, {3}};
        r.pickDelayMs = 100;
        r.unwireAtSolve = false;
        r.outcome.solvedFlag = FlagRef{"pr", 1};
        r.outcome.solveDelayMs = 300;
        r.outcome.followUp = {act::jump("z1")};
        r.outcome.outlives = Outlives::FollowUp;
        return r;
    }();
    return row;
}

Fixture::Fixture()
    : back_(*this, stack_, "backbtn", "backfun", rewards()),
      views_(*this, {std::begin(kViews), std::end(kViews)}, &back_),
      strip_(*this, stripParams()),
      sel_(*this, strip_, selectionParams()),
      nav_(*this, views_, back_, navTables()),
      panels_(*this, panelParams(), kPanels),
      uses_(*this, kUses) {}

Fixture* Fixture::current() { return dynamic_cast<Fixture*>(LevelScene::current()); }

void Fixture::onScene() {
    declareFlags("temp", 1, 7);
    declareFlags("open", 1, 7);
    declareFlags("a", 1, 2);
    declareFlags("g", 1, 2);
    declareFlags("pr", 1, 1);
    for (const char* f : {"gameStart", "panelvar1", "tilted"}) declareFlag(f);
    declareCounter("coins");
    declareCounter("picked");
    controls().navigation = rt::Ev::Click;
    controls().pickup = rt::Ev::Click;
    controls().action = rt::Ev::Click;
    controls().panelClose = rt::Ev::Click;
    viewLock() = {.by = ViewLock::By::Blocker, .blocker = "stop_mc"};
    onTilt("updateHandler", [this](double x, double, double) {
        if (x >= 0.6) flag("tilted") = true;
    });

    nav_.install();
    views_.onEntry("bg1", [this] {
        nav_.wireHotspots("bg1");
        startFunc();
        strip_.wirePageButtons();
    });
    installViewRestore(*this, views_, kRestore, Wins::Last);
    views_.install();
}

void Fixture::startFunc() {
    auto* root = shell::root();
    if (root) root->ophide()->setVisible(false);
    if (flag("gameStart")) return;
    flag("gameStart") = true;
    if (root) root->startClock(2);
    child("wholepanel")->setVisible(false);
    strip_.setUp();
    strip_.disablePageButtons();
    for (int n = 1; n <= 7; ++n)
        strip_.wireIcon(n, "selectfn" + std::to_string(n), [this](int item) { sel_.select(item); });
}

void registerFixture(rt::Registry& reg) {
    reg.add<Fixture>("fixture");
    registerClips(reg, clipBook());
    const TileSwap::Row& swap = swapRow();
    reg.add(swap.symbol, [&swap] { return std::make_shared<TileSwap>(swap); });
}

std::string layoutFile() { return std::string(GAME_ASSET_DIR) + "/../tests/fixture_level/fixture.json"; }

}  // namespace fixture
