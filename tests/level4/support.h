#pragma once
#include <gtest/gtest.h>

#include "../shell/template_play.h"

namespace l4 {

// Level 4 entered from the level select screen by taps, with faults failing the test.
struct Play : fixtures::TemplatePlay {
    Play() : TemplatePlay(4) {}
};

}  // namespace l4
