// Level 7's pouch panel and the clips that hold the view, through hit testing on virtual time:
// the panel's three kinds of close, the bell pull that zooms out on its way, and the lamp that
// keeps every press away while it flares.
#include "support.h"

namespace {

using l7::Play;
using l7::State;

const std::string kLook = "storagedevice.stobj1.obj1";

TEST(Level7Panel, ItsClosesBeforeTheKnifeWithTwoGemsOutAndWithAllFourOut) {
    Play p;
    p.pick({1, 12});
    // before the knife: the pouch comes back sealed
    p.openPanel();
    EXPECT_FALSE(p.shown("storagedevice.stobj1"));
    p.closePanel();
    EXPECT_TRUE(p.shown("storagedevice.stobj1"));
    EXPECT_EQ(p.frame(kLook), 1);
    // the knife opens it: the icon shows the open pouch with the four gems in it
    p.openPanel();
    p.use(12, "hitstobj1");
    EXPECT_FALSE(p.shown("panel1.hitstobj1"));
    p.h.wait(400);
    EXPECT_EQ(p.frame("panel1.objj"), 13);
    EXPECT_EQ(p.frame(kLook), 4);
    for (int n = 2; n <= 5; ++n) EXPECT_TRUE(p.at(kLook + ".thing" + std::to_string(n))->visible()) << n;
    // two gems out: the icon comes back open without them, and the panel still offers the others
    p.tap("thing2");
    p.tap("thing4");
    p.closePanel();
    EXPECT_TRUE(p.shown("storagedevice.stobj1"));
    EXPECT_EQ(p.frame(kLook), 4);
    for (int n = 2; n <= 5; ++n) EXPECT_EQ(p.shown(kLook + ".thing" + std::to_string(n)), n == 3 || n == 5) << n;
    p.openPanel();
    EXPECT_FALSE(p.shown("panel1.objj.thing2"));
    EXPECT_TRUE(p.shown("panel1.objj.thing3"));
    // all four out: the sockets wake; the close uses the pouch up and the strip closes up
    p.tap("thing3");
    p.tap("thing5");
    EXPECT_TRUE(p.flag("fr", 3));
    p.closePanel();
    EXPECT_FALSE(p.holds(1));
    EXPECT_FALSE(p.shown("storagedevice.stobj1"));
    EXPECT_EQ(p.slots(), (std::vector<int>{2, 4, 3, 5}));
    EXPECT_TRUE(p.flag("fr", 1));
    EXPECT_FALSE(p.shown("panel_stop_mc"));
    EXPECT_FALSE(p.h.root().ophide()->visible());
}

// Displayed frame by displayed frame: the bell rung in its zoom view zooms out from its frame 11
// behind the blocker, and the dumbwaiter runs in the room view from the bell's frame 23.
TEST(Level7Bell, RungInItsViewTheViewZoomsOutByItselfAndTheDumbwaiterRunsInTheRoom) {
    Play p;
    p.zoomTo(1);
    p.tap("bell.zs1");
    auto bell = p.clip("baseImage.bell");
    auto lift = p.clip("baseImage.topv");
    for (int f = 2; f < 11; ++f) {
        ASSERT_EQ(bell->currentFrame(), f);
        EXPECT_EQ(p.state(), State(false, true, false, "hit1")) << "frame " << f;
        p.h.frames(1);
    }
    EXPECT_EQ(p.state(), State(false, false, true, "room")) << "zooming out behind the blocker";
    p.h.frames(12);
    EXPECT_EQ(bell->currentFrame(), 23);
    EXPECT_FALSE(bell->playing());
    EXPECT_EQ(lift->currentFrame(), 2) << "on its way in the last 0.1 s of the zoom out";
    p.h.wait(100);
    EXPECT_EQ(p.state(), State(true, false, false, "room"));
    EXPECT_TRUE(p.pictureAt(0, 0, 1));
    p.h.frames(66);
    EXPECT_EQ(lift->currentFrame(), 71);
    EXPECT_FALSE(lift->playing());
    EXPECT_EQ(p.view(), "room");
    p.zoomTo(6);
    p.tap("thing12");
    EXPECT_TRUE(p.holds(12));
}

// From the lamp's frame 2 to its frame 38 the blocker takes every press: the back button, the
// strip, the picture; at its frame 39 the view is open again.
TEST(Level7Lamp, WhileItFlaresNoPressActs) {
    Play p;
    p.pick({6, 10, 11});
    p.zoomTo(9);
    p.use(6, "hitstobj3");
    p.use(10, "hitstobj4");
    auto lamp = p.clip("baseImage.place3.pla");
    for (int f = 2; f <= 38; ++f) {
        ASSERT_EQ(lamp->currentFrame(), f);
        ASSERT_TRUE(p.shown("stop_mc")) << "frame " << f;
        if (f % 9 == 2) {
            EXPECT_TRUE(p.covered("pback_btn")) << "frame " << f;
            EXPECT_TRUE(p.covered("stobj11")) << "frame " << f;
            EXPECT_EQ(p.view(), "hit9");
            EXPECT_EQ(p.s->selection().selected(), 0);
        }
        p.h.frames(1);
    }
    EXPECT_FALSE(p.shown("stop_mc"));
    p.h.frames(1);
    EXPECT_EQ(lamp->currentFrame(), 40);
    EXPECT_TRUE(p.flag("cl", 1));
    p.back();
}

}  // namespace
