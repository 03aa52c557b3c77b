// Level 7's way out: the completion after the door stands open, with the options panel opened
// while it swings.
#include "support.h"

namespace {

using l7::Play;

// The door key in the way out.
void unlock(Play& p) {
    p.pick({9});
    p.zoomTo(7);
    p.use(9, "hitstobj7");
}

TEST(Level7Exit, TheViewStaysZoomedWithoutItsBackButtonAndTheEndComes900MsAfterTheDoorStandsOpen) {
    Play p;
    unlock(p);
    auto door = p.clip("baseImage.place7");
    // Read after the use, so any interstitial the use itself asks for is already in the baseline
    // and only the completion's can add to it.
    int ads = p.ads();
    // The back button is gone from the use on, while the options stay until the door reaches frame
    // 28.
    while (door->currentFrame() < 28) {
        EXPECT_FALSE(p.shown("pback_btn"));
        EXPECT_TRUE(p.h.root().options()->visible());
        p.h.frames(1);
    }
    EXPECT_FALSE(p.h.root().options()->visible());
    EXPECT_FALSE(p.h.rt().loop.intervalActive(p.h.root().tId(7))) << "the score stops the clock";
    ASSERT_TRUE(p.h.store->get("gameScore7").has_value()) << "the score before the record";
    // The 900 ms are checked in two parts, each 1 ms short and then on time: the interstitial at
    // 399 + 1 = 400, the end screen 499 + 1 = 500 later.
    p.h.wait(399);
    EXPECT_EQ(p.ads(), ads);
    p.h.wait(1);
    EXPECT_EQ(p.ads(), ads + 1);
    p.h.wait(499);
    EXPECT_EQ(p.h.screen(), "addlevel");
    EXPECT_EQ(p.view(), "hit7");
    EXPECT_FALSE(p.shown("pback_btn"));
    p.h.wait(1);
    EXPECT_EQ(p.h.screen(), "escapepage");
}

TEST(Level7Exit, TheOptionsOpenedWhileTheDoorSwingsTheEndShowsWithoutThemAndTheClockStaysStopped) {
    Play p;
    unlock(p);
    p.h.frames(10);
    p.tap("options");
    p.h.wait(500);
    EXPECT_FALSE(p.h.rt().loop.intervalActive(p.h.root().tId(7))) << "the panel pauses the clock";
    p.h.wait(1300);
    ASSERT_EQ(p.frame("baseImage.place7"), 28);
    p.h.wait(900);
    ASSERT_EQ(p.h.screen(), "escapepage");
    EXPECT_EQ(p.h.findShown("optionsPanel"), nullptr) << "dropped with the level screen";
    EXPECT_EQ(p.h.findShown("stopPanel"), nullptr);
    long long seconds = p.h.root().timeCount[7];
    // Five more seconds would show in timeCount if dropping the panel had set the clock going
    // again.
    p.h.wait(5000);
    EXPECT_EQ(p.h.root().timeCount[7], seconds);
    EXPECT_EQ(p.h.rt().loop.activeIntervals(), 0);
}

}  // namespace
