#pragma once
#include <gtest/gtest.h>

#include <string>

#include "../shell/template_play.h"

namespace l5 {

// Level 5 entered from the level select screen by taps, with faults failing the test.
struct Play : fixtures::TemplatePlay {
    Play() : TemplatePlay(5) {}
    int count(const std::string& counter) const { return s->counterValue(counter); }
    int selected() { return s->selection().selected(); }
    // The drag tool's icon pressed, the pointer moved `moves` times 10 units to the left along
    // row y (from where the press landed), and released.
    void rub(int item, int moves, double y = 200) {
        std::string why;
        ASSERT_TRUE(h.down(iconName(item), &why)) << why;
        h.settle();
        rt::Point at = h.rt().stage.pointer();
        for (int i = 1; i <= moves; ++i) h.move(at.x - 10 * i, y);
        h.up();
        h.settle();
    }
    // The drag tool's icon dragged in small moves until its proxy's `hit` covers `spot`.
    void dragOnto(int item, const std::string& proxy, const std::string& spot) {
        rt::Point t = centre(proxy + ".hit"), c = centre(proxy), to = centre(spot);
        std::string why;
        EXPECT_TRUE(h.drag(iconName(item), to.x - (t.x - c.x), to.y - (t.y - c.y), &why)) << why;
        h.settle();
    }
};

}  // namespace l5
