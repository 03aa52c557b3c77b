// Level 4's view restore: what each view shows on entry for the flags its clips, locks and
// rules have set; the room's copies; a taken item hidden on its view and on the room.
#include "support.h"

namespace {

using l4::Play;

// One expected fact about a clip on the entered view. The frame doubles as the switch: clips count
// their frames from 1, so 0 is free to mean that visible is the value to compare.
struct Shows {
    // Dotted from the view down through nested clips: draw3.draw33.hita7 is a hotspot inside
    // draw33, itself inside draw3.
    std::string path;
    int frame;     // 0: not a frame check
    bool visible;  // with frame 0: shown or hidden
};
// The true given for visible is a filler the test does not read. A frame of 0 passed here would
// turn into a visibility check.
Shows at(std::string path, int frame) { return {std::move(path), frame, true}; }
Shows seen(std::string path, bool on = true) { return {std::move(path), 0, on}; }

// A state of progress and what entering one view must then show. The flags are spelled out in
// full, not derived: the hand's third stage lists open11, open12 and open13, and its fourth adds
// open14.
struct Case {
    const char* what;
    std::vector<const char*> flags;
    // Numbers, not flag names: 12 here becomes the flag temp12. The item is not put in the strip.
    std::vector<int> taken;  // items taken from their pick-up clips
    std::string view;
    std::vector<Shows> shows;
};

// Neighbouring cases often differ by a single flag, which shows what that flag changes. With pr6
// but not open29 the room's puz stays on frame 2, while z24 already shows frame 3. The hand's rest
// frames climb 4, 7, 10, 12 and 14 as open11 to open15 are added. A new case may stand anywhere,
// as each is played on a Play of its own.
const Case kCases[] = {
    {"the room at the start", {}, {}, "bg1", {at("draw1", 1),        at("draw2", 1),         at("box", 1),
                                              at("flr", 1),          seen("thing16"),        seen("thing17"),
                                              at("dress", 1),        seen("thing12", false), seen("t6", false),
                                              at("hand", 1),         seen("blood.hit6"),     at("blood", 1),
                                              at("hand1", 1),        at("pot", 1),           at("draw3", 1),
                                              at("draw4", 1),        at("draw5", 1),         at("clue", 1),
                                              seen("puz.w1", false), seen("puz.w2", false),  at("puz", 1)}},
    {"the room with everything opened",
     {"pr1",    "pr2",    "pr7",   "open24", "open1", "open9", "open11", "open12", "open13",
      "open14", "open15", "s2",    "s6",     "s7",    "s8",    "open21", "open16", "open17",
      "pr3",    "pr4",    "open3", "open19", "a14",   "a15",   "open20", "open29"},
     {},
     "bg1",
     {at("draw1", 2), at("draw2", 2), at("box", 2), at("flr", 4), at("dress", 2), seen("thing12"), seen("t6"),
      at("hand", 14), at("blood", 2), at("hand1", 5), at("pot", 6), at("draw3", 2), at("draw4", 2), at("draw5", 2),
      at("clue", 5), at("puz", 3)}},
    {"the room's copies hide what is taken",
     {"pr1", "pr2", "pr7", "open24", "open9", "open11", "open12", "open13", "open14", "open15", "open16", "open17",
      "a14", "a15", "open20", "open29"},
     {16, 17, 12, 2, 3, 13, 5, 4, 18, 19, 14, 6},
     "bg1",
     {seen("thing16", false), seen("thing17", false), seen("thing12", false), seen("t6"), seen("draw1.thing2", false),
      seen("draw1.thing3", false), seen("draw2.thing13", false), seen("box.thing5", false), seen("flr.thing4", false),
      seen("hand.thing18", false), seen("hand1.thing19", false), seen("pot.thing14", false),
      seen("puz.thing6", false)}},
    {"the room's copies show what is not taken yet",
     {"pr1", "pr2", "pr7", "open24", "open11", "open12", "open13", "open14", "open15", "open16", "open17", "a14", "a15",
      "open20", "open29"},
     {},
     "bg1",
     {seen("draw1.thing2"), seen("draw2.thing13"), seen("box.thing5"), seen("flr.thing4"), seen("hand.thing18"),
      seen("hand1.thing19"), seen("pot.thing14"), seen("puz.thing6")}},
    {"the room's marks of the halves, the picture not yet open",
     {"a14"},
     {},
     "bg1",
     {seen("puz.w1"), seen("puz.w2", false), at("puz", 1)}},
    {"the room's picture: the slide picture solved is not yet open there",
     {"a14", "a15", "open20", "pr6"},
     {},
     "bg1",
     {at("puz", 2)}},
    {"the room's stain half wiped",
     {"s2", "s6", "s7"},
     {},
     "bg1",
     {seen("blood.hit6", false), seen("blood.hit5", false), seen("blood.hit4", false), seen("blood.hit3", false),
      seen("blood.hit2"), seen("blood.hit1"), at("blood", 1)}},
    {"the stain half wiped",
     {"s2", "s6"},
     {},
     "z7",
     {seen("blood.hit6", false), seen("blood.hit5", false), seen("blood.hit4"), seen("blood.hit3"), seen("blood.hit2"),
      at("blood", 1)}},
    {"the stain wiped but for its last spots",
     {"s2", "s6", "s7"},
     {},
     "z7",
     {seen("blood.hit4", false), seen("blood.hit3", false), seen("blood.hit2"), seen("blood.hit1"), at("blood", 1)}},
    {"the stain wiped", {"s2", "s6", "s7", "s8", "open21"}, {}, "z7", {at("blood", 2), seen("blood.hita2")}},
    {"the bed dug, the box taken",
     {"open9"},
     {12},
     "z2",
     {at("grd", 5), seen("hits1", false), seen("grd.thing12", false)}},
    {"the box open", {"pr7"}, {}, "z3", {at("box", 2), seen("box.thing5")}},
    {"the floor open", {"open24"}, {}, "z5", {at("flr", 4), seen("flr.thing4")}},
    {"the trowel taken", {}, {16}, "z1", {seen("thing16", false)}},
    {"the towel taken", {}, {17}, "z6", {seen("thing17", false)}},
    {"both drawers open",
     {"pr1", "pr2"},
     {3},
     "z9",
     {at("draw1", 2), at("draw2", 2), seen("hita4", false), seen("hita3", false), seen("draw1.thing3", false),
      seen("draw1.thing2"), seen("draw2.thing13")}},
    {"the left hand, first stage", {"open11"}, {}, "z13", {at("hand", 4), seen("hand.hits3")}},
    {"the left hand, second stage", {"open11", "open12"}, {}, "z13", {at("hand", 7), seen("hand.hits4")}},
    {"the left hand, third stage", {"open11", "open12", "open13"}, {}, "z13", {at("hand", 10), seen("hand.shit1")}},
    {"the left hand, fourth stage",
     {"open11", "open12", "open13", "open14"},
     {},
     "z13",
     {at("hand", 12), seen("hand.shit2")}},
    {"the left hand open, its lever taken",
     {"open11", "open12", "open13", "open14", "open15"},
     {18},
     "z13",
     {at("hand", 14), seen("hand.thing18", false)}},
    {"the right hand open", {"open16"}, {}, "z14", {at("hand1", 5), seen("hand1.thing19")}},
    {"the pot open, the toy taken", {"open17"}, {14}, "z15", {at("pot", 6), seen("pot.thing14", false)}},
    {"the cabinet unlocked",
     {"pr3"},
     {},
     "z16",
     {at("draw3.draw33", 2), seen("hita5", false), seen("draw3.draw33.hita7")}},
    {"the painting cleaned: the way behind it again", {"open19"}, {}, "z18", {at("clue", 5), seen("clue.hita6")}},
    {"the desk unlocked",
     {"pr4"},
     {},
     "z20",
     {at("draw4.draw44", 2), seen("hita7", false), seen("draw4.draw44.hita8")}},
    {"the wardrobe open", {"open1"}, {}, "z22", {at("dress", 2), seen("hita10", false), seen("dress.hita11")}},
    {"the frame, nothing laid in",
     {},
     {},
     "z24",
     {at("puz", 1), seen("puz.w1", false), seen("puz.w2", false), seen("puz.hits9"), seen("puz.hits10")}},
    {"the frame, the left half laid in",
     {"a14"},
     {},
     "z24",
     {at("puz", 1), seen("puz.w1"), seen("puz.hits9", false), seen("puz.w2", false), seen("puz.hits10")}},
    {"the frame, both halves: the sliding picture", {"a14", "a15", "open20"}, {}, "z24", {at("puz", 2)}},
    {"the frame, the picture solved", {"a14", "a15", "open20", "pr6"}, {}, "z24", {at("puz", 3), seen("puz.thing6")}},
    {"the frame open, its key taken",
     {"a14", "a15", "open20", "open29"},
     {6},
     "z24",
     {at("puz", 3), seen("puz.thing6", false)}},
    {"the sideboard's drawer unlocked", {"open3"}, {}, "z25", {at("draw5.draw55", 2), seen("draw5.draw55.hita9")}},
    {"the sideboard's drawer shut", {}, {}, "z25", {at("draw5.draw55", 1), seen("draw5.draw55.hits12")}},
};

TEST(Level4Restore, EachViewShowsWhatItsFlagsImply) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Play p;
        for (const char* f : c.flags) p.set({f});
        // The joined string is a temporary that lives until the end of this statement, so the
        // pointer from c_str() holds for the whole call and no longer.
        for (int n : c.taken) p.set({("temp" + std::to_string(n)).c_str()});
        // Entered last, because the clips take their frames from the flags on entry. This goes for
        // bg1 too: the room's copies keep their old frames until it is entered again.
        p.go(c.view);
        for (const Shows& s : c.shows) {
            // EXPECT rather than ASSERT, so one wrong clip does not hide the others of its case;
            // the path is printed to tell them apart. The googletest macros are built so that the
            // else below pairs with this if although there are no braces.
            if (s.frame) EXPECT_EQ(p.frame(s.path), s.frame) << s.path;
            else EXPECT_EQ(p.shown(s.path), s.visible) << s.path;
        }
    }
}

