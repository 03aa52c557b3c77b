// The clips of level 1 beside its item sets: what each shows on a new entry of its view, and
// the chains of the tool-kept uses, the witch, the smoke, the mixer and the owl.
#include "clips_support.h"

namespace {

using l1::Clips;

struct Shows {
    const char* view;
    std::vector<int> ph;  // state flags set before the entry
    const char* path;     // from the scene
    int frame;
};

TEST(Level1PartClips, EveryClipShowsTheFrameItsFlagsImplyOnANewEntry) {
    const Shows rows[] = {
        {"s7", {}, "boxlid", 1},
        {"s7", {}, "boxlid.s4", 4},  // the tile swap's start arrangement
        {"s7", {9}, "boxlid", 2},
        {"s5", {11}, "compartment", 2},
        {"s12", {31}, "cardinside", 2},
        {"s23", {}, "drawerchest", 1},
        {"s23", {5}, "drawerchest", 3},
        {"s23", {5, 6}, "drawerchest", 2},
        {"s25", {5, 6, 7}, "drawerchest", 4},
        {"s25", {6, 13}, "drawerchest.draw2", 2},
        {"s23", {7, 14}, "drawerchest.draw3", 2},
        {"s19", {14}, "frogdrawer", 2},
        {"s31", {40}, "stoneboard.stone4", 2},
        {"s31", {45}, "stoneboard", 2},
        {"s20", {55}, "mixer", 2},
        {"s20", {55, 56}, "mixer", 3},
        {"s29", {55, 56}, "mixer", 3},
        {"s6", {57}, "witchscene.jar1", 3},
        {"s6", {57, 58}, "witchscene", 4},
        {"s6", {57, 58, 59}, "witchscene", 6},
        {"pg4", {}, "dark", 1},
        {"pg4", {63}, "dark.pcan2", 3},
        {"pg4", {61, 69}, "dark", 2},
        {"pg4", {61, 69}, "dark.candle1", 3},
        {"pg5", {75}, "dark2.ocan1", 3},
        {"pg5", {77}, "dark2", 2},
        {"s43", {82}, "compartment", 2},
        {"s47", {84}, "compartment", 2},
        {"s38", {84}, "compartment", 2},
        {"s49", {86}, "compartment", 2},
        {"s52", {88}, "cupboard", 2},
        {"s45", {88}, "chain", 2},
        {"s60", {90}, "mixer", 2},
        {"s56", {90, 91}, "mixer", 3},
        {"s46", {94}, "owl", 3},
        {"s40", {94}, "owl", 3},
    };
    for (const Shows& r : rows) {
        SCOPED_TRACE(std::string(r.view) + " " + r.path);
        Clips p;
        for (int f : r.ph) p.ph(f) = true;
        p.go(r.view);
        EXPECT_EQ(p.frame(r.path), r.frame);
    }
}

TEST(Level1PartClips, CopiesHideOnceTheirItemIsTakenAndOffersWaitForTheirFrame) {
    Clips p;
    p.ph(84) = true;
    p.go("s38");
    EXPECT_TRUE(p.shown("compartment.object62"));
    p.press("compartment.object62");
    EXPECT_FALSE(p.held(62));  // a copy: nothing taken
    p.go("s47");
    p.press("compartment.object62");
    EXPECT_TRUE(p.held(62));
    p.go("s38");
    EXPECT_FALSE(p.shown("compartment.object62"));
    // pg4's overlay shows the items still lying in the room
    p.go("pg4");
    EXPECT_TRUE(p.shown("dark.object57"));
    p.n(57) = true;
    p.go("pg5");
    p.go("pg4");
    EXPECT_FALSE(p.shown("dark.object57"));
    EXPECT_TRUE(p.shown("dark.object61"));
    // the mixer offers item 35 only once the handle is turned
    p.go("s20");
    EXPECT_FALSE(p.at("mixer.object35"));
}

// The crystal socket: copy A on "s24" leaves the icon shown and its slot marked, copy B on
// "s16" hides it until the 300 ms step and clears the marks; both keep item 18, hide the back
// button from 300 to 1000 ms and answer again whenever item 18 is held.
TEST(Level1PartClips, TheCrystalSocketsKeepTheCrystalAndAnswerAgain) {
    for (bool copyB : {false, true}) {
        SCOPED_TRACE(copyB ? "copy B" : "copy A");
        Clips p;
        p.pickAll({3, 18});
        p.enter(copyB ? "s16" : "s24", "pg3");
        p.press("crystalsocket.crystal1");
        EXPECT_FALSE(p.ph(36));  // nothing held
        p.select(18);
        auto slot = p.strip().slot(p.strip().refid(18));
        p.press("crystalsocket.crystal1");
        EXPECT_TRUE(p.ph(36));
        EXPECT_FALSE(p.s->flagSet("h", 18));
        EXPECT_EQ(p.frame("crystalsocket"), 2);
        EXPECT_EQ(p.iconShown(18), !copyB);
        EXPECT_EQ(slot->filters().empty(), copyB);
        EXPECT_TRUE(p.backShown());
        p.h.wait(300);
        EXPECT_EQ(p.frame("crystalsocket"), 3);
        EXPECT_FALSE(p.backShown());
        EXPECT_TRUE(p.iconShown(18));
        EXPECT_TRUE(p.icon(18)->filters().empty());
        p.h.wait(700);
        EXPECT_EQ(p.frame("crystalsocket"), 1);
        EXPECT_TRUE(p.backShown());
        EXPECT_TRUE(p.held(18));
        p.select(18);
        p.press("crystalsocket.crystal1");
        EXPECT_EQ(p.frame("crystalsocket"), 2);
    }
}

// The crystal ball: copy A on "s57" hides item 58's icon, clears the marks and the held flag;
// copy B leaves them. Leaving the view at once still sets ph83 900 ms after the press.
TEST(Level1PartClips, TheCrystalBallsReadOutEvenWhenTheirViewIsLeft) {
    for (bool copyB : {false, true}) {
        SCOPED_TRACE(copyB ? "copy B" : "copy A");
        Clips p;
        p.go("skippage2");
        p.pick(58);
        p.enter(copyB ? "s54" : "s57", "pg4");
        p.select(58);
        p.press("crystalball.cryball");
        EXPECT_EQ(p.frame("crystalball"), 2);
        EXPECT_EQ(p.iconShown(58), copyB);
        EXPECT_EQ(p.s->flagSet("h", 58), copyB);
        EXPECT_EQ(p.icon(58)->filters().empty(), !copyB);
        ASSERT_TRUE(p.tap("back_btn"));
        p.h.wait(899);
        EXPECT_FALSE(p.ph(83));
        p.h.wait(1);
        EXPECT_TRUE(p.ph(83));
        EXPECT_TRUE(p.iconShown(58));
        EXPECT_TRUE(p.icon(58)->filters().empty() || copyB);
        EXPECT_TRUE(p.held(58));
    }
}

// The owl: item 59 leaves the strip only once both its uses are in (the owl's mi45, the wood's
// mi46). Copy A asks at its 300 ms step, copy B at the press.
TEST(Level1PartClips, TheOwlTakesItem59OnlyWithItsSecondUse) {
    struct Case {
        bool copyB, woodFirst;
    };
    for (Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.copyB ? "copy B" : "copy A") + (c.woodFirst ? ", wood first" : ""));
        Clips p;
        p.go("skippage2");
        p.pick(59);
        if (c.woodFirst) p.s->flag("mi", 46) = true;
        p.enter(c.copyB ? "s40" : "s46", "pg5");
        p.select(59);
        p.press("owl.owl");
        EXPECT_EQ(p.frame("owl"), 2);
        EXPECT_EQ(p.iconShown(59), c.copyB && !c.woodFirst);
        EXPECT_EQ(p.held(59), !(c.copyB && c.woodFirst));
        p.h.wait(300);
        EXPECT_TRUE(p.ph(94));
        EXPECT_EQ(p.frame("owl"), 3);
        EXPECT_EQ(p.held(59), !c.woodFirst);
        EXPECT_EQ(p.iconShown(59), !c.woodFirst);
        // the press area answers no more; the nail leads to "s62"
        p.select(59);
        p.press("owl.nail1");
        EXPECT_EQ(p.view(), "s62");
        ASSERT_TRUE(p.tap("back_btn"));
        EXPECT_EQ(p.view(), "pg4");
    }
}

