// Level 4 on the template of the levels after the first: a room and 27 close-ups, its flags,
// navigation, view restore, use rules, item panels and clips. Where a clip has several frame
// rows, the last that holds decides.
#include <string>

#include "levels/template/template.h"

namespace level4 {

using namespace levels;
namespace R = levels::restore;
using minigames::DialLock;
using minigames::DragTool;
using minigames::Outlives;
using minigames::SlidePicture;
using minigames::Sweep;
using minigames::TileSwap;
using minigames::TiltOpener;

namespace {

// ---- flags ----

const FlagFamily open{"open", {{1, 17}, {19, 27}, {29, 29}}};
const FlagFamily pr{"pr", {{1, 4}, {6, 7}}};                            // locks, slide picture, tile swap solved
const FlagFamily a{"a", {{1, 2}, {4, 5}, {7, 9}, {11, 17}, {19, 21}}};  // once guards
const FlagFamily s{"s", {{2, 2}, {6, 8}, {11, 11}}};                    // the sweep's steps and its end
const FlagRef th13{"th13"};                                             // item 20 handed out
const FlagRef df1{"df1"};                                               // item 20 used up by the rubbing
const FlagRef df2{"df2"};                                               // the floor opened by the crowbar
const FlagRef accVar{"accVar"};                                         // the bag's tilt done

// ---- views and hotspots ----

const std::vector<NavRow> kNav = {
    {.hit = 1, .opens = "z1"},   {.hit = 2, .opens = "z2"},   {.hit = 3, .opens = "z3"},   {.hit = 4, .opens = "z5"},
    {.hit = 5, .opens = "z6"},   {.hit = 6, .opens = "z7"},   {.hit = 7, .opens = "z9"},   {.hit = 8, .opens = "z13"},
    {.hit = 9, .opens = "z14"},  {.hit = 10, .opens = "z15"}, {.hit = 11, .opens = "z16"}, {.hit = 12, .opens = "z18"},
    {.hit = 13, .opens = "z20"}, {.hit = 14, .opens = "z22"}, {.hit = 15, .opens = "z24"}, {.hit = 16, .opens = "z26"},
    {.hit = 17, .opens = "z27"}, {.hit = 18, .opens = "z25"},
};

// view, hotspot, hidden while its lock is solved (or the wardrobe open); a press hides it and
// opens the lock's view, or sends the wardrobe to its open frame
const std::vector<ActionRow> kActions = {
    {.view = "z9", .name = "hita4", .opens = "z10", .hiddenWhile = pr(1), .acts = {act::hide("hita4")}},
    {.view = "z9", .name = "hita3", .opens = "z11", .hiddenWhile = pr(2), .acts = {act::hide("hita3")}},
    {.view = "z16", .name = "hita5", .opens = "z17", .hiddenWhile = pr(3), .acts = {act::hide("hita5")}},
    {.view = "z20", .name = "hita7", .opens = "z21", .hiddenWhile = pr(4), .acts = {act::hide("hita7")}},
    {.view = "z22", .name = "hita10", .hiddenWhile = open(1), .acts = {act::hide("hita10"), act::frame("dress", 2)}},
};

// After the first back press once item 4 is taken from the open floor: item 20.
const std::vector<BackReward> kRewards = {{.when = {open(24), temp(4)}, .item = 20, .once = th13}};

// The towel's sweep of the stain: hit6 at once, hit5 and hit4 with hit3 200 ms after their touch,
// hit2 with hit1 at once; wiped, the wall shows its loose brick.
const Sweep::Row kWipe{.target = "blood",
                       .steps = Sweep::sixSpots({s(2), s(6), s(7), s(8)}, {0, 200, 200, 0}),
                       .latch = s(11),
                       .finalFrame = 2};

// ---- view restore ----
// The stain's spots wiped so far stay hidden on its view and on the room's copy.
const std::vector<ViewRestore> kWipedSpots = join<ViewRestore>({Sweep::wiped("z7", kWipe), Sweep::wiped("bg1", kWipe)});
// What each view's entry does beyond the back stack, the back button and the action hotspots.
const std::vector<ViewRestore> kRestore = {
    {"z1", R::pickup("thing16")},

    {"z2", R::useTarget("hits1")},
    {"z2", R::hide("hits1", open(9))},
    {"z2", R::frame("grd", 5, open(9))},

    {"z3", R::frame("box", 2, pr(7))},

    {"z5", R::frame("flr", 4, open(24))},

    {"z6", R::pickup("thing17")},

    // the stain wiped (the spots wiped so far: kWipedSpots)
    {"z7", R::frame("blood", 2, open(21))},

    {"z8", R::set(open(26))},

    {"z9", R::frame("draw1", 2, pr(1))},
    {"z9", R::frame("draw2", 2, pr(2))},

    // the hand at its furthest stage, whose step arms that stage's hotspot again
    {"z13", R::useTarget("hand.hits2")},
    {"z13", R::frame("hand", 4, open(11))},
    {"z13", R::frame("hand", 7, open(12))},
    {"z13", R::frame("hand", 10, open(13))},
    {"z13", R::frame("hand", 12, open(14))},
    {"z13", R::frame("hand", 14, open(15))},

    {"z14", R::useTarget("hand1.hits6")},
    {"z14", R::frame("hand1", 5, open(16))},

    {"z15", R::useTarget("pot.hits7")},
    {"z15", R::frame("pot", 6, open(17))},

    {"z16", R::frame("draw3.draw33", 2, pr(3))},

    // the painting, cleaned: its last frame, whose step opens the way to "z19" again
    {"z18", R::useTarget("clue.hits8")},
    {"z18", R::frame("clue", 5, open(19))},

    {"z20", R::frame("draw4.draw44", 2, pr(4))},

    {"z22", R::frame("dress", 2, open(1))},

    {"z23", R::set(open(25))},

    // the picture frame: the halves laid in, then the sliding picture, then open
    {"z24", R::useTarget("puz.hits9")},
    {"z24", R::useTarget("puz.hits10")},
    {"z24", R::hide("puz.w1", !a(14))},
    {"z24", R::hide("puz.w2", !a(15))},
    {"z24", R::hide("puz.hits9", a(14))},
    {"z24", R::show("puz.w1", a(14))},
    {"z24", R::hide("puz.hits10", a(15))},
    {"z24", R::show("puz.w2", a(15))},
    {"z24", R::frame("puz", 2, open(20))},
    {"z24", R::frame("puz", 3, pr(6))},
    {"z24", R::frame("puz", 3, open(29))},

    {"z25", R::useTarget("draw5.draw55.hits12", !open(3))},
    {"z25", R::frame("draw5.draw55", 2, open(3))},

    {"z27", R::useTarget("hits11")},

    // beyond the door: the still door hides the back button, then the completion
    {"z28", R::frame("door", 2, open(27))},
    {"z28", R::op("ffn", open(27))},

    // the room: display copies of what the close-ups hold, in the room's own order
    {"bg1", R::frame("draw1", 2, pr(1))},
    {"bg1", R::frame("draw2", 2, pr(2))},
    {"bg1", R::frame("box", 2, pr(7))},
    {"bg1", R::frame("flr", 4, open(24))},
    {"bg1", R::copy("thing16")},
    {"bg1", R::copy("thing17")},
    {"bg1", R::frame("dress", 2, open(1))},
    {"bg1", R::hide("thing12", !open(9))},
    {"bg1", R::hide("t6", !open(9))},
    {"bg1", R::show("thing12", open(9))},
    {"bg1", R::show("t6", open(9))},
    {"bg1", R::hide("thing12", temp(12))},
    {"bg1", R::frame("hand", 4, open(11))},
    {"bg1", R::frame("hand", 7, open(12))},
    {"bg1", R::frame("hand", 10, open(13))},
    {"bg1", R::frame("hand", 12, open(14))},
    {"bg1", R::frame("hand", 14, open(15))},
    {"bg1", R::frame("blood", 2, open(21))},
    {"bg1", R::frame("hand1", 5, open(16))},
    {"bg1", R::frame("pot", 6, open(17))},
    {"bg1", R::frame("draw3", 2, pr(3))},
    {"bg1", R::frame("draw4", 2, pr(4))},
    {"bg1", R::frame("draw5", 2, open(3))},
    {"bg1", R::frame("clue", 5, open(19))},
    {"bg1", R::show("puz.w1", a(14))},
    {"bg1", R::hide("puz.w1", !a(14))},
    {"bg1", R::show("puz.w2", a(15))},
    {"bg1", R::hide("puz.w2", !a(15))},
    {"bg1", R::frame("puz", 2, open(20))},
    {"bg1", R::frame("puz", 3, open(29))},
};

// ---- use rules ----

// item, target, once guard, the used item gone (with the marks), effects, interstitial
const std::vector<UseRule> kUses = {
    {.item = 16,
     .target = 1,
     .once = a(5),
     .consume = Consume::First,
     .effects = {act::hide("hits1"), act::frame("grd", 2)},
     .ad = true},
    {.item = 3, .target = 2, .once = a(7), .consume = Consume::First, .effects = {act::frame("hand", 2)}},
    {.item = 2, .target = 3, .once = a(8), .consume = Consume::First, .effects = {act::frame("hand", 5)}},
    {.item = 4, .target = 4, .once = a(9), .consume = Consume::First, .effects = {act::frame("hand", 8)}, .ad = true},
    {.item = 18,
     .target = 6,
     .once = a(11),
     .consume = Consume::First,
     .effects = {act::frame("hand1", 2)},
     .ad = true},
    {.item = 19, .target = 7, .once = a(12), .consume = Consume::First, .effects = {act::frame("pot", 2)}, .ad = true},
    {.item = 15, .target = 8, .once = a(13), .consume = Consume::First, .effects = {act::frame("clue", 2)}},
    {.item = 8,
     .target = 9,
     .once = a(14),
     .consume = Consume::First,
     .effects = {act::show("puz.w1"), act::op("clfn")}},
    {.item = 7,
     .target = 10,
     .once = a(15),
     .consume = Consume::First,
     .effects = {act::show("puz.w2"), act::op("clfn")}},
    {.item = 9, .target = 11, .once = a(21), .consume = Consume::First, .effects = {act::frame("door", 2)}, .ad = true},
    {.item = 6, .target = 12, .once = a(20), .consume = Consume::First, .effects = {act::frame("draw5.draw55", 2)}},
};

const std::vector<RuleOp> kOps = {
    // both halves laid in: the sliding picture
    {"clfn", {{Cond{a(14), a(15)}, {act::frame("puz", 2), act::ad()}}}},
    // after the cabinet's lock: item 14 leaves if it is held
    {"freefn1", {{Cond{pr(3), !a(17)}, {act::set(a(17)), act::removeItem(14), act::ad()}}}},
    // after the box's lid: item 10 leaves
    {"freefn3", {{Cond{pr(7), !a(19)}, {act::set(a(19)), act::removeItem(10)}}}},
};

// ---- item panels ----
// The item whose icon opens each, and what its icon shows after the close, rows in order
// (every row that holds acts, so a later one overrides an earlier one; a removal row is
// once-guarded).
const std::vector<PanelRow> kPanels = {
    // the rusty tin
    {.panel = 1,
     .item = 11,
     .close = {{{!temp(9)}, {act::iconShow(11)}},
               {{open(10), !open(2)}, {act::iconFrame(11, 2)}},
               {{open(2), !temp(9)}, {act::iconFrame(11, 3)}},
               {{temp(9), !a(1)}, {act::set(a(1)), act::removeItem(11)}}}},
    // the cloth bag
    {.panel = 2,
     .item = 1,
     .close = {{{!temp(8)}, {act::iconShow(1)}},
               {{open(4), !temp(8)}, {act::iconFrame(1, 8)}},
               {{temp(8), !a(2)}, {act::set(a(2)), act::removeItem(1)}}}},
    // the folded paper: it leaves with the box's lid
    {.panel = 3, .item = 10, .close = {{{!pr(7)}, {act::iconShow(10)}}, {{open(5)}, {act::iconFrame(10, 2)}}}},
    // the tin box
    {.panel = 4,
     .item = 12,
     .close = {{{!temp(10)}, {act::iconShow(12)}},
               {{open(6), !temp(10)}, {act::iconFrame(12, 4)}},
               {{temp(10), !a(16)}, {act::set(a(16)), act::removeItem(12)}}}},
    // the envelope
    {.panel = 5,
     .item = 13,
     .close = {{{!temp(7)}, {act::iconShow(13)}},
               {{open(7), !temp(7)}, {act::iconFrame(13, 2)}},
               {{temp(7), !a(4)}, {act::set(a(4)), act::removeItem(13)}}}},
    // the wind-up toy: it leaves with the cabinet's lock, but shows on its middle frames even then
    {.panel = 6,
     .item = 14,
     .close = {{{!pr(3)}, {act::iconShow(14)}},
               {{open(22), !open(23)}, {act::iconShow(14), act::iconFrame(14, 2)}},
               {{open(23), !open(8)}, {act::iconShow(14), act::iconFrame(14, 3)}},
               {{open(8), !pr(3)}, {act::iconFrame(14, 4)}}}},
};

// ---- clips ----
// What each frame of each clip does, the flags it sets and the items it offers; the clips
// inside the item panels; the room's display copies. A chain started by a clip belongs to the
// scene: it goes on after the clip's view is left, and the frames it reaches still set their
// flags, offer their items and end their view's lock.

// A clip opened by a chain: frame 2 locks the view, frames 3..last follow `ms` apart, the last sets
// its flag, offers its item and unlocks.
ClipDef chained(std::string symbol, int last, double ms, FlagRef flag, std::vector<Restore> offers) {
    ClipDef c{.symbol = std::move(symbol)};
    c.frames.push_back(step(2, {now({act::lockView()}), after(ms, {act::frame(3)})}));
    frameByFrame(c, 3, last, ms);
    c.frames.push_back(step(last, std::move(offers), {now({act::set(flag), act::unlockView()})}));
    return c;
}

// the floor: 200 ms, then 300 ms to open
ClipDef floorboards() {
    ClipDef c{.symbol = "level4.flr"};
    c.frames.push_back(step(2, {now({act::lockView()}), after(200, {act::frame(3)})}));
    c.frames.push_back(step(3, {after(300, {act::frame(4)})}));
    c.frames.push_back(step(4, {R::pickup("thing4")}, {now({act::set(open(24)), act::unlockView()})}));
    return c;
}

// the painting: washed over four steps; its last frame opens the way to "z19"
ClipDef painting() {
    ClipDef c = chained("level4.clue", 5, 200, open(19), {});
    c.areas = {press("hita6", 5, {act::jump("z19")})};
    return c;
}

// the exit: the key turns, the bolt slides, the door opens; 200 ms later the view behind it,
// the back button never shown again
ClipDef exitDoor() {
    ClipDef c{.symbol = "level4.door"};
    c.frames.push_back(step(2, {now({act::lockView()}), after(200, {act::frame(3)})}));
    c.frames.push_back(step(3, {after(200, {act::frame(4)})}));
    c.frames.push_back(step(4, {now({act::set(open(27))}), after(200, {act::jump("z28")})}));
    return c;
}

// the left hand: three uses and two presses, each stage a chain that ends with the next
// stage's hotspot armed
ClipDef hand() {
    ClipDef c{.symbol = "level4.hand",
              .areas = {press("shit1", 10, {act::frame(11)}), press("shit2", 12, {act::frame(13)})}};
    struct Stage {
        int from, to;
        FlagRef flag;
        std::vector<Restore> arms;
    };
    const Stage stages[] = {{2, 4, open(11), {R::useTarget("hits3")}},
                            {5, 7, open(12), {R::useTarget("hits4")}},
                            {8, 10, open(13), {}},
                            {11, 12, open(14), {}},
                            {13, 14, open(15), {R::pickup("thing18")}}};
    for (const Stage& st : stages) {
        c.frames.push_back(step(st.from, {now({act::lockView()}), after(200, {act::frame(st.from + 1)})}));
        frameByFrame(c, st.from + 1, st.to, 200);
        c.frames.push_back(step(st.to, st.arms, {now({act::set(st.flag), act::unlockView()})}));
    }
    return c;
}

// the bag: a tap or the tilt opens it (frames 4 and 5 are never shown); a second opening while
// one runs starts a second chain
ClipDef bag() {
    return {.symbol = "level4.bag",
            .frames = {step(2, {after(100, {act::frame(3)})}), step(3, {after(200, {act::frame(6)})}),
                       step(6, {after(200, {act::frame(7)})}), step(7, {after(200, {act::frame(8)})}),
                       step(8, {R::pickup("thing8")}, {now({act::set(open(4))})})},
            .areas = {press("hity5", 1, {act::frame(2)})}};
}

// the tin box: prised open over five steps, the back button untouched
ClipDef tin() {
    ClipDef c{.symbol = "level4.tin", .areas = {press("hity6", 1, {act::frame(2)})}};
    frameByFrame(c, 2, 6, 200);
    c.frames.push_back(step(6, {R::pickup("thing10")}, {now({act::set(open(6))})}));
    return c;
}

// the toy: four presses, each on what the step before armed, each 200 ms on to a rest
ClipDef toy() {
    ClipDef c{.symbol = "level4.toy",
              .areas = {press("r1", 1, {act::frame(2)}), press("r2", 3, {act::frame(4)}),
                        press("r3", 5, {act::frame(6)}), press("r4", 7, {act::frame(8)})}};
    for (int f : {2, 4, 6}) c.frames.push_back(step(f, {after(200, {act::frame(f + 1)})}));
    c.frames.push_back(step(3, {now({act::set(open(22))})}));
    c.frames.push_back(step(5, {now({act::set(open(23))})}));
    c.frames.push_back(step(7, {now({act::set(open(8))})}));
    return c;
}

ClipBook clipBook() {
    ClipBook b;
    b.clips = {
        chained("level4.grd", 5, 200, open(9), {R::pickup("thing12")}),
        floorboards(),
        chained("level4.hand1", 5, 200, open(16), {R::pickup("thing19")}),
        chained("level4.pot", 6, 200, open(17), {R::pickup("thing14")}),
        painting(),
        exitDoor(),
        hand(),
        // the still door beyond the exit: its second frame keeps the player there
        {.symbol = "level4.opendoor", .frames = {step(2, {now({act::lockView()})})}},

        // the clips without a chain, each opened by a hotspot, a drag, a lock or its restore
        {.symbol = "level4.box",
         .frames = {step(2, {R::pickup("thing5")})},
         .areas = {press("hita1", 1, {act::jump("z4")})}},
        {.symbol = "level4.blood",
         .frames = {step(2, {now({act::set(open(21))})})},
         .areas = {press("hita2", 2, {act::jump("z8")})}},
        {.symbol = "level4.draw1", .frames = {step(2, {R::pickup("thing2"), R::pickup("thing3")})}},
        {.symbol = "level4.draw2", .frames = {step(2, {R::pickup("thing13")})}},
        {.symbol = "level4.draw33",
         .frames = {step(3, {R::pickup("thing15")})},
         .areas = {press("hita7", 2, {act::frame(3)})}},
        {.symbol = "level4.draw44",
         .frames = {step(3, {R::pickup("thing1")})},
         .areas = {press("hita8", 2, {act::frame(3)})}},
        {.symbol = "level4.draw55",
         .frames = {step(2, {now({act::set(open(3))})}), step(3, {R::pickup("thing11")})},
         .areas = {press("hita9", 2, {act::frame(3)})}},
        {.symbol = "level4.dress",
         .frames = {step(2, {now({act::set(open(1))})})},
         .areas = {press("hita11", 2, {act::jump("z23")})}},
        // the picture frame: the sliding picture is played on frame 2
        {.symbol = "level4.puz",
         .frames = {step(2, {now({act::set(open(20))})}), step(3, {R::pickup("thing6")}, {now({act::set(open(29))})})}},

        // the clips inside the item panels: they live as long as the scene and keep their frames
        {.symbol = "level4.cap",
         .frames = {step(2, {now({act::set(open(10))})}), step(4, {R::pickup("thing9")}, {now({act::set(open(2))})})},
         .areas = {press("hity4", 1, {act::frame(2)})}},
        bag(),
        {.symbol = "level4.paper",
         .frames = {step(2, {now({act::set(open(5))})})},
         .areas = {press("hity8", 1, {act::frame(2)})}},
        tin(),
        {.symbol = "level4.letter",
         .frames = {step(2, {R::pickup("thing7")}, {now({act::set(open(7))})})},
         .areas = {press("hity7", 1, {act::frame(2)})}},
        toy(),

        // the room's display copies: what their frames hide of the items they show
        {.symbol = "level4.handcopy", .frames = {step(14, {R::copy("thing18")})}},
        {.symbol = "level4.boxcopy", .frames = {step(2, {R::copy("thing5")})}},
        {.symbol = "level4.flrcopy", .frames = {step(4, {R::copy("thing4")})}},
        {.symbol = "level4.hand1copy", .frames = {step(5, {R::copy("thing19")})}},
        {.symbol = "level4.potcopy", .frames = {step(6, {R::copy("thing14")})}},
        {.symbol = "level4.puzcopy", .frames = {step(3, {R::copy("thing6")})}},
        {.symbol = "level4.draw1copy", .frames = {step(2, {R::copy("thing2"), R::copy("thing3")})}},
        {.symbol = "level4.draw2copy", .frames = {step(2, {R::copy("thing13")})}},
    };
    return b;
}

// ---- mini-games ----

// The dial locks: they answer at once and keep answering after a solve (every arrangement on
// target solves again); 200 ms after the solve the flag, then the view of what they opened,
// also once the lock's view is left. Dials r1..rN; the gate is read at each press.
const DialLock::Style lock{.prefix = "r", .mode = DialLock::Mode::B, .solveDelayMs = 200};

std::vector<DialLock::Row> locks() {
    std::vector<DialLock::Row> rows = {
        // the upper drawer, once the hole behind the brick is seen; made while open, it is dead
        lock("level4.puzz1", 3, 3, {2, 3, 1}, open(26), pr(1), {act::jump("z9")}),
        // the lower drawer, once the wardrobe's lining is seen
        lock("level4.puzz2", 2, 2, {2, 1}, open(25), pr(2), {act::jump("z9")}),
        // the cabinet: the toy leaves, if it is held
        lock("level4.puzz3", 3, 3, {3, 1, 2}, {}, pr(3), {act::op("freefn1"), act::jump("z16")}),
        // the desk
        lock("level4.puzz4", 3, 3, {1, 3, 2}, {}, pr(4), {act::jump("z20")}),
    };
    for (auto& r : rows) r.outcome.outlives = Outlives::FollowUp;
    rows[0].outcome.latch = true;
    return rows;
}

// The box's lid: nine tiles hiding a shuffled picture, each turned by its first press; then a
// pick (ready 100 ms after the press that made it; a newer press replaces it) and a swap. 200 ms
// after every press the test, with the paper unfolded: the middle cross in place, the four
// look-alike corners in any order. Solved once; 200 ms later the lid opens, the paper leaves and
// the box is shown. Its steps go on when the view is left.
TileSwap::Row lid() {
    const std::vector<int> corner = {1, 3, 7, 9};
    TileSwap::Row r{.symbol = "level4.puzz5",
                    .prefix = "r",
                    .tiles = 9,
                    .pieces = 9,
                    .shuffled = true,
                    .reveal = true,
                    .pickDelayMs = 100,
                    .target = {corner, {2}, corner, {4}, {5}, {6}, corner, {8}, corner},
                    .gateAt = TileSwap::GateRead::AtTest,
                    .testDelayMs = 200,
                    .unwireAtSolve = false};
    r.outcome.gate = Cond{open(5)};
    r.outcome.solvedFlag = pr(7);
    r.outcome.latch = true;
    r.outcome.solveDelayMs = 200;
    r.outcome.followUp = {act::op("freefn3"), act::jump("z3")};
    r.outcome.outlives = Outlives::Everything;
    return r;
}

// The picture in the frame: nine cells from their scrambled start, one piece carried at a time;
// put in order, solved at once, and 400 ms later the frame that holds it swings open.
SlidePicture::Row picture() {
    SlidePicture::Row r{.symbol = "level4.puzz6",
                        .prefix = "c",
                        .cells = 9,
                        .hole = 10,
                        .start = {6, 3, 7, 9, 5, 1, 8, 4, 2},
                        .target = {1, 2, 3, 4, 5, 6, 7, 8, 0},
                        .hit = "hit",
                        .piece = "level4.addpuzzle",
                        .move = "moveDragFun",
                        .up = "stopDragFun"};
    r.outcome.solvedFlag = pr(6);
    r.outcome.flagAtSolve = true;
    r.outcome.solveDelayMs = 400;
    r.outcome.followUp = {act::frame("^", 3)};
    r.outcome.outlives = Outlives::FollowUp;
    return r;
}

// The towel, item 17, wipes the stain of "z7" only: its spots in their order, hit6, then hit5,
// hit4 with hit3, hit2 with hit1, the middle two 200 ms after their touch; wiped, the wall shows
// its loose brick. The crowbar, item 5, opens the floorboards of "z5" while they are shut. The
// wire brush, item 20, scrubs the tin in item 11's panel from any view, whether the panel is open
// or parked: every move counts, on the scene's `count4`; 10, 15 and 20 moves show the progress,
// and 50 ms after the twentieth the tin opens. The brush touching an edge or the rivet ends the
// drag.
const std::vector<DragTool::Row> kDrags = {
    {.item = 17,
     .press = "dragf1",
     .uses = {{.when = shown("z7"), .proxy = "towel", .hit = "hit", .move = "movefn8", .up = "upfn8", .tests = kWipe}}},
    {.item = 5,
     .press = "dragf3",
     .uses = {{.when = {shown("z5"), !open(24)},
               .proxy = "stick",
               .hit = "hit",
               .move = "movefn3",
               .up = "upfn3",
               .tests = minigames::Touches::Row{.touches = {{.spot = "flr.hits5",
                                                             .when = !df2,
                                                             .acts = {act::set(df2), act::frame("flr", 2)},
                                                             .end = minigames::Touches::End::Success}}}}}},
    {.item = 20,
     .press = "dragf2",
     .uses = {{.proxy = "stick1",
               .hit = "hit",
               .move = "movefn2",
               .up = "upfn2",
               .tests = minigames::ToolRubbing::Row{.target = "pan1_mc.cap",
                                                    .progress = "loader_mc",
                                                    .counter = "count4",
                                                    .steps = {{.from = 10, .frame = 5},
                                                              {.from = 15, .frame = 7},
                                                              {.from = 20, .frame = 9}},
                                                    .solved = df1,
                                                    .finalDelayMs = 50,
                                                    .finalFrame = 4,
                                                    .noGo = {"hit2", "hit3", "hit5"}}}}},
};

// The bag: listening from the start, panel open or not; a reading of x from -0.92 g to 1 g turns
// its drawstring over 1 s and opens it, and 200 ms later opens it once more (one chain after
// the other, both ending open).
const std::vector<TiltOpener::Row> kTilts = {{.handler = "updateHandler1",
                                              .atLeast = -0.92,
                                              .atMost = 1.0,
                                              .clip = "pan2_mc.bag",
                                              .latch = accVar,
                                              .turn = {.child = "bag1", .rotation = 26, .ms = 1000},
                                              .openFrame = 2,
                                              .afterOpen = {after(200, {act::frame(2)})}}};

}  // namespace

const TemplateTables& tables() {
    static const TemplateTables t = {
        .level = 4,
        .hotspots = 18,
        .items = 20,
        .nav = kNav,
        .actions = kActions,
        .restore = join<ViewRestore>({kWipedSpots, kRestore}),
        .uses = kUses,
        .panels = kPanels,
        .rewards = kRewards,
        .ops = kOps,
        .clips = clipBook(),
        .flags = {open, pr, a, s, single(th13), single(df1), single(df2), single(accVar)},
        .counters = {"count4"},  // the tin's scrubbing
        .locks = locks(),
        .swaps = {lid()},
        .slides = {picture()},
        .drags = kDrags,
        .tilts = kTilts,
        .completion = "ffn",
    };
    return t;
}

}  // namespace level4
