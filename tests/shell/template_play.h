#pragma once
// A level of the frame-view template played through hit testing on virtual time: what the
// suites of every such level do to it, by the names its scene gives (its hotspots, back button,
// icons, page buttons, panels' close controls and pick-ups).
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "level_play.h"
#include "levels/template/template.h"

namespace fixtures {

struct TemplatePlay : LevelPlay<levels::TemplateScene> {
    // Entered from the level select screen by taps, with faults failing the test (`before` runs
    // first: a test level's layout put in place); it opens on its first view.
    explicit TemplatePlay(int level, play::Harness::Options o = strict(),
                          std::function<void(play::Harness&)> before = {})
        : LevelPlay(level, std::move(o), std::move(before)) {
        EXPECT_EQ(h.view(), s->views().all().front().label);
    }
    // A tap through hit testing on the topmost shown object of that name (a dotted path
    // narrows it: "level2.hit2" is the room's hotspot, not a spot inside a clip), which must be
    // what hit testing reaches there.
    void tap(const std::string& name) {
        std::string why;
        EXPECT_TRUE(h.tap(name, &why)) << why << " (on view " << h.view() << ")";
        h.settle();
    }
    // A navigation hotspot of the room.
    void hit(int n) { tap(s->name() + ".hit" + std::to_string(n)); }
    void back() { tap(s->backButton().name()); }
    void wait(double ms) { h.wait(ms); }
    bool& flag(const std::string& family, int n) { return s->flag(family, n); }
    bool& flag(const std::string& name) { return s->flag(name); }
    // Flags set as the level's steps would have set them: "open24", "pr3", "a14", "th13".
    void set(std::initializer_list<const char*> flags) {
        for (std::string f : flags) {
            size_t d = f.find_first_of("0123456789");
            if (d == std::string::npos) flag(f) = true;
            else flag(f.substr(0, d), std::stoi(f.substr(d))) = true;
        }
    }
    // Whether such a flag is set.
    bool is(const std::string& f) {
        size_t d = f.find_first_of("0123456789");
        return d == std::string::npos ? s->flagSet(f) : s->flagSet(f.substr(0, d), std::stoi(f.substr(d)));
    }
    // Picks up items as their pick-up clips would.
    void give(std::initializer_list<int> items) {
        for (int n : items) {
            auto c = std::make_shared<rt::Clip>();
            c->setName(strip().params().pickupPrefix + std::to_string(n) + strip().params().pickupSuffix);
            EXPECT_TRUE(strip().addfun(*c)) << n;
        }
    }
    std::string iconName(int item) { return strip().params().iconPrefix + std::to_string(item); }
    // The strip paged to the item's slot.
    virtual void page(int item) {
        int page = (strip().refid(item) - 1) / strip().params().perPage;
        while (strip().page() < page) tap(strip().params().next);
        while (strip().page() > page) tap(strip().params().prev);
    }
    // The strip paged to the item's slot, then its icon pressed.
    void select(int item) {
        page(item);
        tap(iconName(item));
    }
    void use(int item, const std::string& target) {
        select(item);
        tap(target);
    }
    // The pointer pressed on a named object (a dotted path as `tap` takes it) and held.
    bool down(const std::string& name) {
        std::string why;
        bool ok = h.down(name, &why);
        EXPECT_TRUE(ok) << why << " (on view " << h.view() << ")";
        h.settle();
        return ok;
    }
    // The item's icon pressed and held: its drag starts where it may.
    void grab(int item) {
        page(item);
        down(iconName(item));
    }
    // The pointer glides to a point of the stage in small moves, as a mouse moves, or to the
    // centre of what a path from the scene names.
    void glide(rt::Point to) {
        h.glide(to.x, to.y);
        h.settle();
    }
    void glide(const std::string& path) { glide(centre(path)); }
    rt::Point centre(const std::string& path) { return at(path)->stageBounds().centre(); }
    void release() {
        h.up();
        h.settle();
    }
    // An item's panel opened by its icon, or closed by its close control, and slid all the way.
    void openPanel(int item) {
        select(item);
        wait(s->panels().params().slideMs);
    }
    void closePanel(int panel) {
        tap(fixtures::need(s->panels().closeControl(panel), "close control " + std::to_string(panel))->name());
        wait(s->panels().params().slideMs);
    }
    bool holds(int item) { return strip().holds(item); }
    bool iconShown(int item) { return icon(item)->visible(); }
    std::vector<std::string> stack() { return s->backStack().stack(); }
};

}  // namespace fixtures
