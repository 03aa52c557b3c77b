// Level 8 from the title screen to the level-complete screen by its intended road, tapped through
// hit testing on virtual time, with the milestones checked on the way.
#include "road.h"

namespace {

using l8::Road;

// GAME_ASSET_DIR has to expand to a string literal, because the path is built by joining adjacent
// literals at compile time. The script is therefore found relative to the asset directory, not the
// working directory.
const char* kScript = GAME_ASSET_DIR "/../tests/scripts/level8-playthrough.play";

// Starts and ends in s1, since each close-up is left by its back button before the next hotspot is
// tapped. It leaves seven items in the strip: seven are picked up, the crowbar (22) is used up,
// and the garment bag (23) takes its place.
void hall(Road& r) {
    r.comment("the hall: the locker key, the brass key, the cloth, the crowbar");
    r.hit(5);
    r.view("s4");
    r.take({8});
    r.back();
    r.hit(3);
    r.view("s7");
    r.take({30});
    r.back();
    r.hit(4);
    r.view("s15");
    r.take({14});
    r.back();
    r.hit(8);
    r.view("s9");
    r.take({22});
    r.back();

    r.comment("the old chest: salt, corkscrew and recipe card; forced with the crowbar, a garment bag");
    r.hit(6);
    r.view("s11");
    r.take({6, 10, 33});
    r.use(22, "hitstobj1");
    // Forcing the chest hides the back button and starts the lid's clip at frame 2. Item 23 shows
    // only once the clip has reached frame 4, so the take has to wait.
    r.wait(900);
    r.check(r.used(22), "the chest open (h22)");
    r.take({23});
    r.back();
    r.view("s1");

    r.comment("the recipe card read: the cauldron will take its first ingredient");
    // Opening this panel is what sets c5. Without it the cauldron refuses the moonflower (20), and
    // hallUses could not get past its first ingredient.
    r.openPanel(33);
    r.closePanel("close6_mc");
    r.check(r.flag("c5"), "the recipe read (c5)");
}

void parlour(Road& r) {
    r.comment("the parlour: the table's sewing box, crate, trowel and herbs; the locker opened");
    r.toParlour();
    r.view("s2");
    r.hit(11);
    r.view("s5");
    r.take({31, 17, 29, 5});
    // The key only brings btable_mc to frame 2, where locker_mc can be tapped; that tap sets bvar2
    // and shows item 15.
    r.use(8, "hitstobj2");
    r.tap("locker_mc");
    r.check(r.flag("bvar2"), "the locker open (bvar2)");
    r.take({15});
    r.back();

    r.comment("the mushroom in the cupboard's view, the clay jar, the scissors, the tin box");
    r.hit(10);
    r.view("s6");
    r.take({4});
    r.back();
    r.hit(13);
    r.view("s13");
    r.take({11});
    r.back();
    r.hit(14);
    r.view("s14");
    r.tap("pillows_mc");
    r.tap("pillows1_mc");
    r.take({12});
    r.back();
    r.hit(16);
    r.view("s16");
    r.take({13});
    r.back();
    // Seven items come from the hall, and 31, 17, 29 and 5 make eleven. The locker key goes and
    // the jewel case comes, still eleven, then 4, 11, 12 and 13 make fifteen.
    r.check(r.held() == 15, "fifteen items held");
}

// Opens six containers from the strip. A container leaves the strip when its product is taken, not
// when its panel closes, so each product needs no free slot of its own. Fifteen items go in and
// eleven come out.
void panels(Road& r) {
    r.comment("the sewing box gives the tiny key and goes");
    r.openPanel(31);
    r.take({26});
    r.closePanel("close_mc");
    r.check(r.holds(26) && !r.holds(31), "the tiny key held, the sewing box gone");

    r.comment("the jewel case opened with the brass key: the ruby");
    r.openPanel(15);
    r.use(30, "hitstobj4");
    r.take({16});
    r.closePanel("close1_mc");
    r.check(r.holds(16) && !r.holds(15), "the ruby held, the jewel case gone");

    r.comment("the clay jar: the mud loosened with the trowel and scraped out, an earthworm");
    r.openPanel(11);
    r.use(29, "hitstobj6");
    // The trowel brings mud_mc to frame 2, which offers mudi_mc; tapping that sets c2 and brings
    // the frame that holds item 2.
    r.tap("mudi_mc");
    r.check(r.flag("c2"), "the mud cleared (c2)");
    r.take({2});
    r.closePanel("close2_mc");

    r.comment("the garment bag cut open with the scissors: the moonflower, then the door handle");
    r.openPanel(23);
    r.use(12, "hitstobj7");
    // The bag holds two products and goes only with the second, so the first take leaves it in the
    // strip.
    r.take({20, 7});
    r.closePanel("close3_mc");
    r.check(r.holds(20) && r.holds(7) && !r.holds(23), "moonflower and handle held, the bag gone");

    r.comment("the tin box opened: matches");
    r.openPanel(13);
    r.tap("mbox1_mc");
    r.frames(3);
    r.take({32});
    r.closePanel("close4_mc");

    r.comment("the crate's bottle wiped with the cloth, uncorked with the corkscrew: the elixir");
    r.openPanel(17);
    r.use(14, "hitstobj3");
    // Both uses share one target. The corkscrew is refused until the cloth has set h14, and the
    // pause lets the wiping clip run on from frame 2 before the bottle is used again.
    r.wait(400);
    r.use(10, "hitstobj3");
    r.frames(3);
    r.take({19});
    r.closePanel("close5_mc");
    r.check(r.holds(19) && !r.holds(17), "the elixir held, the crate gone");
}

// A chain in which each step yields what a later one needs: 7 gives 9, 9 gives 21, 16 gives 24, 24
// gives 25, and 25 gives 3. Each use trades one item for one, so the strip still holds eleven at
// the end.
void parlourUses(Road& r) {
    r.comment("the back door: the handle fitted and turned, the clock key");
    r.hit(15);
    r.view("s3");
    r.use(7, "hitstobj8");
    r.tap("bdoor2_mc");
    r.take({9});
    r.back();

    r.comment("the wall clock wound: silver dust");
    r.hit(12);
    r.view("s12");
    r.use(9, "hitstobj9");
    r.wait(1500);
    r.take({21});
    r.back();

    r.comment("the ruby in the bust's eye: a silver coin; the coin in the idol's hand: the cupboard key");
    r.hit(14);
    r.view("s14");
    r.use(16, "hitstobj10");
    r.wait(500);
    r.take({24});
    r.back();
    r.hit(16);
    r.view("s16");
    r.use(24, "hitstobj13");
    r.wait(500);
    r.take({25});
    r.back();

    r.comment("the cupboard opened: berries");
    r.hit(10);
    r.view("s6");
    r.use(25, "hitstobj14");
    r.wait(500);
    r.take({3});
    r.back();
}

void hallUses(Road& r) {
    r.comment("back in the hall: the drawer unlocked with the tiny key, birdseed");
    r.toHall();
    r.view("s1");
    r.hit(5);
    r.view("s4");
    r.use(26, "hitstobj5");
    r.wait(1000);
    r.take({1});
    r.back();

    r.comment("the birds fed birdseed, the earthworm and berries: a golden egg");
    r.hit(3);
    r.view("s7");
    for (int n : {1, 2, 3}) {
        r.use(n, "hitstobj15");
        // Each feeding runs for 500 ms. After the third, the same wait brings the golden egg that
        // is taken next.
        r.wait(500);
    }
    r.check(r.used(1) && r.used(2) && r.used(3), "the birds fed (h1, h2, h3)");
    r.take({27});
    r.back();

    r.comment("the cauldron lit with the matches; moonflower, elixir, silver dust, then the rest");
    r.hit(9);
    r.view("s9");
    r.use(32, "hitstobj11");
    // The order of the first three is fixed: 20 needs c5, 19 needs h20 and 21 needs h19. Items 4,
    // 5 and 6 need h21 but may come in any order; the last of them starts the 1000 ms brew.
    for (int n : {20, 19, 21, 4, 5, 6}) r.use(n, "hitstobj12");
    r.wait(1000);
    r.check(r.flag("c4"), "the cauldron brewed (c4)");
    r.take({18});
    r.check(!r.holds(33), "the recipe card gone with the potion");
    r.back();

    r.comment("the carved board: the egg, then the potion; the door key");
    r.hit(2);
    r.view("s8");
    // The board refuses the potion until h27 is set, so the egg has to go first.
    r.use(27, "hitstobj16");
    r.wait(500);
    r.use(18, "hitstobj16");
    r.wait(500);
    r.take({28});
    r.back();
}

void exit(Road& r) {
    r.comment("the way out: the door key turned; 500 ms later the door opens, 2900 ms later the level is done");
    r.hit(1);
    r.view("s10");
    r.use(28, "hitstobj17");
    r.wait(500);
    // hallUses ends with the door key (28) as the only item held, and using it empties the strip.
    // An item left over here would mean that a step of the road was skipped or a container was not
    // used up.
    r.check(r.held() == 0, "nothing left in the strip");
    // Stops one millisecond short of the 2900, so the two screen checks pin the change to the
    // exact tick: addlevel at 2899, escapepage at 2900.
    r.wait(2899);
    r.screen("addlevel");
    r.wait(1);
    r.screen("escapepage");
}

// Both tests play this one function, so the recorded script cannot drift from the road that is
// checked. The parts must keep their order, as each relies on items and flags from those before
// it.
void playThrough(Road& r) {
    l8::toLevelEight(r);
    r.shot("level8-s1.png");
    hall(r);
    parlour(r);
    panels(r);
    parlourUses(r);
    hallUses(r);
    exit(r);
}

TEST(Level8Playthrough, FromTheTitleToTheLevelCompleteScreen) {
    Road r;
    playThrough(r);
    // ASSERT ends the test here with the road's own reason, so the completion check never runs on
    // a road that has already failed.
    ASSERT_TRUE(r.ok()) << r.why;
    r.expectCompleted(8);
}

// The script plays the same road; GAME_WRITE_SCRIPTS=1 writes it from this road.
TEST(Level8Playthrough, TheScriptPlaysTheSameRoad) {
    Road r;
    playThrough(r);
    // Has to come before expectScript, so that a failed road is neither compared with the script
    // nor written over it.
    ASSERT_TRUE(r.ok()) << r.why;
    r.expectScript(kScript,
                   "# Level 8 from the title screen to the level-complete screen by its intended road.\n"
                   "# Written from the road of tests/level8/playthrough_test.cpp (GAME_WRITE_SCRIPTS=1).\n");
}

}  // namespace
