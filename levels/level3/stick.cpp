// The stick, item 14: dragged over the candle of "z20" or, once the pentagram's places are
// filled, over its four points on "z19". The whole proxy touches. After the fifth of these
// touches (the candle and the four points, in either order) the stick leaves the strip.
#include <string>

#include "levels/level3/level3.h"

namespace level3 {

using namespace levels;
using minigames::DragTool;
using minigames::TouchTargets;

namespace {

// `freefn1`, after every touch; no once guard (the strip removes an item only once)
Cond allFiveTouched() { return Cond{allOn("s", 1, 4), on("s", 6)}; }

TouchTargets::Target point(int k) {
    std::string n = std::to_string(k);
    return {.spot = "circle.hit" + n,
            .acts = {act::set({"s", k}), act::frame(2, "circle.e" + n)},
            .parkAt = kParked,
            .then = {{0, {}, {act::op("openfn2")}}}};
}

}  // namespace

// The candle keeps the stick on the pointer; 200 ms later it starts to burn if its view is still
// shown, and 500 ms after the touch the drag ends: the stick hidden, its icon back if it is held.
TouchTargets::Row candleTouch() {
    return {.targets = {{.spot = "candle.r1hit",
                         .acts = {act::set({"s", 6})},
                         .end = TouchTargets::End::Hold,
                         .holdMs = 500,
                         .then = {{200, shown("z20"), {act::frame(2, "candle")}}}}},
            .useUpWhen = allFiveTouched()};
}

// The points in order, the first that touches: its marker kindles, the spot moves out of reach,
// the drag ends, then the pentagram's check.
TouchTargets::Row pointTouches() {
    return {.targets = {point(1), point(2), point(3), point(4)}, .useUpWhen = allFiveTouched()};
}

DragTool::Row stickRow(minigames::DragTests* candle, minigames::DragTests* points) {
    return {
        .item = 14,
        .press = "dragf1",
        .uses = {{.when = shown("z20"), .proxy = "stick", .hit = "", .move = "movefn8", .up = "upfn8", .tests = candle},
                 {.when = {shown("z19"), on("s", 5)},
                  .proxy = "stick1",
                  .hit = "",
                  .move = "movefn2",
                  .up = "upfn2",
                  .tests = points}}};
}

}  // namespace level3
