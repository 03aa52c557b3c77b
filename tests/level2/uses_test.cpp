// Level 2's use rules, written down from the level's use table: the right item on its target
// applies the rule's effects once; with no selection, a wrong item or a second use nothing
// changes. Then the item-set checks and the removal operations its locks call.
#include <algorithm>

#include "support.h"

namespace {

using l2::Play;

struct Effect {
    const char* path;
    int frame = 0;  // 0: shown
    bool shown = true;
};

struct Rule {
    int item, target;
    const char* view;  // where its target is; "pan1" for the tablet's sockets
    bool tapped;       // pressed through hit testing; else its target is wired by a clip
    bool removed;
    std::vector<Effect> effects;
    int ads;
};

const Rule kRules[] = {
    {1, 1, "z5", true, false, {{"hits1", 0, false}, {"mirror", 2}}, 0},
    {1, 2, "z9", true, false, {{"hits2", 0, false}, {"cave", 2}}, 0},
    {10, 3, "pan1", true, true, {{"pan1_mc.r1"}}, 0},
    {18, 4, "pan1", true, true, {{"pan1_mc.r2"}}, 0},
    {19, 5, "pan1", true, true, {{"pan1_mc.r3"}}, 0},
    {20, 6, "pan1", true, true, {{"pan1_mc.r4"}}, 0},
    {22, 7, "bg1", false, true, {{"pan2_mc.bottle", 3}}, 1},
    {5, 8, "z18", true, true, {{"box3", 2}}, 1},
    {21, 9, "bg1", false, true, {{"pan3_mc.bottle1", 3}}, 0},
    {12, 10, "z14", false, true, {{"pot", 3}}, 1},  // its frame 2 goes on to 3 at once
    {6, 12, "z21", true, true, {{"hits12", 0, false}, {"draw6", 2}}, 1},
    {2, 13, "z14", false, true, {{"pot", 6}}, 0},
    {9, 13, "z14", false, true, {{"pot", 8}}, 0},
    {11, 13, "z14", false, true, {{"pot", 10}}, 0},
    {3, 13, "z14", false, true, {{"pot", 13}}, 0},
    {7, 13, "z14", false, true, {{"pot", 16}}, 0},
    {25, 18, "bg1", false, true, {{"pan5_mc.plate", 2}}, 1},
};

// Everything a use could change.
struct State {
    std::vector<std::string> flags;
    std::vector<int> slots;
    int ads;
    std::vector<std::pair<int, bool>> effects;
    bool operator==(const State&) const = default;
};

struct AtTarget : Play {
    const Rule& r;
    explicit AtTarget(const Rule& rule) : r(rule) {
        int wrong = r.item == 5 ? 22 : 5;  // an item with no rule for this target
        give({r.item, wrong});
        if (std::string(r.view) == "pan1") {
            give({14});
            tap("obj14");
            h.wait(500);
        } else {
            go(r.view);
        }
    }
    int wrong() const { return r.item == 5 ? 22 : 5; }
    // A tap on the target; a target that a clip wires, or that its rule has hidden, is
    // pressed by the dispatch itself (the once guard still holds).
    void press() {
        std::string name = "hits" + std::to_string(r.target);
        if (r.tapped && h.findShown(name)) tap(name);
        else s->uses().dispatch(r.target);
        h.settle();
    }
    State state() {
        State st{s->setFlags(), slots(), ads(), {}};
        for (auto& e : r.effects) st.effects.push_back({e.frame ? frame(e.path) : 0, shown(e.path)});
        return st;
    }
};

TEST(Level2Uses, TheRightItemOnItsTargetAppliesItsEffectsOnce) {
    for (const Rule& r : kRules) {
        SCOPED_TRACE("item " + std::to_string(r.item) + " on target " + std::to_string(r.target));
        AtTarget p(r);
        State before = p.state();
        p.press();  // nothing selected
        EXPECT_EQ(p.state(), before);
        p.tap("obj" + std::to_string(p.wrong()));
        p.press();
        EXPECT_EQ(p.state(), before);

        p.tap("obj" + std::to_string(r.item));
        p.press();
        for (auto& e : r.effects) {
            SCOPED_TRACE(e.path);
            if (e.frame) {
                EXPECT_EQ(p.frame(e.path), e.frame);
            } else {
                EXPECT_EQ(p.shown(e.path), e.shown);
            }
        }
        EXPECT_EQ(p.strip().holds(r.item), !r.removed);
        EXPECT_EQ(p.ads(), before.ads + r.ads);
        // the item stays the selected item; a removed one has lost its marks
        EXPECT_EQ(p.s->selection().selected(), r.item);
        EXPECT_EQ(p.icon(r.item)->filters().empty(), r.removed);

        State after = p.state();
        p.press();
        EXPECT_EQ(p.state(), after);
        EXPECT_TRUE(p.h.faults.empty());
    }
}

TEST(Level2Uses, ItemOneStaysForTheCaveAfterTheMirrorAndLeavesAfterBoth) {
    Play p;
    p.give({1, 5});
    p.hit(4);
    p.tap("obj1");
    int ads = p.ads();
    p.tap("hits1");
    EXPECT_TRUE(p.strip().holds(1));
    EXPECT_EQ(p.s->selection().selected(), 1);
    EXPECT_FALSE(p.icon(1)->filters().empty());  // still marked
    p.back();
    p.hit(6);
    p.tap("hits2");
    EXPECT_FALSE(p.strip().holds(1));
    EXPECT_EQ(p.slots(), (std::vector<int>{5}));
    EXPECT_EQ(p.ads(), ads + 1);
}

TEST(Level2Uses, TheFourSocketsInAnyOrderFillTheTabletOnceWithOneInterstitial) {
    std::vector<int> order = {3, 4, 5, 6};  // target T takes item {10, 18, 19, 20}[T - 3]
    const int items[] = {10, 18, 19, 20};
    do {
        SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]) +
                     std::to_string(order[3]));
        Play p;
        p.give({14, 10, 18, 19, 20});
        p.tap("obj14");
        p.h.wait(500);
        int ads = p.ads();
        for (size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(p.frame("pan1_mc"), 1);
            p.tap("obj" + std::to_string(items[order[i] - 3]));
            p.tap("hits" + std::to_string(order[i]));
        }
        EXPECT_EQ(p.frame("pan1_mc"), 2);
        EXPECT_TRUE(p.flag("open", 5));
        EXPECT_EQ(p.ads(), ads + 1);
        EXPECT_EQ(p.slots(), (std::vector<int>{14}));
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(Level2Uses, TheFiveIngredientsInAnyOrderFinishThePotOnce) {
    const std::vector<int> orders[] = {{2, 9, 11, 3, 7}, {7, 3, 11, 9, 2}, {11, 2, 7, 9, 3}};
    for (auto& order : orders) {
        SCOPED_TRACE(order[0]);
        Play p;
        for (int n : order) p.give({n});
        p.flag("open", 18) = true;
        p.hit(8);
        int ads = p.ads();
        for (size_t i = 0; i < order.size(); ++i) {
            EXPECT_FALSE(p.flag("a", 30));
            p.tap("obj" + std::to_string(order[i]));
            p.s->uses().dispatch(13);
        }
        EXPECT_TRUE(p.flag("a", 30));
        EXPECT_EQ(p.frame("pot"), 18);
        EXPECT_EQ(p.ads(), ads + 1);
        EXPECT_TRUE(p.slots().empty());
    }
}

