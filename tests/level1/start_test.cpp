// Level start, the part-two entry and the completion step of level 1.
#include "support.h"

namespace {

using l1::Play;

// Adds one for each logged ad call whose text contains "interstitial". The log keeps growing, so a
// test compares two readings rather than relying on an absolute count.
int interstitialCalls(const play::Harness& h) {
    int n = 0;
    for (auto& c : h.ads.calls) n += c.find("interstitial") != std::string::npos;
    return n;
}

TEST(Level1Start, TheClockStartsOncePerSceneNotAgainForPartTwo) {
    Play p;
    auto& root = p.h.root();
    int id = root.tId(1);
    // The interval must be running here, or finding it inactive at the end would prove nothing.
    ASSERT_TRUE(p.h.rt().loop.intervalActive(id));
    p.h.wait(3000);
    // The counter gains one per 1000 ms of harness time, so 3000 ms gives 3.
    EXPECT_EQ(root.timeCount[1], 3);
    // with the interval gone, no later entry may make a new one
    p.h.rt().loop.clearInterval(id);
    ASSERT_TRUE(p.tap("hit2"));
    ASSERT_TRUE(p.tap("back_btn"));
    p.go("pg1");
    p.go("skippage2");
    EXPECT_EQ(p.view(), "pg4");
    p.go("pg5");
    p.go("pg4");
    // A restarted clock would show up as a new id, an active interval or a count above 3 after two
    // more seconds.
    EXPECT_EQ(root.tId(1), id);
    EXPECT_FALSE(p.h.rt().loop.intervalActive(id));
    p.h.wait(2000);
    EXPECT_EQ(root.timeCount[1], 3);
}

TEST(Level1Start, EveryEntryOfPg1HidesOphideAndTheOtherRoomsLeaveIt) {
    Play p;
    auto ophide = p.h.root().ophide();
    EXPECT_FALSE(ophide->visible());
    EXPECT_FALSE(p.s->child("name_mc")->visible());
    EXPECT_FALSE(p.s->child("invent_mc")->visible());
    EXPECT_FALSE(p.s->child("panel_mc1")->visible());
    for (const char* room : {"pg2", "pg3", "pg4", "pg5"}) {
        // Shown again before each room, so a room that hid it would be caught, and the last pass
        // leaves it visible for the pg1 check below.
        ophide->setVisible(true);
        p.go(room);
        EXPECT_TRUE(ophide->visible()) << room;
    }
    p.go("pg1");
    EXPECT_FALSE(ophide->visible());
    // every entry of "pg4" hides the panel cover
    p.s->child("panel_mc1")->setVisible(true);
    p.go("pg4");
    EXPECT_FALSE(p.s->child("panel_mc1")->visible());
}

TEST(Level1Start, ReEnteringPg1EmptiesNoSlot) {
    Play p;
    p.pickAll({1, 2});
    p.go("pg1");
    p.go("pg2");
    p.go("pg1");
    EXPECT_EQ(p.slots(), (std::vector<int>{1, 2}));
}

TEST(Level1Start, Skippage2LandsOnPg4WithEmptySlotsAndPartTwoIconsWired) {
    Play p;
    for (int n = 57; n <= 77; ++n)
        EXPECT_FALSE(p.icon(n)->hasListener(rt::Ev::Down, "inventobj" + std::to_string(n) + "func"));
    p.pickAll({1, 2, 3});
    p.ph(31) = true;
    ASSERT_TRUE(p.tap("obj2"));
    // Read before the jump, to show that part two keeps the same running interval.
    int id = p.h.root().tId(1);
    p.go("skippage2");
    EXPECT_EQ(p.view(), "pg4");
    for (int k = 1; k <= 25; ++k) {
        EXPECT_TRUE(p.strip().isFree(k)) << k;
        EXPECT_EQ(p.strip().objectId(k), 0) << k;
    }
    for (int n = 57; n <= 77; ++n)
        EXPECT_TRUE(p.icon(n)->hasListener(rt::Ev::Down, "inventobj" + std::to_string(n) + "func")) << n;
    EXPECT_TRUE(p.s->flag("gamestart"));
    EXPECT_TRUE(p.s->flag("ini"));
    // nothing else is reset
    EXPECT_TRUE(p.ph(31));
    EXPECT_TRUE(p.s->flag("h", 2));
    // Emptying the slots does not touch the selection: item 2 stays selected and held although no
    // slot has it any more.
    EXPECT_EQ(p.s->selection().selected(), 2);
    EXPECT_EQ(p.h.root().tId(1), id);
    EXPECT_TRUE(p.h.rt().loop.intervalActive(id));
    // part two's items start from slot 1 and are selected by a tap
    p.pick(58);
    EXPECT_EQ(p.strip().refid(58), 1);
    ASSERT_TRUE(p.tap("obj58"));
    EXPECT_TRUE(p.s->flag("h", 58));
    // no control leads back to part one
    ASSERT_TRUE(p.tap("backbut"));
    ASSERT_TRUE(p.tap("back_btn1"));
    EXPECT_EQ(p.view(), "pg4");
}

TEST(Level1Start, PartTwoStartsOnPageZeroWhenALaterPageWasShown) {
    Play p;
    std::vector<rt::Point> base;
    // Places are recorded before any paging. Slots count from 1 and the vector from 0, hence the k
    // - 1 below.
    for (int k = 1; k <= 25; ++k) base.push_back(p.strip().basePlace(k));
    // Seven items are enough to spill past the first page, so next_inv has a page to turn to.
    p.pickAll({1, 2, 3, 4, 5, 6, 7});
    ASSERT_TRUE(p.tap("next_inv"));
    ASSERT_EQ(p.strip().page(), 1);
    p.go("skippage2");
    EXPECT_EQ(p.strip().page(), 0);
    EXPECT_FALSE(p.strip().prevEnabled());
    EXPECT_FALSE(p.strip().nextEnabled());
    for (int k = 1; k <= 25; ++k) {
        EXPECT_DOUBLE_EQ(p.strip().basePlace(k).x, base[static_cast<size_t>(k - 1)].x) << k;
        EXPECT_DOUBLE_EQ(p.strip().basePlace(k).y, base[static_cast<size_t>(k - 1)].y) << k;
    }
    p.pick(57);
    // The first item of part two must sit at slot 1's unpaged height; a leftover page offset would
    // shift it.
    EXPECT_DOUBLE_EQ(p.icon(57)->y(), base[0].y);
}

TEST(Level1Completion, TheStepRunsOnceAndTheLevelCompleteScreenFollows500msLater) {
    Play p;
    // Four seconds on the clock give the divisor of the score: 50000 * 100 / 4 = 1250000.
    p.h.wait(4000);
    p.ph(69) = true;
    p.go("pg4");
    ASSERT_TRUE(p.tap("hit8"));
    ASSERT_EQ(p.view(), "s59");
    // Taken after the navigation, so only calls made by the completion step count.
    int ads = interstitialCalls(p.h);
    p.s->completionStep();
    EXPECT_TRUE(p.s->flag("w1"));
    EXPECT_FALSE(p.backShown());
    EXPECT_FALSE(p.h.root().options()->visible());
    EXPECT_EQ(interstitialCalls(p.h), ads + 1);
    EXPECT_EQ(p.h.store->get("timeCount1"), 4);
    EXPECT_FALSE(p.h.store->get("gameScore1"));  // incFunc runs before the score
    EXPECT_EQ(p.h.root().gameScore[1], 50000 * 100 / 4);
    EXPECT_FALSE(p.h.rt().loop.intervalActive(p.h.root().tId(1)));
    // the exit clip shows its last frame again on a later entry: nothing runs twice
    p.s->completionStep();
    EXPECT_EQ(interstitialCalls(p.h), ads + 1);
    // Virtual time makes the boundary exact: at 499 ms the level is still shown, and one more
    // millisecond changes the screen.
    p.h.wait(499);
    EXPECT_EQ(p.h.screen(), "addlevel");
    p.h.wait(1);
    EXPECT_EQ(p.h.screen(), "escapepage");
}

}  // namespace
