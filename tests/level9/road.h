#pragma once
#include <string>
#include <vector>

#include "../shell/road.h"
#include "levels/template/template.h"
#include "minigames/tileswap.h"

namespace l9 {

// Level 9's road: taps, tilts and rubbings through hit testing, every command kept as a script
// line.
struct Road : fixtures::Road<levels::TemplateScene> {
    bool used(int n) const { return flag("use", n); }
    bool taken(int n) const { return flag("th", n); }

    void hit(int n) { tap("level9.hit" + std::to_string(n)); }
    void back() { tap("back_btn"); }
    // Pick-ups, one tap each.
    void take(std::initializer_list<const char*> clips) {
        for (const char* c : clips) tap(c);
    }
    // A held tool taken by a press, rubbed to and fro over the area in `moves` small moves (each
    // touching it), then let go of.
    void rub(const std::string& tool, const std::string& area, int moves) {
        down(tool);
        rt::Point c = centre(area);
        for (int k = 0; k < moves && ok(); ++k) move({c.x + (k % 2 ? 12 : -12), c.y + (k % 3) * 4 - 4});
        up();
    }
    // The picture puzzle solved as it lies: each tested tile given its own piece, by a swap with
    // the tile that shows it (the sky goes anywhere among tiles 1, 4, 5 and 8).
    void solvePicture(const std::string& game) {
        if (!ok()) return;
        auto puzzle = std::dynamic_pointer_cast<minigames::TileSwap>(h.findShown(game));
        if (!puzzle) return fail("no picture puzzle " + game);
        for (int k = 1; k <= 20 && ok(); ++k) {
            if (k == 1 || k == 4 || k == 5 || k == 8 || puzzle->tile(k) == k) continue;
            int from = 0;
            for (int j = 1; j <= 20; ++j)
                if (puzzle->tile(j) == k) from = j;
            tap(game + ".r" + std::to_string(from));
            tap(game + ".r" + std::to_string(k));
        }
    }
};

// From launch through the title screen and the level select screen into level 9, by taps; its
// level start 100 ms after the room shows.
inline void toLevelNine(Road& r) {
    fixtures::toLevel(r, 9);
    r.wait(100);
    r.view("bg1");
}

}  // namespace l9
