#pragma once
#include <gtest/gtest.h>

#include <string>

#include "../shell/level_play.h"
#include "levels/level1/level1.h"

namespace l1 {

// Level 1 entered from the level select screen by taps, with faults failing the test.
struct Play : fixtures::LevelPlay<level1::Level1> {
    Play() : LevelPlay(1) { EXPECT_EQ(h.view(), "pg1"); }
    // A tap through hit testing; false when nothing of that name is shown.
    bool tap(const std::string& name) {
        bool ok = h.tap(name);
        h.settle();
        return ok;
    }
    bool& ph(int n) { return s->flag("ph", n); }
    bool backShown() { return h.findShown("back_btn") != nullptr; }
    // Picks up item n as its pick-up clip would.
    void pick(int n) {
        auto clip = std::make_shared<rt::Clip>();
        clip->setName("object" + std::to_string(n));
        s->addfun(*clip);
    }
    void pickAll(std::initializer_list<int> items) {
        for (int n : items) pick(n);
    }
    void request(int k) { s->flag("mi", k) = true; }
};

}  // namespace l1