// What the restore arms answers: the hand's furthest stage takes its next item or press, the
// sideboard's drawer takes the key only while shut, the painting's flap leads behind it.
TEST(Level4Restore, TheFurthestStagesHotspotAnswers) {
    {
        Play p;
        // Second stage: the hand is restored to frame 7, where hits4 waits for item 4, so the item
        // has to be in hand before the use.
        p.set({"open11", "open12"});
        p.give({4});
        p.hit(8);
        p.use(4, "hand.hits4");
        // Read without a wait, as the use moves the hand from 7 to 8 at once. A restore that set
        // the frame but left the hotspot unarmed would stay on 7.
        EXPECT_EQ(p.frame("hand"), 8);
    }
    {
        Play p;
        p.set({"open11", "open12", "open13", "open14"});
        p.hit(8);
        p.tap("hand.shit2");
        EXPECT_EQ(p.frame("hand"), 13);
        // The press alone gives frame 13; the hand then gets 200 ms to finish, and only after that
        // are open15 and the lever looked for.
        p.wait(200);
        EXPECT_TRUE(p.flag("open", 15));
        EXPECT_TRUE(p.shown("hand.thing18"));
    }
    {
        Play p;
        // Both flags are needed: open3 starts the drawer on frame 2, where hita9 can be pressed,
        // and temp11 marks the tin as already taken.
        p.set({"open3", "temp11"});
        p.hit(18);
        p.tap("draw5.draw55.hita9");
        EXPECT_EQ(p.frame("draw5.draw55"), 3);
        // Frame 3 is where thing11 would be on show, and it is reached after entry. Hiding a taken
        // item therefore has to work on frames reached later, not just on the one restored.
        EXPECT_FALSE(p.shown("draw5.draw55.thing11"));
    }
}

}  // namespace
