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

// What a case expects of paths from `base`: "gbox1_mc=4" a frame, "!aobj23_mc" hidden,
// "aobj23_mc" shown, "place13.i1@1" an alpha.
inline void expectState(const std::vector<std::string>& wants, const std::string& context, rt::DisplayObject* base) {
    for (const std::string& w : wants) {
        bool hidden = w[0] == '!';
        std::string path = hidden ? w.substr(1) : w;
        int frame = 0;
        double alpha = -1;
        if (auto eq = path.find('='); eq != std::string::npos) {
            frame = std::stoi(path.substr(eq + 1));
            path = path.substr(0, eq);
        } else if (auto at = path.find('@'); at != std::string::npos) {
            alpha = std::stod(path.substr(at + 1));
            path = path.substr(0, at);
        }
        auto o = levels::resolve(*base, path);
        ASSERT_TRUE(o) << context << ": no " << path;
        if (frame) {
            auto c = std::dynamic_pointer_cast<rt::Clip>(o);
            ASSERT_TRUE(c) << context << ": " << path << " is no clip";
            EXPECT_EQ(c->currentFrame(), frame) << context << ": " << path;
        } else if (alpha >= 0) {
            EXPECT_DOUBLE_EQ(o->alpha(), alpha) << context << ": " << path;
        } else {
            EXPECT_EQ(o->visible(), !hidden) << context << ": " << path;
        }
    }
}

}  // namespace fixtures
