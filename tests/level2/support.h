#pragma once
#include <gtest/gtest.h>

#include <string>

#include "../shell/template_play.h"

namespace l2 {

// Level 2 entered from the level select screen by taps, with faults failing the test.
struct Play : fixtures::TemplatePlay {
    Play() : TemplatePlay(2) {}
    // With a drag running, the pointer moved to where the dragged proxy's `hit` covers `spot`.
    void tipOver(const std::string& proxy, const std::string& spot) {
        rt::Point tip = centre(proxy + ".hit"), pointer = h.rt().stage.pointer(), to = centre(spot);
        h.move(to.x - (tip.x - pointer.x), to.y - (tip.y - pointer.y));
    }
};

}  // namespace l2
