// The altar's four sockets of level 7, through hit testing on virtual time: woken one a second by
// the last gem out of the pouch, each answers only from its frame 40, takes its gem, and at its
// check offers the crystal orb when all four gems are in, else goes dark for good.
#include <ostream>
#include <vector>

#include "support.h"

namespace {

using l7::Play;

std::string socket(int k) { return "baseImage.place" + std::to_string(10 + k); }

// The four gems taken (the sockets wake), and onto the altar.
void wake(Play& p) {
    p.pick({2, 3, 4, 5});
    ASSERT_TRUE(p.flag("fr", 3));
    EXPECT_FALSE(p.shown("hit6"));
    p.zoomTo(5);
}

TEST(Level7Sockets, BeforeItsFrame40ASocketTakesNothingAndTheSelectionStays) {
    Play p;
    wake(p);
    // 1000 ms after the start the first socket is at its frame 32, the second at its frame 2
    EXPECT_EQ(p.frame(socket(1)), 32);
    EXPECT_EQ(p.frame(socket(2)), 2);
    p.select(2);
    p.tap("hitstobj11");
    p.select(3);
    p.tap("hitstobj12");
    EXPECT_EQ(p.s->selection().selected(), 3) << "the selection stays";
    EXPECT_TRUE(p.holds(2) && p.holds(3));
    EXPECT_EQ(p.s->counterValue("coind"), 0);
    // from its frame 40 on, the first takes its gem with the selection still on it
    p.h.wait(300);
    p.select(2);
    p.tap("hitstobj11");
    EXPECT_FALSE(p.holds(2));
    EXPECT_EQ(p.s->counterValue("coind"), 1);
    EXPECT_EQ(p.frame(socket(1)), 111);
}

struct Order {
    const char* name;
    std::vector<double> gaps;  // between the four uses, ms
    std::vector<int> frames;   // where the sockets stand for good
    int orbs;                  // sockets that offer the orb
    friend void PrintTo(const Order& o, std::ostream* os) { *os << o.name; }
};

const Order kOrders[] = {
    {"OneAtATime", {1000, 1000, 1000}, {140, 143, 144, 144}, 1},
    {"TheLastTwoTogether", {1000, 1000, 0}, {140, 143, 143, 144}, 2},
    {"AllFourTogether", {0, 0, 0}, {139, 142, 143, 144}, 4},
};

class Level7SocketOrder : public ::testing::TestWithParam<Order> {};

TEST_P(Level7SocketOrder, OnlyThoseWhoseCheckFindsAllFourGemsOfferTheOrbWhichIsTakenOnce) {
    const Order& o = GetParam();
    Play p;
    wake(p);
    p.h.wait(3500);  // every socket glows
    int ads = p.ads();
    for (int k = 1; k <= 4; ++k) {
        if (k > 1) p.h.wait(o.gaps[static_cast<size_t>(k - 2)]);
        p.use(1 + k, "hitstobj1" + std::to_string(k));
    }
    EXPECT_EQ(p.ads(), ads + 1) << "the green gem's rule asks for one";
    EXPECT_EQ(p.s->counterValue("coind"), 4);
    p.h.wait(1500);
    std::vector<int> frames;
    for (int k = 1; k <= 4; ++k) frames.push_back(p.frame(socket(k)));
    EXPECT_EQ(frames, o.frames);
    int offered = 0, held = p.strip().heldCount();
    for (int k = 1; k <= 4; ++k) {
        std::string orb = socket(k) + ".thing7";
        if (!levels::resolve(*p.s, orb)) continue;
        ++offered;
        p.tap("place1" + std::to_string(k) + ".thing7");
        EXPECT_FALSE(p.shown(orb));
        EXPECT_EQ(p.strip().heldCount(), held + 1) << "the orb stored once";
    }
    EXPECT_EQ(offered, o.orbs);
    EXPECT_TRUE(p.holds(7));
    // where they stand, they stand for good
    p.h.wait(5000);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(p.frame(socket(k)), o.frames[static_cast<size_t>(k - 1)]);
}

INSTANTIATE_TEST_SUITE_P(Orders, Level7SocketOrder, ::testing::ValuesIn(kOrders),
                         [](const ::testing::TestParamInfo<Order>& i) { return std::string(i.param.name); });

}  // namespace
