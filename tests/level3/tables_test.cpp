// Level 3's navigation, action hotspots and use rules, transcribed here from the level's
// tables apart from the code and played through hit testing.
#include <functional>
#include <set>

#include "support.h"

namespace {

using l3::Play;

TEST(Level3Tables, EachRoomHotspotOpensItsView) {
    const char* views[] = {"z2",  "z4",  "z5",  "z6",  "z7",  "z8",  "z10", "z11",
                           "z13", "z15", "z17", "z19", "z20", "z22", "z25"};
    Play p;
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        p.hit(n);
        EXPECT_EQ(p.view(), views[n - 1]);
        p.back();
        EXPECT_EQ(p.view(), "bg1");
    }
    // a hotspot answers a click: pressed, then released elsewhere, it does nothing
    std::string why;
    ASSERT_TRUE(p.h.down("level3.hit1", &why)) << why;
    p.h.move(1, 1);
    p.h.up();
    p.h.settle();
    EXPECT_EQ(p.view(), "bg1");
}

TEST(Level3Tables, ActionHotspotsLeadDeeperUntilTheirWayIsDone) {
    struct Row {
        const char* view;
        const char* hotspot;
        const char* leads;
        const char* family;  // hidden once this flag is set
        int n;
    } rows[] = {
        {"z2", "hita1", "z3", "pr", 1},   {"z15", "hita2", "z16", "pr", 3},   {"z17", "hita3", "z18", "pr", 4},
        {"z22", "hita4", "z23", "pr", 5}, {"z19", "hita5", "z1", "temp", 12},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.hotspot);
        Play p;
        p.go(r.view);
        p.tap(r.hotspot);
        EXPECT_EQ(p.view(), r.leads);
        EXPECT_EQ(p.s->backStack().stack(), (std::vector<std::string>{"bg1", "bg1"}));
        p.back();
        p.flag(r.family, r.n) = true;
        p.go(r.view);
        EXPECT_FALSE(p.shown(r.hotspot));
    }
}

// Each rule: the item on its target (the target's clip on the stage that offers it) gives the
// clip's next frame, sets its guard, takes the item or keeps it, and asks for an interstitial
// where the table says.
struct UseCase {
    int item;
    const char* target;  // tapped
    const char* view;
    std::vector<std::pair<const char*, int>> before;  // flags that put the target on the stage
    const char* guard;                                // family "a", or none
    int guardN;
    const char* clip;  // and its frame after the use, or a place shown
    int frame;
    bool removed;
    bool ad;
};

const UseCase kUses[] = {
    {3, "hits1", "z6", {}, "a", 1, "box6", 2, true, false},
    {18, "hits2", "z6", {{"open", 1}}, "a", 2, "box6", 5, true, false},
    {5, "hits3", "z6", {{"open", 1}, {"open", 2}}, "a", 3, "box6", 7, true, true},
    {2, "hits4", "z7", {}, "a", 4, "box7", 2, true, false},
    {20, "hits5", "z11", {}, "a", 6, "roll", 2, true, false},
    {13, "hits6", "z11", {{"open", 10}}, "a", 7, "roll", 11, true, true},
    {17, "hits7", "z13", {}, "a", 8, "ball", 2, true, false},
    {19, "hits8", "z8", {}, nullptr, 0, "spider", 2, false, true},
    {6, "hits9", "z19", {}, "a", 10, "circle.r1", 0, true, false},
    {7, "hits10", "z19", {}, "a", 11, "circle.r2", 0, true, false},
    {8, "hits11", "z19", {}, "a", 12, "circle.r3", 0, true, false},
    {9, "hits12", "z19", {}, "a", 13, "circle.r4", 0, true, false},
    {10, "hits13", "z19", {}, "a", 14, "circle.r5", 0, true, false},
    {11, "hits14", "z25", {}, "a", 15, "door", 2, true, false},
    {15, "hits15", "z25", {{"open", 15}}, "a", 16, "door", 7, true, true},
};

