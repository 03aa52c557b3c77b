// The inventory strip of level 1: store, removal, compaction, the next rule and paging.
#include "support.h"

namespace {

using l1::Play;

// Pick runs the level's own pick-up path through addfun and Next and Prev tap the real buttons,
// while Remove calls the strip directly.
enum class Step { Pick, Remove, Next, Prev };
struct Op {
    Step step;
    // Stays 0 for Next and Prev, which don't read it.
    int n = 0;  // item picked or removed
};

struct StripCase {
    const char* name;
    std::vector<Op> ops;
    // Expected items in slot order. A removal closes the gap, so taking 2 out of 1 to 5 leaves {1,
    // 3, 4, 5} and frees slot 5.
    std::vector<int> slots;  // items in slots 1.., the rest empty
    // Counted from 0; page p starts at slot 5 * p + 1.
    int page;
    // Whether each button should be enabled after the last step.
    bool next, prev;
};

// Both ends are included, so picks(3, 3) is one step; from above to gives an empty list.
std::vector<Op> picks(int from, int to) {
    std::vector<Op> v;
    for (int n = from; n <= to; ++n) v.push_back({Step::Pick, n});
    return v;
}
// The left list is taken by value, so appending leaves the caller's list as it was and calls can
// be chained.
std::vector<Op> operator+(std::vector<Op> a, const std::vector<Op>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int n = from; n <= to; ++n) v.push_back(n);
    return v;
}
// Lets a row write an expected strip with a gap in its item numbers: range(1, 3) + range(5, 11) is
// what remains of 1 to 11 once 4 is removed.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each row replays its steps on a new level, then checks contents, page, buttons and positions.
// With eleven items, Next and the removal of 4, ten remain: page 1 shows slots 6 to 10, so next
// goes off and prev stays on. The page isn't pulled back when a removal empties it, and on page 4
// next stays enabled though a fifth tap leaves the page at 4.
TEST(Level1Strip, StoreRemovalCompactionAndPaging) {
    const StripCase cases[] = {
        {"first pick-up takes slot 1", picks(3, 3), {3}, 0, false, false},
        {"the sixth enables next", picks(1, 6), range(1, 6), 0, true, false},
        {"removal from slot 2 of five",
         picks(1, 5) + std::vector<Op>{{Step::Remove, 2}},
         {1, 3, 4, 5},
         0,
         false,
         false},
        {"eleven on page 1, one removed", picks(1, 11) + std::vector<Op>{{Step::Next}, {Step::Remove, 4}},
         range(1, 3) + range(5, 11), 1, false, true},
        {"a removal emptying the shown page", picks(1, 6) + std::vector<Op>{{Step::Next}, {Step::Remove, 1}},
         range(2, 6), 1, false, true},
        {"next then prev", picks(1, 11) + std::vector<Op>{{Step::Next}, {Step::Prev}}, range(1, 11), 0, true, false},
        {"page 2 back to page 1", picks(1, 16) + std::vector<Op>{{Step::Next}, {Step::Next}, {Step::Prev}},
         range(1, 16), 1, true, true},
        {"next on page 4 changes nothing",
         picks(1, 21) + std::vector<Op>{{Step::Next}, {Step::Next}, {Step::Next}, {Step::Next}, {Step::Next}},
         range(1, 21), 4, true, true},
        {"24 then 25", picks(1, 24) + picks(25, 25), range(1, 25), 0, true, false},
        {"store while page 2 is shown",
         picks(1, 11) + std::vector<Op>{{Step::Next}, {Step::Next}, {Step::Remove, 2}, {Step::Pick, 30}},
         std::vector<int>{1} + range(3, 11) + std::vector<int>{30}, 2, false, true},
        {"removing an item twice",
         picks(1, 3) + std::vector<Op>{{Step::Remove, 2}, {Step::Remove, 2}},
         {1, 3},
         0,
         false,
         false},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.name);
        Play p;
        auto& st = p.strip();
        for (const Op& o : c.ops) {
            switch (o.step) {
                case Step::Pick: p.pick(o.n); break;
                case Step::Remove: st.removeItem(o.n); break;
                // A failed ASSERT leaves the whole test, so the later rows don't run either; the
                // EXPECT checks below let them go on.
                case Step::Next: ASSERT_TRUE(p.tap("next_inv")); break;
                case Step::Prev: ASSERT_TRUE(p.tap("prev_inv")); break;
            }
        }
        EXPECT_EQ(p.slots(), c.slots);
        // Starts just past the expected items, and doesn't run at all when 25 are expected. A free
        // slot must also have given up its item number.
        for (int k = static_cast<int>(c.slots.size()) + 1; k <= 25; ++k) {
            EXPECT_TRUE(st.isFree(k)) << "slot " << k;
            EXPECT_EQ(st.objectId(k), 0) << "slot " << k;
        }
        EXPECT_EQ(st.page(), c.page);
        EXPECT_EQ(st.nextEnabled(), c.next);
        EXPECT_EQ(st.prevEnabled(), c.prev);
        // every held icon on its slot; slots on their page's places
        int o = 5 * st.page();
        for (int k = 1; k <= 25; ++k) {
            auto sl = st.slot(k);
            // Slots before the shown page are parked and the others move up by o places. On page
            // 1, o is 5: slots 1 to 5 are parked, slot 6 takes place 1 and slot 25 takes place 20.
            rt::Point want = k <= o ? st.params().parked : st.basePlace(k - o);
            EXPECT_DOUBLE_EQ(sl->x(), want.x) << "slot " << k;
            EXPECT_DOUBLE_EQ(sl->y(), want.y) << "slot " << k;
            // An empty slot gives 0 and has no icon to check.
            if (int m = st.objectId(k)) {
                // refid is the inverse of objectId, so compaction has to update both.
                EXPECT_EQ(st.refid(m), k);
                EXPECT_DOUBLE_EQ(p.icon(m)->x(), sl->x());
                EXPECT_DOUBLE_EQ(p.icon(m)->y(), sl->y());
                // Holds for parked icons and those on later pages too: position, not the visible
                // flag, keeps them out of sight.
                EXPECT_TRUE(p.icon(m)->visible());
            }
        }
        EXPECT_DOUBLE_EQ(p.s->child("next_inv")->alpha(), c.next ? 1 : 0.5);
        EXPECT_DOUBLE_EQ(p.s->child("prev_inv")->alpha(), c.prev ? 1 : 0.5);
    }
}

