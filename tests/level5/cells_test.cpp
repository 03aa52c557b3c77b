// Level 5's cells: item 12 stands for the cells taken out of the cell case (item 9) and goes
// once all five are in the lower drawer's slots on "z3".
#include "support.h"

namespace {

using l5::Play;

// The case opened in its panel: its cells offered.
void openCase(Play& p) {
    p.give({9});
    p.select(9);
    p.h.wait(500);
    p.tap("hita6");
    p.h.wait(200);
}

std::string count(Play& p) { return p.icon(12)->child<rt::TextField>("txt")->text(); }

// Taken one by one, the count on icon 12 goes 1..5 in one slot; the fifth uses the case up,
// with one interstitial. The case's icon then shows a dot for each cell still inside.
TEST(Level5Cells, TakingCountsUpAndTheFifthUsesTheCaseUp) {
    Play p;
    openCase(p);
    int ads = p.ads();
    for (int k = 1; k <= 5; ++k) {
        p.tap("thin" + std::to_string(k));
        EXPECT_EQ(count(p), std::to_string(k));
        EXPECT_EQ(p.count("btcnt"), k);
        EXPECT_EQ(p.strip().holds(9), k < 5) << k;
        EXPECT_FALSE(p.shown("pan3_mc.cellcase.thin" + std::to_string(k)));
        if (k == 2) {
            // closed and opened again: the cells taken stay out, the icon shows the rest
            p.tap("close3_mc");
            p.h.wait(500);
            EXPECT_EQ(p.icon(9)->currentFrame(), 3);
            EXPECT_FALSE(p.at("inventory.obj9.d1")->visible());
            EXPECT_FALSE(p.at("inventory.obj9.d2")->visible());
            EXPECT_TRUE(p.at("inventory.obj9.d3")->visible());
            p.select(9);
            p.h.wait(500);
            EXPECT_FALSE(p.shown("pan3_mc.cellcase.thin1"));
            EXPECT_TRUE(p.shown("pan3_mc.cellcase.thin3"));
        }
    }
    EXPECT_EQ(p.slots(), std::vector<int>{12});
    EXPECT_EQ(p.ads(), ads + 1);
    EXPECT_TRUE(p.s->flagSet("a", 17));
    p.tap("close3_mc");
    EXPECT_FALSE(p.icon(9)->visible());
}

// The slots take a cell only with item 12 newly selected and all five cells taken; each
// placement counts down and drops the selection, its glow staying. 100 ms after the fifth the
// drawer shows, unlocked, with one interstitial, and item 12 goes.
TEST(Level5Cells, PlacingCountsDownAndTheFifthUnlocksTheDrawer) {
    Play p;
    openCase(p);
    for (int k = 1; k <= 4; ++k) p.tap("thin" + std::to_string(k));
    p.tap("close3_mc");
    p.h.wait(500);
    p.hit(2);
    p.tap("hita4");
    ASSERT_EQ(p.view(), "z3");
    // four cells taken: nothing
    p.select(12);
    p.hit(1);
    EXPECT_FALSE(p.s->flagSet("b", 4));
    EXPECT_EQ(count(p), "4");
    // the fifth taken from the room's view, then the slots
    p.go("z1");
    p.select(9);
    p.h.wait(500);
    p.tap("thin5");
    p.tap("close3_mc");
    p.h.wait(500);
    p.go("z3");
    int ads = p.ads();
    for (int k = 1; k <= 5; ++k) {
        p.select(12);
        p.hit(k);
        EXPECT_TRUE(p.s->flagSet("b", 3 + k)) << k;
        EXPECT_TRUE(p.shown("r" + std::to_string(k))) << k;
        EXPECT_EQ(count(p), std::to_string(5 - k));
        EXPECT_EQ(p.selected(), 0);
        EXPECT_FALSE(p.icon(12)->filters().empty());  // the glow stays
        // without a new selection the next slot takes nothing
        if (k < 5) {
            p.hit(k + 1);
            EXPECT_FALSE(p.s->flagSet("b", 4 + k)) << k;
        }
        p.h.wait(100);
    }
    EXPECT_EQ(p.view(), "z2");
    EXPECT_EQ(p.frame("draw2"), 2);
    EXPECT_FALSE(p.shown("hita4"));
    EXPECT_FALSE(p.strip().holds(12));
    EXPECT_EQ(p.ads(), ads + 1);
    EXPECT_TRUE(p.icon(12)->filters().empty());
}

// Two placements whose delays overlap end on "z2" once with one removal; "z3" left within the
// delay still ends on "z2".
TEST(Level5Cells, TheLastTestRunsOnceWhereverThePlayerIs) {
    for (bool leave : {false, true}) {
        Play p;
        openCase(p);
        for (int k = 1; k <= 5; ++k) p.tap("thin" + std::to_string(k));
        p.tap("close3_mc");
        p.h.wait(500);
        p.go("z3");
        for (int k = 1; k <= 3; ++k) {
            p.select(12);
            p.hit(k);
        }
        p.h.wait(100);
        int ads = p.ads();
        p.select(12);
        p.hit(4);
        p.h.wait(50);
        p.select(12);
        p.hit(5);
        if (leave) p.back();
        int entries = 0;
        p.s->views().onEntry("z2", [&entries] { ++entries; });
        p.h.wait(50);
        EXPECT_EQ(p.view(), "z2") << leave;
        p.h.wait(50);
        EXPECT_EQ(entries, 1) << leave;
        EXPECT_EQ(p.ads(), ads + 1) << leave;
        EXPECT_FALSE(p.strip().holds(12));
        EXPECT_TRUE(p.s->flagSet("a", 16));
    }
}

}  // namespace
