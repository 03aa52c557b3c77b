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

// What a case expects of paths from `base`: "cub=3" a frame, "!zss1" hidden, "zss1" shown,
// "place13.i1@1" an alpha.
inline void expectState(const std::vector<std::string>& wants, const std::string& context, rt::DisplayObject* base) {
    for (const std::string& w : wants) {
        bool hidden = w[0] == '!';
        std::string path = hidden ? w.substr(1) : w;
        int frame = 0;
        double alpha = -1;
        if (auto eq = path.find('='); eq != std::string::npos) {
            frame = std::stoi(path.substr(eq + 1));
            path = path.substr(0, eq);
        } else if (auto at = path.find('@'); at != std::string::npos) {
            alpha = std::stod(path.substr(at + 1));
            path = path.substr(0, at);
        }
        auto o = levels::resolve(*base, path);
        ASSERT_TRUE(o) << context << ": no " << path;
        if (frame) {
            auto c = std::dynamic_pointer_cast<rt::Clip>(o);
            ASSERT_TRUE(c) << context << ": " << path << " is no clip";
            EXPECT_EQ(c->currentFrame(), frame) << context << ": " << path;
        } else if (alpha >= 0) {
            EXPECT_DOUBLE_EQ(o->alpha(), alpha) << context << ": " << path;
        } else {
            EXPECT_EQ(o->visible(), !hidden) << context << ": " << path;
        }
    }
}

}  // namespace l9
