// Level 9's scene: where every hotspot of the room leads and where back leads from every view
// (written out here, not read from the level's tables), the level start 100 ms after each entry
// of the room, the back button on the room, and the edge cases of the scene.
#include <string>
#include <vector>

#include "support.h"

namespace {

using l9::Play;

TEST(Level9Scene, EveryHotspotOfTheRoomOpensItsViewAndBackLeadsHome) {
    const std::vector<std::pair<int, std::string>> hotspots = {
        {1, "zoom1"},   {2, "zoom2"},   {3, "zoom4"},   {4, "zoom5"},   {5, "zoom5"},   {6, "zoom8"},   {7, "zoom11"},
        {8, "zoom13"},  {9, "zoom18"},  {10, "zoom21"}, {11, "zoom24"}, {12, "zoom29"}, {13, "zoom31"}, {14, "zoom34"},
        {15, "zoom35"}, {16, "zoom36"}, {17, "zoom37"}, {18, "zoom40"}, {19, "zoom6"},
    };
    Play p;
    for (auto& [n, view] : hotspots) {
        p.hit(n);
        EXPECT_EQ(p.view(), view) << "hit" << n;
        EXPECT_TRUE(p.shown("back_btn")) << view;
        p.back();
        EXPECT_EQ(p.view(), "bg1") << view;
        EXPECT_FALSE(p.shown("back_btn"));
    }
    EXPECT_TRUE(p.s->backStack().stack().empty());
}

// Every close-up pushes its own parent, however it was entered.
TEST(Level9Scene, EachViewGoesBackToItsParent) {
    const std::vector<std::pair<std::string, std::string>> parents = {
        {"zoom1", "bg1"},     {"zoom2", "bg1"},    {"zoom3", "zoom4"},   {"zoom4", "bg1"},    {"zoom5", "bg1"},
        {"zoom6", "bg1"},     {"zoom7", "zoom5"},  {"zoom8", "bg1"},     {"zoom10", "zoom5"}, {"zoom11", "bg1"},
        {"zoom12", "zoom11"}, {"zoom13", "bg1"},   {"zoom18", "bg1"},    {"zoom20", "zoom5"}, {"zoom21", "bg1"},
        {"zoom24", "bg1"},    {"zoom26", "zoom5"}, {"zoom27", "zoom26"}, {"zoom29", "bg1"},   {"zoom31", "bg1"},
        {"zoom33", "zoom31"}, {"zoom34", "bg1"},   {"zoom35", "bg1"},    {"zoom36", "bg1"},   {"zoom37", "bg1"},
        {"zoom38", "zoom37"}, {"zoom40", "bg1"},
    };
    EXPECT_EQ(parents.size() + 1, 28u);  // and the room
    for (auto& [view, parent] : parents) {
        Play p;
        p.go("zoom33");  // a label left below on the stack, as by a jump
        p.go(view);
        EXPECT_TRUE(p.shown("back_btn")) << view;
        p.back();
        EXPECT_EQ(p.view(), parent) << view;
    }
}

// The level start runs 100 ms after every entry of the room: the first starts clock 9 and sets
// up the strip; a later one keeps both and only hides the blocker again.
TEST(Level9Scene, ALaterEntryOfTheRoomStartsNoSecondClockAndKeepsTheStrip) {
    Play p;
    auto& root = p.h.root();
    EXPECT_FALSE(p.blocked());
    EXPECT_FALSE(root.ophide()->visible());
    EXPECT_FALSE(p.nextOn());
    EXPECT_FALSE(p.prevOn());
    EXPECT_DOUBLE_EQ(p.s->child("next_inv")->alpha(), 0.58);
    p.give({6, 15});
    p.hit(1);
    p.back();
    p.s->child("panel_stop_mc")->setVisible(true);
    p.s->jumpTo("bg1");
    p.h.settle();
    p.wait(99);
    EXPECT_TRUE(p.blocked());
    p.wait(1);
    EXPECT_FALSE(p.blocked());
    EXPECT_EQ(p.slots(), (std::vector<int>{6, 15}));
    long long before = root.timeCount[9];
    p.wait(3000);
    EXPECT_EQ(root.timeCount[9], before + 3);
}

// The first 100 ms of the level nothing can be pressed: the blocker lies over the room until the
// strip is set up.
TEST(Level9Scene, NothingAnswersBeforeTheLevelStart) {
    fixtures::LevelPlay<levels::TemplateScene> p(9);
    EXPECT_TRUE(p.shown("panel_stop_mc"));
    EXPECT_FALSE(p.h.tap("level9.hit1"));
    p.h.wait(100);
    EXPECT_TRUE(p.h.tap("level9.hit1"));
    p.h.settle();
    EXPECT_EQ(p.view(), "zoom1");
}

TEST(Level9Scene, EdgeCases) {
    {
        SCOPED_TRACE("the desk's lock solved: its follow-up shows the desk, whose back leads home");
        Play p;
        p.hit(4);
        p.tap("zss3");
        EXPECT_EQ(p.view(), "zoom10");
        p.s->flag("open", 1) = true;
        p.s->op("freefun1");
        p.s->jumpTo("zoom5");
        p.h.settle();
        EXPECT_FALSE(p.shown("zss3"));
        EXPECT_EQ(p.frame("table.cu1"), 2);
        p.back();
        EXPECT_EQ(p.view(), "bg1");
    }
    {
        SCOPED_TRACE("the gap of the stone face seen from the shelf: back leads to the shelf's side");
        Play p;
        p.set({"use6"});
        p.hit(6);
        EXPECT_EQ(p.frame("place6"), 5);
        p.tap("place6.zss5");
        EXPECT_EQ(p.view(), "zoom12");
        EXPECT_TRUE(p.flag("use", 32));
        p.back();
        EXPECT_EQ(p.view(), "zoom11");
    }
    {
        SCOPED_TRACE("the back button shown on the room (by the door): back to the stack's last label, or nothing");
        Play p;
        p.hit(2);
        p.s->jumpTo("bg1");  // left by a jump: "bg1" stays on the stack
        p.h.settle();
        p.s->child("back_btn")->setVisible(true);
        p.back();
        EXPECT_EQ(p.view(), "bg1");
        EXPECT_TRUE(p.s->backStack().stack().empty());
        p.s->child("back_btn")->setVisible(true);
        p.back();
        EXPECT_EQ(p.view(), "bg1");
        EXPECT_DOUBLE_EQ(p.s->child("back_btn")->alpha(), 1);
    }
    {
        SCOPED_TRACE("the left cupboard door open and emptied: its lock's hotspot hidden");
        Play p;
        p.set({"open4", "th7"});
        p.hit(3);
        EXPECT_EQ(p.frame("cub"), 3);
        EXPECT_FALSE(p.shown("zss1"));
    }
    {
        SCOPED_TRACE("the card of the marks: taken only once all three are turned, in any order");
        Play p;
        p.hit(14);
        for (const char* mark : {"ic3", "ic1", "ic3"}) {
            p.tap(mark);
            p.tap("thing26");
            EXPECT_FALSE(p.flag("th", 26)) << mark;
        }
        EXPECT_EQ(p.frame("ic1"), 2);
        EXPECT_EQ(p.frame("ic2"), 1);
        p.tap("ic2");
        p.tap("thing26");
        EXPECT_TRUE(p.flag("th", 26));
        EXPECT_FALSE(p.shown("thing26"));
        p.back();
        p.hit(14);
        EXPECT_FALSE(p.shown("thing26"));
        EXPECT_EQ(p.frame("ic2"), 2);
    }
}

}  // namespace
