// Level 4's strip and item panels: the page buttons' rule, one panel at a time, one close per
// click, the panels' items consumed by the first close after their pick-up is taken, the icons'
// frames after a close, and item 14 held for good once the cabinet's lock was solved first.
#include <algorithm>
#include <map>

#include "support.h"

namespace {

using l4::Play;

// The page buttons: the next one enabled exactly when the first slot of the following page holds
// an item, 0.58 when a step forward to page 2 or 3 disables it; the previous one above page 0.
TEST(Level4Strip, ThePageButtonsFollowTheirRule) {
    struct Case {
        int held, page;
        bool next;
        double nextAlpha;
    } cases[] = {
        {0, 0, false, 0.5}, {5, 0, false, 0.5},   {6, 0, true, 1},  {10, 1, false, 0.5},
        {11, 1, true, 1},   {15, 2, false, 0.58}, {16, 2, true, 1}, {20, 3, false, 0.58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.held) + " held, page " + std::to_string(c.page));
        Play p;
        for (int n = 1; n <= c.held; ++n) p.give({n});
        for (int k = 0; k < c.page; ++k) p.tap("next_inv");
        EXPECT_EQ(p.strip().page(), c.page);
        EXPECT_EQ(p.strip().nextEnabled(), c.next);
        EXPECT_DOUBLE_EQ(p.at("next_inv")->alpha(), c.nextAlpha);
        EXPECT_EQ(p.shown("next_hit"), !c.next);
        EXPECT_EQ(p.strip().prevEnabled(), c.page > 0);
        EXPECT_EQ(p.shown("prev_hit"), c.page == 0);
    }
}

// One panel open at a time, opened by its own item; its close clears the marks but not the
// selection, and closes once per click; the options button stays free over an open panel.
TEST(Level4Panels, OneOpenAtATimeOneClosePerClick) {
    Play p;
    p.give({11, 1, 12});
    p.openPanel(1);
    EXPECT_EQ(p.s->panels().openPanel(), 2);
    EXPECT_DOUBLE_EQ(p.at("pan2_mc")->x(), 575.8);
    EXPECT_FALSE(p.iconShown(1));
    EXPECT_FALSE(p.h.root().ophide()->visible());
    p.select(11);  // another item's icon only selects it
    EXPECT_EQ(p.s->panels().openPanel(), 2);
    EXPECT_EQ(p.s->selection().selected(), 11);
    p.tap("close2_mc");
    p.wait(200);
    EXPECT_FALSE(p.s->panels().isOpen());
    EXPECT_TRUE(p.iconShown(1));
    EXPECT_EQ(p.s->selection().selected(), 11);
    EXPECT_TRUE(p.icon(11)->filters().empty());
    p.wait(300);
    EXPECT_DOUBLE_EQ(p.at("pan2_mc")->y(), 1265);
    p.openPanel(12);
    EXPECT_EQ(p.s->panels().openPanel(), 4);
    ASSERT_TRUE(p.h.tap("options"));
    p.wait(500);
    EXPECT_TRUE(p.h.tap("closeOp"));
}

// What each panel's content yields, as its own taps and frames give it.
void yield(Play& p, int item) {
    switch (item) {
        case 11: p.clip("pan1_mc.cap")->gotoAndStop(4); break;  // the brush's end
        case 1: p.clip("pan2_mc.bag")->gotoAndStop(8); break;   // the tilt's end
        case 12:
            p.tap("pan4_mc.tin.hity6");
            p.wait(1000);
            break;
        case 13: p.tap("pan5_mc.letter.hity7"); break;
    }
}
const std::map<int, std::pair<int, const char*>> kPanelOf = {
    {11, {1, "pan1_mc.cap.thing9"}},
    {1, {2, "pan2_mc.bag.thing8"}},
    {12, {4, "pan4_mc.tin.thing10"}},
    {13, {5, "pan5_mc.letter.thing7"}},
};

