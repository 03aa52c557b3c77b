#pragma once
// The zoom level entered from the level select screen, and the moves of its tests, all through
// hit testing on virtual time.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "levels/common/script.h"
#include "tests/shell/fixtures.h"
#include "tests/zoom_level/zoomlevel.h"

namespace zoomlevel {

// What a zoom shows: the hotspots (the first stands for all), the back button, the blocker,
// and the view the picture is at or on its way to.
struct State {
    bool hotspots = true, back = false, blocker = false;
    std::string view = "room";
    bool operator==(const State&) const = default;
    friend void PrintTo(const State& s, std::ostream* os) {
        *os << "{hotspots " << s.hotspots << ", back " << s.back << ", blocker " << s.blocker << ", " << s.view << "}";
    }
};

struct Play {
    play::Harness h;
    levels::ZoomScene* s = nullptr;

    // Faults fail the test unless not `strict`; `started`: on frame 2, its 0 ms steps run.
    explicit Play(int fps = 30, bool strict = true, bool started = true) : h(options(fps, strict)) {
        h.rt().library.loadFile(layoutFile());
        h.game().ownLayout("level6");
        fixtures::enterLevel(h, 6);
        if (started) h.frames(2);
        s = levels::ZoomScene::current();
    }
    static play::Harness::Options options(int fps, bool strict) {
        auto reg = [](rt::Registry& r) { registerLevel(r); };
        play::Harness::Options o = strict ? fixtures::strict(reg) : play::Harness::Options{};
        if (!strict) o.registerMore = reg;
        o.fps = fps;
        return o;
    }

    // A tap through hit testing on the topmost shown object of that name, which must be what
    // hit testing reaches there (or a part of it).
    void tap(const std::string& name) {
        auto o = h.findShown(name);
        ASSERT_TRUE(o) << "no shown " << name;
        auto hit = h.rt().stage.hitTest(o->stageBounds().centre());
        ASSERT_TRUE(hit && (hit == o || o->contains(hit.get())))
            << "a tap on " << name << " reaches " << (hit ? hit->path() : std::string("nothing"));
        h.tap(name);
        h.settle();
    }
    // A tap that something above takes: hit testing reaches something else.
    bool covered(const std::string& name) {
        auto o = h.findShown(name);
        if (!o) return false;
        auto hit = h.rt().stage.hitTest(o->stageBounds().centre());
        rt::Point at = o->stageBounds().centre();
        h.tapAt(at.x, at.y);
        h.settle();
        return hit && hit != o && !o->contains(hit.get());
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

    rt::ObjPtr at(const std::string& path) { return fixtures::need(levels::resolve(*s, path), path); }
    int frame(const std::string& path) {
        return fixtures::need(std::dynamic_pointer_cast<rt::Clip>(levels::resolve(*s, path)), path)->currentFrame();
    }
    bool shown(const std::string& path) { return at(path)->shown(); }
    State state() { return {shown("hit1"), shown("pback_btn"), shown("stop_mc"), h.view()}; }
    bool pictureAt(double x, double y, double scale) {
        auto p = s->zoom().picture();
        auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
        return near(p->x(), x) && near(p->y(), y) && near(p->scaleX(), scale) && near(p->scaleY(), scale);
    }
    std::vector<int> slots() {
        std::vector<int> out;
        for (int k = 1; k <= s->strip().params().slots && !s->strip().isFree(k); ++k)
            out.push_back(s->strip().objectId(k));
        return out;
    }
    int ads() const { return h.ads.count("show interstitial") + h.ads.count("cache interstitial"); }
};

}  // namespace zoomlevel
