#include "fixtures.h"

using namespace fixtures;

namespace {

struct Options : ::testing::Test {
    play::Harness h{strict([](rt::Registry& r) { registerTestLevel(r); })};
    void SetUp() override { enterLevel(h, 2); }
    void open() {
        ASSERT_TRUE(h.tap("options"));
        h.wait(500);
    }
    void close() {
        ASSERT_TRUE(h.tap("closeOp"));
        h.wait(500);
    }
    long long clock() { return h.root().timeCount[2]; }
};

TEST_F(Options, PausesTheClockWhileOpen) {
    h.wait(2000);
    open();
    auto p = h.root().child("optionsPanel");
    EXPECT_DOUBLE_EQ(p->x(), 592);
    EXPECT_DOUBLE_EQ(p->y(), 340.15);
    EXPECT_TRUE(h.root().child("stopPanel")->visible());
    long long at = clock();
    h.wait(30000);
    EXPECT_EQ(clock(), at);
    close();
    EXPECT_DOUBLE_EQ(p->y(), -1500);
    EXPECT_FALSE(h.root().child("stopPanel")->visible());
    h.wait(3000);
    EXPECT_EQ(clock(), at + 3);
    EXPECT_EQ(h.rt().loop.activeIntervals(), 1);
}

TEST_F(Options, TheBlockerTakesPressesMeantForTheLevel) {
    open();
    auto hit = h.rt().stage.hitTest({100, 400});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->name(), "stopPanel");
}

TEST_F(Options, ClockStoppedByTheScoreWhileOpenStaysStopped) {
    open();
    // the exit animation under the panel reaches the score operation
    h.root().scoreFunc(2);
    close();
    long long at = clock();
    h.wait(5000);
    EXPECT_EQ(clock(), at);
    EXPECT_EQ(h.rt().loop.activeIntervals(), 0);
    // and opening again after the score leaves it stopped too
    open();
    close();
    h.wait(5000);
    EXPECT_EQ(clock(), at);
    EXPECT_EQ(h.rt().loop.activeIntervals(), 0);
}

TEST_F(Options, CloseDuringTheOpeningTweenTakesItOver) {
    ASSERT_TRUE(h.tap("options"));
    h.wait(470);  // the close button has just come onto the stage; the tween runs to 500 ms
    ASSERT_TRUE(h.tap("closeOp"));
    h.wait(600);
    EXPECT_DOUBLE_EQ(h.root().child("optionsPanel")->y(), -1500);
}

TEST_F(Options, MuteThenMenuIsSilentUntilUnmuted) {
    open();
    ASSERT_TRUE(h.tap("sound"));
    EXPECT_FALSE(h.sound.playing);
    EXPECT_TRUE(h.root().pauseSoundVar);
    EXPECT_TRUE(h.root().soundVar);
    EXPECT_EQ(h.root().child<rt::Clip>("optionsPanel")->child<rt::Clip>("sound")->currentFrame(), 2);
    ASSERT_TRUE(h.tap("menuBtn"));
    EXPECT_EQ(h.screen(), "playPage");
    EXPECT_FALSE(h.sound.playing);
    h.deactivate();
    h.activate();
    EXPECT_FALSE(h.sound.playing);
    ASSERT_TRUE(h.tap("play_btn"));
    ASSERT_TRUE(h.tap("levl2"));
    h.settle();
    open();
    EXPECT_EQ(h.root().child<rt::Clip>("optionsPanel")->child<rt::Clip>("sound")->currentFrame(), 2);
    int plays = h.sound.plays;
    ASSERT_TRUE(h.tap("sound"));
    EXPECT_TRUE(h.sound.playing);
    EXPECT_EQ(h.sound.plays, plays + 1);
    EXPECT_FALSE(h.root().pauseSoundVar);
}

TEST_F(Options, WalkthroughOfTheCurrentLevel) {
    for (int n : {1, 2, 12, 13}) {
        h.browser.opened.clear();
        h.root().lev = n;
        open();
        ASSERT_TRUE(h.tap("walk_mc"));
        if (n == 13) {
            EXPECT_TRUE(h.browser.opened.empty());
        } else {
            ASSERT_EQ(h.browser.opened.size(), 1u);
            EXPECT_EQ(h.browser.opened[0], h.root().settings().walkthrough[static_cast<size_t>(n)]);
        }
        close();
    }
}

