// Level 9's clips on its views: each chain's frames at their times from the use that starts it,
// with the blocker over the scene from its first step to its last; a chain cut short by leaving
// its view, restored from its flag at the next entry; the drawers of the desk; the way out.
#include <string>
#include <vector>

#include "support.h"

namespace {

using l9::Play;

struct Beat {
    double atMs;   // from the use
    int frame;     // the clip's frame then
    bool blocked;  // the blocker over the scene then
};

struct ChainCase {
    const char* name;
    std::vector<int> held;
    std::vector<const char*> flags;
    const char* view;
    int item;
    const char* target;
    const char* clip;  // a path from the scene
    std::vector<Beat> beats;
};

TEST(Level9Clips, EachChainAtItsTimes) {
    const std::vector<ChainCase> cases = {
        {"wall lever",
         {12},
         {},
         "zoom1",
         12,
         "place1.hitstobj1",
         "place1",
         {{0, 2, true}, {299, 2, true}, {300, 3, true}, {600, 4, false}}},
        {"winch",
         {25},
         {},
         "zoom20",
         25,
         "place4.hitstobj4",
         "place4",
         {{0, 2, true}, {200, 3, true}, {1800, 11, true}, {1999, 11, true}, {2000, 12, false}}},
        {"music box",
         {21},
         {},
         "zoom7",
         21,
         "place5.hitstobj5",
         "place5",
         {{0, 2, false}, {299, 2, false}, {300, 3, false}}},
        {"stone face",
         {24},
         {},
         "zoom8",
         24,
         "place6.hitstobj6",
         "place6",
         {{0, 2, true}, {300, 3, true}, {600, 4, true}, {899, 4, true}, {900, 5, false}}},
        {"clockwork",
         {11},
         {"use12"},
         "zoom36",
         11,
         "hitstobj12",
         "place12",
         {{0, 36, false}, {300, 37, false}, {600, 38, false}}},
        {"cask, the tap",
         {15},
         {"use1"},
         "zoom31",
         15,
         "baral.hitstobj9",
         "baral",
         {{0, 3, false}, {200, 4, false}, {400, 5, false}, {600, 6, false}}},
        {"cask, the crank",
         {25},
         {"use1", "use30"},
         "zoom31",
         25,
         "baral.hitstobj10",
         "baral",
         {{0, 7, true}, {200, 8, true}, {399, 8, true}, {400, 9, false}}},
    };
    for (const ChainCase& c : cases) {
        Play p;
        for (int n : c.held) p.give({n});
        for (const char* f : c.flags) p.set({f});
        p.go(c.view);
        p.use(c.item, c.target);
        double at = 0;
        for (const Beat& b : c.beats) {
            p.wait(b.atMs - at);
            at = b.atMs;
            std::string when = std::string(c.name) + " at " + std::to_string(static_cast<int>(at)) + " ms";
            EXPECT_EQ(p.frame(c.clip), b.frame) << when;
            EXPECT_EQ(p.blocked(), b.blocked) << when;
        }
        EXPECT_EQ(p.view(), c.view) << c.name;
    }
}

// The sockets play their frames 2 to 32 behind the blocker at the frame rate; the wall lever's
// chain ends with the view under the hatch, where the cask stands on frame 2.
TEST(Level9Clips, TheSocketsAndTheHatch) {
    {
        Play p;
        p.piece(17, {17, 18, 19});
        p.go("zoom24");
        p.use(17, "place8.hitstobj8");
        EXPECT_TRUE(p.blocked());
        p.h.frames(29);
        EXPECT_TRUE(p.blocked());
        EXPECT_EQ(p.frame("place8"), 31);
        p.h.frames(1);
        EXPECT_EQ(p.frame("place8"), 32);
        EXPECT_FALSE(p.blocked());
        p.h.frames(5);
        EXPECT_EQ(p.frame("place8"), 32);
    }
    {
        Play p;
        p.give({12});
        p.go("zoom1");
        p.use(12, "place1.hitstobj1");
        p.wait(899);
        EXPECT_EQ(p.view(), "zoom1");
        p.wait(1);
        EXPECT_EQ(p.view(), "zoom31");
        EXPECT_EQ(p.frame("baral"), 2);
        EXPECT_TRUE(p.shown("baral.hitstobj9"));
        p.back();
        EXPECT_EQ(p.view(), "bg1");
    }
}

// A chain cut short by leaving its view: the next entry shows the place on its last frame (its
// flag was set by the use), the lever's jump does not come, the blocker is down.
TEST(Level9Clips, AChainCutShortIsRestoredFromItsFlag) {
    struct Cut {
        const char* name;
        std::vector<int> held;
        std::vector<const char*> flags;
        const char* view;
        int item;
        const char* target;
        const char* clip;
        int last;
    };
    const std::vector<Cut> cases = {
        {"wall lever", {12}, {}, "zoom1", 12, "place1.hitstobj1", "place1", 5},
        {"winch", {25}, {}, "zoom20", 25, "place4.hitstobj4", "place4", 12},
        {"stone face", {24}, {}, "zoom8", 24, "place6.hitstobj6", "place6", 5},
        {"cask", {25}, {"use1", "use30"}, "zoom31", 25, "baral.hitstobj10", "baral", 9},
    };
    for (const Cut& c : cases) {
        Play p;
        for (int n : c.held) p.give({n});
        for (const char* f : c.flags) p.set({f});
        p.go(c.view);
        p.use(c.item, c.target);
        p.wait(100);
        p.go("bg1");
        EXPECT_FALSE(p.blocked()) << c.name;
        p.wait(3000);
        EXPECT_EQ(p.view(), "bg1") << c.name;
        p.go(c.view);
        EXPECT_EQ(p.frame(c.clip), c.last) << c.name;
        EXPECT_FALSE(p.blocked()) << c.name;
    }
}

TEST(Level9Clips, EdgeCases) {
    {
        SCOPED_TRACE("the lower drawer pulled while the upper shows its wedge: the wedge hidden until the next entry");
        Play p;
        p.set({"open1"});
        p.hit(4);
        EXPECT_EQ(p.frame("table.cu1"), 2);
        p.tap("table.cu2.zs");
        EXPECT_EQ(p.frame("table.cu1"), 3);
        EXPECT_EQ(p.frame("table.cu2"), 2);
        EXPECT_TRUE(p.flag("open", 5));
        EXPECT_FALSE(p.flag("th", 10));
        p.back();
        p.hit(4);
        EXPECT_EQ(p.frame("table.cu1"), 2);
        p.tap("table.cu1.thing10");
        EXPECT_TRUE(p.strip().holds(10));
    }
    {
        SCOPED_TRACE("the crank on the winch: the shard 2000 ms later, the crank kept, the winch takes it no more");
        Play p;
        p.give({25});
        p.go("zoom20");
        p.use(25, "place4.hitstobj4");
        p.wait(2000);
        EXPECT_TRUE(p.shown("place4.thing17"));
        EXPECT_TRUE(p.strip().holds(25));
        EXPECT_EQ(p.h.findShown("place4.hitstobj4"), nullptr);
    }
    {
        SCOPED_TRACE("the way out takes one click");
        Play p;
        p.set({"use20", "use21", "l6"});
        p.go("zoom40");
        auto& root = p.h.root();
        p.wait(2000);
        long long seconds = root.timeCount[9];
        EXPECT_GT(seconds, 0);
        int ads = p.ads();
        p.tap("fdoor.exitdoor.zss33");
        EXPECT_EQ(p.frame("fdoor.exitdoor"), 33);
        EXPECT_FALSE(root.options()->visible());
        EXPECT_GT(root.gameScore[9], 0);
        EXPECT_EQ(p.h.findShown("fdoor.exitdoor.zss33"), nullptr);
        p.s->op("exitfun");  // once per scene, however it is asked
        p.wait(3000);
        EXPECT_EQ(root.timeCount[9], seconds);  // the clock stopped at the click
        EXPECT_EQ(p.h.screen(), "scorepage");
        EXPECT_EQ(p.ads(), ads);
    }
}

}  // namespace
