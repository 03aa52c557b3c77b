// The zoom views of the pan-and-zoom frame on its small level, played through hit testing on
// virtual time: where a zoom lands, what each zoom shows and hides and when, and zooms started
// over one another.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/zoom_level/play.h"

namespace {

using zoomlevel::Play;
using zoomlevel::State;

const State kRoom{true, false, false, "room"};  // hotspots, back button, blocker, view

TEST(ZoomViews, AZoomBringsTheHotspotsPointToTheViewsCentreAtItsFactor) {
    Play p;
    ASSERT_TRUE(p.s);
    // a hotspot at (400, 300), factor 3: half the view less 1200 and 900
    levels::Placement at = p.s->zoom().pcenterOn2(400, 300, 3);
    EXPECT_DOUBLE_EQ(at.x, -626.5);
    EXPECT_DOUBLE_EQ(at.y, -570.5);
    p.zoomTo(1);
    EXPECT_TRUE(p.pictureAt(-626.5, -570.5, 3));
    EXPECT_EQ(p.h.view(), "hit1");
    EXPECT_EQ(p.h.dump()["view"], "hit1");
    // the shelf's middle item now stands at the view's centre, three times its size
    auto item = p.at("baseImage.shelf.thing4");
    EXPECT_NEAR(item->stageBounds().centre().x, 1147.0 / 2, 1e-9);
    EXPECT_NEAR(item->stageBounds().w, 36 * 3, 1e-9);
    p.back();
    EXPECT_TRUE(p.pictureAt(0, 0, 1));
    EXPECT_EQ(p.h.dump()["view"], "room");
}

TEST(ZoomViews, EachZoomShowsAndHidesItsPartsOnTime) {
    Play p;
    ASSERT_TRUE(p.s);
    EXPECT_EQ(p.state(), kRoom);
    // each row: what is done, then how long is waited, then what shows
    struct Row {
        const char* what;
        double wait;
        State want;
    };
    auto zoomingIn = [](const char* v) { return State{false, false, true, v}; };
    auto zoomView = [](const char* v) { return State{false, true, false, v}; };
    const State backOut{false, false, false, "room"}, clipOut{false, false, true, "room"};
    const Row rows[] = {
        {"hit5", 0, zoomingIn("hit5")},
        {"", 999, zoomingIn("hit5")},
        {"", 1, zoomView("hit5")},
        {"pback_btn", 0, backOut},
        {"", 499, backOut},
        {"", 1, kRoom},
        // asked for by a clip: the blocker stays up to the tween's end
        {"hit2", 1000, zoomView("hit2")},
        {"pbackfunction1", 0, clipOut},
        {"", 499, clipOut},
        {"", 1, kRoom},
        // the clock's: the room stays locked once its tween has ended
        {"hit5", 1000, zoomView("hit5")},
        {"baseImage.clock.zs1", 0, clipOut},
        {"", 500, clipOut},
    };
    for (const Row& r : rows) {
        std::string w = r.what;
        if (w == "pbackfunction1") p.s->op(w);  // what a clip calls
        else if (!w.empty()) p.tap(w);
        p.h.wait(r.wait);
        EXPECT_EQ(p.state(), r.want) << "'" << r.what << "' then " << r.wait << " ms";
    }
    EXPECT_TRUE(p.pictureAt(0, 0, 1));
    // the long hand's last frame ends the lock
    p.h.frames(3);
    EXPECT_EQ(p.state(), kRoom);
}

TEST(ZoomViews, TheBackZoomOutLetsPictureClipsAnswerAClipsKeepsEveryPressAway) {
    Play p;
    ASSERT_TRUE(p.s);
    p.zoomTo(3);
    p.tap("pback_btn");
    // on the way out: the chest still opens, no hotspot is there to press
    p.h.wait(200);
    p.tap("baseImage.chest.zs1");
    EXPECT_EQ(p.frame("baseImage.chest"), 2);
    EXPECT_EQ(p.h.findShown("hit1"), nullptr);
    p.h.wait(300);
    EXPECT_TRUE(p.shown("hit1"));
    // a clip's zoom out: nothing answers until its end, then the hotspots by the level's rule
    p.zoomTo(3);
    p.s->op("pbackfunction1");
    p.h.wait(200);
    EXPECT_TRUE(p.covered("baseImage.chest.thing1"));
    EXPECT_TRUE(p.s->flagSet("cl", 1));  // set by the press on hotspot 3, before its zoom
    EXPECT_FALSE(p.s->strip().holds(1));
    p.h.wait(300);
    EXPECT_TRUE(p.shown("hit1"));
    EXPECT_FALSE(p.shown("hit8"));
}

TEST(ZoomViews, AFactorIsReadAtThePress) {
    Play p;
    ASSERT_TRUE(p.s);
    auto h2 = p.at("hit2");
    p.zoomTo(2);
    EXPECT_TRUE(p.pictureAt(573.5 - h2->x() * 3, 329.5 - h2->y() * 3, 3));
    p.back();
    p.s->flag("use", 1) = true;
    p.tap("hit2");
    p.s->flag("use", 1) = false;  // too late: the zoom has its factor
    p.h.wait(1000);
    EXPECT_TRUE(p.pictureAt(573.5 - h2->x() * 4, 329.5 - h2->y() * 4, 4));
    EXPECT_DOUBLE_EQ(p.s->zoom().pnumm(), 4);
}

TEST(ZoomViews, AHotspotShownOverAZoomViewZoomsFromWhereThePictureIs) {
    Play p;
    ASSERT_TRUE(p.s);
    p.take(3, {"chest.zs1", "chest.thing9"});
    p.zoomTo(7);
    EXPECT_FALSE(p.shown("hit8"));
    p.use(9, "baseImage.cupboard.hitstobj6");
    EXPECT_TRUE(p.shown("hit8"));
    auto pic = p.s->zoom().picture();
    double x0 = pic->x();
    p.tap("hit8");
    EXPECT_DOUBLE_EQ(pic->x(), x0);
    p.h.wait(1000);
    auto h8 = p.at("hit8");
    EXPECT_TRUE(p.pictureAt(573.5 - h8->x() * 4, 329.5 - h8->y() * 4, 4));
    EXPECT_EQ(p.state(), (State{false, true, false, "hit8"}));
}

TEST(ZoomViews, TheLiftMovesTheViewOntoTheSafeAsTheSafesHotspotDoesOnceTheLiftHasRun) {
    Play p;
    ASSERT_TRUE(p.s);
    p.take(1, {"thing6"});
    p.zoomTo(4);
    EXPECT_FALSE(p.shown("baseImage.safe"));
    p.use(6, "baseImage.lift.hitstobj4");
    EXPECT_TRUE(p.shown("stop_mc"));
    p.h.frames(16);
    EXPECT_EQ(p.frame("baseImage.lift"), 18);
    EXPECT_TRUE(p.shown("baseImage.safe"));
    EXPECT_EQ(p.state(), (State{false, true, true, "hit8"}));  // the back button under the blocker
    p.h.wait(999);
    EXPECT_TRUE(p.shown("stop_mc"));
    p.h.wait(1);
    EXPECT_EQ(p.state(), (State{false, true, false, "hit8"}));
    auto pic = p.s->zoom().picture();
    levels::Placement by{pic->x(), pic->y(), pic->scaleX(), pic->scaleY()};
    // a press on hotspot 8, now that the lift has run, lands on the same placement
    p.s->flag("use", 6) = true;  // the safe's hotspot is there after the zoom out
    p.back();
    p.zoomTo(8);
    EXPECT_TRUE(p.pictureAt(by.x, by.y, by.sx));
}

// Zooms started while another runs: the newer takes over and the older one's end never runs.
TEST(ZoomViews, OverlappingZoomsEndWhereTheNewestLeads) {
    struct Case {
        const char* name;
        int fps;
        double midMs;  // after the last move
        State mid, end;
        double endScale;
    };
    const State hit8View{false, true, false, "hit8"}, locked{false, false, true, "room"};
    const Case cases[] = {
        {"hotspot during a back zoom out", 30, 350, {false, false, true, "hit8"}, hit8View, 4},
        {"locked zoom out during a back zoom out", 30, 350, locked, kRoom, 1},
        {"clip zoom out during a back zoom out", 30, 600, locked, kRoom, 1},
        {"clip zoom out during a zoom in", 30, 500, locked, {true, true, false, "room"}, 1},
        {"lift during a back zoom out", 30, 0, hit8View, hit8View, 6},
        {"lift during a back zoom out", 60, 0, hit8View, hit8View, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.fps) + " fps");
        Play p(c.fps);
        ASSERT_TRUE(p.s);
        std::string name = c.name;
        if (name == "hotspot during a back zoom out") {
            p.take(3, {"chest.zs1", "chest.thing9"});
            p.zoomTo(7);
            p.use(9, "baseImage.cupboard.hitstobj6");  // shows hotspot 8 over the view
            p.tap("pback_btn");
            p.h.wait(250);
            p.tap("hit8");
        } else if (name == "locked zoom out during a back zoom out") {
            p.zoomTo(5);
            p.tap("pback_btn");
            p.h.wait(250);
            p.tap("baseImage.clock.zs1");
        } else if (name == "clip zoom out during a back zoom out") {
            p.take(1, {"thing2"});
            p.zoomTo(2);
            p.tap("pback_btn");
            p.use(2, "baseImage.press.hitstobj1");  // its zoom out comes 267 ms later
        } else if (name == "clip zoom out during a zoom in") {
            p.zoomTo(6);
            p.tap("baseImage.lever.zs1");  // its zoom out comes 933 ms later
            p.back();
            p.tap("hit1");
        } else {
            p.take(1, {"thing6"});
            p.zoomTo(4);
            p.tap("pback_btn");
            p.use(6, "baseImage.lift.hitstobj4");  // moves the view on 16 frames later
        }
        if (c.midMs > 0) {
            p.h.wait(c.midMs);
            EXPECT_EQ(p.state(), c.mid) << "after " << c.midMs << " ms";
        }
        p.h.wait(2100 - c.midMs);
        EXPECT_EQ(p.state(), c.end);
        EXPECT_DOUBLE_EQ(p.s->zoom().picture()->scaleX(), c.endScale);
    }
}

TEST(ZoomViews, AClipsZoomOutDuringAZoomInLeavesTheBackButtonOnTheRoomWhichZoomsOutInPlace) {
    Play p;
    ASSERT_TRUE(p.s);
    p.zoomTo(6);
    p.tap("baseImage.lever.zs1");
    p.back();
    p.tap("hit1");
    p.h.wait(2000);
    EXPECT_EQ(p.state(), (State{true, true, false, "room"}));
    p.tap("pback_btn");
    EXPECT_EQ(p.state(), (State{true, false, false, "room"}));
    p.h.wait(500);
    EXPECT_TRUE(p.pictureAt(0, 0, 1));
    EXPECT_EQ(p.state(), kRoom);
}

}  // namespace
