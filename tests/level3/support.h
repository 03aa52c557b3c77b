#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "../shell/template_play.h"

namespace l3 {

// Level 3 entered from the level select screen by taps, with faults failing the test.
struct Play : fixtures::TemplatePlay {
    Play() : TemplatePlay(3) {}
    // The pointer moved onto the centre of the object at `path`, or onto a point, at once.
    void moveTo(const std::string& path) { moveTo(centre(path)); }
    void moveTo(rt::Point p) {
        h.move(p.x, p.y);
        h.settle();
    }
    // The stick dragged onto `path` in one move, and released there.
    void stickOn(const std::string& path) {
        grab(14);
        moveTo(path);
        release();
    }
    bool flagSet(const std::string& family, int n) const { return s->flagSet(family, n); }
    // Nothing follows the pointer and neither proxy of the stick shows.
    bool carriesNothing() {
        return h.rt().stage.dragging() == nullptr && !(*fixtures::need(s->dragTool(14), "the stick")).dragging() &&
               !proxyShown("stick") && !proxyShown("stick1");
    }

private:
    // The proxy on the view shown, and the one the last drag moved (its view may be gone).
    bool proxyShown(const std::string& name) {
        auto here = levels::resolve(*s, name);
        auto last = (*fixtures::need(s->dragTool(14), "the stick")).proxy();
        return (here && here->visible()) || (last && last->name() == name && last->visible());
    }
};

}  // namespace l3