TEST_F(Options, EveryOpeningRequestsAnInterstitial) {
    open();
    EXPECT_EQ(h.ads.count("cache interstitial"), 1);
    EXPECT_EQ(h.ads.count("show interstitial"), 0);
    close();
    h.ads.interReady = true;
    open();
    EXPECT_EQ(h.ads.count("show interstitial"), 1);
    close();
    // two interstitial points in a row with one ready: the first shows, the second caches
    h.ads.interReady = true;
    h.root().interAdFun();
    h.root().interAdFun();
    EXPECT_EQ(h.ads.count("show interstitial"), 2);
    EXPECT_EQ(h.ads.count("cache interstitial"), 2);
}

TEST(Ads, BannerAtStartAndVideosOnTheLastScreens) {
    play::Harness h{strict()};
    ASSERT_EQ(h.ads.calls.size(), 1u);
    EXPECT_EQ(h.ads.calls[0], "banner house-banner 728x90 at 226,590");
    h.toTitle();
    h.root().gotoAndStop("escapepage");
    EXPECT_EQ(h.ads.count("cache video"), 1);
    h.ads.vidReady = true;
    h.root().gotoAndStop("scorepage");
    EXPECT_EQ(h.ads.count("show video"), 1);
}

TEST(HouseAds, CacheMakesOneReadyAfterItsLoadDelay) {
    auto layer = std::make_shared<rt::DisplayObject>();
    rt::Runtime r;
    r.stage.root()->addChild(layer);
    platform::HouseAds ads(layer, 1180, 680, 2000);
    ads.cacheInterstitial("u");
    EXPECT_FALSE(ads.interstitialReady());
    r.loop.advance(2000);
    ASSERT_TRUE(ads.interstitialReady());
    ads.showInterstitial();
    EXPECT_TRUE(ads.overlayShown());
    EXPECT_FALSE(ads.interstitialReady());
    auto close = layer->findDeep("adClose");
    ASSERT_TRUE(close);
    auto c = close->stageBounds().centre();
    r.stage.pointerDown(c);
    r.stage.pointerUp(c);
    EXPECT_FALSE(ads.overlayShown());
}

TEST(MoreGames, PanelScrollsOneStepAtATimeAndOpensRows) {
    play::Harness h{strict()};
    h.toTitle();
    h.root().gotoAndStop("escapepage");
    auto panel = h.root().child<rt::Clip>("gamesPanel_mc");
    auto list = panel->child("clip_mc");
    EXPECT_FALSE(panel->child("down_mc")->visible());
    ASSERT_TRUE(h.tap("up_mc"));
    EXPECT_TRUE(panel->child("down_mc")->visible());
    h.wait(100);
    ASSERT_TRUE(h.tap("up_mc"));  // a scroll is under way
    h.wait(500);
    EXPECT_DOUBLE_EQ(list->y(), -162);
    for (int i = 0; i < 10; ++i) {
        if (!panel->child("up_mc")->visible()) break;
        ASSERT_TRUE(h.tap("up_mc"));
        h.wait(500);
    }
    EXPECT_DOUBLE_EQ(list->y(), -1134);  // the last step starts above -1000
    EXPECT_FALSE(panel->child("up_mc")->visible());
    for (int row : {12, 3}) {
        list->setY(120 - (row - 1) * 70.0);  // the row in the panel's window
        h.browser.opened.clear();
        auto r = fixtures::need(std::dynamic_pointer_cast<rt::Clip>(list), "the more-games list as a clip")
                     ->child("link" + std::to_string(row));
        auto c = r->stageBounds().centre();
        h.tapAt(c.x, c.y);
        ASSERT_EQ(h.browser.opened.size(), 1u) << row;
        EXPECT_EQ(h.browser.opened[0], h.root().settings().moreGames[static_cast<size_t>(row)]);
    }
    ASSERT_TRUE(h.tap("close_mc"));
    h.wait(700);
    EXPECT_DOUBLE_EQ(panel->y(), 1500);
    h.wait(5000);
    EXPECT_DOUBLE_EQ(panel->y(), 1500);
}

}  // namespace
