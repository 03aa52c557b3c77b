#pragma once
// The zoom level entered from the level select screen, and the moves of its tests, all through
// hit testing on virtual time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shell/zoom_play.h"
#include "tests/zoom_level/zoomlevel.h"

namespace zoomlevel {

using State = fixtures::ZoomState;

struct Play : fixtures::ZoomPlay {
    // Faults fail the test unless not `strict`; `started`: on frame 2, its 0 ms steps run.
    explicit Play(int fps = 30, bool strict = true, bool started = true)
        : ZoomPlay(
              6, options(fps, strict),
              [](play::Harness& h) {
                  h.rt().library.loadFile(layoutFile());
                  h.game().playAs(6, "zoomlevel");
              },
              started) {}
    static play::Harness::Options options(int fps, bool strict) {
        auto reg = [](rt::Registry& r) { registerLevel(r); };
        play::Harness::Options o = strict ? fixtures::strict(reg) : play::Harness::Options{};
        o.registerMore = reg;
        o.fps = fps;
        return o;
    }
    // Into a place, a tap on each name, and back.
    void take(int place, const std::vector<std::string>& names) {
        zoomTo(place);
        for (auto& n : names) tap(n);
        back();
    }
};

}  // namespace zoomlevel
