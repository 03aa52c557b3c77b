#pragma once
#include <functional>
#include <vector>

namespace nature {

// Whole numbers of a closed range in random order.
class randomNumber {
public:
    // A uniform source on [0, 1); tests replace it.
    static std::function<double()>& source();
    // Each of lo..hi once; empty when lo > hi. The pick takes the pool's element at
    // round(r * (k - 1)), a half rounded up, so the ends are half as likely.
    static std::vector<int> generateRandom(int lo, int hi);
};

}  // namespace nature
