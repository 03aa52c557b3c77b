#pragma once
// Level 6 entered from the level select screen by taps, faults failing the test, and the moves
// of its tests through hit testing on virtual time.
#include <functional>
#include <string>
#include <utility>

#include "../shell/zoom_play.h"

namespace l6 {

using State = fixtures::ZoomState;

struct Play : fixtures::ZoomPlay {
    // `before`: what the game's random draws follow (the tile picture's shuffle) and the like,
    // set before the scene is made; the level then starts (frame 2 and its 0 ms steps).
    explicit Play(std::function<void(play::Harness&)> before = {}, int fps = 30)
        : ZoomPlay(6, options(fps), std::move(before)) {}
    static play::Harness::Options options(int fps) {
        auto o = fixtures::strict();
        o.fps = fps;
        return o;
    }
    bool flag(const std::string& family, int n) const { return s->flagSet(family, n); }
    bool holds(int item) { return strip().holds(item); }
};

}  // namespace l6
