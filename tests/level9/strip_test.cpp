// Level 9's strip: the next page button's rule of its own (no compaction after a pick-up; the
// steps forward turn the button off), the removals that a take makes, the counter items and
// their pieces, and what `freefun1` takes away.
#include <string>
#include <vector>

#include "support.h"

namespace {

using l9::Play;

// One step of a strip's story and the buttons after it.
struct Event {
    const char* what;  // "pick N", "remove N", "next", "prev"
    bool next, prev;   // enabled after it
    int page;
};

void run(Play& p, const Event& e) {
    std::string w = e.what;
    int n = w.find(' ') != std::string::npos ? std::stoi(w.substr(w.find(' ') + 1)) : 0;
    if (w.rfind("pick", 0) == 0) p.give({n});
    else if (w.rfind("remove", 0) == 0) p.s->op("removeItem", nullptr, n);
    else if (w == "next") p.strip().movenext_inv();
    else if (w == "prev") p.strip().moveprev_inv();
}

void story(const std::string& name, const std::vector<Event>& events) {
    Play p;
    EXPECT_FALSE(p.nextOn()) << name;
    EXPECT_FALSE(p.prevOn()) << name;
    for (const Event& e : events) {
        run(p, e);
        std::string at = name + ", after " + e.what;
        EXPECT_EQ(p.nextOn(), e.next) << at;
        EXPECT_EQ(p.prevOn(), e.prev) << at;
        EXPECT_EQ(p.strip().page(), e.page) << at;
        EXPECT_DOUBLE_EQ(p.s->child("next_inv")->alpha(), e.next ? 1 : 0.58) << at;
        EXPECT_DOUBLE_EQ(p.s->child("prev_inv")->alpha(), e.prev ? 1 : 0.58) << at;
    }
}

TEST(Level9Strip, TheNextButtonFollowsTheLevelsRule) {
    story("six on page 0, then the pages",
          {{"pick 1", false, false, 0},  {"pick 2", false, false, 0},
           {"pick 3", false, false, 0},  {"pick 5", false, false, 0},
           {"pick 6", false, false, 0},  {"pick 7", true, false, 0},  // the sixth
           {"pick 8", true, false, 0},   {"pick 9", true, false, 0},
           {"pick 10", true, false, 0},  {"pick 11", true, false, 0},
           {"pick 12", true, false, 0},  // slot 11 holds an item
           {"next", false, true, 1},     // off whatever later slots hold
           {"pick 13", false, true, 1},  // a pick-up on a later page changes nothing
           {"remove 2", true, true, 1},  // an item moved up, ten left
           {"next", false, true, 2},     {"prev", true, true, 1},
           {"remove 13", true, true, 1},  // the last of ten: nothing moved up, unchanged
           {"prev", true, false, 0},     {"remove 1", true, false, 0},
           {"remove 3", true, false, 0}, {"remove 5", true, false, 0},
           {"remove 6", true, false, 0},     // six left
           {"remove 7", false, false, 0}});  // five left
    story("back from page 1 with five items", {{"pick 1", false, false, 0},
                                               {"pick 2", false, false, 0},
                                               {"pick 3", false, false, 0},
                                               {"pick 5", false, false, 0},
                                               {"pick 6", false, false, 0},
                                               {"next", false, true, 1},
                                               {"prev", false, false, 0}});
    story("a removal while page 1 is shown, five left",
          {{"pick 1", false, false, 0},
           {"pick 2", false, false, 0},
           {"pick 3", false, false, 0},
           {"pick 5", false, false, 0},
           {"pick 6", false, false, 0},
           {"pick 7", true, false, 0},
           {"next", false, true, 1},
           {"remove 1", false, true, 1},
           {"pick 8", false, true, 1},  // six again, but on page 1: unchanged
           {"prev", true, false, 0}});
}

// Pages 3 to 5 change no button; a press on page 5 stays there.
TEST(Level9Strip, TheLaterPagesChangeNoButton) {
    Play p;
    for (int n : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 21, 24}) p.give({n});
    p.strip().movenext_inv();
    p.s->op("removeItem", nullptr, 1);  // on again: an item moved up
    p.strip().movenext_inv();
    EXPECT_EQ(p.strip().page(), 2);
    EXPECT_FALSE(p.nextOn());
    p.s->op("removeItem", nullptr, 2);
    EXPECT_TRUE(p.nextOn());
    for (int page = 3; page <= 5; ++page) {
        p.tap("next_inv");
        EXPECT_EQ(p.strip().page(), page);
        EXPECT_TRUE(p.nextOn());
        EXPECT_TRUE(p.prevOn());
    }
    p.tap("next_inv");
    EXPECT_EQ(p.strip().page(), 5);
    for (int page = 4; page >= 2; --page) {
        p.tap("prev_inv");
        EXPECT_EQ(p.strip().page(), page);
        EXPECT_TRUE(p.nextOn());
        EXPECT_TRUE(p.prevOn());
    }
}