TEST(Level1PartClips, TheSmokeStartsAgainAtEveryEntryWhileItsFlagStays) {
    Clips p;
    p.go("s29");
    for (int k = 1; k <= 3; ++k) p.press("smoke.smoke" + std::to_string(k));
    EXPECT_TRUE(p.ph(10));
    EXPECT_EQ(p.frame("smoke"), 4);
    p.press("smoke.smoke4");
    EXPECT_EQ(p.frame("smoke"), 1);
    EXPECT_FALSE(p.at("smoke.smoke2"));  // one puff at a time
    p.press("smoke.smoke1");
    p.go("s10");
    p.go("s29");
    EXPECT_EQ(p.frame("smoke"), 1);
    EXPECT_TRUE(p.ph(10));
}

TEST(Level1PartClips, TheWitchSceneRunsItsChainAtItsTimesAndEndsOnS32) {
    Clips p;
    p.pickAll({35, 36});
    p.enter("s6", "pg3");
    p.select(36);
    p.press("witchscene.jar1.jar");
    EXPECT_TRUE(p.held(36));  // the jar wants item 35
    p.select(35);
    p.press("witchscene.jar1.jar");
    EXPECT_FALSE(p.held(35));
    EXPECT_EQ(p.frame("witchscene.jar1"), 2);
    p.h.wait(300);
    EXPECT_TRUE(p.ph(57));
    EXPECT_EQ(p.frame("witchscene.jar1"), 3);
    EXPECT_TRUE(p.backShown());
    p.h.wait(300);
    EXPECT_EQ(p.frame("witchscene"), 2);
    EXPECT_FALSE(p.backShown());
    p.h.wait(700);
    EXPECT_TRUE(p.ph(58));
    EXPECT_EQ(p.frame("witchscene"), 3);
    p.h.wait(600);
    EXPECT_EQ(p.frame("witchscene"), 4);
    EXPECT_TRUE(p.backShown());
    p.select(36);
    p.press("witchscene.witch");
    EXPECT_TRUE(p.ph(59));
    EXPECT_FALSE(p.held(36));
    EXPECT_EQ(p.frame("witchscene"), 5);
    p.h.wait(500);
    EXPECT_EQ(p.frame("witchscene"), 6);
    p.h.wait(300);
    EXPECT_EQ(p.view(), "s32");
}

