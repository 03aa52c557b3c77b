// Level 7's two dial locks in the room picture, played through hit testing on virtual time: the
// three dials beside the small cupboard, their gate the lamp lit; the nine dials on the iron
// chest, raised by the crank, their gate a look at the star chart.
#include <functional>
#include <ostream>
#include <vector>

#include "support.h"

namespace {

using l7::Play;

// Items 6 and 10 on the basin and its lamp: the lamp lit, the three dials' gate set.
void lightTheLamp(Play& p) {
    p.pick({6, 10});
    p.zoomTo(9);
    p.use(6, "hitstobj3");
    p.use(10, "hitstobj4");
    p.h.wait(1400);
    ASSERT_TRUE(p.flag("cl", 1));
    p.back();
}
// A look at the star chart: the nine dials' gate set.
void lookAtTheChart(Play& p) {
    p.zoomTo(3);
    ASSERT_TRUE(p.flag("cl", 2));
    p.back();
}

struct Lock {
    const char* name;
    const char* board;                // its path in the scene
    int hit;                          // the hotspot that frames it
    std::function<void(Play&)> show;  // on its zoom view: the lock shown (and made)
    std::function<void(Play&)> gate;  // in the room: its gate set the player's way
    std::vector<int> target;          // the fewest presses, dial by dial, from frame 1
    int frames;                       // a full turn of one dial
    const char* container;
    int shut, opens;  // the container's frame before, and 500 ms after the solve
    friend void PrintTo(const Lock& l, std::ostream* os) { *os << l.name; }
};

const Lock kLocks[] = {
    {"witchsol1", "baseImage.witchsol1", 4, [](Play&) {}, lightTheLamp, {0, 1, 2}, 3, "baseImage.cup1", 1, 2},
    {"witchsol2",
     "baseImage.cup2.witchsol2",
     8,
     [](Play& p) {
         p.pick({11});
         p.use(11, "hitstobj6");
         p.h.wait(100);
     },
     lookAtTheChart,
     {3, 2, 2, 2, 3, 4, 4, 4, 2},
     5,
     "baseImage.cup2",
     2,
     3},
};

class Level7Locks : public ::testing::TestWithParam<Lock> {
protected:
    Play p;
    const Lock& l() const { return GetParam(); }
    int presses() const {
        int n = 0;
        for (int t : l().target) n += t;
        return n;
    }
    void onto() {
        p.zoomTo(l().hit);
        l().show(p);
    }
    void toTarget() {
        int k = 1;
        for (int t : l().target) {
            for (int i = 0; i < t; ++i) p.tap(std::string(l().name) + ".s" + std::to_string(k));
            ++k;
        }
    }
    int dial(int k) { return p.frame(std::string(l().board) + ".s" + std::to_string(k)); }
};

TEST_P(Level7Locks, TheFewestPressesOpenItsContainer500MsAfterTheSolve) {
    l().gate(p);
    onto();
    int ads = p.ads();
    toTarget();
    EXPECT_EQ(presses(), l().name == std::string("witchsol1") ? 3 : 26);
    EXPECT_EQ(p.ads(), ads + 1) << "the solve asks for an interstitial at once";
    // the dials answer nothing from the solve on, in the 500 ms too
    p.tap(std::string(l().name) + ".s1");
    EXPECT_EQ(dial(1), 1 + l().target[0]);
    p.h.wait(499);
    EXPECT_EQ(p.frame(l().container), l().shut);
    // zoomed out meanwhile: the board is never dropped
    p.tap("pback_btn");
    p.h.wait(1);
    EXPECT_EQ(p.frame(l().container), l().opens);
    EXPECT_EQ(p.ads(), ads + 1);
}

TEST_P(Level7Locks, OnTargetWithTheGateClearNothingOnceSetTheNextPressThatLeavesItOnTarget) {
    onto();
    toTarget();
    p.h.wait(1000);
    EXPECT_EQ(p.frame(l().container), l().shut);
    EXPECT_EQ(p.ads(), 0);
    p.back();
    l().gate(p);
    int ads = p.ads();
    p.zoomTo(l().hit);
    // a full turn of the last dial brings every dial on target again
    std::string last = std::string(l().name) + ".s" + std::to_string(l().target.size());
    for (int i = 1; i < l().frames; ++i) p.tap(last);
    EXPECT_EQ(p.ads(), ads);
    p.tap(last);
    EXPECT_EQ(p.ads(), ads + 1);
    p.h.wait(500);
    EXPECT_EQ(p.frame(l().container), l().opens);
}

INSTANTIATE_TEST_SUITE_P(Both, Level7Locks, ::testing::ValuesIn(kLocks),
                         [](const ::testing::TestParamInfo<Lock>& i) { return std::string(i.param.name); });

TEST(Level7Locks, TheNineDialsAnswerNothingForTheirFirst100Ms) {
    Play p;
    p.pick({11});
    p.zoomTo(8);
    p.use(11, "hitstobj6");
    p.h.wait(99);
    p.tap("witchsol2.s1");
    EXPECT_EQ(p.frame("baseImage.cup2.witchsol2.s1"), 1);
    p.h.wait(1);
    p.tap("witchsol2.s1");
    EXPECT_EQ(p.frame("baseImage.cup2.witchsol2.s1"), 2);
}

TEST(Level7Locks, TheChartLookedAtLongBeforeStillOpensTheNineDialsAndTheGateStaysAfterTheViewIsLeft) {
    Play p;
    p.tap("hit3");
    EXPECT_TRUE(p.flag("cl", 2)) << "set at the press, before the zoom";
    p.h.wait(1000);
    p.back();  // left as soon as the back button shows
    EXPECT_TRUE(p.flag("cl", 2));
    p.h.wait(60000);
    p.pick({11});
    p.zoomTo(8);
    p.use(11, "hitstobj6");
    p.h.wait(100);
    p.turn("witchsol2", {3, 2, 2, 2, 3, 4, 4, 4, 2});
    p.h.wait(500);
    EXPECT_EQ(p.frame("baseImage.cup2"), 3);
    p.tap("thing8");
    EXPECT_TRUE(p.holds(8));
}

}  // namespace
