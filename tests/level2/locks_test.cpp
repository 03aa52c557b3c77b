// Level 2's five dial locks, written down from their rows: the presses that solve each from
// its start, its gate, what its follow-up writes and where it leads, 200 ms after the solve;
// leaving the lock's view within those 200 ms drops the follow-up; a new entry starts over.
#include "support.h"

namespace {

using l2::Play;

struct Lock {
    const char* inst;
    const char* view;
    const char* part;          // the pressed children: "r" (dials), "puzzle.r" (tiles)
    std::vector<int> presses;  // per pressed child, from the start
    std::vector<int> start;    // the dials' start frames
    std::vector<int> pressed;  // the numbers of the pressed children (empty: 1..N)
    const char* gate;          // a flag of the scene, or "" for none
    int gateN;
    int solved;        // pr<solved>
    bool atSolve;      // written at the solve
    const char* then;  // the follow-up's view
    int item;          // held before, and gone after the follow-up (0: none)
    int ads;           // interstitials by the end of the follow-up
};

const Lock kLocks[] = {
    {"puza1", "z8", "r", {1, 0, 2}, {1, 1, 1}, {}, "p", 2, 1, false, "z7", 0, 1},
    {"puzb1", "z13", "r", {1, 0, 2}, {1, 1, 1}, {}, "p", 3, 2, false, "z11", 0, 1},
    {"puzc1", "z27", "r", {1, 0, 2}, {1, 1, 1}, {}, "open", 5, 3, false, "z23", 14, 2},
    {"puzd1",
     "z31",
     "puzzle.r",
     // from 3 2 4 1 5 7 8 6 9 11 10 12 14 15 13 16 to 4 2 3 9 1 5 6 8 7 11 10 12 16 13 14 15
     {1, 0, 15, 8, 12, 14, 14, 2, 14, 0, 0, 0, 2, 14, 1, 15},
     {3, 2, 4, 1, 5, 7, 8, 6, 9, 11, 10, 12, 14, 15, 13, 16},
     {},
     "",
     0,
     4,
     false,
     "z32",
     15,
     3},  // the solve, freefn2 and the level's completion
    // the buttons r3 and r4 turn the dials r1 and r2
    {"puze1", "z30", "r", {2, 2}, {1, 1}, {3, 4}, "", 0, 5, true, "z29", 0, 1},
};

void PrintTo(const Lock& l, std::ostream* os) { *os << l.inst; }

class LockOf : public ::testing::TestWithParam<Lock> {
protected:
    Play p;
    const Lock& l() const { return GetParam(); }
    bool solved() { return p.flag("pr", l().solved); }
    void gate(bool on) {
        if (*l().gate) p.flag(l().gate, l().gateN) = on;
    }
    std::string part(size_t i) const {
        int n = l().pressed.empty() ? static_cast<int>(i) + 1 : l().pressed[i];
        return std::string(l().inst) + "." + l().part + std::to_string(n);
    }
    std::string dial(size_t i) const { return std::string(l().inst) + "." + l().part + std::to_string(i + 1); }
    void enter() {
        if (l().item) p.give({l().item});
        gate(true);
        p.go(l().view);
    }
    void solve() {
        for (size_t i = 0; i < l().presses.size(); ++i)
            for (int k = 0; k < l().presses[i]; ++k) p.tap(part(i));
    }
    void expectStart() {
        for (size_t i = 0; i < l().start.size(); ++i) EXPECT_EQ(p.frame(dial(i)), l().start[i]) << dial(i);
    }
};

TEST_P(LockOf, SolvedItWritesItsFlagAndLeads200msLater) {
    enter();
    expectStart();
    int ads = p.ads();
    solve();
    EXPECT_EQ(p.ads(), ads + 1);  // at once
    EXPECT_EQ(solved(), l().atSolve);
    p.h.wait(199);
    EXPECT_EQ(p.view(), l().view);
    EXPECT_EQ(solved(), l().atSolve);
    p.h.wait(1);
    EXPECT_TRUE(solved());
    EXPECT_EQ(p.view(), l().then);
    EXPECT_EQ(p.ads() - ads, l().ads);
    if (l().item) {
        EXPECT_FALSE(p.strip().holds(l().item));
    }
}

TEST_P(LockOf, LeftWithinTheDelayNothingFollowsAndTheNextEntryStartsOver) {
    enter();
    int ads = p.ads();
    solve();
    p.h.wait(100);
    p.back();
    p.h.wait(1000);
    EXPECT_EQ(p.view(), "bg1");
    EXPECT_EQ(solved(), l().atSolve);
    EXPECT_EQ(p.ads(), ads + 1);
    if (l().item) {
        EXPECT_TRUE(p.strip().holds(l().item));
    }
    p.go(l().view);
    expectStart();
}

// The locks with a gate: the first three rows.
class GatedLockOf : public LockOf {};

TEST_P(GatedLockOf, AGateSetAfterTheArrangementNeedsAFullTurn) {
    enter();
    gate(false);
    solve();
    p.h.wait(1000);
    EXPECT_FALSE(solved());
    EXPECT_EQ(p.view(), l().view);
    gate(true);
    for (int k = 0; k < 3; ++k) p.tap(part(0));
    p.h.wait(200);
    EXPECT_TRUE(solved());
    EXPECT_EQ(p.view(), l().then);
}

auto named = [](const auto& info) { return std::string(info.param.inst); };
INSTANTIATE_TEST_SUITE_P(Level2, LockOf, ::testing::ValuesIn(kLocks), named);
INSTANTIATE_TEST_SUITE_P(Level2, GatedLockOf, ::testing::ValuesIn(kLocks, kLocks + 3), named);

TEST(Locks, TheDialsKeepAnsweringAndASecondSolveAsksAgainButTakesItsItemOnce) {
    Play p;
    p.give({14});
    p.flag("open", 5) = true;
    p.go("z27");
    int ads = p.ads();
    for (const char* d : {"puzc1.r1", "puzc1.r3", "puzc1.r3"}) p.tap(d);
    // three more presses of one dial bring the arrangement back: a second solve
    for (int k = 0; k < 3; ++k) p.tap("puzc1.r2");
    EXPECT_EQ(p.frame("puzc1.r2"), 1);
    EXPECT_EQ(p.ads(), ads + 2);
    p.h.wait(200);
    EXPECT_EQ(p.view(), "z23");
    EXPECT_FALSE(p.strip().holds(14));
    // the first follow-up's removal asks once; its jump drops the lock and the second follow-up
    EXPECT_EQ(p.ads(), ads + 3);
    p.h.wait(500);
    EXPECT_EQ(p.ads(), ads + 3);
}

TEST(Locks, TheCasketKeepsItsFlagWhenLeftAndShowsOpenNextTime) {
    Play p;
    p.go("z30");
    for (const char* b : {"puze1.r3", "puze1.r4", "puze1.r3"}) p.tap(b);
    EXPECT_FALSE(p.flag("pr", 5));  // one dial on 3 only turns it
    p.tap("puze1.r4");
    EXPECT_TRUE(p.flag("pr", 5));
    p.back();
    p.h.wait(500);
    EXPECT_EQ(p.view(), "bg1");
    p.hit(18);
    EXPECT_EQ(p.view(), "z29");
    EXPECT_EQ(p.frame("box"), 2);
    EXPECT_FALSE(p.shown("hita10"));
}

TEST(Locks, ThePictureSolvedFirstStillOpensTheWayOut) {
    Play p;
    p.go("z31");
    int ads = p.ads();
    const int presses[] = {1, 0, 15, 8, 12, 14, 14, 2, 14, 0, 0, 0, 2, 14, 1, 15};
    for (int k = 1; k <= 16; ++k)
        for (int i = 0; i < presses[k - 1]; ++i) p.tap("puzd1.puzzle.r" + std::to_string(k));
    p.h.wait(200);
    EXPECT_TRUE(p.flag("a", 28));
    EXPECT_EQ(p.view(), "z32");
    EXPECT_EQ(p.frame("door"), 2);
    EXPECT_EQ(p.ads(), ads + 3);  // the solve, freefn2, the completion
    EXPECT_EQ(p.strip().heldCount(), 0);
    p.h.wait(500);
    EXPECT_EQ(p.h.screen(), "escapepage");
}

}  // namespace