TEST(Level1Strip, PickUpHidesTheClipSetsItsFlagAndParksACarrier) {
    Play p;
    auto clip = std::make_shared<rt::Clip>();
    clip->setName("object14");
    // addfun reads the item number from the clip's name, so the name must be set first.
    p.s->addfun(*clip);
    EXPECT_FALSE(clip->visible());
    EXPECT_TRUE(p.s->flag("n", 14));
    EXPECT_EQ(p.strip().refid(14), 1);
    EXPECT_EQ(p.strip().id(14), 14);
    auto carrier = p.h.root().find("inobj14");
    ASSERT_NE(carrier, nullptr);
    EXPECT_DOUBLE_EQ(carrier->x(), -300);
    // The carrier's y is compared with the slot's origin in global coordinates, as the slot's own
    // y is relative to its parent.
    EXPECT_DOUBLE_EQ(carrier->y(), p.strip().slot(1)->localToGlobal({0, 0}).y);
    // the icon shows on slot 1 and a tap on it goes through hit testing
    ASSERT_TRUE(p.tap("obj14"));
    EXPECT_TRUE(p.s->flag("h", 14));
}

// Hit testing at the icon's own centre tells whether a player could reach it, which visible()
// can't, since it is true on every page.
TEST(Level1Strip, TheSixthItemIsOutOfViewUntilItsPageIsShown) {
    Play p;
    p.pickAll({1, 2, 3, 4, 5, 6});
    // outside the strip's visible part: nothing there answers for it
    EXPECT_NE(p.h.rt().stage.hitTest(p.icon(6)->stageBounds().centre()), p.icon(6));
    EXPECT_TRUE(p.strip().nextEnabled());
    ASSERT_TRUE(p.tap("next_inv"));
    EXPECT_EQ(p.h.rt().stage.hitTest(p.icon(6)->stageBounds().centre()), p.icon(6));
    ASSERT_TRUE(p.tap("obj6"));
    EXPECT_TRUE(p.s->flag("h", 6));
    EXPECT_NE(p.h.rt().stage.hitTest(p.icon(1)->stageBounds().centre()), p.icon(1));  // parked
}

