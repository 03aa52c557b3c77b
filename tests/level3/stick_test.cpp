// The stick, item 14: lighting the candle of "z20" and touching the pentagram's four points on
// "z19", in either order, played through hit testing; and after every end of its drag nothing
// stays on the pointer.
#include <algorithm>

#include "support.h"

namespace {

using l3::Play;

struct Stick : Play {
    Stick() { give({13, 14}); }  // the stick behind another item, so its removal shows compaction
    // The five tokens on the pentagram's places, by taps: the points come alive.
    void fillPlaces() {
        give({6, 7, 8, 9, 10});
        hit(12);
        for (int k = 1; k <= 5; ++k) use(5 + k, "hits" + std::to_string(8 + k));
        ASSERT_TRUE(s->flagSet("s", 5));
    }
    void candle() {
        hit(13);
        ASSERT_EQ(view(), "z20");
        stickOn("candle.r1hit");
    }
    void point(int k) { stickOn("circle.hit" + std::to_string(k)); }
    rt::Point parking() { return clip("circle")->localToGlobal(rt::Point{332.5, 64.85}); }
    std::string place(const std::string& path) {
        auto o = at(path);
        return std::to_string(o->x()) + " " + std::to_string(o->y());
    }
};

const std::string kParkedAt = std::to_string(332.5) + " " + std::to_string(64.85);

TEST(Level3Stick, CandleFirstThenThePointsUsesTheStickUpAtTheLastPoint) {
    Stick p;
    p.candle();
    EXPECT_TRUE(p.flagSet("s", 6));
    // the stick stays on the pointer, its icon hidden, while the candle catches
    EXPECT_TRUE(p.shown("stick"));
    EXPECT_FALSE(p.iconShown(14));
    p.moveTo(rt::Point{700, 560});
    EXPECT_DOUBLE_EQ(p.at("stick")->stageBounds().centre().x, 700);
    p.wait(199);
    EXPECT_EQ(p.frame("candle"), 1);
    p.wait(1);
    EXPECT_EQ(p.frame("candle"), 2);
    p.wait(200);
    EXPECT_EQ(p.frame("candle"), 3);
    EXPECT_TRUE(p.flagSet("open", 5));
    EXPECT_TRUE(p.shown("candle.thing19"));
    p.wait(99);
    EXPECT_TRUE(p.shown("stick"));
    p.wait(1);
    EXPECT_TRUE(p.carriesNothing());
    EXPECT_TRUE(p.iconShown(14));
    EXPECT_TRUE(p.holds(14));

    p.back();
    p.fillPlaces();
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        p.point(k);
        EXPECT_TRUE(p.flagSet("s", k));
        EXPECT_EQ(p.frame("circle.e" + std::to_string(k)), 2);
        EXPECT_EQ(p.place("circle.hit" + std::to_string(k)), kParkedAt);
        EXPECT_TRUE(p.carriesNothing());
        EXPECT_TRUE(p.iconShown(14));
        EXPECT_EQ(p.frame("circle"), 2);
    }
    p.point(4);
    // the fourth point: the pentagram's check, then the stick leaves the strip
    EXPECT_EQ(p.frame("circle"), 3);
    EXPECT_FALSE(p.holds(14));
    EXPECT_FALSE(p.iconShown(14));
    EXPECT_TRUE(p.carriesNothing());
    EXPECT_EQ(p.slots(), (std::vector<int>{13}));
    p.wait(80);
    EXPECT_EQ(p.frame("circle"), 4);
    EXPECT_TRUE(p.flagSet("open", 13));
    p.tap("hitas");
    EXPECT_EQ(p.view(), "z21");
}

