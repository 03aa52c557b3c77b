// Level 1's seven item sets: each completes once, whatever the order of its members.
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "clips_support.h"

namespace {

using l1::Clips;
using levels::ItemSet;

// The shown clip of a symbol in the scene.
std::shared_ptr<levels::TimelineClip> findClip(const rt::ObjPtr& from, const std::string& symbol) {
    // Searches depth first and returns the first match; a clip is tested before its own children.
    // A hidden clip hides its whole subtree from the search, so the member's view must be showing.
    for (auto& c : from->children()) {
        if (!c->visible()) continue;
        if (auto t = std::dynamic_pointer_cast<levels::TimelineClip>(c); t && t->def().symbol == symbol) return t;
        if (auto t = findClip(c, symbol)) return t;
    }
    return nullptr;
}

// Throws on an unknown check name, so a misspelt case stops its test instead of running against
// the wrong set.
const ItemSet& setOf(const std::string& check) {
    for (auto& s : level1::itemSets())
        if (s.check == check) return s;
    throw std::runtime_error("no set " + check);
}

// One row per item set: what must be in place before its members are used, and what its completion
// must show. The rows are filled by position, so the order of the fields matters.
struct Case {
    std::string check;
    const char* view;
    bool partTwo;
    std::vector<int> gates;            // state flags set first
    // Where a row lists one (18, 29 and 60), its done step expects the completion to have taken it
    // from the strip.
    std::vector<int> extra;            // items held besides the members'
    int ads;                           // interstitials at the completion
    const char* jumpsTo;               // view shown after the completion (nullptr: none)
    std::function<void(Clips&)> done;  // what the completion leaves
};

// Prepares everything the members need, without using any of them. Part two is entered first, so
// that whatever its entry does is over before flags are set and items picked.
void pickMembers(Clips& p, const ItemSet& set, const Case& c) {
    if (c.partTwo) p.go("skippage2");
    for (int f : c.gates) p.ph(f) = true;
    for (int n : c.extra) p.pick(n);
    for (auto& m : set.members) {
        if (m.item == 5) continue;  // the candles come as counter pieces
        // An item shared by several members, or already picked as an extra, is picked once only.
        if (!p.held(m.item)) p.pick(m.item);
    }
    // Two pieces are picked because the set with item 5 has two holders, and each one uses up a
    // candle.
    if (std::any_of(set.members.begin(), set.members.end(), [](auto& m) { return m.item == 5; })) {
        p.pickCandle(1);
        p.pickCandle(2);
    }
}

// Uses one member as a player would: selects its item, then presses the target area inside the
// clip that is showing. The ASSERT leaves only this helper, so callers still check the member's
// flag themselves.
void use(Clips& p, const ItemSet::Member& m) {
    p.select(m.item);
    auto clip = findClip(p.s->shared_from_this(), m.clip);
    ASSERT_TRUE(clip) << m.clip;
    p.press(levels::resolve(*clip, m.area));
    // Gives the steps a press starts time to end before the next member; the drawer's check, for
    // one, has run 300 ms after the press.
    p.h.wait(700);
}

// The stone row must stay first, because the test of two checks takes it as cases()[0].
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"openstonefun",
         "s27",
         false,
         {36},
         {18},
         1,
         "s26",
         [](Clips& p) {
             EXPECT_TRUE(p.ph(45));
             EXPECT_FALSE(p.held(18));
             EXPECT_EQ(p.frame("berows"), 2);
         }},
        {"drawerfun",
         "s10",
         false,
         {},
         {},
         0,
         nullptr,
         [](Clips& p) {
             EXPECT_TRUE(p.ph(7));
             EXPECT_FALSE(p.held(5));
             EXPECT_EQ(p.s->candlecount(), 0);
             EXPECT_EQ(p.frame("mirror"), 3);
             EXPECT_TRUE(p.shown("mirror.mirror"));
         }},
        {"cardfun", "s11", false, {33}, {}, 0, "s12", [](Clips& p) { EXPECT_TRUE(p.ph(31)); }},
        {"candlelight",
         "s34",
         true,
         {},
         {},
         1,
         "pg4",
         [](Clips& p) {
             EXPECT_TRUE(p.ph(69));
             EXPECT_TRUE(p.s->flag("mi", 40));
             EXPECT_TRUE(p.held(58));  // until the other candles are lit and puzzle5 is solved
         }},
        {"candlelight1",
         "s37",
         true,
         {},
         {},
         1,
         "pg5",
         [](Clips& p) {
             EXPECT_TRUE(p.ph(77));
             EXPECT_TRUE(p.s->flag("mi", 39));
             EXPECT_TRUE(p.held(58));
         }},
        {"potfun",
         "s30",
         false,
         {46, 53},
         {29},
         0,
         nullptr,
         [](Clips& p) {
             EXPECT_TRUE(p.s->flag("app"));
             EXPECT_FALSE(p.held(29));
             EXPECT_EQ(p.frame("pot"), 10);
         }},
        {"pot2fun",
         "s55",
         true,
         {96, 92},
         {60},
         0,
         nullptr,
         [](Clips& p) {
             EXPECT_TRUE(p.s->flag("app1"));
             EXPECT_FALSE(p.held(60));
             EXPECT_EQ(p.frame("pot2"), 10);
             EXPECT_TRUE(p.shown("pot2.object75"));
         }},
    };
    return all;
}

