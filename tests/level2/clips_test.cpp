// Level 2's clips, written down from the level's clip tables: how each is started, the frames it
// shows on the way (ms after the start), whether it keeps the player in the view, the flag it
// sets and the item it then offers; chains that go on after their view is left; the pot's five
// ingredients in any order; item 21 once and item 13 never; the room's copies.
#include <algorithm>
#include <functional>

#include "support.h"

namespace {

using l2::Play;

// A press: item 0 taps the area itself; otherwise the item is selected first.
struct Press {
    int item;
    const char* area;
};

struct ChainRow {
    const char* clip;                // from the scene
    std::vector<int> items;          // picked up first
    std::vector<const char*> flags;  // set first ("pr1")
    const char* view;                // where it stands; "" inside the panel of `panel`
    int panel;
    std::vector<Press> start;
    std::vector<std::pair<double, int>> frames;  // ms after the last press, frame shown
    bool keepsPlayer;                            // the back button hidden until the end
    std::vector<const char*> sets;
    const char* offers;  // "" none
};

const ChainRow kChains[] = {
    {"mirror", {1}, {}, "z5", 0, {{1, "hits1"}}, {{0, 2}, {199, 2}, {200, 3}}, false, {"open40"}, ""},
    {"cave",
     {1},
     {},
     "z9",
     0,
     {{1, "hits2"}},
     {{0, 2}, {200, 3}, {400, 4}, {600, 5}, {799, 5}, {800, 6}},
     true,
     {"open17"},
     ""},
    {"box3",
     {5},
     {},
     "z18",
     0,
     {{5, "hits8"}},
     {{0, 2}, {200, 3}, {400, 4}, {600, 5}, {800, 6}, {999, 6}, {1000, 7}},
     true,
     {"open9"},
     "thing16"},
    {"pot", {12}, {}, "z14", 0, {{12, "hits10"}}, {{0, 3}, {199, 3}, {200, 4}}, true, {"open18"}, "thing21"},
    {"draw4", {}, {"pr1"}, "z7", 0, {{0, "hitd1"}}, {{0, 2}}, false, {"open33"}, "thing8"},
    {"draw1", {}, {"pr2"}, "z11", 0, {}, {{0, 2}}, false, {}, "thing12"},
    {"draw2", {}, {}, "z11", 0, {{0, "hita6"}}, {{0, 2}}, false, {"open3"}, "thing18"},
    {"stone", {}, {}, "z16", 0, {{0, "hita7"}}, {{0, 2}}, false, {"open2"}, "thing4"},
    {"draw3", {}, {}, "z22", 0, {{0, "hita8"}}, {{0, 2}}, false, {}, "thing14"},
    {"draw6", {6}, {}, "z21", 0, {{6, "hits12"}, {0, "hitd3"}}, {{0, 3}}, false, {"open23"}, "thing7"},
    {"draw5", {}, {"pr3"}, "z23", 0, {{0, "hitd2"}}, {{0, 2}}, false, {}, "thing3"},
    {"pan2_mc.bottle",
     {4, 22},
     {},
     "",
     4,
     {{0, "hity1"}, {22, "hits7"}},
     {{0, 3}, {199, 3}, {200, 4}},
     false,
     {"open7", "open8"},
     "thing11"},
    {"pan3_mc.bottle1",
     {23, 21},
     {},
     "",
     23,
     {{0, "hity2"}, {21, "hits9"}},
     {{0, 3}, {399, 3}, {400, 4}, {600, 5}, {800, 6}, {1000, 7}},
     false,
     {"open10", "open11"},
     "thing2"},
    {"pan4_mc.cap", {24}, {}, "", 24, {{0, "hity4"}}, {{0, 2}}, false, {"open19"}, ""},
    {"pan5_mc.plate",
     {15, 25},
     {},
     "",
     15,
     {{25, "hits18"}},
     {{0, 2}, {200, 3}, {400, 4}, {600, 5}, {799, 5}, {800, 6}},
     false,
     {"open24"},
     ""},
};

// "open4" -> family "open", 4
std::pair<std::string, int> split(const std::string& f) {
    size_t i = f.find_first_of("0123456789");
    return {f.substr(0, i), std::stoi(f.substr(i))};
}

int number(const std::string& thing) { return std::stoi(thing.substr(5)); }

TEST(Level2Clips, EachChainShowsItsFramesInTimeSetsItsFlagAndOffersItsItem) {
    for (const ChainRow& c : kChains) {
        SCOPED_TRACE(c.clip);
        Play p;
        for (int n : c.items) p.give({n});
        for (const char* f : c.flags) p.flag(split(f).first, split(f).second) = true;
        if (*c.view) {
            p.go(c.view);
        } else {
            p.tap("obj" + std::to_string(c.panel));
            p.h.wait(500);
        }
        for (const Press& s : c.start) {
            if (s.item) p.tap("obj" + std::to_string(s.item));
            p.tap(s.area);
        }
        double t = 0;
        for (auto [at, frame] : c.frames) {
            p.h.wait(at - t);
            t = at;
            EXPECT_EQ(p.frame(c.clip), frame) << "at " << at << " ms";
            bool running = at < c.frames.back().first;
            if (*c.view) {
                EXPECT_EQ(p.shown("backbtn"), !(c.keepsPlayer && running)) << "at " << at << " ms";
            }
        }
        for (const char* f : c.sets) EXPECT_TRUE(p.flag(split(f).first, split(f).second)) << f;
        if (*c.offers) {
            p.tap(c.offers);
            EXPECT_TRUE(p.strip().holds(number(c.offers)));
        }
    }
}

TEST(Level2Clips, TheOpenedGlassAndGrottoLeadToTheirClues) {
    Play p;
    p.give({1});
    p.hit(4);
    p.tap("obj1");
    p.tap("hits1");
    p.h.wait(200);
    p.tap("hita2");
    EXPECT_EQ(p.view(), "z6");
    EXPECT_TRUE(p.flag("p", 2));
    p.back();
    p.hit(6);
    p.tap("obj1");
    p.tap("hits2");
    p.h.wait(800);
    EXPECT_FALSE(p.strip().holds(1));  // its second use
    p.tap("hita4");
    EXPECT_EQ(p.view(), "z10");
    EXPECT_TRUE(p.flag("p", 3));
}

TEST(Level2Clips, LeavingTheGlassWithinItsStepStillOpensIt) {
    Play p;
    p.give({1});
    p.hit(4);
    p.tap("obj1");
    p.tap("hits1");
    p.h.wait(100);
    p.back();
    EXPECT_FALSE(p.flag("open", 40));
    p.h.wait(100);
    EXPECT_TRUE(p.flag("open", 40));
    p.hit(4);
    EXPECT_EQ(p.frame("mirror"), 3);
    EXPECT_FALSE(p.shown("hits1"));
    p.back();
    EXPECT_EQ(p.frame("mirror"), 3);  // the room's copy
}

// The lit pot, the five ingredients held.
struct Pot : Play {
    Pot() {
        give({12, 2, 9, 11, 3, 7});
        hit(8);
        tap("obj12");
        tap("hits10");
        h.wait(200);
    }
    void put(int item) {
        tap("obj" + std::to_string(item));
        tap("hits13");
    }
};

TEST(Level2Clips, AnyOrderOfTheIngredientsEndsOnTheBrew) {
    std::vector<int> order = {2, 9, 11, 3, 7};
    size_t k = 0;
    do {
        SCOPED_TRACE(::testing::PrintToString(order));
        Pot p;
        // 0, 100 or 250 ms between ingredients, in turn
        const double gaps[] = {0, 100, 250};
        for (size_t i = 0; i < order.size(); ++i) {
            p.put(order[i]);
            if (i + 1 < order.size()) p.h.wait(gaps[(k + i) % 3]);
        }
        EXPECT_TRUE(p.flag("a", 30));
        EXPECT_EQ(p.frame("pot"), 18);
        p.h.wait(300);
        EXPECT_EQ(p.frame("pot"), 19);
        EXPECT_TRUE(p.flag("open", 31));
        EXPECT_TRUE(p.shown("backbtn"));
        EXPECT_EQ(p.strip().heldCount(), 0);
        p.tap("thing15");
        EXPECT_TRUE(p.strip().holds(15));
        ++k;
    } while (std::next_permutation(order.begin(), order.end()));
}

// An ingredient's step that comes back to the lit frame once the brew is done goes on to it.
TEST(Level2Clips, TheLitFrameGoesOnToTheBrewOnceItIsDone) {
    Pot p;
    p.put(2);
    p.flag("open", 31) = true;
    p.h.wait(200);
    EXPECT_EQ(p.frame("pot"), 4);
    p.h.wait(49);
    EXPECT_EQ(p.frame("pot"), 4);
    p.h.wait(1);
    EXPECT_EQ(p.frame("pot"), 19);
}

TEST(Level2Clips, LeavingThePotWithinItsStepsStillEndsWhereTheyLead) {
    Pot p;
    p.put(2);
    p.back();  // within the ingredient's step
    p.h.wait(200);
    p.hit(8);
    EXPECT_EQ(p.frame("pot"), 4);
    for (int item : {9, 11, 3, 7}) p.put(item);
    p.h.wait(100);
    p.back();  // within the brew's 18 -> 19
    EXPECT_FALSE(p.flag("open", 31));
    p.h.wait(100);
    EXPECT_TRUE(p.flag("open", 31));
    p.hit(8);
    EXPECT_EQ(p.frame("pot"), 19);
    EXPECT_TRUE(p.shown("pot.thing15"));
    p.back();
    EXPECT_EQ(p.frame("pot"), 19);  // the room's copy
}

TEST(Level2Clips, Item21EntersTheStripOnceWhicheverWay) {
    {
        SCOPED_TRACE("taken from the pot");
        Pot p;
        p.tap("thing21");
        p.back();
        p.hit(8);
        EXPECT_FALSE(p.shown("pot.thing21"));
        p.back();
        EXPECT_FALSE(p.flag("th13"));
        auto slots = p.slots();
        EXPECT_EQ(std::count(slots.begin(), slots.end(), 21), 1);
    }
    {
        SCOPED_TRACE("handed out by the back button");
        Pot p;
        p.back();
        EXPECT_TRUE(p.flag("th13"));
        EXPECT_FALSE(p.flag("temp", 21));
        p.hit(8);
        EXPECT_FALSE(p.shown("pot.thing21"));  // the pot no longer offers it
        p.back();
        auto slots = p.slots();
        EXPECT_EQ(std::count(slots.begin(), slots.end(), 21), 1);
    }
}

// Every symbol of the level, and every symbol given in place inside one.
void eachPlacement(const rt::Symbol& s, const std::function<void(const rt::Placement&)>& fn) {
    for (const rt::Placement& c : s.children) {
        fn(c);
        if (c.inlineSymbol) eachPlacement(*c.inlineSymbol, fn);
    }
}

TEST(Level2Clips, Item13HasAnIconButNothingOffersOrTakesIt) {
    Play p;
    EXPECT_TRUE(p.strip().isItem(13));
    int offers = 0;
    for (auto& [name, sym] : p.h.rt().library.all())
        if (name.rfind("level2", 0) == 0)
            eachPlacement(*sym, [&](const rt::Placement& c) { offers += c.name == "thing13"; });
    EXPECT_EQ(offers, 0);
    for (const levels::UseRule& r : p.s->uses().rules()) EXPECT_NE(r.item, 13);
}

struct CopyCase {
    std::vector<const char*> flags;  // bringing the copy to the frame that shows the item
    const char* item;                // on the room, a dotted path
};

const CopyCase kCopies[] = {
    {{"open12", "open13", "open15"}, "circle.thing1"},
    {{"open12", "open13", "open15"}, "circle.thing24"},
    {{"open3"}, "draw2.thing18"},
    {{"open2"}, "stone.thing4"},
    {{"open9"}, "box3.thing16"},
    {{"open18", "open31"}, "pot.thing15"},
    {{"pr5", "open36", "open14"}, "box.thing9"},
};

TEST(Level2Clips, TheRoomsCopiesShowTheirItemsUntilTakenAndTakeNoPress) {
    for (const CopyCase& c : kCopies) {
        SCOPED_TRACE(c.item);
        for (bool taken : {false, true}) {
            Play p;
            for (const char* f : c.flags) p.flag(split(f).first, split(f).second) = true;
            std::string path = c.item;
            p.flag("temp", number(path.substr(path.find('.') + 1))) = taken;
            p.hit(2);
            p.back();
            EXPECT_EQ(p.shown(path), !taken);
            EXPECT_FALSE(p.at(path)->mouseEnabled());
        }
    }
}

TEST(Level2Clips, Icon14ShowsNoMarksUntilItsPanelClosesOverThem) {
    Play p;
    p.give({14, 10});
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(p.shown("inventory.obj14.r" + std::to_string(k)));
}

}  // namespace
