// The level select's arrows stand on the side they move the strip to: the left one towards the
// lower levels (page 1), the right one towards the higher ones. Pressed by place, as a finger
// would, not by name.
#include <algorithm>

#include "../shell/fixtures.h"

namespace {

// The number of the leftmost level button fully on the stage.
int firstLevelShown(play::Harness& h) {
    for (int n = 1; n <= 13; ++n) {
        auto b = h.findShown("levl" + std::to_string(n));
        if (!b) continue;
        auto r = b->stageBounds();
        if (r.x >= 0 && r.x + r.w <= h.rt().stage.width()) return n;
    }
    return 0;
}

TEST(LevelSelectArrows, TheLeftArrowLeadsToTheLowerLevelsAndTheRightOneToTheHigher) {
    play::Harness h(fixtures::strict());
    h.toTitle();
    ASSERT_TRUE(h.tap("play_btn"));
    ASSERT_EQ(h.screen(), "levelpage");
    ASSERT_EQ(firstLevelShown(h), 9);  // a fresh record opens on page 5
    const double w = h.rt().stage.width();
    auto next = h.findShown("nextlevel"), prev = h.findShown("prevlevel");
    ASSERT_NE(next, nullptr);
    ASSERT_NE(prev, nullptr);
    EXPECT_LT(next->stageBounds().centre().x, w / 2);
    EXPECT_GT(prev->stageBounds().centre().x, w / 2);
    // the arrows by the side they stand on
    const double left = std::min(next->stageBounds().centre().x, prev->stageBounds().centre().x);
    const double right = std::max(next->stageBounds().centre().x, prev->stageBounds().centre().x);
    const double y = next->stageBounds().centre().y;
    struct Step {
        double x;
        int first;  // first level shown after the move
    };
    for (const Step& s : {Step{left, 7}, Step{left, 5}, Step{right, 7}, Step{right, 9}, Step{right, 11}}) {
        h.tapAt(s.x, y);
        h.wait(1000);
        EXPECT_EQ(firstLevelShown(h), s.first) << "pressed at x " << s.x;
    }
    // at page 1 the left arrow goes, the right one stays
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(h.tap("nextlevel"));
        h.wait(1000);
    }
    EXPECT_EQ(firstLevelShown(h), 1);
    EXPECT_EQ(h.findShown("nextlevel"), nullptr);
    auto still = h.findShown("prevlevel");
    ASSERT_NE(still, nullptr);
    EXPECT_GT(still->stageBounds().centre().x, w / 2);
}

}  // namespace
