// Level 3's five dial locks, transcribed here from their rows apart from the code: each gated
// by its flag, solved by its arrangement, 200 ms later its solved flag, its removal and what it
// opens, and nothing of that when its view is left before.
#include "support.h"

namespace {

using l3::Play;

struct LockCase {
    const char* lock;
    const char* view;
    std::vector<int> turns;  // presses per dial from frame 1 to the arrangement
    const char* gate;        // family "open"
    int gateN;
    int solved;         // pr<solved>
    const char* opens;  // the view shown after the solve
    const char* box;    // shown open there (frame 2)
    int takes;          // the item its removal takes, 0 none
};

const LockCase kLocks[] = {
    {"puza", "z3", {2, 0, 1}, "open", 18, 1, "z2", "box1", 0},
    {"puzb", "z4", {2, 0, 3, 1}, "open", 17, 2, "z4", "box2", 12},
    {"puzc", "z16", {0, 2, 1}, "open", 18, 3, "z15", "box3", 19},
    {"puzd", "z18", {0, 2, 1}, "open", 19, 4, "z17", "box4", 0},
    {"puze", "z23", {1, 2, 0}, "open", 14, 5, "z22", "box5", 0},
};

struct Lock : Play {
    const LockCase& c;
    explicit Lock(const LockCase& lc) : c(lc) {
        give({13});
        if (c.takes) give({c.takes});
    }
    void enter() { go(c.view); }
    std::string dial(size_t k) const {
        return (std::string(c.view) == "z4" ? std::string("box2") : std::string(c.lock)) + ".r" + std::to_string(k);
    }
    void arrange() {
        for (size_t k = 0; k < c.turns.size(); ++k)
            for (int i = 0; i < c.turns[k]; ++i) tap(dial(k + 1));
    }
    // the last press of the arrangement made again: that dial turned through a whole cycle
    void cycleLast() {
        size_t k = c.turns.size();
        while (k > 0 && c.turns[k - 1] == 0) --k;
        int frames = static_cast<int>(c.turns.size());
        for (int i = 0; i < frames; ++i) tap(dial(k));
    }
};

TEST(Level3Locks, EachLockOpensItsBoxOnceItsArrangementIsSetWithItsGateOpen) {
    for (const LockCase& c : kLocks) {
        SCOPED_TRACE(c.lock);
        Lock p(c);
        p.flag(c.gate, c.gateN) = true;
        p.enter();
        for (size_t k = 1; k <= c.turns.size(); ++k) EXPECT_EQ(p.frame(p.dial(k)), 1);
        int ads = p.ads();
        p.arrange();
        EXPECT_EQ(p.ads(), ads + 1);  // at the solve
        p.wait(199);
        EXPECT_FALSE(p.flagSet("pr", c.solved));
        EXPECT_EQ(p.view(), c.view);
        p.wait(1);
        EXPECT_TRUE(p.flagSet("pr", c.solved));
        EXPECT_EQ(p.view(), c.opens);
        EXPECT_EQ(p.frame(c.box), 2);
        if (c.takes) {
            EXPECT_FALSE(p.holds(c.takes));
            EXPECT_EQ(p.ads(), ads + 2);  // and at the removal
        } else {
            EXPECT_EQ(p.ads(), ads + 1);
        }
        EXPECT_EQ(p.slots(), std::vector<int>{13});
        EXPECT_TRUE(p.h.faults.empty());
    }
}

TEST(Level3Locks, AnArrangementWithTheGateShutCountsOnlyAfterAFurtherPress) {
    for (const LockCase& c : kLocks) {
        SCOPED_TRACE(c.lock);
        Lock p(c);
        p.enter();
        int ads = p.ads();
        p.arrange();
        p.wait(500);
        EXPECT_FALSE(p.flagSet("pr", c.solved));
        EXPECT_EQ(p.ads(), ads);
        p.flag(c.gate, c.gateN) = true;
        p.wait(500);
        EXPECT_FALSE(p.flagSet("pr", c.solved));
        p.cycleLast();
        p.wait(200);
        EXPECT_TRUE(p.flagSet("pr", c.solved));
        EXPECT_EQ(p.view(), c.opens);
    }
}

TEST(Level3Locks, LeavingWithinTheSolveDelaySetsNothingAndTheDialsStartOver) {
    for (const LockCase& c : kLocks) {
        SCOPED_TRACE(c.lock);
        Lock p(c);
        p.flag(c.gate, c.gateN) = true;
        p.enter();
        p.arrange();
        int ads = p.ads();
        p.wait(100);
        p.back();
        p.wait(500);
        EXPECT_FALSE(p.flagSet("pr", c.solved));
        EXPECT_EQ(p.view(), "bg1");
        if (c.takes) {
            EXPECT_TRUE(p.holds(c.takes));
        }
        EXPECT_EQ(p.ads(), ads);
        p.enter();
        for (size_t k = 1; k <= c.turns.size(); ++k) EXPECT_EQ(p.frame(p.dial(k)), 1);
        EXPECT_EQ(p.frame(std::string(c.view) == "z4" ? "box2" : c.lock), 1);
    }
}

// A press in the delay that brings the arrangement back solves again: a second interstitial
// and follow-up, but the removals' once guards take their item only once.
TEST(Level3Locks, ASecondSolveInTheDelayTakesNothingTwice) {
    const LockCase& c = kLocks[2];  // the tall box's lock takes the moth
    Lock p(c);
    p.flag(c.gate, c.gateN) = true;
    p.enter();
    int ads = p.ads();
    p.arrange();
    p.wait(100);
    p.cycleLast();
    EXPECT_EQ(p.ads(), ads + 2);
    p.wait(100);
    EXPECT_EQ(p.view(), "z15");
    EXPECT_FALSE(p.holds(19));
    EXPECT_TRUE(p.flagSet("a", 21));
    p.wait(200);
    EXPECT_EQ(p.ads(), ads + 3);  // one removal's
    EXPECT_TRUE(p.h.faults.empty());
}

// The tall box's lock before the moth has been found takes nothing; the moth found later stays.
TEST(Level3Locks, TheTallBoxsLockTakesTheMothOnlyIfItIsHeld) {
    Play p;
    p.flag("open", 18) = true;
    p.go("z16");
    int ads = p.ads();
    for (const char* d : {"puzc.r2", "puzc.r2", "puzc.r3"}) p.tap(d);
    p.wait(200);
    EXPECT_EQ(p.view(), "z15");
    EXPECT_TRUE(p.flagSet("a", 21));
    EXPECT_EQ(p.ads(), ads + 2);
    p.give({19});
    p.go("z16");
    for (const char* d : {"puzc.r2", "puzc.r2", "puzc.r3"}) p.tap(d);
    p.wait(200);
    EXPECT_TRUE(p.holds(19));
}

// The carved box opens where it stands and offers its two keys at once; every later visit
// shows it open with what is left of them.
TEST(Level3Locks, TheCarvedBoxIsItsOwnLockAndOffersItsKeys) {
    Play p;
    p.give({12});
    p.flag("open", 17) = true;
    p.hit(2);
    for (const char* d : {"box2.r1", "box2.r1", "box2.r3", "box2.r3", "box2.r3", "box2.r4"}) p.tap(d);
    p.wait(200);
    EXPECT_EQ(p.view(), "z4");
    EXPECT_EQ(p.frame("box2"), 2);
    EXPECT_FALSE(p.holds(12));
    p.tap("thing5");
    EXPECT_TRUE(p.holds(5));
    p.back();
    EXPECT_EQ(p.frame("boxa2"), 2);
    EXPECT_TRUE(p.shown("boxa2.thing3"));
    EXPECT_FALSE(p.shown("boxa2.thing5"));
    p.hit(2);
    EXPECT_EQ(p.frame("box2"), 2);
    EXPECT_FALSE(p.shown("box2.thing5"));
    p.tap("thing3");
    EXPECT_EQ(p.slots(), (std::vector<int>{5, 3}));
}

}  // namespace
