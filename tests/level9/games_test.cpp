// Level 9's mini-games: the three dial locks and the picture puzzle (a seeded deal), the three
// parchments rubbed with a lent tool and the great door scrubbed with its own, counted by
// injected moves of the pointer.
#include <string>
#include <vector>

#include "minigames/diallock.h"
#include "minigames/rubbing.h"
#include "minigames/tileswap.h"
#include "support.h"

namespace {

using l9::Play;

// ---- the locks ----

struct LockCase {
    const char* name;
    const char* view;
    const char* game;                    // the lock's instance
    std::vector<const char*> flags;      // set before the view is entered
    std::vector<std::string> presses;    // dials pressed, in order
    std::vector<const char*> lateFlags;  // set after those presses
    std::vector<std::string> more;       // pressed after that
    bool solved;
};

TEST(Level9Games, TheDialLocks) {
    const std::vector<LockCase> cases = {
        {"desk: 3, 2, 1 with the parchments rubbed",
         "zoom10",
         "sol1",
         {"l3", "l4", "l5"},
         {"s1", "s1", "s2"},
         {},
         {},
         true},
        {"desk: the parchments not rubbed", "zoom10", "sol1", {"l3", "l4"}, {"s1", "s1", "s2"}, {}, {}, false},
        // the gate opened while the dials stand right: only a full turn of a dial opens it
        {"desk: gate opened meanwhile",
         "zoom10",
         "sol1",
         {},
         {"s1", "s1", "s2"},
         {"l3", "l4", "l5"},
         {"s3", "s3", "s3"},
         true},
        {"desk: gate opened, a dial moved off",
         "zoom10",
         "sol1",
         {},
         {"s1", "s1", "s2"},
         {"l3", "l4", "l5"},
         {"s3", "s3"},
         false},
        {"cupboard: 3, 4, 2 with three shards set",
         "zoom27",
         "sol2",
         {"use7", "use8", "use9"},
         {"n1", "n1", "n2", "n2", "n2", "n3"},
         {},
         {},
         true},
        {"cupboard: the middle socket dark",
         "zoom27",
         "sol2",
         {"use7", "use9"},
         {"n1", "n1", "n2", "n2", "n2", "n3"},
         {},
         {},
         false},
        {"mushroom: 5, 5, 5 with its clue seen",
         "zoom13",
         "mushroom",
         {"use32"},
         {"c1", "c1", "c1", "c1", "c2", "c2", "c2", "c2", "c3", "c3", "c3", "c3"},
         {},
         {},
         true},
        {"mushroom on the great door's wall",
         "zoom40",
         "mushroom",
         {"use32"},
         {"c1", "c1", "c1", "c1", "c2", "c2", "c2", "c2", "c3", "c3", "c3", "c3"},
         {},
         {},
         true},
        {"mushroom: its clue not seen",
         "zoom13",
         "mushroom",
         {},
         {"c1", "c1", "c1", "c1", "c2", "c2", "c2", "c2", "c3", "c3", "c3", "c3"},
         {},
         {},
         false},
    };
    for (const LockCase& c : cases) {
        Play p;
        for (const char* f : c.flags) p.set({f});
        p.go(c.view);
        std::string g = std::string(c.game) + ".";
        p.down(g + c.presses.front());  // not yet armed: nothing turns
        p.h.up();
        EXPECT_EQ(p.frame(g + c.presses.front()), 1) << c.name;
        p.wait(100);
        int ads = p.ads();
        for (const std::string& d : c.presses) p.down(g + d), p.h.up();
        for (const char* f : c.lateFlags) p.set({f});
        for (const std::string& d : c.more) p.down(g + d), p.h.up();
        p.h.settle();
        auto lock = std::dynamic_pointer_cast<minigames::DialLock>(p.at(c.game));
        ASSERT_TRUE(lock) << c.name;
        EXPECT_EQ(lock->solved(), c.solved) << c.name;
        EXPECT_EQ(p.ads(), ads + (c.solved ? 1 : 0)) << c.name;
        EXPECT_FALSE(lock->armed() && c.solved) << c.name << ": unwired at the solve";
    }
}

// 300 ms after the solve the follow-up: the flag, then what it does, in order; also when the
// view has been left meanwhile (the desk's and the cupboard's locks still move the view).
TEST(Level9Games, TheLocksFollowUpsOutliveTheirViews) {
    struct FollowUp {
        const char* name;
        const char* view;
        std::vector<std::string> presses;
        std::vector<const char*> flags;
        int open;           // its solved flag, open<N>
        const char* lands;  // the view shown after the follow-up
    };
    const std::vector<FollowUp> cases = {
        {"desk", "zoom10", {"sol1.s1", "sol1.s1", "sol1.s2"}, {"l3", "l4", "l5"}, 1, "zoom5"},
        {"cupboard",
         "zoom27",
         {"sol2.n1", "sol2.n1", "sol2.n2", "sol2.n2", "sol2.n2", "sol2.n3"},
         {"use7", "use8", "use9"},
         2,
         "zoom26"},
        {"mushroom",
         "zoom13",
         {"mushroom.c1", "mushroom.c1", "mushroom.c1", "mushroom.c1", "mushroom.c2", "mushroom.c2", "mushroom.c2",
          "mushroom.c2", "mushroom.c3", "mushroom.c3", "mushroom.c3", "mushroom.c3"},
         {"use32"},
         3,
         "bg1"},
    };
    for (const FollowUp& c : cases) {
        for (bool leave : {false, true}) {
            Play p;
            p.give({1, 2, 3, 6});
            for (const char* f : c.flags) p.set({f});
            p.go(c.view);
            p.wait(100);
            for (const std::string& d : c.presses) p.tap(d);
            if (leave) p.go("bg1");
            p.wait(299);
            std::string name = std::string(c.name) + (leave ? ", left" : "");
            EXPECT_FALSE(p.flag("open", c.open)) << name;
            p.wait(1);
            EXPECT_TRUE(p.flag("open", c.open)) << name;
            std::string lands = std::string(c.lands) != "bg1" ? c.lands : leave ? "bg1" : c.view;
            EXPECT_EQ(p.view(), lands) << name;
            if (std::string(c.name) == "desk") {
                EXPECT_EQ(p.slots(), std::vector<int>{6}) << name;
            }
            if (std::string(c.name) == "mushroom" && !leave) {
                EXPECT_EQ(p.frame("mushroom"), 2) << name;
            }
        }
    }
}

// The mushroom once open: on either of its views it stands open with its dials inert, and its
// shard (or the room's copy) can be taken once.
TEST(Level9Games, TheMushroomStaysOpen) {
    Play p;
    p.set({"open3"});
    p.go("zoom40");
    EXPECT_EQ(p.frame("mushroom"), 2);
    p.wait(100);
    auto lock = std::dynamic_pointer_cast<minigames::DialLock>(p.at("mushroom"));
    ASSERT_TRUE(lock);
    EXPECT_FALSE(lock->armed());
    EXPECT_TRUE(p.shown("mushroom.thing18"));
    p.go("bg1");
    p.tap("mushroom1.thing18");
    EXPECT_TRUE(p.flag("g", 18));
    p.go("zoom13");
    EXPECT_FALSE(p.shown("mushroom.thing18"));
}

// The picture: a seeded deal on every entry, shown only once armed (1 ms); a press picks, a
// second swaps, the picked tile again puts nothing back; tested after every press.
TEST(Level9Games, ThePicturePuzzle) {
    auto puzzle = [](Play& p) { return std::dynamic_pointer_cast<minigames::TileSwap>(p.at("sol4")); };
    auto deal = [&](Play& p) {
        std::vector<int> d;
        for (int k = 1; k <= 20; ++k) d.push_back(puzzle(p)->tile(k));
        return d;
    };
    {
        SCOPED_TRACE("dealt anew on every entry, frame 1 until armed");
        Play p;
        p.h.seed(5);
        p.set({"use2"});
        p.go("zoom3");
        EXPECT_EQ(deal(p), std::vector<int>(20, 1));
        p.wait(1);
        std::vector<int> first = deal(p);
        EXPECT_NE(first, std::vector<int>(20, 1));
        p.go("zoom4");
        p.go("zoom3");
        p.wait(1);
        EXPECT_NE(deal(p), first);
        EXPECT_EQ(puzzle(p)->pick(), 0);
    }
    {
        SCOPED_TRACE("the same tile twice: nothing moves, nothing picked");
        Play p;
        p.h.seed(5);
        p.go("zoom3");
        p.wait(1);
        auto before = deal(p);
        p.tap("sol4.r3");
        EXPECT_EQ(puzzle(p)->pick(), 3);
        p.tap("sol4.r3");
        EXPECT_EQ(deal(p), before);
        EXPECT_EQ(puzzle(p)->pick(), 0);
        p.tap("sol4.r3");
        p.tap("sol4.r7");
        EXPECT_EQ(puzzle(p)->tile(3), before[6]);
        EXPECT_EQ(puzzle(p)->tile(7), before[2]);
    }
    // arrangements laid by hand, then one press (a pick): solved or not
    struct Arrangement {
        const char* name;
        std::vector<int> tiles;
        bool lamp;
        bool solved;
    };
    std::vector<int> right;
    for (int k = 1; k <= 20; ++k) right.push_back(k);
    std::vector<int> sky = right;
    sky[0] = 8, sky[3] = 5, sky[4] = 1, sky[7] = 4;  // the sky's pieces among their tiles
    std::vector<int> wrong = right;
    std::swap(wrong[1], wrong[2]);
    const std::vector<Arrangement> cases = {
        {"right, the lamp lit", right, true, true},
        {"the sky in any order", sky, true, true},
        {"right, the lamp dark", right, false, false},
        {"two tiles swapped", wrong, true, false},
    };
    for (const Arrangement& c : cases) {
        Play p;
        p.h.seed(1);
        if (c.lamp) p.set({"use2"});
        p.go("zoom3");
        p.wait(1);
        for (int k = 1; k <= 20; ++k)
            p.clip("sol4.r" + std::to_string(k))->gotoAndStop(c.tiles[static_cast<size_t>(k - 1)]);
        int ads = p.ads();
        p.tap("sol4.r10");
        EXPECT_EQ(puzzle(p)->solved(), c.solved) << c.name;
        EXPECT_EQ(p.ads(), ads + (c.solved ? 1 : 0)) << c.name;
        p.wait(300);
        EXPECT_EQ(p.flag("open", 4), c.solved) << c.name;
        EXPECT_EQ(p.view(), c.solved ? "zoom4" : "zoom3") << c.name;
    }
}

// ---- the rubbings ----

// The held tool pressed, then `moves` moves of the pointer, each over the area (or beside it).
void rub(Play& p, const std::string& game, int moves, bool onArea = true) {
    rt::Point c = p.at(game + ".hit")->stageBounds().centre();
    if (!onArea) c.y -= 300;
    for (int k = 0; k < moves; ++k) p.h.move(c.x + (k % 2 ? 10 : -10), c.y);
    p.h.settle();
}

void takeTool(Play& p, const std::string& game) {
    p.down(game + ".item1");
    p.h.up();
    p.h.settle();
}

// A parchment's panel open and the charcoal used on it.
void startParchment(Play& p, int k) {
    p.give({k, 8});
    p.openPanel(k);
    p.use(8, "panel" + std::to_string(k) + "_mc.hitstobj" + std::to_string(15 + k));
}

TEST(Level9Games, TheRubbingsCountTheirMoves) {
    struct Count {
        const char* name;
        int moves;
        int frame;  // after them (and 10 ms)
    };
    struct Game {
        int panel;  // 0: the door
        std::vector<Count> counts;
    };
    const std::vector<Game> games = {
        {1, {{"18 moves", 18, 2}, {"19 moves", 19, 3}, {"83 moves", 83, 9}, {"84 moves", 84, 10}}},
        {2, {{"1 move", 1, 2}, {"2 moves", 2, 3}, {"66 moves", 66, 9}, {"67 moves", 67, 10}}},
        {3, {{"2 moves", 2, 3}, {"67 moves", 67, 10}}},
        {0,
         {{"68 moves", 68, 10},
          {"69 moves", 69, 11},
          {"118 moves", 118, 15},
          {"119 moves", 119, 17},
          {"124 moves", 124, 17},
          {"125 moves", 125, 17}}},
    };
    for (const Game& g : games)
        for (const Count& c : g.counts) {
            Play p;
            std::string game;
            if (g.panel) {
                startParchment(p, g.panel);
                game = "panel" + std::to_string(g.panel) + "_mc.pla" + std::to_string(g.panel);
            } else {
                p.set({"use20", "use21"});
                p.go("zoom40");
                game = "fdoor";
            }
            std::string name = game + ", " + c.name;
            takeTool(p, game);
            rub(p, game, c.moves);
            p.wait(10);
            EXPECT_EQ(p.frame(game), c.frame) << name;
            bool finished = c.moves == g.counts.back().moves;
            EXPECT_EQ(p.flag("l", g.panel ? 2 + g.panel : 6), finished) << name;
            if (finished) {
                EXPECT_EQ(p.h.findShown(game + ".item1"), nullptr) << name;
            }
        }
}

TEST(Level9Games, EdgeCasesOfTheRubbings) {
    {
        SCOPED_TRACE("moves beside the area count nothing");
        Play p;
        startParchment(p, 1);
        takeTool(p, "panel1_mc.pla1");
        rub(p, "panel1_mc.pla1", 200, false);
        auto game = std::dynamic_pointer_cast<minigames::HeldRubbing>(p.at("panel1_mc.pla1"));
        ASSERT_TRUE(game);
        EXPECT_EQ(game->count(), 1);
        EXPECT_EQ(p.frame("panel1_mc.pla1"), 2);
    }
    {
        SCOPED_TRACE("quick moves past the last window: one finish, one interstitial, the charcoal back once");
        Play p;
        startParchment(p, 1);
        takeTool(p, "panel1_mc.pla1");
        int ads = p.ads();
        rub(p, "panel1_mc.pla1", 110);  // 26 past the finish, within its 10 ms
        p.wait(10);
        EXPECT_EQ(p.ads(), ads + 1);
        EXPECT_TRUE(p.icon(8)->visible());
        EXPECT_DOUBLE_EQ(p.icon(8)->alpha(), 1);
        EXPECT_TRUE(p.flag("l", 3));
    }
    {
        SCOPED_TRACE("the third parchment: the charcoal spent, no interstitial at its finish");
        Play p;
        p.set({"use16", "use17"});
        startParchment(p, 3);
        EXPECT_FALSE(p.strip().holds(8));
        int ads = p.ads();
        takeTool(p, "panel3_mc.pla3");
        rub(p, "panel3_mc.pla3", 67);
        p.wait(10);
        EXPECT_TRUE(p.flag("l", 5));
        EXPECT_FALSE(p.icon(8)->visible());
        EXPECT_EQ(p.ads(), ads);
    }
    {
        SCOPED_TRACE("the panel closed mid-rubbing and opened again: the same frame and count, the tool still held");
        Play p;
        startParchment(p, 2);
        takeTool(p, "panel2_mc.pla2");
        rub(p, "panel2_mc.pla2", 20);
        p.closePanel(2);
        p.openPanel(2);
        auto game = std::dynamic_pointer_cast<minigames::HeldRubbing>(p.at("panel2_mc.pla2"));
        ASSERT_TRUE(game);
        EXPECT_EQ(game->count(), 38);
        EXPECT_EQ(p.frame("panel2_mc.pla2"), 4);
        EXPECT_TRUE(game->held());
        rub(p, "panel2_mc.pla2", 47);
        p.wait(10);
        EXPECT_TRUE(p.flag("l", 4));
    }
    {
        SCOPED_TRACE("the door left mid-scrubbing: frame 10 at the next entry, counted from 1 again");
        Play p;
        p.set({"use20", "use21"});
        p.go("zoom40");
        takeTool(p, "fdoor");
        rub(p, "fdoor", 100);
        p.go("bg1");
        p.go("zoom40");
        EXPECT_EQ(p.frame("fdoor"), 10);
        auto door = std::dynamic_pointer_cast<minigames::HeldRubbing>(p.at("fdoor"));
        ASSERT_TRUE(door);
        EXPECT_EQ(door->count(), 1);
        EXPECT_FALSE(door->held());
    }
}

// The tool held lies over everything and goes where the pointer goes, also once its panel has
// closed: no press of the player stops at it, and its moves are the stage's.
TEST(Level9Games, AHeldToolTakesNoPress) {
    Play p;
    startParchment(p, 1);
    p.give({6});
    takeTool(p, "panel1_mc.pla1");
    rt::Point close = p.at("panel1_mc.close1_mc")->stageBounds().centre();
    p.h.move(close.x, close.y);
    p.h.settle();
    EXPECT_TRUE(p.at("panel1_mc.pla1.item1")->stageBounds().contains(close));
    p.tap("close1_mc");
    EXPECT_FALSE(p.s->panels().isOpen());
    p.wait(500);
    p.tap("level9.hit1");  // the room's hotspot answers under the tool
    EXPECT_EQ(p.view(), "zoom1");
    p.tap("stobj6");
    EXPECT_EQ(p.selected(), 6);
    auto game = std::dynamic_pointer_cast<minigames::HeldRubbing>(p.at("panel1_mc.pla1"));
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->held());
}

