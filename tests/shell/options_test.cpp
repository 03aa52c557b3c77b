/*
 * Covers what surrounds a level: the options panel, sound, ads and the more-games list. The
 * Options fixture starts each of its tests inside level 2 with the clock running, then opens and
 * closes the panel by taps, waiting out its movement. Other tests start from the title and jump to
 * a screen by its label. Results are read from the display objects and from the harness's records
 * of sounds, ad calls and opened pages.
 */
#include "fixtures.h"

using namespace fixtures;

namespace {

// gtest makes a new fixture per test, so each gets its own harness and reset TestLevel counters.
// `h` is built, with the level registered, before SetUp enters it.
struct Options : ::testing::Test {
    play::Harness h{strict([](rt::Registry& r) { registerTestLevel(r); })};
    void SetUp() override { enterLevel(h, 2); }
    // Returns with the panel at rest, as its opening tween lasts 500 ms. A failed ASSERT in here
    // leaves this helper only; the test body goes on.
    void open() {
        ASSERT_TRUE(h.tap("options"));
        h.wait(500);
    }
    void close() {
        ASSERT_TRUE(h.tap("closeOp"));
        h.wait(500);
    }
    // Whole seconds counted for level 2, the level SetUp enters.
    long long clock() { return h.root().timeCount[2]; }
};

TEST_F(Options, PausesTheClockWhileOpen) {
    h.wait(2000);
    open();
    auto p = h.root().child("optionsPanel");
    EXPECT_DOUBLE_EQ(p->x(), 592);
    EXPECT_DOUBLE_EQ(p->y(), 340.15);
    EXPECT_TRUE(h.root().child("stopPanel")->visible());
    // Taken with the panel already open, so seconds that passed during the opening do not blur the
    // comparison.
    long long at = clock();
    h.wait(30000);
    EXPECT_EQ(clock(), at);
    close();
    EXPECT_DOUBLE_EQ(p->y(), -1500);
    EXPECT_FALSE(h.root().child("stopPanel")->visible());
    h.wait(3000);
    EXPECT_EQ(clock(), at + 3);
    // Closing must leave one clock interval, not add a second, which would count each second
    // twice.
    EXPECT_EQ(h.rt().loop.activeIntervals(), 1);
}

TEST_F(Options, TheBlockerTakesPressesMeantForTheLevel) {
    open();
    // A point beside the panel: the hit must be the blocker, not something of the level behind it.
    auto hit = h.rt().stage.hitTest({100, 400});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->name(), "stopPanel");
}

TEST_F(Options, ClockStoppedByTheScoreWhileOpenStaysStopped) {
    open();
    // the exit animation under the panel reaches the score operation
    h.root().scoreFunc(2);
    // Closing normally sets the clock going again; here it must see that the score ended the count
    // and leave it alone.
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
    // The opening tween had 30 ms left at the tap. Waiting beyond that shows it no longer pulls
    // the panel back to its open place.
    h.wait(600);
    EXPECT_DOUBLE_EQ(h.root().child("optionsPanel")->y(), -1500);
}

TEST_F(Options, MuteThenMenuIsSilentUntilUnmuted) {
    open();
    ASSERT_TRUE(h.tap("sound"));
    EXPECT_FALSE(h.sound.playing);
    // Muting sets `pauseSoundVar` and leaves `soundVar` true; the two flags are separate.
    EXPECT_TRUE(h.root().pauseSoundVar);
    EXPECT_TRUE(h.root().soundVar);
    EXPECT_EQ(h.root().child<rt::Clip>("optionsPanel")->child<rt::Clip>("sound")->currentFrame(), 2);
    ASSERT_TRUE(h.tap("menuBtn"));
    EXPECT_EQ(h.screen(), "playPage");
    EXPECT_FALSE(h.sound.playing);
    // Coming back from the background starts the sound again unless it is muted, so the round trip
    // must stay silent.
    h.deactivate();
    h.activate();
    EXPECT_FALSE(h.sound.playing);
    ASSERT_TRUE(h.tap("play_btn"));
    ASSERT_TRUE(h.tap("levl2"));
    h.settle();
    open();
    // The level was entered anew, and the button must still show the muted frame.
    EXPECT_EQ(h.root().child<rt::Clip>("optionsPanel")->child<rt::Clip>("sound")->currentFrame(), 2);
    int plays = h.sound.plays;
    ASSERT_TRUE(h.tap("sound"));
    EXPECT_TRUE(h.sound.playing);
    // Exactly one more play: unmuting starts the sound once.
    EXPECT_EQ(h.sound.plays, plays + 1);
    EXPECT_FALSE(h.root().pauseSoundVar);
}

