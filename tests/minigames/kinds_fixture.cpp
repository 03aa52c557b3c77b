#include "tests/minigames/kinds_fixture.h"

#include "levels/common/cond.h"
#include "shell/contract.h"

namespace kinds {

using namespace levels;
namespace R = levels::restore;
using minigames::DialLock;
using minigames::DragTool;
using minigames::FingerRubbing;
using minigames::Sweep;
using minigames::TiltOpener;
using minigames::ToolRubbing;
using minigames::Touches;

namespace {

constexpr auto Room = ViewKind::Room;
constexpr auto Close = ViewKind::CloseUp;

const ViewDef kViews[] = {
    {.label = "bg1", .kind = Room}, {.label = "z1", .kind = Close}, {.label = "z2", .kind = Close},
    {.label = "z3", .kind = Close}, {.label = "z4", .kind = Close}, {.label = "z5", .kind = Close},
    {.label = "z6", .kind = Close},
};

const PanelRow kPanels[] = {
    {.panel = 1, .item = 4},
    {.panel = 2, .item = 5, .iconFrames = {{3, FlagRef("open", 26)}, {2, FlagRef("open", 25)}}},
    {.panel = 3, .item = 6},
};

StripParams stripParams() {
    return {.strip = "inventory",
            .slots = 10,
            .pages = 2,
            .iconPrefix = "obj",
            .items = {{1, 10}},
            .nextBlock = "next_hit",
            .prevBlock = "prev_hit",
            .nextRule = NextRule::LastPageOff,
            .pickupPrefix = "thing",
            .takenFamily = "temp",
            .compaction = Compaction::AfterStore};
}

SelectionParams selectionParams() {
    SelectionParams p;
    p.mark = SelectionParams::Mark::Glow;
    p.attemptDrops = false;
    p.heldFamily = "";
    p.panelItems = {4, 5, 6};
    return p;
}

PanelParams panelParams() {
    return {.panel = "pan{n}_mc",
            .close = "close{n}",
            .cover = "wholepanel",
            .place = rt::Point{580, 330},
            .motion = PanelParams::Motion::Slide,
            .slideMs = 500,
            .openFlag = "panelvar1",
            .ophide = false,
            .closeShowsIcon = true};
}

// The wand lights the candle: held on the pointer, the candle lit 200 ms later while its view
// is still shown. Once the candle and both points are done the wand is used up.
Touches::Row candleRow() {
    return {.touches = {{.spot = "candle.r1hit",
                         .acts = {act::set({"s", 4})},
                         .end = Touches::End::Hold,
                         .then = {{200, shown("z4"), {act::frame("candle", 2)}}}}},
            .useUpWhen = Cond{allOn("s", 2, 4)}};
}

Touches::Touch point(int k) {
    std::string n = std::to_string(k);
    return {.spot = "ring.hit" + n,
            .acts = {act::set({"s", k + 1}), act::frame("ring.e" + n, 2)},
            .parkAt = kParked,
            .then = {{0, allOn("s", 2, 3), {act::frame("ring", 2)}}}};
}

Touches::Row ringRow() { return {.touches = {point(1), point(2)}, .useUpWhen = Cond{allOn("s", 2, 4)}}; }

// The wand, item 3: on "z4" the proxy "wand" over the candle; on "z5", once open6 is set, the
// proxy "wand1" over the ring's points. Both touch with the whole proxy.
DragTool::Row wandRow() {
    return {
        .item = 3,
        .press = "dragf1",
        .uses = {
            {.when = shown("z4"), .proxy = "wand", .hit = "", .move = "movefn3", .up = "upfn3", .tests = candleRow()},
            {.when = {shown("z5"), FlagRef("open", 6)},
             .proxy = "wand1",
             .hit = "",
             .move = "movefn4",
             .up = "upfn4",
             .tests = ringRow()}}};
}

// The broom's sweep of the grime on "z1": hit6, then hit5, then hit4 with hit3, then hit2 with
// hit1; the last three steps 200 ms after their touch.
Sweep::Row sweepRow() {
    return {.target = "dust",
            .steps = Sweep::sixSpots({{{"s", 1}, {"s", 6}, {"s", 7}, {"s", 8}}}, {0, 200, 200, 200}),
            .latch = {"s", 11},
            .finalFrame = 5};
}

DragTool::Row broomRow() {
    return {.item = 1,
            .press = "dragf2",
            .uses = {{.when = shown("z1"),
                      .proxy = "stick",
                      .hit = "hit",
                      .move = "movefn8",
                      .up = "upfn8",
                      .tests = sweepRow()}}};
}

// The rod's stir of the jar in panel 1: every move counts, wherever the panel is; 10, 15 and 20
// moves show the progress; touching the rim ends the drag.
ToolRubbing::Row stirRow() {
    return {.target = "pan1_mc.cap",
            .progress = "loader_mc",
            .counter = "count4",
            .steps = {{.from = 10, .frame = 5}, {.from = 15, .frame = 7}, {.from = 20, .frame = 9}},
            .finalDelayMs = 50,
            .finalFrame = 4,
            .noGo = {"hit2", "hit3"}};
}

DragTool::Row rodRow() {
    return {
        .item = 2,
        .press = "dragf3",
        .uses = {{.proxy = "pan1_mc.cap.stick1", .hit = "hit", .move = "movefn2", .up = "upfn2", .tests = stirRow()}}};
}

// The ring of "z2", rubbed spot by spot once "z1"'s p1 is set; the casket of "z3", rubbed once
// it stands open, 300 ms after a move.
const FingerRubbing::Row kCircle = {
    .symbol = "kinds.circle",
    .frames = {{.frame = 1, .spot = "hitf1", .offers = {"thing8"}},
               {.frame = 2, .spot = "hitf2", .sets = {{"open", 4}}, .offers = {"thing8"}},
               {.frame = 3, .spot = "hitf3", .sets = {{"open", 12}}, .offers = {"thing8"}},
               {.frame = 4, .spot = "hitf4", .sets = {{"open", 13}}, .offers = {"thing8"}},
               {.frame = 5, .sets = {{"open", 15}}, .offers = {"thing7", "thing8"}}},
    .gate = FlagRef("p", 1)};
const FingerRubbing::Row kBox = {.symbol = "kinds.box",
                                 .frames = {{.frame = 2, .spot = "st", .sets = {{"open", 36}}},
                                            {.frame = 3, .sets = {{"open", 14}}, .offers = {"thing9"}}},
                                 .delayMs = 300};

// The pouch in panel 2: a tap loosens it and arms the tilt; a tilt turns its flap and opens it,
// or a second tap does at once.
TiltOpener::Row bagRow() {
    return {.handler = "updateHandler",
            .armOp = "armTilt",
            .atLeast = -0.92,
            .clip = "pan2_mc.bag",
            .latch = {"accVar", 0},
            .turn = {.child = "bag1", .rotation = -26, .ms = 1000},
            .openFrame = 3};
}

// The chest in panel 3 steps one frame on each reading of 0.6 or more while its panel is open.
TiltOpener::Row chestRow() {
    return {.handler = "updateHandler2",
            .atLeast = 0.6,
            .mode = TiltOpener::Mode::Stepping,
            .steps = {{.open = panelOpen(3), .clip = "pan3_mc.chest"}}};
}

const ViewRestore kRestore[] = {
    {"z1", R::hide("dust.hit6", FlagRef("s", 1))},      {"z1", R::hide("dust.hit5", FlagRef("s", 6))},
    {"z1", R::hide("dust.hit4", FlagRef("s", 7))},      {"z1", R::hide("dust.hit3", FlagRef("s", 7))},
    {"z1", R::hide("dust.hit2", FlagRef("s", 8))},      {"z1", R::hide("dust.hit1", FlagRef("s", 8))},
    {"z1", R::frame("dust", 5, FlagRef("s", 8))},       {"z2", R::frame("circle", 2, FlagRef("open", 4))},
    {"z2", R::frame("circle", 3, FlagRef("open", 12))}, {"z2", R::frame("circle", 4, FlagRef("open", 13))},
    {"z2", R::frame("circle", 5, FlagRef("open", 15))}, {"z3", R::frame("box", 2, FlagRef("open", 36))},
    {"z3", R::frame("box", 3, FlagRef("open", 14))},    {"z6", R::frame("box2", 2, FlagRef("pr", 2))},
};

// The box of "z6" is its own lock: two dials of two frames, at once and for good (mode B); 200 ms
// after the solve it opens itself, and its open frame offers items 3 and 5.
DialLock::Row boxRow() {
    DialLock::Row r;
    r.symbol = "kinds.box2";
    r.prefix = "r";
    r.dials = 2;
    r.frames = 2;
    r.target = {2, 2};
    r.mode = DialLock::Mode::B;
    r.outcome.solvedFlag = FlagRef{"pr", 2};
    r.outcome.solveDelayMs = 200;
    r.outcome.followUp = {act::frame(2)};
    r.steps = {{.frame = 2, .restore = {R::pickup("thing3"), R::pickup("thing5")}}};
    return r;
}

}  // namespace

const ClipBook& clipBook() {
    static const ClipBook book = [] {
        ClipBook b;
        b.wins = Wins::Last;
        b.clips.push_back({.symbol = "kinds.candle",
                           .frames = {{.frame = 2, .chain = {{200, {}, {act::frame(3)}}}},
                                      {.frame = 3, .chain = {{0, {}, {act::set({"open", 5})}}}}}});
        b.clips.push_back({.symbol = "kinds.cap",
                           .frames = {{.frame = 4, .chain = {{200, {}, {act::frame(5)}}}},
                                      {.frame = 5, .chain = {{0, {}, {act::set({"open", 21})}}}}}});
        b.clips.push_back(
            {.symbol = "kinds.bag",
             .frames = {{.frame = 2, .chain = {{0, {}, {act::set({"open", 25}), act::op("armTilt")}}}},
                        {.frame = 3, .restore = {R::pickup("thing10")}, .chain = {{0, {}, {act::set({"open", 26})}}}}},
             .areas = {{.area = "hity8", .frame = 1, .chain = {{0, {}, {act::frame(2)}}}},
                       {.area = "hit8", .frame = 2, .chain = {{0, {}, {act::frame(3)}}}}}});
        b.clips.push_back(FingerRubbing::clip(kCircle));
        b.clips.push_back(FingerRubbing::clip(kBox));
        return b;
    }();
    return book;
}

Scene::Scene()
    : views_(*this, {std::begin(kViews), std::end(kViews)}, nullptr),
      strip_(*this, stripParams()),
      sel_(*this, strip_, selectionParams()),
      panels_(*this, panelParams(), kPanels),
      wand_(*this, wandRow()),
      broom_(*this, broomRow()),
      rod_(*this, rodRow()),
      bag_(*this, bagRow()),
      chest_(*this, chestRow()) {}

Scene* Scene::current() { return dynamic_cast<Scene*>(LevelScene::current()); }

void Scene::onScene() {
    declareFlags("temp", 1, 10);
    declareFlags("open", 1, 40);
    declareFlags("s", 1, 11);
    declareFlags("p", 1, 1);
    declareFlags("pr", 1, 2);
    for (const char* f : {"gameStart", "panelvar1", "accVar"}) declareFlag(f);
    declareCounter("count4");
    views_.onEntry("bg1", [this] { startFunc(); });
    installViewRestore(*this, views_, kRestore, Wins::Last);
    views_.install();
}

void Scene::startFunc() {
    auto* root = shell::root();
    if (root) root->ophide()->setVisible(false);
    if (flag("gameStart")) return;
    flag("gameStart") = true;
    child("wholepanel")->setVisible(false);
    strip_.setUp();
    strip_.disablePageButtons();
    wand_.wire();
    broom_.wire();
    rod_.wire();
    chest_.arm();
    for (int n = 1; n <= 10; ++n)
        strip_.wireIcon(n, "selectfn" + std::to_string(n), [this](int item) { sel_.select(item); });
}

void registerScene(rt::Registry& reg) {
    reg.add<Scene>("kinds");
    registerClips(reg, clipBook());
    static const DialLock::Row box = boxRow();
    reg.add(box.symbol, [] { return std::make_shared<DialLock>(box); });
}

std::string layoutFile() { return std::string(GAME_ASSET_DIR) + "/../tests/minigames/kinds.json"; }

}  // namespace kinds