TEST(Level3Tables, EachItemWorksOnItsTargetAsItsRuleSays) {
    for (const UseCase& u : kUses) {
        SCOPED_TRACE(u.target);
        Play p;
        p.give({4, u.item});  // another item first (one no rule takes), so a removal compacts
        for (auto [family, n] : u.before) p.flag(family, n) = true;
        p.go(u.view);
        auto before = [&] { return u.frame ? p.frame(u.clip) : static_cast<int>(p.shown(u.clip)); };
        int start = before();
        // nothing selected, then another item: nothing happens
        p.tap(u.target);
        EXPECT_EQ(before(), start);
        p.use(4, u.target);
        EXPECT_EQ(before(), start);
        EXPECT_TRUE(p.holds(4));
        int ads = p.ads();
        p.use(u.item, u.target);
        if (u.frame) {
            EXPECT_EQ(p.frame(u.clip), u.frame);
        } else {
            EXPECT_TRUE(p.shown(u.clip));
        }
        if (u.guard) {
            EXPECT_TRUE(p.flagSet(u.guard, u.guardN));
        }
        EXPECT_EQ(p.holds(u.item), !u.removed);
        EXPECT_EQ(p.slots(), u.removed ? std::vector<int>{4} : (std::vector<int>{4, u.item}));
        EXPECT_EQ(p.ads(), ads + (u.ad ? 1 : 0));
        EXPECT_EQ(p.s->selection().selected(), u.item);  // it stays the selected item
        EXPECT_TRUE(p.h.faults.empty());
    }
}

// A consumed item found again (as a test can make it) does not work on its target twice.
TEST(Level3Tables, ARuleWithItsGuardSetDoesNothing) {
    Play p;
    p.give({2});
    p.hit(5);
    p.use(2, "hits4");
    p.give({2});
    int ads = p.ads();
    p.use(2, "hits4");  // still shown until the casket opens
    EXPECT_TRUE(p.holds(2));
    EXPECT_EQ(p.ads(), ads);
    p.back();
    p.give({6});
    p.hit(12);
    p.use(6, "hits9");
    p.give({6});
    p.use(6, "hits9");
    EXPECT_TRUE(p.holds(6));
}

// The five tokens in any order: the last one fills the pentagram, with one interstitial.
TEST(Level3Tables, ThePlacesInAnyOrderFillThePentagramOnce) {
    std::vector<int> orders[] = {{1, 2, 3, 4, 5}, {5, 3, 1, 4, 2}, {2, 4, 5, 1, 3}};
    for (auto& order : orders) {
        SCOPED_TRACE(order[0] * 10000 + order[1] * 1000 + order[2] * 100 + order[3] * 10 + order[4]);
        Play p;
        p.give({6, 7, 8, 9, 10});
        p.hit(12);
        int ads = p.ads();
        for (size_t i = 0; i < order.size(); ++i) {
            int k = order[i];
            p.use(5 + k, "hits" + std::to_string(8 + k));
            bool last = i + 1 == order.size();
            EXPECT_EQ(p.flagSet("s", 5), last);
            EXPECT_EQ(p.frame("circle"), last ? 2 : 1);
        }
        EXPECT_TRUE(p.flagSet("open", 12));
        EXPECT_EQ(p.ads(), ads + 1);
        EXPECT_TRUE(p.slots().empty());
        for (int k = 1; k <= 5; ++k) EXPECT_TRUE(p.shown("circle.r" + std::to_string(k)));
    }
}

// Items 4 and 16 have icons but nothing offers them or shows them; the other eighteen are
// offered somewhere.
TEST(Level3Tables, ItemsFourAndSixteenNeverEnterTheStrip) {
    Play p;
    auto& lib = p.h.rt().library;
    auto scene = lib.get("level3");
    ASSERT_TRUE(scene);
    std::set<int> offered;
    std::function<void(const rt::Symbol&)> walk = [&](const rt::Symbol& sym) {
        for (auto& c : sym.children) {
            if (c.name.rfind("thing", 0) == 0) offered.insert(std::stoi(c.name.substr(5)));
            std::shared_ptr<const rt::Symbol> child = c.inlineSymbol;
            if (!child && !c.symbol.empty()) child = lib.get(c.symbol);
            if (child) walk(*child);
        }
    };
    walk(*scene);
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(offered.count(n), n == 4 || n == 16 ? 0u : 1u) << n;
    EXPECT_TRUE(p.icon(4)->buttonMode());
    EXPECT_TRUE(p.icon(16)->buttonMode());
}

}  // namespace
