// Level 2's drags, rubbing and tilt, played through hit testing on its own layout: the broom's
// sweep of the grime on "z2", the rod's stir of the jar in item 24's panel, the carved ring and
// the casket rubbed by finger, the pouch opened by a tilt or a tap.
#include "support.h"

namespace {

using l2::Play;

struct Broom : Play {
    Broom() {
        give({17, 5});
        hit(2);
    }
    // One stroke: the press on the broom's icon, the broom's head over each spot in turn, the
    // release unless asked to hold on.
    void stroke(std::initializer_list<const char*> spots, bool release = true) {
        if (!down("obj17")) return;
        for (const char* s : spots) tipOver("stick", std::string("dust.") + s);
        if (release) h.up();
        h.settle();
    }
    const rt::DisplayObject* dragging() { return h.rt().stage.dragging(); }
};

TEST(Level2Sweep, FourStrokesSweepTheGrimeAndItsTileLeadsToTheClue) {
    Broom p;
    p.stroke({"hit6"});
    EXPECT_TRUE(p.flag("s", 1));
    p.stroke({"hit5"});
    EXPECT_FALSE(p.flag("s", 6));  // 200 ms after the touch
    p.h.wait(200);
    EXPECT_TRUE(p.flag("s", 6));
    p.stroke({"hit4"});
    p.h.wait(200);
    EXPECT_FALSE(p.shown("dust.hit3"));
    p.stroke({"hit2"}, false);
    p.h.wait(200);
    EXPECT_TRUE(p.flag("s", 11));
    EXPECT_EQ(p.frame("dust"), 5);
    EXPECT_EQ(p.dragging(), nullptr);  // the end stopped the drag
    EXPECT_FALSE(p.shown("stick"));
    p.h.up();
    EXPECT_EQ(p.slots(), (std::vector<int>{5}));
    p.tap("hita1");
    EXPECT_EQ(p.view(), "z3");
    EXPECT_TRUE(p.flag("p", 1));
    p.back();
    EXPECT_EQ(p.frame("dust"), 5);  // the room's copy
    p.hit(2);
    EXPECT_EQ(p.frame("dust"), 5);
    EXPECT_TRUE(p.shown("dust.hita1"));
}

TEST(Level2Sweep, APendingStepStillSetsItsFlagOnceTheViewIsLeft) {
    Broom p;
    p.stroke({"hit6"});
    p.stroke({"hit5"});
    p.back();
    p.h.wait(200);
    EXPECT_TRUE(p.flag("s", 6));
    p.hit(2);
    EXPECT_FALSE(p.shown("dust.hit5"));
    EXPECT_TRUE(p.shown("dust.hit4"));
    // the last step pending when the view is left: the end still comes, and the broom goes
    p.stroke({"hit4"});
    p.h.wait(200);
    p.stroke({"hit2"});
    p.back();
    p.h.wait(200);
    EXPECT_TRUE(p.flag("s", 11));
    EXPECT_FALSE(p.strip().holds(17));
    EXPECT_EQ(p.h.rt().stage.dragging(), nullptr);
    p.hit(2);
    EXPECT_EQ(p.frame("dust"), 5);
}

TEST(Level2Sweep, ElsewhereTheBroomIsOnlySelected) {
    Play p;
    p.give({17});
    p.hit(4);
    p.tap("obj17");
    EXPECT_TRUE(p.shown("inventory.obj17"));
    EXPECT_EQ(p.s->selection().selected(), 17);
    EXPECT_EQ(p.h.rt().stage.dragging(), nullptr);
}

struct Rod : Play {
    Rod() { give({16, 24, 5}); }
    int count() { return s->counterValue("count4"); }
    // `n` moves of the rod's drag, its head kept over the jar's middle, clear of rims and lump.
    void rub(int n) {
        rt::Point c = centre("pan4_mc.cap");
        for (int i = 0; i < n; ++i) h.move(c.x - 100 + (i % 2) * 20, c.y - 60);
    }
};

TEST(Level2Stir, TwentyMovesOverSeveralDragsStirTheJarWhereverItsPanelIs) {
    Rod p;
    // parked below the screen, the panel's jar still counts every move
    p.hit(7);
    ASSERT_TRUE(p.down("obj16"));
    p.rub(12);
    p.h.up();
    EXPECT_EQ(p.count(), 12);
    EXPECT_EQ(p.frame("pan4_mc.cap.loader_mc"), 5);
    EXPECT_TRUE(p.shown("inventory.obj16"));
    // opened: the lump ends the drag, its move counted
    p.back();
    p.tap("obj24");
    p.h.wait(500);
    p.tap("hity4");
    ASSERT_TRUE(p.down("obj16"));
    p.tipOver("pan4_mc.cap.stick1", "pan4_mc.cap.hit5");
    EXPECT_EQ(p.count(), 13);
    EXPECT_EQ(p.h.rt().stage.dragging(), nullptr);
    EXPECT_FALSE(p.shown("pan4_mc.cap.stick1"));
    EXPECT_TRUE(p.shown("inventory.obj16"));
    p.h.up();
    ASSERT_TRUE(p.down("obj16"));
    p.rub(7);
    EXPECT_EQ(p.frame("pan4_mc.cap.loader_mc"), 9);
    p.h.wait(50);
    EXPECT_EQ(p.frame("pan4_mc.cap"), 4);
    EXPECT_FALSE(p.strip().holds(16));
    EXPECT_EQ(p.h.rt().stage.dragging(), nullptr);
    p.h.up();
    p.h.wait(200);
    EXPECT_EQ(p.frame("pan4_mc.cap"), 5);
    EXPECT_TRUE(p.flag("open", 21));
    p.tap("thing6");
    EXPECT_TRUE(p.strip().holds(6));
    p.tap("close4_mc");
    EXPECT_FALSE(p.strip().holds(24));
    EXPECT_EQ(p.slots(), (std::vector<int>{5, 6}));
}

struct Ring : Play {
    Ring() { hit(3); }
    // A press on the spot, a move over it, the release.
    void rub(const std::string& spot) {
        if (!down(spot)) return;
        rt::Point c = centre("circle." + spot);
        h.move(c.x + 10, c.y + 5);
        h.up();
        h.settle();
    }
};

TEST(Level2Ring, RubbedOnlyOnceTheClueIsSeenSpotBySpot) {
    {
        Ring p;
        p.rub("hitf1");
        EXPECT_EQ(p.frame("circle"), 1);  // p1 not set at this entry
    }
    Ring p;
    p.flag("p", 1) = true;
    p.back();
    p.hit(3);
    for (const char* spot : {"hitf1", "hitf2", "hitf3", "hitf4"}) p.rub(spot);
    EXPECT_EQ(p.frame("circle"), 5);
    for (int n : {4, 12, 13, 15}) EXPECT_TRUE(p.flag("open", n)) << n;
    p.tap("thing1");
    p.tap("thing24");
    EXPECT_EQ(p.slots(), (std::vector<int>{1, 24}));
    p.back();
    EXPECT_EQ(p.frame("circle"), 6);
    EXPECT_FALSE(p.shown("circle.thing1"));
    EXPECT_FALSE(p.shown("circle.thing24"));
}

TEST(Level2Casket, RubbedLooseItOpensEvenIfLeftWithinTheDelay) {
    Play p;
    p.flag("pr", 5) = true;
    p.hit(18);
    ASSERT_EQ(p.frame("box"), 2);
    ASSERT_TRUE(p.down("st"));
    rt::Point c = p.centre("box.st");
    for (int i = 0; i < 4; ++i) p.h.move(c.x + i * 5, c.y);
    p.h.up();
    p.h.wait(100);
    p.back();
    EXPECT_FALSE(p.flag("open", 14));
    p.h.wait(200);
    EXPECT_TRUE(p.flag("open", 14));
    p.hit(18);
    EXPECT_EQ(p.frame("box"), 3);
    p.tap("thing9");
    EXPECT_EQ(p.slots(), (std::vector<int>{9}));
    p.back();
    EXPECT_EQ(p.frame("box"), 4);  // the room's copy
}

struct Pouch : Play {
    Pouch() {
        give({8});
        tap("obj8");
        h.wait(500);
    }
};

TEST(Level2Pouch, ATiltOfMinus092OpensItOnceItIsUntied) {
    for (double x : {-0.93, -0.92}) {
        SCOPED_TRACE(x);
        Pouch p;
        p.h.tilt(0, 0, -1);  // not listened to yet
        p.tap("hity8");
        EXPECT_TRUE(p.flag("open", 25));
        p.h.tilt(x, 0, 0);
        p.h.wait(1000);
        bool opens = x >= -0.92;
        EXPECT_EQ(p.flag("accVar"), opens);
        EXPECT_EQ(p.frame("pan6_mc.bag"), opens ? 3 : 2);
        if (opens) {
            EXPECT_DOUBLE_EQ(p.at("pan6_mc.bag.bag1")->rotation(), -26);
            EXPECT_TRUE(p.flag("open", 26));
        }
    }
}

TEST(Level2Pouch, ASecondTapOpensItAndTakingItsDiscUsesItUp) {
    Pouch p;
    p.tap("hity8");
    p.tap("hit8");
    EXPECT_EQ(p.frame("pan6_mc.bag"), 3);
    p.tap("thing25");
    p.tap("close6_mc");
    EXPECT_FALSE(p.strip().holds(8));
    EXPECT_EQ(p.slots(), (std::vector<int>{25}));
}

}  // namespace
