// Level 5 from the title screen to the level-complete screen by its intended road, tapped and
// dragged through hit testing on virtual time, with the milestones checked on the way.
#include "road.h"

namespace {

using l5::Road;

// GAME_ASSET_DIR must be a string literal, since the path is joined to it when the file is
// compiled.
const char* kScript = GAME_ASSET_DIR "/../tests/scripts/level5-playthrough.play";

void cells(Road& r) {
    r.comment("the rug by the threshold hides the cell case");
    r.hit(1);
    r.view("z1");
    r.tap("hita2");
    r.tap("thing9");
    r.back();

    r.comment("the cell case, opened in its panel: five cells, and the case is spent");
    r.openPanel(9);
    r.tap("hita6");
    r.wait(200);
    // All five must be taken before the panel closes: the drawer has five slots, and the case is
    // spent afterwards.
    for (int k = 1; k <= 5; ++k) r.tap("thin" + std::to_string(k));
    r.check(r.counter("btcount") == 5 && r.counter("btcnt") == 5, "five cells held");
    r.check(r.flag("a", 17) && !r.holds(9) && r.holds(12), "the case spent (a17), the cells held");
    // openPanel takes an item number, closePanel a panel number: item 9 shows in panel 3, item 7
    // in panel 1.
    r.closePanel(3);

    r.comment("the five cells into the lower drawer's slots: the drawer unlocks; the pick");
    r.hit(2);
    r.view("z2");
    r.tap("hita4");
    r.view("z3");
    // On "z3" hit(k) is slot k, not the room hotspot that the same call reaches on "bg1". Item 12
    // is selected afresh for each slot.
    for (int k = 1; k <= 5; ++k) {
        r.select(12);
        r.hit(k);
    }
    r.wait(100);
    // No back tap here: filling the fifth slot leads back to "z2" by itself.
    r.view("z2");
    r.check(r.flag("a", 16) && !r.holds(12), "the cells placed (a16), item 12 gone");
    r.tap("t2hit");
    r.tap("thing8");
    r.check(r.open(2), "the lower drawer open (open2)");
    r.back();
}

void boulderAndSphere(Road& r) {
    r.comment("the pick on the boulder, its two chips knocked off: the iron rod");
    r.hit(3);
    r.view("z5");
    r.use(8, "hits1");
    // The back button stays hidden from the pick's use until both chips are off, so the back tap
    // below depends on both.
    r.tap("t1");
    r.wait(200);
    r.tap("t2");
    r.wait(200);
    r.check(r.open(3), "the boulder split (open3)");
    r.tap("thing1");
    r.back();

    r.comment("the rod struck against the sphere; back: the wire brush is handed out");
    r.hit(4);
    r.view("z6");
    // The drop point allows for the tip's offset from the proxy's centre: a tip 30 left of the
    // centre sends the pointer 30 right of the spot.
    r.dragOnto(1, "stick", "ball.hitr");
    r.wait(50);
    r.check(r.open(8) && !r.holds(1), "the sphere split (open8), the rod gone");
    r.shot("level5-z6.png");
    // The brush enters the strip only on this back press, so it is checked afterwards; the jar
    // needs it.
    r.back();
    r.check(r.holds(14) && r.flag("th", 13), "the brush handed out (th13)");

    r.comment("the low chest's lock: blue, yellow, red; the stone jar");
    r.hit(5);
    r.view("z7");
    r.tap("hita5");
    r.view("z8");
    // The lock answers only once open8 is set, so the sphere comes first. From frame 1 the presses
    // 1, 0, 2 give frames 2, 1, 3.
    r.dials({1, 0, 2});
    // The solve lands 200 ms after the last dial press; leaving sooner would drop it.
    r.wait(200);
    r.view("z7");
    r.check(r.flag("pr", 2), "the low chest unlocked (pr2)");
    r.tap("t4hit");
    r.tap("thing7");
    r.back();
}

void jar(Road& r) {
    r.comment("the stone jar: its lid loosened, then scrubbed with the brush over four drags");
    r.openPanel(7);
    r.tap("hita7");
    r.check(r.open(5), "the lid loose (open5)");
    // The lid needs 25 moves, and the count carries over from drag to drag.
    for (int i = 0; i < 4; ++i) r.drag("obj14", {300, 200});
    // 200 ms until the lid comes off and the brush goes, then 200 more until open6 is set.
    r.wait(400);
    r.check(r.open(6) && !r.holds(14), "the lid off (open6), the brush gone");
    r.shot("level5-jar.png");
    r.tap("thing6");
    // One close does both jobs: it hands out the handle because the lid is off, and uses up the
    // jar because the seed pod is already taken.
    r.closePanel(1);
    r.check(r.holds(16) && !r.holds(7) && r.flag("th", 12), "the handle handed out (th12), the jar gone");
}

void locks(Road& r) {
    r.comment("the beam's colours, then the wall cupboard's lock: red, blue, yellow; the mallet");
    r.hit(6);
    // The visit alone sets open17, the gate of the cupboard's lock; without it the right dials
    // would do nothing.
    r.view("z9");
    r.back();
    r.hit(7);
    r.view("z10");
    r.tap("hita1");
    r.view("z11");
    r.dials({2, 1, 0});
    r.wait(200);
    r.view("z10");
    r.tap("t3hit");
    r.tap("thing3");
    r.back();

    r.comment("the lamp from the shelf lights the plaster: moon, sun");
    r.hit(10);
    r.view("z15");
    r.tap("thing15");
    r.back();
    r.hit(11);
    r.view("z16");
    r.use(15, "hits2");
    // open9 is the gate of the upper drawer's lock, so the lamp is used before the dials are
    // turned.
    r.check(r.open(9), "the signs seen (open9)");
    r.back();

    r.comment("the upper drawer's lock: moon, sun; the tin box");
    r.hit(2);
    r.view("z2");
    r.tap("hita3");
    r.view("z4");
    // The first dial already stands on its target, so one press of the second solves the lock.
    r.dials({0, 1});
    r.wait(200);
    r.view("z2");
    // The lamp goes only when this lock is solved and the masonry is lit too; the second half
    // comes in logAndCauldron.
    r.check(r.flag("pr", 1) && r.holds(15), "the upper drawer unlocked (pr1), the lamp kept");
    r.tap("thit");
    r.tap("thing2");
    r.back();

    r.comment("the tin box, prised open: the salt; the box goes");
    r.openPanel(2);
    r.tap("hita8");
    r.tap("thing13");
    r.closePanel(2);
    r.check(!r.holds(2) && r.holds(13), "the salt held, the tin box gone");
}

void logAndCauldron(Road& r) {
    r.comment("the lamp on the masonry's bracket: the wedge; the lamp goes");
    r.hit(8);
    r.view("z13");
    r.use(15, "hits3");
    // The back button is hidden while the niche opens, for 400 ms.
    r.wait(400);
    r.check(r.open(10) && !r.holds(15), "the niche open (open10), the lamp gone");
    r.tap("thing10");
    r.back();

    r.comment("the wedge, then the mallet, split the log: the amber");
    r.hit(9);
    r.view("z14");
    r.use(10, "hits4");
    r.use(3, "hits5");
    r.wait(200);
    r.check(r.open(13), "the log split (open13)");
    r.tap("thing11");
    r.back();

    r.comment("the dry herb on the windowsill");
    r.hit(12);
    r.view("z17");
    r.tap("thing5");
    r.back();

    r.comment("salt, seed pod, amber and herb into the cauldron: the exit key");
    r.hit(13);
    r.view("z18");
    // Any order works, but all four must be held by now: they come from the tin box, the jar, the
    // log and the windowsill.
    for (int item : {13, 6, 11, 5}) {
        r.use(item, "hits7");
        r.wait(200);
    }
    // With the loop's last wait this makes 400 ms after the fourth ingredient, enough for the pot
    // to finish bubbling.
    r.wait(200);
    r.check(r.open(14), "the cauldron done (open14)");
    r.tap("thing4");
    r.back();
}

void exit(Road& r) {
    r.comment("the exit: the key unlocks it, the handle opens it, and the level is done");
    r.hit(14);
    r.view("z19");
    r.use(4, "hits8");
    // The handle's socket is there only once the exit is unlocked, 400 ms after the key.
    r.wait(400);
    r.check(r.open(19), "the exit unlocked (open19)");
    r.dragOnto(16, "stick2", "door.hitr1");
    r.check(r.held() == 0, "the strip empty");
    // The way out shows 400 ms after the handle goes in, and the level-complete screen 500 ms
    // after that, with no further tap.
    r.wait(400);
    r.view("z20");
    r.wait(500);
    r.screen("escapepage");
}

// The order matters: each leg but the last ends in the room "bg1", and later legs use items and
// flags from earlier ones, such as the pick from cells and the handle from jar.
void playThrough(Road& r) {
    l5::toLevelFive(r);
    r.shot("level5-bg1.png");
    cells(r);
    boulderAndSphere(r);
    jar(r);
    locks(r);
    logAndCauldron(r);
    exit(r);
}

TEST(Level5Playthrough, FromTheTitleToTheLevelCompleteScreen) {
    Road r;
    playThrough(r);
    ASSERT_TRUE(r.ok()) << r.why;
    r.expectCompleted(5);
}

// The script plays the same road; GAME_WRITE_SCRIPTS=1 writes it from this road.
TEST(Level5Playthrough, TheScriptPlaysTheSameRoad) {
    Road r;
    playThrough(r);
    // Stops a broken road from being compared with the script or written over it.
    ASSERT_TRUE(r.ok()) << r.why;
    r.expectScript(kScript,
                   "# Level 5 from the title screen to the level-complete screen by its intended road.\n"
                   "# Written from the road of tests/level5/playthrough_test.cpp (GAME_WRITE_SCRIPTS=1).\n");
}

}  // namespace
