// Level 3's two item panels: the pouch, opened in its panel, gives the quill and goes at the
// next close; the tome opens on its own place and its page turns.
#include "support.h"

namespace {

using l3::Play;

TEST(Level3Panels, ThePouchGivesTheQuillAndGoesAtTheCloseAfterIt) {
    Play p;
    p.give({13, 1, 18});
    p.select(1);
    EXPECT_FALSE(p.iconShown(1));
    p.wait(500);
    auto pan = p.clip("pan1_mc");
    EXPECT_DOUBLE_EQ(pan->x(), 575.8);
    EXPECT_DOUBLE_EQ(pan->y(), 317.2);
    EXPECT_TRUE(p.shown("wholepanel"));
    // closed while still tied: the icon as it was
    p.tap("close1_mc");
    p.wait(500);
    EXPECT_DOUBLE_EQ(pan->x(), 633);
    EXPECT_DOUBLE_EQ(pan->y(), 1265);
    EXPECT_TRUE(p.iconShown(1));
    EXPECT_EQ(p.icon(1)->currentFrame(), 1);
    // untied, the quill not yet taken: the icon shows the open pouch
    p.select(1);
    p.wait(500);
    p.tap("hita9");
    EXPECT_EQ(pan->currentFrame(), 2);
    EXPECT_TRUE(p.flagSet("open", 6));
    p.tap("close1_mc");
    EXPECT_TRUE(p.iconShown(1));
    EXPECT_EQ(p.icon(1)->currentFrame(), 2);
    // the quill taken: the next close takes the pouch, once
    p.select(1);
    p.wait(500);
    p.tap("thing20");
    EXPECT_TRUE(p.holds(20));
    p.tap("close1_mc");
    EXPECT_TRUE(p.flagSet("a", 5));
    EXPECT_FALSE(p.holds(1));
    EXPECT_FALSE(p.iconShown(1));
    EXPECT_EQ(p.slots(), (std::vector<int>{13, 18, 20}));
    EXPECT_FALSE(p.shown("wholepanel"));
}

TEST(Level3Panels, TheTomeOpensOnItsOwnPlaceAndItsPageTurns) {
    Play p;
    p.give({12});
    p.select(12);
    p.wait(500);
    auto pan = p.clip("pan2_mc");
    EXPECT_DOUBLE_EQ(pan->x(), 596.55);
    EXPECT_DOUBLE_EQ(pan->y(), 360);
    EXPECT_EQ(p.frame("pan2_mc.book"), 1);
    p.tap("hity1");
    EXPECT_EQ(p.frame("pan2_mc.book"), 2);
    EXPECT_TRUE(p.flagSet("open", 17));
    p.tap("close2_mc");
    p.wait(500);
    EXPECT_DOUBLE_EQ(pan->x(), 633);
    EXPECT_DOUBLE_EQ(pan->y(), 1265);
    EXPECT_TRUE(p.iconShown(12));
    EXPECT_EQ(p.icon(12)->currentFrame(), 2);
    // the panel keeps its page
    p.select(12);
    EXPECT_EQ(p.frame("pan2_mc.book"), 2);
}

TEST(Level3Panels, OnlyOnePanelOpensAtATime) {
    Play p;
    p.give({1, 12});
    p.select(1);
    p.wait(500);
    p.select(12);
    EXPECT_EQ(p.s->selection().selected(), 12);
    EXPECT_TRUE(p.iconShown(12));
    EXPECT_DOUBLE_EQ(p.clip("pan2_mc")->y(), 1265);
    p.tap("close1_mc");
    p.wait(500);
    p.select(12);
    p.wait(500);
    EXPECT_DOUBLE_EQ(p.clip("pan2_mc")->y(), 360);
    // the options button still answers over an open panel
    rt::Point at;
    std::string why;
    EXPECT_TRUE(p.h.pressPoint("options", at, &why)) << why;
}

}  // namespace
