// Rubbing on the kinds' scene: the rod (item 2) stirring the jar in panel 1, which starts
// parked off the stage; the ring of "z2" and the casket of "z3" rubbed by finger.
#include <gtest/gtest.h>

#include "tests/minigames/kinds_support.h"

namespace {

using kinds::Play;

// Pointer paths over the room, away from everything, each move counted by the stir.
std::string rubs(int n) {
    std::string lines;
    for (int i = 0; i < n; ++i) lines += i % 2 ? "move 300 300\n" : "move 320 300\n";
    return lines;
}
// The jar's rims when its panel is open (see kinds.json).
constexpr const char* kRimLeft = "move 415 400\n";
constexpr const char* kRimRight = "move 745 400\n";

struct Stir : Play {
    Stir() { give({2, 4, 7}); }
    int count() const { return s->counterValue("count4"); }
    void openPanel() { script("tap obj4\nwait 500\n"); }
};

TEST(ToolRubbing, TheCountCarriesOverAndANoGoTouchKeepsIt) {
    Stir p;
    // the panel is parked: the moves count all the same
    p.script("down obj2\n" + rubs(12) + "up\n");
    EXPECT_EQ(p.count(), 12);
    EXPECT_EQ(p.frame("pan1_mc.cap.loader_mc"), 5);
    EXPECT_TRUE(p.iconShown(2));
    EXPECT_EQ(p.dragging(), nullptr);
    p.openPanel();
    // the rim ends the drag; the move that touched it counted
    p.script(std::string("down obj2\n") + kRimRight);
    EXPECT_EQ(p.count(), 13);
    EXPECT_EQ(p.dragging(), nullptr);
    EXPECT_FALSE(p.shown("pan1_mc.cap.stick1"));
    EXPECT_TRUE(p.iconShown(2));
    p.script(rubs(3) + "up\n");
    EXPECT_EQ(p.count(), 13);
    // the next drag goes on from 13; the twentieth move touches the other rim and still finishes
    p.script("down obj2\n" + rubs(6));
    EXPECT_EQ(p.count(), 19);
    EXPECT_EQ(p.frame("pan1_mc.cap.loader_mc"), 7);
    p.script(std::string(kRimLeft) + "up\n");
    EXPECT_EQ(p.count(), 20);
    EXPECT_EQ(p.frame("pan1_mc.cap.loader_mc"), 9);
    EXPECT_TRUE(p.iconShown(2));  // the rim gave it back
    p.script("wait 49\n");
    EXPECT_EQ(p.frame("pan1_mc.cap"), 1);
    EXPECT_TRUE(p.holds(2));
    p.script("wait 1\n");
    EXPECT_EQ(p.frame("pan1_mc.cap"), 4);
    EXPECT_FALSE(p.holds(2));
    EXPECT_FALSE(p.iconShown(2));
    EXPECT_EQ(p.slots(), (std::vector<int>{4, 7}));  // the items behind moved up
    p.script("wait 200\n");
    EXPECT_TRUE(p.flag("open", 21));
}

TEST(ToolRubbing, MovesDuringTheFinalDelayChangeNothing) {
    Stir p;
    p.s->counter("count4") = 19;
    p.script("down obj2\n" + rubs(1));
    EXPECT_TRUE(p.s->stir().finishing());
    p.script(rubs(5));
    EXPECT_EQ(p.frame("pan1_mc.cap.loader_mc"), 9);
    EXPECT_TRUE(p.holds(2));
    p.script("wait 50\n");
    EXPECT_EQ(p.frame("pan1_mc.cap"), 4);
    EXPECT_FALSE(p.holds(2));
    // the end stopped the drag: nothing follows the pointer, the release changes nothing
    EXPECT_EQ(p.dragging(), nullptr);
    EXPECT_FALSE(p.shown("pan1_mc.cap.stick1"));
    p.script(rubs(3) + "up\nwait 1000\n");
    EXPECT_FALSE(p.iconShown(2));
    EXPECT_EQ(p.frame("pan1_mc.cap"), 5);
    EXPECT_EQ(p.slots(), (std::vector<int>{4, 7}));
}

TEST(ToolRubbing, TheRodStaysUnderThePointerWhileItsPanelParksOrSlides) {
    Stir p;
    auto centre = [&] { return kinds::centreOf(*p.at("pan1_mc.cap.stick1")); };
    p.script("down obj2\n");
    rt::Point at = p.h.rt().stage.pointer();
    std::string pointer = std::to_string(at.x) + " " + std::to_string(at.y);
    EXPECT_EQ(centre(), pointer) << "parked off the stage";
    p.script("up\ntap obj4\ndown obj2\n");  // the panel starts to slide in
    at = p.h.rt().stage.pointer();
    pointer = std::to_string(at.x) + " " + std::to_string(at.y);
    for (int ms : {100, 100, 100}) {
        p.script("wait " + std::to_string(ms) + "\n");
        EXPECT_EQ(centre(), pointer) << "sliding";
    }
    p.script("up\n");
}

// ---- finger rubbing ----

TEST(FingerRubbing, TheGateIsTestedAtEachEntry) {
    Play p;
    p.enter("z2");
    p.script("down circle.hitf1\nmove 310 300\nup\n");
    EXPECT_EQ(p.frame("circle"), 1);
    p.s->flag("p", 1) = true;  // set during the visit: too late for it
    p.script("down circle.hitf1\nmove 320 300\nup\n");
    EXPECT_EQ(p.frame("circle"), 1);
    p.enter("bg1");
    p.enter("z2");
    p.script("down circle.hitf1\nmove 310 300\nup\n");
    EXPECT_EQ(p.frame("circle"), 2);
    EXPECT_TRUE(p.flag("open", 4));
}

TEST(FingerRubbing, EachSpotMustBePressedBeforeItReactsToMoves) {
    Play p;
    p.s->flag("p", 1) = true;
    p.enter("z2");
    p.script("move 300 300\nmove 310 300\n");  // over the spot, never pressed
    EXPECT_EQ(p.frame("circle"), 1);
    p.script("down circle.hitf1\nmove 305 300\n");
    EXPECT_EQ(p.frame("circle"), 2);
    p.script("move 310 300\nmove 300 300\nup\n");  // the second frame's spot was not pressed
    EXPECT_EQ(p.frame("circle"), 2);
    for (int k = 2; k <= 4; ++k) {
        p.script("down circle.hitf" + std::to_string(k) + "\nup\nmove 310 300\n");  // pressed, then rubbed
        EXPECT_EQ(p.frame("circle"), k + 1);
    }
    for (int n : {4, 12, 13, 15}) EXPECT_TRUE(p.flag("open", n)) << n;
    // the last frame offers what the ring held
    p.script("tap thing7\n");
    EXPECT_TRUE(p.holds(7));
    // the next visit shows it rubbed
    p.enter("bg1");
    p.enter("z2");
    EXPECT_EQ(p.frame("circle"), 5);
    EXPECT_FALSE(p.shown("circle.thing7"));
}

TEST(FingerRubbing, MovesWithinTheDelayGiveOneStep) {
    Play p;
    p.s->flag("open", 36) = true;
    p.enter("z3");
    ASSERT_EQ(p.frame("box"), 2);
    p.script("down box.st\nmove 305 300\nwait 100\nmove 310 300\nwait 100\nmove 305 300\nup\nwait 99\n");
    EXPECT_EQ(p.frame("box"), 2);
    p.script("wait 1\n");
    EXPECT_EQ(p.frame("box"), 3);
    EXPECT_TRUE(p.flag("open", 14));
    p.script("tap thing9\n");
    EXPECT_TRUE(p.holds(9));
    p.script("wait 300\n");  // the later delays find frame 3 shown: no second arrival
    EXPECT_EQ(p.frame("box"), 3);
    EXPECT_FALSE(p.shown("box.thing9"));
    EXPECT_EQ(p.slots(), std::vector<int>{9});
}

TEST(FingerRubbing, ADelayedStepOutlivesTheView) {
    Play p;
    p.s->flag("open", 36) = true;
    p.enter("z3");
    p.script("down box.st\nmove 305 300\nup\n");
    p.enter("bg1");
    p.script("wait 300\n");
    EXPECT_TRUE(p.flag("open", 14));
    p.enter("z3");
    EXPECT_EQ(p.frame("box"), 3);
    EXPECT_TRUE(p.shown("box.thing9"));
}

}  // namespace
