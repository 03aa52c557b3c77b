/*
 * Draws random doubles and uses them to shuffle a range of integers. generateRandom() takes
 * numbers out of a pool, with one draw from source() per pick. source() returns a reference to one
 * shared function, so assigning to it changes later picks.
 */
#include "nature/randomNumber.h"

#include <cmath>
#include <memory>
#include <random>

namespace nature {

uint64_t SplitMix64::next() {
    uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The top 53 bits fit a double exactly, so the result is at most 1 - 2^-53.
double SplitMix64::unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

std::function<double()> randomNumber::seeded(uint64_t seed) {
    auto gen = std::make_shared<SplitMix64>(SplitMix64{seed});
    return [gen] { return gen->unit(); };
}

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
        // With k = 4, r = 0.5 gives floor(1.5 + 0.5) = 2.
        auto i = static_cast<size_t>(std::floor(r * static_cast<double>(k - 1) + 0.5));
        if (i >= k) i = k - 1;
        out.push_back(pool[i]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return out;
}

}  // namespace nature
