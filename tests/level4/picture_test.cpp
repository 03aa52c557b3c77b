// Level 4's sliding picture in the empty frame: paths through its cells, the solve and the frame
// that holds it opening 400 ms later, also once left; a lost pointer; a new entry.
#include <algorithm>

#include "games.h"
#include "support.h"

namespace {

using l4::Play;

const std::vector<int> kStart = {6, 3, 7, 9, 5, 1, 8, 4, 2};

// On "z24" with both halves laid in: the picture on the frame's second frame.
struct Picture : Play {
    Picture() {
        set({"a14", "a15", "open20"});
        go("z24");
    }
    minigames::SlidePicture& game() { return *fixtures::need(l4::pictureOf(*s), "the sliding picture"); }
    std::vector<int> cells() {
        std::vector<int> v;
        for (int k = 1; k <= 9; ++k) v.push_back(game().cell(k));
        return v;
    }
    std::string cell(int k) { return "puz.puzz6.c" + std::to_string(k); }
    // Cell k's piece lifted and carried over the centres of the cells named, in small moves.
    void carry(int k, const std::vector<int>& over, bool drop = true) {
        down(cell(k));
        for (int c : over) glide(cell(c));
        if (drop) release();
    }
};

TEST(Level4Picture, PathsThroughTheCells) {
    struct Case {
        const char* what;
        int lift;
        std::vector<int> over;
        std::vector<int> after;
    } cases[] = {
        {"none: the piece back where it was", 1, {}, kStart},
        {"a neighbour: the two swap", 1, {2}, {3, 6, 7, 9, 5, 1, 8, 4, 2}},
        {"back over the cell just passed: undone", 1, {2, 1}, kStart},
        {"along a row: the pieces passed shift back", 1, {2, 3}, {3, 7, 6, 9, 5, 1, 8, 4, 2}},
        {"down a column", 1, {4, 7}, {9, 3, 7, 8, 5, 1, 6, 4, 2}},
        {"round a corner", 5, {6, 3}, {6, 3, 5, 9, 1, 7, 8, 4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture p;
        p.carry(c.lift, c.over);
        EXPECT_EQ(p.cells(), c.after);
        EXPECT_EQ(p.game().hole(), 0);
        EXPECT_EQ(p.h.rt().stage.dragging(), nullptr);
        EXPECT_FALSE(p.flag("pr", 6));
    }
}

// The layout keeps a carried piece on one cell's touching part at a time: the piece's width
// and a part's width together stay below the cells' pitch, and the heights alike.
TEST(Level4Picture, ACarriedPieceTouchesOneCellAtATime) {
    Picture p;
    p.down(p.cell(1));
    auto piece = p.h.rt().stage.dragging();
    ASSERT_TRUE(piece);
    rt::Rect a = piece->stageBounds(), part = p.at(p.cell(1) + ".hit")->stageBounds();
    rt::Point c1 = p.centre(p.cell(1)), c2 = p.centre(p.cell(2)), c4 = p.centre(p.cell(4));
    EXPECT_LT(a.w + part.w, c2.x - c1.x);
    EXPECT_LT(a.h + part.h, c4.y - c1.y);
    p.release();
}

// Put in order: solved at that release, the cells dead at once, one interstitial; 400 ms later
// the frame swings open with the small key. A new entry before that starts over.
TEST(Level4Picture, SolvedTheFrameOpens400msLater) {
    Picture p;
    int ads = p.ads();
    for (auto [from, to] : l4::kPictureDrags) p.carry(from, {to});
    EXPECT_EQ(p.cells(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(p.flag("pr", 6));
    EXPECT_EQ(p.ads(), ads + 1);
    p.carry(1, {2});  // the cells answer no more
    EXPECT_EQ(p.cells(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    p.wait(399);
    EXPECT_EQ(p.frame("puz"), 2);
    p.wait(1);
    EXPECT_EQ(p.frame("puz"), 3);
    EXPECT_TRUE(p.flag("open", 29));
    EXPECT_TRUE(p.shown("puz.thing6"));
    EXPECT_EQ(p.ads(), ads + 1);
}

// Left at once after the solve: the frame that held it opens all the same (open29); the room's
// copy keeps its frame until the room is entered again; the next "z24" shows the frame open with
// its key.
TEST(Level4Picture, LeftAtOnceTheFrameStillOpens) {
    Picture p;
    for (auto [from, to] : l4::kPictureDrags) p.carry(from, {to});
    p.back();
    EXPECT_EQ(p.frame("puz"), 2);  // the room's copy
    p.wait(400);
    EXPECT_TRUE(p.flag("open", 29));
    EXPECT_EQ(p.frame("puz"), 2);
    p.hit(15);
    EXPECT_EQ(p.frame("puz"), 3);
    EXPECT_TRUE(p.shown("puz.thing6"));
    p.tap("puz.thing6");
    p.back();
    EXPECT_EQ(p.frame("puz"), 3);
    EXPECT_FALSE(p.shown("puz.thing6"));
}

// A pointer lost mid-drag drops the piece into the hole: no piece is lost; a new entry starts
// from the start arrangement.
TEST(Level4Picture, ALostPointerKeepsEveryPieceAndANewEntryStartsOver) {
    Picture p;
    p.carry(1, {2, 3}, false);
    EXPECT_EQ(p.game().hole(), 3);
    p.h.rt().stage.pointerCancel();
    p.h.settle();
    EXPECT_EQ(p.cells(), (std::vector<int>{3, 7, 6, 9, 5, 1, 8, 4, 2}));
    EXPECT_EQ(p.game().hole(), 0);
    EXPECT_EQ(p.h.rt().stage.dragging(), nullptr);
    p.back();
    p.hit(15);
    EXPECT_EQ(p.cells(), kStart);
}

}  // namespace
