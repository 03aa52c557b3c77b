#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures.h"
#include "levels/common/script.h"
#include "levels/common/strip.h"

namespace fixtures {

// A level scene entered from the level select screen by taps, with faults failing the test
// (or as the options say; `before` runs first, such as a test level's layout put in place).
template <class Scene>
struct LevelPlay {
    play::Harness h;
    Scene* s = nullptr;

    explicit LevelPlay(int level, play::Harness::Options o = strict(), std::function<void(play::Harness&)> before = {})
        : h(std::move(o)) {
        if (before) before(h);
        enterLevel(h, level);
        s = need(Scene::current(), "the scene of level " + std::to_string(level));
    }
    std::string view() const { return h.view(); }
    void go(const std::string& label) {
        s->jumpTo(label);
        h.settle();
    }
    levels::Strip& strip() { return s->strip(); }
    // The object at a dotted path from the scene; a missing one fails the test.
    rt::ObjPtr at(const std::string& path) { return need(levels::resolve(*s, path), path); }
    rt::ClipPtr clip(const std::string& path) {
        return need(std::dynamic_pointer_cast<rt::Clip>(levels::resolve(*s, path)), "clip " + path);
    }
    int frame(const std::string& path) { return clip(path)->currentFrame(); }
    // Shown: the object and everything above it visible.
    bool shown(const std::string& path) {
        for (rt::DisplayObject* o = at(path).get(); o; o = o->parent())
            if (!o->visible()) return false;
        return true;
    }
    // Interstitials asked for, shown or cached.
    int ads() const { return h.ads.count("show interstitial") + h.ads.count("cache interstitial"); }
    // The strip's icon of item n; a missing one fails the test.
    rt::ClipPtr icon(int n) { return need(strip().icon(n), "icon of item " + std::to_string(n)); }
    // Items in slots 1.. up to the first empty one.
    std::vector<int> slots() {
        std::vector<int> out;
        for (int k = 1; k <= strip().params().slots && !strip().isFree(k); ++k) out.push_back(strip().objectId(k));
        return out;
    }
};

}  // namespace fixtures
