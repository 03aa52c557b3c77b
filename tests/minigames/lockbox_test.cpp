// A dial lock that is itself the box it opens: its follow-up sends it to its own open frame,
// whose step offers the box's items, and the view's restore sends a new lock there again.
#include "tests/minigames/kinds_support.h"

namespace {

using kinds::Play;

void solve(Play& p) {
    p.enter("z6");
    p.script("tap box2.r1\ntap box2.r2\n");
}

TEST(LockBox, TheFollowUpOpensTheLockItselfAndItsOpenFrameOffersItsItems) {
    Play p;
    int ads = p.ads();
    solve(p);
    EXPECT_EQ(p.ads(), ads + 1);
    p.h.wait(199);
    EXPECT_EQ(p.frame("box2"), 1);
    EXPECT_FALSE(p.flag("pr", 2));
    p.h.wait(1);
    EXPECT_TRUE(p.flag("pr", 2));
    EXPECT_EQ(p.h.view(), "z6");
    ASSERT_EQ(p.frame("box2"), 2);
    p.script("tap box2.thing3\n");
    EXPECT_TRUE(p.holds(3));
    EXPECT_FALSE(p.shown("box2.thing3"));

    // a new lock on the next entry: the restore opens it, and it offers what is left
    p.enter("bg1");
    p.enter("z6");
    ASSERT_EQ(p.frame("box2"), 2);
    EXPECT_FALSE(p.shown("box2.thing3"));
    EXPECT_TRUE(p.shown("box2.thing5"));
    p.script("tap box2.thing5\n");
    EXPECT_EQ(p.slots(), (std::vector<int>{3, 5}));
}

TEST(LockBox, LeftWithinTheDelayItStaysShutAndStartsOver) {
    Play p;
    solve(p);
    p.h.wait(100);
    p.enter("bg1");
    p.h.wait(500);
    EXPECT_FALSE(p.flag("pr", 2));
    p.enter("z6");
    EXPECT_EQ(p.frame("box2"), 1);
    EXPECT_EQ(p.frame("box2.r1"), 1);
    EXPECT_EQ(p.frame("box2.r2"), 1);
}

}  // namespace
