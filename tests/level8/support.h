#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../shell/level_play.h"
#include "levels/common/script.h"
#include "levels/template/template.h"

namespace l8 {

// Level 8 entered from the level select screen by taps, with faults failing the test.
struct Play : fixtures::LevelPlay<levels::TemplateScene> {
    Play() : LevelPlay(8) { EXPECT_EQ(h.view(), "s1"); }
    // A tap through hit testing on the topmost shown object of that name (a dotted path narrows
    // it), which must be what hit testing reaches there.
    void tap(const std::string& name) {
        std::string why;
        EXPECT_TRUE(h.tap(name, &why)) << why;
        h.settle();
    }
    // A navigation hotspot of a room.
    void hit(int n) { tap("level8.hit" + std::to_string(n)); }
    void back() { tap("bck_btn"); }
    void wait(double ms) { h.wait(ms); }
    bool& flag(const std::string& family, int n) { return s->flag(family, n); }
    bool& flag(const std::string& name) { return s->flag(name); }
    // Flags set as the road would have set them: "h22", "c5", "bvar2".
    void set(std::initializer_list<const char*> flags) {
        for (std::string f : flags) {
            size_t d = f.find_first_of("0123456789");
            if (f[0] == 'h' || f[0] == 't') flag(f.substr(0, d), std::stoi(f.substr(d))) = true;
            else flag(f) = true;
        }
    }
    // Items taken as their pick-up clips would take them (taken flag, the take's removals, the
    // store).
    void pick(std::initializer_list<int> items) {
        for (int n : items) {
            auto clip = std::make_shared<rt::Clip>();
            clip->setName("sobj" + std::to_string(n) + "_mc");
            EXPECT_TRUE(strip().addfun(*clip)) << n;
        }
    }
    int page(int item) { return (strip().refid(item) - 1) / strip().params().perPage; }
    // The item selected by a tap on its icon, the strip paged to it first.
    void select(int item) {
        while (strip().page() < page(item)) tap("next_inv");
        while (strip().page() > page(item)) tap("prev_inv");
        tap("obj" + std::to_string(item));
    }
    void use(int item, const std::string& target) {
        select(item);
        tap(target);
    }
    // A container item's panel opened by its icon, slid in.
    void openPanel(int item) {
        select(item);
        wait(500);
    }
    int selected() { return s->selection().selected(); }
    // The items whose shown icons show the selection mark (a used item's icon goes hidden with
    // its mark).
    std::vector<int> marked() {
        std::vector<int> out;
        for (int n = 1; n <= 33; ++n)
            if (icon(n)->visible() && icon(n)->alpha() < 1) out.push_back(n);
        return out;
    }
};

// What a case expects of paths from `base`: "gbox1_mc=4" a frame, "!aobj23_mc" hidden,
// "aobj23_mc" shown ("=2": the base itself on frame 2).
inline void expectState(const std::vector<std::string>& wants, const std::string& context, rt::DisplayObject* base) {
    for (const std::string& w : wants) {
        bool hidden = w[0] == '!';
        std::string path = hidden ? w.substr(1) : w;
        int frame = 0;
        if (auto eq = path.find('='); eq != std::string::npos) {
            frame = std::stoi(path.substr(eq + 1));
            path = path.substr(0, eq);
        }
        auto o = levels::resolve(*base, path);
        ASSERT_TRUE(o) << context << ": no " << path;
        if (frame) {
            auto c = std::dynamic_pointer_cast<rt::Clip>(o);
            ASSERT_TRUE(c) << context << ": " << path << " is no clip";
            EXPECT_EQ(c->currentFrame(), frame) << context << ": " << path;
        } else {
            EXPECT_EQ(o->visible(), !hidden) << context << ": " << path;
        }
    }
}

}  // namespace l8