// Items 11, 1, 12 and 13, in any order: each stays through a close before its panel's pick-up
// is taken and is consumed by the first close after.
TEST(Level4Panels, EachPanelsItemLeavesWithTheFirstCloseAfterItsPickUp) {
    std::vector<int> order = {1, 11, 12, 13};
    do {
        SCOPED_TRACE(::testing::PrintToString(order));
        Play p;
        for (int item : order) p.give({item});
        for (int item : order) {
            auto [panel, pickup] = kPanelOf.at(item);
            p.openPanel(item);
            yield(p, item);
            p.closePanel(panel);
            EXPECT_TRUE(p.holds(item));
            EXPECT_TRUE(p.iconShown(item));
            p.openPanel(item);
            p.tap(pickup);
            p.closePanel(panel);
            EXPECT_FALSE(p.holds(item));
            p.wait(100);
        }
        EXPECT_EQ(p.strip().heldCount(), 4);  // what the panels gave
    } while (std::next_permutation(order.begin(), order.end()));
}

// Item 12's icon: frame 1 until item 10 is offered, frame 4 afterwards, consumed with the first
// close after item 10 is taken; item 10's icon then shows the paper unfolded once tapped.
TEST(Level4Panels, TheIconsFollowTheirContent) {
    Play p;
    p.give({12});
    p.openPanel(12);
    p.closePanel(4);
    EXPECT_EQ(p.icon(12)->currentFrame(), 1);
    p.openPanel(12);
    p.tap("pan4_mc.tin.hity6");
    p.wait(600);
    EXPECT_FALSE(p.flag("open", 6));
    p.closePanel(4);  // the tin's chain goes on while the panel slides away
    EXPECT_EQ(p.icon(12)->currentFrame(), 1);
    EXPECT_TRUE(p.flag("open", 6));
    p.openPanel(12);
    EXPECT_EQ(p.frame("pan4_mc.tin"), 6);  // kept while closed
    p.closePanel(4);
    EXPECT_EQ(p.icon(12)->currentFrame(), 4);
    p.openPanel(12);
    p.tap("pan4_mc.tin.thing10");
    p.closePanel(4);
    EXPECT_FALSE(p.holds(12));
    p.openPanel(10);
    p.tap("pan3_mc.paper.hity8");
    EXPECT_TRUE(p.flag("open", 5));
    p.closePanel(3);
    EXPECT_TRUE(p.iconShown(10));
    EXPECT_EQ(p.icon(10)->currentFrame(), 2);
}

// The cabinet's lock solved before item 14 is found: `freefn1` removes nothing; taken later,
// item 14 stays for good, its icon after each close following the toy: hidden but on the toy's
// middle frames, so once hidden it is not pressed again.
TEST(Level4Panels, Item14TakenAfterTheCabinetsLockStaysForGood) {
    for (int presses : {0, 3}) {
        SCOPED_TRACE(std::to_string(presses) + " presses on the toy");
        Play p;
        p.set({"pr3"});
        int ads = p.ads();
        p.s->op("freefn1");
        EXPECT_TRUE(p.flag("a", 17));
        EXPECT_EQ(p.ads(), ads + 1);
        p.set({"open17"});
        p.hit(10);
        p.tap("pot.thing14");
        ASSERT_TRUE(p.holds(14));
        p.s->op("freefn1");
        EXPECT_TRUE(p.holds(14));
        struct Step {
            const char* press;  // on the toy, then 200 ms to its rest
            bool shown;
            int frame;
        };
        std::vector<Step> steps = {{"r1", true, 2}, {"r2", true, 3}, {"r3", false, 3}};
        if (presses == 0) steps = {{nullptr, false, 1}};
        for (const Step& st : steps) {
            p.openPanel(14);
            if (st.press) p.tap(std::string("pan6_mc.toy.") + st.press);
            p.wait(200);
            p.closePanel(6);
            EXPECT_TRUE(p.holds(14));
            EXPECT_EQ(p.iconShown(14), st.shown) << (st.press ? st.press : "");
            EXPECT_EQ(p.icon(14)->currentFrame(), st.frame) << (st.press ? st.press : "");
        }
        p.wait(5000);
        EXPECT_TRUE(p.holds(14));
        EXPECT_FALSE(p.iconShown(14));
    }
}

}  // namespace
