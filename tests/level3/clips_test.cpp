// Level 3's clips on their close-ups, played through hit testing: the chest's order, the
// scroll's taps, the spider's replays, the back button during the chains, and the steps that go
// on after their view has been left.
#include "support.h"

namespace {

using l3::Play;

// The chest takes copper, silver and gold keys only in that order: each target shows only on
// the stage the one before it left.
TEST(Level3Clips, TheChestTakesItsItemsOnlyInTheOrder3_18_5) {
    Play p;
    p.give({3, 18, 5});
    p.hit(4);
    EXPECT_EQ(p.frame("box6"), 1);
    EXPECT_FALSE(p.h.findShown("hits2"));
    EXPECT_FALSE(p.h.findShown("hits3"));
    // item 18 or 5 on the first lock does nothing
    p.use(18, "hits1");
    p.use(5, "hits1");
    EXPECT_EQ(p.frame("box6"), 1);
    EXPECT_TRUE(p.holds(18) && p.holds(5));
    p.use(3, "hits1");
    EXPECT_FALSE(p.holds(3));
    EXPECT_EQ(p.frame("box6"), 2);
    EXPECT_FALSE(p.shown("backbtn"));
    p.wait(200);
    EXPECT_EQ(p.frame("box6"), 3);
    p.wait(200);
    EXPECT_EQ(p.frame("box6"), 4);
    EXPECT_TRUE(p.flagSet("open", 1));
    EXPECT_TRUE(p.shown("backbtn"));
    p.use(5, "hits2");
    EXPECT_EQ(p.frame("box6"), 4);
    p.use(18, "hits2");
    EXPECT_EQ(p.frame("box6"), 5);
    EXPECT_FALSE(p.shown("backbtn"));
    p.wait(300);
    EXPECT_EQ(p.frame("box6"), 6);
    EXPECT_TRUE(p.flagSet("open", 2));
    EXPECT_TRUE(p.shown("backbtn"));
    int ads = p.ads();
    p.use(5, "hits3");
    EXPECT_EQ(p.ads(), ads + 1);
    EXPECT_FALSE(p.shown("backbtn"));
    for (int f = 8; f <= 10; ++f) {
        p.wait(200);
        EXPECT_EQ(p.frame("box6"), f);
    }
    EXPECT_TRUE(p.flagSet("open", 3));
    EXPECT_TRUE(p.shown("backbtn"));
    p.tap("thing2");
    EXPECT_TRUE(p.holds(2));
    EXPECT_TRUE(p.h.faults.empty());
}

// Each seal answers only on the frame that shows it: a tap two frames on (the second 50 ms
// later) for the first two, one for the third.
TEST(Level3Clips, TheScrollsThreeTapsComeInOrder) {
    Play p;
    p.give({20, 13});
    p.hit(8);
    EXPECT_FALSE(p.h.findShown("hit1"));  // only the room's, on another view
    p.use(13, "hits5");
    EXPECT_EQ(p.frame("roll"), 1);
    p.use(20, "hits5");
    EXPECT_EQ(p.frame("roll"), 2);
    EXPECT_FALSE(p.shown("backbtn"));
    p.wait(600);
    EXPECT_EQ(p.frame("roll"), 5);
    EXPECT_TRUE(p.flagSet("open", 7));
    EXPECT_TRUE(p.shown("backbtn"));
    EXPECT_FALSE(p.h.findShown("roll.hit2"));
    EXPECT_FALSE(p.h.findShown("roll.hit3"));
    p.tap("hit1");
    EXPECT_EQ(p.frame("roll"), 6);
    p.wait(49);
    EXPECT_EQ(p.frame("roll"), 6);
    p.wait(1);
    EXPECT_EQ(p.frame("roll"), 7);
    EXPECT_TRUE(p.flagSet("open", 8));
    EXPECT_FALSE(p.h.findShown("roll.hit3"));
    p.tap("hit2");
    p.wait(50);
    EXPECT_EQ(p.frame("roll"), 9);
    EXPECT_TRUE(p.flagSet("open", 9));
    p.tap("hit3");
    EXPECT_EQ(p.frame("roll"), 10);
    EXPECT_TRUE(p.flagSet("open", 10));
    p.wait(100);
    EXPECT_EQ(p.frame("roll"), 10);
    int ads = p.ads();
    p.use(13, "hits6");
    EXPECT_EQ(p.ads(), ads + 1);
    EXPECT_FALSE(p.shown("backbtn"));
    p.wait(400);
    EXPECT_EQ(p.frame("roll"), 13);
    EXPECT_TRUE(p.flagSet("open", 11));
    EXPECT_TRUE(p.shown("backbtn"));
    p.tap("thing17");
    EXPECT_TRUE(p.holds(17));
}

// Until the tall box's lock is solved the moth moves the spider at every use, each time with
// an interstitial; every visit shows the spider in place again.
TEST(Level3Clips, TheSpiderReplaysOnEveryUseAndIsInPlaceAtEveryVisit) {
    Play p;
    p.give({19});
    p.hit(6);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(p.frame("spider"), 1);
        int ads = p.ads();
        p.use(19, "hits8");
        EXPECT_EQ(p.ads(), ads + 1);
        EXPECT_EQ(p.frame("spider"), 2);
        EXPECT_TRUE(p.shown("backbtn"));  // the spider leaves the back button alone
        p.wait(600);
        EXPECT_EQ(p.frame("spider"), 5);
        EXPECT_TRUE(p.flagSet("open", 18));
        EXPECT_TRUE(p.holds(19));
        // again on the moved spider
        p.tap("hits8");
        EXPECT_EQ(p.ads(), ads + 2);
        EXPECT_EQ(p.frame("spider"), 2);
        p.wait(600);
        p.back();
        p.hit(6);
    }
    // once the tall box is open its web takes nothing
    p.back();
    p.flag("pr", 3) = true;
    p.hit(6);
    EXPECT_FALSE(p.shown("spider.hits8"));
    EXPECT_FALSE(p.h.findShown("hits8"));
}

