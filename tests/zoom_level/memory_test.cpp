// The memory game on the zoom level's board of twelve tiles, dealt from a seed and played by
// taps through hit testing on virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "minigames/memory.h"
#include "nature/randomNumber.h"
#include "tests/zoom_level/play.h"

namespace {

using minigames::MemoryGame;
using zoomlevel::Play;

// The game's draws follow a seed while it lives.
struct Seeded {
    // Taken by the member initialiser, so it holds the source in place before the constructor body
    // swaps in the seeded one; the destructor puts it back.
    std::function<double()> saved = nature::randomNumber::source();
    explicit Seeded(uint64_t seed) { nature::randomNumber::source() = play::Harness::gameDraws(seed); }
    ~Seeded() { nature::randomNumber::source() = saved; }
};

// Null when the object there is not a MemoryGame, so callers assert the result before using it.
std::shared_ptr<MemoryGame> board(Play& p) { return std::dynamic_pointer_cast<MemoryGame>(p.at("baseImage.pairs")); }

TEST(MemoryGame, DealtOnTheNextTurnFromTwoDrawsEachFaceOnTheKthAndKPlus6thTile) {
    for (uint64_t seed : {1u, 7u, 29u}) {
        SCOPED_TRACE(seed);
        std::vector<int> faces, order;
        {
            // Draws the expected deal in the order the game must draw it: faces first, then tiles.
            // The inner scope ends before the game is seeded, so the game starts from the seed's
            // first draw and not from where this replay stopped.
            Seeded replay(seed);
            faces = nature::randomNumber::generateRandom(2, 7);
            order = nature::randomNumber::generateRandom(1, 12);
        }
        Seeded s(seed);
        // Built after the seeding, because the deal draws from the source in place at that time.
        Play p(30, true, false);  // entered: the scene and its board made, not yet a turn later
        auto g = board(p);
        ASSERT_TRUE(g);
        EXPECT_FALSE(g->dealt());
        for (int k = 1; k <= 12; ++k) EXPECT_FALSE(g->answers(k)) << k;
        p.h.frames(2);
        ASSERT_TRUE(g->dealt());
        std::map<int, int> count;
        for (int k = 1; k <= 12; ++k) {
            ++count[g->face(k)];
            // 1 is the face-down side; dealt faces run from 2 to 7, so the two never mix.
            EXPECT_EQ(g->shows(k), 1) << k;
            EXPECT_TRUE(g->answers(k)) << k;
        }
        for (int f = 2; f <= 7; ++f) EXPECT_EQ(count[f], 2) << "face " << f;
        // With k = 0, the first face drawn lies on the first and the seventh tile of the drawn
        // order; k = 5 covers the sixth and twelfth.
        for (size_t k = 0; k < 6; ++k) {
            EXPECT_EQ(g->face(order[k]), faces[k]);
            EXPECT_EQ(g->face(order[k + 6]), faces[k]);
        }
    }
}

// A case is a line of moves on the board, in the view of its hotspot:
//   3a, 3b     a tap on the lower / higher numbered tile of the third pair (face 4)
//   +300       300 ms pass
//   out, in    back to the room (500 ms), onto the board again (1000 ms)
// and of what must hold then:
//   up=all, up=none, up=1a,1b       exactly these tiles face up (showing their dealt face)
//   on=all, on=none, on=all-3a,3b   exactly these tiles answer a press
//   wait=2a, wait=-                 the tile waiting for its partner
//   ads=N, tray=F                   interstitials asked for; the frame of the tray it opens
struct Case {
    const char* name;
    const char* moves;
    // Lets a failing case print its name in place of its raw bytes.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

// The pieces of each line are joined and then split at blanks, so a piece that is followed by
// another ends in a space. Waits come in pairs around a limit: +299 then +1 for the miss's 300 ms,
// +399 then +1 for the tray's 400 ms. In the last case +300 and +100 add up to that same 400,
// counted from the solving tap.
const Case kCases[] = {
    {"every pair in turn: solved at the twelfth tile, the tray 400 ms later",
     "1a 1b 2a 2b 3a 3b 4a 4b 5a 5b 6a up=all-6b wait=6a ads=0 "
     "6b up=all on=none wait=- ads=1 tray=1 +399 tray=1 +1 tray=2 1a up=all ads=1"},
    {"a miss after four pairs turns every tile down 300 ms later, also out of its view",
     "1a 1b 2a 2b 3a 3b 4a 4b 5a 6a up=1a,1b,2a,2b,3a,3b,4a,4b,5a,6a on=all wait=- "
     "+299 up=1a,1b,2a,2b,3a,3b,4a,4b,5a,6a +1 up=none on=all "
     "1a 6a out up=none on=all in "
     "1a 1b 2a 2b 3a 3b 4a 4b 5a 5b 6a 6b up=all ads=1 out tray=2"},
    {"a found pair's tile and the waiting tile answer nothing",
     "1a 1b 2a 1a 2a up=1a,1b,2a wait=2a on=all-1a,1b,2a 2b up=1a,1b,2a,2b wait=- on=all-1a,1b,2a,2b"},
    {"a tile turned in the miss's window waits face down, and its partner shows both",
     "1a 2a +100 3a up=1a,2a,3a wait=3a on=all-3a +200 up=none wait=3a on=all-3a "
     "3a up=none 3b up=3a,3b wait=- on=all-3a,3b"},
    {"a pair matched in the miss's window plays again and the game finishes",
     "1a 2a +100 3a 3b up=1a,2a,3a,3b on=all-3a,3b +200 up=none on=all wait=- "
     "1a 1b 2a 2b 4a 4b 5a 5b 6a 6b up=all-3a,3b ads=0 3b 3a up=all on=none ads=1 +400 tray=2"},
    {"the last tiles turned in the window solve once and stay face up",
     "1a 1b 2a 2b 3a 3b 4a 4b 5a 6a 5b up=all-6b 6b up=all on=none ads=1 "
     "+300 up=all on=none 6a ads=1 +100 tray=2 +1000 up=all ads=1"},
};

// Members are built in the order declared: the seed has to be in place before the level is
// entered, and the board exists only after that.
class Memory : public ::testing::TestWithParam<Case> {
protected:
    Seeded seeded{29};
    Play p;
    std::shared_ptr<MemoryGame> g = board(p);
    std::map<std::string, int> tile;  // "3a" -> its tile

