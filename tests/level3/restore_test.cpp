// Level 3's view restore, transcribed here from the level's restore table apart from the code:
// the flags set, a view entered, the frames, visibilities, places and wiring it must show.
#include "support.h"

namespace {

using l3::Play;

// Marks a field as not checked. It has to stay outside the values a row can ask for: frames in the
// table start at 1, and shown is 0 or 1.
constexpr int kSkip = -1;

// One object and what is checked of it. A field left at its default is not tested, so a row can
// demand that an object is parked or wired but has no way to demand that it is not.
struct Expect {
    const char* path;
    int frame = kSkip;    // the clip's frame
    // Compared through "== 1", so 0 demands that the object is not shown, while kSkip is filtered
    // out before the comparison.
    int shown = kSkip;    // 1 shown, 0 hidden (the object and its parents)
    bool parked = false;  // at the pentagram's parking place
    bool wired = false;   // answers a press, with a hand cursor
};

// One row of the table: flags written straight into a new game, one entry into the view, then the
// checks. Nothing is played to reach the state, so a row tests the restore apart from the puzzles
// that lead there.
struct Case {
    const char* what;
    const char* view;
    // The set need not be one that play would reach. "The scroll, two seals broken" sets open 9
    // without 7 and 8 and still expects frame 9, so a stage must not depend on the earlier flags
    // being present.
    std::vector<std::pair<const char*, int>> flags;  // family and number, set before the entry
    // A path may be listed more than once, since each helper below fills in one kind of check:
    // circle.hit2 is both parked and hidden in "the pentagram filled, a point touched".
    std::vector<Expect> expect;
    // The default lets most rows stop after expect. Flags listed here must be set once the view is
    // entered; a flag set without being listed goes unnoticed.
    std::vector<std::pair<const char*, int>> sets{};  // set by the entry
};

// Tests the frame alone, so the row passes whether or not the object is visible.
Expect frame(const char* path, int f) { return {.path = path, .frame = f}; }
Expect shown(const char* path) { return {.path = path, .shown = 1}; }
Expect hidden(const char* path) { return {.path = path, .shown = 0}; }
// Asks for visibility too: an object that still has its listeners but is hidden, itself or through
// a parent, fails the row.
Expect wired(const char* path) { return {.path = path, .shown = 1, .wired = true}; }
// Says nothing of visibility, which needs a row of its own.
Expect parked(const char* path) { return {.path = path, .parked = true}; }

// Where flags mark stages, the furthest one decides the frame: the chest box6 shows 1 with none, 4
// with open 1, 6 with open 2 added and 10 with open 3 added. On the pentagram, flag a with number
// n shows place r(n - 9), so a 10 and a 12 show r1 and r3. A touched point's marker is at frame 2
// in the room but 3 on z19, and open 13 puts it back to 1 in both.
const Case kCases[] = {
    // ---- the room ----
    {"the room at the start",
     "bg1",
     {},
     {frame("box1", 1),    frame("boxa2", 1),   frame("box3", 1),      frame("box4", 1), frame("box5", 1),
      frame("box6", 1),    frame("box7", 1),    frame("candle", 1),    frame("roll", 1), frame("circle", 1),
      frame("ball", 1),    frame("door", 1),    shown("thing1"),       shown("thing18"), shown("thing13"),
      hidden("circle.r1"), hidden("circle.r5"), frame("circle.e1", 1), wired("hit1"),    wired("hit15")}},
    {"the room: the five boxes open",
     "bg1",
     {{"pr", 1}, {"pr", 2}, {"pr", 3}, {"pr", 4}, {"pr", 5}},
     {frame("box1", 2), frame("boxa2", 2), frame("box3", 2), frame("box4", 2), frame("box5", 2), shown("box1.thing12"),
      shown("boxa2.thing3"), shown("boxa2.thing5"), shown("box3.thing11"), shown("box4.thing15")}},
    {"the room: what was taken is gone from it",
     "bg1",
     {{"temp", 1},
      {"temp", 18},
      {"temp", 13},
      {"pr", 1},
      {"temp", 12},
      {"pr", 2},
      {"temp", 3},
      {"pr", 3},
      {"temp", 11},
      {"pr", 4},
      {"temp", 15},
      {"open", 3},
      {"temp", 2},
      {"open", 4},
      {"temp", 14},
      {"open", 11},
      {"temp", 17},
      {"open", 5},
      {"temp", 19}},
     {hidden("thing1"), hidden("thing18"), hidden("thing13"), hidden("box1.thing12"), hidden("boxa2.thing3"),
      shown("boxa2.thing5"), hidden("box3.thing11"), hidden("box4.thing15"), hidden("box6.thing2"),
      hidden("box7.thing14"), hidden("roll.thing17"), hidden("candle.thing19")}},
    {"the room: the chest's stages, the last that holds", "bg1", {{"open", 1}, {"open", 2}}, {frame("box6", 6)}},
    {"the room: the chest open",
     "bg1",
     {{"open", 1}, {"open", 2}, {"open", 3}},
     {frame("box6", 10), shown("box6.thing2")}},
    {"the room: casket, candle, orb",
     "bg1",
     {{"open", 4}, {"open", 5}, {"open", 14}},
     {frame("box7", 4), frame("candle", 3), frame("ball", 5), shown("box7.thing14"), shown("candle.thing19")}},
    {"the room: the scroll's stages", "bg1", {{"open", 7}, {"open", 8}}, {frame("roll", 7)}},
    {"the room: the scroll done",
     "bg1",
     {{"open", 7}, {"open", 8}, {"open", 9}, {"open", 10}, {"open", 11}},
     {frame("roll", 13), shown("roll.thing17")}},
    {"the room: two places filled, two points touched",
     "bg1",
     {{"a", 10}, {"a", 12}, {"s", 1}, {"s", 3}},
     {shown("circle.r1"), hidden("circle.r2"), shown("circle.r3"), hidden("circle.r4"), hidden("circle.r5"),
      frame("circle.e1", 2), frame("circle.e2", 1), frame("circle.e3", 2), frame("circle", 1)}},
    {"the room: the pentagram filled", "bg1", {{"open", 12}}, {frame("circle", 2)}},
    {"the room: the pentagram complete",
     "bg1",
     {{"open", 12}, {"open", 13}, {"s", 1}},
     {frame("circle", 4), frame("circle.e1", 1)}},

    // ---- the close-ups ----
    {"the clue by the window", "z1", {}, {}, {{"open", 18}}},
    {"the painted box", "z2", {}, {wired("hita1"), frame("box1", 1)}},
    {"the painted box open", "z2", {{"pr", 1}}, {hidden("hita1"), frame("box1", 2), wired("box1.thing12")}},
    {"the painted box emptied", "z2", {{"pr", 1}, {"temp", 12}}, {hidden("box1.thing12")}},
    {"the carved box", "z4", {}, {frame("box2", 1), wired("box2.r1"), wired("box2.r4")}},
    {"the carved box open", "z4", {{"pr", 2}}, {frame("box2", 2), wired("box2.thing3"), wired("box2.thing5")}},
    {"the carved box, a key taken", "z4", {{"pr", 2}, {"temp", 5}}, {wired("box2.thing3"), hidden("box2.thing5")}},
    {"the shelf", "z5", {}, {wired("thing18")}},
    {"the shelf emptied", "z5", {{"temp", 18}}, {hidden("thing18")}},
    {"the chest", "z6", {}, {frame("box6", 1), wired("box6.hits1")}},
    {"the chest, one lock open", "z6", {{"open", 1}}, {frame("box6", 4), wired("box6.hits2")}},
    {"the chest, two locks open", "z6", {{"open", 1}, {"open", 2}}, {frame("box6", 6), wired("box6.hits3")}},
    {"the chest open", "z6", {{"open", 1}, {"open", 2}, {"open", 3}}, {frame("box6", 10), wired("box6.thing2")}},
    {"the casket", "z7", {}, {frame("box7", 1), wired("hits4")}},
    {"the casket open", "z7", {{"open", 4}}, {frame("box7", 4), hidden("hits4"), wired("box7.thing14")}},
    {"the casket's key used, still opening", "z7", {{"a", 4}}, {frame("box7", 1), hidden("hits4")}},
    {"the web corner", "z8", {{"open", 18}}, {frame("spider", 1), wired("spider.hits8")}},
    {"the web corner once the tall box is open", "z8", {{"pr", 3}}, {frame("spider", 1), hidden("spider.hits8")}},
    {"the hearth", "z10", {}, {wired("thing1")}},
    {"the hearth emptied", "z10", {{"temp", 1}}, {hidden("thing1")}},
    {"the scroll", "z11", {}, {frame("roll", 1), wired("roll.hits5")}},
    {"the scroll written", "z11", {{"open", 7}}, {frame("roll", 5), wired("roll.hit1")}},
    {"the scroll, a seal broken", "z11", {{"open", 7}, {"open", 8}}, {frame("roll", 7), wired("roll.hit2")}},
    {"the scroll, two seals broken", "z11", {{"open", 9}}, {frame("roll", 9), wired("roll.hit3")}},
    {"the scroll, its line missing", "z11", {{"open", 9}, {"open", 10}}, {frame("roll", 10), wired("roll.hits6")}},
    {"the scroll done", "z11", {{"open", 10}, {"open", 11}}, {frame("roll", 13), wired("roll.thing17")}},
    {"the orb", "z13", {}, {frame("ball", 1), wired("ball.hits7")}},
    {"the orb clear", "z13", {{"open", 14}}, {frame("ball", 5), wired("ball.hitt")}},
    {"the tall box", "z15", {}, {wired("hita2"), wired("thing13"), frame("box3", 1)}},
    {"the tall box open",
     "z15",
     {{"pr", 3}, {"temp", 13}},
     {hidden("hita2"), hidden("thing13"), frame("box3", 2), wired("box3.thing11")}},
    {"the low box", "z17", {}, {wired("hita3"), frame("box4", 1)}},
    {"the low box open", "z17", {{"pr", 4}}, {hidden("hita3"), frame("box4", 2), wired("box4.thing15")}},
    {"the pentagram",
     "z19",
     {},
     {wired("hita5"), frame("circle", 1), wired("circle.hits9"), wired("circle.hits13"), hidden("circle.r1"),
      hidden("circle.r5"), shown("circle.hit1"), hidden("stick1")}},
    {"the pentagram once the tome is taken", "z19", {{"temp", 12}}, {hidden("hita5")}},
    {"the pentagram, two places filled",
     "z19",
     {{"a", 11}, {"a", 14}},
     {hidden("circle.r1"), shown("circle.r2"), hidden("circle.r3"), shown("circle.r5"), wired("circle.hits10")}},
    {"the pentagram filled, a point touched",
     "z19",
     {{"open", 12}, {"s", 2}},
     {frame("circle", 2), frame("circle.e2", 3), frame("circle.e1", 1), parked("circle.hit2"), hidden("circle.hit2"),
      shown("circle.hit1")}},
    {"the pentagram complete",
     "z19",
     {{"open", 12}, {"open", 13}, {"s", 1}, {"s", 2}, {"s", 3}, {"s", 4}},
     {frame("circle", 4), frame("circle.e1", 1), frame("circle.e4", 1), parked("circle.hit1"), parked("circle.hit4"),
      wired("circle.hitas")}},
    {"the taper", "z20", {}, {frame("candle", 1), hidden("stick")}},
    {"the taper lit", "z20", {{"open", 5}}, {frame("candle", 3), wired("candle.thing19")}},
    {"the writing beyond", "z21", {}, {}, {{"open", 19}}},
    {"the round box", "z22", {}, {wired("hita4"), frame("box5", 1)}},
    {"the round box open",
     "z22",
     {{"pr", 5}, {"temp", 8}},
     {hidden("hita4"), frame("box5", 2), wired("box5.thing6"), wired("box5.thing7"), hidden("box5.thing8"),
      wired("box5.thing9"), wired("box5.thing10")}},
    {"the way out", "z25", {}, {frame("door", 1), wired("door.hits14"), shown("thing1"), shown("thing18")}},
    {"the way out, the bars up",
     "z25",
     {{"open", 15}, {"temp", 1}, {"temp", 18}},
     {frame("door", 6), wired("door.hits15"), hidden("thing1"), hidden("thing18")}},
};

TEST(Level3Restore, EveryViewShowsWhatItsFlagsImply) {
    for (const Case& c : kCases) {
        // All rows share the same assertion lines, so this text is what tells which row failed.
        SCOPED_TRACE(c.what);
        // A new game for each row, so that flags set for one cannot leak into the next.
        Play p;
        // The flags go in before the view is entered, because it is the entry that turns them into
        // frames and visibilities.
        for (auto [family, n] : c.flags) p.flag(family, n) = true;
        // the room is entered afresh, as from any close-up
        if (std::string(c.view) == "bg1") p.go("z14");
        p.go(c.view);
        // Stops the whole test, later rows included, since the paths below would be looked up in
        // the wrong view.
        ASSERT_EQ(p.view(), c.view);
        for (const Expect& e : c.expect) {
            SCOPED_TRACE(e.path);
            if (e.frame != kSkip) {
                EXPECT_EQ(p.frame(e.path), e.frame);
            }
            if (e.shown != kSkip) {
                EXPECT_EQ(p.shown(e.path), e.shown == 1);
            }
            auto o = p.at(e.path);
            if (e.parked) {
                // These are coordinates within the parent clip, not on the stage; the stick tests
                // convert the same pair through the circle clip to find the spot to touch.
                EXPECT_DOUBLE_EQ(o->x(), 332.5);
                EXPECT_DOUBLE_EQ(o->y(), 64.85);
            }
            if (e.wired) {
                EXPECT_TRUE(o->buttonMode());
                // Some objects act on the press and others on a full click, so either listener is
                // enough.
                EXPECT_TRUE(o->hasListeners(rt::Ev::Down) || o->hasListeners(rt::Ev::Click));
            }
        }
        // Checked after the entry with nothing tapped in between, so the entry itself must have
        // set them. On failure the family and number are printed together, as in open18.
        for (auto [family, n] : c.sets) EXPECT_TRUE(p.flagSet(family, n)) << family << n;
        // Checked inside the loop so that a fault is reported under the row that caused it.
        EXPECT_TRUE(p.h.faults.empty());
    }
}

// Every close-up leads back to the room, whichever way it was reached.
TEST(Level3Restore, EveryCloseUpPushesTheRoomAndItsBackButtonLeadsThere) {
    // Takes in z3, z14, z16, z18 and z23, which have no row in kCases.
    for (const char* view : {"z1",  "z2",  "z3",  "z4",  "z5",  "z6",  "z7",  "z8",  "z10", "z11", "z13",
                             "z14", "z15", "z16", "z17", "z18", "z19", "z20", "z21", "z22", "z23", "z25"}) {
        SCOPED_TRACE(view);
        // The stack is compared whole below, so each view needs a game with no earlier visits on
        // it.
        Play p;
        // Goes straight from the room, even to views such as z3 that a player reaches through
        // another close-up.
        p.go(view);
        // Exactly one entry, as there was one step from the room. By way of another close-up the
        // tables test finds "bg1" twice, so a close-up pushes the room and not the view it was
        // opened from.
        EXPECT_EQ(p.s->backStack().stack(), std::vector<std::string>{"bg1"});
        EXPECT_TRUE(p.shown("backbtn"));
        p.back();
        EXPECT_EQ(p.view(), "bg1");
        // Going back must take the entry off and the room must not push one of its own, or the
        // stack would grow with each visit.
        EXPECT_TRUE(p.s->backStack().stack().empty());
    }
}

}  // namespace
