#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace nature {

// A small generator of our own (splitmix64): a seed makes the same draws everywhere.
struct SplitMix64 {
    uint64_t s = 0;
    uint64_t next();
    double unit();  // on [0, 1)
};

// Whole numbers of a closed range in random order.
class randomNumber {
public:
    // A uniform source on [0, 1); tests replace it.
    static std::function<double()>& source();
    // Each of lo..hi once; empty when lo > hi. The pick takes the pool's element at
    // round(r * (k - 1)), a half rounded up, so the ends are half as likely.
    static std::vector<int> generateRandom(int lo, int hi);
    // A source that a seed fixes.
    static std::function<double()> seeded(uint64_t seed);
};

}  // namespace nature
