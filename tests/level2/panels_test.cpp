// Level 2's item panels: opening and closing by slides over the cover, one at a time, the
// options button still pressable, tweens that take a panel over from where it stands, and
// what the item's icon shows after the close.
#include <algorithm>
#include <cmath>

#include "support.h"

namespace {

using l2::Play;

const rt::Point kOpen{575.8, 317.2}, kParked{633, 1265};

struct Panels : Play {
    rt::ObjPtr panel(int k) { return at("pan" + std::to_string(k) + "_mc"); }
    bool at(int k, rt::Point where) {
        auto pn = panel(k);
        return std::abs(pn->x() - where.x) < 1e-9 && std::abs(pn->y() - where.y) < 1e-9;
    }
    using Play::at;
    void open(int item) {
        tap("obj" + std::to_string(item));
        h.wait(500);
    }
    void close(int k) {
        tap("close" + std::to_string(k) + "_mc");
        h.wait(500);
    }
};

TEST(Level2Panels, AnIconOpensItsPanelOverTheCoverAndItsCloseParksIt) {
    Panels p;
    p.give({5, 23});
    p.tap("obj23");
    EXPECT_TRUE(p.shown("wholepanel"));
    EXPECT_FALSE(p.icon(23)->visible());
    EXPECT_TRUE(p.flag("panelvar1"));
    EXPECT_FALSE(p.h.root().ophide()->visible());
    EXPECT_EQ(p.s->selection().selected(), 23);
    p.h.wait(250);
    EXPECT_FALSE(p.at(3, kOpen));  // on its way
    p.h.wait(250);
    EXPECT_TRUE(p.at(3, kOpen));
    // the room under the cover takes no tap; the strip stays usable
    std::string why;
    EXPECT_FALSE(p.h.tap("level2.hit6", &why));
    EXPECT_NE(why.find("wholepanel"), std::string::npos) << why;
    p.tap("obj5");
    EXPECT_EQ(p.s->selection().selected(), 5);
    // the close answers a click
    ASSERT_TRUE(p.h.down("close3_mc"));
    p.h.settle();
    EXPECT_TRUE(p.flag("panelvar1"));
    p.h.up();
    p.h.settle();
    EXPECT_FALSE(p.flag("panelvar1"));
    EXPECT_FALSE(p.shown("wholepanel"));
    EXPECT_TRUE(p.icon(23)->visible());
    EXPECT_TRUE(p.icon(23)->filters().empty());
    EXPECT_EQ(p.s->selection().selected(), 5);  // the marks go, the selection stays
    p.h.wait(500);
    EXPECT_TRUE(p.at(3, kParked));
    EXPECT_TRUE(p.panel(3)->visible());  // parked, not hidden
    EXPECT_FALSE(p.h.root().ophide()->visible());
}

TEST(Level2Panels, OnlyOnePanelOpensAtATime) {
    Panels p;
    p.give({4, 23});
    p.open(4);
    ASSERT_TRUE(p.at(2, kOpen));
    p.tap("obj23");
    p.h.wait(500);
    EXPECT_EQ(p.s->selection().selected(), 23);
    EXPECT_FALSE(p.icon(23)->filters().empty());
    EXPECT_TRUE(p.icon(23)->visible());
    EXPECT_TRUE(p.at(3, kParked));
    EXPECT_TRUE(p.at(2, kOpen));
    p.close(2);
    p.open(23);
    EXPECT_TRUE(p.at(3, kOpen));
    EXPECT_TRUE(p.at(2, kParked));
}

// A closed panel's close control stays pressable while it slides away; pressed after another
// panel has opened, it leaves that panel open with its cover and its icon hidden.
TEST(Level2Panels, TheCloseOfAPanelSlidingAwayLeavesTheOpenOneAsItIs) {
    Panels p;
    p.give({4, 23});
    p.open(23);
    p.tap("close3_mc");
    p.h.wait(100);
    p.tap("obj4");
    p.h.wait(100);
    ASSERT_FALSE(p.at(3, kParked));
    p.tap("close3_mc");  // still on the stage, through hit testing
    EXPECT_TRUE(p.flag("panelvar1"));
    EXPECT_TRUE(p.shown("wholepanel"));
    EXPECT_FALSE(p.icon(4)->visible());
    EXPECT_FALSE(p.icon(4)->filters().empty());  // its marks stay too
    p.h.wait(500);
    EXPECT_TRUE(p.at(2, kOpen));
    EXPECT_TRUE(p.at(3, kParked));
    // no second panel opens over it; its own close still closes it
    p.tap("obj23");
    p.h.wait(500);
    EXPECT_TRUE(p.at(3, kParked));
    p.close(2);
    EXPECT_FALSE(p.flag("panelvar1"));
    EXPECT_FALSE(p.shown("wholepanel"));
    EXPECT_TRUE(p.icon(4)->visible());
    EXPECT_TRUE(p.at(2, kParked));
}

// Pressed again on its way out, the close runs no second time: a mark made since stays.
TEST(Level2Panels, ASecondClickOnAClosingPanelChangesNothing) {
    Panels p;
    p.give({5, 23});
    p.open(23);
    p.tap("close3_mc");
    p.h.wait(100);
    p.tap("obj5");
    ASSERT_FALSE(p.icon(5)->filters().empty());
    p.tap("close3_mc");
    EXPECT_FALSE(p.icon(5)->filters().empty());
    EXPECT_EQ(p.s->selection().selected(), 5);
    p.h.wait(500);
    EXPECT_TRUE(p.at(3, kParked));
}

TEST(Level2Panels, TheOptionsButtonCanBePressedWhileAPanelIsOpen) {
    Panels p;
    p.give({23});
    p.open(23);
    std::string why;
    EXPECT_TRUE(p.h.tap("options", &why)) << why;
    p.h.settle();
    EXPECT_FALSE(p.h.root().ophide()->visible());
}

// By the tween rule a later slide takes the panel over from where it stands.
TEST(Level2Panels, AClosingOrOpeningWithinHalfASecondEndsWhereTheLaterOneLeads) {
    struct Race {
        const char* what;
        bool startsOpen;  // the first tap closes an open panel, else it opens the parked one
        double between;
        rt::Point ends;
    };
    const Race races[] = {{"opened, then closed within 0.5 s", false, 400, kParked},
                          {"closed, then opened again within 0.5 s", true, 100, kOpen}};
    for (const Race& r : races) {
        SCOPED_TRACE(r.what);
        Panels p;
        p.give({23});
        if (r.startsOpen) p.open(23);
        bool opening = !r.startsOpen;
        for (int i = 0; i < 2; ++i, opening = !opening) {
            p.tap(opening ? "obj23" : "close3_mc");
            EXPECT_EQ(p.flag("panelvar1"), opening);
            if (i == 0) p.h.wait(r.between);
        }
        p.h.wait(400);
        EXPECT_FALSE(p.at(3, r.ends));  // on its way from where the first slide left it
        p.h.wait(100);
        EXPECT_TRUE(p.at(3, r.ends));
    }
}

// The triangle lock's delayed step (its flag, then its removal of item 14, then its jump) can
// come while the tablet's panel is open: the close must not bring back the removed icon.
TEST(Level2Panels, TheTabletsCloseShowsNoIconOfARemovedItem) {
    Panels p;
    p.give({14, 10});
    p.open(14);
    p.tap("obj10");
    p.tap("hits3");
    ASSERT_TRUE(p.flag("a", 3));
    p.flag("pr", 3) = true;
    p.s->op("freefn3");
    p.go("z23");
    ASSERT_FALSE(p.strip().holds(14));
    ASSERT_FALSE(p.flag("temp", 3));
    p.close(1);
    EXPECT_FALSE(p.icon(14)->visible());
    EXPECT_FALSE(p.h.findShown("obj14"));
    EXPECT_TRUE(p.slots().empty());
}

// Written down from the level's panel table: the flags the panel's clips set, then what the
// close leaves of the item's icon.
TEST(Level2Panels, TheCloseSetsTheIconByItsPanelsRows) {
    struct Row {
        const char* what;
        int item, panel;
        std::vector<std::pair<const char*, int>> flags;
        std::vector<int> alsoHeld;
        bool held;
        int frame;                 // of the icon, when held
        std::vector<int> marks{};  // obj14's socket marks shown
    };
    const Row rows[] = {
        {"tablet untouched", 14, 1, {}, {}, true, 1, {}},
        {"tablet, sockets 1 and 3", 14, 1, {{"a", 3}, {"a", 5}}, {}, true, 1, {1, 3}},
        {"tablet full", 14, 1, {{"a", 3}, {"a", 4}, {"a", 5}, {"a", 6}, {"open", 5}}, {}, true, 2, {1, 2, 3, 4}},
        {"flask opened", 4, 2, {{"open", 7}}, {}, true, 2},
        {"flask offering", 4, 2, {{"open", 7}, {"open", 8}}, {}, true, 3},
        {"flask emptied", 4, 2, {{"open", 7}, {"open", 8}}, {11}, false, 0},
        {"lamp opened", 23, 3, {{"open", 10}}, {}, true, 2},
        {"lamp offering", 23, 3, {{"open", 10}, {"open", 11}}, {}, true, 3},
        {"lamp emptied", 23, 3, {{"open", 10}, {"open", 11}}, {2}, false, 0},
        {"jar opened", 24, 4, {{"open", 19}}, {}, true, 2},
        {"jar offering", 24, 4, {{"open", 19}, {"open", 21}}, {}, true, 4},
        {"jar emptied", 24, 4, {{"open", 19}, {"open", 21}}, {6}, false, 0},
        {"dish with its picture", 15, 5, {{"open", 24}}, {}, true, 2},
        {"pouch opened", 8, 6, {{"open", 25}}, {}, true, 2},
        {"pouch open, its disc still in", 8, 6, {{"open", 25}, {"open", 26}}, {}, true, 3},
        {"pouch emptied", 8, 6, {{"open", 25}, {"open", 26}}, {25}, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Panels p;
        p.give({5, r.item, 10});
        p.open(r.item);
        for (auto [family, n] : r.flags) p.flag(family, n) = true;
        for (int n : r.alsoHeld) p.give({n});  // taken from the panel
        p.close(r.panel);
        EXPECT_EQ(p.strip().holds(r.item), r.held);
        EXPECT_EQ(p.icon(r.item)->visible(), r.held);
        if (r.held) {
            EXPECT_EQ(p.icon(r.item)->currentFrame(), r.frame);
            EXPECT_EQ(p.slots()[1], r.item);
        } else {
            // it left once; the items behind it moved up
            std::vector<int> want = {5, 10};
            want.insert(want.end(), r.alsoHeld.begin(), r.alsoHeld.end());
            EXPECT_EQ(p.slots(), want);
        }
        if (r.item == 14)
            for (int k = 1; k <= 4; ++k) {
                bool marked = std::find(r.marks.begin(), r.marks.end(), k) != r.marks.end();
                EXPECT_EQ(p.at("inventory.obj14.r" + std::to_string(k))->visible(), marked) << k;
            }
        EXPECT_TRUE(p.h.faults.empty());
    }
}

TEST(Level2Panels, TheDishStaysSelectedAfterItsCloseAndNoRuleTakesIt) {
    Panels p;
    p.give({15, 5});
    p.open(15);
    p.close(5);
    EXPECT_EQ(p.s->selection().selected(), 15);
    p.hit(12);
    int ads = p.ads();
    auto flags = p.s->setFlags();
    p.tap("hits8");
    EXPECT_EQ(p.s->setFlags(), flags);
    EXPECT_EQ(p.frame("box3"), 1);
    EXPECT_EQ(p.ads(), ads);
    EXPECT_TRUE(p.strip().holds(15));
}

}  // namespace
