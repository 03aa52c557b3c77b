// Level 4's scene: its navigation hotspots, the back stack from every close-up, one clock, and
// the way out: "z28" pushes and wires the back button as any close-up, and completes only once
// the exit door is open.
#include "../shell/recorder.h"
#include "support.h"

namespace {

using l4::Play;

// The room's hotspots and the views they open, as the level's table gives them.
const std::vector<std::pair<int, std::string>> kNavigation = {
    {1, "z1"},   {2, "z2"},   {3, "z3"},   {4, "z5"},   {5, "z6"},   {6, "z7"},   {7, "z9"},   {8, "z13"},  {9, "z14"},
    {10, "z15"}, {11, "z16"}, {12, "z18"}, {13, "z20"}, {14, "z22"}, {15, "z24"}, {16, "z26"}, {17, "z27"}, {18, "z25"},
};

TEST(Level4Scene, EachHotspotOpensItsViewAndBackLeadsToTheRoom) {
    Play p;
    for (auto& [hit, view] : kNavigation) {
        SCOPED_TRACE(view);
        p.hit(hit);
        EXPECT_EQ(p.view(), view);
        EXPECT_TRUE(p.shown("backbtn"));
        EXPECT_EQ(p.stack(), std::vector<std::string>{"bg1"});
        p.back();
        EXPECT_EQ(p.view(), "bg1");
        EXPECT_TRUE(p.stack().empty());
    }
}

// The close-ups behind another close-up, each reached by its way in: back leads to the room,
// not to the view whose hotspot led there, however many "bg1" the stack holds by then.
TEST(Level4Scene, BackFromTheDeeperCloseUpsLeadsToTheRoom) {
    struct Case {
        const char* view;
        std::vector<const char*> flags;  // what opens the way in
        int hit;
        const char* way;
    } cases[] = {
        {"z4", {}, 3, "box.hita1"}, {"z8", {"open21"}, 6, "blood.hita2"},
        {"z10", {}, 7, "hita4"},    {"z11", {}, 7, "hita3"},
        {"z17", {}, 11, "hita5"},   {"z19", {"open19"}, 12, "clue.hita6"},
        {"z21", {}, 13, "hita7"},   {"z23", {"open1"}, 14, "dress.hita11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        Play p;
        for (const char* f : c.flags) p.set({f});
        p.hit(c.hit);
        p.tap(c.way);
        EXPECT_EQ(p.view(), c.view);
        EXPECT_EQ(p.stack(), (std::vector<std::string>{"bg1", "bg1"}));
        p.back();
        EXPECT_EQ(p.view(), "bg1");
        // one "bg1" is left: the next close-up pushes another, and back still leads to the room
        p.hit(1);
        EXPECT_EQ(p.stack(), (std::vector<std::string>{"bg1", "bg1"}));
        p.back();
        EXPECT_EQ(p.view(), "bg1");
    }
}

TEST(Level4Scene, TheRoomEnteredManyTimesRunsOneClock) {
    Play p;
    long long start = p.h.root().timeCount[4];
    for (int i = 0; i < 10; ++i) {
        p.hit(1 + i % 18);
        p.back();
    }
    p.wait(5000);
    EXPECT_EQ(p.h.root().timeCount[4], start + 5);
    EXPECT_EQ(p.h.rt().loop.activeIntervals(), 1);
}

using Recorder = fixtures::TemplateRecorder;

TEST(Level4Scene, TheViewBehindTheShutDoorIsAPlainCloseUp) {
    Play p;
    Recorder rec(p.h.root());
    p.go("z28");
    EXPECT_EQ(p.stack(), std::vector<std::string>{"bg1"});
    EXPECT_TRUE(p.shown("backbtn"));
    EXPECT_EQ(p.frame("door"), 1);
    EXPECT_TRUE(p.h.root().options()->visible());
    p.back();
    EXPECT_EQ(p.view(), "bg1");
    p.wait(1000);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(p.h.screen(), "addlevel");
}

// Item 9 in the exit's keyhole: the door's chain keeps the player in the view, opens it 400 ms
// later and shows "z28" 200 ms after; there the still door hides the back button, then the
// completion in its order, and 500 ms later the level-complete screen.
TEST(Level4Scene, TheOpenDoorLeadsToTheCompletionInItsOrder) {
    Play p;
    p.wait(3000);
    p.give({9});
    p.hit(17);
    int ads = p.ads();
    Recorder rec(p.h.root());
    p.use(9, "hits11");
    EXPECT_FALSE(p.holds(9));
    EXPECT_EQ(p.frame("door"), 2);
    EXPECT_FALSE(p.shown("backbtn"));
    EXPECT_EQ(rec.names(), std::vector<std::string>{"interAdFun"});
    p.wait(400);
    EXPECT_TRUE(p.flag("open", 27));
    EXPECT_EQ(p.view(), "z27");
    double t0 = p.h.rt().loop.now() + 200;
    rec.armed = true;
    p.wait(200);
    rec.armed = false;
    ASSERT_EQ(p.view(), "z28");
    EXPECT_EQ(p.frame("door"), 2);
    EXPECT_FALSE(p.shown("backbtn"));
    EXPECT_FALSE(p.h.root().options()->visible());
    ASSERT_EQ(rec.names(), (std::vector<std::string>{"interAdFun", "incFunc", "scoreFunc4", "delay", "interAdFun"}));
    for (size_t i = 1; i < rec.calls.size(); ++i) {
        EXPECT_FALSE(rec.calls[i].optionsShown) << rec.calls[i].name;
        EXPECT_FALSE(rec.calls[i].backShown) << rec.calls[i].name;
        EXPECT_DOUBLE_EQ(rec.calls[i].at, t0) << rec.calls[i].name;
    }
    EXPECT_EQ(p.h.root().gameScore[4], 50000 * 100 / 3);
    p.wait(499);
    EXPECT_EQ(p.h.screen(), "addlevel");
    p.wait(1);
    EXPECT_EQ(p.h.screen(), "escapepage");
    EXPECT_EQ(p.ads(), ads + 2);
}

// Options opened during the door's chain: the chain goes on under the panel and completes; the
// clock, stopped by the score, stays stopped whether the panel closes before the level-complete
// screen or is still open then, and that screen shows without the panel.
TEST(Level4Scene, OptionsOpenedDuringTheDoorsChainLeaveTheClockStopped) {
    for (bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed after the score" : "still open");
        Play p;
        p.wait(2000);
        p.give({9});
        p.hit(17);
        p.use(9, "hits11");
        ASSERT_TRUE(p.h.tap("options"));
        p.h.settle();
        long long at = p.h.root().timeCount[4];
        p.wait(600);
        EXPECT_EQ(p.view(), "z28");
        EXPECT_GT(p.h.root().gameScore[4], 0);
        if (closed) {
            ASSERT_TRUE(p.h.tap("closeOp"));
        }
        p.wait(500);
        EXPECT_EQ(p.h.screen(), "escapepage");
        EXPECT_FALSE(p.h.findShown("closeOp"));
        EXPECT_FALSE(p.h.findShown("stopPanel"));
        p.wait(3000);
        EXPECT_EQ(p.h.root().timeCount[4], at);
        EXPECT_EQ(p.h.rt().loop.activeIntervals(), 0);
    }
}

}  // namespace
