#pragma once
// Level 7 entered from the level select screen by taps, faults failing the test, and the moves
// of its tests through hit testing on virtual time.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "../shell/zoom_play.h"

namespace l7 {

using State = fixtures::ZoomState;

struct Play : fixtures::ZoomPlay {
    // `before`: what the game's random draws follow (the game of pairs' deal) and the like, set
    // before the scene is made; the level then starts (frame 2 and its 0 ms steps).
    explicit Play(std::function<void(play::Harness&)> before = {})
        : ZoomPlay(7, fixtures::strict(), std::move(before)) {}
    bool flag(const std::string& family, int n) const { return s->flagSet(family, n); }
    bool holds(int item) { return strip().holds(item); }
    // Taps on the dials of a lock, turns[k - 1] on dial k.
    void turn(const std::string& lock, std::initializer_list<int> turns) {
        int k = 1;
        for (int t : turns) {
            for (int i = 0; i < t; ++i) tap(lock + ".s" + std::to_string(k));
            ++k;
        }
    }
    // Item 1's panel opened by its icon, and in full view.
    void openPanel() {
        select(1);
        h.wait(500);
    }
    void closePanel() {
        tap("close1");
        h.wait(500);
    }
};

}  // namespace l7