// The stick dragged from its slot straight onto a point, in small moves as a mouse makes them,
// touches that point and no other, nor a touched point parked out of reach: in every order of
// the four points, with the stick in each of the strip's five shown slots.
TEST(Level3Stick, StraightDragsFromTheStripReachThePointsInEveryOrder) {
    std::vector<int> order{1, 2, 3, 4};
    int run = 0;
    do {
        int slot = 1 + run++ % 5;
        SCOPED_TRACE("order " + std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]) +
                     std::to_string(order[3]) + ", the stick in slot " + std::to_string(slot));
        l3::Play p;
        const int before[] = {13, 18, 20, 17};
        for (int i = 0; i < slot - 1; ++i) p.give({before[i]});
        p.give({14});
        ASSERT_EQ(p.strip().refid(14), slot);
        p.give({6, 7, 8, 9, 10});
        p.hit(12);
        for (int k = 1; k <= 5; ++k) p.use(5 + k, "hits" + std::to_string(8 + k));
        ASSERT_TRUE(p.flagSet("s", 5));
        std::vector<int> touched;
        for (int k : order) {
            p.page(14);
            rt::Point to = p.at("circle.hit" + std::to_string(k))->stageBounds().centre();
            std::string why;
            ASSERT_TRUE(p.h.drag("obj14", to.x, to.y, &why)) << why;
            p.h.settle();
            touched.push_back(k);
            for (int j = 1; j <= 4; ++j) {
                bool done = std::find(touched.begin(), touched.end(), j) != touched.end();
                EXPECT_EQ(p.flagSet("s", j), done) << "point " << j << " after the drag to " << k;
                // a touched point's marker was not kindled again by the drag
                if (done && j != k) {
                    EXPECT_EQ(p.frame("circle.e" + std::to_string(j)), 3) << j;
                }
            }
            EXPECT_EQ(p.frame("circle.e" + std::to_string(k)), 2);
            EXPECT_TRUE(p.carriesNothing());
            p.wait(700);  // every marker lit
        }
        EXPECT_TRUE(p.flagSet("open", 13));
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(run, 24);
}

// The mend: the candle as the last touch takes the stick at the touch; the stick left on the
// pointer goes 500 ms later, and its icon does not come back.
TEST(Level3Stick, PointsFirstThenTheCandleTakesTheStickAndThePointerIsClearedAt500Ms) {
    Stick p;
    p.fillPlaces();
    for (int k = 1; k <= 4; ++k) p.point(k);
    EXPECT_TRUE(p.holds(14));
    EXPECT_TRUE(p.iconShown(14));
    p.wait(80);
    EXPECT_TRUE(p.flagSet("open", 13));
    p.back();
    p.candle();
    EXPECT_FALSE(p.holds(14));  // at the touch
    EXPECT_FALSE(p.iconShown(14));
    EXPECT_EQ(p.slots(), (std::vector<int>{13}));
    EXPECT_TRUE(p.shown("stick"));
    p.wait(499);
    EXPECT_TRUE(p.shown("stick"));
    EXPECT_TRUE(p.flagSet("open", 5));
    p.wait(1);
    EXPECT_TRUE(p.carriesNothing());
    EXPECT_FALSE(p.iconShown(14));
    p.wait(1000);
    EXPECT_FALSE(p.iconShown(14));
}

TEST(Level3Stick, AParkedSpotTouchedAgainSetsItsFlagAgainReplaysItsMarkerAndEndsTheDrag) {
    Stick p;
    p.fillPlaces();
    p.point(1);
    p.wait(400);  // the first marker's time
    EXPECT_EQ(p.frame("circle.e1"), 3);
    p.flag("s", 1) = false;
    p.grab(14);
    p.moveTo(p.parking());
    EXPECT_TRUE(p.flagSet("s", 1));
    EXPECT_EQ(p.frame("circle.e1"), 2);
    EXPECT_TRUE(p.carriesNothing());
    EXPECT_TRUE(p.iconShown(14));
    // the rest of that gesture touches nothing more
    p.moveTo("circle.hit2");
    p.release();
    EXPECT_FALSE(p.flagSet("s", 2));
    p.wait(400);
    EXPECT_EQ(p.frame("circle.e1"), 3);
    EXPECT_EQ(p.frame("circle"), 2);
    EXPECT_TRUE(p.holds(14));
}

TEST(Level3Stick, LeavingTheCandleBeforeItsStepLeavesItUnlitAndGivesTheStickBackAt500Ms) {
    Stick p;
    p.candle();
    p.wait(100);
    p.back();
    EXPECT_EQ(p.view(), "bg1");
    p.wait(399);
    EXPECT_FALSE(p.flagSet("open", 5));
    EXPECT_FALSE(p.iconShown(14));
    p.wait(1);
    EXPECT_TRUE(p.carriesNothing());
    EXPECT_TRUE(p.iconShown(14));
    EXPECT_EQ(p.frame("candle"), 1);  // the room's copy
    // the next visit finds it unlit, and the stick lights it again
    p.hit(13);
    EXPECT_EQ(p.frame("candle"), 1);
    p.stickOn("candle.r1hit");
    p.wait(500);
    EXPECT_TRUE(p.flagSet("open", 5));
    EXPECT_TRUE(p.carriesNothing());
}

