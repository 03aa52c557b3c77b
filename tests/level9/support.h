#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../shell/template_play.h"
#include "levels/common/script.h"
#include "levels/template/template.h"

namespace l9 {

// Level 9 entered from the level select screen by taps, its level start run (100 ms after the
// room's entry), with faults failing the test.
struct Play : fixtures::TemplatePlay {
    Play() : TemplatePlay(9) { h.wait(100); }
    int count(const std::string& counter) { return s->counterValue(counter); }
    // Pieces of counter item `item` (17: pieces 17 to 19, 16: pieces 18 to 20) taken.
    void piece(int item, std::initializer_list<int> pieces) {
        for (int k : pieces) {
            auto clip = std::make_shared<rt::Clip>();
            clip->setName("thing" + std::to_string(k));
            EXPECT_TRUE(strip().addpiece(*clip, item)) << item << " " << k;
        }
    }
    // The strip paged to the item's slot by its own steps: a next button that the strip's rule
    // leaves off is passed too.
    void page(int item) override {
        int page = (strip().refid(item) - 1) / strip().params().perPage;
        for (int guard = 0; strip().page() < page && guard < 6; ++guard) strip().movenext_inv();
        for (int guard = 0; strip().page() > page && guard < 6; ++guard) strip().moveprev_inv();
    }
    int selected() { return s->selection().selected(); }
    bool blocked() { return s->child("panel_stop_mc")->visible(); }
    bool nextOn() { return strip().nextEnabled(); }
    bool prevOn() { return strip().prevEnabled(); }
};

}  // namespace l9
