// Level 6's clips through hit testing on virtual time: the casket in its panel, the cabinet's
// handle, the clockwork stage that locks the room, and the way out.
#include "support.h"

namespace {

using l6::Play;
using l6::State;

TEST(Level6Clips, TheCasketAndItsIconStepTogetherAndTheCoinComesOnlyAtTheEnd) {
    Play p;
    ASSERT_TRUE(p.s);
    p.pick({1});
    p.tap("stobj1");
    p.h.wait(500);
    auto picture = p.clip("storagedevice.stobj1.obj1");
    for (int f = 1; f <= 3; ++f) {
        EXPECT_EQ(p.frame("panel1.casket"), f);
        EXPECT_EQ(picture->currentFrame(), f);
        EXPECT_FALSE(p.h.findShown("panel1.casket.thing10")) << "frame " << f;
        p.tap("casket.zs1");
    }
    EXPECT_EQ(p.frame("panel1.casket"), 4);
    EXPECT_EQ(picture->currentFrame(), 4);
    p.tap("casket.thing10");
    EXPECT_TRUE(p.holds(10));
    // the first close after the coin is out uses the casket up
    p.tap("close1");
    EXPECT_FALSE(p.holds(1));
    EXPECT_TRUE(p.flag("fr", 1));
}

TEST(Level6Clips, TheCabinetsHandleDoesNothingBeforeItsFrame27) {
    Play p;
    ASSERT_TRUE(p.s);
    p.pick({8});
    p.zoomTo(9);
    p.tap("place10.zs1");
    EXPECT_EQ(p.frame("baseImage.place10"), 1);
    p.use(8, "hitstobj10");
    p.h.frames(10);
    p.tap("place10.zs1");
    p.h.wait(1000);
    EXPECT_EQ(p.frame("baseImage.place10"), 27);
    EXPECT_FALSE(p.clip("baseImage.place10")->playing());
    p.tap("place10.zs1");
    EXPECT_EQ(p.frame("baseImage.place10"), 28);
    p.tap("place10.zs1");
    EXPECT_EQ(p.frame("baseImage.place10"), 28);
    p.tap("thing6");
    EXPECT_TRUE(p.holds(6));
}

// Wound once, the stage's figures play while the room stays locked; the bell-ringer, the
// longest of them, opens it at its frame 81. The key-turner opens the brass plate at its 25.
TEST(Level6Clips, TheClockworkRunsOnceAndTheRoomStaysLockedUntilTheBellRingerStops) {
    Play p;
    ASSERT_TRUE(p.s);
    p.zoomTo(6);
    p.tap("we.zs1");
    EXPECT_FALSE(p.h.findShown("we.zs1"));
    const State locked{false, false, true, "room"};
    auto ringer = p.clip("baseImage.we.s5");
    while (ringer->currentFrame() < 81) {
        ASSERT_EQ(p.state(), locked) << "bell-ringer on frame " << ringer->currentFrame();
        EXPECT_EQ(p.frame("baseImage.place8"), p.frame("baseImage.we.s2") < 25 ? 1 : 2);
        p.h.frames(1);
    }
    EXPECT_EQ(p.state(), State(true, false, false, "room"));
    EXPECT_FALSE(p.shown("hit14")) << "the book's hotspot follows the cupboard";
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(p.clip("baseImage.we.s" + std::to_string(k))->playing()) << k;
}

// The way out runs its completion once, also when it plays round to frame 1 before the
// level-complete screen comes (at 60 frames a second it does).
TEST(Level6Clips, TheWayOutCompletesOnceAlsoWhenItComesRoundToFrame1) {
    Play p({}, 60);
    ASSERT_TRUE(p.s);
    p.pick({19});
    p.zoomTo(12);
    int before = p.ads();
    p.use(19, "hitstobj8");
    EXPECT_FALSE(p.shown("pback_btn"));
    EXPECT_FALSE(p.h.root().options()->visible());
    auto door = p.clip("baseImage.place9");
    p.h.wait(600);
    EXPECT_EQ(door->currentFrame(), 1);
    EXPECT_FALSE(door->playing());
    EXPECT_EQ(p.ads(), before + 2) << "the use's, and the completion's 400 ms later";
    p.h.wait(299);
    EXPECT_EQ(p.h.screen(), "addlevel");
    p.h.wait(1);
    EXPECT_EQ(p.h.screen(), "escapepage");
    EXPECT_EQ(p.ads(), before + 2);
}

}  // namespace
