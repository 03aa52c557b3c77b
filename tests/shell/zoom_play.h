#pragma once
// A level of the pan-and-zoom scene entered from the level select screen, and the moves of its
// tests, all through hit testing on virtual time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "level_play.h"
#include "levels/template/zoomscene.h"

namespace fixtures {

// What a zoom shows: the room's hotspots (the first stands for all), the back button, the
// blocker, and the view the picture is at or on its way to.
struct ZoomState {
    bool hotspots = true, back = false, blocker = false;
    std::string view = "room";
    ZoomState() = default;
    ZoomState(bool h, bool b, bool k, std::string v) : hotspots(h), back(b), blocker(k), view(std::move(v)) {}
    bool operator==(const ZoomState&) const = default;
    friend void PrintTo(const ZoomState& s, std::ostream* os) {
        *os << "{hotspots " << s.hotspots << ", back " << s.back << ", blocker " << s.blocker << ", " << s.view << "}";
    }
};

struct ZoomPlay : LevelPlay<levels::ZoomScene> {
    // `started`: on frame 2, with its 0 ms steps run (the level start).
    ZoomPlay(int level, play::Harness::Options o, std::function<void(play::Harness&)> before, bool started = true)
        : LevelPlay(level, std::move(o), std::move(before)) {
        if (started) h.frames(2);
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

    ZoomState state() { return {shown("hit1"), shown("pback_btn"), shown("stop_mc"), h.view()}; }
    bool pictureAt(double x, double y, double scale) {
        auto p = s->zoom().picture();
        auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
        return near(p->x(), x) && near(p->y(), y) && near(p->scaleX(), scale) && near(p->scaleY(), scale);
    }
    // The picture where a zoom onto hotspot n at factor f puts it.
    bool pictureOn(int n, double f) {
        auto spot = at("hit" + std::to_string(n));
        levels::Placement want = s->zoom().pcenterOn2(spot->x(), spot->y(), f);
        return pictureAt(want.x, want.y, f);
    }
};

}  // namespace fixtures
