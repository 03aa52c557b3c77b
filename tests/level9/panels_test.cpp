// Level 9's item panels: the opening and the close in their steps' order, the close table (the
// icon's picture and whether the icon comes back), the boxes opened by clicks or by tilting, the
// cap fed with oil, and the blocker that is also the panels' cover.
#include <string>
#include <vector>

#include "support.h"

namespace {

using l9::Play;

TEST(Level9Panels, OpeningAndClosing) {
    Play p;
    p.give({6, 20});
    p.select(6);
    p.select(20);
    auto& root = p.h.root();
    auto pn = p.s->child("panel9_mc");
    EXPECT_TRUE(p.flag("cl3"));
    EXPECT_TRUE(p.flag("panelvar1"));
    EXPECT_TRUE(root.ophide()->visible());
    EXPECT_TRUE(p.blocked());
    EXPECT_FALSE(p.icon(20)->visible());
    EXPECT_EQ(p.selected(), 0);
    EXPECT_DOUBLE_EQ(p.icon(6)->alpha(), 1);
    EXPECT_DOUBLE_EQ(pn->y(), 1500);
    p.wait(250);
    EXPECT_GT(pn->y(), 330);
    p.wait(250);
    EXPECT_DOUBLE_EQ(pn->x(), 580);
    EXPECT_DOUBLE_EQ(pn->y(), 330);
    p.tap("close9_mc");
    EXPECT_FALSE(p.flag("cl3"));
    EXPECT_FALSE(p.flag("panelvar1"));
    EXPECT_FALSE(root.ophide()->visible());
    EXPECT_FALSE(p.blocked());
    EXPECT_TRUE(p.icon(20)->visible());
    EXPECT_DOUBLE_EQ(p.icon(20)->alpha(), 1);
    p.wait(500);
    EXPECT_DOUBLE_EQ(pn->y(), 1500);
    // opened and closed again and again: each click closes it once
    for (int round = 0; round < 3; ++round) {
        p.openPanel(20);
        EXPECT_TRUE(p.flag("panelvar1"));
        p.tap("close9_mc");
        EXPECT_FALSE(p.flag("panelvar1"));
        p.wait(500);
    }
    EXPECT_TRUE(p.h.faults.empty());
}

// The close's table: the icon's picture from what the panel has shown; the icon back unless
// its item has left the strip.
TEST(Level9Panels, TheCloseTable) {
    struct CloseCase {
        const char* name;
        int item;
        int panel;
        std::vector<const char*> flags;
        std::vector<int> taken;  // taken while the panel is open
        int picture;             // the frame of the icon's picture, 0: it has none
        bool iconBack;
    };
    const std::vector<CloseCase> cases = {
        {"parchment 1 rubbed", 1, 1, {"l3"}, {}, 10, true},
        {"parchment 1", 1, 1, {}, {}, 1, true},
        {"parchment 2 rubbed", 2, 2, {"l4"}, {}, 10, true},
        {"parchment 3 rubbed", 3, 3, {"l5"}, {}, 10, true},
        {"little chest open", 4, 4, {"open20"}, {}, 2, true},
        {"little chest emptied", 4, 4, {"open20"}, {9}, 2, false},
        {"amulet case", 5, 5, {}, {}, 1, true},
        {"rusted tin", 23, 6, {}, {}, 0, true},
        {"puzzle box open", 20, 9, {"open24"}, {}, 10, true},
        {"puzzle box emptied", 20, 9, {"open24"}, {21}, 10, false},
        {"tilting box open", 22, 10, {"open25"}, {}, 5, true},
        {"tilting box emptied", 22, 10, {"open25"}, {4}, 5, false},
    };
    for (const CloseCase& c : cases) {
        Play p;
        p.give({c.item});
        for (const char* f : c.flags) p.set({f});
        p.openPanel(c.item);
        for (int n : c.taken) p.give({n});
        p.closePanel(c.panel);
        EXPECT_EQ(p.icon(c.item)->visible(), c.iconBack) << c.name;
        if (c.picture) {
            std::string pic = "storagedevice.stobj" + std::to_string(c.item) + ".obj" + std::to_string(c.item);
            EXPECT_EQ(p.frame(pic), c.picture) << c.name;
        }
    }
}

TEST(Level9Panels, EdgeCases) {
    {
        SCOPED_TRACE("the amulet case opens its panel until its box is open, then selects the amulet");
        Play p;
        p.give({5});
        p.openPanel(5);
        EXPECT_EQ(p.s->panels().openPanel(), 5);
        p.tap("panel5_mc.box.zss49");
        EXPECT_TRUE(p.flag("open", 21));
        p.closePanel(5);
        p.select(5);
        EXPECT_EQ(p.selected(), 5);
        EXPECT_FALSE(p.s->panels().isOpen());
        EXPECT_DOUBLE_EQ(p.icon(5)->alpha(), 0.4);
    }
    {
        SCOPED_TRACE("with a panel open another icon selects, its own panel stays shut");
        Play p;
        p.give({1, 8, 2});
        p.openPanel(1);
        p.select(2);
        EXPECT_EQ(p.selected(), 2);
        EXPECT_EQ(p.s->panels().openPanel(), 1);
        EXPECT_TRUE(p.icon(2)->visible());
        p.select(8);
        p.tap("panel1_mc.hitstobj16");
        EXPECT_TRUE(p.flag("use", 16));
        EXPECT_EQ(p.frame("panel1_mc.pla1"), 2);
    }
    {
        SCOPED_TRACE("the little chest: its key taken uses it up");
        Play p;
        p.give({4});
        p.openPanel(4);
        p.tap("panel4_mc.box.zss47");
        EXPECT_EQ(p.frame("panel4_mc.box"), 3);
        EXPECT_TRUE(p.flag("open", 20));
        p.tap("panel4_mc.box.thing9");
        EXPECT_TRUE(p.strip().holds(9));
        EXPECT_FALSE(p.strip().holds(4));
    }
}

// The boxes of panels 9 and 10: one click on the puzzle box, two on the tilting box; or a tilt of
// 0.6 g and more steps the open panel's box one frame a reading, to its open frame, where a held
// tilt leaves it. Below 0.6, with no panel open or with another, nothing moves.
TEST(Level9Panels, TheTiltBoxes) {
    {
        Play p;
        p.give({20});
        p.openPanel(20);
        p.down("panel9_mc.box3.zss52");  // the panels' clips answer a click, as the views' do
        EXPECT_EQ(p.frame("panel9_mc.box3"), 1);
        p.h.up();
        p.h.settle();
        EXPECT_EQ(p.frame("panel9_mc.box3"), 10);
        EXPECT_TRUE(p.flag("open", 24));
        EXPECT_TRUE(p.shown("panel9_mc.box3.thing21"));
    }
    {
        Play p;
        p.give({22});
        p.openPanel(22);
        p.tap("panel10_mc.box4.zss53");
        EXPECT_EQ(p.frame("panel10_mc.box4"), 2);
        p.tap("panel10_mc.box4.zss53");
        EXPECT_EQ(p.frame("panel10_mc.box4"), 5);
        EXPECT_TRUE(p.flag("open", 25));
        EXPECT_TRUE(p.shown("panel10_mc.box4.thing4"));
    }
    {
        Play p;
        p.give({20, 22, 23});
        p.h.tilt(0.6, 0, 0);  // no panel open
        p.openPanel(23);
        p.h.tilt(0.9, 0, 0);  // the tin's panel
        p.closePanel(6);
        EXPECT_EQ(p.frame("panel9_mc.box3"), 1);
        EXPECT_EQ(p.frame("panel10_mc.box4"), 1);
        p.openPanel(22);
        p.h.tilt(0.59, 0, 0);
        EXPECT_EQ(p.frame("panel10_mc.box4"), 1);
        for (int f = 2; f <= 5; ++f) {
            p.h.tilt(0.6, 0, 0);
            EXPECT_EQ(p.frame("panel10_mc.box4"), f);
        }
        EXPECT_TRUE(p.flag("open", 25));
        for (int held = 0; held < 5; ++held) p.h.tilt(1, 0, 0);
        EXPECT_EQ(p.frame("panel10_mc.box4"), 5);
        EXPECT_EQ(p.frame("panel9_mc.box3"), 1);
        p.closePanel(10);
        p.openPanel(20);
        for (int k = 0; k < 12; ++k) p.h.tilt(0.7, 0, 0);
        EXPECT_EQ(p.frame("panel9_mc.box3"), 10);
        EXPECT_TRUE(p.flag("open", 24));
        p.tap("panel9_mc.box3.thing21");
        EXPECT_FALSE(p.strip().holds(20));
    }
}

// The cap: each charge of oil runs its own pass (frames 2, 3, 4 at 0, 200, 400 ms) and counts at
// its frame 4; a charge while the cap still shows frame 2 counts too, so the third always brings
// out the shard: frame 5 at once, frame 6 200 ms later.
TEST(Level9Panels, TheCapTakesThreeCharges) {
    Play p;
    p.give({23});
    p.piece(16, {18, 19, 20});
    p.openPanel(23);
    p.use(16, "panel6_mc.hitstobj19");
    EXPECT_EQ(p.frame("panel6_mc.cap"), 2);
    p.wait(100);
    p.use(16, "panel6_mc.hitstobj19");  // on frame 2 still
    EXPECT_EQ(p.frame("panel6_mc.cap"), 2);
    p.wait(300);
    EXPECT_EQ(p.frame("panel6_mc.cap"), 4);
    EXPECT_EQ(p.count("roundg"), 2);
    p.wait(100);
    EXPECT_EQ(p.count("roundg"), 3);
    EXPECT_EQ(p.frame("panel6_mc.cap"), 4);
    p.wait(500);
    p.use(16, "panel6_mc.hitstobj19");
    p.wait(399);
    EXPECT_EQ(p.frame("panel6_mc.cap"), 3);
    p.wait(1);
    EXPECT_EQ(p.count("roundg"), 4);
    EXPECT_EQ(p.frame("panel6_mc.cap"), 5);
    p.wait(200);
    EXPECT_EQ(p.frame("panel6_mc.cap"), 6);
    p.tap("panel6_mc.cap.thing19");
    EXPECT_TRUE(p.flag("g", 19));
    EXPECT_FALSE(p.strip().holds(23));
    EXPECT_TRUE(p.strip().holds(17));
    EXPECT_EQ(p.count("gcout"), 1);
}

// The blocker is the panels' cover too: shown while a panel is open or a chain holds it, so a
// chain's end or the level start leaves it over an open panel's scene, and a close leaves it over
// a chain; a chain dropped with its view gives up its hold. The strip stays live over it.
TEST(Level9Panels, TheBlockerCountsWhatHoldsIt) {
    {
        SCOPED_TRACE("a chain's end under an open panel");
        Play p;
        p.give({25, 20});
        p.go("zoom20");
        p.use(25, "place4.hitstobj4");
        EXPECT_TRUE(p.blocked());
        p.openPanel(20);
        p.wait(2000);
        EXPECT_EQ(p.frame("place4"), 12);
        EXPECT_TRUE(p.blocked());
        p.tap("close9_mc");
        EXPECT_FALSE(p.blocked());
    }
    {
        SCOPED_TRACE("a close in the middle of a chain");
        Play p;
        p.give({24, 20});
        p.go("zoom8");
        p.use(24, "place6.hitstobj6");
        p.openPanel(20);
        p.tap("close9_mc");
        EXPECT_TRUE(p.blocked());
        p.wait(400);  // 900 ms in all
        EXPECT_FALSE(p.blocked());
        EXPECT_EQ(p.frame("place6"), 5);
    }
    {
        SCOPED_TRACE("the level start under an open panel");
        Play p;
        p.give({20});
        p.openPanel(20);
        p.s->jumpTo("bg1");
        p.h.settle();
        p.wait(100);
        EXPECT_TRUE(p.blocked());
        EXPECT_TRUE(p.s->panels().isOpen());
    }
    {
        SCOPED_TRACE("a chain dropped with its view");
        Play p;
        p.give({24});
        p.go("zoom8");
        p.use(24, "place6.hitstobj6");
        EXPECT_TRUE(p.blocked());
        p.go("zoom11");
        EXPECT_FALSE(p.blocked());
        p.wait(1000);
        EXPECT_FALSE(p.blocked());
        p.go("zoom8");
        EXPECT_EQ(p.frame("place6"), 5);  // the next entry restores it from its flag
    }
}

// Mends of the close: what was selected while the panel was open is neither selected nor marked
// after it; an icon whose item left the strip while its panel was open stays away.
TEST(Level9Panels, TheCloseLeavesNoMarkAndNoGhost) {
    {
        Play p;
        p.give({1, 6, 15});
        p.openPanel(1);
        p.select(6);
        EXPECT_DOUBLE_EQ(p.icon(6)->alpha(), 0.4);
        p.closePanel(1);
        EXPECT_EQ(p.selected(), 0);
        EXPECT_DOUBLE_EQ(p.icon(6)->alpha(), 1);
        p.select(15);
        int marked = 0;
        for (int n : {1, 6, 15}) marked += p.icon(n)->alpha() < 1;
        EXPECT_EQ(marked, 1);
    }
    {
        Play p;
        p.give({1, 2, 3, 6});
        p.openPanel(2);
        p.set({"open1"});
        p.s->op("freefun1");
        p.closePanel(2);
        for (int n : {1, 2, 3}) EXPECT_FALSE(p.icon(n)->visible()) << n;
        EXPECT_EQ(p.slots(), std::vector<int>{6});
    }
}

}  // namespace
