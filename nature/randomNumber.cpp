#include "nature/randomNumber.h"

#include <cmath>
#include <random>

namespace nature {

std::function<double()>& randomNumber::source() {
    static std::function<double()> src = [] {
        static std::mt19937_64 gen{std::random_device{}()};
        return std::uniform_real_distribution<double>(0.0, 1.0)(gen);
    };
    return src;
}

std::vector<int> randomNumber::generateRandom(int lo, int hi) {
    std::vector<int> pool, out;
    if (lo > hi) return out;
    for (long v = lo; v <= hi; ++v) pool.push_back(static_cast<int>(v));
    out.reserve(pool.size());
    while (!pool.empty()) {
        double r = source()();
        if (!(r >= 0.0)) r = 0.0;  // also catches NaN
        if (r >= 1.0) r = std::nextafter(1.0, 0.0);
        size_t k = pool.size();
        auto i = static_cast<size_t>(std::floor(r * static_cast<double>(k - 1) + 0.5));
        if (i >= k) i = k - 1;
        out.push_back(pool[i]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return out;
}

}  // namespace nature
