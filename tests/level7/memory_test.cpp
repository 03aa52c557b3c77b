// Level 7's game of pairs, off the road: dealt from a seed and played by taps through hit
// testing on virtual time, as a player who remembers every face turned.
#include <map>
#include <vector>

#include "minigames/memory.h"
#include "support.h"

namespace {

using l7::Play;

TEST(Level7Pairs, PlayedWithAMissThenPairByPairItOpensTheDrawer400MsAfterTheLastTile) {
    Play p([](play::Harness& h) { h.seed(7); });
    auto g = std::dynamic_pointer_cast<minigames::MemoryGame>(p.at("baseImage.witchsol3"));
    ASSERT_TRUE(g && g->dealt());
    std::map<int, std::vector<int>> pairs;  // face -> its two tiles
    for (int k = 1; k <= 12; ++k) pairs[g->face(k)].push_back(k);
    ASSERT_EQ(pairs.size(), 6u);
    auto tile = [](int k) { return "witchsol3.s" + std::to_string(k); };
    p.zoomTo(10);
    // a press, not a click: the pointer down turns a tile
    ASSERT_TRUE(p.h.down(tile(pairs[2][0])));
    EXPECT_EQ(g->shows(pairs[2][0]), 2);
    p.h.up();
    // a miss, then every pair in turn
    p.tap(tile(pairs[3][0]));
    p.h.wait(300);
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(g->shows(k), 1) << k;
    int ads = p.ads();
    for (auto& [face, two] : pairs) {
        p.tap(tile(two[0]));
        p.tap(tile(two[1]));
    }
    EXPECT_EQ(p.ads(), ads + 1);
    p.h.wait(399);
    EXPECT_EQ(p.frame("baseImage.cup3"), 1);
    p.h.wait(1);
    EXPECT_EQ(p.frame("baseImage.cup3"), 2);
    EXPECT_EQ(p.strip().heldCount(), 0) << "the drawer holds nothing";
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(g->shows(k), g->face(k)) << k;
}

}  // namespace