// The removal operations the dial locks call once solved: each needs its lock's flag, acts
// once, takes its item if it is held and asks for an interstitial.
TEST(Level2Uses, TheLocksRemovalOperationsActOnceAfterTheirLock) {
    struct Row {
        const char* op;
        int lock;  // pr<lock>
        int guard;
        int item;
    };
    for (const Row& r : {Row{"freefn2", 4, 28, 15}, Row{"freefn3", 3, 29, 14}}) {
        for (bool held : {true, false}) {
            SCOPED_TRACE(std::string(r.op) + (held ? " held" : " never found"));
            Play p;
            p.give({5});
            if (held) p.give({r.item});
            int ads = p.ads();
            p.s->op(r.op);  // before the lock is solved: nothing
            EXPECT_FALSE(p.flag("a", r.guard));
            EXPECT_EQ(p.strip().holds(r.item), held);
            p.flag("pr", r.lock) = true;
            p.s->op(r.op);
            EXPECT_TRUE(p.flag("a", r.guard));
            EXPECT_FALSE(p.strip().holds(r.item));
            EXPECT_EQ(p.slots(), (std::vector<int>{5}));
            EXPECT_EQ(p.ads(), ads + 1);
            p.s->op(r.op);
            EXPECT_EQ(p.ads(), ads + 1);
        }
    }
}

}  // namespace
