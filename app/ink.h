#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runtime/display.h"

// How readable a caption is. A look's caption is drawn on the look's own fill; on a look without
// a fill (a hotspot) it is drawn on a plate, dark under light ink and light under dark ink. Where
// the fill or the plate lets what is beneath show through, the worst of a black and a white
// background counts. Colours are 0xRRGGBB; contrast is the ratio of relative luminances (1 to 21).
namespace app::ink {

constexpr double kMinContrast = 4.5;  // every caption a player reads reaches it
constexpr double kPlateAlpha = 0.8;

inline double luminance(uint32_t rgb) {
    auto lin = [](uint32_t c8) {
        double c = c8 / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(rgb >> 16 & 0xff) + 0.7152 * lin(rgb >> 8 & 0xff) + 0.0722 * lin(rgb & 0xff);
}

inline double contrast(uint32_t a, uint32_t b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `fg` at opacity a over `bg`.
inline uint32_t over(uint32_t fg, double a, uint32_t bg) {
    a = std::clamp(a, 0.0, 1.0);
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        double c = (fg >> shift & 0xff) * a + (bg >> shift & 0xff) * (1 - a);
        out |= static_cast<uint32_t>(std::lround(c)) << shift;
    }
    return out;
}

// The plate under a caption of ink `ink`: whichever of black and white it stands out against more.
inline uint32_t plateFor(uint32_t ink) {
    return contrast(ink, 0x000000) >= contrast(ink, 0xffffff) ? 0x000000 : 0xffffff;
}

// The least contrast of ink on a colour at opacity a, over a black or a white background.
inline double worstOn(uint32_t ink, uint32_t colour, double a) {
    return std::min(contrast(ink, over(colour, a, 0x000000)), contrast(ink, over(colour, a, 0xffffff)));
}

// The least contrast of a look's caption against what it is drawn on.
inline double captionContrast(const rt::Look& l) {
    if (l.shape == rt::Look::Shape::None) return worstOn(l.textColor, plateFor(l.textColor), kPlateAlpha);
    return worstOn(l.textColor, l.fill, l.fillAlpha);
}

}  // namespace app::ink
