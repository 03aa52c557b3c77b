// Item panels: opening, closing, the cover, ophide, the card box and the inner clips' steps.
#include "clips_support.h"

namespace {

using l1::Clips;

TEST(Level1Panels, OpenAndCloseAPanel) {
    Clips p;
    p.pickAll({7, 3});
    auto ophide = p.h.root().ophide();
    auto panel = p.s->panels().panel(1);
    auto cover = p.s->child("panel_mc1");
    EXPECT_FALSE(panel->visible());
    ASSERT_TRUE(p.tap("obj7"));
    // open: ophide, held flag, icon hidden with its slot's mark, panel at its place, cover
    EXPECT_TRUE(ophide->visible());
    EXPECT_TRUE(p.s->flag("h", 7));
    EXPECT_FALSE(p.iconShown(7));
    EXPECT_FALSE(p.strip().slot(1)->filters().empty());
    EXPECT_TRUE(panel->visible());
    EXPECT_DOUBLE_EQ(panel->x(), 570.55);
    EXPECT_DOUBLE_EQ(panel->y(), 374.1);
    EXPECT_TRUE(cover->visible());
    EXPECT_TRUE(p.s->flag("panel"));
    // the cover takes the presses on the scene; the strip above it still answers
    std::string why;
    EXPECT_FALSE(p.h.tap("hit2", &why));
    EXPECT_NE(why.find("covered by"), std::string::npos) << why;
    p.press(p.obj("hit2"));
    EXPECT_EQ(p.view(), "pg1");
    ASSERT_TRUE(p.tap("obj3"));
    EXPECT_TRUE(p.s->flag("h", 3));
    // the inner clip's step
    ASSERT_TRUE(p.tap("b1"));
    EXPECT_EQ(p.frame("panel1_mc.b1"), 2);
    EXPECT_TRUE(p.ph(8));
    // close: everything back, the icon on its progress frame, no mark
    ASSERT_TRUE(p.tap("close1"));
    EXPECT_FALSE(ophide->visible());
    EXPECT_FALSE(panel->visible());
    EXPECT_FALSE(cover->visible());
    EXPECT_FALSE(p.s->flag("panel"));
    EXPECT_TRUE(p.iconShown(7));
    EXPECT_EQ(p.icon(7)->currentFrame(), 2);
    EXPECT_TRUE(p.icon(7)->filters().empty());
    EXPECT_TRUE(p.icon(3)->filters().empty());
    ASSERT_TRUE(p.tap("hit2"));
    EXPECT_EQ(p.view(), "s2");
}

TEST(Level1Panels, OnlyOnePanelOpensAtATime) {
    Clips p;
    p.go("skippage2");
    p.pickAll({57, 62});
    ASSERT_TRUE(p.tap("obj57"));
    ASSERT_TRUE(p.tap("obj62"));
    EXPECT_FALSE(p.icon(62)->filters().empty());
    EXPECT_FALSE(p.s->flag("h", 62));  // a panel item pressed while a panel is open is only marked
    EXPECT_FALSE(p.s->panels().panel(6)->visible());
    EXPECT_EQ(p.s->panels().openPanel(), 5);
}

TEST(Level1Panels, TheCardBoxGivesItsEightCardsThroughItsSevenSpots) {
    Clips p;
    p.pick(16);
    p.select(16);
    ASSERT_TRUE(p.s->panels().panel(2)->visible());
    // the box answers once
    p.press("panel2_mc.card");
    EXPECT_TRUE(p.ph(15));
    EXPECT_EQ(p.frame("panel2_mc.card"), 2);
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        // a spot answers only once its card has been taken
        p.press("panel2_mc.card.card" + std::to_string(k));
        EXPECT_EQ(p.frame("panel2_mc.card"), k + 1);
        p.press("panel2_mc.card.object" + std::to_string(20 + k));
        EXPECT_TRUE(p.held(20 + k));
        EXPECT_TRUE(p.s->flag("cd", k));
        p.press("panel2_mc.card.card" + std::to_string(k));
        EXPECT_EQ(p.frame("panel2_mc.card"), k + 2);
        EXPECT_TRUE(p.ph(15 + k));
        EXPECT_FALSE(p.ph(14 + k));
        EXPECT_TRUE(p.s->flag("bu", k));
    }
    p.press("panel2_mc.card.object28");
    EXPECT_TRUE(p.held(28));
    ASSERT_TRUE(p.tap("close2"));
    // card 28 taken: the box leaves the strip and the cards move up
    EXPECT_FALSE(p.held(16));
    EXPECT_FALSE(p.iconShown(16));
    EXPECT_EQ(p.slots(), (std::vector<int>{21, 22, 23, 24, 25, 26, 27, 28}));
}

TEST(Level1Panels, TheCardBoxIconShowsItsStageWithTheTakenCardHidden) {
    Clips p;
    p.pick(16);
    p.select(16);
    p.press("panel2_mc.card");
    p.press("panel2_mc.card.object21");
    ASSERT_TRUE(p.tap("close2"));
    auto icon = p.icon(16);
    EXPECT_TRUE(icon->visible());
    EXPECT_EQ(icon->currentFrame(), 2);
    EXPECT_FALSE(icon->child("object21")->visible());
    EXPECT_TRUE(p.held(21));
    // reopen: the box itself no longer answers, its armed spot does
    p.select(16);
    p.press("panel2_mc.card");
    EXPECT_EQ(p.frame("panel2_mc.card"), 2);
    p.press("panel2_mc.card.card1");
    EXPECT_EQ(p.frame("panel2_mc.card"), 3);
    ASSERT_TRUE(p.tap("close2"));
    EXPECT_EQ(icon->currentFrame(), 3);
}

