// The exits of level 1: the exit door on "s59" and its completion sequence (the shell's calls
// recorded in order and time), and the part-one exit door that leads into part two once.
#include "support.h"

#include "../shell/recorder.h"

namespace {

using l1::Play;

// The shell with every completion call noted; the back button and w1 as level 1 has them.
struct Recorder : fixtures::Recorder {
    explicit Recorder(shell::Contract& r) : fixtures::Recorder(r) {
        backShown = [] {
            auto* s = level1::Level1::current();
            return s && s->child("back_btn")->visible() && s->backButton().button()->parent();
        };
        watched = [] {
            auto* s = level1::Level1::current();
            return s && s->flagSet("w1");
        };
    }
};

int interstitialRequests(const play::Harness& h) {
    return h.ads.count("show interstitial") + h.ads.count("cache interstitial");
}

// Level 1 in part two with "pg4" lit and item 75 in the strip, on "s59" with item 75 selected.
struct AtTheExit : Play {
    AtTheExit() {
        h.wait(4000);
        go("skippage2");
        ph(69) = true;
        go("pg4");
        pick(75);
        EXPECT_TRUE(tap("hit8"));
        EXPECT_EQ(view(), "s59");
        EXPECT_TRUE(tap("obj75"));
    }
    std::string doorFrame() { return std::to_string(s->child<rt::Clip>("door")->currentFrame()); }
};

enum class Then { Nothing, PressAgainAfterReentry, ReturnWhileW1Holds };

TEST(Level1Exit, TheCompletionCallsComeOnceInOrderAtTheirTimes) {
    for (Then then : {Then::Nothing, Then::PressAgainAfterReentry, Then::ReturnWhileW1Holds}) {
        SCOPED_TRACE(static_cast<int>(then));
        AtTheExit p;
        int ads = interstitialRequests(p.h);
        Recorder rec(p.h.root());
        double t0 = p.h.rt().loop.now();
        ASSERT_TRUE(p.tap("greendr"));
        EXPECT_EQ(p.doorFrame(), "2");
        if (then == Then::PressAgainAfterReentry) {
            // the back button stays during the door's animation: out, in, and the door again
            p.h.wait(200);
            ASSERT_TRUE(p.tap("back_btn"));
            ASSERT_TRUE(p.tap("hit8"));
            ASSERT_EQ(p.view(), "s59");
            ASSERT_TRUE(p.tap("greendr"));
            p.h.wait(399);
        } else {
            p.h.wait(300);
            EXPECT_EQ(p.doorFrame(), "3");
            p.h.wait(299);
        }
        EXPECT_TRUE(rec.calls.empty());
        p.h.wait(1);
        ASSERT_EQ(rec.names(), (std::vector<std::string>{"incFunc", "scoreFunc1", "interAdFun"}));
        for (auto& c : rec.calls) {
            EXPECT_DOUBLE_EQ(c.at, t0 + 600) << c.name;
            EXPECT_FALSE(c.optionsShown) << c.name;
            EXPECT_FALSE(c.backShown) << c.name;
            EXPECT_TRUE(c.watched) << c.name;  // w1
        }
        if (then == Then::ReturnWhileW1Holds) {
            // a jump back to the exit's view shows the door open: its last frame's step runs again
            p.h.wait(100);
            p.go("pg4");
            p.go("s59");
            EXPECT_EQ(p.doorFrame(), "4");
        }
        p.h.wait(t0 + 1099 - p.h.rt().loop.now());
        EXPECT_EQ(p.h.screen(), "addlevel");
        p.h.wait(1);
        EXPECT_EQ(p.h.screen(), "escapepage");
        p.h.wait(2000);
        EXPECT_EQ(rec.names(),
                  (std::vector<std::string>{"incFunc", "scoreFunc1", "interAdFun", "gotoScreen escapepage"}));
        EXPECT_DOUBLE_EQ(rec.calls.back().at, t0 + 1100);
        EXPECT_EQ(interstitialRequests(p.h), ads + 1);
        EXPECT_EQ(p.h.root().gameScore[1], 50000 * 100 / 4);
    }
}

TEST(Level1Exit, TheDoorTakesOnlyItem75AndShowsItselfOpenOnceTheLevelIsDone) {
    AtTheExit p;
    p.s->flag("h", 75) = false;
    ASSERT_TRUE(p.tap("greendr"));
    p.h.wait(700);
    EXPECT_EQ(p.doorFrame(), "1");
    EXPECT_FALSE(p.s->flag("w1"));
    ASSERT_TRUE(p.tap("obj75"));
    ASSERT_TRUE(p.tap("greendr"));
    p.h.wait(600);
    EXPECT_EQ(p.doorFrame(), "4");
    EXPECT_TRUE(p.strip().holds(75));  // the level ends with it
}

// Part one's last chain: once the witch is gone, entering "s32" opens the door by itself,
// and 400 ms later the scene is in part two.
struct AtThePartOneExit : Play {
    int partTwoEntries = 0;
    AtThePartOneExit() {
        ph(59) = true;
        s->views().onEntry("skippage2", [this] { ++partTwoEntries; });
        go("pg3");
        EXPECT_TRUE(tap("hit7"));
        EXPECT_EQ(view(), "s32");
    }
    std::string doorFrame() { return std::to_string(s->child<rt::Clip>("exitdoor")->currentFrame()); }
};

TEST(Level1Exit, ThePartOneDoorOpensByItselfAndLeadsToPartTwo) {
    AtThePartOneExit p;
    EXPECT_EQ(p.doorFrame(), "2");
    p.h.wait(299);
    EXPECT_FALSE(p.ph(105));
    p.h.wait(1);
    EXPECT_TRUE(p.ph(105));
    EXPECT_EQ(p.doorFrame(), "3");
    p.h.wait(99);
    EXPECT_EQ(p.view(), "s32");
    p.h.wait(1);
    EXPECT_EQ(p.view(), "pg4");
    EXPECT_EQ(p.partTwoEntries, 1);
}

TEST(Level1Exit, ThePartOneDoorMadeAgainWhileOpeningStartsPartTwoOnce) {
    AtThePartOneExit p;
    // out and in again before the first door has set ph105: a second door opens too
    p.h.wait(100);
    ASSERT_TRUE(p.tap("back_btn"));
    ASSERT_TRUE(p.tap("hit7"));
    EXPECT_EQ(p.doorFrame(), "2");
    p.h.wait(300);
    ASSERT_EQ(p.view(), "pg4");
    // the player is quick: the first item of part two is taken before the second door's time
    ASSERT_TRUE(p.tap("hit4"));
    ASSERT_TRUE(p.tap("object57"));
    ASSERT_TRUE(p.strip().holds(57));
    p.h.wait(1000);
    EXPECT_EQ(p.partTwoEntries, 1);
    EXPECT_EQ(p.view(), "s33");
    EXPECT_TRUE(p.strip().holds(57));
    EXPECT_EQ(p.slots(), (std::vector<int>{57}));
}

// The witch's last step comes 800 ms after item 36. A player who reaches "s32" before it
// finds the door opening and is led into part two, where that step must not send the scene
// back to "s32" (its door stays shut there and its back button leads to part one).
TEST(Level1Exit, TheWitchsLastStepLeavesPartTwoAlone) {
    Play p;
    p.ph(58) = true;  // the witch has appeared
    p.pick(36);
    p.go("pg3");
    ASSERT_TRUE(p.tap("hit6"));
    ASSERT_EQ(p.view(), "s6");
    ASSERT_TRUE(p.tap("obj36"));
    ASSERT_TRUE(p.tap("witch"));
    ASSERT_TRUE(p.ph(59));
    ASSERT_TRUE(p.tap("back_btn"));
    ASSERT_TRUE(p.tap("hit7"));
    EXPECT_EQ(p.view(), "s32");
    p.h.wait(400);
    EXPECT_EQ(p.view(), "pg4");
    p.h.wait(1000);
    EXPECT_EQ(p.view(), "pg4");
    EXPECT_FALSE(p.backShown());
}

TEST(Level1Exit, ThePartOneDoorStaysShutUntilTheWitchIsGoneAndOpensOnlyOnce) {
    Play p;
    p.go("pg3");
    ASSERT_TRUE(p.tap("hit7"));
    p.h.wait(1000);
    EXPECT_EQ(p.view(), "s32");
    EXPECT_EQ(p.s->child<rt::Clip>("exitdoor")->currentFrame(), 1);
    // once open it stays so: a later showing starts nothing
    p.ph(59) = true;
    p.ph(105) = true;
    ASSERT_TRUE(p.tap("back_btn"));
    ASSERT_TRUE(p.tap("hit7"));
    p.h.wait(1000);
    EXPECT_EQ(p.view(), "s32");
    EXPECT_EQ(p.s->child<rt::Clip>("exitdoor")->currentFrame(), 1);
}

}  // namespace
