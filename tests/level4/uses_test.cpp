// Level 4's use table: each row takes its item on its target once, with its effects and its
// interstitial; the two halves open the picture in either order; the back button's item 20.
#include "support.h"

namespace {

using l4::Play;

struct Row {
    int item;
    const char* target;
    const char* view;
    std::vector<const char*> before;  // what readies the target
    const char* guard;
    const char* clip;
    int from, to;  // its frame before and after the use
    bool ad;
};

const Row kRows[] = {
    {16, "hits1", "z2", {}, "a5", "grd", 1, 2, true},
    {3, "hand.hits2", "z13", {}, "a7", "hand", 1, 2, false},
    {2, "hand.hits3", "z13", {"open11"}, "a8", "hand", 4, 5, false},
    {4, "hand.hits4", "z13", {"open11", "open12"}, "a9", "hand", 7, 8, true},
    {18, "hand1.hits6", "z14", {}, "a11", "hand1", 1, 2, true},
    {19, "pot.hits7", "z15", {}, "a12", "pot", 1, 2, true},
    {15, "clue.hits8", "z18", {}, "a13", "clue", 1, 2, false},
    {8, "puz.hits9", "z24", {}, "a14", "puz", 1, 1, false},
    {7, "puz.hits10", "z24", {}, "a15", "puz", 1, 1, false},
    {9, "hits11", "z27", {}, "a21", "door", 1, 2, true},
    {6, "draw5.draw55.hits12", "z25", {}, "a20", "draw5.draw55", 1, 2, false},
};

TEST(Level4Uses, EachRowTakesItsItemOnceOnItsTarget) {
    for (const Row& r : kRows) {
        SCOPED_TRACE("item " + std::to_string(r.item) + " on " + r.target);
        Play p;
        for (const char* f : r.before) p.set({f});
        const int other = r.item == 17 ? 16 : 17;
        p.give({r.item, other});
        p.go(r.view);
        // nothing selected, then another item: nothing
        p.tap(r.target);
        p.use(other, r.target);
        EXPECT_FALSE(p.is(r.guard));
        EXPECT_EQ(p.frame(r.clip), r.from);
        EXPECT_TRUE(p.holds(other));
        int ads = p.ads();
        p.use(r.item, r.target);
        EXPECT_TRUE(p.is(r.guard));
        EXPECT_FALSE(p.holds(r.item));
        EXPECT_EQ(p.frame(r.clip), r.to);
        EXPECT_EQ(p.ads(), ads + (r.ad ? 1 : 0));
        EXPECT_EQ(p.s->selection().selected(), r.item);  // the selection stays after a use
        // the item held again, where the target still answers: nothing more
        p.wait(900);
        p.give({r.item});
        p.go(r.view);
        if (!p.h.findShown(r.target)) continue;
        int frame = p.frame(r.clip);
        ads = p.ads();
        p.use(r.item, r.target);
        EXPECT_TRUE(p.holds(r.item));
        EXPECT_EQ(p.frame(r.clip), frame);
        EXPECT_EQ(p.ads(), ads);
    }
}

// The halves in either order: the second opens the picture, with one interstitial.
TEST(Level4Uses, TheTwoHalvesOpenThePictureInEitherOrder) {
    for (bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst ? "left half first" : "right half first");
        Play p;
        p.give({8, 7});
        p.hit(15);
        int ads = p.ads();
        std::pair<int, const char*> first{8, "puz.hits9"}, second{7, "puz.hits10"};
        if (!leftFirst) std::swap(first, second);
        p.use(first.first, first.second);
        EXPECT_EQ(p.frame("puz"), 1);
        EXPECT_TRUE(p.shown(first.first == 8 ? "puz.w1" : "puz.w2"));
        EXPECT_FALSE(p.flag("open", 20));
        EXPECT_EQ(p.ads(), ads);
        p.use(second.first, second.second);
        EXPECT_EQ(p.frame("puz"), 2);
        EXPECT_TRUE(p.flag("open", 20));
        EXPECT_EQ(p.ads(), ads + 1);
        EXPECT_EQ(p.strip().heldCount(), 0);
    }
}

// Item 20 comes with the first back press after item 4 is taken from the open floor, wherever
// that press is made, into the lowest free slot, once.
TEST(Level4Uses, TheBackButtonGivesItem20OnceAfterItem4IsTaken) {
    Play p;
    p.give({16, 17});
    p.hit(1);
    p.back();
    EXPECT_FALSE(p.holds(20));
    p.set({"open24"});
    p.hit(4);  // the floor open, item 4 not yet taken
    p.back();
    EXPECT_FALSE(p.holds(20));
    p.hit(4);
    p.tap("flr.thing4");
    EXPECT_TRUE(p.holds(4));
    EXPECT_FALSE(p.holds(20));
    // the next back press is made elsewhere
    p.go("z13");
    p.back();
    EXPECT_EQ(p.view(), "bg1");
    EXPECT_EQ(p.slots(), (std::vector<int>{16, 17, 4, 20}));
    EXPECT_TRUE(p.flag("th13"));
    EXPECT_FALSE(p.flag("temp", 20));
    EXPECT_TRUE(p.iconShown(20));
    // once: item 20 used up, later back presses give nothing
    p.strip().removeItem(20);
    p.hit(1);
    p.back();
    EXPECT_FALSE(p.holds(20));
}

}  // namespace
