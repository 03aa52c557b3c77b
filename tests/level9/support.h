#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../shell/level_play.h"
#include "levels/common/script.h"
#include "levels/template/template.h"

namespace l9 {

// Level 9 entered from the level select screen by taps, its level start run (100 ms after the
// room's entry), with faults failing the test.
struct Play : fixtures::LevelPlay<levels::TemplateScene> {
    Play() : LevelPlay(9) {
        EXPECT_EQ(h.view(), "bg1");
        h.wait(100);
    }
    // A tap through hit testing on the topmost shown object of that name (a dotted path narrows
    // it), which must be what hit testing reaches there.
    void tap(const std::string& name) {
        std::string why;
        EXPECT_TRUE(h.tap(name, &why)) << why;
        h.settle();
    }
    // The pointer pressed on the object and held: what answers a press has answered.
    void press(const std::string& name) {
        std::string why;
        EXPECT_TRUE(h.down(name, &why)) << why;
        h.settle();
    }
    void hit(int n) { tap("level9.hit" + std::to_string(n)); }
    void back() { tap("back_btn"); }
    void wait(double ms) { h.wait(ms); }
    bool& flag(const std::string& family, int n) { return s->flag(family, n); }
    bool& flag(const std::string& name) { return s->flag(name); }
    int count(const std::string& counter) { return s->counterValue(counter); }
    // Flags set as the road would have set them: "use7", "open21", "gvarr", "l3".
    void set(std::initializer_list<const char*> flags) {
        for (std::string f : flags) {
            size_t d = f.find_first_of("0123456789");
            if (d == std::string::npos) flag(f) = true;
            else flag(f.substr(0, d), std::stoi(f.substr(d))) = true;
        }
    }
    // Items taken as their pick-up clips take them (taken flag, the take's removals, the store).
    void pick(std::initializer_list<int> items) {
        for (int n : items) {
            auto clip = std::make_shared<rt::Clip>();
            clip->setName("thing" + std::to_string(n));
            EXPECT_TRUE(strip().addfun(*clip)) << n;
        }
    }
    // Pieces of counter item `item` (17: pieces 17 to 19, 16: pieces 18 to 20) taken.
    void piece(int item, std::initializer_list<int> pieces) {
        for (int k : pieces) {
            auto clip = std::make_shared<rt::Clip>();
            clip->setName("thing" + std::to_string(k));
            EXPECT_TRUE(strip().addpiece(*clip, item)) << item << " " << k;
        }
    }
    int page(int item) { return (strip().refid(item) - 1) / strip().params().perPage; }
    // The item selected by a press on its icon, the strip paged to it first (a next button
    // that the strip's rule leaves off is passed by its own page steps).
    void select(int item) {
        for (int guard = 0; strip().page() < page(item) && guard < 6; ++guard) strip().movenext_inv();
        for (int guard = 0; strip().page() > page(item) && guard < 6; ++guard) strip().moveprev_inv();
        tap("stobj" + std::to_string(item));
    }
    void use(int item, const std::string& target) {
        select(item);
        tap(target);
    }
    // An item panel opened by its icon, slid in.
    void openPanel(int item) {
        select(item);
        wait(500);
    }
    void closePanel(int panel) {
        tap("close" + std::to_string(panel) + "_mc");
        wait(500);
    }
    int selected() { return s->selection().selected(); }
    bool blocked() { return s->child("panel_stop_mc")->visible(); }
    bool nextOn() { return strip().nextEnabled(); }
    bool prevOn() { return strip().prevEnabled(); }
};

}  // namespace l9
