// Level 8's item panels: one at a time behind the cover with `ophide` over the options button,
// one close handler however often opened, a close during the slide in, the garment bag's two
// products in either order, the mud shown as the flags leave it.
#include <string>

#include "support.h"

namespace {

using l8::Play;

// While a panel is open the options button cannot be pressed (its cover lies over it), nor can
// anything of the view under the panel's cover; the strip can. After the close the options
// button answers again.
TEST(Level8Panels, OnlyTheStripAnswersBesideAnOpenPanel) {
    Play p;
    p.give({31, 8, 15});
    p.openPanel(31);
    EXPECT_TRUE(p.s->flagSet("p3"));
    EXPECT_EQ(p.s->counterValue("pval"), 1);
    std::string why;
    EXPECT_FALSE(p.h.tap("options", &why));
    EXPECT_FALSE(p.h.tap("level8.hit1", &why));
    p.select(8);
    EXPECT_EQ(p.selected(), 8);
    p.select(15);
    EXPECT_FALSE(p.at("pan1_mc")->y() < 1500) << "a second panel opened";
    EXPECT_EQ(p.marked(), std::vector<int>{15});
    p.tap("close_mc");
    EXPECT_FALSE(p.s->flagSet("p3"));
    EXPECT_EQ(p.s->counterValue("pval"), 0);
    p.wait(500);
    p.tap("options");
    EXPECT_TRUE(p.h.root().child("stopPanel")->visible());
}

// Opened and closed many times, a panel still has one close handler: one press closes it once,
// and the icon comes back once.
TEST(Level8Panels, ManyOpeningsLeaveOneClose) {
    Play p;
    p.give({33});
    for (int i = 0; i < 5; ++i) {
        p.openPanel(33);
        p.tap("close6_mc");
        p.wait(500);
    }
    p.openPanel(33);
    auto close = p.at("pan6_mc.close6_mc");
    EXPECT_EQ(close->listenerCount(rt::Ev::Down), 1u);
    p.tap("close6_mc");
    EXPECT_TRUE(p.icon(33)->visible());
    EXPECT_FALSE(p.at("panelStop_mc")->visible());
    EXPECT_EQ(p.s->counterValue("pval"), 0);
}

// A close pressed while the panel still slides in (its close control already on the screen)
// sends it back from where it is.
TEST(Level8Panels, ACloseDuringTheSlideInSlidesOutFromWhereThePanelIs) {
    Play p;
    p.give({17});
    p.select(17);
    p.wait(400);
    auto pan = p.at("pan5_mc");
    double at = pan->y();
    EXPECT_LT(at, 1500);
    EXPECT_GT(at, 330);
    p.tap("close5_mc");
    for (int ms = 0; ms < 500; ms += 50) {
        p.wait(50);
        EXPECT_GE(pan->y(), at) << ms;
        at = pan->y();
    }
    EXPECT_DOUBLE_EQ(pan->y(), 1500);
    EXPECT_TRUE(p.icon(17)->visible());
    EXPECT_FALSE(p.at("panelStop_mc")->visible());
}

// The moonflower taken and the bag closed shows the bag again (its frame 2); the handle can
// still be taken, and that uses the bag up. The other order uses it up at the moonflower.
TEST(Level8Panels, TheGarmentBagGoesWithTheSecondOfItsProducts) {
    for (bool flowerFirst : {true, false}) {
        Play p;
        p.give({23, 12});
        p.openPanel(23);
        p.use(12, "hitstobj7");
        EXPECT_EQ(p.frame("pan3_mc"), 2);
        p.tap(flowerFirst ? "sobj20_mc" : "sobj7_mc");
        p.tap("close3_mc");
        EXPECT_TRUE(p.icon(23)->visible()) << flowerFirst;
        EXPECT_EQ(p.icon(23)->currentFrame(), flowerFirst ? 2 : 3);
        p.wait(500);
        p.openPanel(23);
        p.tap(flowerFirst ? "sobj7_mc" : "sobj20_mc");
        EXPECT_FALSE(p.strip().holds(23)) << flowerFirst;
        EXPECT_TRUE(p.strip().holds(7) && p.strip().holds(20)) << flowerFirst;
        p.tap("close3_mc");
        EXPECT_FALSE(p.icon(23)->visible()) << flowerFirst;
    }
}

// The jar opened after the mud was loosened shows it loosened, its scraper answering; once
// scraped, the earthworm offered until taken.
TEST(Level8Panels, TheJarShowsItsMudAsItWasLeft) {
    Play p;
    p.give({11, 29});
    p.openPanel(11);
    int ads = p.ads();
    p.use(29, "hitstobj6");
    EXPECT_EQ(p.ads(), ads + 1);
    EXPECT_FALSE(p.at("pan2_mc.hitstobj6")->visible());
    p.tap("close2_mc");
    EXPECT_EQ(p.icon(11)->currentFrame(), 2);
    p.wait(500);
    p.openPanel(11);
    EXPECT_EQ(p.frame("pan2_mc.mud_mc"), 2);
    p.tap("mudi_mc");
    EXPECT_TRUE(p.s->flagSet("c2"));
    EXPECT_EQ(p.frame("pan2_mc.mud_mc"), 3);
    p.tap("close2_mc");
    EXPECT_EQ(p.icon(11)->currentFrame(), 3);
    p.wait(500);
    p.openPanel(11);
    EXPECT_TRUE(p.shown("pan2_mc.mud_mc.sobj2_mc"));
    p.tap("sobj2_mc");
    EXPECT_FALSE(p.strip().holds(11));
    p.tap("close2_mc");
    EXPECT_FALSE(p.icon(11)->visible());
}

// The tin box opens once: its first press sets its flag, plays it open in three displayed
// frames and asks for an interstitial; a second press does nothing.
TEST(Level8Panels, TheTinBoxOpensOnce) {
    Play p;
    p.give({13});
    p.openPanel(13);
    int ads = p.ads();
    p.tap("mbox1_mc");
    EXPECT_TRUE(p.s->flagSet("c3"));
    EXPECT_EQ(p.ads(), ads + 1);
    EXPECT_EQ(p.frame("pan4_mc.mbox1_mc"), 2);
    p.h.frames(2);
    EXPECT_EQ(p.frame("pan4_mc.mbox1_mc"), 4);
    p.h.frames(5);
    EXPECT_EQ(p.frame("pan4_mc.mbox1_mc"), 4);
    p.tap("mbox1_mc");
    EXPECT_EQ(p.ads(), ads + 1);
    EXPECT_EQ(p.frame("pan4_mc.mbox1_mc"), 4);
    p.tap("sobj32_mc");
    EXPECT_FALSE(p.strip().holds(13));
}

}  // namespace
