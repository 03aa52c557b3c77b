// Level 1 from the title screen to the level-complete screen by its intended road, tapped
// through hit testing on virtual time, with the milestones checked on the way.
#include <cstdlib>

#include "road.h"

namespace {

using l1::Road;

// The path climbs one level out of the asset directory and down into the tests tree. It is joined
// by literal concatenation, so GAME_ASSET_DIR has to be a string literal without a trailing slash.
const char* kScript = GAME_ASSET_DIR "/../tests/scripts/level1-playthrough.play";

// A dial lock of level 1: armed 300 ms after its view is entered; dial k pressed turns[k]
// times from frame 1; solved, it returns to its view 500 ms later.
void solveLock(Road& r, std::initializer_list<int> turns) {
    r.wait(300);
    int k = 1;
    // The position in the list names the dial, so a zero has to stay in it as a placeholder. {1,
    // 0, 2} taps p1 once, leaves p2 alone and taps p3 twice; dropping the zero would send the two
    // taps to p2.
    for (int t : turns) {
        for (int i = 0; i < t; ++i) r.tap("p" + std::to_string(k));
        ++k;
    }
    r.wait(500);
}

// Runs from pg1 to the dark pg4 with an empty strip. The steps form one chain: items picked up in
// one view are spent in later ones, so moving a block can leave a later use without its item.
void partOne(Road& r) {
    r.comment("pg1: item 1, the key lock, the gate");
    r.tap("hit2");
    r.view("s2");
    r.tap("object1");
    r.tap("back_btn");
    r.tap("hit3");
    r.view("s3");
    r.tap("object2");
    r.tap("object3");
    r.use(1, "keyone");
    r.wait(300);
    r.check(r.ph(1), "the key lock open (ph1)");
    r.tap("object4");
    r.tap("back_btn");
    r.tap("hit1");
    r.view("s4");
    r.use(4, "hole1");
    r.wait(300);
    r.view("pg1");
    r.check(r.ph(2), "the gate open (ph2)");
    r.tap("ph2hit");
    r.view("pg2");

    r.comment("pg2: the candles, the clue of s16, items 8, 11, 14, 15, the smoke");
    r.tap("hit2");
    r.view("s5");
    r.tap("candle1");
    r.tap("candle2");
    r.tap("hits51");
    r.view("s16");
    r.check(r.ph(12), "the clue of s16 seen (ph12)");
    r.tap("back_btn");
    r.tap("hit1");
    r.view("s18");
    r.tap("object8");
    r.tap("object11");
    r.tap("back_btn");
    r.tap("hit3");
    r.tap("object14");
    r.tap("back_btn");
    r.tap("hit4");
    r.tap("object15");
    r.tap("back_btn");
    r.tap("hit7");
    r.view("s29");
    r.tap("smoke1");
    r.tap("smoke2");
    r.tap("smoke3");
    r.check(r.ph(10), "the third puff (ph10)");
    r.tap("back_btn");

    r.comment("the dial lock of s13 opens the compartment of s5");
    r.tap("hit2");
    r.tap("hits52");
    r.view("s13");
    solveLock(r, {1, 0, 2});
    r.view("s5");
    r.check(r.ph(11), "the lock of s13 solved (ph11)");
    r.tap("object17");
    r.tap("back_btn");

    r.comment("the mirror drawer: item 7, a candle in each holder, the mirror");
    r.tap("hit5");
    r.view("s10");
    r.tap("object7");
    // Item 5 serves both holders, so it is expected to be gone only after the second use.
    r.use(5, "left");
    r.use(5, "right");
    r.wait(300);
    r.check(r.ph(7) && !r.holds(5), "both candles in, the mirror shown (ph7)");
    r.tap("mirror");
    r.view("s9");
    r.check(r.ph(33), "the mirror's view seen (ph33)");
    r.tap("back_btn");
    r.view("pg2");

    r.comment("item 7's panel, then the tile swap of s8 opens the box lid");
    // The panel is worked before the tile swap because item 7 is gone once the swap is solved.
    r.select(7);
    r.tap("b1");
    r.tap("close1");
    r.check(r.ph(8), "item 7 read (ph8)");
    r.tap("hit6");
    r.tap("hits7");
    r.view("s8");
    r.wait(100);
    for (const char* t : {"s1", "s3", "s1", "s2", "s2", "s4"}) r.tap(t);
    r.wait(500);
    r.view("s7");
    r.check(r.ph(9) && !r.holds(7), "the tile swap solved (ph9), item 7 gone");
    r.tap("object16");
    r.tap("back_btn");

    r.comment("the card box gives the eight cards; the card door takes them");
    r.select(16);
    r.tap("card");
    // Card 21 is taken outside the loop because spot k answers only once card 20 + k has been
    // taken. Each round then taps a spot and takes the next card: card1 gives 22, and card7 gives
    // 28.
    r.tap("object21");
    for (int k = 1; k <= 7; ++k) {
        r.tap("card" + std::to_string(k));
        r.tap("object" + std::to_string(21 + k));
    }
    // The box leaves the strip at this close, not when card 28 is taken, so the check on item 16
    // has to follow it.
    r.tap("close2");
    r.check(!r.holds(16) && r.holds(28), "the card box used up");
    r.tap("hit4");
    r.tap("hits28");
    r.view("s11");
    // Card and slot numbers run in step: item 21 goes to r1 and item 28 to r8.
    for (int k = 1; k <= 8; ++k) r.use(20 + k, "r" + std::to_string(k));
    r.wait(300);
    r.view("s12");
    r.check(r.ph(31), "the card door open (ph31)");
    r.tap("object29");
    r.select(29);
    r.tap("book");
    r.tap("close4");
    r.check(r.ph(53), "the book read (ph53)");
    r.tap("back_btn");

    r.comment("pg3: the figure, the items of its close-ups, the cat");
    r.tap("next_btn");
    r.view("pg3");
    r.tap("hit4");
    r.view("s22");
    r.use(17, "her");
    r.wait(600);
    r.view("s32");
    r.tap("object30");
    r.tap("back_btn");
    r.tap("hit2");
    r.tap("object6");
    r.tap("back_btn");
    r.tap("hit8");
    r.tap("object9");
    r.tap("back_btn");
    r.tap("hit12");
    r.tap("object13");
    r.tap("back_btn");
    r.tap("hit13");
    r.tap("object12");
    r.tap("back_btn");
    r.tap("hit15");
    r.tap("object36");
    r.tap("back_btn");
    r.tap("hit9");
    r.view("s21");
    r.tap("object10");
    r.use(6, "cat");
    r.tap("fork");
    r.tap("object31");
    r.tap("back_btn");

    r.comment("the dial lock of s14 opens the crystal drawer; the frog drawer and its panel");
    r.tap("hit5");
    r.tap("hits15");
    r.view("s14");
    solveLock(r, {1, 0, 2});
    r.view("s15");
    r.check(r.ph(13), "the lock of s14 solved (ph13)");
    r.tap("object18");
    r.tap("frg");
    r.tap("object19");
    r.select(19);
    r.tap("frog");
    r.tap("object20");
    r.tap("close3");
    r.check(!r.holds(19) && r.holds(20), "the frog gave item 20");
    r.tap("back_btn");

    r.comment("the crystal socket, then the eight stones");
    r.tap("hit12");
    r.use(18, "crystal1");
    // The socket hides the back button from 300 to 1000 ms after the press. A shorter wait would
    // leave the back_btn tap below with nothing to hit.
    r.wait(1000);
    r.check(r.ph(36) && r.holds(18), "the crystal set, kept (ph36)");
    r.tap("back_btn");
    r.tap("hit1");
    r.tap("hits26");
    r.view("s27");
    // Entry k - 1 is the item for stone k: item 3 goes on stone1, item 14 on stone2 and item 13 on
    // stone8. These items are collected in several earlier views, all of which have to be visited
    // first.
    const int stones[] = {3, 14, 12, 10, 9, 8, 15, 13};
    for (int k = 1; k <= 8; ++k) r.use(stones[k - 1], "stone" + std::to_string(k));
    r.wait(300);
    r.view("s26");
    r.check(r.ph(45) && !r.holds(18), "the stones placed (ph45), the crystal gone");
    r.tap("object32");
    r.tap("object33");
    r.tap("back_btn");

    r.comment("the cauldron: item 2 primes it, six ingredients in one press");
    r.tap("hit3");
    r.view("s30");
    r.use(2, "poison");
    // Selections add up instead of replacing each other, so all six items are held together when
    // ghit is tapped.
    for (int item : {32, 33, 20, 30, 31, 11}) r.select(item);
    r.tap("ghit");
    r.wait(1000);
    r.check(r.flag("app") && !r.holds(29), "the cauldron brewed (app), the book gone");
    r.tap("object34");
    r.tap("back_btn");

    r.comment("the mixer, the witch, and the part-one exit door");
    r.tap("hit8");
    r.use(34, "mix");
    // The handle answers only once item 34 is in, and item 35 is offered only once the handle is
    // turned, so these three steps cannot change places.
    r.tap("mixhand");
    r.tap("object35");
    r.tap("back_btn");
    r.tap("hit6");
    r.view("s6");
    r.use(35, "jar");
    // The wait covers the whole chain started by the jar: 300 ms for the jar, 300 to the next
    // scene frame, 700 until ph58 and 600 until the witch can be used, 1900 in all. ph58 is
    // already set at 1300, so the check alone would not show that the wait is long enough.
    r.wait(1900);
    r.check(r.ph(58), "the witch is here (ph58)");
    r.use(36, "witch");
    // 500 ms to the last frame of the scene plus 300 ms to the change of view.
    r.wait(800);
    r.view("s32");
    r.check(r.held() == 0, "the strip empty at the part-one exit");
    r.wait(400);
    r.view("pg4");
    r.check(r.ph(105), "the part-one exit door open (ph105)");
    r.shot("level1-pg4-dark.png");
}

// Starts on the dark pg4 where partOne ends and finishes on escapepage. Item 58 is the tool for
// both rooms' candles and the crystal ball, so everything that needs it comes before the lock of
// s48.
void partTwo(Road& r) {
    r.comment("pg4 dark: the bag gives item 58; the eight candles of s34");
    r.tap("hit4");
    r.view("s33");
    r.tap("object57");
    r.select(57);
    r.tap("bag");
    r.tap("object58");
    r.tap("close5");
    r.tap("back_btn");
    r.tap("hit3");
    r.view("s34");
    r.use(58, "ycan");
    r.wait(300);
    // The first candle was lit through ycan above, so the loop covers the other seven. The path
    // includes the holder because the child name pcan1 is the same in each.
    for (int k = 2; k <= 8; ++k) {
        r.use(58, "pcandle" + std::to_string(k) + ".pcan1");
        // Item 58 is only lent to a candle and its icon returns at the 300 ms step; without this
        // wait the next round would find no icon to select.
        r.wait(300);
    }
    // A further 300 ms after the last candle's own step, before the view is expected to be pg4
    // again.
    r.wait(300);
    r.view("pg4");
    r.check(r.ph(69) && r.scene()->child<rt::Clip>("dark")->currentFrame() == 2, "pg4 lit (ph69)");
    r.shot("level1-pg4-lit.png");

    r.comment("pg5 dark: the seven candles of s37");
    r.tap("backbut");
    r.view("pg5");
    r.tap("hit1");
    r.view("s37");
    for (int k = 1; k <= 7; ++k) {
        r.use(58, "rcandle" + std::to_string(k) + ".rcan");
        r.wait(300);
    }
    r.wait(300);
    r.view("pg5");
    r.check(r.ph(77) && r.scene()->child<rt::Clip>("dark2")->currentFrame() == 2, "pg5 lit (ph77)");
    r.tap("hit3");
    r.view("s38");
    r.tap("object59");
    r.tap("back_btn");
    r.tap("back_btn1");
    r.view("pg4");

    r.comment("items 61, 71, 72, 73 and the four clues of s61");
    r.tap("hit1");
    r.tap("hits35");
    r.view("s45");
    r.tap("object61");
    r.tap("back_btn");
    r.tap("hit15");
    r.tap("object71");
    r.tap("back_btn");
    r.tap("hit11");
    r.tap("object72");
    r.tap("back_btn");
    r.tap("hit5");
    r.tap("object73");
    r.tap("back_btn");
    for (int k = 9; k <= 12; ++k) {
        // Odd k goes through hit9 and even k through hit10. The view number is 30 + k, so k = 9
        // opens s39 and k = 12 opens s42.
        r.tap(k % 2 ? "hit9" : "hit10");
        r.tap("hhit" + std::to_string(k));
        r.view("s" + std::to_string(30 + k));
        r.tap("back_btn");
    }
    r.check(r.ph(78) && r.ph(79) && r.ph(80) && r.ph(81), "the clues of s39..s42 seen");

    r.comment("the crystal ball, then the dial lock of s48");
    r.tap("hit14");
    r.view("s57");
    r.use(58, "cryball");
    // ph83 is set exactly 900 ms after the press, so a shorter wait would fail the check.
    r.wait(900);
    r.check(r.ph(83), "the crystal ball read (ph83)");
    r.tap("back_btn");
    r.tap("hit6");
    r.tap("hits47");
    r.view("s48");
    solveLock(r, {2, 0, 1});
    r.view("s47");
    // Solving this lock removes item 58, which is why the candles and the crystal ball are
    // finished by now.
    r.check(r.ph(84) && !r.holds(58), "the lock of s48 solved (ph84), item 58 gone");
    r.tap("object62");
    r.select(62);
    r.tap("dice");
    r.tap("close6");
    r.tap("back_btn");

    r.comment("pg5: the dial locks of s44 and s50");
    r.tap("backbut");
    r.tap("hit6");
    r.tap("hits43");
    r.view("s44");
    solveLock(r, {2, 1, 1, 2});
    r.view("s43");
    r.check(r.ph(82), "the lock of s44 solved (ph82)");
    r.tap("object60");
    r.tap("back_btn");
    r.tap("hit2");
    r.tap("hits49");
    r.view("s50");
    // The fourth dial stays on its first frame; the others take one, two and three taps.
    solveLock(r, {1, 2, 3, 0});
    r.view("s49");
    r.check(r.ph(86) && !r.holds(62), "the lock of s50 solved (ph86), the dice gone");
    r.tap("object63");
    r.tap("back_btn");

    r.comment("the owl's nail leads to s62");
    r.tap("hit5");
    r.view("s46");
    // Item 59 has two uses, here and on the wood. The owl comes first, so the item stays in the
    // strip until the wood has had it too.
    r.use(59, "owl");
    r.wait(300);
    r.tap("nail1");
    r.view("s62");
    r.tap("object76");
    r.tap("back_btn");
    r.view("pg4");

    r.comment("the hat gives item 64, the chain opens the cupboard");
    // Item 61 opens the panel with the hat. Item 63 can still be selected after that because the
    // strip stays above the panel's cover, and the hat answers only while 63 is held.
    r.select(61);
    r.select(63);
    r.tap("hat");
    r.tap("object64");
    r.tap("close7");
    r.check(!r.holds(61) && !r.holds(63), "the hat used up");
    r.tap("hit2");
    r.tap("hits52");
    r.view("s51");
    r.use(64, "chain");
    r.wait(300);
    r.view("s52");
    r.check(r.ph(88), "the cupboard chain off (ph88)");
    r.tap("openberow");
    r.view("s53");
    for (int n = 65; n <= 69; ++n) r.tap("object" + std::to_string(n));
    r.tap("back_btn");
    r.view("pg4");

    r.comment("the spell, the egg and the mixer, the wood");
    r.select(60);
    r.select(69);
    r.tap("spell");
    // The spell reaches its last frame and sets ph92 300 ms after the press.
    r.wait(300);
    r.tap("close9");
    r.check(r.ph(92), "the spell read (ph92)");
    r.select(68);
    r.tap("egg");
    r.tap("object70");
    r.tap("close8");
    r.tap("hit11");
    r.view("s60");
    r.use(70, "mixer");
    r.tap("mixhand");
    r.tap("object74");
    r.tap("back_btn");
    r.select(71);
    r.select(59);
    r.tap("wood");
    r.wait(300);
    r.tap("object77");
    // The owl has already had item 59, so this close removes it together with item 71; otherwise
    // it would hand item 59 back.
    r.tap("close10");
    r.check(!r.holds(59) && !r.holds(71), "items 59 and 71 used up");

    r.comment("the cauldron of s55 gives item 75; item 75 opens the exit door");
    r.tap("hit7");
    r.view("s55");
    r.use(72, "poison");
    // Seven items are held for one press. They include 76 from behind the owl's nail, 74 from the
    // mixer and 77 from the wood, so those errands have to be done first.
    for (int item : {65, 66, 67, 76, 73, 74, 77}) r.select(item);
    r.tap("ghit");
    r.wait(300);
    r.check(r.flag("app1") && !r.holds(60), "the cauldron brewed (app1), the spell gone");
    r.tap("object75");
    r.tap("back_btn");
    r.tap("hit8");
    r.view("s59");
    r.use(75, "greendr");
    r.wait(600);
    r.check(r.flag("w1"), "the exit open (w1)");
    r.wait(500);
    r.screen("escapepage");
    r.shot("level1-complete.png");
}

// Both tests below run this one function, so the road that is checked for its results is also the
// one compared with the script.
void playThrough(Road& r) {
    l1::toLevelOne(r);
    r.shot("level1-pg1.png");
    partOne(r);
    partTwo(r);
}

TEST(Level1Playthrough, FromTheTitleToTheLevelCompleteScreen) {
    Road r;
    playThrough(r);
    // A failed step is reported through ok() and why, so this stops the test before the checks on
    // the end screen can add misleading failures.
    ASSERT_TRUE(r.ok()) << r.why;
    EXPECT_TRUE(r.h.faults.empty());
    auto& root = r.h.root();
    ASSERT_EQ(r.h.screen(), "escapepage");
    long long score = root.gameScore[1];
    EXPECT_GT(score, 0);
    EXPECT_EQ(root.child<rt::TextField>("levelscore_txt")->text(), std::to_string(score));
    // incFunc ran before scoreFunc1: the seconds are stored, the score not yet
    auto& store = *r.h.store;
    // Fatal on purpose of order: the next line dereferences the value, which must not be done when
    // nothing is stored.
    ASSERT_TRUE(store.get("timeCount1").has_value());
    EXPECT_EQ(*store.get("timeCount1"), static_cast<double>(root.timeCount[1]));
    EXPECT_GT(root.timeCount[1], 0);
    EXPECT_FALSE(store.get("gameScore1").has_value());
    ASSERT_TRUE(store.get("selectCnt").has_value());
    EXPECT_GE(*store.get("selectCnt"), 2);
}

// The script plays the same road; GAME_WRITE_SCRIPTS=1 writes it from this road.
TEST(Level1Playthrough, TheScriptPlaysTheSameRoad) {
    Road r;
    playThrough(r);
    // Comes before the script is compared or written, so a road that broke off halfway never
    // reaches that step.
    ASSERT_TRUE(r.ok()) << r.why;
    r.screen("escapepage");
    l1::sameAsScript(r, kScript,
                     "# Level 1 from the title screen to the level-complete screen by its intended road.\n"
                     "# Written from the road of tests/level1/playthrough_test.cpp (GAME_WRITE_SCRIPTS=1).\n");
}

}  // namespace
