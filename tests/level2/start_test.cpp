// Level 2's start from the level select screen, its level start on every entry of the room,
// the back stack, the navigation hotspots, and the completion on "z32".
#include "support.h"

#include "../shell/recorder.h"

namespace {

using l2::Play;

TEST(Level2Start, TheLevelSelectMakesLevel2OnItsRoomWithItsStartDone) {
    Play p;
    EXPECT_TRUE(p.flag("gameStart"));
    EXPECT_FALSE(p.shown("wholepanel"));
    EXPECT_FALSE(p.h.root().ophide()->visible());
    int id = p.h.root().tId(2);
    EXPECT_NE(id, 0);
    EXPECT_TRUE(p.h.rt().loop.intervalActive(id));
    for (int n = 1; n <= 20; ++n) {
        auto hit = p.at("hit" + std::to_string(n));
        EXPECT_TRUE(hit->buttonMode()) << n;
        EXPECT_TRUE(hit->hasListener(rt::Ev::Click, "gotoZoomShotFunc1")) << n;
    }
    for (int n = 1; n <= 25; ++n) {
        EXPECT_TRUE(p.icon(n)->buttonMode()) << n;
        EXPECT_TRUE(p.icon(n)->hasListener(rt::Ev::Down, "selectfn")) << n;
    }
    // both page buttons as the artwork has them: disabled
    EXPECT_TRUE(p.shown("next_hit"));
    EXPECT_TRUE(p.shown("prev_hit"));
    EXPECT_DOUBLE_EQ(p.at("next_inv")->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(p.at("prev_inv")->alpha(), 0.5);
}

TEST(Level2Start, TheRoomEnteredAgainStartsNoSecondClockRecordsNoPlacesAndHidesOphideEachTime) {
    Play p;
    int id = p.h.root().tId(2);
    // Read while slot 1 still stands on its base place. If a later entry recorded the places
    // again, it would pick up the parked position that the page turn below gives slot 1, and the
    // comparison at the end would fail.
    rt::Point base1 = p.strip().basePlace(1);
    // Six items are the least that turn the next button on from page 0, since its rule looks at
    // slot 5 * 0 + 6.
    p.give({5, 10, 17, 19, 20, 22});
    p.tap("next_inv");  // page 1: slot 1 waits at the parked place
    ASSERT_EQ(p.strip().page(), 1);
    for (int round = 0; round < 4; ++round) {
        // Shown again by hand in each round; otherwise the hiding done by the first start would
        // satisfy the check below without any work by the later entries.
        p.h.root().ophide()->setVisible(true);
        p.hit(2);
        ASSERT_EQ(p.view(), "z2");
        p.back();
        ASSERT_EQ(p.view(), "bg1");
        EXPECT_FALSE(p.h.root().ophide()->visible()) << round;
    }
    EXPECT_EQ(p.h.root().tId(2), id);
    EXPECT_EQ(p.strip().basePlace(1).x, base1.x);
    EXPECT_EQ(p.strip().basePlace(1).y, base1.y);
    long long t0 = p.h.root().timeCount[2];
    p.h.wait(3000);
    // The count goes up by one a second, so 3000 ms add 3; a second interval left running by the
    // re-entries would add more.
    EXPECT_EQ(p.h.root().timeCount[2], t0 + 3);  // one interval
}

TEST(Level2Start, EveryCloseUpPushesTheRoomAndTheBackButtonPopsIt) {
    Play p;
    EXPECT_TRUE(p.stack().empty());
    p.hit(5);
    ASSERT_EQ(p.view(), "z7");
    EXPECT_EQ(p.stack(), (std::vector<std::string>{"bg1"}));
    p.tap("hita3");
    ASSERT_EQ(p.view(), "z8");
    // A close-up opened from another close-up pushes the room, not the view it came from: z7 to z8
    // gives bg1 twice. Back from z8 therefore skips z7, and one bg1 stays behind on the stack.
    EXPECT_EQ(p.stack(), (std::vector<std::string>{"bg1", "bg1"}));
    p.back();
    EXPECT_EQ(p.view(), "bg1");
    EXPECT_EQ(p.stack(), (std::vector<std::string>{"bg1"}));
    p.hit(2);
    p.back();
    EXPECT_EQ(p.view(), "bg1");
    EXPECT_EQ(p.stack(), (std::vector<std::string>{"bg1"}));
    // the room has no back button
    EXPECT_FALSE(p.h.findShown("backbtn"));
}

// Written down from the level's hotspot table: hotspot, view ("" where none exists).
TEST(Level2Start, EachNavigationHotspotAnswersAClickWithItsView) {
    const std::pair<int, const char*> table[] = {
        {1, ""},     {2, "z2"},   {3, "z4"},   {4, "z5"},   {5, "z7"},   {6, "z9"},   {7, "z11"},
        {8, "z14"},  {9, "z15"},  {10, "z16"}, {11, "z17"}, {12, "z18"}, {13, "z19"}, {14, "z21"},
        {15, "z22"}, {16, "z23"}, {17, "z24"}, {18, "z29"}, {19, "z32"}, {20, "z26"},
    };
    Play p;
    for (auto [n, view] : table) {
        SCOPED_TRACE(n);
        ASSERT_EQ(p.view(), "bg1");
        std::string name = "level2.hit" + std::to_string(n);
        ASSERT_TRUE(p.h.down(name));
        p.h.settle();
        EXPECT_EQ(p.view(), "bg1");  // a press alone goes nowhere
        p.h.up();
        p.h.settle();
        // The first character of an empty string is its terminator, so this picks out hotspot 1,
        // which leaves the room showing and needs no way back.
        if (*view == 0) {
            EXPECT_EQ(p.view(), "bg1");  // no view: nothing happens
            continue;
        }
        EXPECT_EQ(p.view(), view);
        EXPECT_TRUE(p.shown("backbtn"));
        p.back();
    }
    EXPECT_TRUE(p.h.faults.empty());
}

using Recorder = fixtures::TemplateRecorder;

TEST(Level2Start, TheWayOutStaysShutUntilThePictureLockIsSolved) {
    Play p;
    int ads = p.ads();
    p.hit(19);
    ASSERT_EQ(p.view(), "z32");
    EXPECT_EQ(p.frame("door"), 1);
    EXPECT_TRUE(p.shown("backbtn"));
    EXPECT_TRUE(p.h.root().options()->visible());
    p.tap("hita11");
    EXPECT_EQ(p.view(), "z31");
    // Twice the 500 ms that a completion takes to leave the level, so one started by mistake would
    // show as a change of screen.
    p.h.wait(1000);
    EXPECT_EQ(p.h.screen(), "addlevel");
    EXPECT_EQ(p.ads(), ads);
    EXPECT_EQ(p.h.root().gameScore[2], 0);
}

TEST(Level2Start, SolvingThePictureLockOpensTheDoorAndCompletesTheLevel) {
    Play p;
    // Puts four seconds on the level's clock, the divisor of the score expected below: 50000 * 100
    // / 4 = 1250000.
    p.h.wait(4000);
    p.hit(19);
    p.tap("hita11");
    ASSERT_EQ(p.view(), "z31");
    int ads = p.ads();
    Recorder rec(p.h.root());
    double t0 = p.h.rt().loop.now();
    // the lock's follow-up once solved: its flag, its removal step, the jump
    p.flag("pr", 4) = true;
    // The step acts only once pr4 is set, so the flag goes first. It asks for its interstitial
    // even though item 15 was never picked up here.
    p.s->op("freefn2");
    rec.armed = true;
    p.go("z32");
    rec.armed = false;
    EXPECT_EQ(p.view(), "z32");
    EXPECT_FALSE(p.shown("hita11"));
    EXPECT_EQ(p.frame("door"), 2);
    EXPECT_FALSE(p.shown("backbtn"));
    EXPECT_FALSE(p.h.root().options()->visible());
    ASSERT_EQ(rec.names(), (std::vector<std::string>{"interAdFun", "incFunc", "scoreFunc2", "delay", "interAdFun"}));
    // Starts at 1 because call 0 is the interstitial of the removal step, made before the jump.
    // The completion's own calls must find both buttons already hidden and no loop time passed.
    for (size_t i = 1; i < rec.calls.size(); ++i) {
        EXPECT_FALSE(rec.calls[i].optionsShown) << rec.calls[i].name;
        EXPECT_FALSE(rec.calls[i].backShown) << rec.calls[i].name;
        EXPECT_DOUBLE_EQ(rec.calls[i].at, t0) << rec.calls[i].name;
    }
    EXPECT_EQ(p.h.root().gameScore[2], 50000 * 100 / 4);
    // the completion runs once
    p.go("z32");
    EXPECT_EQ(rec.calls.size(), 5u);
    // Waiting 499 ms and then 1 ms pins the delay to exactly 500 ms from the first entry; the
    // second entry must not restart it.
    p.h.wait(499);
    EXPECT_EQ(p.h.screen(), "addlevel");
    p.h.wait(1);
    EXPECT_EQ(p.h.screen(), "escapepage");
    EXPECT_EQ(rec.names().back(), "gotoScreen escapepage");
    EXPECT_DOUBLE_EQ(rec.calls.back().at, t0 + 500);
    EXPECT_EQ(p.ads(), ads + 2);  // the removal step's and the completion's
}

}  // namespace