// Slot 10 is the last place before page 2, so both new items land on earlier pages. Removing 1 and
// 2 leaves nine items and 12 goes to slot 10; removing 3 to 9 leaves 10, 11 and 12 in slots 1 to
// 3, and 13 goes to slot 4.
TEST(Level1Strip, AStoreWhileALaterPageIsShownParksTheIcon) {
    Play p;
    p.pickAll({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    ASSERT_TRUE(p.tap("next_inv"));
    ASSERT_TRUE(p.tap("next_inv"));
    p.strip().removeItem(1);
    p.strip().removeItem(2);
    p.pick(12);  // lowest empty slot is 10, on page 1
    EXPECT_EQ(p.strip().refid(12), 10);
    p.strip().removeItem(3);
    p.strip().removeItem(4);
    p.strip().removeItem(5);
    p.strip().removeItem(6);
    p.strip().removeItem(7);
    p.strip().removeItem(8);
    p.strip().removeItem(9);
    p.pick(13);  // slot 4: a page before the one shown
    EXPECT_EQ(p.strip().refid(13), 4);
    EXPECT_DOUBLE_EQ(p.icon(13)->x(), p.strip().params().parked.x);
    EXPECT_DOUBLE_EQ(p.icon(13)->y(), p.strip().params().parked.y);
    // Neither the removals nor the store turned the page, so two taps on prev are needed to reach
    // slot 4.
    EXPECT_EQ(p.strip().page(), 2);
    ASSERT_TRUE(p.tap("prev_inv"));
    ASSERT_TRUE(p.tap("prev_inv"));
    EXPECT_DOUBLE_EQ(p.icon(13)->y(), p.strip().basePlace(4).y);
}

TEST(Level1Strip, AFullStripStoresNothingAndTheItemStaysOffered) {
    Play p;
    for (int n = 1; n <= 25; ++n) p.pick(n);
    ASSERT_TRUE(p.strip().full());
    // With 25 slots, 26 means none is free; it must not be used as a slot number.
    EXPECT_EQ(p.strip().getfreespace(), 26);  // and nothing was marked taken by asking
    EXPECT_TRUE(p.strip().full());
    auto clip = std::make_shared<rt::Clip>();
    clip->setName("object26");
    p.s->addfun(*clip);
    // The clip is hidden only when its item was stored, otherwise the player would lose the item.
    EXPECT_TRUE(clip->visible());
    EXPECT_FALSE(p.s->flag("n", 26));
    EXPECT_EQ(p.strip().refid(26), 0);
    EXPECT_FALSE(p.s->addinventory(27));
    EXPECT_EQ(p.slots(), range(1, 25));
    EXPECT_EQ(p.h.root().find("inobj26"), nullptr);
    // a free slot later takes it
    p.strip().removeItem(3);
    p.s->addfun(*clip);
    EXPECT_FALSE(clip->visible());
    // Removing item 3 moves the later items down one slot, so the free slot is 25, not 3.
    EXPECT_EQ(p.strip().refid(26), 25);
}

// Builds the harness directly because Play fails the test on a fault, and here faults are
// expected.
TEST(Level1Strip, BadPickUpNamesAreFaultsThatChangeNothing) {
    play::Harness::Options o;
    // Declared before the harness, whose callback holds a reference to it, so it outlives the
    // harness.
    std::vector<std::string> faults;
    o.onFault = [&](const std::string& m) { faults.push_back(m); };
    play::Harness h{o};
    fixtures::enterLevel(h, 1);
    auto* s = level1::Level1::current();
    ASSERT_NE(s, nullptr);
    // Covers a number that isn't an item, a missing number, a letter before the digits, zero, a
    // negative number and one too large for a 32-bit int.
    for (const char* bad : {"object40", "object", "objectx1", "object0", "object-3", "object99999999999"}) {
        auto clip = std::make_shared<rt::Clip>();
        clip->setName(bad);
        s->addfun(*clip);
        EXPECT_TRUE(clip->visible()) << bad;
    }
    EXPECT_EQ(faults.size(), 6u);
    // Stores fill the lowest empty slot, so a free slot 1 shows that none of the names was stored.
    EXPECT_TRUE(s->strip().isFree(1));
}

// The counter item: two candles stand for item 5.
struct CandleCase {
    const char* name;
    std::vector<std::string> steps;  // "c1", "c2" pick up a candle; "h1", "h2" a holder takes one
    int count;
    // A count of 0 isn't enough to drop item 5: after {"c2", "h1"} it is still held, because the
    // other candle hasn't been picked up.
    bool held;
    // Checked only while item 5 is held, as there is no icon to point at otherwise.
    const char* label;
};

// Follows the count through pick-ups and uses. For {"c1", "h1", "c2"} it goes 1, 0, 1 and item 5
// keeps its slot throughout; for {"c2", "h1", "c1", "h2"} it ends at 0 with both candles found,
// and the item leaves.
TEST(Level1Strip, TheTwoCandlesInEitherOrder) {
    const CandleCase cases[] = {
        {"one candle", {"c1"}, 1, true, "1candle"},
        {"both", {"c2", "c1"}, 2, true, "2candles"},
        {"one used, then the other picked up", {"c1", "h1", "c2"}, 1, true, "1candle"},
        {"used up", {"c2", "h1", "c1", "h2"}, 0, false, "0candles"},
        {"both picked, one used", {"c1", "c2", "h2"}, 1, true, "1candle"},
        {"one used", {"c2", "h1"}, 0, true, "0candles"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Play p;
        p.ph(11) = false;
        p.go("pg2");
        ASSERT_TRUE(p.tap("hit2"));
        ASSERT_EQ(p.view(), "s5");
        p.pick(8);  // something before item 5
        for (auto& st : c.steps) {
            if (st[0] == 'c') {
                ASSERT_TRUE(p.tap("candle" + st.substr(1)));
                EXPECT_EQ(p.h.findShown("candle" + st.substr(1)), nullptr);
            } else {
                // a holder of the mirror drawer: the count falls, its request is set
                --p.s->candlecount();
                p.request(st == "h1" ? 14 : 15);
                // Called last, once the lowered count and the request are both in place.
                p.s->moveinventory();
            }
        }
        EXPECT_EQ(p.s->candlecount(), c.count);
        EXPECT_EQ(p.strip().holds(5), c.held);
        // The second candle raises the count without taking another slot, so 5 appears once, after
        // 8.
        EXPECT_EQ(p.slots(), (c.held ? std::vector<int>{8, 5} : std::vector<int>{8}));
        EXPECT_TRUE(p.ph(3) || p.ph(4));
        // both candles picked up: neither is offered again on "s5"
        ASSERT_TRUE(p.tap("back_btn"));
        ASSERT_TRUE(p.tap("hit2"));
        // Compared both ways: a candle already taken must be gone on re-entry, and one not yet
        // taken must still be offered.
        EXPECT_EQ(p.h.findShown("candle1") == nullptr, p.ph(3));
        EXPECT_EQ(p.h.findShown("candle2") == nullptr, p.ph(4));
        if (c.held) {
            // the count label shows on pointer over icon 5 and hides on pointer out
            auto at = p.icon(5)->stageBounds().centre();
            p.h.move(at.x, at.y);
            auto label = p.s->child<rt::Clip>("name_mc");
            EXPECT_TRUE(label->visible());
            EXPECT_EQ(label->child<rt::TextField>("name_txt")->text(), c.label);
            // A point away from the icon, to cause the pointer out.
            p.h.move(500, 300);
            EXPECT_FALSE(label->visible());
        }
    }
}

// The label belongs to the counter item alone; item 8 has no count to show.
TEST(Level1Strip, HoverOverOtherIconsShowsNoLabel) {
    Play p;
    p.pick(8);
    auto at = p.icon(8)->stageBounds().centre();
    p.h.move(at.x, at.y);
    EXPECT_FALSE(p.s->child("name_mc")->visible());
}

}  // namespace
