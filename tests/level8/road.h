#pragma once
#include "../shell/road.h"
#include "levels/template/template.h"

namespace l8 {

// Level 8's road: taps through hit testing, every command kept as a script line.
struct Road : fixtures::Road<levels::TemplateScene> {
    bool used(int n) const { return flag("h", n); }
    bool taken(int n) const { return flag("t", n); }

    void hit(int n) { tap("level8.hit" + std::to_string(n)); }
    void back() { tap("bck_btn"); }
    // Into the other room by its arrow.
    void toParlour() { tap("forw_btn"); }
    void toHall() { tap("prev_btn"); }
    // Pick-ups, one tap each.
    void take(std::initializer_list<int> items) {
        for (int n : items) tap("sobj" + std::to_string(n) + "_mc");
    }
};

// From launch through the title screen and the level select screen into level 8, by taps.
inline void toLevelEight(Road& r) {
    fixtures::toLevel(r, 8);
    r.view("s1");
}

}  // namespace l8
