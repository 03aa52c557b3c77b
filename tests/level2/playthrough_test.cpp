// Level 2 from the title screen to the level-complete screen along its chain, tapped, dragged
// and rubbed through hit testing on virtual time, with the milestones checked on the way; and
// the short way, the picture lock solved first.
#include "road.h"

namespace {

using l2::Road;

// Adjacent string literals join at compile time, so both paths lead from the asset directory up
// one level and into tests/scripts.
const char* kScript = GAME_ASSET_DIR "/../tests/scripts/level2-playthrough.play";
const char* kShortScript = GAME_ASSET_DIR "/../tests/scripts/level2-shortcut.play";

void toLevelTwo(Road& r) {
    fixtures::toLevel(r, 2);
    r.view("bg1");
}

// The stops follow what each one yields: the grotto's broom is needed for the grime, and the
// ring's charm for the looking glass and the grotto. The red gem and the paste jar are only
// collected here, and are spent in drawers() and ingredients().
void clues(Road& r) {
    r.comment("the broom and the red gem in the grotto");
    r.hit(6);
    r.view("z9");
    r.tap("thing17");
    r.tap("thing10");
    r.back();

    r.comment("the broom sweeps the grime in the order of its spots; its tile hides the first clue");
    r.hit(2);
    r.view("z2");
    r.grab(17);
    // One drag runs from the grab to the release, so the broom stays in hand for all four strokes.
    // Spot 3 gets no stroke of its own: in the restore cases flag s7 hides hit3 together with
    // hit4, which leaves hit2 as the last.
    r.tipOver("stick", "dust.hit6");
    r.tipOver("stick", "dust.hit5");
    r.wait(200);
    r.tipOver("stick", "dust.hit4");
    r.wait(200);
    r.tipOver("stick", "dust.hit2");
    r.wait(200);
    r.up();
    r.check(r.flag("s", 11) && !r.holds(17), "the grime swept (s11), the broom used up");
    r.tap("hita1");
    r.view("z3");
    r.check(r.flag("p", 1), "the clue under the tile seen (p1)");
    r.back();

    r.comment("the carved ring rubbed clear: the paste jar and the moon charm");
    r.hit(3);
    r.view("z4");
    for (const char* spot : {"hitf1", "hitf2", "hitf3", "hitf4"}) r.rub(spot);
    r.check(r.open(15), "the ring shining (open15)");
    r.tap("thing1");
    r.tap("thing24");
    r.back();

    r.comment("the charm opens the looking glass and the grotto, each with a clue behind");
    r.hit(4);
    // The charm serves twice. It has to survive this use, because the grotto needs it next, and
    // its absence from the strip is checked only after that second use.
    r.use(1, "hits1");
    r.wait(200);
    r.check(r.open(40), "the looking glass open (open40)");
    r.tap("hita2");
    r.view("z6");
    r.back();
    r.hit(6);
    r.use(1, "hits2");
    r.wait(800);
    r.check(r.open(17) && !r.holds(1), "the grotto open (open17), the charm used up");
    r.tap("hita4");
    r.view("z10");
    r.back();
    r.check(r.flag("p", 2) && r.flag("p", 3), "both clues seen (p2, p3)");
}

// A three-dial lock behind hotspot `way` of the view that room hotspot `room` opens, turned to
// 2, 1, 3; solved, it leads back to that view.
void threeDials(Road& r, int room, const std::string& way, const std::string& lock, const std::string& at, int solved) {
    r.hit(room);
    // Read before the way in is tapped: afterwards the current view is the lock's own, and the
    // name to return to would be lost.
    std::string back = r.h.view();
    r.tap(way);
    r.view(at);
    // The list holds turns per dial, not final positions. From 1, 1, 1 the turns 1, 0, 2 give 2,
    // 1, 3.
    r.turn(lock + ".r", {1, 0, 2});
    r.wait(200);
    r.view(back);
    r.check(r.pr(solved), lock + " solved (pr" + std::to_string(solved) + ")");
}

void drawers(Road& r) {
    r.comment("the carp's dials open the carp drawer: the leather pouch");
    threeDials(r, 5, "hita3", "puza1", "z8", 1);
    // This handle is hidden until pr1 is set, so the dials have to be solved before it can be
    // tapped.
    r.tap("hitd1");
    r.tap("thing8");
    r.back();

    r.comment("the upper drawer's lock: the matches; the lower drawer: the blue gem");
    threeDials(r, 7, "hita5", "puzb1", "z13", 2);
    r.tap("thing12");
    r.tap("hita6");
    r.tap("thing18");
    r.back();

    r.comment("the gem tablet and the last two gems, all four set in the tablet");
    r.hit(15);
    r.tap("hita8");
    r.tap("thing14");
    r.back();
    r.hit(17);
    r.tap("thing19");
    r.back();
    r.hit(20);
    r.tap("thing20");
    r.back();
    r.openPanel(14);
    // All four gems must be in the strip by now: 10 came from the grotto in clues(), while 18, 19
    // and 20 were picked up above.
    r.use(10, "hits3");
    r.use(18, "hits4");
    r.use(19, "hits5");
    r.use(20, "hits6");
    r.check(r.open(5), "the tablet full (open5)");
    // An open panel's cover takes the taps meant for the room, so each panel is closed before the
    // next room hotspot is hit.
    r.closePanel(1);

    r.comment("the triangle's dials take the tablet and open the triangle drawer: the bone");
    threeDials(r, 16, "hita9", "puzc1", "z27", 3);
    r.check(!r.holds(14), "the tablet gone");
    r.tap("hitd2");
    r.tap("thing3");
    r.back();
}

// Most stops here feed a later one: brass key 5 gives rod 16, the rod gives iron key 6, and that
// key gives herb 7. The ember from the cauldron is likewise needed for the lamp. Bone 3 is the one
// ingredient brought along from drawers().
void ingredients(Road& r) {
    r.comment("the matches light the cauldron; left lit, the back button hands out the ember");
    r.hit(8);
    r.use(12, "hits10");
    r.wait(200);
    r.check(r.open(18), "the cauldron lit (open18)");
    r.back();
    r.check(r.holds(21) && r.flag("th13"), "the ember handed out (th13)");

    r.comment("the corked flask, the oil, the oil lamp");
    r.hit(10);
    r.tap("hita7");
    r.tap("thing4");
    r.back();
    r.hit(11);
    r.tap("thing22");
    r.back();
    r.hit(9);
    r.tap("thing23");
    r.back();

    r.comment("the oil in the flask: the green drops; the ember in the lamp: the soot");
    r.openPanel(4);
    r.tap("hity1");
    r.use(22, "hits7");
    r.wait(200);
    r.tap("thing11");
    // The close is what removes the flask, and only because item 11 has been taken. With the drops
    // left inside, the flask would stay in the strip with its icon on frame 3.
    r.closePanel(2);
    r.check(!r.holds(4), "the flask used up");
    r.openPanel(23);
    r.tap("hity2");
    r.use(21, "hits9");
    r.wait(1000);
    r.tap("thing2");
    r.closePanel(3);
    r.check(!r.holds(23) && !r.holds(21), "the lamp and the ember used up");

    r.comment("the brass key opens the iron chest: the stirring rod");
    r.hit(13);
    r.tap("thing5");
    r.back();
    r.hit(12);
    r.use(5, "hits8");
    r.wait(1000);
    r.check(r.open(9), "the iron chest open (open9)");
    r.tap("thing16");
    r.back();

    r.comment("the rod stirs the paste jar in twenty moves: the iron key");
    r.openPanel(24);
    r.tap("hity4");
    rt::Point jar = r.centre("cap");
    r.grab(16);
    // The pointer alternates between 100 and 80 left of the cap's centre at a fixed height, so
    // each move after the first covers 20 units and none repeats the last position.
    for (int i = 0; i < 20; ++i) r.move({jar.x - 100 + (i % 2) * 20, jar.y - 60});
    r.up();
    r.wait(250);
    r.check(r.open(21) && !r.holds(16), "the jar stirred (open21), the rod used up");
    r.tap("thing6");
    r.closePanel(4);
    r.check(!r.holds(24), "the jar used up");

    r.comment("the iron key unlocks the drawer: the herb");
    r.hit(14);
    r.use(6, "hits12");
    r.tap("hitd3");
    r.tap("thing7");
    r.back();

    r.comment("the casket's dials, then its lid rubbed loose: the feather");
    r.hit(18);
    r.tap("hita10");
    r.view("z30");
    r.turn("puze1.r", {2, 2}, 3);
    // The flag is expected before the wait, the return to z29 only after it.
    r.check(r.pr(5), "the casket lock solved (pr5)");
    r.wait(200);
    r.view("z29");
    r.rub("st");
    r.wait(300);
    r.check(r.open(14), "the casket open (open14)");
    r.tap("thing9");
    r.back();

    r.comment("the five ingredients in the cauldron: the round dish");
    r.hit(8);
    r.view("z14");
    for (int item : {2, 9, 11, 3, 7}) r.use(item, "hits13");
    r.wait(200);
    r.check(r.flag("a", 30) && r.open(31), "the brew done (a30, open31)");
    r.shot("level2-cauldron.png");
    r.tap("thing15");
    r.back();
}

void wayOut(Road& r) {
    r.comment("the pouch untied, then tilted open: the glass disc");
    r.openPanel(8);
    r.tap("hity8");
    r.tilt(-0.5, 0, -0.8);
    r.wait(1000);
    r.check(r.open(26), "the pouch open (open26)");
    r.tap("thing25");
    r.closePanel(6);
    r.check(!r.holds(8), "the pouch used up");

    r.comment("the disc in the round dish shows the picture");
    r.openPanel(15);
    r.use(25, "hits18");
    r.wait(800);
    r.check(r.open(24), "the picture shown (open24)");
    // The dish is still held after this close; the empty strip is checked only once the picture
    // lock is solved.
    r.closePanel(5);

    r.comment("the picture lock opens the way out");
    r.hit(19);
    r.tap("hita11");
    r.view("z31");
    l2::solvePicture(r);
    r.wait(200);
    r.view("z32");
    // The count of zero covers the whole road: an item picked up on the way and never spent fails
    // here.
    r.check(r.pr(4) && r.held() == 0, "the picture lock solved (pr4), the strip empty");
    r.wait(500);
    r.screen("escapepage");
    r.shot("level2-complete.png");
}

// The parts share one Road and depend on their order through the strip: drawers() supplies the
// matches and the bone for ingredients() and the pouch for wayOut(), and ingredients() supplies
// the dish.
void playThrough(Road& r) {
    toLevelTwo(r);
    r.shot("level2-bg1.png");
    clues(r);
    drawers(r);
    ingredients(r);
    wayOut(r);
}

// The picture lock needs nothing: solved first, it opens the way out all the same.
void shortcut(Road& r) {
    toLevelTwo(r);
    r.comment("the picture lock solved first opens the way out");
    r.hit(19);
    r.view("z32");
    r.tap("hita11");
    r.view("z31");
    l2::solvePicture(r);
    r.wait(200);
    r.view("z32");
    r.check(r.pr(4), "the picture lock solved (pr4)");
    r.wait(500);
    r.screen("escapepage");
}

TEST(Level2Playthrough, FromTheTitleToTheLevelCompleteScreen) {
    Road r;
    playThrough(r);
    ASSERT_TRUE(r.ok()) << r.why;
    r.expectCompleted(2);
}

// Played in under a second of the level clock: the score is 0 and nothing is stored of it.
TEST(Level2Playthrough, ThePictureLockSolvedFirstCompletesTheLevel) {
    Road r;
    shortcut(r);
    ASSERT_TRUE(r.ok()) << r.why;
    EXPECT_TRUE(r.h.faults.empty());
    ASSERT_EQ(r.h.screen(), "escapepage");
    EXPECT_EQ(r.h.root().timeCount[2], 0);
    EXPECT_EQ(r.h.root().child<rt::TextField>("levelscore_txt")->text(), "0");
    // Asserted rather than expected, because the next line dereferences the optional, which is
    // undefined when it is empty.
    ASSERT_TRUE(r.h.store->get("selectCnt").has_value());
    EXPECT_GE(*r.h.store->get("selectCnt"), 3);
}

// The scripts play the same roads; GAME_WRITE_SCRIPTS=1 writes them from these roads.
TEST(Level2Playthrough, TheScriptsPlayTheSameRoads) {
    Road r;
    playThrough(r);
    ASSERT_TRUE(r.ok()) << r.why;
    // A changed step in a road changes the lines it records, so the stored script has to be
    // written again along with it.
    r.expectScript(kScript,
                   "# Level 2 from the title screen to the level-complete screen along its chain.\n"
                   "# Written from the road of tests/level2/playthrough_test.cpp (GAME_WRITE_SCRIPTS=1).\n");
    // A fresh Road starts with an empty record and a new game, so the short script holds nothing
    // of the long road.
    Road s;
    shortcut(s);
    ASSERT_TRUE(s.ok()) << s.why;
    s.expectScript(kShortScript,
                   "# Level 2 the short way: the picture lock solved first opens the way out.\n"
                   "# Written from the road of tests/level2/playthrough_test.cpp (GAME_WRITE_SCRIPTS=1).\n");
}

}  // namespace
