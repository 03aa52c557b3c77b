// Level 5 on the template of the levels after the first: a room and nineteen close-ups, the way
// out, its flags, navigation, view restore, use rules, item panels, the cells (a counter item
// taken out of one panel and placed in the slots of a drawer), clips, dial locks and drag tools
// (the rod on the sphere, the brush on the jar's lid, the handle in the exit). Where a clip has
// several frame rows, the last that holds decides.
#include <string>

#include "levels/template/template.h"

namespace level5 {

using namespace levels;
using minigames::DialLock;
using minigames::ToolRubbing;
using minigames::Touches;
namespace R = levels::restore;

namespace {

// ---- flags ----

const FlagFamily open{"open", {{1, 11}, {13, 14}, {17, 17}, {19, 19}}};
const FlagFamily pr{"pr", {{1, 3}}};  // the dial locks solved
const FlagFamily t{"t", {{1, 4}}};    // the drawers and boxes unlocked
// once guards of the use rules, and the items used up by their panels and rules
const FlagFamily a{"a", {{1, 1}, {3, 8}, {12, 17}, {19, 19}}};
const FlagFamily bt{"bt", {{1, 5}}};    // cell K taken out of the cell case
const FlagFamily b{"b", {{4, 8}}};      // a cell in cell slot 1..5 (b4..b8)
const FlagFamily th{"th", {{12, 13}}};  // the handle and the brush handed out

// cell slot k of "z3" holds a cell
FlagRef placed(int k) { return b(3 + k); }

// ---- views and hotspots ----

const std::vector<ViewDef> kViews = {{.label = "z20", .kind = ViewKind::Passage}};

const std::vector<NavRow> kNav = {
    {.hit = 1, .opens = "z1"},   {.hit = 2, .opens = "z2"},   {.hit = 3, .opens = "z5"},   {.hit = 4, .opens = "z6"},
    {.hit = 5, .opens = "z7"},   {.hit = 6, .opens = "z9"},   {.hit = 7, .opens = "z10"},  {.hit = 8, .opens = "z13"},
    {.hit = 9, .opens = "z14"},  {.hit = 10, .opens = "z15"}, {.hit = 11, .opens = "z16"}, {.hit = 12, .opens = "z17"},
    {.hit = 13, .opens = "z18"}, {.hit = 14, .opens = "z19"},
};

// A cell slot of "z3": with item 12 selected, all five cells taken and the slot empty, the
// selection goes (its glow stays), the slot holds a cell, and 100 ms later `mf` tests the five.
ActionRow cellSlot(int k) {
    std::string n = std::to_string(k);
    return {.view = "z3",
            .name = "hit" + n,
            .handler = "cellfunction",
            .cond = {selected(12), counter("btcnt", Cmp::Eq, 5), !placed(k)},
            .acts = {act::dropSelection(), act::set(placed(k)), act::add("btcount", -1), act::show("r" + n),
                     act::run({after(100, {act::op("mf")})})}};
}

// each hides itself first; the ways into the locks and the cell slots lead on
const std::vector<ActionRow> kActions = {
    {.view = "z1", .name = "hita2", .acts = {act::hide("hita2"), act::frame("mat", 2)}},
    {.view = "z2", .name = "hita3", .opens = "z4"},
    {.view = "z2", .name = "hita4", .opens = "z3"},
    {.view = "z7", .name = "hita5", .opens = "z8"},
    {.view = "z10", .name = "hita1", .opens = "z11"},
    cellSlot(1),
    cellSlot(2),
    cellSlot(3),
    cellSlot(4),
    cellSlot(5),
};

// Once the sphere has been struck, the first back press hands out the brush.
const std::vector<BackReward> kRewards = {{.when = open(8), .item = 14, .once = th(13)}};

// ---- view restore ----

// The cell marks of the lower drawer: hidden while their slot is empty, shown while it holds a
// cell and the drawer is not open (open, it shows them as its frame does).
void cellMarks(std::vector<ViewRestore>& rows, const std::string& view) {
    for (int k = 1; k <= 5; ++k) {
        std::string mark = "draw2.r" + std::to_string(k);
        rows.push_back({view, R::hide(mark, !placed(k))});
        rows.push_back({view, R::show(mark, {placed(k), !open(2)})});
    }
}

// What the entry step of each view does beyond the back stack, the back button and the action
// hotspots, in the order of the views' table.
std::vector<ViewRestore> restoreRows() {
    std::vector<ViewRestore> rows = {
        {"bg1", R::frame("mat", 2, open(1))},
        {"bg1", R::frame("draw1", 2, pr(1))},
        {"bg1", R::frame("draw2", 2, open(2))},
        {"bg1", R::frame("stone", 10, open(3))},
        {"bg1", R::frame("ball", 3, open(8))},
        {"bg1", R::frame("box1", 2, pr(2))},
        {"bg1", R::frame("box2", 2, pr(3))},
        {"bg1", R::frame("wall1", 7, open(10))},
        {"bg1", R::frame("wood", 2, open(11))},
        {"bg1", R::frame("wood", 6, open(13))},
        {"bg1", R::frame("pot", 12, open(14))},
        {"bg1", R::copy("thing15")},
        {"bg1", R::copy("thing5")},
    };
    cellMarks(rows, "bg1");
    rows.push_back({"bg1", R::frame("door", 4, open(19))});

    rows.push_back({"z1", R::frame("mat", 2, open(1))});

    for (ViewRestore r : std::vector<ViewRestore>{
             {"z2", R::hide("hita3", pr(1))},
             {"z2", R::frame("draw1", 2, pr(1))},
             {"z2", R::frame("draw1", 2, t(1))},
             {"z2", R::hide("hita4", a(16))},
             {"z2", R::frame("draw2", 2, a(16))},
             {"z2", R::frame("draw2", 2, t(2))},
             {"z2", R::hide("hita4", open(2))},
             {"z2", R::frame("draw2", 2, open(2))},
         })
        rows.push_back(r);
    cellMarks(rows, "z2");

    for (int k = 1; k <= 5; ++k) {
        std::string mark = "r" + std::to_string(k);
        rows.push_back({"z3", R::show(mark, placed(k))});
        rows.push_back({"z3", R::hide(mark, !placed(k))});
    }

    for (ViewRestore r : std::vector<ViewRestore>{
             {"z5", R::useTarget("stone.hits1")},
             {"z5", R::frame("stone", 6, open(3))},

             {"z6", R::frame("ball", 3, open(8))},

             {"z7", R::hide("hita5", pr(2))},
             {"z7", R::frame("box1", 2, pr(2))},
             {"z7", R::frame("box1", 2, t(4))},

             {"z9", R::set(open(17))},

             {"z10", R::hide("hita1", pr(3))},
             {"z10", R::frame("box2", 2, pr(3))},
             {"z10", R::frame("box2", 2, t(3))},

             {"z13", R::useTarget("wall1.hits3")},
             {"z13", R::frame("wall1", 7, open(10))},

             {"z14", R::useTarget("wood.hits4")},
             {"z14", R::frame("wood", 2, open(11))},
             {"z14", R::frame("wood", 4, open(13))},

             {"z15", R::pickup("thing15")},

             // the plaster shows its first frame on every entry
             {"z16", R::useTarget("wall.hits2")},

             {"z17", R::pickup("thing5")},

             {"z18", R::frame("pot", 2, !open(14))},
             {"z18", R::frame("pot", 12, open(14))},

             {"z19", R::useTarget("door.hits8")},
             {"z19", R::frame("door", 4, open(19))},

             // the way out: the completion on every entry
             {"z20", R::op("ffn")},
         })
        rows.push_back(r);
    return rows;
}

// ---- use rules ----

// item, target, once guard, the used item gone (with the marks) or kept, effects, interstitial
const std::vector<UseRule> kUses = {
    {.item = 8, .target = 1, .once = a(1), .consume = Consume::First, .effects = {act::frame("stone", 2)}, .ad = true},
    // no guard: the lamp stays, and lights the plaster again at every use
    {.item = 15, .target = 2, .effects = {act::frame("wall", 2)}},
    {.item = 15, .target = 3, .once = a(3), .effects = {act::frame("wall1", 2), act::op("freefn1")}},
    {.item = 10, .target = 4, .once = a(7), .consume = Consume::First, .effects = {act::frame("wood", 2)}},
    {.item = 3, .target = 5, .once = a(8), .consume = Consume::First, .effects = {act::frame("wood", 3)}, .ad = true},
    {.item = 13,
     .target = 7,
     .once = a(12),
     .consume = Consume::First,
     .effects = {act::frame("pot", 4), act::op("openfn")}},
    {.item = 6,
     .target = 7,
     .once = a(13),
     .consume = Consume::First,
     .effects = {act::frame("pot", 6), act::op("openfn")}},
    {.item = 11,
     .target = 7,
     .once = a(14),
     .consume = Consume::First,
     .effects = {act::frame("pot", 8), act::op("openfn")}},
    {.item = 5,
     .target = 7,
     .once = a(15),
     .consume = Consume::First,
     .effects = {act::frame("pot", 10), act::op("openfn")}},
    {.item = 4, .target = 8, .once = a(19), .consume = Consume::First, .effects = {act::frame("door", 2)}, .ad = true},
};

const std::vector<RuleOp> kOps = {
    // the pot: its four ingredients in, in any order, it bubbles
    {"openfn", {{Cond{allOn(a, 12, 15)}, {act::frame("pot", 11), act::ad()}}}},
    // the lamp leaves once the masonry holds it and the upper drawer's lock is solved
    {"freefn1", {{Cond{a(3), pr(1), !a(4)}, {act::set(a(4)), act::removeItem(15)}}}},
    // the fifth cell taken: the cell case is spent
    {"freefn3", {{Cond{allOn(bt, 1, 5)}, {act::set(a(17)), act::removeItem(9), act::ad()}}}},
    // the fifth cell placed: the drawer unlocks, and the cells are spent
    {"mf",
     {{Cond{allOn(b, 4, 8), !a(16)},
       {act::set(a(16)), act::jump("z2"), act::removeItem(12), act::ad(), act::fillnull()}}}},
};

// ---- item panels ----
// The item whose icon opens each, and the close's rows in order (every row that holds acts, so
// a later one overrides an earlier one; a removal row is once-guarded).
const std::vector<PanelRow> kPanels = {
    // the stone jar: the first close after its lid is off hands out the handle; it goes once
    // its seed pod has been taken
    {.panel = 1,
     .item = 7,
     .close = {{{open(6), !th(12)}, {act::store(16, th(12))}},
               {{!temp(6)}, {act::iconShow(7)}},
               {{open(5), !open(6)}, {act::iconFrame(7, 2)}},
               {{open(6), !temp(6)}, {act::iconFrame(7, 3)}},
               {{temp(6), !a(6)}, {act::set(a(6)), act::removeItem(7)}},
               {{}, {act::fillnull()}}}},
    // the tin box: it goes once its salt has been taken
    {.panel = 2,
     .item = 2,
     .close = {{{!temp(13)}, {act::iconShow(2)}},
               {{open(7), !temp(13)}, {act::iconFrame(2, 2)}},
               {{temp(13), !a(5)}, {act::set(a(5)), act::removeItem(2)}},
               {{}, {act::fillnull()}}}},
    // the cell case: a dot on its icon per cell still inside, open on frame 3
    {.panel = 3,
     .item = 9,
     .close = {{{}, {act::fillnull()}},
               {{!a(17)}, {act::iconShow(9)}},
               {{bt(1)}, {act::hide("inventory.obj9.d1")}},
               {{bt(2)}, {act::hide("inventory.obj9.d2")}},
               {{bt(3)}, {act::hide("inventory.obj9.d3")}},
               {{bt(4)}, {act::hide("inventory.obj9.d4")}},
               {{bt(5)}, {act::hide("inventory.obj9.d5")}},
               {{open(4), !a(17)}, {act::iconFrame(9, 3)}}}},
};

// The cells: item 12 stands for those held (`btcount`, shown on its icon); each one taken out
// of the case also counts in `btcnt`, which never goes down, and may use the case up.
const std::vector<CounterItem> kCells = {{.item = 12,
                                          .counter = "btcount",
                                          .piecePrefix = "thin",
                                          .pieces = {bt(1), bt(2), bt(3), bt(4), bt(5)},
                                          .handler = "cellfun",
                                          .iconText = "txt"}};
const std::vector<TakenRule> kTaken = {{.item = 12, .acts = {act::add("btcnt", 1), act::op("freefn3")}}};

// The template's strip, with the cells.
StripParams strip() {
    StripParams s = templateStrip(16);
    s.counters = kCells;
    s.taken = kTaken;
    return s;
}

// ---- clips ----
// What each frame of each clip does, the flags it sets and the items it offers; the clips inside
// the item panels; the room's display copies. A chain started by a clip belongs to the scene: it
// goes on after the clip's view is left, and the frames it reaches still set their flags. The
// boulder and the masonry keep the player in the view while they open.

// a drawer or box unlocked (its flag), whose spot opens it to offer its item
ClipDef container(const std::string& symbol, FlagRef unlocked, const std::string& spot, const std::string& item,
                  std::vector<Act> atOpen = {}) {
    return {.symbol = symbol,
            .frames = {step(2, {now({act::set(unlocked)})}), step(3, {R::pickup(item)}, {now(std::move(atOpen))})},
            .areas = {press(spot, 2, {act::frame(3)})}};
}

// the boulder: the pick makes a chip loosen, knocked off in two steps
ClipDef stone() {
    ClipDef c{.symbol = "level5.stone", .areas = {press("t1", 2, {act::frame(3)}), press("t2", 4, {act::frame(5)})}};
    c.frames = {step(2, {now({act::lockView()})}), step(3, {after(200, {act::frame(4)})}),
                step(5, {after(200, {act::frame(6)})}),
                step(6, {R::pickup("thing1")}, {now({act::set(open(3)), act::unlockView()})})};
    return c;
}

// the masonry: the lamp on its bracket, a block slides back, a niche with the wedge
ClipDef wall1() {
    return {.symbol = "level5.wall1",
            .frames = {step(2, locked({after(200, {act::frame(6)})})), step(6, {after(200, {act::frame(7)})}),
                       step(7, {R::pickup("thing10")}, {now({act::set(open(10)), act::unlockView()})})}};
}

// the cauldron: each ingredient sinks in and it waits again 200 ms later; the fourth makes it
// bubble, and done it offers the key. Sent back to waiting once done, it goes on to done.
ClipDef pot() {
    ClipDef c{.symbol = "level5.pot"};
    c.frames.push_back(
        step(2, {R::useTarget("hits7")}, {after(0, {}, open(14)), after(100, {act::lockView(), act::frame(12)})}));
    for (int f : {4, 6, 8, 10}) c.frames.push_back(step(f, {after(200, {act::frame(2)})}));
    c.frames.push_back(step(11, {after(200, {act::frame(12)})}));
    c.frames.push_back(step(12, {R::pickup("thing4")}, {now({act::set(open(14)), act::unlockView()})}));
    return c;
}

// the way out: the key unlocks it over two steps; the handle opens it, and 400 ms later the
// level shows the way out
ClipDef door() {
    ClipDef c{.symbol = "level5.door"};
    frameByFrame(c, 2, 4, 200);
    c.frames.push_back(step(4, {now({act::set(open(19))})}));
    frameByFrame(c, 5, 6, 200);
    c.frames.push_back(step(6, {after(200, {act::jump("z20")})}));
    return c;
}

ClipBook clipBook() {
    ClipBook book;
    book.clips = {
        {.symbol = "level5.mat", .frames = {step(2, {R::pickup("thing9")}, {now({act::set(open(1))})})}},
        container("level5.draw1", t(1), "thit", "thing2"),
        container("level5.draw2", t(2), "t2hit", "thing8", {act::set(open(2))}),
        stone(),
        // the sphere: struck, it swings 50 ms and splits open, showing the low chest's colours
        {.symbol = "level5.ball",
         .frames = {step(2, {after(50, {act::frame(3)})}), step(3, {now({act::set(open(8))})})}},
        container("level5.box1", t(4), "t4hit", "thing7"),
        container("level5.box2", t(3), "t3hit", "thing3"),
        wall1(),
        // the log: the wedge sits in its crack, the mallet drives it, it splits
        {.symbol = "level5.wood",
         .frames = {step(2, {R::useTarget("hits5")}, {now({act::set(open(11))})}),
                    step(3, {after(200, {act::frame(4)})}),
                    step(4, {R::pickup("thing11")}, {now({act::set(open(13))})})}},
        // the plaster: lit by the lamp, it shows the upper drawer's signs
        {.symbol = "level5.wall", .frames = {step(2, {now({act::set(open(9))})})}},
        pot(),
        door(),

        // the clips inside the item panels: they live as long as the scene and keep their frames
        // the stone jar: its lid loosened by a tap, then scrubbed free with the brush; open, the
        // seed pod inside
        {.symbol = "level5.cap",
         .frames = {step(2, {now({act::set(open(5))})}), step(3, {after(200, {act::frame(4)})}),
                    step(4, {R::pickup("thing6")}, {now({act::set(open(6))})})},
         .areas = {press("hita7", 1, {act::frame(2)})}},
        // the tin box: prised open, the salt inside
        {.symbol = "level5.tinbox",
         .frames = {step(2, {R::pickup("thing13")}, {now({act::set(open(7))})})},
         .areas = {press("hita8", 1, {act::frame(2)})}},
        // the cell case: its clasp springs, and the cells not yet taken wait inside
        {.symbol = "level5.cellcase",
         .frames = {step(2, {after(200, {act::frame(3)})}),
                    step(
                        3,
                        {R::piece("thin1"), R::piece("thin2"), R::piece("thin3"), R::piece("thin4"), R::piece("thin5")},
                        {now({act::set(open(4))})})},
         .areas = {press("hita6", 1, {act::frame(2)})}},

        // the room's display copies: what their frames hide of the items they show
        {.symbol = "level5.matcopy", .frames = {step(2, {R::copy("thing9")})}},
        {.symbol = "level5.stonecopy", .frames = {step(10, {R::copy("thing1")})}},
        {.symbol = "level5.wall1copy", .frames = {step(7, {R::copy("thing10")})}},
        {.symbol = "level5.woodcopy", .frames = {step(6, {R::copy("thing11")})}},
        {.symbol = "level5.potcopy", .frames = {step(12, {R::copy("thing4")})}},
    };
    return book;
}

// ---- mini-games ----

// The dial locks answer at once and keep answering after a solve (mode B); a solved one's
// view wires nothing (latched). The follow-up comes 200 ms after the solve and is dropped
// when the lock's view is left meanwhile. Dials r1..rN.
const DialLock::Style lock{.prefix = "r", .mode = DialLock::Mode::B, .solveDelayMs = 200};

std::vector<DialLock::Row> locks() {
    std::vector<DialLock::Row> rows = {
        // the upper drawer's two signs on "z4", shown by the lit plaster: the lamp may go
        lock("level5.slw1", 2, 2, {1, 2}, open(9), pr(1), {act::op("freefn1"), act::jump("z2")}),
        // the low chest's dials on "z8", shown by the split sphere
        lock("level5.slw2", 3, 3, {2, 1, 3}, open(8), pr(2), {act::jump("z7")}),
        // the wall cupboard's dials on "z11", carved into the beam of "z9"
        lock("level5.slw3", 3, 3, {3, 2, 1}, open(17), pr(3), {act::jump("z10")}),
    };
    for (DialLock::Row& r : rows) r.outcome.latch = true;
    return rows;
}

// The rod, item 1, strikes the sphere on "z6" only; the handle, item 16, goes into the unlocked
// exit on "z19" only. The brush, item 14, scrubs the jar's lid from any view, whether the jar's
// panel is open or parked: every move counts on the scene's `count4`; 10, 15, 20 and 25 moves
// show the progress, and 200 ms after the 25th the lid comes off. The brush touching a chip of
// the crust ends the drag.
const std::vector<minigames::DragTool::Row> kDrags = {
    {.item = 1,
     .press = "dragf3",
     .uses = {{.when = shown("z6"),
               .proxy = "stick",
               .hit = "hit",
               .move = "movefn3",
               .up = "upfn3",
               .tests = Touches::Row{.touches = {{.spot = "ball.hitr",
                                                  .acts = {act::frame("ball", 2)},
                                                  .end = Touches::End::Success}}}}}},
    {.item = 14,
     .press = "dragf2",
     .uses = {{.proxy = "stick1",
               .hit = "hit",
               .move = "movefn2",
               .up = "upfn2",
               .tests = ToolRubbing::Row{.target = "pan1_mc.cap",
                                         .progress = "loader_mc",
                                         .counter = "count4",
                                         .steps = {{.from = 10, .frame = 3},
                                                   {.from = 15, .frame = 5},
                                                   {.from = 20, .frame = 7},
                                                   {.from = 25, .frame = 9}},
                                         .finalDelayMs = 200,
                                         .finalFrame = 3,
                                         .noGo = {"hit2", "hit3", "hit5"}}}}},
    {.item = 16,
     .press = "dragf4",
     .uses = {{.when = shown("z19"),
               .proxy = "stick2",
               .hit = "hit",
               .move = "movefn4",
               .up = "upfn4",
               .tests = Touches::Row{.touches = {{.spot = "door.hitr1",
                                                  .acts = {act::frame("door", 5)},
                                                  .end = Touches::End::Success}}}}}},
};

}  // namespace

const TemplateTables& tables() {
    static const TemplateTables tt = {
        .level = 5,
        .hotspots = 14,
        .items = 16,
        .views = kViews,
        .nav = kNav,
        .actions = kActions,
        .restore = restoreRows(),
        .uses = kUses,
        .panels = kPanels,
        .rewards = kRewards,
        .ops = kOps,
        .clips = clipBook(),
        .flags = {open, pr, t, a, bt, b, th},
        // the cells held and taken so far; the lid's scrubbing
        .counters = {"btcount", "btcnt", "count4"},
        .locks = locks(),
        .drags = kDrags,
        .completion = "ffn",
        .strip = strip(),
    };
    return tt;
}

}  // namespace level5
