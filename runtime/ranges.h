#pragma once
#include <cstdint>

namespace rt {

// The range of each number a display object holds. Layout data past them is refused; values
// set by code are held within them, and one that is not a number changes nothing. (Scales of
// nested objects still multiply: whoever turns stage coordinates into pixels bounds them.)
struct Ranges {
    static constexpr double kCoord = 1e5;      // positions, x and y of looks and masks
    static constexpr double kSize = 1e5;       // widths and heights, from 0
    static constexpr double kScale = 1e3;      // either sign
    static constexpr double kRotation = 1e5;   // degrees, either sign
    static constexpr double kTextSize = 1000;  // from 1
    static constexpr uint32_t kColour = 0xffffff;
};

}  // namespace rt
