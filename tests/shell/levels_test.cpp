/*
 * Plays the level select screen and the start of a level through the app harness, by taps and
 * simulated time. Each test builds its own harness with strict(), which turns any fault into a
 * failure. The level tests register TestLevel, whose onCreate starts the clock and leaves a step
 * due after 5 s; its static counters tell which scenes were made and whose steps ran. The last
 * test works through shell::Contract, the interface a level scene uses to reach the shell.
 */
#include <fstream>

#include "fixtures.h"

using namespace fixtures;

namespace {

// Follows the path without checks, so call it while the level select screen is up.
rt::ClipPtr strip(play::Harness& h) { return h.root().child<rt::Clip>("coml")->child<rt::Clip>("comlevel"); }

TEST(LevelSelect, FreshInstallOpensOnPageFive) {
    play::Harness h{strict()};
    h.toTitle();
    ASSERT_TRUE(h.tap("play_btn"));
    auto s = strip(h);
    EXPECT_DOUBLE_EQ(s->x(), -4000);
    EXPECT_DOUBLE_EQ(s->y(), -24.9);
    EXPECT_TRUE(h.root().child("nextlevel")->visible());
    EXPECT_TRUE(h.root().child("prevlevel")->visible());
    // Frame 2 is an open button and frame 1 a locked one: a fresh install has levels 1 to 12 open.
    for (int n = 1; n <= 13; ++n)
        EXPECT_EQ(s->child<rt::Clip>("levl" + std::to_string(n))->currentFrame(), n <= 12 ? 2 : 1) << n;
    // a locked button does nothing
    h.root().lev = 13;
    // Passing through the title again reopens the strip on the page of `lev`, which brings button
    // 13 within reach of a tap.
    h.root().gotoAndStop("playPage");
    ASSERT_TRUE(h.tap("play_btn"));
    ASSERT_TRUE(h.tap("levl13"));
    EXPECT_EQ(h.screen(), "levelpage");
}

TEST(LevelSelect, PageOfTheLastLevelAndItsArrows) {
    // Two levels share a page, page = (lev + 1) / 2 in whole numbers, and page p stands at 1000 *
    // (1 - p), except page 1 at 60. Level 10 gives page 5 and -4000; level 13 gives page 7 and
    // -6000.
    struct Case {
        int lev;
        double x;
        // `next` leads towards page 1 and is hidden there; `prev` leads towards page 7 and is
        // hidden there.
        bool next, prev;
    } cases[] = {{1, 60, false, true},    {2, 60, false, true},     {3, -1000, true, true},  {10, -4000, true, true},
                 {12, -5000, true, true}, {13, -6000, true, false}, {14, -6000, true, false}};
    for (auto c : cases) {
        play::Harness h{strict()};
        h.toTitle();
        // Set before the tap, because the page is chosen as the screen opens.
        h.root().lev = c.lev;
        ASSERT_TRUE(h.tap("play_btn"));
        EXPECT_DOUBLE_EQ(strip(h)->x(), c.x) << c.lev;
        EXPECT_EQ(h.root().child("nextlevel")->visible(), c.next) << c.lev;
        EXPECT_EQ(h.root().child("prevlevel")->visible(), c.prev) << c.lev;
    }
}

TEST(LevelSelect, ArrowsMoveOnePageAndIgnorePressesWhileMoving) {
    play::Harness h{strict()};
    h.toTitle();
    ASSERT_TRUE(h.tap("play_btn"));
    ASSERT_TRUE(h.tap("nextlevel"));
    h.wait(200);
    ASSERT_TRUE(h.tap("nextlevel"));  // between places: ignored
    h.wait(800);
    // One page from -4000. Had the second press counted, the strip would be at -2000.
    EXPECT_DOUBLE_EQ(strip(h)->x(), -3000);
    // down to page 1: the arrow hides when the move starts
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(h.tap("nextlevel"));
        h.wait(1000);
    }
    EXPECT_DOUBLE_EQ(strip(h)->x(), 60);
    EXPECT_FALSE(h.root().child("nextlevel")->visible());
    // up to page 7
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(h.tap("prevlevel"));
        // The sixth press heads for the last page, and the arrow must be gone before any time
        // passes.
        if (i == 5) {
            EXPECT_FALSE(h.root().child("prevlevel")->visible());
        }
        h.wait(1000);
    }
    EXPECT_DOUBLE_EQ(strip(h)->x(), -6000);
    EXPECT_DOUBLE_EQ(strip(h)->y(), -24.9);
}