TEST(Level1PartClips, TheMixersTakeTheirItemThenTheHandleThenOfferTheirItem) {
    struct Case {
        const char* view;
        int item, removedBy, in, handle, gives;
    };
    for (Case c : {Case{"s20", 34, 35, 55, 56, 35}, Case{"s60", 70, 50, 90, 91, 74}, Case{"s56", 70, 50, 90, 91, 74}}) {
        SCOPED_TRACE(c.view);
        Clips p;
        if (c.item > 36) p.go("skippage2");
        p.pick(c.item);
        p.go(c.view);
        auto in = c.item == 34 ? "mixer.mix" : "mixer.mixer";
        EXPECT_FALSE(p.at("mixer.mixhand"));  // not before the item is in
        p.select(c.item);
        p.press(in);
        EXPECT_TRUE(p.ph(c.in));
        EXPECT_FALSE(p.held(c.item));
        EXPECT_FALSE(p.s->flagSet("mi", c.removedBy));
        EXPECT_FALSE(p.s->flagSet("ph", 95));  // the mixer's removal flag, cleared with its row
        p.press("mixer.mixhand");
        EXPECT_TRUE(p.ph(c.handle));
        EXPECT_EQ(p.frame("mixer"), 3);
        p.press("mixer.object" + std::to_string(c.gives));
        EXPECT_TRUE(p.held(c.gives));
    }
}

TEST(Level1PartClips, TheGateHoleOpensThePassageAndShowsPg1) {
    Clips p;
    p.pick(4);
    ASSERT_TRUE(p.tap("hit1"));
    ASSERT_EQ(p.view(), "s4");
    p.select(4);
    p.press("gatehole.hole1");
    EXPECT_TRUE(p.ph(2));
    EXPECT_FALSE(p.held(4));
    p.h.wait(299);
    EXPECT_EQ(p.view(), "s4");
    p.h.wait(1);
    EXPECT_EQ(p.view(), "pg1");
    ASSERT_TRUE(p.tap("ph2hit"));
    EXPECT_EQ(p.view(), "pg2");
}

TEST(Level1PartClips, TheOpenCupboardLeadsToS53AndShowsWhatIsLeftInside) {
    Clips p;
    p.go("skippage2");
    p.go("s52");
    EXPECT_FALSE(p.at("cupboard.openberow"));
    p.ph(88) = true;
    p.go("pg4");
    p.go("s52");
    EXPECT_TRUE(p.shown("cupboard.object68"));
    p.press("cupboard.openberow");
    EXPECT_EQ(p.view(), "s53");
    p.press("object68");
    p.go("s52");
    EXPECT_FALSE(p.shown("cupboard.object68"));
    EXPECT_TRUE(p.shown("cupboard.object69"));
}

}  // namespace
