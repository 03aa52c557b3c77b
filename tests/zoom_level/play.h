#pragma once
// The zoom level entered from the level select screen, and the moves of its tests, all through
// hit testing on virtual time.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/shell/level_play.h"
#include "tests/zoom_level/zoomlevel.h"

namespace zoomlevel {

// What a zoom shows: the hotspots (the first stands for all), the back button, the blocker,
// and the view the picture is at or on its way to.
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
    // Faults fail the test unless not `strict`; `started`: on frame 2, its 0 ms steps run.
    explicit Play(int fps = 30, bool strict = true, bool started = true)
        : LevelPlay(6, options(fps, strict), [](play::Harness& h) {
              h.rt().library.loadFile(layoutFile());
              h.game().ownLayout("level6");
          }) {
        if (started) h.frames(2);
    }
    static play::Harness::Options options(int fps, bool strict) {
        auto reg = [](rt::Registry& r) { registerLevel(r); };
        play::Harness::Options o = strict ? fixtures::strict(reg) : play::Harness::Options{};
        o.registerMore = reg;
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
    // Into a place, a tap on each name, and back.
    void take(int place, const std::vector<std::string>& names) {
        zoomTo(place);
        for (auto& n : names) tap(n);
        back();
    }
    // Item n selected, then the target pressed.
    void use(int n, const std::string& target) {
        tap("stobj" + std::to_string(n));
        tap(target);
    }

    State state() { return {shown("hit1"), shown("pback_btn"), shown("stop_mc"), h.view()}; }
    bool pictureAt(double x, double y, double scale) {
        auto p = s->zoom().picture();
        auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
        return near(p->x(), x) && near(p->y(), y) && near(p->scaleX(), scale) && near(p->scaleY(), scale);
    }
};

}  // namespace zoomlevel
