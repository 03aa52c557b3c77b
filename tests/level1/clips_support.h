#pragma once
// Helpers for the tests of level 1's timeline clips, panels and item sets.
#include <string>

#include "levels/level1/clips.h"
#include "support.h"

namespace l1 {

struct Clips : Play {
    // The shown clip or object at a dotted path from the scene.
    rt::ObjPtr at(const std::string& path) { return levels::resolve(*s, path); }
    // The same, for a test that goes on to use it: a missing one fails the test.
    rt::ObjPtr obj(const std::string& path) { return fixtures::need(at(path), "'" + path + "'"); }
    rt::ClipPtr clip(const std::string& path) { return std::dynamic_pointer_cast<rt::Clip>(at(path)); }
    int frame(const std::string& path) {
        auto c = clip(path);
        return c ? c->currentFrame() : 0;
    }
    // Shown on the stage: it and every parent visible.
    bool shown(const std::string& path) {
        auto o = at(path);
        return o && o->onStage() && o->shown();
    }
    // A press on the centre of an object, through hit testing.
    void press(const rt::ObjPtr& o) {
        ASSERT_TRUE(o);
        auto c = o->stageBounds().centre();
        h.tapAt(c.x, c.y);
        h.settle();
    }
    void press(const std::string& path) { press(at(path)); }
    // The icon's select handler, as a tap on it would run it (icons of later pages are out of view).
    void select(int n) { s->selection().select(n); }
    void pickCandle(int k) {
        auto c = std::make_shared<rt::Clip>();
        c->setName("candle" + std::to_string(k));
        s->addcandle(*c);
    }
    bool& n(int k) { return s->flag("n", k); }
    bool held(int item) { return strip().holds(item); }
    bool iconShown(int item) { return icon(item)->visible(); }
    int ads() {
        int k = 0;
        for (auto& c : h.ads.calls) k += c.find("interstitial") != std::string::npos;
        return k;
    }
    // Enters a close-up the way its room's hotspot would (back button shown, back destination set).
    void enter(const std::string& view, const std::string& room) {
        go(view);
        s->backButton().show();
        s->backDestination().opened(room);
    }
};

}  // namespace l1
