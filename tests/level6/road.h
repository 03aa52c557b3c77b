#pragma once
// Level 6 played as the binary plays a script: taps through hit testing, virtual time, house
// ads closed, every command kept as a script line.
#include <initializer_list>
#include <string>

#include "../shell/road.h"
#include "levels/template/zoomscene.h"
#include "minigames/tileswap.h"

namespace l6 {

struct Road : fixtures::Road<levels::ZoomScene> {
    // The game's own random draws (the tile picture's shuffle) from this seed on.
    void seed(uint64_t n) {
        h.seed(n);
        note("seed " + std::to_string(n));
    }
    // Onto a place and in full view of it (its zoom in takes 1000 ms); back out (500 ms).
    void zoomTo(int n) {
        tap("hit" + std::to_string(n));
        wait(1000);
        view("hit" + std::to_string(n));
    }
    void back() {
        tap("pback_btn");
        wait(500);
        view("room");
    }
    // The strip paged to the item's icon, which is pressed; then the target.
    void select(int item) {
        page(item);
        tap("stobj" + std::to_string(item));
    }
    void use(int item, const std::string& target) {
        select(item);
        tap(target);
    }
    // Presses on dial k of the dial lock, turns[k - 1] times each.
    void dials(std::initializer_list<int> turns) {
        int k = 1;
        for (int t : turns) {
            for (int i = 0; i < t; ++i) tap("wisol1.s" + std::to_string(k));
            ++k;
        }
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