TEST(Level1ItemSets, EverySetCompletesOnceWhateverTheOrderOfItsMembers) {
    // A set added to the level without a row here fails at once.
    ASSERT_EQ(level1::itemSets().size(), cases().size());
    for (const Case& c : cases()) {
        const ItemSet& set = setOf(c.check);
        std::vector<size_t> order(set.members.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::vector<std::vector<size_t>> orders = {order, {order.rbegin(), order.rend()}};
        std::vector<size_t> mixed = order;
        // With eight members, rotating by four gives 4 5 6 7 0 1 2 3, and the swap of the ends
        // makes it 3 5 6 7 0 1 2 4. With two members the result is the forward order again.
        std::rotate(mixed.begin(), mixed.begin() + static_cast<std::ptrdiff_t>(mixed.size() / 2), mixed.end());
        std::swap(mixed.front(), mixed.back());
        orders.push_back(mixed);
        for (auto& o : orders) {
            SCOPED_TRACE(c.check + " from member " + std::to_string(o.front() + 1));
            // A new game for each order, since a completed set leaves its flags set.
            Clips p;
            pickMembers(p, set, c);
            p.go(c.view);
            int ads = p.ads();
            for (size_t k = 0; k < o.size(); ++k) {
                const ItemSet::Member& m = set.members[o[k]];
                // A press may have led to another view, and the next member's clip is found only
                // on its own.
                if (p.view() != c.view) p.go(c.view);
                EXPECT_FALSE(p.s->flagSet(set.once)) << "before member " << k + 1;
                use(p, m);
                EXPECT_TRUE(p.s->flagSet(m.flag));
            }
            EXPECT_TRUE(p.s->flagSet(set.once));
            EXPECT_EQ(p.ads() - ads, c.ads);
            // Without a jump the view is entered again, so the done step reads frames that the
            // entry restored from the flags, not ones left over from the animation.
            if (c.jumpsTo) EXPECT_EQ(p.view(), c.jumpsTo);
            else p.go(c.view);
            c.done(p);
            // the check again changes nothing
            p.go(c.partTwo ? "pg5" : "pg2");
            // Run from a room where a second completion that jumps elsewhere would show as a
            // change of view. One that requests an ad would raise the count.
            ASSERT_TRUE(p.s->operation(c.check));
            p.h.wait(1000);
            EXPECT_EQ(p.view(), c.partTwo ? "pg5" : "pg2");
            EXPECT_EQ(p.ads() - ads, c.ads);
        }
    }
}

TEST(Level1ItemSets, TwoChecksEndingAfterTheLastStoneCompleteOnce) {
    Clips p;
    const ItemSet& set = setOf("openstonefun");
    pickMembers(p, set, cases()[0]);
    p.go("s27");
    // Uses all but the last two members. Writing k + 2 on the left avoids an unsigned subtraction
    // that would wrap for a very short set.
    for (size_t k = 0; k + 2 < set.members.size(); ++k) use(p, set.members[k]);
    int ads = p.ads();
    for (size_t k = set.members.size() - 2; k < set.members.size(); ++k) {
        p.select(set.members[k].item);
        // Pressed directly, without the 700 ms wait of use(), so the second stone is in before the
        // first one's check ends and both checks find the set full.
        p.press(std::string(set.members[k].area) + "." + set.members[k].area);
    }
    // leaving at once loses nothing
    p.go("pg3");
    p.h.wait(300);
    EXPECT_EQ(p.view(), "s26");
    EXPECT_EQ(p.frame("berows"), 2);
    EXPECT_FALSE(p.held(18));
    p.h.wait(1000);
    EXPECT_EQ(p.ads() - ads, 1);
}

TEST(Level1ItemSets, ATargetTakesOnlyItsItemOnceAndOnlyThroughItsGate) {
    Clips p;
    p.pickAll({21, 22});
    p.go("s11");
    p.select(21);
    p.press("carddoor.r1");  // ph33 unset
    EXPECT_FALSE(p.ph(23));
    p.ph(33) = true;
    // The refused card stays selected, so the next press on r1 needs no new select.
    p.press("carddoor.r2");  // the wrong card
    EXPECT_FALSE(p.ph(24));
    p.press("carddoor.r1");
    EXPECT_TRUE(p.ph(23));
    EXPECT_FALSE(p.held(21));
    EXPECT_EQ(p.frame("carddoor.r1"), 2);
    // after re-entering, with card 21's held flag still set, the filled slot takes nothing
    p.go("s12");
    p.go("s11");
    EXPECT_EQ(p.frame("carddoor.r1"), 2);
    // Makes sure the case is the intended one: the flag of the used card is still set, so the slot
    // must refuse because it is filled.
    ASSERT_TRUE(p.s->flag("h", 21));
    p.select(22);
    p.press("carddoor.r1");
    EXPECT_TRUE(p.held(22));
    // Card 22 is still selected after the refusal, and its own slot takes it.
    p.press("carddoor.r2");
    EXPECT_FALSE(p.held(22));
}

TEST(Level1ItemSets, OnePressOnACauldronTakesEveryHeldIngredientInRowOrder) {
    Clips p;
    p.pickAll({33, 32, 8});
    p.ph(46) = p.ph(53) = true;
    p.go("s30");
    ASSERT_EQ(p.frame("pot"), 2);
    // Selected against the row order on purpose; both selections count at the same press.
    p.select(33);
    p.select(32);
    p.press("pot.ghit");
    EXPECT_TRUE(p.ph(47));
    EXPECT_TRUE(p.ph(48));
    EXPECT_FALSE(p.held(32));
    EXPECT_FALSE(p.held(33));
    EXPECT_FALSE(p.s->flag("h", 32));
    EXPECT_EQ(p.frame("pot"), 4);  // the later of the two in row order
    // Item 8 was held but not selected, so it must stay.
    EXPECT_EQ(p.slots(), (std::vector<int>{8}));
    p.h.wait(300);
    EXPECT_EQ(p.frame("pot"), 2);
    // without the recipe the spot takes nothing
    p.ph(53) = false;
    p.pick(20);
    p.select(20);
    p.press("pot.ghit");
    EXPECT_TRUE(p.held(20));
}

// A holder takes a candle only while one is held: one candle cannot fill both holders.
TEST(Level1ItemSets, OneCandleFillsOneHolderOnly) {
    Clips p;
    p.pickCandle(1);
    ASSERT_EQ(p.s->candlecount(), 1);
    p.go("s10");
    p.select(5);
    p.press("mirror.left");
    EXPECT_TRUE(p.ph(5));
    EXPECT_EQ(p.s->candlecount(), 0);
    // Item 5 stays in the strip with the count at 0 until both holders are filled; only its
    // selection is cleared.
    EXPECT_TRUE(p.held(5));
    EXPECT_FALSE(p.s->flag("h", 5));
    p.select(5);
    p.press("mirror.right");
    // Selecting item 5 is not enough: the holder also needs a candle count above 0.
    EXPECT_FALSE(p.ph(6));
    EXPECT_EQ(p.s->candlecount(), 0);
    EXPECT_TRUE(p.held(5));
    p.h.wait(300);
    // The check runs after the first holder too, and must not complete with only one filled.
    EXPECT_FALSE(p.ph(7));
    // the second candle fills it, removes item 5, and the drawer shows its mirror
    p.go("s5");
    p.press("candle2");
    EXPECT_EQ(p.s->candlecount(), 1);
    p.go("s10");
    p.select(5);
    p.press("mirror.right");
    EXPECT_TRUE(p.ph(6));
    EXPECT_FALSE(p.held(5));
    p.h.wait(300);
    EXPECT_TRUE(p.ph(7));
    EXPECT_EQ(p.frame("mirror"), 3);
    p.press("mirror.mirror");
    EXPECT_EQ(p.view(), "s9");
    // Set by entering "s9", and the same flag that gates the card slots.
    EXPECT_TRUE(p.ph(33));
}

}  // namespace