    // Names the tiles from the dealt faces, so the cases hold whatever the seed deals. Pair 3 is
    // face 4; tiles are scanned upwards, so the lower one becomes 3a and the higher 3b.
    void SetUp() override {
        ASSERT_TRUE(g && g->dealt());
        for (int pair = 1; pair <= 6; ++pair) {
            char side = 'a';
            for (int k = 1; k <= 12; ++k)
                if (g->face(k) == pair + 1) tile[std::to_string(pair) + side++] = k;
        }
        ASSERT_EQ(tile.size(), 12u);
        // Each case starts in the board's view, with its tiles within reach of a tap.
        p.zoomTo(9);
    }
    // The tiles a list names ("all", "none", "all-1a,2b", "1a,1b").
    std::set<int> tiles(const std::string& list) {
        std::set<int> out;
        std::string rest = list;
        if (list.rfind("all", 0) == 0) {
            for (int k = 1; k <= 12; ++k) out.insert(k);
            // "all-3a,3b" leaves "3a,3b" to take away from the full set; a bare "all" leaves
            // nothing.
            rest = list.size() > 4 ? list.substr(4) : "";
        } else if (list == "none") {
            // Emptied so that the word itself is not looked up as a tile.
            rest = "";
        }
        std::stringstream ss(rest);
        for (std::string r; std::getline(ss, r, ',');) {
            EXPECT_TRUE(tile.count(r)) << "no tile " << r;
            if (list.rfind("all", 0) == 0) out.erase(tile[r]);
            else out.insert(tile[r]);
        }
        return out;
    }
    std::set<int> where(const std::function<bool(int)>& is) {
        std::set<int> out;
        for (int k = 1; k <= 12; ++k)
            if (is(k)) out.insert(k);
        return out;
    }
    // The reverse of the tile map. A number that belongs to no tile gives "-", which is how a case
    // writes that nothing waits.
    std::string role(int k) {
        for (auto& [r, t] : tile)
            if (t == k) return r;
        return "-";
    }
    // A token with "=" is a check, others are moves. For a tap, the tile's number completes the
    // name: if 3a is tile 7, the tap goes to "pairs.s7". An unknown tile name throws in at().
    void move(const std::string& m) {
        auto eq = m.find('=');
        if (eq == std::string::npos) {
            if (m[0] == '+') p.h.wait(std::stod(m.substr(1)));
            else if (m == "out") p.back();
            else if (m == "in") p.zoomTo(9);
            else p.tap("pairs.s" + std::to_string(tile.at(m)));
            return;
        }
        std::string what = m.substr(0, eq), v = m.substr(eq + 1);
        if (what == "up") {
            EXPECT_EQ(where([&](int k) { return g->shows(k) > 1; }), tiles(v));
            // The comparison above proves only which tiles are up; this proves that each of them
            // shows its own face.
            for (int k = 1; k <= 12; ++k) {
                if (g->shows(k) > 1) {
                    EXPECT_EQ(g->shows(k), g->face(k)) << role(k);
                }
            }
        } else if (what == "on") {
            EXPECT_EQ(where([&](int k) { return g->answers(k); }), tiles(v));
        } else if (what == "wait") {
            EXPECT_EQ(role(g->waiting()), v);
        } else if (what == "ads") {
            EXPECT_EQ(p.ads(), std::stoi(v));
        } else if (what == "tray") {
            EXPECT_EQ(p.frame("baseImage.tray"), std::stoi(v));
        } else {
            // Leaves only this function; the loop in Plays then sees the fatal failure and ends
            // the case.
            FAIL() << "unknown check " << m;
        }
    }
};

TEST_P(Memory, Plays) {
    std::stringstream ss(GetParam().moves);
    int n = 0;
    for (std::string m; ss >> m; ++n) {
        // Counts moves and checks together from 0, so a failure points to its token in the line.
        SCOPED_TRACE("move " + std::to_string(n) + ": " + m);
        move(m);
        if (HasFatalFailure()) return;
    }
}

// Test names may not hold blanks or punctuation, so each run of those is dropped and the next
// character is capitalised: "a miss after four pairs" becomes "AMissAfterFourPairs".
INSTANTIATE_TEST_SUITE_P(Cases, Memory, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    std::string out;
    bool up = true;
    for (char c : n) {
        // The cast is needed because a negative char is undefined input to the character
        // functions.
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            up = false;
        } else {
            up = true;
        }
    }
    return out;
});

