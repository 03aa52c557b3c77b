#pragma once
// Level 6 entered from the level select screen by taps, faults failing the test, and the moves
// of its tests through hit testing on virtual time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>

#include "../shell/level_play.h"
#include "levels/template/zoomscene.h"

namespace l6 {

// What a zoom shows: the room's hotspots (the first stands for all), the back button, the
// blocker, and the view the picture is at or on its way to.
struct State {
    bool hotspots = true, back = false, blocker = false;
    std::string view = "room";
    State() = default;
    State(bool h, bool b, bool k, std::string v) : hotspots(h), back(b), blocker(k), view(std::move(v)) {}
    bool operator==(const State&) const = default;
    friend void PrintTo(const State& s, std::ostream* os) {
        *os << "{hotspots " << s.hotspots << ", back " << s.back << ", blocker " << s.blocker << ", " << s.view << "}";
    }
};

struct Play : fixtures::LevelPlay<levels::ZoomScene> {
    // `before`: what the game's random draws follow (the tile picture's shuffle) and the like,
    // set before the scene is made; the level then starts (frame 2 and its 0 ms steps).
    explicit Play(std::function<void(play::Harness&)> before = {}, int fps = 30)
        : LevelPlay(6, options(fps), std::move(before)) {
        h.frames(2);
    }
    static play::Harness::Options options(int fps) {
        auto o = fixtures::strict();
        o.fps = fps;
        return o;
    }

    // A tap that hit testing must bring to the named object (or a part of it).
    void tap(const std::string& name) {
        std::string why;
        ASSERT_TRUE(h.tap(name, &why)) << why;
        h.settle();
    }
    // A tap on a shown object that something above it takes.
    bool covered(const std::string& name) {
        auto o = h.findShown(name);
        rt::Point at;
        if (!o || h.pressPoint(name, at)) return false;
        at = o->stageBounds().centre();
        h.tapAt(at.x, at.y);
        h.settle();
        return true;
    }
    // Onto a place and in full view of it; back out to the room.
    void zoomTo(int n) {
        tap("hit" + std::to_string(n));
        h.wait(1000);
    }
    void back() {
        tap("pback_btn");
        h.wait(500);
    }
    // The item selected by a tap on its icon, the strip paged to it first; then used.
    void select(int item) {
        for (int guard = 0; strip().page() < page(item) && guard < 6; ++guard) tap("next_inv");
        for (int guard = 0; strip().page() > page(item) && guard < 6; ++guard) tap("prev_inv");
        tap("stobj" + std::to_string(item));
    }
    void use(int item, const std::string& target) {
        select(item);
        tap(target);
    }
    int page(int item) { return (strip().refid(item) - 1) / strip().params().perPage; }
    // Items stored as their pick-up clips would store them.
    void pick(std::initializer_list<int> items) {
        for (int n : items) {
            auto c = std::make_shared<rt::Clip>();
            c->setName("thing" + std::to_string(n));
            EXPECT_TRUE(strip().addfun(*c)) << n;
        }
    }
    bool flag(const std::string& family, int n) const { return s->flagSet(family, n); }
    bool holds(int item) { return strip().holds(item); }

    State state() { return {shown("hit1"), shown("pback_btn"), shown("stop_mc"), h.view()}; }
    // The picture where a zoom onto hotspot n at factor f puts it.
    bool pictureOn(int n, double f) {
        auto spot = at("hit" + std::to_string(n));
        levels::Placement want = s->zoom().pcenterOn2(spot->x(), spot->y(), f);
        auto p = s->zoom().picture();
        auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
        return near(p->x(), want.x) && near(p->y(), want.y) && near(p->scaleX(), f) && near(p->scaleY(), f);
    }
};

}  // namespace l6
