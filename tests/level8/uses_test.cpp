// Level 8's use rules: each of the 26 rows as the level's table writes it (its flag, its clip's
// frame, the item gone, the interstitial), what is refused (and kept, unmarked, with nothing
// selected), the cauldron's last three in any order, and the birds.
#include <algorithm>
#include <string>
#include <vector>

#include "support.h"

namespace {

using l8::Play;

struct UseCase {
    int item;
    const char* target;
    const char* view;  // where the target stands, or none when it is in a panel
    int panelItem;     // the item whose panel holds the target
    std::vector<const char*> flags;
    std::vector<std::string> wants;  // right after the use, paths from the scene
    bool ad;
};

// The scene set up for a case: the item (and the panel's) held, the flags set, the target's view
// entered or its panel opened.
void setUp(Play& p, const UseCase& c) {
    p.give({c.item});
    if (c.panelItem) p.give({c.panelItem});
    for (const char* f : c.flags) p.set({f});
    if (c.view) p.go(c.view);
    if (c.panelItem) p.openPanel(c.panelItem);
}

std::string nameOf(const UseCase& c) { return "item " + std::to_string(c.item) + " on " + c.target; }

TEST(Level8Uses, EachRuleOfTheTable) {
    const std::vector<UseCase> cases = {
        {22, "hitstobj1", "s11", 0, {}, {"gbox_mc=2", "!hitstobj1", "!bck_btn"}, false},
        {8, "hitstobj2", "s5", 0, {}, {"btable_mc=2"}, true},
        {14, "hitstobj3", nullptr, 17, {}, {"pan5_mc.bottle_mc=2"}, true},
        {10, "hitstobj3", nullptr, 17, {"h14"}, {"pan5_mc.bottle_mc=5", "!pan5_mc.hitstobj3"}, true},
        {30, "hitstobj4", nullptr, 15, {}, {"pan1_mc.rbox_mc=2"}, true},
        {26, "hitstobj5", "s4", 0, {}, {"dtable_mc=2", "!hitstobj5", "!bck_btn"}, false},
        {29, "hitstobj6", nullptr, 11, {}, {"pan2_mc.mud_mc=2", "!pan2_mc.hitstobj6"}, true},
        {12, "hitstobj7", nullptr, 23, {}, {"pan3_mc=2"}, false},
        {7, "hitstobj8", "s3", 0, {}, {"bdoor_mc=2"}, true},
        {9, "hitstobj9", "s12", 0, {}, {"clr_mc=2", "!bck_btn"}, false},
        {16, "hitstobj10", "s14", 0, {}, {"head_mc=2", "!bck_btn"}, false},
        {32, "hitstobj11", "s9", 0, {}, {"fpot_mc=2"}, false},
        {20, "hitstobj12", "s9", 0, {"h32", "c5"}, {"fpot_mc=2"}, false},
        {19, "hitstobj12", "s9", 0, {"h32", "h20"}, {"fpot_mc=2"}, false},
        {21, "hitstobj12", "s9", 0, {"h32", "h19"}, {"fpot_mc=2"}, false},
        {4, "hitstobj12", "s9", 0, {"h32", "h21"}, {"fpot_mc=2"}, false},
        {5, "hitstobj12", "s9", 0, {"h32", "h21"}, {"fpot_mc=2"}, false},
        {6, "hitstobj12", "s9", 0, {"h32", "h21"}, {"fpot_mc=2"}, false},
        {24, "hitstobj13", "s16", 0, {}, {"head_mc=2", "!bck_btn"}, true},
        {25, "hitstobj14", "s6", 0, {}, {"had_mc=2", "!bck_btn"}, false},
        {1, "hitstobj15", "s7", 0, {}, {"birds_mc=2", "bck_btn"}, false},
        {2, "hitstobj15", "s7", 0, {}, {"birds_mc=2"}, false},
        {3, "hitstobj15", "s7", 0, {}, {"birds_mc=2"}, false},
        {27, "hitstobj16", "s8", 0, {}, {"eboard_mc=2", "!bck_btn"}, false},
        {18, "hitstobj16", "s8", 0, {"h27"}, {"eboard_mc=4", "!hitstobj16", "!bck_btn"}, true},
        {28, "hitstobj17", "s10", 0, {}, {"fdoor_mc=2", "!bck_btn"}, false},
    };
    EXPECT_EQ(cases.size(), 26u);
    for (const UseCase& c : cases) {
        Play p;
        setUp(p, c);
        int ads = p.ads();
        p.use(c.item, c.target);
        std::string name = nameOf(c);
        EXPECT_TRUE(p.flag("h", c.item)) << name;
        EXPECT_FALSE(p.strip().holds(c.item)) << name;
        EXPECT_FALSE(p.icon(c.item)->visible()) << name;
        EXPECT_EQ(p.selected(), 0) << name;
        EXPECT_EQ(p.ads(), ads + (c.ad ? 1 : 0)) << name;
        fixtures::expectState(c.wants, name, p.s);
    }
}

// A refused use keeps the item in its slot at full alpha, sets nothing and selects nothing.
TEST(Level8Uses, WhatNoRuleTakesIsKept) {
    const std::vector<UseCase> cases = {
        // another item's target
        {8, "hitstobj5", "s4", 0, {}, {}, false},
        {22, "hitstobj11", "s9", 0, {}, {}, false},
        {14, "hitstobj4", nullptr, 15, {}, {}, false},
        // the guard unmet: the bottle not wiped, the board without its egg, the recipe unread
        {10, "hitstobj3", nullptr, 17, {}, {}, false},
        {18, "hitstobj16", "s8", 0, {}, {}, false},
        {20, "hitstobj12", "s9", 0, {"h32"}, {}, false},
        // out of the cauldron's order
        {19, "hitstobj12", "s9", 0, {"h32", "c5"}, {}, false},
        {21, "hitstobj12", "s9", 0, {"h32", "h20"}, {}, false},
        {4, "hitstobj12", "s9", 0, {"h32", "h19"}, {}, false},
        {6, "hitstobj12", "s9", 0, {"h32", "h20"}, {}, false},
    };
    for (const UseCase& c : cases) {
        Play p;
        setUp(p, c);
        int ads = p.ads();
        std::vector<int> held = p.slots();
        p.use(c.item, c.target);
        std::string name = nameOf(c);
        EXPECT_FALSE(p.flag("h", c.item)) << name;
        EXPECT_EQ(p.slots(), held) << name;
        EXPECT_TRUE(p.icon(c.item)->visible()) << name;
        EXPECT_TRUE(p.marked().empty()) << name;
        EXPECT_EQ(p.selected(), 0) << name;
        EXPECT_EQ(p.ads(), ads) << name;
    }
}

// Nothing selected, a use target does nothing.
TEST(Level8Uses, ATargetWithNothingSelectedDoesNothing) {
    Play p;
    p.give({8});
    p.go("s5");
    p.tap("hitstobj2");
    EXPECT_FALSE(p.flag("h", 8));
    EXPECT_TRUE(p.strip().holds(8));
}

// Items 4, 5 and 6 in any order: the last of them brews the cauldron 1000 ms later (its flag, the
// potion offered while its view is shown, an interstitial), also when its view has been left.
TEST(Level8Uses, TheCauldronsLastThreeInAnyOrderBrewASecondLater) {
    std::vector<int> order = {4, 5, 6};
    do {
        for (bool leave : {false, true}) {
            Play p;
            p.give({4, 5, 6});
            p.set({"h32", "h21"});
            p.go("s9");
            for (int n : order) p.use(n, "hitstobj12");
            if (leave) p.back();
            int ads = p.ads();
            std::string name =
                std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]) + (leave ? " left" : "");
            p.wait(999);
            EXPECT_FALSE(p.flag("c4")) << name;
            p.wait(1);
            EXPECT_TRUE(p.flag("c4")) << name;
            EXPECT_EQ(p.ads(), ads + 1) << name;
            if (!leave) {
                EXPECT_EQ(p.frame("fpot_mc"), 3) << name;
                EXPECT_TRUE(p.shown("fpot_mc.sobj18_mc")) << name;
            } else {
                EXPECT_EQ(p.frame("heat_mc"), 2) << name;  // the hall's copy shows the brew at its next entry
                p.hit(8);
                EXPECT_EQ(p.frame("fpot_mc"), 3) << name;
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

// The birds, fed their three things in any order: each of the first two pecks for 500 ms and
// they wait again; the third has them sing, with the level's one interstitial of the birds, and
// 500 ms later the golden egg, also when it comes within 500 ms of the second.
TEST(Level8Uses, TheBirdsInAnyOrderEndOnTheirEgg) {
    std::vector<int> order = {1, 2, 3};
    do {
        for (double gap : {500.0, 200.0}) {
            Play p;
            p.give({1, 2, 3});
            p.go("s7");
            int ads = p.ads();
            std::string name = std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]) + " " +
                               std::to_string(int(gap));
            p.use(order[0], "hitstobj15");
            p.wait(500);
            EXPECT_EQ(p.frame("birds_mc"), 1) << name;
            p.use(order[1], "hitstobj15");
            p.wait(gap);
            p.use(order[2], "hitstobj15");
            EXPECT_EQ(p.frame("birds_mc"), 3) << name;
            EXPECT_FALSE(p.shown("bck_btn")) << name;
            EXPECT_EQ(p.ads(), ads + 1) << name;
            p.wait(500);
            EXPECT_EQ(p.frame("birds_mc"), 4) << name;
            EXPECT_TRUE(p.shown("birds_mc.sobj27_mc")) << name;
            EXPECT_TRUE(p.shown("bck_btn")) << name;
            p.wait(1000);
            EXPECT_EQ(p.frame("birds_mc"), 4) << name;
            EXPECT_EQ(p.ads(), ads + 1) << name;
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

}  // namespace
