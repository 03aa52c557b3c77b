// Level 2's strip of 30 slots: pages, the next rule, the buttons' looks, compaction, the
// hand-out of item 21 by the back button, and a strip with no free slot.
#include "support.h"

namespace {

using l2::Play;

struct Op {
    enum Kind { Pick, Remove, Next, Prev } kind;
    int n = 0;  // Pick: items 1..n; Remove: item n
};
Op pick(int upTo) { return {Op::Pick, upTo}; }
Op remove(int item) { return {Op::Remove, item}; }
constexpr Op next{Op::Next}, prev{Op::Prev};

struct Case {
    const char* what;
    std::vector<Op> ops;
    int page;
    bool nextOn;
    double nextAlpha;
    bool prevOn;
    std::vector<int> slots{};  // when given: the items from slot 1 on
};

// Written down from the strip's rules: the next button is on exactly when the page is below 4
// and slot 5p + 6 holds an item; a disabled button shows alpha 0.5 and its blocker, except the
// next button right after a step forward onto page 2 or 3 (0.58).
const Case kCases[] = {
    {"five items", {pick(5)}, 0, false, 0.5, false},
    {"a sixth item", {pick(6)}, 0, true, 1, false},
    {"one of six removed", {pick(6), remove(3)}, 0, false, 0.5, false, {1, 2, 4, 5, 6}},
    {"forward onto page 1", {pick(6), next}, 1, false, 0.5, true},
    {"back onto page 0", {pick(6), next, prev}, 0, true, 1, false},
    {"forward onto page 2, slot 16 empty", {pick(11), next, next}, 2, false, 0.58, true},
    {"forward onto page 2, slot 16 held", {pick(16), next, next}, 2, true, 1, true},
    {"the sixteenth item while page 2 shows", {pick(11), next, next, pick(16)}, 2, true, 1, true},
    {"back from page 3 onto page 2", {pick(21), next, next, next, prev}, 2, true, 1, true},
    {"forward onto page 3, slot 21 empty", {pick(16), next, next, next}, 3, false, 0.58, true},
    {"the 21st item while page 3 shows", {pick(16), next, next, next, pick(21)}, 3, true, 1, true},
    {"page 4", {pick(21), next, next, next, next}, 4, false, 0.5, true},
    {"a press on next on page 4", {pick(25), next, next, next, next, next}, 4, false, 0.5, true},
    {"slot 16 emptied on page 2", {pick(16), next, next, remove(1)}, 2, false, 0.5, true},
    {"compaction", {pick(5), remove(2), remove(4)}, 0, false, 0.5, false, {1, 3, 5}},
    {"the strip emptied on page 1, then a pick-up",
     {pick(6), next, remove(1), remove(2), remove(3), remove(4), remove(5), remove(6), pick(7)},
     1,
     false,
     0.5,
     true,
     {7}},
};

TEST(Level2Strip, PagesNextRuleLooksAndCompaction) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Play p;
        for (const Op& op : c.ops) {
            switch (op.kind) {
                case Op::Pick:
                    for (int n = 1; n <= op.n; ++n)
                        if (!p.flag("temp", n)) p.give({n});
                    break;
                case Op::Remove: p.strip().removeItem(op.n); break;
                case Op::Next:
                case Op::Prev: {
                    // a press where the button is: its blocker takes it while it is disabled
                    auto b = p.at(op.kind == Op::Next ? "next_inv" : "prev_inv");
                    rt::Point at = b->stageBounds().centre();
                    p.h.tapAt(at.x, at.y);
                    p.h.settle();
                    break;
                }
            }
        }
        EXPECT_EQ(p.strip().page(), c.page);
        EXPECT_EQ(!p.shown("next_hit"), c.nextOn);
        EXPECT_DOUBLE_EQ(p.at("next_inv")->alpha(), c.nextAlpha);
        EXPECT_EQ(!p.shown("prev_hit"), c.prevOn);
        EXPECT_DOUBLE_EQ(p.at("prev_inv")->alpha(), c.prevOn ? 1 : 0.5);
        if (!c.slots.empty()) {
            EXPECT_EQ(p.slots(), c.slots);
        }
        EXPECT_TRUE(p.h.faults.empty());
    }
}

