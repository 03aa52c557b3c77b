#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "../shell/level_play.h"
#include "levels/common/script.h"
#include "levels/template/template.h"

namespace l3 {

// Level 3 entered from the level select screen by taps, with faults failing the test.
struct Play : fixtures::LevelPlay<levels::TemplateScene> {
    Play() : LevelPlay(3) { EXPECT_EQ(h.view(), "bg1"); }
    // A tap through hit testing on the topmost shown object of that name (a dotted path
    // narrows it: "level3.hit2" is the room's hotspot, not a spot inside a clip), which must
    // be what hit testing reaches there.
    void tap(const std::string& name) {
        std::string why;
        EXPECT_TRUE(h.tap(name, &why)) << why;
        h.settle();
    }
    // A navigation hotspot of the room.
    void hit(int n) { tap("level3.hit" + std::to_string(n)); }
    void back() { tap("backbtn"); }
    void wait(double ms) { h.wait(ms); }
    // The item selected by a tap on its icon, the strip paged to it first.
    void select(int item) {
        while (strip().page() < page(item)) tap("next_inv");
        while (strip().page() > page(item)) tap("prev_inv");
        tap("obj" + std::to_string(item));
    }
    void use(int item, const std::string& target) {
        select(item);
        tap(target);
    }
    int page(int item) { return (strip().refid(item) - 1) / strip().params().perPage; }

    // The pointer pressed on the icon of `item` (its drag starts), moved onto the centre of the
    // object at `path`, or onto a point; and released.
    void press(int item) {
        while (strip().page() < page(item)) tap("next_inv");
        std::string why;
        EXPECT_TRUE(h.down("obj" + std::to_string(item), &why)) << why;
        h.settle();
    }
    void moveTo(const std::string& path) {
        rt::Rect b = at(path)->stageBounds();
        moveTo(rt::Point{b.x + b.w / 2, b.y + b.h / 2});
    }
    void moveTo(rt::Point p) {
        h.move(p.x, p.y);
        h.settle();
    }
    void release() {
        h.up();
        h.settle();
    }
    // The stick dragged onto `path` in one move, and released there.
    void stickOn(const std::string& path) {
        press(14);
        moveTo(path);
        release();
    }

    bool& flag(const std::string& family, int n) { return s->flag(family, n); }
    bool flagSet(const std::string& family, int n) const { return s->flagSet(family, n); }
    bool iconShown(int item) { return icon(item)->visible(); }
    bool holds(int item) { return strip().holds(item); }
    // Picks up items as their pick-up clips would.
    void pick(std::initializer_list<int> items) {
        for (int n : items) {
            auto c = std::make_shared<rt::Clip>();
            c->setName("thing" + std::to_string(n));
            EXPECT_TRUE(strip().addfun(*c)) << n;
        }
    }
    // Nothing follows the pointer and neither proxy of the stick shows.
    bool carriesNothing() {
        return h.rt().stage.dragging() == nullptr && !(*fixtures::need(s->dragTool(14), "the stick")).dragging() &&
               !proxyShown("stick") && !proxyShown("stick1");
    }

private:
    // The proxy on the view shown, and the one the last drag moved (its view may be gone).
    bool proxyShown(const std::string& name) {
        auto here = levels::resolve(*s, name);
        auto last = (*fixtures::need(s->dragTool(14), "the stick")).proxy();
        return (here && here->visible()) || (last && last->name() == name && last->visible());
    }
};

}  // namespace l3
