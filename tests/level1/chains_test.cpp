// Animation chains: one-shot delays of the level scene that outlive their view; the back button
// hidden and shown by chains; use targets taking their item once.
#include "clips_support.h"

namespace {

using l1::Clips;

TEST(Level1Chains, LeavingTheKeyLockBeforeItOpensStillOpensIt) {
    Clips p;
    ASSERT_TRUE(p.tap("hit3"));
    ASSERT_EQ(p.view(), "s3");
    EXPECT_EQ(p.frame("gatenum"), 1);
    // no item held: nothing
    p.press("gatenum.keyone");
    EXPECT_EQ(p.frame("gatenum"), 1);
    p.pick(1);
    p.select(1);
    p.press("gatenum.keyone");
    EXPECT_EQ(p.frame("gatenum"), 2);
    EXPECT_FALSE(p.held(1));  // consumed at the press
    p.h.wait(100);
    ASSERT_TRUE(p.tap("back_btn"));
    ASSERT_EQ(p.view(), "pg1");
    EXPECT_FALSE(p.ph(1));
    EXPECT_EQ(p.frame("BG1"), 1);
    p.h.wait(200);
    EXPECT_TRUE(p.ph(1));
    // the next entries show the open lock and its room's background
    p.go("pg2");
    p.go("pg1");
    EXPECT_EQ(p.frame("BG1"), 3);
    ASSERT_TRUE(p.tap("hit3"));
    EXPECT_EQ(p.frame("gatenum"), 3);
    EXPECT_TRUE(p.shown("gatenum.object4"));
    EXPECT_FALSE(p.at("gatenum.keyone"));  // frame 3 holds no key hole
    p.press("gatenum.object4");
    EXPECT_TRUE(p.held(4));
}

TEST(Level1Chains, LeavingTheFiguresViewStillSendsTheSceneToS32) {
    Clips p;
    p.go("pg3");
    ASSERT_TRUE(p.tap("hit4"));
    ASSERT_EQ(p.view(), "s22");
    p.pick(17);
    p.select(17);
    p.press("figure.her");
    EXPECT_EQ(p.frame("figure"), 2);
    EXPECT_FALSE(p.held(17));
    p.h.wait(100);
    ASSERT_TRUE(p.tap("back_btn"));
    EXPECT_EQ(p.view(), "pg3");
    p.h.wait(200);
    EXPECT_TRUE(p.ph(32));
    EXPECT_EQ(p.view(), "pg3");
    p.h.wait(300);
    EXPECT_EQ(p.view(), "s32");
    // the copy there offers item 30; the figure shows its last frame on the next entry
    EXPECT_EQ(p.frame("figure"), 3);
    p.press("figure.object30");
    EXPECT_TRUE(p.held(30));
    p.go("s22");
    EXPECT_EQ(p.frame("figure"), 3);
    EXPECT_FALSE(p.at("figure.her"));
}

TEST(Level1Chains, TheCatTakesItsItemOnceAndItsForkOffersItem31) {
    Clips p;
    p.go("s21");
    p.pickAll({6, 8});
    p.select(8);
    p.press("cat.cat");  // the wrong item
    EXPECT_EQ(p.frame("cat"), 1);
    p.select(6);
    p.press("cat.cat");
    EXPECT_TRUE(p.ph(34));
    EXPECT_TRUE(p.ph(35));  // set by the cat's frame 2
    EXPECT_FALSE(p.held(6));
    EXPECT_EQ(p.frame("cat"), 2);
    p.press("cat.fork");
    EXPECT_EQ(p.frame("cat"), 4);
    EXPECT_TRUE(p.s->flag("pr1"));
    p.press("cat.object31");
    EXPECT_TRUE(p.held(31));
    p.go("pg3");
    EXPECT_EQ(p.frame("cat1"), 4);
    EXPECT_FALSE(p.obj("cat1.object31")->visible());
}

TEST(Level1Chains, ACauldronLeftBeforeItsLastStepStillCompletesOffScreen) {
    Clips p;
    p.pickAll({2, 11, 29});
    for (int f = 47; f <= 51; ++f) p.ph(f) = true;
    p.ph(53) = true;
    p.go("s30");
    p.select(2);
    p.press("pot.poison");
    EXPECT_TRUE(p.ph(46));
    EXPECT_EQ(p.frame("pot"), 2);
    p.select(11);
    p.press("pot.ghit");
    EXPECT_TRUE(p.ph(52));
    EXPECT_EQ(p.frame("pot"), 8);
    auto pot = p.clip("pot");
    p.go("pg3");
    // 300 ms: the dropped cauldron goes back to frame 2, whose step completes it
    p.h.wait(300);
    EXPECT_TRUE(p.s->flag("app"));
    EXPECT_FALSE(p.held(29));
    EXPECT_EQ(pot->currentFrame(), 9);
    p.h.wait(700);
    EXPECT_EQ(pot->currentFrame(), 10);
    // the views show it done; item 34 is offered by the working cauldron only
    EXPECT_EQ(p.frame("pot"), 10);
    p.go("s30");
    EXPECT_EQ(p.frame("pot"), 10);
    p.press("pot.object34");
    EXPECT_TRUE(p.held(34));
}

TEST(Level1Chains, ChainsHideTheBackButtonWhileTheyRunAndShowItAtTheirEnd) {
    Clips p;
    // the part-one cauldron's completion: hidden for 700 ms
    p.pickAll({11, 29});
    for (int f = 46; f <= 51; ++f) p.ph(f) = true;
    p.ph(53) = true;
    p.enter("s30", "pg3");
    ASSERT_TRUE(p.backShown());
    p.select(11);
    p.press("pot.ghit");
    p.h.wait(300);
    EXPECT_EQ(p.frame("pot"), 9);
    EXPECT_FALSE(p.backShown());
    p.h.wait(699);
    EXPECT_FALSE(p.backShown());
    p.h.wait(1);
    EXPECT_TRUE(p.backShown());
    EXPECT_EQ(p.frame("pot"), 10);
    // a "pg4" candle: hidden from the press to its lit step, item 58 lent meanwhile
    p.go("skippage2");
    p.pick(58);
    p.enter("s34", "pg4");
    p.select(58);
    p.press("ycandle.ycan");
    EXPECT_FALSE(p.backShown());
    EXPECT_FALSE(p.iconShown(58));
    EXPECT_EQ(p.frame("ycandle"), 2);
    p.h.wait(300);
    EXPECT_TRUE(p.backShown());
    EXPECT_TRUE(p.iconShown(58));
    EXPECT_TRUE(p.icon(58)->filters().empty());
    EXPECT_EQ(p.frame("ycandle"), 3);
    EXPECT_TRUE(p.ph(61));
    EXPECT_TRUE(p.held(58));
}

// The last "pg4" candle sends the scene to "pg4" 600 ms after its press. A player who went
// back there meanwhile sees the room lit at once, as an entry would show it.
TEST(Level1Chains, TheLastCandleLightsTheRoomAlreadyShown) {
    Clips p;
    p.go("skippage2");
    for (int n = 61; n <= 67; ++n) p.ph(n) = true;
    p.pick(58);
    ASSERT_TRUE(p.tap("hit3"));
    ASSERT_EQ(p.view(), "s34");
    ASSERT_TRUE(p.tap("obj58"));
    ASSERT_TRUE(p.tap("pcandle8.pcan1"));
    p.h.wait(300);
    ASSERT_TRUE(p.tap("back_btn"));
    ASSERT_EQ(p.view(), "pg4");
    EXPECT_EQ(p.frame("dark"), 1);
    p.h.wait(300);
    EXPECT_TRUE(p.ph(69));
    EXPECT_EQ(p.view(), "pg4");
    EXPECT_EQ(p.frame("dark"), 2);
    ASSERT_TRUE(p.tap("hit2"));
    EXPECT_EQ(p.view(), "s52");
}

TEST(Level1Chains, TheCupboardChainOpensAndShowsS52) {
    Clips p;
    p.go("skippage2");
    p.pick(64);
    p.enter("s51", "pg4");
    p.select(64);
    p.press("berowc.chain");
    EXPECT_TRUE(p.ph(88));
    EXPECT_FALSE(p.held(64));
    EXPECT_EQ(p.frame("berowc"), 2);
    p.h.wait(300);
    EXPECT_EQ(p.view(), "s52");
    p.go("s51");
    EXPECT_EQ(p.frame("berowc"), 2);
}

}  // namespace
