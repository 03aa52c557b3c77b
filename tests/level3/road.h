#pragma once
// Level 3 played as the binary plays a script: taps through hit testing, virtual time, house
// ads closed, every command kept as a script line, with the pointer moves of a drag.
#include <cmath>
#include <sstream>
#include <string>

#include "../shell/road.h"
#include "levels/common/script.h"
#include "levels/template/template.h"

namespace l3 {

struct Road : fixtures::Road<levels::TemplateScene> {
    // A navigation hotspot of the room.
    void hit(int n) { tap("level3.hit" + std::to_string(n)); }
    void back() { tap("backbtn"); }

    // A drag of the stick's icon: pressed in the strip, then the pointer moved onto the centre of
    // `spot` (a path from the scene) in one move, then released.
    void drag(int item, const std::string& spot) {
        page(item);
        down("obj" + std::to_string(item));
        if (!ok()) return;
        auto o = levels::resolve(*scene(), spot);
        if (!o) return fail("no " + spot + " on view '" + h.view() + "'");
        move(o->stageBounds().centre());
        up();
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
inline void toLevelThree(Road& r) {
    fixtures::toLevel(r, 3);
    r.view("bg1");
}

}  // namespace l3
