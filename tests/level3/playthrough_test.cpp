// Level 3 from the title screen to the level-complete screen by its intended road, tapped and
// dragged through hit testing on virtual time, with the milestones checked on the way.
#include "road.h"

namespace {

using l3::Road;

// The three pieces join at compile time, so GAME_ASSET_DIR has to expand to a string literal. The
// path climbs out of the asset directory to reach the tests beside it.
const char* kScript = GAME_ASSET_DIR "/../tests/scripts/level3-playthrough.play";

// Needs no earlier stage: items 1, 13 and 18 can be picked up with every lock still shut. The
// quill (20) and the inkwell (13) go to the scroll, the silver key (18) to the chest.
void freeItems(Road& r) {
    r.comment("the pouch by the hearth, the inkwell by the tall box, the silver key on the shelf");
    r.hit(7);
    r.view("z10");
    r.tap("thing1");
    r.back();
    r.hit(10);
    r.view("z15");
    r.tap("thing13");
    r.back();
    r.hit(3);
    r.view("z5");
    r.tap("thing18");
    r.back();
    r.view("bg1");
    r.check(r.holds(1) && r.holds(13) && r.holds(18), "items 1, 13 and 18 held");

    r.comment("the pouch, untied in its panel, gives the quill and goes");
    r.select(1);
    r.wait(500);
    r.tap("hita9");
    r.tap("thing20");
    // This close takes the pouch because the quill has left it; closed with the quill still
    // inside, the pouch would stay as an icon.
    r.tap("close1_mc");
    r.wait(500);
    r.check(r.flag("open", 6) && r.holds(20) && !r.holds(1), "the quill taken, the pouch gone (open6)");
}

void scrollAndOrb(Road& r) {
    r.comment("the scroll: the quill writes, three seals in turn, the ink; it gives the lens");
    r.hit(8);
    r.view("z11");
    r.use(20, "hits5");
    // The first seal can be tapped only once the chain has run from frame 2 to frame 5, three
    // steps of 200 ms.
    r.wait(600);
    r.tap("hit1");
    r.wait(50);
    r.tap("hit2");
    r.wait(50);
    // The first two seals need 50 ms each to reach the next one's frame. The third lands on its
    // frame at once, so the ink follows without a wait.
    r.tap("hit3");
    r.use(13, "hits6");
    r.wait(400);
    r.check(r.flag("open", 11), "the scroll done (open11)");
    r.tap("thing17");
    r.back();

    r.comment("the orb takes the lens and shows the round box's colours");
    r.hit(9);
    r.view("z13");
    r.use(17, "hits7");
    r.wait(600);
    r.check(r.flag("open", 14), "the orb clear (open14)");
    r.tap("hitt");
    r.view("z14");
    r.back();

    r.comment("the round box's lock: blue, red, yellow; the five tokens");
    r.hit(14);
    r.view("z22");
    r.tap("hita4");
    r.view("z23");
    // Presses per dial from frame 1, so 1, 2, 0 leaves frames 2, 3, 1. The orb's open14 is this
    // lock's gate and must come first: dials set with the gate shut count only after a further
    // press.
    r.dials({1, 2, 0});
    r.wait(200);
    r.view("z22");
    r.check(r.flag("pr", 5), "the round box open (pr5)");
    for (int n = 6; n <= 10; ++n) r.tap("thing" + std::to_string(n));
    r.back();
}

// The order matters: the window can no longer be reached once the tome is taken, and its open18
// gates the painted box. The tome's open17 in turn gates the carved box, which gives two of the
// chest's three keys.
void boxes(Road& r) {
    r.comment("the clue by the window, then the painted box's lock: red, yellow, blue; the tome");
    r.hit(12);
    r.view("z19");
    r.tap("hita5");
    r.view("z1");
    r.check(r.flag("open", 18), "the window's clue seen (open18)");
    r.back();
    r.hit(1);
    r.view("z2");
    r.tap("hita1");
    r.view("z3");
    r.dials({2, 0, 1});
    r.wait(200);
    r.view("z2");
    r.tap("thing12");
    r.back();

    r.comment("the tome's page gives the carved box's colours; the carved box takes the tome");
    r.select(12);
    r.wait(500);
    r.tap("hity1");
    r.tap("close2_mc");
    r.wait(500);
    r.check(r.flag("open", 17), "the page read (open17)");
    r.hit(2);
    r.view("z4");
    r.dials({2, 0, 3, 1});
    r.wait(200);
    r.check(r.flag("pr", 2) && !r.holds(12), "the carved box open (pr2), the tome gone");
    r.tap("thing3");
    r.tap("thing5");
    r.back();

    r.comment("the chest: copper, silver, gold in turn; the casket's key, the casket's stick");
    r.hit(4);
    r.view("z6");
    r.use(3, "hits1");
    // Each key's target appears only when the previous chain ends: two steps of 200 ms here, then
    // one of 300, then three of 200 before the chest offers item 2.
    r.wait(400);
    r.use(18, "hits2");
    r.wait(300);
    r.use(5, "hits3");
    r.wait(600);
    r.check(r.flag("open", 3), "the chest open (open3)");
    r.tap("thing2");
    r.back();
    r.hit(5);
    r.view("z7");
    r.use(2, "hits4");
    r.wait(400);
    r.check(r.flag("open", 4), "the casket open (open4)");
    r.tap("thing14");
    r.back();
}

void candleAndSpider(Road& r) {
    r.comment("the stick lights the taper; the moth moves the spider");
    r.hit(13);
    r.view("z20");
    r.drag(14, "candle.r1hit");
    r.wait(500);
    r.check(r.flag("s", 6) && r.flag("open", 5) && r.holds(14), "the taper lit (s6, open5), the stick back");
    r.tap("thing19");
    r.back();
    r.hit(6);
    r.view("z8");
    // The moth has to be used before the tall box's lock, whose solve takes it. The flag the
    // spider sets, open18, already holds since the window.
    r.use(19, "hits8");
    r.wait(600);
    r.back();

    r.comment("the tall box's lock: yellow, red, blue; it takes the moth and gives the crank");
    r.hit(10);
    r.view("z15");
    r.tap("hita2");
    r.view("z16");
    r.dials({0, 2, 1});
    r.wait(200);
    r.view("z15");
    r.check(r.flag("pr", 3) && !r.holds(19), "the tall box open (pr3), the moth gone");
    r.tap("thing11");
    r.back();
}

void pentagram(Road& r) {
    r.comment("the five tokens on their places, then the stick on the four points");
    r.hit(12);
    r.view("z19");
    // Token 5 + k goes on target 8 + k: item 6 on hits9 up to item 10 on hits13.
    for (int k = 1; k <= 5; ++k) r.use(5 + k, "hits" + std::to_string(8 + k));
    r.check(r.flag("s", 5) && r.flag("open", 12), "the places filled (s5, open12)");
    r.shot("level3-z19.png");
    for (int k = 1; k <= 4; ++k) r.drag(14, "circle.hit" + std::to_string(k));
    r.wait(100);
    r.check(r.flag("open", 13) && !r.holds(14), "the pentagram complete (open13), the stick gone");
    // Seeing this view sets open19, the gate of the low box's lock, so it comes before those
    // dials.
    r.tap("hitas");
    r.view("z21");
    r.check(r.flag("open", 19), "the writing beyond seen (open19)");
    r.back();

    r.comment("the low box's lock: yellow, red, blue; the exit's key");
    r.hit(11);
    r.view("z17");
    r.tap("hita3");
    r.view("z18");
    r.dials({0, 2, 1});
    r.wait(200);
    r.view("z17");
    r.tap("thing15");
    r.back();
}

void exit(Road& r) {
    r.comment("the exit: the crank, then the key; the room completes the level");
    r.hit(15);
    r.view("z25");
    r.use(11, "hits14");
    // Three steps of 200 ms and a last one of 300 raise the bars, and only then is the keyhole
    // offered.
    r.wait(900);
    r.check(r.flag("open", 15), "the bars up (open15)");
    r.use(15, "hits15");
    // Eleven steps of 200 ms take the door from frame 7 to 18. The room follows 300 ms later and
    // the level-complete screen 500 ms after that.
    r.wait(2200);
    r.check(r.flag("open", 21), "the exit open (open21)");
    r.wait(300);
    r.view("bg1");
    r.wait(500);
    r.screen("escapepage");
}

// The stages can't be reordered freely, as each spends what earlier ones gathered: the tokens and
// the stick go to the pentagram, the crank and the last key to the exit. Both tests below run
// this, so a changed step also changes what the script is compared with.
void playThrough(Road& r) {
    l3::toLevelThree(r);
    r.shot("level3-bg1.png");
    freeItems(r);
    scrollAndOrb(r);
    boxes(r);
    candleAndSpider(r);
    pentagram(r);
    exit(r);
}

TEST(Level3Playthrough, FromTheTitleToTheLevelCompleteScreen) {
    Road r;
    playThrough(r);
    ASSERT_TRUE(r.ok()) << r.why;
    EXPECT_TRUE(r.h.faults.empty());
    auto& root = r.h.root();
    EXPECT_EQ(r.h.screen(), "escapepage");
    // The score stays 0 until the room completes the level, so this shows that the completion ran.
    EXPECT_GT(root.gameScore[3], 0);
    EXPECT_GT(root.timeCount[3], 0);
}

// The script plays the same road; GAME_WRITE_SCRIPTS=1 writes it from this road.
TEST(Level3Playthrough, TheScriptPlaysTheSameRoad) {
    Road r;
    playThrough(r);
    // Stops here if the road failed, so a broken run is neither compared with the script nor
    // written over it.
    ASSERT_TRUE(r.ok()) << r.why;
    r.expectScript(kScript,
                   "# Level 3 from the title screen to the level-complete screen by its intended road.\n"
                   "# Written from the road of tests/level3/playthrough_test.cpp (GAME_WRITE_SCRIPTS=1).\n");
}

}  // namespace
