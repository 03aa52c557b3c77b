#pragma once
// Level 6 played as the binary plays a script: taps through hit testing, virtual time, house
// ads closed, every command kept as a script line.
#include <string>

#include "../shell/zoom_road.h"
#include "minigames/tileswap.h"

namespace l6 {

struct Road : fixtures::ZoomRoad {
    // The game's own random draws (the tile picture's shuffle) from this seed on.
    void seed(uint64_t n) {
        h.seed(n);
        note("seed " + std::to_string(n));
    }
    // The tile picture put in order, as a player reads it: each tile in turn gets its own
    // piece from the tile that shows it.
    void tiles() {
        auto board =
            scene() ? std::dynamic_pointer_cast<minigames::TileSwap>(levels::resolve(*scene(), "baseImage.puzx.wisol2"))
                    : nullptr;
        if (!board) return fail("no tile picture");
        for (int k = 1; k <= 9 && ok() && !board->solved(); ++k) {
            if (board->tile(k) == k) continue;
            int from = k + 1;
            while (from <= 9 && board->tile(from) != k) ++from;
            tap("wisol2.s" + std::to_string(k));
            tap("wisol2.s" + std::to_string(from));
        }
        check(board->solved(), "the tile picture in order");
    }
};

}  // namespace l6