TEST(Level1Panels, PanelsRemoveTheirItemAtTheCloseOnceTheirWorkIsDone) {
    Clips p;
    p.pick(19);
    p.select(19);
    p.press("panel3_mc.frog");
    ASSERT_TRUE(p.tap("close3"));
    // closed before taking item 20: the frog's icon on frame 2, still in the strip
    EXPECT_TRUE(p.held(19));
    EXPECT_EQ(p.icon(19)->currentFrame(), 2);
    p.select(19);
    EXPECT_EQ(p.frame("panel3_mc.frog"), 2);
    p.press("panel3_mc.frog.object20");
    ASSERT_TRUE(p.tap("close3"));
    EXPECT_FALSE(p.held(19));
    EXPECT_TRUE(p.held(20));
}

TEST(Level1Panels, TheHatAndTheSpellNeedTheirItemHeld) {
    Clips p;
    p.go("skippage2");
    p.pickAll({61, 63, 60, 69});
    p.select(61);
    p.press("panel7_mc.hat");
    EXPECT_EQ(p.frame("panel7_mc.hat"), 1);
    p.select(63);
    p.press("panel7_mc.hat");
    EXPECT_FALSE(p.held(63));
    EXPECT_TRUE(p.ph(87));
    EXPECT_EQ(p.frame("panel7_mc.hat"), 2);
    ASSERT_TRUE(p.tap("close7"));
    EXPECT_TRUE(p.held(61));  // item 64 not taken yet
    p.select(61);
    p.press("panel7_mc.hat.object64");
    ASSERT_TRUE(p.tap("close7"));
    EXPECT_FALSE(p.held(61));
    // the spell: frame 2 at once, frame 3 and ph92 300 ms later, also with the panel closed
    p.select(60);
    p.select(69);
    p.press("panel9_mc.spell");
    EXPECT_FALSE(p.held(69));
    EXPECT_FALSE(p.s->flag("h", 69));
    EXPECT_EQ(p.frame("panel9_mc.spell"), 2);
    ASSERT_TRUE(p.tap("close9"));
    EXPECT_EQ(p.icon(60)->currentFrame(), 1);
    p.h.wait(300);
    EXPECT_TRUE(p.ph(92));
    EXPECT_EQ(p.frame("panel9_mc.spell"), 3);
    p.select(60);
    ASSERT_TRUE(p.tap("close9"));
    EXPECT_EQ(p.icon(60)->currentFrame(), 3);
}

TEST(Level1Panels, TheWoodGivesItem77AndItsCloseGivesItem59BackOrRemovesIt) {
    Clips p;
    p.go("skippage2");
    p.pickAll({71, 59});
    p.select(71);
    p.select(59);
    p.press("panel10_mc.wood");
    EXPECT_FALSE(p.s->flag("h", 59));
    EXPECT_FALSE(p.iconShown(59));
    ASSERT_TRUE(p.tap("close10"));
    EXPECT_FALSE(p.iconShown(59));  // until a close after item 77 has been taken
    p.h.wait(300);
    EXPECT_TRUE(p.ph(93));
    p.select(71);
    p.press("panel10_mc.wood.object77");
    ASSERT_TRUE(p.tap("close10"));
    EXPECT_FALSE(p.held(71));
    EXPECT_TRUE(p.held(59));  // the owl has not had it yet
    EXPECT_TRUE(p.iconShown(59));
    EXPECT_TRUE(p.held(77));
}

// An icon given back by a close only while its item is still in the strip: a removal made
// while the panel was open leaves no icon behind that could still be selected.
TEST(Level1Panels, AnItemRemovedWhileItsPanelIsOpenDoesNotComeBackAtTheClose) {
    Clips p;
    p.go("skippage2");
    p.pickAll({60, 66});
    p.select(60);
    ASSERT_TRUE(p.s->panels().panel(9)->visible());
    p.request(59);  // the second cauldron's completion, run while the panel is open
    p.s->moveinventory();
    ASSERT_FALSE(p.held(60));
    ASSERT_TRUE(p.tap("close9"));
    EXPECT_FALSE(p.iconShown(60));
    EXPECT_EQ(p.slots(), (std::vector<int>{66}));
    EXPECT_FALSE(p.h.findShown("obj60"));
}

// The same for a tool lent to a target: its icon comes back only while it is still held.
TEST(Level1Panels, ALentToolRemovedMeanwhileDoesNotComeBack) {
    Clips p;
    p.go("skippage2");
    p.pick(58);
    p.enter("s34", "pg4");
    p.select(58);
    p.press("ycandle.ycan");
    ASSERT_FALSE(p.iconShown(58));
    p.ph(84) = true;
    p.request(39);
    p.request(40);
    p.s->moveinventory();
    ASSERT_FALSE(p.held(58));
    p.h.wait(300);
    EXPECT_TRUE(p.ph(61));
    EXPECT_FALSE(p.iconShown(58));
}

}  // namespace
