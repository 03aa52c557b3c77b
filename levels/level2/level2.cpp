// Level 2 on the template of the levels after the first: a room and 27 close-ups, its flags,
// navigation, view restore, use rules, item panels, clips, dial locks, drag tools (the broom's
// sweep, the rod's stir) and the pouch's tilt opener. Where a clip has several frame rows, the
// last that holds decides.
#include <string>

#include "levels/template/template.h"

namespace level2 {

using namespace levels;
using minigames::DialLock;
using minigames::FingerRubbing;
using minigames::Sweep;
using minigames::TiltOpener;
using minigames::ToolRubbing;
namespace R = levels::restore;

namespace {

// ---- flags ----

const FlagFamily open{"open", {{2, 5}, {7, 15}, {17, 19}, {21, 21}, {23, 26}, {31, 31}, {33, 33}, {36, 36}, {40, 40}}};
const FlagFamily pr{"pr", {{1, 5}}};                                        // the dial locks solved
const FlagFamily a{"a", {{1, 8}, {10, 12}, {16, 17}, {19, 25}, {27, 30}}};  // once guards
const FlagFamily s{"s", {{1, 1}, {6, 8}, {11, 11}}};                        // the sweep's steps and its end
const FlagFamily p{"p", {{1, 3}}};                                          // the clue views seen
const FlagRef th13{"th13"};                                                 // item 21 handed out
const FlagRef accVar{"accVar"};                                             // the pouch's tilt done

// ---- views and hotspots ----

// The crack in the wall (hit1) has no close-up ("z1" is none of the views): it leads nowhere.
const std::vector<NavRow> kNav = {
    {.hit = 1},
    {.hit = 2, .opens = "z2"},
    {.hit = 3, .opens = "z4"},
    {.hit = 4, .opens = "z5"},
    {.hit = 5, .opens = "z7"},
    {.hit = 6, .opens = "z9"},
    {.hit = 7, .opens = "z11"},
    {.hit = 8, .opens = "z14"},
    {.hit = 9, .opens = "z15"},
    {.hit = 10, .opens = "z16"},
    {.hit = 11, .opens = "z17"},
    {.hit = 12, .opens = "z18"},
    {.hit = 13, .opens = "z19"},
    {.hit = 14, .opens = "z21"},
    {.hit = 15, .opens = "z22"},
    {.hit = 16, .opens = "z23"},
    {.hit = 17, .opens = "z24"},
    {.hit = 18, .opens = "z29"},
    {.hit = 19, .opens = "z32"},
    {.hit = 20, .opens = "z26"},
};

// view, hotspot, shown (hidden while the opposite holds), press: a jump, or the hotspot hides
// itself and sends its drawer or stone to the opened frame
const std::vector<ActionRow> kActions = {
    {.view = "z7", .name = "hita3", .opens = "z8", .hiddenWhile = pr(1)},
    {.view = "z7", .name = "hitd1", .hiddenWhile = !pr(1), .acts = {act::hide("hitd1"), act::frame("draw4", 2)}},
    {.view = "z11", .name = "hita5", .opens = "z13", .hiddenWhile = pr(2)},
    {.view = "z11", .name = "hita6", .acts = {act::hide("hita6"), act::frame("draw2", 2)}},
    {.view = "z16", .name = "hita7", .acts = {act::hide("hita7"), act::frame("stone", 2)}},
    {.view = "z22", .name = "hita8", .acts = {act::hide("hita8"), act::frame("draw3", 2)}},
    {.view = "z23", .name = "hita9", .opens = "z27", .hiddenWhile = pr(3)},
    {.view = "z23", .name = "hitd2", .hiddenWhile = !pr(3), .acts = {act::hide("hitd2"), act::frame("draw5", 2)}},
    {.view = "z29", .name = "hita10", .opens = "z30", .hiddenWhile = pr(5)},
    {.view = "z32", .name = "hita11", .opens = "z31", .hiddenWhile = pr(4)},
};

// Once the pot is lit, the back button hands out item 21 unless it was taken.
const std::vector<BackReward> kRewards = {{.when = {open(18), !temp(21)}, .item = 21, .once = th13}};

// The broom's sweep of the grime (a drag tool below): hit6 at once, the others 200 ms after their
// touch; swept, the grime shows its loose tile.
const Sweep::Row kSweep{.target = "dust",
                        .steps = Sweep::sixSpots({s(1), s(6), s(7), s(8)}, {0, 200, 200, 200}),
                        .latch = s(11),
                        .finalFrame = 5};

// ---- view restore ----
// The grime's spots swept so far stay hidden on its view and on the room's copy.
const std::vector<ViewRestore> kSweptSpots =
    join<ViewRestore>({Sweep::wiped("z2", kSweep), Sweep::wiped("bg1", kSweep)});
// What the entry step of each view does beyond the back stack, the back button and the action
// hotspots, in the order of the views' table.
const std::vector<ViewRestore> kRestore = {
    // the dust swept (the spots swept so far: kSweptSpots)
    {"z2", R::frame("dust", 5, s(8))},

    {"z3", R::set(p(1))},

    {"z4", R::frame("circle", 2, open(4))},
    {"z4", R::frame("circle", 3, open(12))},
    {"z4", R::frame("circle", 4, open(13))},
    {"z4", R::frame("circle", 5, open(15))},

    {"z5", R::useTarget("hits1")},
    {"z5", R::hide("hits1", open(40))},
    {"z5", R::frame("mirror", 3, open(40))},

    {"z6", R::set(p(2))},

    // the drawer shows closed again, its handle offered again
    {"z7", R::frame("draw4.fish.f1", 2, pr(1))},
    {"z7", R::frame("draw4.fish.f2", 1, pr(1))},
    {"z7", R::frame("draw4.fish.f3", 3, pr(1))},
    {"z7", R::show("hitd1", pr(1))},
    {"z7", R::hide("hita3", open(33))},
    {"z7", R::show("hitd1", open(33))},

    {"z9", R::pickup("thing17")},
    {"z9", R::pickup("thing10")},
    {"z9", R::useTarget("hits2")},
    {"z9", R::hide("hits2", open(17))},
    {"z9", R::frame("cave", 6, open(17))},

    {"z10", R::set(p(3))},

    {"z11", R::frame("draw1", 2, pr(2))},
    {"z11", R::frame("draw2", 2, open(3))},

    {"z14", R::frame("pot", 4, open(18))},
    {"z14", R::show("backbtn", open(18))},
    {"z14", R::frame("pot", 19, a(30))},
    {"z14", R::frame("pot", 19, open(31))},

    {"z15", R::pickup("thing23")},

    {"z16", R::frame("stone", 2, open(2))},

    {"z17", R::pickup("thing22")},

    {"z18", R::useTarget("hits8")},
    {"z18", R::hide("hits8", open(9))},
    {"z18", R::frame("box3", 7, open(9))},

    {"z19", R::pickup("thing5")},

    {"z21", R::useTarget("hits12")},
    {"z21", R::hide("hits12", open(23))},
    {"z21", R::frame("draw6", 2, open(23))},

    // "z22" never restores its drawer

    {"z23", R::frame("draw5.tri.t1", 2, pr(3))},
    {"z23", R::frame("draw5.tri.t2", 1, pr(3))},
    {"z23", R::frame("draw5.tri.t3", 3, pr(3))},
    {"z23", R::show("hitd2", pr(3))},

    {"z24", R::pickup("thing19")},

    {"z26", R::pickup("thing20")},

    {"z29", R::frame("box", 2, pr(5))},
    {"z29", R::frame("box", 2, open(36))},
    {"z29", R::frame("box", 3, open(14))},

    // the way out: the door opens and the level completes
    {"z32", R::frame("door", 2, pr(4))},
    {"z32", R::op("ffn", pr(4))},
    {"z32", R::frame("draw2", 2, open(3))},
    {"z32", R::frame("draw1", 2, pr(2))},

    // the room: display copies of what the close-ups hold
    {"bg1", R::copy("thing17")},
    {"bg1", R::copy("thing10")},
    {"bg1", R::copy("thing20")},
    {"bg1", R::copy("thing19")},
    {"bg1", R::copy("thing22")},
    {"bg1", R::copy("thing23")},
    {"bg1", R::copy("thing5")},
    {"bg1", R::frame("draw4", 3, pr(1))},
    {"bg1", R::frame("draw4", 3, temp(8))},
    {"bg1", R::frame("draw1", 2, pr(2))},
    {"bg1", R::frame("draw5", 3, pr(3))},
    {"bg1", R::frame("dust", 5, s(8))},
    {"bg1", R::frame("stone", 2, open(2))},
    {"bg1", R::frame("draw2", 2, open(3))},
    {"bg1", R::frame("box3", 6, open(9))},
    {"bg1", R::frame("circle", 3, open(12))},
    {"bg1", R::frame("circle", 4, open(13))},
    {"bg1", R::frame("circle", 6, open(15))},
    {"bg1", R::frame("mirror", 3, open(40))},
    {"bg1", R::frame("cave", 6, open(17))},
    {"bg1", R::frame("draw6", 2, open(23))},
    {"bg1", R::frame("box", 2, pr(5))},
    {"bg1", R::frame("box", 3, open(36))},
    {"bg1", R::frame("box", 4, open(14))},
    {"bg1", R::frame("draw3", 3, temp(14))},
    {"bg1", R::frame("pot", 4, Cond{open(18), !open(31)})},
    {"bg1", R::frame("pot", 19, a(30))},
    {"bg1", R::frame("pot", 19, open(31))},
    {"bg1", R::hide("circle.thing24", temp(24))},
};

// ---- use rules ----

// item, target, once guard, the used item gone (with the marks) or kept, effects, interstitial
const std::vector<UseRule> kUses = {
    {.item = 1,
     .target = 1,
     .once = a(1),
     .effects = {act::hide("hits1"), act::frame("mirror", 2), act::op("freefun")}},
    {.item = 1, .target = 2, .once = a(2), .effects = {act::hide("hits2"), act::frame("cave", 2), act::op("freefun")}},
    {.item = 10,
     .target = 3,
     .once = a(3),
     .consume = Consume::First,
     .effects = {act::show("pan1_mc.r1"), act::op("freefun1")}},
    {.item = 18,
     .target = 4,
     .once = a(4),
     .consume = Consume::First,
     .effects = {act::show("pan1_mc.r2"), act::op("freefun1")}},
    {.item = 19,
     .target = 5,
     .once = a(5),
     .consume = Consume::First,
     .effects = {act::show("pan1_mc.r3"), act::op("freefun1")}},
    {.item = 20,
     .target = 6,
     .once = a(6),
     .consume = Consume::First,
     .effects = {act::show("pan1_mc.r4"), act::op("freefun1")}},
    {.item = 22,
     .target = 7,
     .once = a(7),
     .consume = Consume::First,
     .effects = {act::frame("pan2_mc.bottle", 3)},
     .ad = true},
    {.item = 5, .target = 8, .once = a(10), .consume = Consume::First, .effects = {act::frame("box3", 2)}, .ad = true},
    {.item = 21, .target = 9, .once = a(11), .consume = Consume::First, .effects = {act::frame("pan3_mc.bottle1", 3)}},
    {.item = 12, .target = 10, .once = a(27), .consume = Consume::First, .effects = {act::frame("pot", 2)}, .ad = true},
    {.item = 6,
     .target = 12,
     .once = a(25),
     .consume = Consume::First,
     .effects = {act::hide("hits12"), act::frame("draw6", 2)},
     .ad = true},
    {.item = 2,
     .target = 13,
     .once = a(20),
     .consume = Consume::First,
     .effects = {act::frame("pot", 6), act::op("playfn")}},
    {.item = 9,
     .target = 13,
     .once = a(21),
     .consume = Consume::First,
     .effects = {act::frame("pot", 8), act::op("playfn")}},
    {.item = 11,
     .target = 13,
     .once = a(22),
     .consume = Consume::First,
     .effects = {act::frame("pot", 10), act::op("playfn")}},
    {.item = 3,
     .target = 13,
     .once = a(23),
     .consume = Consume::First,
     .effects = {act::frame("pot", 13), act::op("playfn")}},
    {.item = 7,
     .target = 13,
     .once = a(24),
     .consume = Consume::First,
     .effects = {act::frame("pot", 16), act::op("playfn")}},
    {.item = 25,
     .target = 18,
     .once = a(19),
     .consume = Consume::First,
     .effects = {act::frame("pan5_mc.plate", 2)},
     .ad = true},
};

// Each once: `puzd1` takes item 15 if it is held, `puzc1` takes item 14.
const std::vector<RuleOp> kOps = {
    {"freefn2", {{Cond{pr(4), !a(28)}, {act::set(a(28)), act::removeItem(15), act::ad()}}}},
    {"freefn3", {{Cond{pr(3), !a(29)}, {act::set(a(29)), act::removeItem(14), act::ad()}}}},
};

// ---- item panels ----
// The item whose icon opens each, and what its icon shows after the close, rows in order
// (every row that holds acts, so a later one overrides an earlier one; a removal row is
// once-guarded).
const std::vector<PanelRow> kPanels = {
    // the tablet: a mark on the icon per filled socket, full on frame 2
    {.panel = 1,
     .item = 14,
     .close = {{{!temp(3)}, {act::iconShow(14)}},
               {{a(3), !temp(3)}, {act::show("inventory.obj14.r1")}},
               {{a(4), !temp(3)}, {act::show("inventory.obj14.r2")}},
               {{a(5), !temp(3)}, {act::show("inventory.obj14.r3")}},
               {{a(6), !temp(3)}, {act::show("inventory.obj14.r4")}},
               {{open(5), !temp(3)}, {act::iconFrame(14, 2)}}}},
    // the flask
    {.panel = 2,
     .item = 4,
     .close = {{{!temp(11)}, {act::iconShow(4)}},
               {{open(7), !open(8)}, {act::iconFrame(4, 2)}},
               {{open(8), !temp(11)}, {act::iconFrame(4, 3)}},
               {{temp(11), !a(8)}, {act::set(a(8)), act::removeItem(4)}}}},
    // the lamp
    {.panel = 3,
     .item = 23,
     .close = {{{!temp(2)}, {act::iconShow(23)}},
               {{open(10), !open(11)}, {act::iconFrame(23, 2)}},
               {{open(11), !temp(2)}, {act::iconFrame(23, 3)}},
               {{temp(2), !a(12)}, {act::set(a(12)), act::removeItem(23)}}}},
    // the jar
    {.panel = 4,
     .item = 24,
     .close = {{{!temp(6)}, {act::iconShow(24)}},
               {{open(19), !open(21)}, {act::iconFrame(24, 2)}},
               {{open(21), !temp(6)}, {act::iconFrame(24, 4)}},
               {{temp(6), !a(16)}, {act::set(a(16)), act::removeItem(24)}}}},
    // the dish
    {.panel = 5, .item = 15, .close = {{{!pr(4)}, {act::iconShow(15)}}, {{open(24), !pr(4)}, {act::iconFrame(15, 2)}}}},
    // the pouch
    {.panel = 6,
     .item = 8,
     .close = {{{!temp(25)}, {act::iconShow(8)}},
               {{open(25), !open(26)}, {act::iconFrame(8, 2)}},
               {{open(26), !temp(25)}, {act::iconFrame(8, 3)}},
               {{temp(25), !a(17)}, {act::set(a(17)), act::removeItem(8)}}}},
};

// ---- clips ----
// What each frame of each clip does, the flags it sets and the items it offers; the clips
// inside the item panels and icon 14's marks; the room's display copies; and the item sets
// whose checks its use rules run. A chain started by a clip belongs to the scene: it goes on
// after the clip's view is left, and the frames it reaches still set their flags.

// The carved ring of "z4", rubbed clear spot by spot once the clue under the tile is seen; item
// 24 lies by it all along, item 1 once it shines.
const FingerRubbing::Row kCircle = {.symbol = "level2.circle",
                                    .frames = {{.frame = 1, .spot = "hitf1", .offers = {"thing24"}},
                                               {.frame = 2, .spot = "hitf2", .sets = {open(4)}, .offers = {"thing24"}},
                                               {.frame = 3, .spot = "hitf3", .sets = {open(12)}, .offers = {"thing24"}},
                                               {.frame = 4, .spot = "hitf4", .sets = {open(13)}, .offers = {"thing24"}},
                                               {.frame = 5, .sets = {open(15)}, .offers = {"thing1", "thing24"}}},
                                    .gate = p(1)};

// The casket of "z29": unlocked, its lid rubbed loose 300 ms after a move; open, item 9.
const FingerRubbing::Row kBox = {
    .symbol = "level2.box",
    .frames = {{.frame = 2, .spot = "st", .sets = {open(36)}}, {.frame = 3, .sets = {open(14)}, .offers = {"thing9"}}},
    .delayMs = 300};

// the grotto: item 1 opens it over four steps, the player kept in the view meanwhile
ClipDef cave() {
    ClipDef c{.symbol = "level2.cave", .areas = {press("hita4", 6, {act::jump("z10")})}};
    c.frames.push_back(step(2, {now({act::lockView()}), after(200, {act::frame(3)})}));
    frameByFrame(c, 3, 6, 200);
    c.frames.push_back(step(6, {now({act::set(open(17)), act::unlockView()})}));
    return c;
}

// the iron chest: item 5 turns its key, five steps until it stands open
ClipDef box3() {
    ClipDef c{.symbol = "level2.box3"};
    c.frames.push_back(step(2, {now({act::lockView()}), after(200, {act::frame(3)})}));
    frameByFrame(c, 3, 7, 200);
    c.frames.push_back(step(7, {R::pickup("thing16")}, {now({act::set(open(9)), act::unlockView()})}));
    return c;
}

// the cauldron: lit by item 12, then five ingredients in any order, each sinking in over 200 ms;
// the last one thickens the brew. A step back to the lit frame after the brew is done (an
// ingredient's step still pending) goes on to the brew again.
ClipDef pot() {
    ClipDef c{.symbol = "level2.pot"};
    c.frames.push_back(step(1, {R::useTarget("hits10")}));
    c.frames.push_back(step(2, {now({act::lockView(), act::frame(3)})}));
    c.frames.push_back(step(3, {after(200, {act::frame(4)})}));
    c.frames.push_back(
        step(4, {R::pickup("thing21"), R::hide("thing21", th13), R::useTarget("hits13")},
             {now({act::set(open(18)), act::unlockView()}), after(0, {}, open(31)), after(50, {act::frame(19)})}));
    for (int f : {6, 8, 10, 13, 16}) c.frames.push_back(step(f, {after(200, {act::frame(4)})}));
    c.frames.push_back(step(18, {after(200, {act::frame(19)})}));
    c.frames.push_back(step(19, {R::pickup("thing15")}, {now({act::set(open(31))})}));
    return c;
}

// item 23's lamp: opened, lit by item 21, burnt out over four steps
ClipDef bottle1() {
    ClipDef c{.symbol = "level2.bottle1", .areas = {press("hity2", 1, {act::frame(2)})}};
    c.frames.push_back(step(2, {R::useTarget("hits9")}, {now({act::set(open(10))})}));
    c.frames.push_back(step(3, {after(400, {act::frame(4)})}));
    frameByFrame(c, 4, 7, 200);
    c.frames.push_back(step(7, {R::pickup("thing2")}, {now({act::set(open(11))})}));
    return c;
}

// item 15's dish: item 25 laid in, the picture forms over four steps
ClipDef plate() {
    ClipDef c{.symbol = "level2.plate"};
    c.frames.push_back(step(1, {R::useTarget("hits18")}));
    frameByFrame(c, 2, 6, 200);
    c.frames.push_back(step(6, {now({act::set(open(24))})}));
    return c;
}

ClipBook clipBook() {
    ClipBook b;
    b.clips = {
        // the exit: open, it keeps the player in the view
        {.symbol = "level2.door", .frames = {step(2, {now({act::lockView()})})}},

        // the swept floor: its loose tile leads to the clue under it
        {.symbol = "level2.dust", .areas = {press("hita1", 5, {act::jump("z3")})}},
        // the looking glass: item 1 swings it open, and the passage behind it shows
        {.symbol = "level2.mirror",
         .frames = {step(2, {after(200, {act::frame(3)})}), step(3, {now({act::set(open(40))})})},
         .areas = {press("hita2", 3, {act::jump("z6")})}},
        cave(),
        // the drawers and the slab, each opened by a hotspot of its view or by its restore
        {.symbol = "level2.draw4", .frames = {step(2, {R::pickup("thing8")}, {now({act::set(open(33))})})}},
        {.symbol = "level2.draw1", .frames = {step(2, {R::pickup("thing12")})}},
        {.symbol = "level2.draw2", .frames = {step(2, {R::pickup("thing18")}, {now({act::set(open(3))})})}},
        {.symbol = "level2.stone", .frames = {step(2, {R::pickup("thing4")}, {now({act::set(open(2))})})}},
        {.symbol = "level2.draw3", .frames = {step(2, {R::pickup("thing14")})}},
        {.symbol = "level2.draw5", .frames = {step(2, {R::pickup("thing3")})}},
        // unlocked by item 6, then pulled open
        {.symbol = "level2.draw6",
         .frames = {step(2, {now({act::set(open(23))})}), step(3, {R::pickup("thing7")})},
         .areas = {press("hitd3", 2, {act::frame(3)})}},
        box3(),
        pot(),

        // the clips inside the item panels: they live as long as the scene and keep their frames
        // item 14's tablet: four sockets; full, it sets the gate of the triangle lock
        {.symbol = "level2.pan1",
         .frames = {step(1, {R::useTarget("hits3"), R::useTarget("hits4"), R::useTarget("hits5"), R::useTarget("hits6"),
                             R::hide("r1"), R::hide("r2"), R::hide("r3"), R::hide("r4")}),
                    step(2, {now({act::set(open(5))})})}},
        // item 14's icon: a mark per filled socket, which the panel's close shows
        {.symbol = "level2.obj14", .frames = {step(1, {R::hide("r1"), R::hide("r2"), R::hide("r3"), R::hide("r4")})}},
        // item 4's flask: uncorked, item 22 poured in, the drops inside
        {.symbol = "level2.bottle",
         .frames = {step(2, {R::useTarget("hits7")}, {now({act::set(open(7))})}),
                    step(3, {after(200, {act::frame(4)})}),
                    step(4, {R::pickup("thing11")}, {now({act::set(open(8))})})},
         .areas = {press("hity1", 1, {act::frame(2)})}},
        bottle1(),
        // item 24's jar: opened by a tap; stirred (the rod's rubbing sends it to frame 4), the key
        // shows in the paste
        {.symbol = "level2.cap",
         .frames = {step(2, {now({act::set(open(19))})}), step(4, {after(200, {act::frame(5)})}),
                    step(5, {R::pickup("thing6")}, {now({act::set(open(21))})})},
         .areas = {press("hity4", 1, {act::frame(2)})}},
        // item 8's pouch: untied by a tap, which arms the tilt; tilted (or tapped again), open
        {.symbol = "level2.bag",
         .frames = {step(2, {now({act::set(open(25)), act::op("armBag")})}),
                    step(3, {R::pickup("thing25")}, {now({act::set(open(26))})})},
         .areas = {press("hity8", 1, {act::frame(2)}), press("hit8", 2, {act::frame(3)})}},
        plate(),

        // the room's display copies: what their frames hide of the items they show
        {.symbol = "level2.circlecopy", .frames = {step(6, {R::copy("thing1"), R::copy("thing24")})}},
        {.symbol = "level2.draw2copy", .frames = {step(2, {R::copy("thing18")})}},
        {.symbol = "level2.stonecopy", .frames = {step(2, {R::copy("thing4")})}},
        {.symbol = "level2.box3copy", .frames = {step(6, {R::copy("thing16")})}},
        {.symbol = "level2.potcopy", .frames = {step(19, {R::copy("thing15")})}},
        {.symbol = "level2.boxcopy", .frames = {step(4, {R::copy("thing9")})}},
        {.symbol = "level2.draw4copy", .frames = {step(3, {R::copy("thing8")})}},
        {.symbol = "level2.draw5copy", .frames = {step(3, {R::copy("thing3")})}},
    };
    // the mirror and the cave: item 1 leaves after both
    addItemSet(b, byRules("freefun", {a(1), a(2)}, {}, {act::removeItem(1), act::ad()}));
    // the four sockets, in any order
    addItemSet(b, byRules("freefun1", {a(3), a(4), a(5), a(6)}, {}, {act::frame("pan1_mc", 2), act::ad()}));
    // the five ingredients of the lit pot, in any order
    addItemSet(b, byRules("playfn", {a(20), a(21), a(22), a(23), a(24)}, a(30), {act::frame("pot", 18), act::ad()}));
    return b;
}

// ---- mini-games ----

// The dial locks: all answer at once and keep answering after a solve (mode B), with no latch;
// the follow-up comes 200 ms after the solve and is dropped when the lock's view is left
// meanwhile. Dials r1..rN.
const DialLock::Style lock{.prefix = "r", .mode = DialLock::Mode::B, .solveDelayMs = 200};

std::vector<DialLock::Row> locks() {
    std::vector<DialLock::Row> rows = {
        // the carp's dials on "z8", back to the carp drawer
        lock("level2.puza1", 3, 3, {2, 1, 3}, p(2), pr(1), {act::jump("z7")}),
        // the upper drawer's lock on "z13"
        lock("level2.puzb1", 3, 3, {2, 1, 3}, p(3), pr(2), {act::jump("z11")}),
        // the triangle's dials on "z27", once the tablet is full: item 14 leaves
        lock("level2.puzc1", 3, 3, {2, 1, 3}, open(5), pr(3), {act::op("freefn3"), act::jump("z23")}),
        // the picture of sixteen tiles on "z31", from its scrambled start: item 15 leaves if held,
        // and the way out opens
        lock("level2.puzd1", 16, 16, {4, 2, 3, 9, 1, 5, 6, 8, 7, 11, 10, 12, 16, 13, 14, 15}, {}, pr(4),
             {act::op("freefn2"), act::jump("z32")}),
        // the casket's two dials on "z30", each turned by its button; solved, at once
        lock("level2.puze1", 2, 4, {3, 3}, {}, pr(5), {act::jump("z29")}),
    };
    rows[3].container = "puzzle";
    rows[3].start = {3, 2, 4, 1, 5, 7, 8, 6, 9, 11, 10, 12, 14, 15, 13, 16};
    rows[4].buttons = {"r3", "r4"};
    rows[4].outcome.flagAtSolve = true;
    return rows;
}

// The broom, item 17, sweeps the grime of "z2" only, with its proxy `stick`: the spots in their
// order, hit6, then hit5, hit4 with hit3, hit2 with hit1, the last three 200 ms after their
// touch; swept, the grime shows its loose tile. The rod, item 16, stirs the jar in item 24's
// panel from any view, whether the panel is open or parked: every move counts, on the scene's
// `count4`; 10, 15 and 20 moves show the progress, and 50 ms after the twentieth the jar shows it
// stirred. The rod touching a lump or the rim ends the drag.
const std::vector<minigames::DragTool::Row> kDrags = {
    {.item = 17,
     .press = "dragf1",
     .uses =
         {{.when = shown("z2"), .proxy = "stick", .hit = "hit", .move = "movefn8", .up = "upfn8", .tests = kSweep}}},
    {.item = 16,
     .press = "dragf2",
     .uses = {{.proxy = "pan4_mc.cap.stick1",
               .hit = "hit",
               .move = "movefn2",
               .up = "upfn2",
               .tests =
                   ToolRubbing::Row{
                       .target = "pan4_mc.cap",
                       .progress = "loader_mc",
                       .counter = "count4",
                       .steps = {{.from = 10, .frame = 5}, {.from = 15, .frame = 7}, {.from = 20, .frame = 9}},
                       .finalDelayMs = 50,
                       .finalFrame = 4,
                       .noGo = {"hit2", "hit3", "hit5"}}}}},
};

// The pouch: armed by its second frame; a reading of x -0.92 g or more turns its flap over 1 s
// and opens it.
const std::vector<TiltOpener::Row> kTilts = {{.handler = "updateHandler",
                                              .armOp = "armBag",
                                              .atLeast = -0.92,
                                              .clip = "pan6_mc.bag",
                                              .latch = accVar,
                                              .turn = {.child = "bag1", .rotation = -26, .ms = 1000},
                                              .openFrame = 3}};

}  // namespace

const TemplateTables& tables() {
    static const TemplateTables t = {
        .level = 2,
        .hotspots = 20,
        .items = 25,
        .nav = kNav,
        .actions = kActions,
        .restore = join<ViewRestore>({kSweptSpots, kRestore}),
        .uses = kUses,
        .panels = kPanels,
        .rewards = kRewards,
        .ops = kOps,
        .clips = clipBook(),
        .flags = {open, pr, a, s, p, single(th13), single(accVar)},
        .counters = {"count4"},  // the jar's stir
        .locks = locks(),
        .rubbed = {kCircle, kBox},
        .drags = kDrags,
        .tilts = kTilts,
        .completion = "ffn",
    };
    return t;
}

}  // namespace level2