TEST(LevelStart, AFreshSceneOnEveryEntryWhoseStepsDieWithIt) {
    // Registration also sets TestLevel's counters to 0, so `made` and `stepsRun` count this test
    // alone.
    play::Harness h{strict([](rt::Registry& r) { registerTestLevel(r); })};
    h.root().timeCount[2] = 40;
    enterLevel(h, 2);
    ASSERT_EQ(h.screen(), "addlevel");
    EXPECT_EQ(h.root().lev, 2);
    // Holding the pointer keeps the first scene in memory after it leaves the screen, so the later
    // comparison with the second cannot be fooled by a reused address.
    auto first = std::dynamic_pointer_cast<TestLevel>(h.root().bgClip());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent(), h.root().child("cont_mc").get());
    EXPECT_EQ(h.root().child("cont_mc")->children().back(), first);
    EXPECT_FALSE(h.root().child("loader_mc")->visible());
    h.wait(3000);
    EXPECT_EQ(h.root().timeCount[2], 43);  // counts on from the stored seconds

    // leave through the options panel's level select, with the scene's step pending
    ASSERT_TRUE(h.tap("options"));
    h.wait(500);
    ASSERT_TRUE(h.tap("levelSelectBtn"));
    EXPECT_EQ(h.screen(), "levelpage");
    EXPECT_EQ(first->parent(), nullptr);
    // The first scene's step was due 5 s after it was made; this runs far past that.
    h.wait(10000);
    EXPECT_EQ(TestLevel::stepsRun, 0);
    EXPECT_EQ(h.root().timeCount[2], 43);  // paused by the panel

    ASSERT_TRUE(h.tap("levl2"));
    h.settle();
    auto second = std::dynamic_pointer_cast<TestLevel>(h.root().bgClip());
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_FALSE(second->flag);
    EXPECT_EQ(TestLevel::made, 2);
    // Stops short of the new scene's own step, due at 5 s, so that a run seen here could come only
    // from the old scene.
    h.wait(4000);
    EXPECT_EQ(TestLevel::stepsRun, 0);  // the old step never ran on the new scene either
    h.wait(1000);
    EXPECT_EQ(TestLevel::stepsRun, 1);  // the new scene's own step
    // 43 stored seconds plus the 5 played in the second scene.
    EXPECT_EQ(h.root().timeCount[2], 48);
}

TEST(LevelStart, ALevelThatCannotBeShownKeepsTheCover) {
    play::Harness h{strict()};
    // a level as one not built yet: no class and no layout
    h.game().ownLayout("level9");
    // Has to come before the level is entered. The entry still reaches the level's screen and
    // raises no fault, but the cover stays up over an empty container and the options button still
    // offers a way out.
    h.rt().registry.remove("level9");
    enterLevel(h, 9);
    EXPECT_EQ(h.screen(), "addlevel");
    EXPECT_TRUE(h.root().child("loader_mc")->visible());
    EXPECT_TRUE(h.root().child("cont_mc")->children().empty());
    ASSERT_TRUE(h.tap("options"));
    h.wait(500);
    ASSERT_TRUE(h.tap("menuBtn"));
    EXPECT_EQ(h.screen(), "playPage");
}

TEST(Contract, WhatTheLevelSideCalls) {
    play::Harness h{strict([](rt::Registry& r) { registerTestLevel(r); })};
    enterLevel(h, 2);
    // The same object as h.root(), seen through the interface, so changes made by one show in the
    // other.
    shell::Contract& c = *shell::root();
    EXPECT_EQ(c.bgClip(), h.root().bgClip());
    EXPECT_NE(c.tId(2), 0);
    EXPECT_TRUE(h.rt().loop.intervalActive(c.tId(2)));
    // Hides the button as a level may do; the check after the replay relies on it.
    c.options()->setVisible(false);
    c.ophide()->setVisible(true);
    h.wait(100000);  // 100 s
    // incFunc() comes first on purpose: it stores the time, 100 s, while the score is not yet
    // known. scoreFunc() then stops the clock and sets the score.
    c.incFunc();
    c.scoreFunc(2);
    EXPECT_FALSE(h.rt().loop.intervalActive(c.tId(2)));
    EXPECT_EQ(h.root().gameScore[2], 50000);
    EXPECT_EQ(h.root().selectCnt, 12);  // raised to lev + 1 only when lower
    EXPECT_EQ(h.store->get("timeCount2"), 100);
    EXPECT_FALSE(h.store->get("gameScore2"));  // score came after incFunc
    c.interAdFun();
    EXPECT_EQ(h.ads.count("cache interstitial"), 1);
    c.gotoScreen("escapepage");
    EXPECT_EQ(h.screen(), "escapepage");
    EXPECT_EQ(h.root().child<rt::TextField>("levelscore_txt")->text(), "50000");
    // The scene has left the display tree, yet bgClip() still returns it until the next level
    // start.
    EXPECT_EQ(h.root().bgClip()->parent(), nullptr);
    ASSERT_TRUE(h.tap("nextbtnn"));
    EXPECT_DOUBLE_EQ(strip(h)->x(), 60);  // the page of level 2
    // the options button hidden by the level is shown again at the next level start
    ASSERT_TRUE(h.tap("levl2"));
    EXPECT_TRUE(h.root().child("options")->visible());
    h.settle();
    EXPECT_EQ(c.bgClip(), h.root().bgClip());
    // Replaying a level makes a second scene instead of reusing the first.
    EXPECT_EQ(TestLevel::made, 2);
}

}  // namespace
