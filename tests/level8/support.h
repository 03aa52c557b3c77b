#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../shell/template_play.h"

namespace l8 {

// Level 8 entered from the level select screen by taps, with faults failing the test.
struct Play : fixtures::TemplatePlay {
    Play() : TemplatePlay(8) {}
    // Flags set as the road would have set them: "h22", "t5" (families), "c5", "bvar2" (flags of
    // their own).
    void set(std::initializer_list<const char*> flags) {
        for (std::string f : flags) {
            size_t d = f.find_first_of("0123456789");
            if (f[0] == 'h' || f[0] == 't') flag(f.substr(0, d), std::stoi(f.substr(d))) = true;
            else flag(f) = true;
        }
    }
    int selected() { return s->selection().selected(); }
    // The items whose shown icons show the selection mark (a used item's icon goes hidden with
    // its mark).
    std::vector<int> marked() {
        std::vector<int> out;
        for (int n = 1; n <= 33; ++n)
            if (icon(n)->visible() && icon(n)->alpha() < 1) out.push_back(n);
        return out;
    }
};

}  // namespace l8
