// Every lock's code can be read where a player can reach it for as long as the lock is shut.
#include "../shell/clues.h"
#include "support.h"

namespace {

using l3::Play;

struct Clues : Play {
    const rt::Symbol& dial() { return *fixtures::need(h.rt().library.get("level3.dial3"), "the dial"); }
    std::vector<int> read(const std::string& what) {
        std::string clue = fixtures::shownClue(*s, what);
        EXPECT_FALSE(clue.empty()) << "no clue naming " << what << " on view " << view();
        return fixtures::codeIn(clue, what, dial(), 3);
    }
    // The dials of the lock shown turned from their first frames to the code.
    void enter(const std::vector<int>& code) {
        ASSERT_EQ(code.size(), 3u);
        for (size_t k = 0; k < code.size(); ++k)
            for (int turn = 1; turn < code[k]; ++turn) tap("r" + std::to_string(k + 1));
        wait(200);
    }
};

// The window's view, which carries the painted box's code, is gone once the tome is taken; the
// tall box's code is on the hearth, which is always in reach, and opens the tall box.
TEST(Level3Clues, TheTallBoxsCodeCanStillBeReadOnceTheTomeIsTaken) {
    Clues p;
    p.hit(12);
    p.tap("hita5");
    ASSERT_EQ(p.view(), "z1");
    std::vector<int> painted = p.read("painted box");
    p.back();
    p.hit(1);
    p.tap("hita1");
    p.enter(painted);
    ASSERT_EQ(p.view(), "z2");
    ASSERT_TRUE(p.flagSet("pr", 1));
    p.tap("thing12");
    p.back();
    p.hit(12);
    EXPECT_FALSE(p.shown("hita5"));  // no way back to the window
    p.back();

    p.hit(7);
    std::vector<int> tall = p.read("tall box");
    p.back();
    p.hit(10);
    p.tap("hita2");
    ASSERT_EQ(p.view(), "z16");
    p.enter(tall);
    EXPECT_EQ(p.view(), "z15");
    EXPECT_TRUE(p.flagSet("pr", 3));
}

}  // namespace
