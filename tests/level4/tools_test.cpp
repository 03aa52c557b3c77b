// Level 4's drag tools as pointer paths: the towel wipes the stain's spots in their order, the
// crowbar opens the floorboards, the wire brush scrubs the tin wherever it is moved.
#include <algorithm>
#include <cmath>

#include "support.h"

namespace {

using l4::Play;

const char* const kSteps[] = {"s2", "s6", "s7", "s8"};

// The sweep's step flags as a list, for messages.
std::vector<std::string> steps(Play& p) {
    std::vector<std::string> out;
    for (const char* f : kSteps)
        if (p.is(f)) out.push_back(f);
    return out;
}

// One stroke of the towel on "z7": from below the first spot up onto it, then along the spots
// named (all in the stain's top row), released there.
void stroke(Play& p, const std::vector<std::string>& spots) {
    p.grab(17);
    p.glide(rt::Point{p.centre("blood." + spots.front()).x, 540});
    for (const std::string& spot : spots) p.glide("blood." + spot);
    p.release();
}

TEST(Level4Tools, TheTowelTakesTheSpotsInTheirOrderOnly) {
    struct Case {
        const char* what;
        std::vector<const char*> before;  // steps done earlier
        std::vector<std::string> spots;
        std::vector<std::string> now, later;  // steps done at the release, and 200 ms on
    } cases[] = {
        {"the last spot first: nothing", {}, {"hit2"}, {}, {}},
        {"the second spot first: nothing", {}, {"hit5"}, {}, {}},
        {"the first spot: its step at once", {}, {"hit6"}, {"s2"}, {"s2"}},
        {"the first then the second: the second 200 ms later", {}, {"hit6", "hit5"}, {"s2"}, {"s2", "s6"}},
        {"on over the rest before the second has come: nothing more",
         {},
         {"hit6", "hit5", "hit4", "hit2"},
         {"s2"},
         {"s2", "s6"}},
        {"a later stroke: the third 200 ms later", {"s2", "s6"}, {"hit4"}, {"s2", "s6"}, {"s2", "s6", "s7"}},
        {"the last spot before the third has come: nothing", {"s2", "s6"}, {"hit2"}, {"s2", "s6"}, {"s2", "s6"}},
        {"the last spot once the third is done: at once",
         {"s2", "s6", "s7"},
         {"hit2"},
         {"s2", "s6", "s7", "s8"},
         {"s2", "s6", "s7", "s8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play p;
        for (const char* f : c.before) p.set({f});
        p.give({17});
        p.go("z7");
        stroke(p, c.spots);
        EXPECT_EQ(steps(p), c.now);
        p.wait(200);
        EXPECT_EQ(steps(p), c.later);
        bool wiped = c.later.size() == 4;
        EXPECT_EQ(p.holds(17), !wiped);
        EXPECT_EQ(p.iconShown(17), !wiped);
        EXPECT_FALSE(p.shown("towel"));
        EXPECT_EQ(p.frame("blood"), wiped ? 2 : 1);
    }
}

// The whole stain over three strokes, as a player wipes it: the towel's press also selects it,
// the second step comes 200 ms after its touch whether the towel is still held or not, and the
// wiped wall opens the way behind its brick.
TEST(Level4Tools, ThreeStrokesWipeTheWall) {
    Play p;
    p.give({17});
    p.go("z7");
    p.grab(17);
    EXPECT_TRUE(p.shown("towel"));
    EXPECT_FALSE(p.iconShown(17));
    EXPECT_EQ(p.s->selection().selected(), 17);
    p.release();
    stroke(p, {"hit6", "hit5"});
    EXPECT_TRUE(p.flag("s", 2));
    EXPECT_FALSE(p.shown("blood.hit6"));
    p.wait(199);
    EXPECT_FALSE(p.flag("s", 6));
    p.wait(1);
    EXPECT_TRUE(p.flag("s", 6));
    EXPECT_FALSE(p.shown("blood.hit5"));
    stroke(p, {"hit4"});
    p.wait(200);
    EXPECT_FALSE(p.shown("blood.hit3"));
    stroke(p, {"hit2"});
    EXPECT_TRUE(p.flag("s", 11));
    EXPECT_TRUE(p.flag("open", 21));
    EXPECT_FALSE(p.holds(17));
    p.tap("blood.hita2");
    EXPECT_EQ(p.view(), "z8");
    EXPECT_TRUE(p.flag("open", 26));
}

// The crowbar drags only on the floorboards' view while they are shut; elsewhere its press only
// selects it. Touching the loose board opens them; a drag that misses gives the icon back.
TEST(Level4Tools, TheCrowbarLiftsTheShutFloorOnly) {
    struct Case {
        const char* what;
        const char* view;
        std::vector<const char*> flags;
        bool drags;
    } cases[] = {
        {"on the floorboards, shut", "z5", {}, true},
        {"on the floorboards, open", "z5", {"open24"}, false},
        {"on another view", "z7", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play p;
        for (const char* f : c.flags) p.set({f});
        p.give({5});
        p.go(c.view);
        p.grab(5);
        EXPECT_EQ(p.s->selection().selected(), 5);
        EXPECT_EQ(p.shown("stick"), c.drags);
        EXPECT_EQ(p.iconShown(5), !c.drags);
        p.glide(rt::Point{600, 450});
        p.release();
        EXPECT_TRUE(p.holds(5));
        EXPECT_TRUE(p.iconShown(5));
        EXPECT_FALSE(p.shown("stick"));
    }
    Play p;
    p.give({5});
    p.go("z5");
    p.grab(5);
    p.glide("flr.hits5");
    EXPECT_TRUE(p.flag("df2"));
    EXPECT_EQ(p.frame("flr"), 2);
    EXPECT_FALSE(p.holds(5));
    EXPECT_FALSE(p.shown("stick"));
    EXPECT_FALSE(p.shown("backbtn"));
    p.release();
    EXPECT_FALSE(p.iconShown(5));
    p.wait(500);
    EXPECT_TRUE(p.flag("open", 24));
    EXPECT_TRUE(p.shown("flr.thing4"));
    EXPECT_TRUE(p.shown("backbtn"));
}

// The brush's strokes of so many moves each, with the tin's panel open or parked: every move
// counts, 10, 15 and 20 show the progress, and 50 ms after the twentieth the tin opens,
// whatever its frame, and the brush is used up.
TEST(Level4Tools, TheBrushsMovesAddUpOverStrokesPanelOpenOrNot) {
    struct Stroke {
        int moves;
        bool panelOpen;
        int count, progress;  // after it
    } strokes[] = {{4, false, 4, 1}, {6, true, 10, 5}, {3, false, 13, 5}, {2, true, 15, 7}, {5, false, 20, 9}};
    Play p;
    p.give({11, 20});
    for (const Stroke& st : strokes) {
        SCOPED_TRACE(st.count);
        if (st.panelOpen) p.openPanel(11);
        p.grab(20);
        EXPECT_TRUE(p.shown("stick1"));
        rt::Point at = p.h.rt().stage.pointer();
        for (int i = 1; i <= st.moves; ++i) p.h.move(at.x - 3 * i, at.y);
        p.release();
        EXPECT_EQ(p.s->counterValue("count4"), st.count);
        EXPECT_EQ(p.frame("pan1_mc.cap.loader_mc"), st.progress);
        if (st.panelOpen) p.closePanel(1);
    }
    EXPECT_EQ(p.frame("pan1_mc.cap"), 1);
    EXPECT_TRUE(p.holds(20));
    p.wait(49);
    EXPECT_EQ(p.frame("pan1_mc.cap"), 1);
    p.wait(1);
    EXPECT_EQ(p.frame("pan1_mc.cap"), 4);
    EXPECT_TRUE(p.flag("open", 2));
    EXPECT_FALSE(p.flag("open", 10));  // never tapped
    EXPECT_FALSE(p.holds(20));
    EXPECT_FALSE(p.iconShown(20));
    EXPECT_FALSE(p.shown("stick1"));
    p.openPanel(11);
    p.tap("pan1_mc.cap.thing9");
    EXPECT_TRUE(p.holds(9));
}

// The brush touching an edge or the rivet of the open tin ends its drag as a release: the icon
// back, the count kept. (Moves of 60 units, a quick hand's, so that the brush gets there before
// its twentieth move.)
TEST(Level4Tools, TheBrushOnAnEdgeOrTheRivetLetsGoAndKeepsTheCount) {
    for (const char* part : {"hit2", "hit3", "hit5"}) {
        SCOPED_TRACE(part);
        Play p;
        p.give({11, 20});
        p.openPanel(11);
        p.grab(20);
        rt::Point to = p.centre(std::string("pan1_mc.cap.") + part);
        rt::Point above{to.x, to.y - 150};
        for (rt::Point leg : {above, to}) {
            rt::Point a = p.h.rt().stage.pointer();
            int n = static_cast<int>(std::ceil(std::max(std::abs(leg.x - a.x), std::abs(leg.y - a.y)) / 60));
            for (int i = 1; i <= n && p.shown("stick1"); ++i)
                p.h.move(a.x + (leg.x - a.x) * i / n, a.y + (leg.y - a.y) * i / n);
        }
        int count = p.s->counterValue("count4");
        EXPECT_GT(count, 0);
        EXPECT_LT(count, 20);
        EXPECT_FALSE(p.shown("stick1"));
        EXPECT_TRUE(p.iconShown(20));
        EXPECT_EQ(p.h.rt().stage.dragging(), nullptr);
        p.h.move(to.x + 10, to.y);
        p.release();
        EXPECT_EQ(p.s->counterValue("count4"), count);
        p.wait(100);
        EXPECT_EQ(p.frame("pan1_mc.cap"), 1);
        EXPECT_TRUE(p.holds(20));
    }
}

}  // namespace