// Steps of a clip go on in its dropped view and still set their flags.
TEST(Level3Clips, LeavingTheCasketDuringItsStepsStillOpensIt) {
    Play p;
    p.give({2});
    p.hit(5);
    p.use(2, "hits4");
    EXPECT_TRUE(p.shown("backbtn"));  // the casket leaves the back button alone
    p.wait(100);
    p.back();
    p.wait(300);
    EXPECT_TRUE(p.flagSet("open", 4));
    p.hit(5);
    EXPECT_EQ(p.frame("box7"), 4);
    EXPECT_FALSE(p.shown("hits4"));
    p.tap("thing14");
    EXPECT_TRUE(p.holds(14));
}

// The orb's chain keeps the player in its view; its picture then leads to "z14".
TEST(Level3Clips, TheOrbClearsAndLeadsToItsPicture) {
    Play p;
    p.give({17});
    p.hit(9);
    p.use(17, "hits7");
    EXPECT_FALSE(p.shown("backbtn"));
    EXPECT_FALSE(p.h.findShown("hitt"));
    p.wait(600);
    EXPECT_TRUE(p.flagSet("open", 14));
    EXPECT_TRUE(p.shown("backbtn"));
    p.tap("hitt");
    EXPECT_EQ(p.view(), "z14");
    p.back();
    EXPECT_EQ(p.view(), "bg1");
    EXPECT_EQ(p.frame("ball"), 5);
}

// The door's two chains: the crank lifts the bars (the back button back at frame 6), the key
// opens it, and nothing lets the player out until the room completes the level.
TEST(Level3Clips, TheDoorsChainsReachTheRoom) {
    Play p;
    p.give({11, 15});
    p.hit(15);
    EXPECT_FALSE(p.h.findShown("hits15"));
    p.use(15, "hits14");
    EXPECT_EQ(p.frame("door"), 1);
    p.use(11, "hits14");
    EXPECT_EQ(p.frame("door"), 2);
    EXPECT_FALSE(p.shown("backbtn"));
    p.wait(600);
    EXPECT_EQ(p.frame("door"), 5);
    EXPECT_FALSE(p.shown("backbtn"));
    p.wait(299);
    EXPECT_EQ(p.frame("door"), 5);
    p.wait(1);
    EXPECT_EQ(p.frame("door"), 6);
    EXPECT_TRUE(p.flagSet("open", 15));
    EXPECT_TRUE(p.shown("backbtn"));
    // a later visit shows the bars up and the keyhole offered again
    p.back();
    p.hit(15);
    EXPECT_EQ(p.frame("door"), 6);
    int ads = p.ads();
    p.use(15, "hits15");
    EXPECT_EQ(p.ads(), ads + 1);
    EXPECT_EQ(p.frame("door"), 7);
    for (int f = 8; f <= 18; ++f) {
        p.wait(200);
        EXPECT_EQ(p.frame("door"), f);
        EXPECT_FALSE(p.shown("backbtn"));
    }
    EXPECT_TRUE(p.flagSet("open", 21));
    p.wait(299);
    EXPECT_EQ(p.view(), "z25");
    p.wait(1);
    EXPECT_EQ(p.view(), "bg1");
    EXPECT_EQ(p.frame("door"), 2);
}

}  // namespace
