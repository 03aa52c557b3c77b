#pragma once
// Level 4 played as the binary plays a script: taps, drags and tilts through hit testing,
// virtual time, house ads closed, every command kept as a script line.
#include <string>

#include "../shell/road.h"
#include "levels/template/template.h"

namespace l4 {

struct Road : fixtures::Road<levels::TemplateScene> {
    bool open(int n) const { return flag("open", n); }
    bool pr(int n) const { return flag("pr", n); }

    void hit(int n) { tap("level4.hit" + std::to_string(n)); }
    void back() { tap("backbtn"); }
};

// From launch through the title screen and the level select screen into level 4, by taps.
inline void toLevelFour(Road& r) {
    fixtures::toLevel(r, 4);
    r.view("bg1");
}

}  // namespace l4