TEST(Level3Stick, LeavingTheCandleAsTheLastTouchGivesNothingBack) {
    Stick p;
    p.fillPlaces();
    for (int k = 1; k <= 4; ++k) p.point(k);
    p.back();
    p.candle();
    p.wait(100);
    p.back();
    p.wait(400);
    EXPECT_TRUE(p.carriesNothing());
    EXPECT_FALSE(p.iconShown(14));
    EXPECT_FALSE(p.flagSet("open", 5));
    EXPECT_FALSE(p.holds(14));
}

// Once its candle step has run the candle goes on burning in the dropped view.
TEST(Level3Stick, LeavingTheCandleAfterItsStepStillLightsIt) {
    Stick p;
    p.candle();
    p.wait(250);
    p.back();
    p.wait(250);
    EXPECT_TRUE(p.flagSet("open", 5));
    EXPECT_TRUE(p.carriesNothing());
    EXPECT_TRUE(p.iconShown(14));
    p.hit(13);
    EXPECT_EQ(p.frame("candle"), 3);
    EXPECT_TRUE(p.shown("candle.thing19"));
}

TEST(Level3Stick, TheCandleAgainReplaysItsFramesAndOffersTheMothOnlyUntilTaken) {
    Stick p;
    p.candle();
    p.wait(500);
    p.tap("thing19");
    EXPECT_TRUE(p.holds(19));
    p.stickOn("candle.r1hit");
    p.wait(200);
    EXPECT_EQ(p.frame("candle"), 2);
    p.wait(200);
    EXPECT_EQ(p.frame("candle"), 3);
    EXPECT_FALSE(p.shown("candle.thing19"));
    p.wait(100);
    EXPECT_TRUE(p.carriesNothing());
    EXPECT_TRUE(p.iconShown(14));
}

TEST(Level3Stick, ElsewhereAndBeforeTheFivePlacesThePressOnlySelects) {
    for (const char* where : {"bg1", "z19", "z13"}) {
        SCOPED_TRACE(where);
        Stick p;
        p.go(where);
        p.grab(14);
        EXPECT_TRUE(p.iconShown(14));
        EXPECT_EQ(p.s->selection().selected(), 14);
        EXPECT_TRUE(p.carriesNothing());
        if (std::string(where) == "z19") p.moveTo("circle.hit1");
        p.release();
        EXPECT_FALSE(p.flagSet("s", 1));
    }
}

TEST(Level3Stick, AReleaseAnywhereGivesTheIconBackWithNoProgress) {
    Stick p;
    p.fillPlaces();
    p.grab(14);
    EXPECT_TRUE(p.shown("stick1"));
    EXPECT_FALSE(p.iconShown(14));
    EXPECT_EQ(p.s->selection().selected(), 14);  // the same press selects it
    p.moveTo(rt::Point{700, 600});
    p.release();
    EXPECT_TRUE(p.carriesNothing());
    EXPECT_TRUE(p.iconShown(14));
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(p.flagSet("s", k));
}

// Coming back to the pentagram shows the touched points out of reach and their markers lit.
TEST(Level3Stick, TheTouchedPointsStayParkedAndLitOnTheNextVisit) {
    Stick p;
    p.fillPlaces();
    p.point(2);
    p.back();
    p.hit(12);
    EXPECT_EQ(p.place("circle.hit2"), kParkedAt);
    EXPECT_FALSE(p.shown("circle.hit2"));  // the pentagram's frame 2 hides it
    EXPECT_EQ(p.frame("circle.e2"), 3);
    EXPECT_EQ(p.frame("circle.e1"), 1);
    EXPECT_NE(p.place("circle.hit1"), kParkedAt);
    // hidden, the parked point still touches
    p.flag("s", 2) = false;
    p.grab(14);
    p.moveTo(p.parking());
    EXPECT_TRUE(p.flagSet("s", 2));
    EXPECT_TRUE(p.carriesNothing());
}

}  // namespace
