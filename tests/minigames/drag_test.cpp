// Drag tools and touch targets on the kinds' scene: the wand with its two proxies, a candle
// that keeps the wand on the pointer, points that park when touched.
#include <gtest/gtest.h>

#include "tests/minigames/kinds_support.h"

namespace {

using kinds::Play;

// Stage points of the scene (see kinds.json).
constexpr const char* kCandle = "move 400 220\n";  // the candle's wick
constexpr const char* kPoint1 = "move 250 300\n";
constexpr const char* kPoint2 = "move 550 300\n";
constexpr const char* kParked = "move 400 100\n";  // where touched points wait
constexpr const char* kAway = "move 700 560\n";

struct Wand : Play {
    Wand() { give({7, 3}); }  // the wand behind another item, so its removal shows compaction
    void expectNothingCarried(const char* when) {
        EXPECT_EQ(dragging(), nullptr) << when;
        for (const char* p : {"wand", "wand1"}) EXPECT_FALSE(shown(p)) << p << " " << when;
    }
};

TEST(DragTool, ElsewhereThePressOnlySelects) {
    Wand p;
    p.script("down obj3\nmove 600 500\nup\n");
    EXPECT_EQ(p.dragging(), nullptr);
    EXPECT_TRUE(p.iconShown(3));
    EXPECT_EQ(p.s->selection().selected(), 3);
    // "z5" also needs its flag
    p.enter("z5");
    p.script(std::string("down obj3\n") + kPoint1 + "up\n");
    EXPECT_TRUE(p.iconShown(3));
    EXPECT_FALSE(p.flag("s", 2));
}

TEST(DragTool, PressDragsTheProxyCentredAndAReleaseAnywhereGivesTheIconBack) {
    Wand p;
    p.enter("z4");
    p.script("down obj3\n");
    EXPECT_FALSE(p.iconShown(3));
    EXPECT_EQ(p.s->selection().selected(), 3);  // the same press selects it
    EXPECT_TRUE(p.shown("wand"));
    EXPECT_EQ(p.dragging(), p.at("wand").get());
    p.script(kAway);
    EXPECT_EQ(kinds::centreOf(*p.at("wand")), "700.000000 560.000000");
    // a release over empty floor, far from the proxy's place in the layout
    p.script("up\n");
    p.expectNothingCarried("after the release");
    EXPECT_TRUE(p.iconShown(3));
    EXPECT_FALSE(p.flag("s", 4));
}

TEST(DragTool, TheCandleKeepsTheWandOnThePointerUntilItsOwnEnd) {
    Wand p;
    p.enter("z4");
    p.script(std::string("down obj3\n") + kCandle);
    EXPECT_TRUE(p.flag("s", 4));
    // the handlers are gone but the wand stays on the pointer
    p.script(kAway);
    EXPECT_EQ(kinds::centreOf(*p.at("wand")), "700.000000 560.000000");
    p.script(std::string("up\n") + kCandle + "up\n");
    EXPECT_TRUE(p.shown("wand"));
    EXPECT_FALSE(p.iconShown(3));
    p.script("wait 199\n");
    EXPECT_EQ(p.frame("candle"), 1);
    p.script("wait 1\n");
    EXPECT_EQ(p.frame("candle"), 2);
    p.script("wait 200\n");
    EXPECT_TRUE(p.flag("open", 5));
    EXPECT_TRUE(p.shown("wand"));
    p.script("wait 99\n");
    EXPECT_TRUE(p.shown("wand"));
    p.script("wait 1\n");
    p.expectNothingCarried("500 ms after the candle");
    EXPECT_TRUE(p.iconShown(3));
    EXPECT_TRUE(p.holds(3));
}

TEST(DragTool, LeavingTheCandlesViewLeavesItUnlitButTheWandComesBack) {
    Wand p;
    p.enter("z4");
    p.script(std::string("down obj3\n") + kCandle + "up\nwait 100\n");
    p.enter("bg1");
    p.script("wait 400\n");
    EXPECT_FALSE(p.flag("open", 5));
    p.expectNothingCarried("after leaving");
    EXPECT_TRUE(p.iconShown(3));
    // the next visit finds it unlit, and the wand lights it again
    p.enter("z4");
    EXPECT_EQ(p.frame("candle"), 1);
    p.script(std::string("down obj3\n") + kCandle + "up\nwait 500\n");
    EXPECT_TRUE(p.flag("open", 5));
    p.expectNothingCarried("after the second candle");
}

TEST(DragTool, ATouchedPointParksAndTouchedAgainEndsTheDragWithoutProgress) {
    Wand p;
    p.s->flag("open", 6) = true;
    p.enter("z5");
    p.script(std::string("down obj3\n") + kPoint1);
    EXPECT_TRUE(p.flag("s", 2));
    EXPECT_EQ(p.frame("ring.e1"), 2);
    EXPECT_EQ(kinds::centreOf(*p.at("ring.hit1")), "400.000000 100.000000");
    p.expectNothingCarried("after a point");
    EXPECT_TRUE(p.iconShown(3));
    // more moves of that gesture change nothing; the release neither
    p.script(std::string(kPoint2) + "up\n");
    EXPECT_FALSE(p.flag("s", 3));
    // over the parking place: the parked point is touched again
    p.s->flag("s", 2) = false;
    p.script(std::string("down obj3\n") + kParked + kPoint2 + "up\n");
    EXPECT_TRUE(p.flag("s", 2));
    EXPECT_FALSE(p.flag("s", 3));
    p.expectNothingCarried("after the parked point");
    p.script(std::string("down obj3\n") + kPoint2 + "up\n");
    EXPECT_TRUE(p.flag("s", 3));
    EXPECT_EQ(p.frame("ring"), 2);  // both points: the ring's own check
    EXPECT_TRUE(p.holds(3));        // the candle is still to do
}

// Either order uses the wand up after its last touch; the pointer never keeps it.
TEST(DragTool, TheWandGoesAfterTheLastTouchInEitherOrder) {
    struct Case {
        const char* what;
        bool candleFirst;
    } cases[] = {{"candle first", true}, {"points first", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wand p;
        p.s->flag("open", 6) = true;
        auto candle = [&] {
            p.enter("z4");
            p.script(std::string("down obj3\n") + kCandle);
        };
        auto points = [&] {
            p.enter("z5");
            p.script(std::string("down obj3\n") + kPoint1 + "up\ndown obj3\n" + kPoint2 + "up\n");
        };
        if (c.candleFirst) {
            candle();
            p.script("up\nwait 500\n");
            EXPECT_TRUE(p.iconShown(3));
            points();
            // the last point shows the icon and then uses the wand up
            EXPECT_FALSE(p.holds(3));
            p.expectNothingCarried("after the last point");
        } else {
            points();
            EXPECT_TRUE(p.holds(3));
            candle();
            EXPECT_FALSE(p.holds(3));  // at the touch
            EXPECT_TRUE(p.shown("wand"));
            p.script("up\nwait 500\n");
            p.expectNothingCarried("500 ms after the candle");
        }
        EXPECT_FALSE(p.iconShown(3));
        EXPECT_EQ(p.slots(), std::vector<int>{7});
        p.script("wait 1000\n");
        EXPECT_FALSE(p.iconShown(3));
    }
}

}  // namespace

namespace {

// Every way a drag ends leaves nothing on the pointer, played as the scripts play it.
TEST(DragTool, AfterEveryEndThePointerCarriesNothing) {
    struct Case {
        const char* what;
        const char* view;
        std::vector<std::pair<const char*, int>> flags;  // set first (family "s" or "open")
        int count4;
        const char* script;
    } cases[] = {
        {"a release", "z4", {}, 0, "drag obj3 700 560\n"},
        {"a release over the room", "bg1", {}, 0, "drag obj2 300 300\n"},
        {"a no-go touch", "bg1", {}, 0, "tap obj4\nwait 500\ndown obj2\nmove 745 400\n"},
        {"the sweep's end", "z1", {{"s", 1}, {"s", 6}, {"s", 7}}, 0, "down obj1\nmove 400 225\nwait 200\n"},
        {"the stir's end", "bg1", {}, 19, "down obj2\nmove 320 300\nwait 50\n"},
        {"a point", "z5", {{"open", 6}}, 0, "down obj3\nmove 250 300\n"},
        {"the candle, its time after", "z4", {}, 0, "drag obj3 400 220\nwait 500\n"},
        {"the candle using the wand up", "z4", {{"s", 2}, {"s", 3}}, 0, "down obj3\nmove 400 220\nwait 500\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play p;
        p.give({1, 2, 3, 4});
        for (auto [family, n] : c.flags) p.s->flag(family, n) = true;
        p.s->counter("count4") = c.count4;
        p.enter(c.view);
        p.script(c.script);
        EXPECT_EQ(p.dragging(), nullptr);
        for (const char* proxy : {"stick", "wand", "wand1", "pan1_mc.cap.stick1"})
            EXPECT_FALSE(p.shown(proxy)) << proxy;
        p.script("move 100 600\nmove 120 620\nup\n");
        EXPECT_EQ(p.dragging(), nullptr);
    }
}

}  // namespace
