#pragma once
#include <gtest/gtest.h>

#include <string>

#include "../shell/fixtures.h"
#include "levels/level1/level1.h"

namespace l1 {

// Level 1 entered from the level select screen by taps, with faults failing the test.
struct Play {
    play::Harness h{fixtures::strict()};
    level1::Level1* s = nullptr;

    Play() {
        fixtures::enterLevel(h, 1);
        s = fixtures::need(level1::Level1::current(), "level 1's scene");
        EXPECT_EQ(h.view(), "pg1");
    }
    // A tap through hit testing; false when nothing of that name is shown.
    bool tap(const std::string& name) {
        bool ok = h.tap(name);
        h.settle();
        return ok;
    }
    std::string view() const { return h.view(); }
    bool& ph(int n) { return s->flag("ph", n); }
    void go(const std::string& label) {
        s->jumpTo(label);
        h.settle();
    }
    bool backShown() { return h.findShown("back_btn") != nullptr; }
    levels::Strip& strip() { return s->strip(); }
    // The strip's icon of item n; a missing one fails the test.
    rt::ClipPtr icon(int n) { return fixtures::need(strip().icon(n), "icon of item " + std::to_string(n)); }
    // Picks up item n as its pick-up clip would.
    void pick(int n) {
        auto clip = std::make_shared<rt::Clip>();
        clip->setName("object" + std::to_string(n));
        s->addfun(*clip);
    }
    void pickAll(std::initializer_list<int> items) {
        for (int n : items) pick(n);
    }
    // Items in slots 1.. up to the first empty one.
    std::vector<int> slots() {
        std::vector<int> out;
        for (int k = 1; k <= strip().params().slots && !strip().isFree(k); ++k) out.push_back(strip().objectId(k));
        return out;
    }
    void request(int k) { s->flag("mi", k) = true; }
};

}  // namespace l1
