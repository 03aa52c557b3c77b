#pragma once
#include "../shell/road.h"
#include "levels/template/template.h"

namespace l2 {

// Level 2's road: taps, drags and rubs through hit testing, every command kept as a script line.
struct Road : fixtures::Road<levels::TemplateScene> {
    bool open(int n) const { return flag("open", n); }
    bool pr(int n) const { return flag("pr", n); }

    void hit(int n) { tap("level2.hit" + std::to_string(n)); }
    void back() { tap("backbtn"); }
    // A drag tool's icon pressed and held: its proxy follows the pointer.
    void grab(int item) {
        page(item);
        down("obj" + std::to_string(item));
    }
    // With a drag running, the pointer moved to where the proxy's `hit` covers `spot`.
    void tipOver(const std::string& proxy, const std::string& spot) {
        if (!ok()) return;
        rt::Point tip = centre(proxy + ".hit"), at = h.rt().stage.pointer(), to = centre(spot);
        move({to.x - (tip.x - at.x), to.y - (tip.y - at.y)});
    }
    // A finger's rub: a press on the spot, a move over it, the release.
    void rub(const std::string& spot) {
        rt::Point c = centre(spot);
        down(spot);
        move({c.x + 10, c.y + 5});
        up();
    }
};

// The picture lock's sixteen tiles from their scrambled start to the picture.
inline void solvePicture(Road& r) { r.turn("puzzle.r", {1, 0, 15, 8, 12, 14, 14, 2, 14, 0, 0, 0, 2, 14, 1, 15}); }

}  // namespace l2
