// The pan-and-zoom scene's frame on its small level: the steps of frame 2 and the level start,
// the strip, the selection, the item panel, the use dispatch, the blocker over everything and
// the completion, through hit testing on virtual time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/zoom_level/play.h"

namespace {

using zoomlevel::Play;

TEST(ZoomFrame, FrameTwoRunsOnceAndItsZeroMsStepsComeAfterIt) {
    Play p(30, true, false);  // entered, not yet on frame 2
    ASSERT_TRUE(p.s);
    EXPECT_EQ(p.s->currentFrame(), 1);
    p.h.frames(1);
    EXPECT_EQ(p.s->currentFrame(), 2);
    EXPECT_FALSE(p.shown("pback_btn"));
    EXPECT_FALSE(p.shown("hit8"));  // the level's own step, at once
    EXPECT_TRUE(p.shown("baseImage.safe"));
    EXPECT_FALSE(p.s->flagSet("gamestart"));
    EXPECT_TRUE(p.shown("stop_mc"));
    p.h.frames(1);
    // the level start first, then the level's 0 ms step, which finds it done
    EXPECT_TRUE(p.s->flagSet("gamestart"));
    EXPECT_TRUE(p.s->flagSet("ready"));
    EXPECT_FALSE(p.shown("baseImage.safe"));
    EXPECT_FALSE(p.shown("stop_mc"));
    EXPECT_FALSE(p.shown("panel_stop_mc"));
    EXPECT_FALSE(p.h.root().ophide()->visible());
    for (const char* b : {"next_inv", "prev_inv"}) EXPECT_DOUBLE_EQ(p.at(b)->alpha(), 0.58) << b;
    EXPECT_TRUE(p.shown("nhit"));
    EXPECT_TRUE(p.shown("phit"));
    // one clock, ticking once a second; the scene stays on frame 2
    long long t0 = p.h.root().timeCount[6];
    p.h.wait(3000);
    EXPECT_EQ(p.h.root().timeCount[6], t0 + 3);
    EXPECT_TRUE(p.h.rt().loop.intervalActive(p.h.root().tId(6)));
    EXPECT_EQ(p.h.rt().loop.activeIntervals(), 1);
    EXPECT_EQ(p.s->currentFrame(), 2);
    EXPECT_FALSE(p.s->playing());
}

TEST(ZoomFrame, TheRoomPictureMustStartOnTheOriginAtScaleOne) {
    Play p(30, false);
    ASSERT_TRUE(p.s);
    EXPECT_TRUE(p.h.faults.empty());
    p.s->zoom().picture()->setScale(2);
    p.s->startGame();
    ASSERT_EQ(p.h.faults.size(), 1u);
    EXPECT_NE(p.h.faults[0].find("baseImage"), std::string::npos) << p.h.faults[0];
}

TEST(ZoomFrame, TheStripsPageButtonsFollowTheSlotsAndAPickUpGoesWhereItsSlotStands) {
    Play p;
    ASSERT_TRUE(p.s);
    auto& st = p.s->strip();
    p.take(1, {"thing2", "thing3", "thing4", "thing5", "thing6"});
    EXPECT_EQ(p.slots(), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_FALSE(st.nextEnabled());
    p.take(3, {"chest.zs1", "chest.thing9"});
    EXPECT_TRUE(st.nextEnabled());
    EXPECT_DOUBLE_EQ(p.at("next_inv")->alpha(), 1);
    // onto page 1: next only while slot 11 holds an item
    p.tap("next_inv");
    EXPECT_EQ(st.page(), 1);
    EXPECT_FALSE(st.nextEnabled());
    EXPECT_DOUBLE_EQ(p.at("next_inv")->alpha(), 0.5);
    EXPECT_TRUE(st.prevEnabled());
    // a pick-up now stands on its slot's place of this page
    p.take(3, {"chest.thing8"});
    EXPECT_EQ(st.refid(8), 7);
    EXPECT_DOUBLE_EQ(st.icon(8)->y(), st.basePlace(2).y);
    EXPECT_TRUE(p.shown("storagedevice.stobj8"));
    // with slots of this page's before it free again, one waits parked with its slot
    st.removeItem(9);
    st.removeItem(8);
    st.removeItem(6);
    p.take(3, {"chest.thing7"});
    EXPECT_EQ(st.refid(7), 5);
    EXPECT_DOUBLE_EQ(st.icon(7)->x(), st.params().parked.x);
    EXPECT_DOUBLE_EQ(st.icon(7)->y(), st.params().parked.y);
    p.tap("prev_inv");
    EXPECT_DOUBLE_EQ(st.icon(7)->y(), st.basePlace(5).y);
}

TEST(ZoomFrame, ASecondOfferOfATakenItemOnlyHidesIt) {
    Play p;
    ASSERT_TRUE(p.s);
    p.zoomTo(3);
    p.tap("jar1.thing12");
    EXPECT_EQ(p.slots(), std::vector<int>{12});
    EXPECT_TRUE(p.s->flagSet("fr", 2));  // the first pick-up's own rule
    p.tap("jar2.thing12");
    EXPECT_FALSE(p.shown("baseImage.jar2.thing12"));
    EXPECT_EQ(p.slots(), std::vector<int>{12});
    EXPECT_FALSE(p.s->flagSet("fr", 3));
    p.h.wait(1000);
    EXPECT_TRUE(p.s->flagSet("fr", 3));
}

TEST(ZoomFrame, SelectionGlowsAndAUseAttemptDropsItMatchedOrNot) {
    Play p;
    ASSERT_TRUE(p.s);
    auto& st = p.s->strip();
    p.take(1, {"thing2", "thing3"});
    p.zoomTo(2);
    // nothing selected: a press on a target does nothing
    p.tap("baseImage.press.hitstobj1");
    EXPECT_EQ(p.frame("baseImage.press"), 1);
    p.tap("stobj3");
    EXPECT_EQ(p.s->selection().selected(), 3);
    EXPECT_EQ(st.icon(3)->filters(), (std::vector<rt::Glow>{{0xffffff, 1, 5, 5, 4, 4}}));
    EXPECT_EQ(st.slot(2)->filters(), (std::vector<rt::Glow>{{0xffffff, 1, 7, 7, 5, 5}}));
    // again: selected again, one glow
    p.tap("stobj3");
    EXPECT_EQ(st.icon(3)->filters().size(), 1u);
    // no rule: the item stays, the glows go, nothing is selected
    p.tap("baseImage.press.hitstobj1");
    EXPECT_EQ(p.slots(), (std::vector<int>{2, 3}));
    EXPECT_TRUE(st.icon(3)->filters().empty());
    EXPECT_TRUE(st.slot(2)->filters().empty());
    EXPECT_EQ(p.s->selection().selected(), 0);
    // a rule: effects, the item gone, then the interstitial
    int ads = p.ads();
    p.use(2, "baseImage.press.hitstobj1");
    EXPECT_EQ(p.slots(), std::vector<int>{3});
    EXPECT_TRUE(p.s->flagSet("use", 1));
    EXPECT_EQ(p.frame("baseImage.press"), 2);
    EXPECT_EQ(p.ads(), ads + 1);
    EXPECT_EQ(p.s->selection().selected(), 0);
}

TEST(ZoomFrame, TheItemPanelOpensAndClosesOnceEachTimeAndSelectsNothing) {
    Play p;
    ASSERT_TRUE(p.s);
    p.take(1, {"thing2"});
    p.take(3, {"chest.zs1", "chest.thing1", "chest.thing11"});
    auto panel = p.at("panel1");
    auto& sel = p.s->selection();
    p.tap("stobj2");
    // icon 1 opens the panel and selects nothing; the glows stay until the close
    p.tap("stobj1");
    EXPECT_TRUE(p.s->flagSet("panelvar1"));
    EXPECT_EQ(sel.selected(), 0);
    EXPECT_FALSE(p.shown("storagedevice.stobj1"));
    EXPECT_FALSE(p.s->strip().icon(1)->filters().empty());
    EXPECT_TRUE(p.h.root().ophide()->visible());
    EXPECT_TRUE(p.shown("panel_stop_mc"));
    EXPECT_DOUBLE_EQ(panel->x(), 2033);
    p.h.wait(500);
    EXPECT_DOUBLE_EQ(panel->x(), 529);
    EXPECT_DOUBLE_EQ(panel->y(), 318);
    // the strip stays in use: an item on the panel's own target
    EXPECT_TRUE(p.covered("hit1"));
    p.use(11, "panel1.hitstobj3");
    EXPECT_EQ(p.frame("panel1.lid"), 3);
    EXPECT_FALSE(p.s->strip().holds(11));
    p.tap("stobj2");
    EXPECT_EQ(sel.selected(), 2);
    // the close: once, whatever is tapped on it while it slides away
    p.tap("close1");
    EXPECT_FALSE(p.s->flagSet("panelvar1"));
    EXPECT_EQ(sel.selected(), 0);
    EXPECT_TRUE(p.s->strip().icon(2)->filters().empty());
    EXPECT_FALSE(p.h.root().ophide()->visible());
    EXPECT_FALSE(p.shown("panel_stop_mc"));
    EXPECT_TRUE(p.shown("storagedevice.stobj1"));  // its coin is still inside
    p.h.wait(250);
    p.h.tap("close1");
    p.h.settle();
    EXPECT_FALSE(p.s->flagSet("panelvar1"));
    p.h.wait(250);
    EXPECT_DOUBLE_EQ(panel->x(), -899);
    // the first close after the coin is out uses the box up, and no later one does anything more
    p.tap("stobj1");
    p.h.wait(500);
    p.tap("panel1.lid.thing10");
    p.tap("close1");
    EXPECT_FALSE(p.s->strip().holds(1));
    EXPECT_TRUE(p.s->flagSet("fr", 1));
    EXPECT_EQ(p.slots(), (std::vector<int>{2, 10}));
    EXPECT_FALSE(p.shown("storagedevice.stobj1"));
}

// The clips made with the scene wire their click spots before the scene's own set-up runs: a
// press alone moves none of them, and each click moves each one frame.
TEST(ZoomFrame, ClickSpotsMadeWithTheSceneAnswerAClickNotAPress) {
    Play p;
    ASSERT_TRUE(p.s);
    p.take(3, {"chest.zs1", "chest.thing1"});
    auto press = [&](const std::string& clip) {
        SCOPED_TRACE(clip);
        std::string spot = clip + ".zs1";
        int before = p.frame(clip);
        std::string why;
        ASSERT_TRUE(p.h.down(spot, &why)) << why;
        p.h.settle();
        EXPECT_EQ(p.frame(clip), before) << "a press alone";
        p.h.up();
        p.h.settle();
        EXPECT_EQ(p.frame(clip), before + 1) << "the click";
    };
    p.tap("stobj1");
    p.h.wait(500);
    press("panel1.lid");
    p.tap("close1");
    p.h.wait(500);
    p.zoomTo(6);
    press("baseImage.lever");
}

TEST(ZoomFrame, WhileTheBlockerShowsNothingBelowItAnswers) {
    Play p;
    ASSERT_TRUE(p.s);
    p.take(3, {"chest.zs1", "chest.thing1"});
    p.take(1, {"thing2", "thing3", "thing4", "thing5", "thing6"});
    p.zoomTo(2);
    p.tap("stobj1");  // the panel, open
    p.h.wait(500);
    p.at("stop_mc")->setVisible(true);
    for (const char* name : {"stobj2", "next_inv", "pback_btn", "close1"}) EXPECT_TRUE(p.covered(name)) << name;
    EXPECT_EQ(p.s->selection().selected(), 0);
    EXPECT_EQ(p.s->strip().page(), 0);
    EXPECT_EQ(p.h.view(), "hit2");
    EXPECT_TRUE(p.s->flagSet("panelvar1"));
}

TEST(ZoomFrame, TheExitCompletesTheLevelOnce) {
    Play p;
    ASSERT_TRUE(p.s);
    p.take(3, {"chest.zs1", "chest.thing7"});
    p.zoomTo(7);
    int ads = p.ads();
    p.use(7, "baseImage.door.hitstobj8");
    EXPECT_FALSE(p.shown("pback_btn"));
    EXPECT_FALSE(p.h.root().options()->visible());
    EXPECT_EQ(p.ads(), ads + 1);
    p.h.wait(399);
    EXPECT_EQ(p.h.root().gameScore[6], 0);
    p.h.wait(1);
    EXPECT_GT(p.h.root().gameScore[6], 0);
    EXPECT_EQ(p.ads(), ads + 2);
    EXPECT_FALSE(p.h.rt().loop.intervalActive(p.h.root().tId(6)));
    p.h.wait(499);
    EXPECT_EQ(p.h.screen(), "addlevel");
    EXPECT_EQ(p.frame("baseImage.door"), 1);  // it played round and stopped
    p.h.wait(1);
    EXPECT_EQ(p.h.screen(), "escapepage");
    EXPECT_EQ(p.ads(), ads + 2);
}

}  // namespace