// The great door: the amulet opens it over 1400 ms with the back button away; on the room too,
// where frame 9 shows the back button until the next view; scrubbed open, it hides the back
// button on every later entry of its view.
TEST(Level9Games, TheGreatDoor) {
    {
        Play p;
        p.give({5});
        p.set({"open21"});
        p.go("zoom40");
        p.use(5, "fdoor.hitstobj20");
        EXPECT_FALSE(p.shown("back_btn"));
        p.wait(1399);
        EXPECT_EQ(p.frame("fdoor"), 8);
        p.wait(1);
        EXPECT_EQ(p.frame("fdoor"), 9);
        EXPECT_TRUE(p.shown("back_btn"));
        EXPECT_TRUE(p.shown("fdoor.hitstobj20"));
        EXPECT_TRUE(p.strip().holds(5));
    }
    {
        Play p;
        p.give({5});
        p.set({"open21"});
        p.use(5, "fdoor.hitstobj20");
        p.wait(1400);
        EXPECT_EQ(p.view(), "bg1");
        EXPECT_TRUE(p.shown("back_btn"));
        p.hit(2);
        p.back();
        EXPECT_FALSE(p.shown("back_btn"));
        EXPECT_EQ(p.frame("fdoor"), 1);  // made anew: use20 alone restores nothing
    }
    {
        Play p;
        p.set({"use20", "use21", "l6"});
        p.go("zoom40");
        EXPECT_EQ(p.frame("fdoor"), 17);
        EXPECT_FALSE(p.shown("back_btn"));
        auto door = std::dynamic_pointer_cast<minigames::HeldRubbing>(p.at("fdoor"));
        ASSERT_TRUE(door);
        EXPECT_FALSE(door->armed());
        EXPECT_TRUE(p.shown("fdoor.exitdoor.zss33"));
    }
}

}  // namespace
