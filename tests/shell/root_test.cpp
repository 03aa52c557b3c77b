/*
 * Drives the game's root through its screens and checks what the player would notice: the screen
 * shown, the music, the exit dialog and the outside pages. The fixture gives each test a fresh
 * harness, which is moved on by gotoAndStop, taps and key presses, while frames, wait and settle
 * let time pass. Results are read from the root and from what the harness notes of sound, device
 * and browser.
 */
#include <gtest/gtest.h>

#include "app/harness.h"

namespace {

// ADD_FAILURE is not fatal, so a fault marks the test as failed while its remaining steps still
// run.
play::Harness::Options strict() {
    play::Harness::Options o;
    o.onFault = [](const std::string& m) { ADD_FAILURE() << "fault: " << m; };
    return o;
}

struct Root : ::testing::Test {
    play::Harness h{strict()};
    void levelScreen() {
        h.root().gotoAndStop("addlevel");
        h.settle();
    }
};

// The second is counted from frame 100 and is filled by 30 frames, so 130 frames alone are enough
// and 129 are not; 99 frames plus a second fall one frame short.
TEST_F(Root, PreloaderShowsTitleAfterHundredFramesAndOneSecond) {
    struct Case {
        int frames;
        double ms;
        bool title;
    } cases[] = {{100, 1000, true}, {99, 1000, false}, {100, 999, false}, {129, 0, false}, {130, 0, true}};
    for (auto c : cases) {
        play::Harness g{strict()};
        EXPECT_EQ(g.root().currentFrame(), 1);
        g.frames(c.frames);
        g.wait(c.ms);
        EXPECT_EQ(g.screen() == "playPage", c.title) << c.frames << " frames + " << c.ms << " ms";
    }
}

TEST_F(Root, StartUpSetsTheDisplayUp) {
    EXPECT_TRUE(h.device.keepAwake);
    EXPECT_TRUE(h.device.exactFit);
    EXPECT_TRUE(h.device.fullScreen);
    EXPECT_FALSE(h.root().child("gamesClose_mc")->visible());
}

TEST_F(Root, ScreenTransitions) {
    h.toTitle();
    ASSERT_EQ(h.screen(), "playPage");
    ASSERT_TRUE(h.tap("play_btn"));
    EXPECT_EQ(h.screen(), "levelpage");
    h.root().gotoAndStop("escapepage");
    ASSERT_TRUE(h.tap("nextbtnn"));
    EXPECT_EQ(h.screen(), "levelpage");
    h.root().gotoAndStop("scorepage");
    ASSERT_TRUE(h.tap("Again_btn"));
    EXPECT_EQ(h.screen(), "playPage");
}

TEST_F(Root, LevelScreenEntryShowsOptionsAndStartsOneTurnLater) {
    h.toTitle();
    // Hidden beforehand, so that being visible afterwards can only come from entering the screen.
    h.root().child("options")->setVisible(false);
    h.root().gotoAndStop("addlevel");
    EXPECT_TRUE(h.root().child("options")->visible());
    EXPECT_FALSE(h.root().child("ophide")->visible());
    EXPECT_FALSE(h.root().child("stopPanel")->visible());
    EXPECT_TRUE(h.root().child("loader_mc")->visible());
    EXPECT_EQ(h.rt().loop.pendingDelays(), 1);  // the level start waits for the next turn
    h.settle();
    EXPECT_EQ(h.rt().loop.pendingDelays(), 0);
}

TEST_F(Root, MusicOnTitleAndActivation) {
    h.toTitle();
    EXPECT_TRUE(h.sound.playing);
    int plays = h.sound.plays;
    h.deactivate();
    EXPECT_FALSE(h.sound.playing);
    h.activate();
    EXPECT_TRUE(h.sound.playing);
    EXPECT_EQ(h.sound.plays, plays + 1);

    // muted and back on the title: silent, and activation plays nothing
    h.root().pauseSoundVar = true;
    h.root().gotoAndStop("levelpage");
    h.root().gotoAndStop("playPage");
    EXPECT_FALSE(h.sound.playing);
    h.deactivate();
    h.activate();
    EXPECT_FALSE(h.sound.playing);
}

TEST_F(Root, TitleReachedInTheBackgroundIsSilentUntilTheGameComesBack) {
    h.deactivate();
    h.toTitle();
    ASSERT_EQ(h.screen(), "playPage");
    EXPECT_FALSE(h.sound.playing);
    h.activate();
    EXPECT_TRUE(h.sound.playing);
    // A count of 1 shows that the title entry itself started nothing and the activation did.
    EXPECT_EQ(h.sound.plays, 1);
}

// The counts are compared with those taken just before: running music gets one stop and one start,
// and is not simply left playing.
TEST_F(Root, TitleEntryRestartsMusicFromItsBeginning) {
    h.toTitle();
    ASSERT_TRUE(h.tap("play_btn"));
    levelScreen();
    int plays = h.sound.plays, stops = h.sound.stops;
    h.root().gotoAndStop("playPage");
    EXPECT_EQ(h.sound.stops, stops + 1);
    EXPECT_EQ(h.sound.plays, plays + 1);
}

TEST_F(Root, FinalScreenStopsListeningToActivation) {
    h.toTitle();
    h.root().gotoAndStop("scorepage");
    ASSERT_TRUE(h.sound.playing);
    // The final screen does not react to this, so the music plays on.
    h.deactivate();
    EXPECT_TRUE(h.sound.playing);
    // the next title entry listens again
    ASSERT_TRUE(h.tap("Again_btn"));
    h.deactivate();
    EXPECT_FALSE(h.sound.playing);
}

TEST_F(Root, ExitDialogOnEveryScreen) {
    h.frames(3);
    // The empty name stands for the preloader: 3 frames and a 700 ms fade stay well short of frame
    // 100.
    for (const char* screen : {"", "playPage", "levelpage", "addlevel", "escapepage", "scorepage"}) {
        if (*screen) h.root().gotoAndStop(screen);
        h.settle();
        std::string before = h.screen();
        h.backKey();
        auto dlg = h.root().child("gamesClose_mc");
        EXPECT_TRUE(dlg->visible()) << screen;
        EXPECT_DOUBLE_EQ(dlg->x(), 540.6);
        EXPECT_DOUBLE_EQ(dlg->y(), 315.05);
        EXPECT_DOUBLE_EQ(dlg->alpha(), 1);
        ASSERT_TRUE(h.tap("no_btn")) << screen;
        // The fade lasts 700 ms: at 699 the dialog still shows, and one millisecond later it is
        // hidden and parked at y 1500.
        h.wait(699);
        EXPECT_TRUE(dlg->visible());
        EXPECT_GT(dlg->alpha(), 0);
        h.wait(1);
        EXPECT_FALSE(dlg->visible());
        EXPECT_DOUBLE_EQ(dlg->y(), 1500);
        EXPECT_EQ(h.screen(), before);
    }
}

TEST_F(Root, BackKeyDuringTheFadeShowsTheDialogAgain) {
    h.toTitle();
    h.backKey();
    ASSERT_TRUE(h.tap("no_btn"));
    h.wait(300);
    h.backKey();
    // The first fade had 400 ms left; waiting longer than that shows that it no longer hides the
    // reopened dialog.
    h.wait(1000);
    auto dlg = h.root().child("gamesClose_mc");
    EXPECT_TRUE(dlg->visible());
    EXPECT_DOUBLE_EQ(dlg->alpha(), 1);
    EXPECT_DOUBLE_EQ(dlg->y(), 315.05);
}

TEST_F(Root, YesEndsTheApplicationSilently) {
    h.toTitle();
    h.backKey();
    ASSERT_TRUE(h.tap("yes_btn"));
    EXPECT_TRUE(h.device.exited);
    EXPECT_EQ(h.device.exitCode, 0);
    EXPECT_FALSE(h.sound.playing);
}

TEST_F(Root, OutsidePagesFromTheScreens) {
    h.toTitle();
    ASSERT_TRUE(h.tap("Rate_mc"));
    // Fatal on failure, because the next line indexes the first entry.
    ASSERT_EQ(h.browser.opened.size(), 1u);
    EXPECT_EQ(h.browser.opened[0], h.root().settings().storePage);
    ASSERT_TRUE(h.tap("play_btn"));
    ASSERT_TRUE(h.tap("more_btn"));
    EXPECT_EQ(h.browser.opened.back(), h.root().settings().developerPage);
}

}  // namespace
