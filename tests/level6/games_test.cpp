// Level 6's two boards in the room picture, played through hit testing on virtual time: the six
// dials over the drawer and the nine tiles under the lantern's glass, whose shuffle follows the
// game's random source.
#include "nature/randomNumber.h"
#include "support.h"

namespace {

using l6::Play;
using l6::State;

// The game's draws all 0 while it lives: every shuffle is the order 1 to 9.
struct InOrder {
    std::function<double()> was = nature::randomNumber::source();
    InOrder() {
        nature::randomNumber::source() = [] { return 0.0; };
    }
    ~InOrder() { nature::randomNumber::source() = was; }
};

int tile(Play& p, int k) { return p.frame("baseImage.puzx.wisol2.s" + std::to_string(k)); }

// Onto the tile picture: the lens in the lantern, then the zoom that follows.
void ontoTheTiles(Play& p) {
    p.pick({6});
    p.zoomTo(8);
    p.use(6, "hitstobj4");
    p.h.wait(1600);
}

// Taps on the dials, turns[k - 1] on dial k.
void turn(Play& p, std::initializer_list<int> turns) {
    int k = 1;
    for (int t : turns) {
        for (int i = 0; i < t; ++i) p.tap("wisol1.s" + std::to_string(k));
        ++k;
    }
}

TEST(Level6Dials, OnTargetBeforeThePressHasRunNothingAfterItTheNextOnTargetPressSolves) {
    Play p;
    ASSERT_TRUE(p.s);
    p.zoomTo(2);
    turn(p, {5, 0, 3, 2, 4, 1});  // 6 1 4 3 5 2
    p.h.wait(600);
    EXPECT_EQ(p.frame("baseImage.cup1"), 1);
    EXPECT_EQ(p.ads(), 0);
    // the gate is read at the press: the arrangement must come round again
    p.pick({2});
    p.use(2, "hitstobj1");
    p.h.wait(1500);
    int before = p.ads();
    p.zoomTo(2);
    EXPECT_TRUE(p.pictureOn(2, 8));
    turn(p, {5});
    EXPECT_EQ(p.ads(), before);
    turn(p, {1});  // the sixth turn of dial 1 brings it back to 6
    EXPECT_EQ(p.ads(), before + 1) << "the solve asks for an interstitial at once";
    // the board is never dropped: its follow-up comes whatever view is shown by then
    p.tap("pback_btn");
    p.h.wait(499);
    EXPECT_EQ(p.frame("baseImage.cup1"), 1);
    p.h.wait(1);
    EXPECT_EQ(p.frame("baseImage.cup1"), 2) << "the drawer opens 500 ms after the solve";
    // a solved lock's dials answer nothing any more
    p.zoomTo(2);
    p.tap("wisol1.s1");
    EXPECT_EQ(p.frame("baseImage.wisol1.s1"), 6);
    EXPECT_EQ(p.ads(), before + 1);
    p.tap("thing8");
    p.tap("thing20");
    EXPECT_TRUE(p.holds(8) && p.holds(20));
}

// Pressing the picked tile again changes nothing and drops the pick; the next press picks.
TEST(Level6Tiles, ThePickedTilePressedAgainChangesNothingAndTheNextPressPicksAnew) {
    Play p([](play::Harness& h) { h.seed(6); });
    ASSERT_TRUE(p.s);
    ontoTheTiles(p);
    int t3 = tile(p, 3), t4 = tile(p, 4), t5 = tile(p, 5);
    p.tap("wisol2.s3");
    p.tap("wisol2.s3");
    EXPECT_EQ(tile(p, 3), t3);
    p.tap("wisol2.s4");
    p.tap("wisol2.s5");
    EXPECT_EQ(tile(p, 4), t5);
    EXPECT_EQ(tile(p, 5), t4);
    EXPECT_EQ(tile(p, 3), t3);
}

// In order from the shuffle: the first press, a pick, solves it. The view zooms out at once
// behind the blocker, and the small drawer plays 500 ms after the solve.
TEST(Level6Tiles, AStartInOrderSolvesAtTheFirstPressWhichZoomsOutAtOnce) {
    InOrder order;
    Play p;
    ASSERT_TRUE(p.s);
    for (int k = 1; k <= 9; ++k) ASSERT_EQ(tile(p, k), k);
    ontoTheTiles(p);
    int before = p.ads();
    p.tap("wisol2.s7");
    EXPECT_EQ(p.state(), State(false, false, true, "room")) << "zooming out behind the blocker";
    EXPECT_EQ(p.ads(), before + 1);
    p.h.wait(499);
    EXPECT_EQ(p.frame("baseImage.clu"), 1);
    EXPECT_EQ(p.state(), State(false, false, true, "room"));
    p.h.wait(1);
    EXPECT_EQ(p.state(), State(true, false, false, "room"));
    EXPECT_EQ(p.frame("baseImage.clu"), 2);
    EXPECT_TRUE(p.clip("baseImage.clu")->playing());
    // a solved picture answers no press
    p.zoomTo(8);
    p.tap("wisol2.s1");
    p.tap("wisol2.s2");
    EXPECT_EQ(tile(p, 1), 1);
    EXPECT_EQ(tile(p, 2), 2);
    p.h.wait(1000);
    EXPECT_EQ(p.frame("baseImage.clu"), 10);
}

// The shuffle follows the game's random source: one seed, one start, whichever seed it is.
TEST(Level6Tiles, TheShuffleFollowsTheSeed) {
    auto start = [](uint64_t seed) {
        Play p([seed](play::Harness& h) { h.seed(seed); });
        std::vector<int> out;
        for (int k = 1; k <= 9; ++k) out.push_back(tile(p, k));
        return out;
    };
    std::vector<int> a = start(6), b = start(6), c = start(7);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
