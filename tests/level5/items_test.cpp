// Level 5's items: the use rules and the cauldron, the panels and their closes, the three drag
// tools (the rod, the brush's rubbing, the handle), the lamp's two uses and the dial locks.
#include <algorithm>

#include "support.h"

namespace {

using l5::Play;

// The four ingredients go in in any order, each once, with or without "z18" left in between;
// the cauldron ends done with the key offered, and one interstitial for it.
TEST(Level5Items, TheCauldronTakesItsFourIngredientsInAnyOrder) {
    std::vector<int> order = {5, 6, 11, 13};
    int orders = 0;
    do {
        for (bool leave : {false, true}) {
            Play p;
            p.give({13, 6, 11, 5});
            p.hit(13);
            ASSERT_EQ(p.frame("pot"), 2);
            for (size_t i = 0; i < order.size(); ++i) {
                p.use(order[i], "hits7");
                EXPECT_FALSE(p.strip().holds(order[i]));
                // used again: nothing (the item is gone, its guard set); the fourth makes it
                // bubble, where it takes nothing
                if (i < 3) p.tap("hits7");
                if (!leave) p.h.wait(200);
            }
            int ads = p.ads();
            if (leave) p.back();
            p.h.wait(400);
            EXPECT_TRUE(p.s->flagSet("open", 14));
            if (leave) p.hit(13);
            EXPECT_EQ(p.frame("pot"), 12);
            EXPECT_TRUE(p.shown("pot.thing4"));
            EXPECT_EQ(p.ads(), ads);  // the interstitial came with the fourth
            EXPECT_TRUE(p.slots().empty());
            ++orders;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(orders, 48);
}

// The cauldron sent back to waiting once done goes on to done 100 ms later; entered again
// before it is done it waits for the rest; the exit key on another target does nothing.
TEST(Level5Items, TheCauldronBackOnItsWaitingFrameWhenDoneGoesOnToDone) {
    Play p;
    p.give({13, 6, 4});
    p.hit(13);
    p.use(13, "hits7");
    p.back();
    p.hit(13);
    EXPECT_EQ(p.frame("pot"), 2);
    p.use(6, "hits7");
    EXPECT_EQ(p.frame("pot"), 6);
    p.use(4, "hits7");
    EXPECT_TRUE(p.strip().holds(4));
    p.s->flag("open", 14) = true;
    p.clip("pot")->gotoAndStop(2);
    p.h.wait(99);
    EXPECT_EQ(p.frame("pot"), 2);
    p.h.wait(1);
    EXPECT_EQ(p.frame("pot"), 12);
    EXPECT_TRUE(p.shown("backbtn"));
}

// The exit: the handle works only on the unlocked exit and only on "z19"; 400 ms after it goes
// in the way out shows, also when "z19" is left at once, and the level completes once.
TEST(Level5Items, TheHandleOpensOnlyTheUnlockedExit) {
    for (bool leave : {false, true}) {
        Play p;
        p.h.wait(2000);  // a score needs a second on the clock
        p.give({4, 16});
        p.hit(14);
        // locked: the exit has no socket yet
        p.dragOnto(16, "stick2", "door");
        EXPECT_TRUE(p.strip().holds(16));
        EXPECT_EQ(p.frame("door"), 1);
        EXPECT_TRUE(p.icon(16)->visible());
        p.use(4, "hits8");
        p.h.wait(399);
        EXPECT_EQ(p.frame("door"), 3);
        p.h.wait(1);
        EXPECT_TRUE(p.s->flagSet("open", 19));
        int ads = p.ads();
        p.dragOnto(16, "stick2", "door.hitr1");
        EXPECT_FALSE(p.strip().holds(16));
        EXPECT_FALSE(p.icon(16)->visible());
        if (leave) p.back();
        p.h.wait(399);
        EXPECT_NE(p.view(), "z20");
        p.h.wait(1);
        EXPECT_EQ(p.view(), "z20") << leave;
        EXPECT_EQ(p.ads(), ads + 1);
        EXPECT_GT(p.h.root().gameScore[5], 0);
        p.h.wait(500);
        EXPECT_EQ(p.h.screen(), "escapepage");
    }
}

// Icons 1 and 16 start a drag only on their views; elsewhere a press only selects the item.
TEST(Level5Items, TheRodAndTheHandleDragOnlyOnTheirViews) {
    Play p;
    p.give({1, 16});
    for (int item : {1, 16}) {
        std::string icon = "obj" + std::to_string(item);
        ASSERT_TRUE(p.h.down(icon));
        p.h.settle();
        EXPECT_EQ(p.selected(), item);
        EXPECT_TRUE(p.icon(item)->visible());
        EXPECT_FALSE(p.s->dragTool(item)->dragging());
        p.h.up();
    }
    p.hit(4);
    ASSERT_TRUE(p.h.down("obj1"));
    EXPECT_TRUE(p.s->dragTool(1)->dragging());
    EXPECT_FALSE(p.icon(1)->visible());
    p.h.up();
    p.h.settle();
    EXPECT_TRUE(p.icon(1)->visible());
    EXPECT_FALSE(p.shown("stick"));
}

// The brush: every move counts, over several drags, with the jar's panel open or not; exactly
// 10, 15, 20 and 25 moves show the progress; 200 ms after the 25th the lid comes off and the
// brush is used up. A drag ended on a chip of the crust keeps its moves.
TEST(Level5Items, TheBrushScrubsTheLidOverSeveralDrags) {
    struct Case {
        std::vector<int> drags;  // moves per drag
        bool panelOpen;
    };
    for (const Case& c :
         {Case{{10, 10, 10}, true}, Case{{10, 10, 10}, false}, Case{{24, 1}, false}, Case{{5, 5, 5, 5, 5}, true}}) {
        Play p;
        p.give({7, 14});
        if (c.panelOpen) {
            p.select(7);
            p.h.wait(500);
        }
        std::vector<int> frames;  // the progress after each drag
        for (int n : c.drags) {
            p.rub(14, n);
            frames.push_back(p.frame("pan1_mc.cap.loader_mc"));
        }
        int moves = 0;
        for (int k = 0; k < static_cast<int>(c.drags.size()); ++k) {
            moves += c.drags[static_cast<size_t>(k)];
            int want = moves >= 25 ? 9 : moves >= 20 ? 7 : moves >= 15 ? 5 : moves >= 10 ? 3 : 1;
            EXPECT_EQ(frames[static_cast<size_t>(k)], want) << moves;
        }
        EXPECT_EQ(p.count("count4"), moves);
        EXPECT_TRUE(p.strip().holds(14));
        EXPECT_EQ(p.frame("pan1_mc.cap"), 1);
        p.h.wait(200);
        EXPECT_EQ(p.frame("pan1_mc.cap"), 3);
        EXPECT_FALSE(p.strip().holds(14));
        EXPECT_FALSE(p.icon(14)->visible());
        EXPECT_FALSE(p.shown("stick1"));
        p.h.wait(200);
        EXPECT_EQ(p.frame("pan1_mc.cap"), 4);
        EXPECT_TRUE(p.s->flagSet("open", 6));
    }
}

TEST(Level5Items, AChipOfTheCrustEndsTheDragAndKeepsTheCount) {
    Play p;
    p.give({7, 14});
    p.select(7);
    p.h.wait(500);
    p.rub(14, 12);
    ASSERT_TRUE(p.h.down("obj14"));
    p.h.settle();
    rt::Point tip = p.at("stick1.hit")->stageBounds().centre(), at = p.h.rt().stage.pointer(),
              chip = p.at("pan1_mc.cap.hit3")->stageBounds().centre();
    p.h.move(chip.x - (tip.x - at.x), chip.y - (tip.y - at.y));
    p.h.settle();
    EXPECT_EQ(p.count("count4"), 13);
    EXPECT_FALSE(p.s->dragTool(14)->dragging());
    EXPECT_FALSE(p.shown("stick1"));
    EXPECT_TRUE(p.icon(14)->visible());
    p.h.move(chip.x - 20, chip.y);
    EXPECT_EQ(p.count("count4"), 13);  // the drag is over
    p.h.up();
    p.rub(14, 12);
    EXPECT_EQ(p.count("count4"), 25);
    p.h.wait(400);
    EXPECT_TRUE(p.s->flagSet("open", 6));
}

// The jar's icon after each close follows the lid; the first close after the lid is off hands
// out the handle (once), the close after the seed pod is taken uses the jar up.
TEST(Level5Items, TheJarsClosesFollowItsLid) {
    Play p;
    p.give({7});
    auto close = [&p] {
        p.tap("close1_mc");
        p.h.wait(500);
    };
    p.select(7);
    p.h.wait(500);
    close();
    EXPECT_TRUE(p.icon(7)->visible());
    EXPECT_EQ(p.icon(7)->currentFrame(), 1);
    p.select(7);
    p.h.wait(500);
    p.tap("hita7");
    close();
    EXPECT_EQ(p.icon(7)->currentFrame(), 2);
    p.clip("pan1_mc.cap")->gotoAndStop(3);
    p.h.wait(200);
    ASSERT_TRUE(p.s->flagSet("open", 6));
    EXPECT_FALSE(p.strip().holds(16));
    EXPECT_FALSE(p.icon(16)->visible());  // due, but nowhere to be pressed before the close
    p.select(7);
    p.h.wait(500);
    close();
    EXPECT_EQ(p.icon(7)->currentFrame(), 3);
    EXPECT_EQ(p.slots(), (std::vector<int>{7, 16}));
    p.select(7);
    p.h.wait(500);
    p.tap("thing6");
    close();
    EXPECT_EQ(p.slots(), (std::vector<int>{16, 6}));
    EXPECT_FALSE(p.icon(7)->visible());
    EXPECT_TRUE(p.s->flagSet("a", 6));
}

// With one panel open, pressing another inspectable item's icon only selects it; the selection
// stays after a close and after a use.
TEST(Level5Items, APanelItemSelectedWhileAnotherPanelIsOpenOpensNothing) {
    Play p;
    p.give({7, 2, 9, 15});
    p.select(7);
    p.h.wait(500);
    for (int item : {2, 9}) {
        p.select(item);
        EXPECT_EQ(p.selected(), item);
        EXPECT_EQ(p.s->panels().openPanel(), 1);
    }
    p.tap("close1_mc");
    p.h.wait(500);
    EXPECT_EQ(p.selected(), 9);
    p.hit(11);
    p.use(15, "hits2");
    EXPECT_EQ(p.selected(), 15);
    EXPECT_TRUE(p.strip().holds(15));
}

// The lamp lights the plaster at every use and stays; on the masonry it stays too, and goes
// once the upper drawer's lock is also solved, in either order.
TEST(Level5Items, TheLampGoesOnceTheMasonryHoldsItAndTheDrawerIsUnlocked) {
    for (bool lockFirst : {false, true}) {
        Play p;
        p.give({15});
        p.hit(11);
        p.use(15, "hits2");
        EXPECT_EQ(p.frame("wall"), 2);
        p.back();
        p.hit(11);
        EXPECT_EQ(p.frame("wall"), 1);
        p.use(15, "hits2");
        EXPECT_EQ(p.frame("wall"), 2);
        EXPECT_TRUE(p.s->flagSet("open", 9));
        p.back();
        auto solve = [&p] {
            p.hit(2);
            p.tap("hita3");
            p.tap("r2");
            p.h.wait(200);
            EXPECT_EQ(p.view(), "z2");
            p.back();
        };
        if (lockFirst) {
            solve();
            EXPECT_TRUE(p.strip().holds(15));
        }
        p.hit(8);
        p.use(15, "hits3");
        EXPECT_FALSE(p.shown("backbtn"));  // kept in the view while the niche opens
        EXPECT_EQ(p.strip().holds(15), !lockFirst);
        p.h.wait(400);
        EXPECT_TRUE(p.shown("backbtn"));
        EXPECT_TRUE(p.s->flagSet("open", 10));
        p.back();
        if (!lockFirst) solve();
        EXPECT_FALSE(p.strip().holds(15));
        EXPECT_TRUE(p.s->flagSet("a", 4));
    }
}

// The boulder keeps the player in its view from the pick's use until both chips are off.
TEST(Level5Items, TheBoulderKeepsThePlayerUntilItsTwoChipsAreOff) {
    Play p;
    p.give({8});
    p.hit(3);
    int ads = p.ads();
    p.use(8, "hits1");
    EXPECT_EQ(p.ads(), ads + 1);
    EXPECT_FALSE(p.shown("backbtn"));
    p.tap("t1");
    p.h.wait(200);
    EXPECT_FALSE(p.shown("backbtn"));
    p.tap("t2");
    p.h.wait(200);
    EXPECT_TRUE(p.shown("backbtn"));
    EXPECT_TRUE(p.s->flagSet("open", 3));
    EXPECT_TRUE(p.shown("stone.thing1"));
}

// The dial locks, each on its view: without its gate the dials turn and nothing follows; with
// it, the right arrangement asks an interstitial at once and 200 ms later sets the flag and
// shows the opened container. Left within the 200 ms: no flag, no jump, and the next entry
// starts over. A second right arrangement within the delay is a second solve.
struct Lock {
    const char* name;
    int hit;
    const char* hotspot;
    const char* view;
    std::vector<int> presses;  // per dial, from frame 1 to the target
    std::pair<const char*, int> gate;
    int solved;
    const char* then;
};

const Lock kLocks[] = {
    {"slw1", 2, "hita3", "z4", {0, 1}, {"open", 9}, 1, "z2"},
    {"slw2", 5, "hita5", "z8", {1, 0, 2}, {"open", 8}, 2, "z7"},
    {"slw3", 7, "hita1", "z11", {2, 1, 0}, {"open", 17}, 3, "z10"},
};

void enter(Play& p, const Lock& l) {
    p.hit(l.hit);
    p.tap(l.hotspot);
    ASSERT_EQ(p.view(), l.view);
}

void arrange(Play& p, const Lock& l) {
    for (size_t k = 0; k < l.presses.size(); ++k)
        for (int i = 0; i < l.presses[k]; ++i) p.tap("r" + std::to_string(k + 1));
}

TEST(Level5Items, EachLockSolvesWithItsGateAndItsArrangement) {
    for (const Lock& l : kLocks) {
        SCOPED_TRACE(l.name);
        Play p;
        enter(p, l);
        int ads = p.ads();
        arrange(p, l);
        p.h.wait(200);
        EXPECT_EQ(p.view(), l.view);
        EXPECT_EQ(p.ads(), ads);
        // the gate set now: the arrangement counts only once a dial is pressed again
        p.flag(l.gate.first, l.gate.second) = true;
        p.h.wait(200);
        EXPECT_FALSE(p.s->flagSet("pr", l.solved));
        p.back();
        enter(p, l);
        for (int k = 1; k <= static_cast<int>(l.presses.size()); ++k)
            EXPECT_EQ(p.frame(l.name + std::string(".r") + std::to_string(k)), 1);
        arrange(p, l);
        EXPECT_EQ(p.ads(), ads + 1);
        p.back();  // left within the delay
        p.h.wait(200);
        EXPECT_FALSE(p.s->flagSet("pr", l.solved));
        EXPECT_EQ(p.view(), "bg1");
        enter(p, l);
        arrange(p, l);
        p.h.wait(199);
        EXPECT_FALSE(p.s->flagSet("pr", l.solved));
        p.h.wait(1);
        EXPECT_TRUE(p.s->flagSet("pr", l.solved));
        EXPECT_EQ(p.view(), l.then);
        EXPECT_EQ(p.ads(), ads + 2);
        EXPECT_FALSE(p.shown(l.hotspot));  // the lock cannot be entered again
    }
}

// The upper drawer's lock starts with its first dial on target: one press solves it; a second
// right arrangement within the delay solves again (a second interstitial), and the lamp goes
// once.
TEST(Level5Items, ASecondArrangementWithinTheDelaySolvesAgain) {
    Play p;
    p.give({15});
    p.flag("open", 9) = true;
    p.flag("a", 3) = true;
    enter(p, kLocks[0]);
    int ads = p.ads();
    p.tap("r2");
    p.tap("r1");
    p.tap("r1");
    EXPECT_EQ(p.ads(), ads + 2);
    p.h.wait(200);
    EXPECT_EQ(p.view(), "z2");
    EXPECT_TRUE(p.s->flagSet("a", 4));
    EXPECT_FALSE(p.strip().holds(15));
    EXPECT_EQ(p.slots(), std::vector<int>{});
}

}  // namespace
