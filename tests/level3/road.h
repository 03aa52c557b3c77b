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

    // A drag of an item's icon from the strip straight onto the centre of `spot` (a path from
    // the scene), in small moves as a mouse makes them, released there.
    void drag(int item, const std::string& spot) {
        page(item);
        if (!ok()) return;
        auto o = levels::resolve(*scene(), spot);
        if (!o) return fail("no " + spot + " on view '" + h.view() + "'");
        fixtures::Road<levels::TemplateScene>::drag("obj" + std::to_string(item), o->stageBounds().centre());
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