TEST(MemoryGame, ARowSaysWhatIsWrongWithIt) {
    MemoryGame::Row good;
    good.symbol = "g";
    good.prefix = "s";
    good.tiles = 12;
    good.missDelayMs = 300;
    good.outcome.solveDelayMs = 400;
    // Proves the base row valid, so in the loop below the single change is what brings each
    // message.
    EXPECT_EQ(MemoryGame::check(good), "");
    struct Bad {
        std::function<void(MemoryGame::Row&)> spoil;
        const char* why;
    };
    const Bad bad[] = {
        {[](MemoryGame::Row& r) { r.prefix = ""; }, "needs the tiles' name"},
        {[](MemoryGame::Row& r) { r.tiles = 11; }, "needs an even number of tiles, not 11"},
        {[](MemoryGame::Row& r) { r.missDelayMs = -1; }, "no miss delay"},
        {[](MemoryGame::Row& r) { r.outcome.solveDelayMs = -1; }, "no solve delay"},
        {[](MemoryGame::Row& r) { r.outcome.gate = levels::FlagRef("use", 1); }, "takes no gate"},
    };
    for (const Bad& b : bad) {
        // A fresh copy for each entry keeps one spoiled field from carrying over into the next
        // check.
        MemoryGame::Row r = good;
        b.spoil(r);
        EXPECT_EQ(MemoryGame::check(r), b.why);
    }
}

}  // namespace
