// Level 6's zoom views through hit testing on virtual time: the book's hotspot, the closer zooms
// of hotspots 2 and 8 once their uses have run, and the two clips that run behind the blocker.
#include "support.h"

namespace {

using l6::Play;
using l6::State;

TEST(Level6Zoom, TheBooksHotspotShowsAtOnceOverTheCupboardsViewWhenItIsUnlocked) {
    Play p;
    ASSERT_TRUE(p.s);
    EXPECT_FALSE(p.shown("hit14"));
    p.zoomTo(1);
    p.back();
    EXPECT_FALSE(p.shown("hit14")) << "every zoom out hides it while the cupboard is locked";
    p.pick({9});
    p.zoomTo(5);
    p.use(9, "hitstobj6");
    EXPECT_TRUE(p.shown("hit14"));
    EXPECT_FALSE(p.shown("hit1"));
    // pressed over the zoom view, it zooms from where the picture is
    p.h.wait(1400);
    p.zoomTo(14);
    EXPECT_TRUE(p.pictureOn(14, 8));
    p.back();
    EXPECT_TRUE(p.shown("hit14"));
}

TEST(Level6Zoom, HotspotsTwoAndEightZoomCloserOnceTheirUsesHaveRun) {
    Play p;
    ASSERT_TRUE(p.s);
    p.pick({2, 6});
    p.zoomTo(2);
    EXPECT_TRUE(p.pictureOn(2, 3));
    p.use(2, "hitstobj1");
    p.h.wait(1500);  // the press runs and zooms out
    ASSERT_EQ(p.state(), State(true, false, false, "room"));
    p.zoomTo(2);
    EXPECT_TRUE(p.pictureOn(2, 8));
    p.back();
    p.zoomTo(8);
    EXPECT_TRUE(p.pictureOn(8, 6));
    p.use(6, "hitstobj4");
    p.h.wait(1600);
    // the lantern has moved the view where the hotspot now zooms
    EXPECT_EQ(p.state(), State(false, true, false, "hit8"));
    EXPECT_TRUE(p.pictureOn(8, 11));
    p.back();
    p.zoomTo(8);
    EXPECT_TRUE(p.pictureOn(8, 11));
}

// Displayed frame by displayed frame: the blocker from the press's frame 2 until its frame 29,
// then its zoom out behind the blocker from frame 30, 0.5 s, to the room.
TEST(Level6Zoom, ThePressRunsBehindTheBlockerAndZoomsOutAtItsLastFrame) {
    Play p;
    ASSERT_TRUE(p.s);
    p.pick({2});
    p.zoomTo(2);
    p.use(2, "hitstobj1");
    auto press = p.clip("baseImage.place1");
    for (int f = 2; f <= 30; ++f) {
        ASSERT_EQ(press->currentFrame(), f);
        bool zoomingOut = f == 30;
        EXPECT_EQ(p.state(), zoomingOut ? State(false, false, true, "room") : State(false, true, f < 29, "hit2"))
            << "frame " << f;
        p.h.frames(1);
    }
    EXPECT_EQ(press->currentFrame(), 30) << "it stops there";
    p.h.wait(500);
    EXPECT_EQ(p.state(), State(true, false, false, "room"));
    auto picture = p.s->zoom().picture();
    EXPECT_EQ(picture->x(), 0);
    EXPECT_EQ(picture->y(), 0);
    EXPECT_EQ(picture->scaleX(), 1);
}

TEST(Level6Zoom, TheLanternShowsThePictureAtItsFrame18AndMovesTheViewOntoIt) {
    Play p;
    ASSERT_TRUE(p.s);
    p.pick({6});
    p.zoomTo(8);
    p.use(6, "hitstobj4");
    auto lantern = p.clip("baseImage.place4");
    for (int f = 2; f < 18; ++f) {
        ASSERT_EQ(lantern->currentFrame(), f);
        EXPECT_FALSE(p.shown("baseImage.puzx"));
        EXPECT_EQ(p.state(), State(false, true, true, "hit8")) << "frame " << f;
        p.h.frames(1);
    }
    EXPECT_TRUE(p.shown("baseImage.puzx"));
    EXPECT_FALSE(lantern->playing());
    p.h.wait(999);
    EXPECT_TRUE(p.shown("stop_mc"));
    EXPECT_TRUE(p.pictureOn(8, 11));
    p.h.wait(1);
    EXPECT_EQ(p.state(), State(false, true, false, "hit8"));
    // the glass over the picture lets the presses through to its tiles
    auto tile = p.clip("baseImage.puzx.wisol2.s5");
    int piece = tile->currentFrame();
    p.tap("wisol2.s5");
    p.tap("wisol2.s5");
    EXPECT_EQ(tile->currentFrame(), piece);
}

}  // namespace
