#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../shell/level_play.h"
#include "levels/common/script.h"
#include "levels/template/template.h"

namespace l2 {

// Level 2 entered from the level select screen by taps, with faults failing the test.
struct Play : fixtures::LevelPlay<levels::TemplateScene> {
    Play() : LevelPlay(2) { EXPECT_EQ(h.view(), "bg1"); }
    // A tap through hit testing on the topmost shown object of that name (a dotted path
    // narrows it: "level2.hit2" is the room's hotspot, not a spot inside a clip), which must
    // be what hit testing reaches there.
    void tap(const std::string& name) {
        std::string why;
        EXPECT_TRUE(h.tap(name, &why)) << why;
        h.settle();
    }
    // A navigation hotspot of the room.
    void hit(int n) { tap("level2.hit" + std::to_string(n)); }
    void back() { tap("backbtn"); }
    bool& flag(const std::string& family, int n) { return s->flag(family, n); }
    bool& flag(const std::string& name) { return s->flag(name); }
    rt::ObjPtr at(const std::string& path) { return fixtures::need(levels::resolve(*s, path), path); }
    rt::ClipPtr clip(const std::string& path) {
        return fixtures::need(std::dynamic_pointer_cast<rt::Clip>(levels::resolve(*s, path)), "clip " + path);
    }
    int frame(const std::string& path) { return clip(path)->currentFrame(); }
    // Shown: the object and everything above it visible.
    bool shown(const std::string& path) {
        for (rt::DisplayObject* o = at(path).get(); o; o = o->parent())
            if (!o->visible()) return false;
        return true;
    }
    // Picks up item n as its pick-up clip would.
    void pick(int n) {
        auto clip = std::make_shared<rt::Clip>();
        clip->setName("thing" + std::to_string(n));
        EXPECT_TRUE(strip().addfun(*clip)) << n;
    }
    void pickAll(std::initializer_list<int> items) {
        for (int n : items) pick(n);
    }
    rt::Point centre(const std::string& path) { return at(path)->stageBounds().centre(); }
    // With a drag running, the pointer moved to where the dragged proxy's `hit` covers `spot`.
    void tipOver(const std::string& proxy, const std::string& spot) {
        rt::Point tip = centre(proxy + ".hit"), pointer = h.rt().stage.pointer(), to = centre(spot);
        h.move(to.x - (tip.x - pointer.x), to.y - (tip.y - pointer.y));
    }
    bool down(const std::string& name) {
        std::string why;
        bool ok = h.down(name, &why);
        EXPECT_TRUE(ok) << why;
        return ok;
    }
    int ads() const { return h.ads.count("show interstitial") + h.ads.count("cache interstitial"); }
    std::vector<std::string> stack() { return s->backStack().stack(); }
};

}  // namespace l2