// A pick-up while a later page is shown: the icon stands on its slot, parked when the slot lies
// on an earlier page.
TEST(Level9Strip, APickUpOnALaterPageStandsOnItsSlot) {
    Play p;
    for (int n : {1, 2, 3, 5, 6, 7}) p.give({n});
    p.strip().movenext_inv();
    p.give({8});  // slot 7: on page 1, at slot 2's base place
    EXPECT_EQ(p.strip().refid(8), 7);
    EXPECT_DOUBLE_EQ(p.icon(8)->y(), p.strip().basePlace(2).y);
    EXPECT_DOUBLE_EQ(p.icon(1)->y(), p.strip().params().parked.y);
    p.strip().moveprev_inv();
    p.s->op("removeItem", nullptr, 2);
    p.s->op("removeItem", nullptr, 3);
    p.strip().movenext_inv();
    p.give({9});  // slot 6 on page 1 again
    EXPECT_EQ(p.strip().refid(9), 6);
    EXPECT_DOUBLE_EQ(p.icon(9)->y(), p.strip().basePlace(1).y);
}

// What a take uses up: the content of a box, its box; each once; no hole stays.
TEST(Level9Strip, TakingABoxsContentRemovesTheBox) {
    const std::vector<std::pair<int, int>> takes = {{9, 4}, {21, 20}, {4, 22}};
    for (auto& [content, box] : takes) {
        Play p;
        p.give({6, box, 15});
        p.give({content});
        std::string name = "item " + std::to_string(content);
        EXPECT_FALSE(p.strip().holds(box)) << name;
        EXPECT_EQ(p.slots(), (std::vector<int>{6, 15, content})) << name;
        p.give({box});  // the box again (as by a second offer): this time it stays
        EXPECT_TRUE(p.strip().holds(box)) << name;
    }
}

// The star shards: the first piece stores the icon with the count 1, the others only count; piece
// 19 first removes the rusted tin before the icon is stored; at three the shards can be used.
TEST(Level9Strip, TheCounterItemsAndTheirPieces) {
    {
        Play p;
        p.give({6});
        p.piece(17, {17});
        EXPECT_EQ(p.slots(), (std::vector<int>{6, 17}));
        EXPECT_EQ(p.icon(17)->child<rt::TextField>("txt1")->text(), "1");
        p.piece(17, {18, 19});
        EXPECT_EQ(p.count("gcout"), 3);
        EXPECT_EQ(p.icon(17)->child<rt::TextField>("txt1")->text(), "3");
        EXPECT_EQ(p.slots(), (std::vector<int>{6, 17}));
        EXPECT_TRUE(p.flag("gvarr"));
    }
    {
        Play p;
        p.give({6, 23, 15});
        p.piece(17, {19});
        EXPECT_EQ(p.slots(), (std::vector<int>{6, 15, 17}));
        EXPECT_TRUE(p.flag("fr", 4));
        EXPECT_FALSE(p.flag("gvarr"));
        p.piece(17, {17});
        EXPECT_FALSE(p.flag("gvarr"));
    }
    {
        Play p;
        p.piece(16, {20, 18});
        EXPECT_EQ(p.icon(16)->child<rt::TextField>("txt2")->text(), "2");
        EXPECT_FALSE(p.flag("gvvarr"));
        p.piece(16, {19});
        EXPECT_TRUE(p.flag("gvvarr"));
        EXPECT_TRUE(p.flag("gv", 18) && p.flag("gv", 19) && p.flag("gv", 20));
        EXPECT_FALSE(p.flag("th", 20));  // the oil's last flask is no puzzle box
        EXPECT_EQ(p.slots(), (std::vector<int>{16}));
    }
}

// The desk's lock solved: the three parchments go, once, and the rest move up three slots; never
// before the lock is open.
TEST(Level9Strip, TheDesksLockTakesTheParchmentsOnce) {
    Play p;
    p.give({6, 1, 2, 3, 15, 24});
    p.s->op("freefun1");
    EXPECT_EQ(p.slots(), (std::vector<int>{6, 1, 2, 3, 15, 24}));
    p.set({"open1"});
    p.s->op("freefun1");
    EXPECT_EQ(p.slots(), (std::vector<int>{6, 15, 24}));
    EXPECT_DOUBLE_EQ(p.icon(24)->y(), p.strip().basePlace(3).y);
    p.give({1});
    p.s->op("freefun1");
    EXPECT_TRUE(p.strip().holds(1));
}

// The alpha mark: one icon at 0.4 at a time; a use that no rule takes keeps the item, at full
// alpha, with nothing selected.
TEST(Level9Strip, TheSelectionMark) {
    Play p;
    p.give({6, 15});
    p.select(6);
    EXPECT_DOUBLE_EQ(p.icon(6)->alpha(), 0.4);
    p.select(15);
    EXPECT_DOUBLE_EQ(p.icon(6)->alpha(), 1);
    EXPECT_DOUBLE_EQ(p.icon(15)->alpha(), 0.4);
    EXPECT_EQ(p.selected(), 15);
    p.select(15);
    EXPECT_EQ(p.selected(), 15);
    p.hit(2);
    p.tap("place2.hitstobj2");
    EXPECT_TRUE(p.strip().holds(15));
    EXPECT_DOUBLE_EQ(p.icon(15)->alpha(), 1);
    EXPECT_EQ(p.selected(), 0);
    EXPECT_EQ(p.frame("place2"), 1);
}

}  // namespace