TEST_F(Options, UnmutingInTheBackgroundWaitsForTheGameToComeBack) {
    open();
    ASSERT_TRUE(h.tap("sound"));
    ASSERT_FALSE(h.sound.playing);
    // From here the app is in the background: the tap clears the mute flag but may not start any
    // sound, which is left to activate().
    h.deactivate();
    ASSERT_TRUE(h.tap("sound"));
    EXPECT_FALSE(h.root().pauseSoundVar);
    EXPECT_FALSE(h.sound.playing);
    int plays = h.sound.plays;
    h.activate();
    EXPECT_TRUE(h.sound.playing);
    EXPECT_EQ(h.sound.plays, plays + 1);
    // and muting again in the foreground stops it
    ASSERT_TRUE(h.tap("sound"));
    EXPECT_FALSE(h.sound.playing);
}

TEST_F(Options, WalkthroughOfTheCurrentLevel) {
    for (int n : {1, 2, 12, 13}) {
        h.browser.opened.clear();
        // Changes the shell's level number only; the scene on the stage is still level 2. The
        // button must go by the number.
        h.root().lev = n;
        open();
        ASSERT_TRUE(h.tap("walk_mc"));
        if (n == 13) {
            EXPECT_TRUE(h.browser.opened.empty());
        } else {
            ASSERT_EQ(h.browser.opened.size(), 1u);
            // The list is indexed by the level number itself, so level 1 reads entry 1, not entry
            // 0. Level 13 opens nothing.
            EXPECT_EQ(h.browser.opened[0], h.root().settings().walkthrough[static_cast<size_t>(n)]);
        }
        // The next round taps the options button again, so the panel has to be shut first.
        close();
    }
}

TEST_F(Options, EveryOpeningRequestsAnInterstitial) {
    open();
    EXPECT_EQ(h.ads.count("cache interstitial"), 1);
    EXPECT_EQ(h.ads.count("show interstitial"), 0);
    close();
    // With an ad ready the opening shows it and requests no new one: shows go from 0 to 1 while
    // the cache count stays at 1.
    h.ads.interReady = true;
    open();
    EXPECT_EQ(h.ads.count("show interstitial"), 1);
    close();
    // two interstitial points in a row with one ready: the first shows, the second caches
    h.ads.interReady = true;
    // Showing uses up the ready ad, so the second call finds none and caches. Shows go from 1 to 2
    // and cache requests from 1 to 2.
    h.root().interAdFun();
    h.root().interAdFun();
    EXPECT_EQ(h.ads.count("show interstitial"), 2);
    EXPECT_EQ(h.ads.count("cache interstitial"), 2);
}

TEST(Ads, BannerAtStartAndVideosOnTheLastScreens) {
    play::Harness h{strict()};
    // Launch makes exactly one ad call, the banner, before any screen is visited.
    ASSERT_EQ(h.ads.calls.size(), 1u);
    EXPECT_EQ(h.ads.calls[0], "banner house-banner 728x90 at 226,590");
    h.toTitle();
    h.root().gotoAndStop("escapepage");
    EXPECT_EQ(h.ads.count("cache video"), 1);
    // The score screen shows a video if one is ready; the flag stands for the load that the
    // previous screen asked for.
    h.ads.vidReady = true;
    h.root().gotoAndStop("scorepage");
    EXPECT_EQ(h.ads.count("show video"), 1);
}

TEST(HouseAds, CacheMakesOneReadyAfterItsLoadDelay) {
    auto layer = std::make_shared<rt::DisplayObject>();
    rt::Runtime r;
    r.stage.root()->addChild(layer);
    // The last argument is the load delay in milliseconds: a cached ad is ready after 2000 and not
    // at once.
    platform::HouseAds ads(layer, 1180, 680, 2000);
    ads.cacheInterstitial("u");
    EXPECT_FALSE(ads.interstitialReady());
    r.loop.advance(2000);
    ASSERT_TRUE(ads.interstitialReady());
    ads.showInterstitial();
    EXPECT_TRUE(ads.overlayShown());
    // A shown ad is spent; another has to be cached before the next show.
    EXPECT_FALSE(ads.interstitialReady());
    auto close = layer->findDeep("adClose");
    ASSERT_TRUE(close);
    // The centre in stage coordinates, which is what the pointer calls take.
    auto c = close->stageBounds().centre();
    r.stage.pointerDown(c);
    r.stage.pointerUp(c);
    EXPECT_FALSE(ads.overlayShown());
}

