// Level 3 on the template of the levels after the first: a room and 22 close-ups, its flags,
// navigation, view restore, use rules, item panels, clips, dial locks and its one drag tool, the
// stick. Where a clip has several frame rows, the last that holds decides.
#include <string>

#include "levels/template/template.h"

namespace level3 {

using namespace levels;
using minigames::DialLock;
namespace R = levels::restore;

namespace {

// ---- flags ----

const FlagFamily open{"open", {{1, 15}, {17, 19}, {21, 21}}};
const FlagFamily pr{"pr", {{1, 5}}};                    // the dial locks solved
const FlagFamily a{"a", {{1, 8}, {10, 17}, {21, 21}}};  // once guards
const FlagFamily s{"s", {{1, 6}}};                      // the pentagram's points and places, the candle

// Where a touched point of the pentagram waits, in the pentagram's coordinates.
const rt::Point kParked{332.5, 64.85};

// ---- views and hotspots ----

const std::vector<NavRow> kNav = {
    {.hit = 1, .opens = "z2"},   {.hit = 2, .opens = "z4"},   {.hit = 3, .opens = "z5"},   {.hit = 4, .opens = "z6"},
    {.hit = 5, .opens = "z7"},   {.hit = 6, .opens = "z8"},   {.hit = 7, .opens = "z10"},  {.hit = 8, .opens = "z11"},
    {.hit = 9, .opens = "z13"},  {.hit = 10, .opens = "z15"}, {.hit = 11, .opens = "z17"}, {.hit = 12, .opens = "z19"},
    {.hit = 13, .opens = "z20"}, {.hit = 14, .opens = "z22"}, {.hit = 15, .opens = "z25"},
};

// view, hotspot, the view it leads to, hidden while: a box's dials once its lock is solved;
// the gap of "z19" once the book has been taken
const std::vector<ActionRow> kActions = {
    {.view = "z2", .name = "hita1", .opens = "z3", .hiddenWhile = pr(1)},
    {.view = "z15", .name = "hita2", .opens = "z16", .hiddenWhile = pr(3)},
    {.view = "z17", .name = "hita3", .opens = "z18", .hiddenWhile = pr(4)},
    {.view = "z22", .name = "hita4", .opens = "z23", .hiddenWhile = pr(5)},
    {.view = "z19", .name = "hita5", .opens = "z1", .hiddenWhile = temp(12)},
};

// ---- view restore ----
// What the entry step of each view does beyond the back stack, the back button and the action
// hotspots, in the order of the level's table.
const std::vector<ViewRestore> kRestore = {

    // the room: copies of what the close-ups show, and the way out at the end
    {"bg1", R::frame("box1", 2, pr(1))},
    {"bg1", R::frame("boxa2", 2, pr(2))},
    {"bg1", R::frame("box3", 2, pr(3))},
    {"bg1", R::frame("box4", 2, pr(4))},
    {"bg1", R::frame("box5", 2, pr(5))},
    {"bg1", R::copy("thing1")},
    {"bg1", R::copy("thing18")},
    {"bg1", R::copy("thing13")},
    {"bg1", R::frame("box6", 4, open(1))},
    {"bg1", R::frame("box6", 6, open(2))},
    {"bg1", R::frame("box6", 10, open(3))},
    {"bg1", R::frame("box7", 4, open(4))},
    {"bg1", R::frame("candle", 3, open(5))},
    {"bg1", R::frame("roll", 5, open(7))},
    {"bg1", R::frame("roll", 7, open(8))},
    {"bg1", R::frame("roll", 9, open(9))},
    {"bg1", R::frame("roll", 10, open(10))},
    {"bg1", R::frame("roll", 13, open(11))},
    {"bg1", R::frame("circle", 2, open(12))},
    {"bg1", R::hide("circle.r1", !a(10))},
    {"bg1", R::hide("circle.r2", !a(11))},
    {"bg1", R::hide("circle.r3", !a(12))},
    {"bg1", R::hide("circle.r4", !a(13))},
    {"bg1", R::hide("circle.r5", !a(14))},
    {"bg1", R::frame("circle.e1", 2, Cond{s(1), !open(13)})},
    {"bg1", R::frame("circle.e2", 2, Cond{s(2), !open(13)})},
    {"bg1", R::frame("circle.e3", 2, Cond{s(3), !open(13)})},
    {"bg1", R::frame("circle.e4", 2, Cond{s(4), !open(13)})},
    {"bg1", R::frame("circle", 4, open(13))},
    {"bg1", R::frame("ball", 5, open(14))},
    {"bg1", R::frame("door", 2, open(21))},
    {"bg1", R::op("ffn", open(21))},

    {"z1", R::set(open(18))},

    {"z2", R::frame("box1", 2, pr(1))},

    {"z4", R::frame("box2", 2, pr(2))},

    {"z5", R::pickup("thing18")},

    {"z6", R::frame("box6", 4, open(1))},
    {"z6", R::frame("box6", 6, open(2))},
    {"z6", R::frame("box6", 10, open(3))},

    {"z7", R::useTarget("hits4")},
    {"z7", R::hide("hits4", open(4))},
    {"z7", R::frame("box7", 4, open(4))},
    {"z7", R::hide("hits4", a(4))},

    // the spider itself starts over at every visit
    {"z8", R::useTarget("spider.hits8")},
    {"z8", R::hide("spider.hits8", pr(3))},

    {"z10", R::pickup("thing1")},

    {"z11", R::frame("roll", 5, open(7))},
    {"z11", R::frame("roll", 7, open(8))},
    {"z11", R::frame("roll", 9, open(9))},
    {"z11", R::frame("roll", 10, open(10))},
    {"z11", R::frame("roll", 13, open(11))},

    {"z13", R::frame("ball", 5, open(14))},

    {"z15", R::pickup("thing13")},
    {"z15", R::frame("box3", 2, pr(3))},

    {"z17", R::frame("box4", 2, pr(4))},

    {"z19", R::useTarget("circle.hits9")},
    {"z19", R::useTarget("circle.hits10")},
    {"z19", R::useTarget("circle.hits11")},
    {"z19", R::useTarget("circle.hits12")},
    {"z19", R::useTarget("circle.hits13")},
    {"z19", R::show("circle.r1", a(10))},
    {"z19", R::hide("circle.r1", !a(10))},
    {"z19", R::show("circle.r2", a(11))},
    {"z19", R::hide("circle.r2", !a(11))},
    {"z19", R::show("circle.r3", a(12))},
    {"z19", R::hide("circle.r3", !a(12))},
    {"z19", R::show("circle.r4", a(13))},
    {"z19", R::hide("circle.r4", !a(13))},
    {"z19", R::show("circle.r5", a(14))},
    {"z19", R::hide("circle.r5", !a(14))},
    {"z19", R::frame("circle", 2, open(12))},
    {"z19", R::frame("circle", 4, open(13))},
    {"z19", R::frame("circle.e1", 3, Cond{s(1), !open(13)})},
    {"z19", R::frame("circle.e2", 3, Cond{s(2), !open(13)})},
    {"z19", R::frame("circle.e3", 3, Cond{s(3), !open(13)})},
    {"z19", R::frame("circle.e4", 3, Cond{s(4), !open(13)})},
    {"z19", R::place("circle.hit1", kParked, s(1))},
    {"z19", R::place("circle.hit2", kParked, s(2))},
    {"z19", R::place("circle.hit3", kParked, s(3))},
    {"z19", R::place("circle.hit4", kParked, s(4))},

    {"z20", R::frame("candle", 3, open(5))},

    {"z21", R::set(open(19))},

    {"z22", R::frame("box5", 2, pr(5))},

    {"z25", R::frame("door", 6, open(15))},
    {"z25", R::copy("thing1")},
    {"z25", R::copy("thing18")},
};

// ---- use rules ----

// item, target, once guard, the used item gone (with the marks) or kept, effects, interstitial
const std::vector<UseRule> kUses = {
    {.item = 3, .target = 1, .once = a(1), .consume = Consume::First, .effects = {act::frame("box6", 2)}},
    {.item = 18, .target = 2, .once = a(2), .consume = Consume::First, .effects = {act::frame("box6", 5)}},
    {.item = 5, .target = 3, .once = a(3), .consume = Consume::First, .effects = {act::frame("box6", 7)}, .ad = true},
    {.item = 2, .target = 4, .once = a(4), .consume = Consume::First, .effects = {act::frame("box7", 2)}},
    {.item = 20, .target = 5, .once = a(6), .consume = Consume::First, .effects = {act::frame("roll", 2)}},
    {.item = 13, .target = 6, .once = a(7), .consume = Consume::First, .effects = {act::frame("roll", 11)}, .ad = true},
    {.item = 17, .target = 7, .once = a(8), .consume = Consume::First, .effects = {act::frame("ball", 2)}},
    // no guard: the moth stays, and the spider moves again at every use
    {.item = 19, .target = 8, .effects = {act::frame("spider", 2)}, .ad = true},
    // item 5 + k on the pentagram's place k
    {.item = 6,
     .target = 9,
     .once = a(10),
     .consume = Consume::First,
     .effects = {act::show("circle.r1"), act::op("openfn")}},
    {.item = 7,
     .target = 10,
     .once = a(11),
     .consume = Consume::First,
     .effects = {act::show("circle.r2"), act::op("openfn")}},
    {.item = 8,
     .target = 11,
     .once = a(12),
     .consume = Consume::First,
     .effects = {act::show("circle.r3"), act::op("openfn")}},
    {.item = 9,
     .target = 12,
     .once = a(13),
     .consume = Consume::First,
     .effects = {act::show("circle.r4"), act::op("openfn")}},
    {.item = 10,
     .target = 13,
     .once = a(14),
     .consume = Consume::First,
     .effects = {act::show("circle.r5"), act::op("openfn")}},
    {.item = 11, .target = 14, .once = a(15), .consume = Consume::First, .effects = {act::frame("door", 2)}},
    {.item = 15,
     .target = 15,
     .once = a(16),
     .consume = Consume::First,
     .effects = {act::frame("door", 7)},
     .ad = true},
};

const std::vector<RuleOp> kOps = {
    // the places: all five filled, the points come alive
    {"openfn", {{allOn(a, 10, 14), {act::set(s(5)), act::frame("circle", 2), act::ad()}}}},
    // the points: all four touched, the pentagram completes
    {"openfn2", {{allOn(s, 1, 4), {act::frame("circle", 3)}}}},
    // each once: the carved box takes the book, the tall box takes the moth if it is held
    {"freefn", {{Cond{pr(2), !a(17)}, {act::set(a(17)), act::removeItem(12), act::ad()}}}},
    {"freefun1", {{Cond{pr(3), !a(21)}, {act::set(a(21)), act::removeItem(19), act::ad()}}}},
};

// ---- item panels ----
// The item whose icon opens each, and what its icon shows after the close, rows in order
// (every row that holds acts, so a later one overrides an earlier one; the removal row is
// once-guarded).
const std::vector<PanelRow> kPanels = {
    // the pouch: open once untied; it goes once its quill has been taken
    {.panel = 1,
     .item = 1,
     .close = {{{!temp(20)}, {act::iconShow(1)}},
               {{open(6)}, {act::iconFrame(1, 2)}},
               {{temp(20), !a(5)}, {act::set(a(5)), act::removeItem(1)}}}},
    // the tome, read on its own place
    {.panel = 2,
     .item = 12,
     .close = {{{!pr(2)}, {act::iconShow(12)}}, {{open(17)}, {act::iconFrame(12, 2)}}},
     .place = rt::Point{596.55, 360}},
};

// ---- clips ----
// The boxes, the chest, the scroll, the orb, the spider, the pentagram with its markers, the
// candle and the exit on the close-ups; the clips of the two item panels; and the copies on the
// room, which only hide what has been taken.
//
// Which box holds what: the round box ("z22", opened by the lock the orb shows) the pentagram's
// five tokens, the tall box ("z15") the crank of the exit, the low box ("z17", opened by the
// lock the complete pentagram shows) the exit's key.

// the exit: the crank lifts the bars, the key opens it, and the room completes the level
ClipDef door() {
    ClipDef d{.symbol = "level3.door",
              .frames = {step(1, {R::useTarget("hits14")}), step(2, locked(frames(2, 3, 200))),
                         step(3, frames(3, 4, 200)), step(4, frames(4, 5, 200)), step(5, frames(5, 6, 300)),
                         step(6, {R::useTarget("hits15")}, {now({act::set(open(15)), act::unlockView()})}),
                         step(7, locked(frames(7, 8, 200)))}};
    for (int f = 8; f <= 17; ++f) d.frames.push_back(step(f, frames(f, f + 1, 200)));
    d.frames.push_back(step(18, {now({act::set(open(21))}), after(300, {act::jump("bg1")})}));
    return d;
}

ClipBook clipBook() {
    ClipBook b;
    b.clips = {
        // the painted box: open, it takes the way to its dials away and offers the book
        {.symbol = "level3.box1", .frames = {step(2, {R::hide("/hita1"), R::pickup("thing12")})}},
        // the chest: each lock turns only on the stage the one before it left
        {.symbol = "level3.box6",
         .frames = {step(1, {R::useTarget("hits1")}), step(2, locked(frames(2, 4, 200))),
                    step(4, {R::useTarget("hits2")}, {now({act::set(open(1)), act::unlockView()})}),
                    step(5, locked(frames(5, 6, 300))),
                    step(6, {R::useTarget("hits3")}, {now({act::set(open(2)), act::unlockView()})}),
                    step(7, locked(frames(7, 10, 200))),
                    step(10, {R::pickup("thing2")}, {now({act::set(open(3)), act::unlockView()})})}},
        {.symbol = "level3.box7",
         .frames = {step(2, frames(2, 4, 200)),
                    step(4, {R::pickup("thing14"), R::hide("/hits4")}, {now({act::set(open(4))})})}},
        {.symbol = "level3.spider", .frames = {step(2, frames(2, 5, 200)), step(5, {now({act::set(open(18))})})}},
        // the scroll: written on, three seals broken in turn (each tap two frames, the last one), inked
        {.symbol = "level3.roll",
         .frames = {step(1, {R::useTarget("hits5")}), step(2, locked(frames(2, 5, 200))),
                    step(5, {now({act::set(open(7)), act::unlockView()})}), step(6, frames(6, 7, 50)),
                    step(7, {now({act::set(open(8))})}), step(8, frames(8, 9, 50)), step(9, {now({act::set(open(9))})}),
                    step(10, {R::useTarget("hits6")}, {now({act::set(open(10))})}),
                    step(11, locked(frames(11, 13, 200))),
                    step(13, {R::pickup("thing17")}, {now({act::set(open(11)), act::unlockView()})})},
         .areas = {press("hit1", 5, {act::frame(6)}), press("hit2", 7, {act::frame(8)}),
                   press("hit3", 9, {act::frame(10)})}},
        {.symbol = "level3.ball",
         .frames = {step(1, {R::useTarget("hits7")}), step(2, locked(frames(2, 5, 200))),
                    step(5, {now({act::set(open(14)), act::unlockView()})})},
         .areas = {press("hitt", 5, {act::jump("z14")})}},
        // the boxes opened by their dial locks, offering what they hold
        {.symbol = "level3.box3", .frames = {step(2, {R::pickup("thing11")})}},
        {.symbol = "level3.box4", .frames = {step(2, {R::pickup("thing15")})}},
        {.symbol = "level3.box5",
         .frames = {step(2, {R::pickup("thing6"), R::pickup("thing7"), R::pickup("thing8"), R::pickup("thing9"),
                             R::pickup("thing10")})}},
        // the pentagram: its places filled, the points touched with the stick, then the way on
        {.symbol = "level3.circle",
         .frames = {step(2,
                         {R::hide("hit1", s(1)), R::hide("hit2", s(2)), R::hide("hit3", s(3)), R::hide("hit4", s(4))},
                         {now({act::set(open(12))})}),
                    step(3, frames(3, 4, 80)), step(4, {now({act::set(open(13))})})},
         .areas = {press("hitas", 4, {act::jump("z21")})}},
        // a point's marker: lit a while after it starts to kindle
        {.symbol = "level3.marker400", .frames = {step(2, frames(2, 3, 400))}},
        {.symbol = "level3.marker500", .frames = {step(2, frames(2, 3, 500))}},
        {.symbol = "level3.marker700", .frames = {step(2, frames(2, 3, 700))}},
        {.symbol = "level3.candle",
         .frames = {step(2, frames(2, 3, 200)), step(3, {R::pickup("thing19")}, {now({act::set(open(5))})})}},
        door(),
        // the keys of the carved box's frame 2 offer themselves when they appear
        {.symbol = "level3.thing3", .frames = {step(1, {R::pickup("")})}},
        {.symbol = "level3.thing5", .frames = {step(1, {R::pickup("")})}},
        // the pouch: untied, it offers the quill
        {.symbol = "level3.pan1",
         .frames = {step(2, {R::pickup("thing20")}, {now({act::set(open(6))})})},
         .areas = {press("hita9", 1, {act::frame(2)})}},
        // the tome: opened, its page gives the carved box's colours
        {.symbol = "level3.pan2", .areas = {{.area = "hity1", .stays = true, .chain = {now({act::frame("book", 2)})}}}},
        {.symbol = "level3.book", .frames = {step(2, {now({act::set(open(17))})})}},
        // the copies on the room: on the frame that shows it, each hides what has been taken
        {.symbol = "level3.box1copy", .frames = {step(2, {R::copy("thing12")})}},
        {.symbol = "level3.boxa2copy", .frames = {step(2, {R::copy("thing3"), R::copy("thing5")})}},
        {.symbol = "level3.box3copy", .frames = {step(2, {R::copy("thing11")})}},
        {.symbol = "level3.box4copy", .frames = {step(2, {R::copy("thing15")})}},
        {.symbol = "level3.box6copy", .frames = {step(10, {R::copy("thing2")})}},
        {.symbol = "level3.box7copy", .frames = {step(4, {R::copy("thing14")})}},
        {.symbol = "level3.rollcopy", .frames = {step(13, {R::copy("thing17")})}},
        {.symbol = "level3.candlecopy", .frames = {step(3, {R::copy("thing19")})}},
    };
    return b;
}

// ---- mini-games ----

// The dial locks: dials "r1".., armed at once and never unwired; 200 ms after a solve (if the
// lock is still shown) its solved flag, then its follow-up.
const DialLock::Style lock{.prefix = "r", .mode = DialLock::Mode::B, .solveDelayMs = 200};

const std::vector<DialLock::Row> kLocks = {
    // "z3": the painted box of "z2"
    lock("level3.puza", 3, 3, {3, 1, 2}, open(18), pr(1), {act::jump("z2")}),
    // "z4": the carved box itself; it takes the book and opens where it stands
    lock("level3.puzb", 4, 4, {3, 1, 4, 2}, open(17), pr(2), {act::op("freefn"), act::frame(2)}),
    // "z16": the tall box of "z15"; it takes the moth if it is held
    lock("level3.puzc", 3, 3, {1, 3, 2}, open(18), pr(3), {act::op("freefun1"), act::jump("z15")}),
    // "z18": the low box of "z17"
    lock("level3.puzd", 3, 3, {1, 3, 2}, open(19), pr(4), {act::jump("z17")}),
    // "z23": the round box of "z22"
    lock("level3.puze", 3, 3, {2, 3, 1}, open(14), pr(5), {act::jump("z22")}),
};

// The stick, item 14: dragged over the candle of "z20" or, once the pentagram's places are
// filled, over its four points on "z19". The whole proxy touches. After the fifth of these
// touches (the candle and the four points, in either order) the stick leaves the strip
// (`freefn1`, after every touch; no once guard: the strip removes an item only once).
const Cond kAllFiveTouched{allOn(s, 1, 4), s(6)};

// The points in order, the first that touches: its marker kindles, the spot moves out of reach,
// the drag ends, then the pentagram's check.
minigames::Touches::Touch point(int k) {
    std::string n = std::to_string(k);
    return {.spot = "circle.hit" + n,
            .acts = {act::set(s(k)), act::frame("circle.e" + n, 2)},
            .parkAt = kParked,
            .then = {now({act::op("openfn2")})}};
}

const std::vector<minigames::DragTool::Row> kDrags = {
    {.item = 14,
     .press = "dragf1",
     .uses =
         {// The candle keeps the stick on the pointer; 200 ms later it starts to burn if its view is
          // still shown, and 500 ms after the touch the drag ends: the stick hidden, its icon back
          // if it is held.
          {.when = shown("z20"),
           .proxy = "stick",
           .hit = "",
           .move = "movefn8",
           .up = "upfn8",
           .tests =
               minigames::Touches::Row{.touches = {{.spot = "candle.r1hit",
                                                    .acts = {act::set(s(6))},
                                                    .end = minigames::Touches::End::Hold,
                                                    .holdMs = 500,
                                                    .then = {after(200, {act::frame("candle", 2)}, shown("z20"))}}},
                                       .useUpWhen = kAllFiveTouched}},
          {.when = {shown("z19"), s(5)},
           .proxy = "stick1",
           .hit = "",
           .move =
               "movefn2",
           .up = "upfn2",
           .tests = minigames::Touches::Row{.touches = {point(1), point(2), point(3), point(4)},
                                            .useUpWhen = kAllFiveTouched}}}},
};

}  // namespace

const TemplateTables& tables() {
    static const TemplateTables t = {
        .level = 3,
        .hotspots = 15,
        .items = 20,
        // "z9" and "z24" are frames that nothing leads to: no views, only frames
        .views = {{.label = "z9", .kind = ViewKind::Passage}, {.label = "z24", .kind = ViewKind::Passage}},
        .nav = kNav,
        .actions = kActions,
        .restore = kRestore,
        .uses = kUses,
        .panels = kPanels,
        .ops = kOps,
        .clips = clipBook(),
        .flags = {open, pr, a, s},
        .locks = kLocks,
        .drags = kDrags,
        .completion = "ffn",
        .completionHidesHotspots = true,
    };
    return t;
}

}  // namespace level3
