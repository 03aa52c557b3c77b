// Level 8's strip: its pages and next button, what each take uses up, no gap after a take or a
// removal, and the alpha mark with its held item (never two icons marked; a panel's item still
// selected after its close).
#include <string>
#include <vector>

#include "support.h"

namespace {

using l8::Play;

// Sixteen items none of which uses up another.
const std::vector<int> kSixteen = {1, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 17, 21, 22};

// Takes the items one by one, as their pick-up clips would (as give does).
void pickEach(Play& p, const std::vector<int>& items) {
    for (int n : items) p.give({n});
}

TEST(Level8Strip, PagesAndTheNextButton) {
    Play p;
    // six held, one used: five left, slot 6 empty, the next button off; a sixth taken: on
    pickEach(p, {8, 4, 5, 6, 10, 11});
    p.set({"h32", "h21"});
    p.go("s9");
    p.use(4, "hitstobj12");
    EXPECT_EQ(p.slots(), (std::vector<int>{8, 5, 6, 10, 11}));
    EXPECT_FALSE(p.strip().nextEnabled());
    EXPECT_DOUBLE_EQ(p.at("next_inv")->alpha(), 0.5);
    p.give({12});
    EXPECT_TRUE(p.strip().nextEnabled());
    EXPECT_DOUBLE_EQ(p.at("next_inv")->alpha(), 1);

    // sixteen held: the sixteenth in slot 16, on page 3; from page 2 the next button is on
    Play q;
    pickEach(q, kSixteen);
    EXPECT_EQ(q.strip().refid(22), 16);
    q.tap("next_inv");
    q.tap("next_inv");
    EXPECT_EQ(q.strip().page(), 2);
    EXPECT_TRUE(q.strip().nextEnabled());
    q.tap("next_inv");
    EXPECT_EQ(q.strip().page(), 3);
    EXPECT_TRUE(q.shown("storagedevice.obj22"));
    EXPECT_EQ(q.icon(22)->y(), q.strip().basePlace(1).y);
    EXPECT_FALSE(q.strip().nextEnabled());
    EXPECT_DOUBLE_EQ(q.at("next_inv")->alpha(), 0.58);  // disabled on arriving at page 3
    // a blocker over a disabled button takes its press
    std::string why;
    EXPECT_FALSE(q.h.tap("next_inv", &why));

    // an item taken onto an earlier page than the one shown waits parked until the strip pages
    // back (two removals leave fourteen: the take goes to slot 15, on page 2)
    q.strip().removeItem(3);
    q.strip().removeItem(1);
    q.give({23});
    EXPECT_EQ(q.strip().refid(23), 15);
    EXPECT_EQ(q.icon(23)->y(), q.strip().params().parked.y);
    q.tap("prev_inv");
    EXPECT_EQ(q.icon(23)->y(), q.strip().basePlace(5).y);
}

struct TakeCase {
    std::vector<int> before;  // taken first
    std::vector<const char*> flags;
    int take;
    int usedUp;  // the item the take removes (0: none)
};

// What each take uses up, with the product stored after the last item still held, no gap left.
TEST(Level8Strip, EachTakeUsesUpItsContainer) {
    const std::vector<TakeCase> cases = {
        {{5, 11, 6}, {}, 2, 11},
        {{15, 4}, {}, 16, 15},
        {{33, 9, 10}, {}, 18, 33},
        {{17}, {}, 19, 17},
        {{4, 31, 5}, {}, 26, 31},
        {{13, 1}, {}, 32, 13},
        {{23, 20}, {"h12"}, 7, 23},
        {{23, 7}, {"h12"}, 20, 23},
        {{23}, {"h12"}, 7, 0},
        {{23, 20}, {}, 7, 0},
        {{6}, {}, 3, 0},
    };
    for (const TakeCase& c : cases) {
        Play p;
        pickEach(p, c.before);
        for (const char* f : c.flags) p.set({f});
        std::string name = "take " + std::to_string(c.take);
        std::vector<int> expect;
        for (int n : c.before)
            if (n != c.usedUp) expect.push_back(n);
        expect.push_back(c.take);
        p.give({c.take});
        EXPECT_EQ(p.slots(), expect) << name;
        EXPECT_EQ(p.strip().heldCount(), static_cast<int>(expect.size())) << name;
        if (c.usedUp) {
            EXPECT_FALSE(p.icon(c.usedUp)->visible()) << name;
        }
        EXPECT_FALSE(p.at("stopAction_mc")->visible()) << name;
    }
}

// The sewing box's key taken from inside its open panel: the box leaves first, the key takes
// the slot after the last item still held, and the box does not come back at the close.
TEST(Level8Strip, AProductTakenFromItsPanel) {
    Play p;
    pickEach(p, {8, 31, 30});
    p.openPanel(31);
    p.tap("sobj26_mc");
    EXPECT_EQ(p.slots(), (std::vector<int>{8, 30, 26}));
    p.tap("close_mc");
    EXPECT_FALSE(p.icon(31)->visible());
    EXPECT_EQ(p.icon(31)->currentFrame(), 2);
}

// The alpha mark: one icon at 0.4 at a time; a press again keeps the selection; a use attempt
// ends it; a panel's item stays selected across its close, its icon back at full alpha.
TEST(Level8Strip, TheAlphaMarkAndTheHeldItem) {
    Play p;
    pickEach(p, {8, 30, 31});
    p.go("s5");
    p.select(8);
    p.select(30);
    EXPECT_EQ(p.marked(), std::vector<int>{30});
    EXPECT_EQ(p.selected(), 30);
    p.tap("hitstobj2");
    EXPECT_TRUE(p.strip().holds(30));
    EXPECT_TRUE(p.marked().empty());
    EXPECT_EQ(p.selected(), 0);
    p.select(8);
    p.select(8);
    EXPECT_EQ(p.marked(), std::vector<int>{8});
    p.tap("hitstobj2");
    EXPECT_TRUE(p.flag("h", 8));

    p.openPanel(31);
    EXPECT_EQ(p.selected(), 31);
    EXPECT_FALSE(p.icon(31)->visible());
    p.tap("close_mc");
    EXPECT_EQ(p.selected(), 31);
    EXPECT_TRUE(p.icon(31)->visible());
    EXPECT_TRUE(p.marked().empty());
    p.select(30);
    EXPECT_EQ(p.marked(), std::vector<int>{30});
    EXPECT_DOUBLE_EQ(p.icon(31)->alpha(), 1);
}

}  // namespace
