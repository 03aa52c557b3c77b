/*
 * Swaps the number source shared by nature::randomNumber for fixed or stepped ones, so that the
 * shuffled ranges it returns can be compared exactly. A guard puts the former source back at the
 * end of its block, which keeps one case from steering the next. Seeded sources are called
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "nature/randomNumber.h"

using nature::randomNumber;

namespace {
struct FixedSource {
    explicit FixedSource(std::function<double()> f) : saved(randomNumber::source()) {
        randomNumber::source() = std::move(f);
    }
    ~FixedSource() { randomNumber::source() = saved; }
    std::function<double()> saved;
};
}  // namespace

TEST(RandomNumber, RangesAndFixedSources) {
    struct Case {
        double r;
        int lo, hi;
        // Each draw takes index round(r * (k - 1)) of the k numbers left, which stay in ascending
        // order: r = 0 takes the front every time.
        std::vector<int> want;
    } cases[] = {
        {0.999999, 1, 4, {4, 3, 2, 1}},
        {0.0, 1, 4, {1, 2, 3, 4}},
        {0.3, 5, 5, {5}},
        {0.3, 3, 2, {}},
        // k=3: round(0.5*2)=1 -> 2; then k=2: round(0.5)=1 (half up) -> 3; then 1
        {0.5, 1, 3, {2, 3, 1}},
    };
    for (auto& c : cases) {
        FixedSource f([&] { return c.r; });
        EXPECT_EQ(randomNumber::generateRandom(c.lo, c.hi), c.want) << c.r << " " << c.lo << ".." << c.hi;
    }
}

TEST(RandomNumber, AlwaysAPermutation) {
    for (int i = 0; i < 200; ++i) {
        auto v = randomNumber::generateRandom(1, 9);
        std::sort(v.begin(), v.end());
        EXPECT_EQ(v, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }
}

TEST(RandomNumber, EndsOfThePoolAreHalfAsLikely) {
    // A stepped sequence over [0,1) makes the count exact rather than statistical.
    int step = 0;
    const int n = 4000;
    FixedSource f([&] { return (step++ % n) / double(n); });
    std::map<int, int> first;
    for (int i = 0; i < n; ++i) {
        // A call draws more than once, so step is reset to make its first draw i / 4000.
        step = i;
        first[randomNumber::generateRandom(1, 3).front()]++;
    }
    // round(2r) is 1 for r from 0.25 up to 0.75, steps 1000 to 2999, leaving 1000 for each end.
    EXPECT_EQ(first[2], n / 2);
    EXPECT_EQ(first[1], n / 4);
    EXPECT_EQ(first[3], n / 4);
}

TEST(RandomNumber, ASeededSourceDrawsTheSameEveryTime) {
    auto a = randomNumber::seeded(7), b = randomNumber::seeded(7), c = randomNumber::seeded(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        double x = a(), y = b(), z = c();
        EXPECT_EQ(x, y);
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
        differs = differs || x != z;
    }
    EXPECT_TRUE(differs);
}
