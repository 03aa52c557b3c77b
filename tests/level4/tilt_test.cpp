// Level 4's bag opens by a tilt from the level's start, its panel open or not, once per scene,
// or by a tap on its knot.
#include "support.h"

namespace {

using l4::Play;

// A reading passes for x from -0.92 g to 1 g: then the drawstring turns to 26 degrees over a
// second, the bag opens, and 200 ms later opens once more; both chains end open, with the left
// half offered.
TEST(Level4Tilt, AReadingInRangeOpensTheBag) {
    struct Case {
        double x;
        bool opens;
    } cases[] = {{-0.93, false}, {-0.92, true}, {0, true}, {1.0, true}, {1.01, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Play p;
        p.h.tilt(c.x, 0, -0.5);
        p.h.settle();
        EXPECT_EQ(p.flag("accVar"), c.opens);
        p.wait(500);
        double half = p.at("pan2_mc.bag.bag1")->rotation();
        EXPECT_EQ(half > 0 && half < 26, c.opens) << half;
        p.wait(500);
        EXPECT_DOUBLE_EQ(p.at("pan2_mc.bag.bag1")->rotation(), c.opens ? 26 : 0);
        EXPECT_EQ(p.frame("pan2_mc.bag"), c.opens ? 2 : 1);
        p.wait(1000);
        EXPECT_EQ(p.frame("pan2_mc.bag"), c.opens ? 8 : 1);
        EXPECT_EQ(p.flag("open", 4), c.opens);
    }
}

// Readings in range every 100 ms for five seconds open the bag once: once open it stays open,
// never sent back to its opening frames by a later reading.
TEST(Level4Tilt, ManyReadingsOpenItOnce) {
    Play p;
    int frames2 = 0, last = 1;
    for (int t = 0; t < 5000; t += 100) {
        p.h.tilt(0.3, 0, -0.9);
        p.h.settle();
        for (int k = 0; k < 10; ++k) {
            p.wait(10);
            int f = p.frame("pan2_mc.bag");
            if (f == 2 && last != 2) ++frames2;
            last = f;
        }
    }
    EXPECT_EQ(frames2, 2);  // the opening and its second sending, 200 ms apart
    EXPECT_EQ(p.frame("pan2_mc.bag"), 8);
}

// With no reading the knot's tap opens it; and a bag opened while its panel was never open
// shows open, with the left half offered, when the panel first slides in.
TEST(Level4Tilt, TheTapAloneOpensItAndAClosedPanelOpensToo) {
    {
        Play p;
        p.give({1});
        p.openPanel(1);
        p.tap("pan2_mc.bag.hity5");
        p.wait(700);
        EXPECT_EQ(p.frame("pan2_mc.bag"), 8);
        EXPECT_TRUE(p.flag("open", 4));
        EXPECT_FALSE(p.flag("accVar"));
        p.tap("pan2_mc.bag.thing8");
        EXPECT_TRUE(p.holds(8));
    }
    Play p;
    p.h.tilt(0.5, 0, -0.8);
    p.wait(2000);
    EXPECT_TRUE(p.flag("open", 4));
    p.give({1});
    p.openPanel(1);
    EXPECT_EQ(p.frame("pan2_mc.bag"), 8);
    EXPECT_TRUE(p.shown("pan2_mc.bag.thing8"));
    p.tap("pan2_mc.bag.thing8");
    EXPECT_TRUE(p.holds(8));
    p.closePanel(2);
    EXPECT_FALSE(p.holds(1));
}

}  // namespace
