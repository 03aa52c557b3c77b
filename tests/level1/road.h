#pragma once
#include "../shell/road.h"
#include "levels/level1/level1.h"

namespace l1 {

// Level 1's road: taps through hit testing, every command kept as a script line.
struct Road : fixtures::Road<level1::Level1> {
    bool ph(int n) const { return flag("ph", n); }
};

// From launch through the title screen and the level select screen into level 1, by taps.
inline void toLevelOne(Road& r) {
    fixtures::toLevel(r, 1);
    r.view("pg1");
}

}  // namespace l1
