// Level 5's scene: its navigation, the back stack from every close-up, the level start, the
// brush handed out by the back button, the way out as a passage with its completion, and the
// view restore as a table.
#include "../shell/recorder.h"
#include "support.h"

namespace {

using l5::Play;

// The navigation table, written down apart from the level's rows.
TEST(Level5Scene, EachRoomHotspotAnswersAClickWithItsView) {
    Play p;
    const std::vector<std::pair<int, std::string>> table = {
        {1, "z1"},  {2, "z2"},  {3, "z5"},   {4, "z6"},   {5, "z7"},   {6, "z9"},   {7, "z10"},
        {8, "z13"}, {9, "z14"}, {10, "z15"}, {11, "z16"}, {12, "z17"}, {13, "z18"}, {14, "z19"},
    };
    for (auto& [hit, view] : table) {
        ASSERT_TRUE(p.h.down("level5.hit" + std::to_string(hit)));
        p.h.settle();
        EXPECT_EQ(p.view(), "bg1") << hit;  // a click, not a press
        p.h.up();
        p.h.settle();
        EXPECT_EQ(p.view(), view) << hit;
        p.back();
        EXPECT_EQ(p.view(), "bg1") << hit;
    }
}

// The deeper views (a lock's, the cell slots) lead back to the room too, not to the view they
// were opened from, and the room entered again starts no second clock.
TEST(Level5Scene, TheBackButtonLeadsToTheRoomFromEveryDeeperView) {
    Play p;
    int clock = p.h.root().tId(5);
    struct Case {
        int hit;
        const char* hotspot;
        const char* view;
    };
    size_t left = 0;  // the stack is never trimmed: each deeper view leaves one "bg1" behind
    for (const Case& c :
         {Case{2, "hita3", "z4"}, Case{2, "hita4", "z3"}, Case{5, "hita5", "z8"}, Case{7, "hita1", "z11"}}) {
        p.h.root().ophide()->setVisible(true);
        p.hit(c.hit);
        p.tap(c.hotspot);
        ASSERT_EQ(p.view(), c.view);
        EXPECT_EQ(p.stack(), std::vector<std::string>(left + 2, "bg1")) << c.view;
        ++left;
        p.back();
        EXPECT_EQ(p.view(), "bg1") << c.view;
        EXPECT_FALSE(p.h.root().ophide()->visible()) << c.view;
    }
    EXPECT_EQ(p.h.root().tId(5), clock);
    long long t0 = p.h.root().timeCount[5];
    p.h.wait(3000);
    EXPECT_EQ(p.h.root().timeCount[5], t0 + 3);
}

// The brush is due once the sphere is struck; the first back press stores it, wherever it is
// made, and no later one. Before that its icon is nowhere to be pressed.
TEST(Level5Scene, TheFirstBackPressAfterTheSphereHandsOutTheBrushOnce) {
    Play p;
    p.hit(4);
    p.back();
    EXPECT_FALSE(p.strip().holds(14));
    p.hit(4);
    p.give({1});
    p.dragOnto(1, "stick", "ball.hitr");
    p.h.wait(50);
    ASSERT_TRUE(p.s->flagSet("open", 8));
    EXPECT_FALSE(p.icon(14)->visible());
    EXPECT_FALSE(p.h.findShown("obj14"));
    p.back();
    EXPECT_EQ(p.slots(), std::vector<int>{14});
    EXPECT_TRUE(p.icon(14)->visible());
    EXPECT_FALSE(p.s->flagSet("temp", 14));
    for (int hit : {4, 2}) {
        p.hit(hit);
        p.back();
    }
    EXPECT_EQ(p.slots(), std::vector<int>{14});
}

// The way out pushes nothing, shows no back button and completes on its entry: options hidden,
// incFunc, the score, the delay, an interstitial, in that order; the level-complete screen 500 ms
// later. It completes once.
TEST(Level5Scene, TheWayOutCompletesOnceOnEntry) {
    Play p;
    p.h.wait(2000);  // a score needs a second on the clock
    int ads = p.ads();
    fixtures::Recorder rec(p.h.root());
    p.go("z20");
    EXPECT_TRUE(p.stack().empty());
    EXPECT_FALSE(p.h.findShown("backbtn"));
    EXPECT_FALSE(p.h.root().options()->visible());
    EXPECT_EQ(rec.names(), (std::vector<std::string>{"incFunc", "scoreFunc5", "interAdFun"}));
    for (auto& c : rec.calls) EXPECT_FALSE(c.optionsShown) << c.name;
    EXPECT_GT(p.h.root().gameScore[5], 0);
    p.go("z20");
    EXPECT_EQ(rec.calls.size(), 3u);
    EXPECT_EQ(p.ads(), ads + 1);
    p.h.wait(499);
    EXPECT_EQ(p.h.screen(), "addlevel");
    p.h.wait(1);
    EXPECT_EQ(p.h.screen(), "escapepage");
}

// The options panel opened while the exit opens: the level completes behind it, the clock
// stays stopped after the score, and the level-complete screen shows without the panel.
TEST(Level5Scene, OptionsOpenedDuringTheExitsChainLeaveTheClockStopped) {
    Play p;
    p.s->flag("open", 19) = true;
    p.give({16});
    p.hit(14);
    ASSERT_EQ(p.frame("door"), 4);
    p.dragOnto(16, "stick2", "door.hitr1");
    EXPECT_EQ(p.frame("door"), 5);
    p.tap("options");
    p.h.wait(400);
    EXPECT_EQ(p.view(), "z20");
    long long seconds = p.h.root().timeCount[5];
    p.h.wait(500);
    EXPECT_EQ(p.h.screen(), "escapepage");
    EXPECT_FALSE(p.h.findShown("optionsPanel"));
    EXPECT_FALSE(p.h.findShown("stopPanel"));
    p.h.wait(5000);
    EXPECT_EQ(p.h.root().timeCount[5], seconds);
}

// What each view's entry shows from the flags, row by row of the level's table: a clip's frame,
// or whether an object shows. Each case on a fresh scene.
TEST(Level5Scene, EveryViewRestoresItsClipsFromTheFlags) {
    struct Case {
        std::vector<std::pair<std::string, int>> flags;
        const char* view;
        const char* path;
        int frame;       // 0: not asked
        int shown = -1;  // 1 shown, 0 hidden, -1 not asked
    };
    const std::vector<Case> cases = {
        {{}, "bg1", "mat", 1},
        {{{"open", 1}}, "bg1", "mat", 2},
        {{{"open", 1}, {"temp", 9}}, "bg1", "mat.thing9", 0, 0},
        {{{"open", 1}}, "bg1", "mat.thing9", 0, 1},
        {{{"pr", 1}}, "bg1", "draw1", 2},
        {{{"open", 2}}, "bg1", "draw2", 2},
        {{{"open", 3}}, "bg1", "stone", 10},  // the same flag as "z5"'s frame 6
        {{{"open", 3}, {"temp", 1}}, "bg1", "stone.thing1", 0, 0},
        {{{"open", 8}}, "bg1", "ball", 3},
        {{{"pr", 2}}, "bg1", "box1", 2},
        {{{"pr", 3}}, "bg1", "box2", 2},
        {{{"open", 10}}, "bg1", "wall1", 7},
        {{{"open", 11}}, "bg1", "wood", 2},
        {{{"open", 11}, {"open", 13}}, "bg1", "wood", 6},  // the same flag as "z14"'s frame 4
        {{{"open", 13}, {"temp", 11}}, "bg1", "wood.thing11", 0, 0},
        {{{"open", 14}}, "bg1", "pot", 12},
        {{{"open", 19}}, "bg1", "door", 4},
        {{{"temp", 15}}, "bg1", "thing15", 0, 0},
        {{{"temp", 5}}, "bg1", "thing5", 0, 0},
        {{}, "bg1", "thing5", 0, 1},
        // the lower drawer's marks: one per filled slot, while it is shut
        {{{"b", 4}}, "bg1", "draw2.r1", 0, 1},
        {{{"b", 4}}, "bg1", "draw2.r2", 0, 0},
        {{{"b", 5}}, "z2", "draw2.r2", 0, 1},
        {{{"b", 5}}, "z2", "draw2.r1", 0, 0},
        {{{"b", 6}}, "z3", "r3", 0, 1},
        {{{"b", 6}}, "z3", "r4", 0, 0},
        {{{"open", 1}}, "z1", "mat", 2},
        {{{"pr", 1}}, "z2", "draw1", 2},
        {{{"pr", 1}}, "z2", "hita3", 0, 0},
        {{{"t", 1}}, "z2", "draw1", 2},
        {{{"t", 1}}, "z2", "hita3", 0, 1},
        {{{"a", 16}}, "z2", "draw2", 2},
        {{{"a", 16}}, "z2", "hita4", 0, 0},
        {{{"t", 2}}, "z2", "draw2", 2},
        {{{"open", 2}}, "z2", "draw2", 2},  // opened before: shut again, its spot offered again
        {{{"open", 2}}, "z2", "hita4", 0, 0},
        {{{"open", 3}}, "z5", "stone", 6},
        {{{"open", 8}}, "z6", "ball", 3},
        {{{"pr", 2}}, "z7", "box1", 2},
        {{{"pr", 2}}, "z7", "hita5", 0, 0},
        {{{"t", 4}}, "z7", "box1", 2},
        {{{"pr", 3}}, "z10", "box2", 2},
        {{{"pr", 3}}, "z10", "hita1", 0, 0},
        {{{"t", 3}}, "z10", "box2", 2},
        {{{"open", 10}}, "z13", "wall1", 7},
        {{{"open", 11}}, "z14", "wood", 2},
        {{{"open", 11}, {"open", 13}}, "z14", "wood", 4},
        {{{"open", 13}, {"temp", 11}}, "z14", "wood.thing11", 0, 0},
        {{{"open", 9}}, "z16", "wall", 1},  // never restored
        {{}, "z18", "pot", 2},
        {{{"open", 14}}, "z18", "pot", 12},
        {{{"open", 19}}, "z19", "door", 4},
    };
    for (const Case& c : cases) {
        Play p;
        for (auto& [family, n] : c.flags) p.flag(family, n) = true;
        p.go(c.view);
        std::string what = std::string(c.view) + " " + c.path;
        for (auto& [family, n] : c.flags) what += " " + family + std::to_string(n);
        if (c.frame) {
            EXPECT_EQ(p.frame(c.path), c.frame) << what;
        }
        if (c.shown >= 0) {
            EXPECT_EQ(p.at(c.path)->visible(), c.shown == 1) << what;
        }
    }
}

// Visiting "z9" is the gate of the wall cupboard's lock; the rug's hotspot is there again on
// every visit, and a press on it once the rug is turned changes nothing.
TEST(Level5Scene, VisitsAndHotspotsOfTheCloseUps) {
    Play p;
    p.hit(6);
    EXPECT_TRUE(p.s->flagSet("open", 17));
    p.back();
    p.hit(1);
    p.tap("hita2");
    EXPECT_EQ(p.frame("mat"), 2);
    EXPECT_TRUE(p.s->flagSet("open", 1));
    EXPECT_FALSE(p.shown("hita2"));
    p.back();
    p.hit(1);
    EXPECT_EQ(p.frame("mat"), 2);
    EXPECT_TRUE(p.shown("hita2"));
    p.tap("hita2");
    EXPECT_EQ(p.frame("mat"), 2);
}

}  // namespace
