// The tilt opener on the kinds' scene: the pouch of panel 2 (once mode, armed by its own
// frame) and the chest of panel 3 (stepping mode, armed at the level start).
#include <gtest/gtest.h>

#include "tests/minigames/kinds_support.h"

namespace {

using kinds::Play;

// Items 5 and 6 bring the pouch's panel and the chest's panel within reach. The 500 ms waits let a
// panel finish sliding before a test touches what is inside it.
struct Pouch : Play {
    Pouch() { give({5, 6}); }
    void openPanel() { script("tap obj5\nwait 500\n"); }
    void closePanel() { script("tap close2\nwait 500\n"); }
    double turned() { return at("pan2_mc.bag.bag1")->rotation(); }
};

TEST(TiltOpener, TheThresholdIsALowerBoundOnX) {
    struct Case {
        double x;
        bool opens;
    } cases[] = {{-0.93, false}, {-0.92, true}, {0, true}, {3.5, true}};
    // Each case needs a fresh scene, because a reading that opens the pouch latches accVar and
    // would decide the cases after it. The bound is inclusive: -0.92 opens and -0.93 does not,
    // while 3.5 shows there is no upper limit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Pouch p;
        p.openPanel();
        p.script("tap hity8\n");
        // Frame 2 arms the listener. Without this check, the -0.93 case could pass merely because
        // nothing was listening.
        ASSERT_EQ(p.frame("pan2_mc.bag"), 2);
        p.script("tilt " + std::to_string(c.x) + " 0 0\nwait 1000\n");
        EXPECT_EQ(p.flag("accVar"), c.opens);
        EXPECT_EQ(p.frame("pan2_mc.bag"), c.opens ? 3 : 2);
        EXPECT_EQ(p.flag("open", 26), c.opens);
    }
}

TEST(TiltOpener, TheTurnTakesItsTimeAndReadingsDuringItStartNoOther) {
    Pouch p;
    p.openPanel();
    p.script("tap hity8\ntilt 0.1 0 0\nwait 500\n");
    EXPECT_LT(p.turned(), 0);
    EXPECT_GT(p.turned(), -26);
    EXPECT_EQ(p.frame("pan2_mc.bag"), 2);
    // This second reading arrives halfway through a 1000 ms turn. Had it restarted the turn, frame
    // 3 would come at 1500 ms, not at 500 + 499 + 1.
    p.script("tilt 0.2 0 0\nwait 499\n");
    EXPECT_EQ(p.frame("pan2_mc.bag"), 2);
    p.script("wait 1\n");
    EXPECT_DOUBLE_EQ(p.turned(), -26);
    EXPECT_EQ(p.frame("pan2_mc.bag"), 3);
    p.script("tap thing10\n");
    EXPECT_TRUE(p.holds(10));
}

TEST(TiltOpener, NothingListensBeforeTheArmingFrame) {
    Pouch p;
    p.openPanel();
    // Both readings are above the threshold, and the wait outlasts a full turn, so only the
    // missing arming frame can keep the pouch shut.
    p.script("tilt 0 0 0\ntilt 0.5 0 0\nwait 1500\n");
    EXPECT_FALSE(p.flag("accVar"));
    EXPECT_EQ(p.frame("pan2_mc.bag"), 1);
    EXPECT_DOUBLE_EQ(p.turned(), 0);
}

TEST(TiltOpener, TheTapAloneOpensAndALaterReadingStillLatchesAndTurns) {
    Pouch p;
    p.openPanel();
    p.script("tap hity8\ntap hit8\n");
    EXPECT_EQ(p.frame("pan2_mc.bag"), 3);
    EXPECT_TRUE(p.flag("open", 26));
    EXPECT_FALSE(p.flag("accVar"));
    // The listener is still armed on frame 3, so the reading sets accVar and turns the bag, but
    // the frame stays where the tap put it.
    p.script("tilt 0 0 0\nwait 1000\n");
    EXPECT_TRUE(p.flag("accVar"));
    EXPECT_DOUBLE_EQ(p.turned(), -26);
    EXPECT_EQ(p.frame("pan2_mc.bag"), 3);
}

TEST(TiltOpener, ClosingThePanelDuringTheTurnLeavesThePouchOpenInside) {
    Pouch p;
    p.openPanel();
    p.script("tap hity8\ntilt 0 0 0\nwait 300\n");
    p.closePanel();  // the icon follows what the pouch showed at the close
    EXPECT_EQ(p.s->strip().icon(5)->currentFrame(), 2);
    // The turn keeps running through the close: 300 ms before it, 500 ms during it and these 200
    // ms complete the 1000. The icon catches up only at the next close.
    p.script("wait 200\n");
    EXPECT_EQ(p.frame("pan2_mc.bag"), 3);
    EXPECT_TRUE(p.flag("open", 26));
    p.openPanel();
    EXPECT_EQ(p.frame("pan2_mc.bag"), 3);
    p.closePanel();
    EXPECT_EQ(p.s->strip().icon(5)->currentFrame(), 3);
}

TEST(TiltOpener, SteppingAsksWhetherItsPanelIsOpen) {
    Pouch p;
    auto chest = [&] { return p.frame("pan3_mc.chest"); };
    p.script("tilt 0.7 0 0\n");
    EXPECT_EQ(chest(), 1) << "its panel closed";
    p.openPanel();
    p.script("tilt 0.7 0 0\n");
    EXPECT_EQ(chest(), 1) << "another panel open";
    p.closePanel();
    p.script("tap obj6\nwait 500\ntilt 0.59 0 0\n");
    EXPECT_EQ(chest(), 1);
    p.script("tilt 0.6 0 0\n");
    EXPECT_EQ(chest(), 2);
    // From frame 2, three readings would make 5 if nothing stopped them at 4. No wait is needed,
    // since a step takes effect at once.
    p.script("tilt 0.9 0 0\ntilt 1 0 0\ntilt 2 0 0\n");
    EXPECT_EQ(chest(), 4) << "stays on its last frame";
}

}  // namespace
