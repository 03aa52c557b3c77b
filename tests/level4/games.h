#pragma once
// Level 4's box lid and sliding picture as a player solves them, for the road and the suites:
// anything with `tap(name)` and `wait(ms)` plays them.
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "levels/common/script.h"
#include "minigames/slidepicture.h"
#include "minigames/tileswap.h"

namespace l4 {

// The lid's tiles on "z4" and the picture's cells on "z24" (nullptr when not shown).
inline std::shared_ptr<minigames::TileSwap> lidOf(rt::DisplayObject& scene) {
    return std::dynamic_pointer_cast<minigames::TileSwap>(levels::resolve(scene, "puzzle"));
}
inline std::shared_ptr<minigames::SlidePicture> pictureOf(rt::DisplayObject& scene) {
    return std::dynamic_pointer_cast<minigames::SlidePicture>(levels::resolve(scene, "puz.puzz6"));
}

// Every tile of the lid turned, in order.
template <class P>
void turnTiles(P& p) {
    for (int k = 1; k <= 9; ++k) p.tap("puzzle.r" + std::to_string(k));
}

// The turned tiles swapped until place k shows piece want[k - 1] (0: any piece): for each
// place in turn, the tile holding its piece picked, 100 ms, then the place.
template <class P>
void arrangeTiles(P& p, const minigames::TileSwap& lid, const std::array<int, 9>& want) {
    for (int place = 1; place <= 9; ++place) {
        int piece = want[static_cast<size_t>(place - 1)];
        if (!piece || lid.tile(place) == piece) continue;
        int from = 1;
        // a place already done keeps its piece
        while (from <= 9 && (lid.tile(from) != piece || (from < place && want[static_cast<size_t>(from - 1)]))) ++from;
        if (from > 9) return;
        p.tap("puzzle.r" + std::to_string(from));
        p.wait(100);
        p.tap("puzzle.r" + std::to_string(place));
    }
}

// The clock face: the middle cross in place, the look-alike corners anyhow.
constexpr std::array<int, 9> kClockFace = {0, 2, 0, 4, 5, 6, 0, 8, 0};

// The picture's cells from their start to the picture in seven drags, each from a cell
// straight to another of its row or column (the pieces passed shift back one cell).
constexpr std::pair<int, int> kPictureDrags[] = {{1, 3}, {2, 8}, {4, 6}, {2, 5}, {7, 8}, {9, 3}, {1, 3}};

}  // namespace l4
