#pragma once
// Level 3 played as the binary plays a script: level 1's road (taps through hit testing,
// virtual time, house ads closed, every command kept as a script line) with the strip of the
// template and the pointer moves of a drag.
#include <cmath>
#include <sstream>
#include <string>

#include "../level1/road.h"
#include "levels/common/script.h"
#include "levels/level3/level3.h"

namespace l3 {

struct Road : l1::Road {
    level3::Level3* scene() const { return level3::Level3::current(); }
    levels::Strip* strip() const override { return scene() ? &scene()->strip() : nullptr; }
    bool flag(const std::string& family, int n) const { return scene() && scene()->flagSet(family, n); }

    // A navigation hotspot of the room.
    void hit(int n) { tap("level3.hit" + std::to_string(n)); }
    void back() { tap("backbtn"); }

    // A drag of the stick's icon: pressed in the strip, then the pointer moved onto the centre of
    // `spot` (a path from the scene) in one move, then released.
    void drag(int item, const std::string& spot) {
        page(item);
        if (!ok()) return;
        std::string name = "obj" + std::to_string(item), err;
        if (!h.down(name, &err)) return fail(err + " (on view '" + h.view() + "')");
        note("down " + name);
        auto o = levels::resolve(*scene(), spot);
        if (!o) return fail("no " + spot + " on view '" + h.view() + "'");
        rt::Rect b = o->stageBounds();
        long x = std::lround(b.x + b.w / 2), y = std::lround(b.y + b.h / 2);
        h.move(static_cast<double>(x), static_cast<double>(y));
        h.settle();
        note("move " + std::to_string(x) + " " + std::to_string(y));
        h.up();
        h.settle();
        note("up");
        closeAd();
    }
    // Presses on dial k of the lock shown, turns[k - 1] times each.
    void dials(std::initializer_list<int> turns) {
        int k = 1;
        for (int t : turns) {
            for (int i = 0; i < t; ++i) tap("r" + std::to_string(k));
            ++k;
        }
    }
};

// From launch through the title screen and the level select screen into level 3, by taps.
inline void toLevelThree(Road& r) { l1::toLevel(r, 3, 3, "bg1"); }

}  // namespace l3
