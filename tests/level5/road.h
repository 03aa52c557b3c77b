#pragma once
#include <initializer_list>
#include <string>

#include "../shell/road.h"
#include "levels/template/template.h"

namespace l5 {

// Level 5's road: taps and drags through hit testing, every command kept as a script line.
struct Road : fixtures::Road<levels::TemplateScene> {
    bool open(int n) const { return flag("open", n); }
    int counter(const std::string& name) const { return scene() ? scene()->counterValue(name) : 0; }

    // A navigation hotspot of the room, or a cell slot of "z3" (the scene's own "hit<n>").
    void hit(int n) { tap("level5.hit" + std::to_string(n)); }
    void back() { tap("backbtn"); }
    // Dial k of the lock shown pressed presses[k - 1] times.
    void dials(std::initializer_list<int> presses) { turn("r", presses); }
    // A drag tool's icon dragged until its proxy's `hit` covers `spot` (paths from the scene).
    void dragOnto(int item, const std::string& proxy, const std::string& spot) {
        page(item);
        if (!ok()) return;
        auto* s = scene();
        auto p = levels::resolve(*s, proxy), tip = levels::resolve(*s, proxy + ".hit"), at = levels::resolve(*s, spot);
        if (!p || !tip || !at) return fail("no " + proxy + " or " + spot + " on view '" + h.view() + "'");
        rt::Point t = tip->stageBounds().centre(), c = p->stageBounds().centre(), to = at->stageBounds().centre();
        drag("obj" + std::to_string(item), {to.x - (t.x - c.x), to.y - (t.y - c.y)});
    }
};

// From launch through the title screen and the level select screen into level 5, by taps.
inline void toLevelFive(Road& r) {
    fixtures::toLevel(r, 5);
    r.view("bg1");
}

}  // namespace l5