TEST(HouseAds, BackKeyClosesTheShownAdBeforeTheExitDialog) {
    auto o = strict();
    // Runs the harness with its house ads in place, so an ad really covers the screen and there is
    // something for the back key to close.
    o.houseAds = true;
    play::Harness h{o};
    ASSERT_TRUE(h.houseAds);
    h.toTitle();
    h.root().gotoAndStop("escapepage");  // caches a video
    // Gives the cached video its 2 s to load; without the wait nothing would be ready to show.
    h.wait(2000);
    h.root().gotoAndStop("scorepage");  // shows it
    ASSERT_TRUE(h.houseAds->overlayShown());
    auto dlg = h.root().child("gamesClose_mc");
    // The first press is used up by the ad. The dialog must stay hidden until a second press.
    h.backKey();
    EXPECT_FALSE(h.houseAds->overlayShown());
    EXPECT_FALSE(dlg->visible());
    EXPECT_EQ(h.ads.count("close shown ad"), 1);
    // with nothing over the screen the key shows the dialog again
    h.backKey();
    EXPECT_TRUE(dlg->visible());
    EXPECT_DOUBLE_EQ(dlg->y(), 315.05);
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
    // One step, although there were two taps: the second came 100 ms into the first scroll and was
    // ignored.
    EXPECT_DOUBLE_EQ(list->y(), -162);
    // The limit of ten keeps a fault in the arrow from looping for ever. Five steps of 162 would
    // reach -810, so the last one is cut short at -785.
    for (int i = 0; i < 10; ++i) {
        if (!panel->child("up_mc")->visible()) break;
        ASSERT_TRUE(h.tap("up_mc"));
        h.wait(500);
    }
    EXPECT_DOUBLE_EQ(list->y(), -785);  // the last row at the window's bottom
    EXPECT_FALSE(panel->child("up_mc")->visible());
    for (int row : {12, 3}) {
        // Rows lie 70 apart: row 12 puts the list at -650 and row 3 at -20, so that the wanted row
        // lands at the same place in the window.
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
    // Once closed, the panel must stay put; nothing left over may move it later.
    h.wait(5000);
    EXPECT_DOUBLE_EQ(panel->y(), 1500);
}

TEST(MoreGames, TheListNeverScrollsPastItsRows) {
    play::Harness h{strict()};
    h.toTitle();
    h.root().gotoAndStop("escapepage");
    auto panel = h.root().child<rt::Clip>("gamesPanel_mc");
    ASSERT_TRUE(panel);
    auto list = panel->child<rt::Clip>("clip_mc");
    ASSERT_TRUE(list);
    const rt::Rect window = fixtures::need(std::dynamic_pointer_cast<shell::GamesPanel>(panel), "the panel")->window();
    // The top of the rows in the panel's coordinates, those of the window too. At rest it may lie
    // below the window's top, so the upper limit in `press` is the larger of the two.
    const double startTop = list->localMatrix().applyBox(list->localBounds()).y;
    auto rows = [&] { return list->localMatrix().applyBox(list->localBounds()); };
    auto press = [&](const char* arrow) {
        ASSERT_TRUE(h.tap(arrow));
        h.wait(500);
        rt::Rect r = rows();
        // No gap may open at either end: the rows' bottom stays at or below the window's bottom,
        // and their top does not sink below where it started or the window's top.
        EXPECT_GE(r.y + r.h, window.y + window.h) << arrow << " to " << list->y();
        EXPECT_LE(r.y, std::max(window.y, startTop)) << arrow << " to " << list->y();
    };
    for (int i = 0; i < 20 && panel->child("up_mc")->visible(); ++i) press("up_mc");
    EXPECT_FALSE(panel->child("up_mc")->visible());
    auto last = list->child("link17");
    ASSERT_TRUE(last);
    EXPECT_TRUE(h.rt().stage.hitTest(last->stageBounds().centre()) == last);  // the last row can be pressed
    // a press at the end does nothing
    double end = list->y();
    // The arrow hid itself at the end, so it is shown by hand to be pressed once more. The press
    // must move nothing and hide it again.
    panel->child("up_mc")->setVisible(true);
    press("up_mc");
    EXPECT_DOUBLE_EQ(list->y(), end);
    EXPECT_FALSE(panel->child("up_mc")->visible());
    for (int i = 0; i < 20 && panel->child("down_mc")->visible(); ++i) press("down_mc");
    EXPECT_DOUBLE_EQ(list->y(), 0);  // back where it started
    EXPECT_FALSE(panel->child("down_mc")->visible());
    EXPECT_TRUE(panel->child("up_mc")->visible());
    // the arrow still hides on a press that starts below -900
    list->setY(-950);
    // Checked without a wait, so the arrow has to hide on the press itself and not when a scroll
    // ends.
    ASSERT_TRUE(h.tap("up_mc"));
    EXPECT_FALSE(panel->child("up_mc")->visible());
}

// At every place the list scrolls to, its window starts below the heading (a press on the heading
// reaches the heading, even where a row has slid under it), and the arrows, even at the height
// of their pulse, stand beside the rows, not on them.
TEST(MoreGames, TheListScrollsBelowItsHeadingAndBesideItsArrows) {
    play::Harness h{strict()};
    h.toTitle();
    h.root().gotoAndStop("escapepage");
    auto panel = h.root().child<rt::Clip>("gamesPanel_mc");
    ASSERT_TRUE(panel);
    auto list = fixtures::need(panel->child<rt::Clip>("clip_mc"), "the list");
    auto head = fixtures::need(panel->child("head_mc"), "the heading");
    auto check = [&](const std::string& when) {
        rt::Rect top = head->stageBounds();
        // Three points just above the heading's lower edge, where a row sliding under it would be
        // the first to take the press.
        for (double x : {top.x + 4, top.x + top.w / 2, top.x + top.w - 60})
            EXPECT_EQ(h.rt().stage.hitTest({x, top.y + top.h - 2}), head) << when << " at " << x;
        for (const char* arrow : {"up_mc", "down_mc"}) {
            auto a = panel->child(arrow);
            rt::Rect b = a->stageBounds();
            // The arrow may be caught in mid-pulse, so its bounds are divided by its present scale
            // first. At 1.1 a width of 44 means 40 of its own, so the box is 48 wide and starts 24
            // left of the centre.
            double sx = a->scaleX(), sy = a->scaleY();
            // at the pulse's height, 1.2 times its own size around its place
            rt::Rect big{b.x + b.w / 2 - b.w * 0.6 / sx, b.y + b.h / 2 - b.h * 0.6 / sy, b.w * 1.2 / sx,
                         b.h * 1.2 / sy};
            // Rows scrolled out of the window count too: no row may touch an arrow at any position
            // of the list.
            for (int n = 1; n <= 17; ++n) {
                rt::Rect row = list->child("link" + std::to_string(n))->stageBounds();
                EXPECT_FALSE(row.overlaps(big)) << when << ": " << arrow << " on row " << n;
            }
        }
    };
    check("at the start");
    panel->child("down_mc")->setVisible(true);
    for (int i = 0; i < 12 && panel->child("up_mc")->visible(); ++i) {
        ASSERT_TRUE(h.tap("up_mc"));
        // Half of the 500 ms allowed for a scroll, so the rows are also checked while moving and
        // not just at rest.
        h.wait(250);
        check("scrolling up, " + std::to_string(i));
        h.wait(250);
        check("scrolled up " + std::to_string(i + 1) + " times");
    }
    EXPECT_FALSE(panel->child("up_mc")->visible());
    ASSERT_TRUE(h.tap("down_mc"));
    h.wait(500);
    check("one step back down");
}

TEST(MoreGames, LeavingTheScreenDuringAScrollIsSafe) {
    // the scroll's end comes after its panel has gone with the screen
    for (const char* arrow : {"up_mc", "down_mc"}) {
        play::Harness h{strict()};
        h.toTitle();
        h.root().gotoAndStop("escapepage");
        auto panel = h.root().child<rt::Clip>("gamesPanel_mc");
        ASSERT_TRUE(panel);
        // The down arrow is hidden while the list is at its top; it has to be shown before it can
        // be tapped.
        panel->child("down_mc")->setVisible(true);
        std::weak_ptr<rt::DisplayObject> gone = panel;
        // Drops the test's own reference. After that `gone` expires only if nothing else, the
        // running scroll included, keeps the panel alive.
        panel.reset();
        ASSERT_TRUE(h.tap(arrow)) << arrow;
        h.wait(100);
        ASSERT_TRUE(h.tap("nextbtnn"));
        EXPECT_EQ(h.screen(), "levelpage");
        EXPECT_TRUE(gone.expired()) << arrow;
        // Lets the time of the scroll's end go by with the panel destroyed; a fault raised then
        // fails the test through strict().
        h.wait(1000);
    }
}

}  // namespace
