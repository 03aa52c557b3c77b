// The triangle lock's code shows on the full gem tablet, which stays in the strip until that
// lock is solved; read off the tablet, it opens the lock.
#include "../shell/clues.h"
#include "support.h"

namespace {

using l2::Play;

TEST(Level2Clues, TheFullTabletGivesTheTriangleLocksCode) {
    Play p;
    p.give({14, 10, 18, 19, 20});
    p.tap("obj14");
    p.h.wait(500);
    const int gems[][2] = {{10, 3}, {18, 4}, {19, 5}, {20, 6}};
    for (auto [item, socket] : gems) {
        p.tap("obj" + std::to_string(item));
        p.tap("hits" + std::to_string(socket));
    }
    ASSERT_TRUE(p.flag("open", 5));
    const rt::Symbol& dial = *fixtures::need(p.h.rt().library.get("level2.dial3"), "the dial");
    std::vector<int> code = fixtures::codeIn(fixtures::shownClue(*p.at("pan1_mc"), "triangle"), "triangle", dial, 3);
    ASSERT_EQ(code.size(), 3u) << "no code on the full tablet";
    p.tap("close1_mc");
    p.h.wait(500);
    p.hit(16);
    p.tap("hita9");
    ASSERT_EQ(p.view(), "z27");
    for (size_t k = 0; k < code.size(); ++k)
        for (int turn = 1; turn < code[k]; ++turn) p.tap("puzc1.r" + std::to_string(k + 1));
    p.h.wait(200);
    EXPECT_EQ(p.view(), "z23");
    EXPECT_TRUE(p.flag("pr", 3));
}

}  // namespace
