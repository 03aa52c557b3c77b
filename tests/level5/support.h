#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../shell/level_play.h"
#include "levels/common/script.h"
#include "levels/template/template.h"

namespace l5 {

// Level 5 entered from the level select screen by taps, with faults failing the test.
struct Play : fixtures::LevelPlay<levels::TemplateScene> {
    Play() : LevelPlay(5) { EXPECT_EQ(h.view(), "bg1"); }
    // A tap through hit testing on the topmost shown object of that name (a dotted path
    // narrows it: "level5.hit2" is the scene's own, not a spot inside a clip), which must be
    // what hit testing reaches there.
    void tap(const std::string& name) {
        std::string why;
        EXPECT_TRUE(h.tap(name, &why)) << why;
        h.settle();
    }
    // A navigation hotspot of the room, or a cell slot of "z3".
    void hit(int n) { tap("level5.hit" + std::to_string(n)); }
    void back() { tap("backbtn"); }
    bool& flag(const std::string& family, int n) { return s->flag(family, n); }
    int count(const std::string& counter) const { return s->counterValue(counter); }
    // Picks up items as their pick-up clips would.
    void pick(std::initializer_list<int> items) {
        for (int n : items) {
            auto clip = std::make_shared<rt::Clip>();
            clip->setName("thing" + std::to_string(n));
            EXPECT_TRUE(strip().addfun(*clip)) << n;
        }
    }
    // The item's icon tapped (the strip paged to it first).
    void select(int item) {
        while (strip().page() < page(item)) tap("next_inv");
        while (strip().page() > page(item)) tap("prev_inv");
        tap("obj" + std::to_string(item));
    }
    int page(int item) { return (strip().refid(item) - 1) / strip().params().perPage; }
    void use(int item, const std::string& target) {
        select(item);
        tap(target);
    }
    int selected() { return s->selection().selected(); }
    // The drag tool's icon pressed, the pointer moved `moves` times 10 units to the left along
    // row y (from where the press landed, or from x), and released.
    void rub(int item, int moves, double y = 200) {
        std::string why;
        ASSERT_TRUE(h.down("obj" + std::to_string(item), &why)) << why;
        h.settle();
        rt::Point at = h.rt().stage.pointer();
        for (int i = 1; i <= moves; ++i) h.move(at.x - 10 * i, y);
        h.up();
        h.settle();
    }
    // The drag tool's icon dragged in small moves until its proxy's `hit` covers `spot`.
    void dragOnto(int item, const std::string& proxy, const std::string& spot) {
        rt::Point t = at(proxy + ".hit")->stageBounds().centre(), c = at(proxy)->stageBounds().centre(),
                  to = at(spot)->stageBounds().centre();
        std::string why;
        EXPECT_TRUE(h.drag("obj" + std::to_string(item), to.x - (t.x - c.x), to.y - (t.y - c.y), &why)) << why;
        h.settle();
    }
    std::vector<std::string> stack() { return s->backStack().stack(); }
};

}  // namespace l5