TEST(Level2Strip, APageShowsItsFiveSlotsOnTheBasePlacesAndParksTheEarlierOnes) {
    Play p;
    for (int n = 1; n <= 21; ++n) p.give({n});
    for (int i = 0; i < 3; ++i) p.tap("next_inv");
    p.tap("prev_inv");
    ASSERT_EQ(p.strip().page(), 2);
    const rt::Point parked{0.45, -428.6};
    for (int k = 1; k <= 30; ++k) {
        SCOPED_TRACE(k);
        rt::Point want = k <= 10 ? parked : p.strip().basePlace(k - 10);
        auto slot = p.strip().slot(k);
        EXPECT_DOUBLE_EQ(slot->x(), want.x);
        EXPECT_DOUBLE_EQ(slot->y(), want.y);
        if (int item = p.strip().objectId(k)) {
            EXPECT_DOUBLE_EQ(p.icon(item)->x(), want.x);
            EXPECT_DOUBLE_EQ(p.icon(item)->y(), want.y);
        }
    }
    // the icons of slots 11 to 15 show on the strip: a tap on the 11th selects item 11
    p.tap("obj11");
    EXPECT_EQ(p.s->selection().selected(), 11);
}

TEST(Level2Strip, APickUpMovesTheIconItselfIntoTheLowestFreeSlot) {
    Play p;
    p.hit(6);
    p.tap("thing17");
    p.tap("thing10");
    EXPECT_EQ(p.slots(), (std::vector<int>{17, 10}));
    EXPECT_EQ(p.strip().refid(10), 2);
    EXPECT_TRUE(p.shown("inventory.obj10"));
    EXPECT_DOUBLE_EQ(p.icon(10)->y(), p.strip().slot(2)->y());
    // no carrier: nothing was added to the root
    EXPECT_FALSE(p.h.root().find("inobj10"));
}

void lightThePot(Play& p) {
    p.flag("open", 18) = true;  // as the pot's lit frame sets it
    p.hit(8);
    ASSERT_EQ(p.view(), "z14");
}

TEST(Level2Strip, TheBackButtonHandsOutItem21OnceWithoutItsTakenFlag) {
    Play p;
    p.give({5, 10});
    p.hit(8);
    p.back();
    EXPECT_FALSE(p.strip().holds(21));  // the pot is not lit yet
    lightThePot(p);
    p.back();
    EXPECT_EQ(p.view(), "bg1");
    EXPECT_EQ(p.slots(), (std::vector<int>{5, 10, 21}));
    EXPECT_TRUE(p.shown("inventory.obj21"));
    EXPECT_TRUE(p.flag("th13"));
    EXPECT_FALSE(p.flag("temp", 21));
    p.strip().removeItem(21);  // used on the lamp
    p.hit(8);
    p.back();
    EXPECT_FALSE(p.strip().holds(21));
    EXPECT_EQ(p.slots(), (std::vector<int>{5, 10}));
}

TEST(Level2Strip, Item21TakenFromThePotIsNotHandedOutAgain) {
    Play p;
    lightThePot(p);
    p.give({21});
    p.back();
    EXPECT_FALSE(p.flag("th13"));
    EXPECT_EQ(p.slots(), (std::vector<int>{21}));
}

// A strip with every slot taken (no level holds that many items): a pick-up changes nothing and
// its clip stays offered; the back button keeps item 21 for a later press.
TEST(Level2Strip, WithNoFreeSlotNothingChanges) {
    Play p;
    p.give({5});
    while (p.strip().heldCount() < 30) p.strip().getfreespace();
    p.hit(6);
    p.tap("thing10");
    EXPECT_TRUE(p.shown("thing10"));
    EXPECT_FALSE(p.flag("temp", 10));
    EXPECT_FALSE(p.strip().holds(10));
    p.back();
    lightThePot(p);
    p.back();
    EXPECT_FALSE(p.strip().holds(21));
    EXPECT_FALSE(p.flag("th13"));
}

}  // namespace
