#pragma once
#include <optional>
#include <string_view>

namespace rt {

// The number that follows a fixed prefix in an instance name ("obj57" -> 57). Only plain
// decimal digits count; anything else, or a number outside [lo, hi], gives nothing.
inline std::optional<int> numberAfter(std::string_view name, std::string_view prefix, int lo = 0, int hi = 1000000) {
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view digits = name.substr(prefix.size());
    if (digits.size() > 9) return std::nullopt;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < lo || n > hi) return std::nullopt;
    return n;
}

}  // namespace rt
