#pragma once
// The kinds' test scene played through hit testing, and scripts of pointer input run on it
// as the game binary runs them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/script.h"
#include "tests/minigames/kinds_fixture.h"
#include "tests/shell/fixtures.h"

namespace kinds {

struct Play {
    play::Harness h{fixtures::strict([](rt::Registry& r) { registerScene(r); })};
    Scene* s = nullptr;

    Play() {
        h.rt().library.loadFile(layoutFile());
        h.game().playAs(2, "kinds");
        fixtures::enterLevel(h, 2);
        s = Scene::current();
        if (!s) throw std::runtime_error("the kinds' scene did not start");
    }
    // Script lines (the scripted play's commands), each run through hit testing.
    void script(const std::string& lines) {
        std::istringstream in(lines);
        std::ostringstream out, err;
        ASSERT_EQ(play::runScript(h, in, out, err), 0) << err.str() << "\nin:\n" << lines;
    }
    void give(std::initializer_list<int> items) {
        for (int n : items) ASSERT_TRUE(s->strip().addinventory(n)) << "item " << n;
    }
    void enter(const std::string& view) { s->jumpTo(view); }
    bool flag(const std::string& family, int n) const { return s->flagSet(family, n); }
    bool flag(const std::string& name) const { return s->flagSet(name); }
    rt::ObjPtr at(const std::string& path) const { return levels::resolve(*s, path); }
    int frame(const std::string& path) const {
        auto c = std::dynamic_pointer_cast<rt::Clip>(at(path));
        return c ? c->currentFrame() : 0;
    }
    bool shown(const std::string& path) const {
        auto o = at(path);
        return o && o->visible();
    }
    bool iconShown(int item) { return s->strip().icon(item)->visible(); }
    bool holds(int item) { return s->strip().holds(item); }
    const rt::DisplayObject* dragging() { return h.rt().stage.dragging(); }
    std::vector<int> slots() {
        std::vector<int> out;
        for (int k = 1; k <= s->strip().params().slots && !s->strip().isFree(k); ++k)
            out.push_back(s->strip().objectId(k));
        return out;
    }
    int ads() const { return h.ads.count("show interstitial") + h.ads.count("cache interstitial"); }
};

// A dotted path's object on the stage: where its centre lies.
inline std::string centreOf(const rt::DisplayObject& o) {
    rt::Point c = o.stageBounds().centre();
    return std::to_string(c.x) + " " + std::to_string(c.y);
}

}  // namespace kinds
