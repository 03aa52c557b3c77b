// Level 8's clips: the reveals keep the player in their view and end by offering their item, the
// two locks answer a press, the panels' clips go on while their panel is away, and the bottle
// keeps its elixir when it is uncorked within its wiping.
#include <string>
#include <utility>
#include <vector>

#include "support.h"

namespace {

using l8::Play;

struct RevealCase {
    const char* view;
    std::vector<const char*> flags;
    int item;
    const char* target;
    const char* clip;
    std::vector<std::pair<double, int>> frames;  // ms after the use, and the frame by then
    const char* offers;                          // the item's clip offered at the end (from the clip)
    bool backAtEnd;                              // the back button shown again at the end
};

// Each reveal shows its frames in time with the back button hidden, and at its end shows the
// back button again (the exit door excepted) and offers its item.
TEST(Level8Clips, EachRevealRunsInTimeBehindTheHiddenBackButton) {
    const std::vector<RevealCase> cases = {
        {"s4", {}, 26, "hitstobj5", "dtable_mc", {{0, 2}, {999, 2}, {1000, 3}}, "sobj1_mc", true},
        {"s11", {}, 22, "hitstobj1", "gbox_mc", {{0, 2}, {300, 3}, {599, 3}, {600, 4}}, "sobj23_mc", true},
        {"s12", {}, 9, "hitstobj9", "clr_mc", {{0, 2}, {500, 3}, {1000, 4}}, "sobj21_mc", true},
        {"s14", {}, 16, "hitstobj10", "head_mc", {{0, 2}, {499, 2}, {500, 3}}, "sobj24_mc", true},
        {"s16", {}, 24, "hitstobj13", "head_mc", {{0, 2}, {500, 3}}, "sobj25_mc", true},
        {"s6", {}, 25, "hitstobj14", "had_mc", {{0, 2}, {500, 3}}, "sobj3_mc", true},
        {"s8", {}, 27, "hitstobj16", "eboard_mc", {{0, 2}, {500, 3}}, nullptr, true},
        {"s8", {"h27"}, 18, "hitstobj16", "eboard_mc", {{0, 4}, {500, 5}}, "sobj28_mc", true},
        {"s10", {}, 28, "hitstobj17", "fdoor_mc", {{0, 2}, {500, 3}}, nullptr, false},
    };
    for (const RevealCase& c : cases) {
        Play p;
        p.give({c.item});
        for (const char* f : c.flags) p.set({f});
        p.go(c.view);
        p.use(c.item, c.target);
        std::string name = std::string(c.clip) + " on " + c.view;
        double now = 0;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            auto [ms, frame] = c.frames[i];
            p.wait(ms - now);
            now = ms;
            EXPECT_EQ(p.frame(c.clip), frame) << name << " at " << ms;
            if (i + 1 < c.frames.size()) {
                EXPECT_FALSE(p.shown("bck_btn")) << name << " at " << ms;
            }
        }
        EXPECT_EQ(p.shown("bck_btn"), c.backAtEnd) << name;
        if (c.offers) {
            std::string offered = std::string(c.clip) + "." + c.offers;
            EXPECT_TRUE(p.shown(offered)) << name;
            p.tap(c.offers);
            EXPECT_FALSE(p.at(offered)->visible()) << name;
        }
    }
}

// The back door and the table's locker open at a press (a use target answers only a click).
TEST(Level8Clips, TheBackDoorAndTheLockerOpenAtAPress) {
    Play p;
    p.give({7, 8});
    p.tap("forw_btn");
    p.hit(15);
    p.use(7, "hitstobj8");
    EXPECT_EQ(p.frame("bdoor_mc"), 2);
    std::string why;
    ASSERT_TRUE(p.h.down("bdoor2_mc", &why)) << why;
    p.h.settle();
    EXPECT_EQ(p.frame("bdoor_mc"), 3);
    EXPECT_TRUE(p.flag("bvar3"));
    p.h.up();
    p.back();
    p.hit(15);
    EXPECT_EQ(p.frame("bdoor_mc"), 3);
    p.tap("sobj9_mc");
    EXPECT_TRUE(p.strip().holds(9));
    p.back();

    p.hit(11);
    p.use(8, "hitstobj2");
    ASSERT_TRUE(p.h.down("locker_mc", &why)) << why;
    p.h.settle();
    EXPECT_EQ(p.frame("btable_mc"), 3);
    EXPECT_TRUE(p.flag("bvar2"));
    p.h.up();
    EXPECT_TRUE(p.shown("btable_mc.sobj15_mc"));
}

// The bottle: wiped, it shows frame 3 300 ms later and frame 4 100 ms after that. Uncorked within
// those 400 ms, it plays on to its open frame and stays there with its elixir offered: the
// wiping's steps do nothing once it is uncorked.
TEST(Level8Clips, TheBottleUncorkedWithinItsWipingKeepsItsElixir) {
    for (double within : {100.0, 350.0, 400.0}) {
        Play p;
        p.give({17, 14, 10});
        p.openPanel(17);
        p.use(14, "hitstobj3");
        EXPECT_EQ(p.frame("pan5_mc.bottle_mc"), 2);
        p.wait(within);
        EXPECT_EQ(p.frame("pan5_mc.bottle_mc"), within < 300 ? 2 : within < 400 ? 3 : 4) << within;
        p.use(10, "hitstobj3");
        p.h.frames(3);
        EXPECT_EQ(p.frame("pan5_mc.bottle_mc"), 7) << within;
        p.wait(500);
        EXPECT_EQ(p.frame("pan5_mc.bottle_mc"), 7) << within;
        p.tap("sobj19_mc");
        EXPECT_TRUE(p.strip().holds(19)) << within;
    }
}

// A panel's clips go on while their panel is away; the birds' return goes on after their view
// has been left.
TEST(Level8Clips, StepsOutliveTheirPanelsAndViews) {
    Play p;
    p.give({17, 14, 13, 1});
    p.openPanel(17);
    p.use(14, "hitstobj3");
    p.tap("close5_mc");
    p.wait(400);
    EXPECT_EQ(p.frame("pan5_mc.bottle_mc"), 4);
    p.wait(100);
    p.openPanel(13);
    p.tap("mbox1_mc");
    p.tap("close4_mc");
    p.h.frames(5);
    EXPECT_EQ(p.frame("pan4_mc.mbox1_mc"), 4);
    p.wait(500);

    p.hit(3);
    p.use(1, "hitstobj15");
    EXPECT_TRUE(p.shown("bck_btn"));
    auto birds = p.clip("birds_mc");
    p.back();
    p.wait(500);
    EXPECT_EQ(birds->currentFrame(), 1);
    p.hit(3);
    EXPECT_EQ(p.frame("birds_mc"), 1);
    EXPECT_TRUE(p.h.faults.empty());
}

}  // namespace
