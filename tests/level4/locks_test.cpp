// Level 4's dial locks and the box lid's tiles: gates read when they count, solves and their
// interstitials, follow-ups that outlive the view; the lid dealt from the game's random draws.
#include <algorithm>
#include <array>

#include "games.h"
#include "support.h"

namespace {

using l4::Play;

struct Lock {
    const char* view;
    const char* lock;
    const char* gate;          // nullptr: none
    std::vector<int> presses;  // on dial k, from frame 1 each
    const char* solved;
    const char* then;
} const kLocks[] = {
    {"z10", "puzz1", "open26", {1, 2, 0}, "pr1", "z9"},
    {"z11", "puzz2", "open25", {1, 0}, "pr2", "z9"},
    {"z17", "puzz3", nullptr, {2, 0, 1}, "pr3", "z16"},
    {"z21", "puzz4", nullptr, {0, 2, 1}, "pr4", "z20"},
};

void turn(Play& p, const Lock& l) {
    for (size_t k = 0; k < l.presses.size(); ++k)
        for (int i = 0; i < l.presses[k]; ++i) p.tap(std::string(l.lock) + ".r" + std::to_string(k + 1));
}

// Set right before its gate holds a lock stays shut; the gate come, the lock made anew starts on
// frame 1 and must be set again. Solved: the interstitial at once, 200 ms later the flag and the
// view of what it opened.
TEST(Level4Locks, EachLockOpensOnItsDialsOnceItsGateHolds) {
    for (const Lock& l : kLocks) {
        SCOPED_TRACE(l.lock);
        Play p;
        p.go(l.view);
        int ads = p.ads();
        if (l.gate) {
            turn(p, l);
            p.wait(300);
            EXPECT_FALSE(p.is(l.solved));
            EXPECT_EQ(p.view(), l.view);
            EXPECT_EQ(p.ads(), ads);
            p.set({l.gate});
            p.back();
            p.go(l.view);
            for (size_t k = 1; k <= l.presses.size(); ++k)
                EXPECT_EQ(p.frame(std::string(l.lock) + ".r" + std::to_string(k)), 1);
        }
        turn(p, l);
        EXPECT_EQ(p.ads(), ads + 1);
        p.wait(199);
        EXPECT_FALSE(p.is(l.solved));
        p.wait(1);
        EXPECT_TRUE(p.is(l.solved));
        EXPECT_EQ(p.view(), l.then);
    }
}

// The dials keep answering: back on target within the delay is a second solve with its own
// interstitial; the upper drawer's lock, made once it is open, answers nothing.
TEST(Level4Locks, DialsOnTargetTwiceSolveTwiceButTheOpenUpperDrawersLockIsDead) {
    {
        Play p;
        p.set({"open25"});
        p.go("z11");
        int ads = p.ads();
        for (int i = 0; i < 3; ++i) p.tap("puzz2.r1");  // on target, off, on again
        EXPECT_EQ(p.ads(), ads + 2);
        p.wait(200);
        EXPECT_TRUE(p.flag("pr", 2));
        EXPECT_EQ(p.view(), "z9");
    }
    Play p;
    p.set({"open26", "pr1"});
    p.go("z10");
    p.tap("puzz1.r1");
    EXPECT_EQ(p.frame("puzz1.r1"), 1);
}

// The cabinet's lock left at once: 200 ms later, on the room, its follow-up still sets its flag,
// takes the toy away with an interstitial and shows the cabinet.
TEST(Level4Locks, AFollowUpAfterTheViewIsLeftStillActs) {
    Play p;
    p.give({14});
    p.go("z17");
    turn(p, kLocks[2]);
    int ads = p.ads();
    p.back();
    EXPECT_EQ(p.view(), "bg1");
    p.wait(200);
    EXPECT_TRUE(p.flag("pr", 3));
    EXPECT_TRUE(p.flag("a", 17));
    EXPECT_FALSE(p.holds(14));
    EXPECT_EQ(p.ads(), ads + 1);
    EXPECT_EQ(p.view(), "z16");
    EXPECT_EQ(p.frame("draw3.draw33"), 2);
}

// ---- the box lid ----

// Into the lid with the game's draws following `seed`, item 10 held.
struct Lid : Play {
    explicit Lid(uint64_t seed, bool unfolded = true) {
        give({10});
        if (unfolded) set({"open5"});
        h.seed(seed);
        go("z4");
    }
    minigames::TileSwap& lid() { return *fixtures::need(l4::lidOf(*s), "the lid"); }
    std::vector<int> tiles() {
        std::vector<int> v;
        for (int k = 1; k <= 9; ++k) v.push_back(lid().tile(k));
        return v;
    }
    void press(int k) { tap("puzzle.r" + std::to_string(k)); }
};

// A tile shows its plain back until its first press turns it; a turned tile answers nothing
// until the ninth is turned; then a pick (ready 100 ms after its press; a newer press replaces
// a pick not yet ready) and a swap. The deal follows the seed; leaving deals anew.
TEST(Level4Lid, TurnedOneByOneThenPickedAndSwapped) {
    std::vector<int> deal;
    for (int round = 0; round < 2; ++round) {
        Lid p(11);
        EXPECT_EQ(p.tiles(), std::vector<int>(9, 1));
        l4::turnTiles(p);
        if (round == 0) deal = p.tiles();
        EXPECT_EQ(p.tiles(), deal);  // the same seed, the same deal
    }
    std::vector<int> sorted = deal;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    Lid p(11);
    p.press(1);
    p.press(1);  // turned: it answers nothing yet
    EXPECT_EQ(p.lid().tile(1), deal[0]);
    EXPECT_EQ(p.lid().pick(), 0);
    for (int k = 2; k <= 9; ++k) p.press(k);
    EXPECT_EQ(p.tiles(), deal);
    p.press(1);  // the pick
    p.wait(50);
    p.press(2);  // within 100 ms: the pick now, nothing exchanged
    EXPECT_EQ(p.tiles(), deal);
    p.wait(99);
    EXPECT_EQ(p.lid().pick(), 0);
    p.wait(1);
    EXPECT_EQ(p.lid().pick(), 2);
    p.press(3);
    std::vector<int> swapped = deal;
    std::swap(swapped[1], swapped[2]);
    EXPECT_EQ(p.tiles(), swapped);
    // left halfway: the next entry deals again and begins with the turning
    p.back();
    p.go("z4");
    EXPECT_EQ(p.tiles(), std::vector<int>(9, 1));
    p.press(5);
    p.press(5);  // turned, not picked
    p.wait(100);
    EXPECT_EQ(p.lid().pick(), 0);
}

// The clock face passes with its look-alike corners in any order, and not with a corner piece
// on an edge; solved, the interstitial at once, 200 ms later the box open and the paper gone.
TEST(Level4Lid, TheClockFacePassesWithAnyCorners) {
    struct Case {
        std::array<int, 9> want;
        bool passes;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
        {{9, 2, 7, 4, 5, 6, 3, 8, 1}, true},
        {{2, 1, 3, 4, 5, 6, 7, 8, 9}, false},
        {{1, 2, 3, 4, 5, 9, 7, 8, 6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.want));
        Lid p(5);
        l4::turnTiles(p);
        int ads = p.ads();
        l4::arrangeTiles(p, p.lid(), c.want);
        ASSERT_EQ(p.tiles(), std::vector<int>(c.want.begin(), c.want.end()));
        p.wait(200);
        EXPECT_EQ(p.ads(), ads + (c.passes ? 1 : 0));
        EXPECT_FALSE(p.flag("pr", 7));
        p.wait(200);
        EXPECT_EQ(p.flag("pr", 7), c.passes);
        EXPECT_EQ(p.holds(10), !c.passes);
        EXPECT_EQ(p.view(), c.passes ? "z3" : "z4");
    }
}

// Arranged before the paper is unfolded: nothing, until a press after it has been unfolded (a
// pick changes nothing). Two passing tests within the solve delay give one solve; the lid left
// at once after that press still solves, and the box opens.
TEST(Level4Lid, TheGateCountsAtTheTestAndTheLidSolvesOnce) {
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "left at once" : "stayed");
        Lid p(7, false);
        l4::turnTiles(p);
        l4::arrangeTiles(p, p.lid(), l4::kClockFace);
        int ads = p.ads();
        p.wait(1000);
        EXPECT_EQ(p.ads(), ads);
        p.set({"open5"});
        p.press(1);
        p.wait(50);
        p.press(2);  // the newer pick: a second test 50 ms after the first
        if (leave) p.back();
        p.wait(150);
        EXPECT_EQ(p.ads(), ads + 1);
        p.wait(100);
        EXPECT_EQ(p.ads(), ads + 1);
        p.wait(150);
        EXPECT_TRUE(p.flag("pr", 7));
        EXPECT_TRUE(p.flag("a", 19));
        EXPECT_FALSE(p.holds(10));
        EXPECT_EQ(p.view(), "z3");
        EXPECT_EQ(p.frame("box"), 2);
        p.wait(1000);
        EXPECT_EQ(p.ads(), ads + 1);
    }
    // made once solved, the lid answers nothing
    Lid p(7);
    p.set({"pr7"});
    p.back();
    p.go("z4");
    p.press(1);
    EXPECT_EQ(p.lid().tile(1), 1);
}

}  // namespace
