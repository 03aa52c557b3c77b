// The sweep on the kinds' scene: the broom (item 1) over the grime of "z1", by scripted
// pointer paths through hit testing.
#include <gtest/gtest.h>

#include <map>

#include "tests/minigames/kinds_support.h"

namespace {

using kinds::Play;

// The grime's spots on the stage (see kinds.json): two rows of three.
const std::map<std::string, std::string> kSpot = {
    {"hit1", "move 200 225\n"}, {"hit2", "move 400 225\n"}, {"hit3", "move 600 225\n"},
    {"hit4", "move 200 375\n"}, {"hit5", "move 400 375\n"}, {"hit6", "move 600 375\n"},
};

struct Broom : Play {
    Broom() {
        give({1, 7});
        enter("z1");
    }
    // One stroke: the press on the broom's icon, moves over the spots named, the release.
    void stroke(std::initializer_list<const char*> spots, bool release = true) {
        std::string lines = "down obj1\n";
        for (const char* s : spots) lines += kSpot.at(s);
        if (release) lines += "up\n";
        script(lines);
    }
    // The step flags s1, s6, s7, s8 and the latch s11, as a word: "1...." for step 1 alone.
    std::string steps() const {
        const int flags[] = {1, 6, 7, 8};
        std::string w;
        for (int i = 0; i < 4; ++i) w += flag("s", flags[i]) ? char('1' + i) : '.';
        return w + (flag("s", 11) ? 'E' : '.');
    }
    // Steps 1 to 3, a stroke each, each step done before the next stroke.
    void firstThreeSteps() {
        for (const char* spot : {"hit6", "hit5", "hit4"}) {
            stroke({spot});
            script("wait 200\n");
        }
    }
    std::string spotsShown() const {
        std::string w;
        for (int k = 1; k <= 6; ++k) w += shown("dust.hit" + std::to_string(k)) ? char('0' + k) : '.';
        return w;
    }
};

TEST(Sweep, StrokesAsTables) {
    struct Case {
        const char* what;
        std::vector<std::vector<const char*>> strokes;
        double waitMs;
        const char* steps;
        const char* spots;
    } cases[] = {
        {"the wrong order completes step 1 only", {{"hit2", "hit4", "hit5", "hit6"}}, 1000, "1....", "12345."},
        {"hit6 then hit5 in one stroke", {{"hit6", "hit5"}}, 200, "12...", "1234.."},
        {"a later stroke goes on with hit4", {{"hit6", "hit5"}, {"hit4"}}, 200, "123..", "12...."},
        {"the order in four strokes", {{"hit6"}, {"hit5"}, {"hit4"}, {"hit2"}}, 200, "1234E", "......"},
        {"skipping hit4 leaves hit2 without effect", {{"hit6", "hit5"}, {"hit2"}}, 1000, "12...", "1234.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Broom p;
        for (size_t i = 0; i < c.strokes.size(); ++i) {
            std::string lines = "down obj1\n";
            for (const char* s : c.strokes[i]) lines += kSpot.at(s);
            p.script(lines + "up\n");
            if (i + 1 < c.strokes.size()) p.script("wait 200\n");
        }
        p.script("wait " + std::to_string(c.waitMs) + "\n");
        EXPECT_EQ(p.steps(), c.steps);
        EXPECT_EQ(p.spotsShown(), c.spots);
        EXPECT_EQ(p.dragging(), nullptr);
        EXPECT_FALSE(p.shown("stick"));
    }
}

TEST(Sweep, ADelayedStepComesItsTimeAfterTheTouch) {
    Broom p;
    p.stroke({"hit6", "hit5"}, false);
    EXPECT_EQ(p.steps(), "1....");
    p.script("wait 199\n");
    EXPECT_EQ(p.steps(), "1....");
    EXPECT_TRUE(p.shown("dust.hit5"));
    p.script("wait 1\n");
    EXPECT_EQ(p.steps(), "12...");
    EXPECT_FALSE(p.shown("dust.hit5"));
    p.script("up\n");
}

TEST(Sweep, AReleaseDuringTheLastStepStillEndsItOnce) {
    Broom p;
    p.firstThreeSteps();
    // several moves over hit2 within the delay, then the release at once
    p.script("down obj1\n" + kSpot.at("hit2") + "move 401 226\nmove 402 227\nup\n");
    EXPECT_TRUE(p.iconShown(1));  // given back by the release
    p.script("wait 200\n");
    EXPECT_EQ(p.steps(), "1234E");
    EXPECT_EQ(p.frame("dust"), 5);
    EXPECT_FALSE(p.holds(1));
    EXPECT_FALSE(p.iconShown(1));
    EXPECT_EQ(p.slots(), std::vector<int>{7});  // the item behind moved up
    EXPECT_EQ(p.dragging(), nullptr);
    EXPECT_FALSE(p.shown("stick"));
    p.script("wait 1000\n");
    EXPECT_EQ(p.slots(), std::vector<int>{7});
}

TEST(Sweep, TheEndDuringADragStopsItAtOnce) {
    Broom p;
    p.firstThreeSteps();
    p.stroke({"hit2"}, false);
    p.script("wait 200\n");
    EXPECT_TRUE(p.flag("s", 11));
    EXPECT_EQ(p.dragging(), nullptr);
    EXPECT_FALSE(p.shown("stick"));
    p.script("move 500 500\nup\n");  // the release that follows changes nothing
    EXPECT_FALSE(p.iconShown(1));
    EXPECT_FALSE(p.holds(1));
}

TEST(Sweep, PendingStepsOutliveTheViewAndTheNextVisitShowsThem) {
    Broom p;
    p.stroke({"hit6", "hit5"});
    p.enter("bg1");  // left within the 200 ms
    p.script("wait 200\n");
    EXPECT_EQ(p.steps(), "12...");
    p.enter("z1");
    EXPECT_EQ(p.spotsShown(), "1234..");
    p.stroke({"hit4"});
    p.script("wait 200\n");
    EXPECT_EQ(p.steps(), "123..");
    // the last step pending when the view is left still ends the sweep
    p.stroke({"hit2"});
    p.enter("bg1");
    p.script("wait 200\n");
    EXPECT_EQ(p.steps(), "1234E");
    EXPECT_FALSE(p.holds(1));
    p.enter("z1");
    EXPECT_EQ(p.frame("dust"), 5);
}

TEST(Sweep, ElsewhereTheBroomIsOnlySelected) {
    Broom p;
    p.enter("z2");
    p.script("down obj1\nmove 600 375\nup\n");
    EXPECT_EQ(p.dragging(), nullptr);
    EXPECT_TRUE(p.iconShown(1));
    EXPECT_EQ(p.s->selection().selected(), 1);
    EXPECT_EQ(p.steps(), ".....");
}

}  // namespace
