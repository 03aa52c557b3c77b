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

    // Presses on dial k of the lock shown, turns[k - 1] times each.
    void dials(std::initializer_list<int> turns) { turn("r", turns); }
};

// From launch through the title screen and the level select screen into level 3, by taps.
inline void toLevelThree(Road& r) {
    fixtures::toLevel(r, 3);
    r.view("bg1");
}

}  // namespace l3
