#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "levels/common/script.h"

namespace fixtures {

// The game as the binary plays a script (house ads drawn, virtual time), driven by taps,
// presses, moves and tilts through hit testing, on the level whose scene is `Scene`. Every
// command is kept as a script line, so the road can be compared with, or written as, a script
// file. The first step that goes wrong stops the road: later steps do nothing and `why` says
// what happened.
template <class Scene>
struct Road {
    play::Harness h{options()};
    std::vector<std::string> lines;
    std::string why;

    static play::Harness::Options options() {
        auto o = strict();
        o.houseAds = true;
        return o;
    }

    bool ok() const { return why.empty(); }
    Scene* scene() const { return Scene::current(); }
    bool flag(const std::string& name) const { return scene() && scene()->flagSet(name); }
    bool flag(const std::string& family, int n) const { return scene() && scene()->flagSet(family, n); }

    void fail(const std::string& msg) {
        if (ok()) why = "after line " + std::to_string(lines.size()) + ": " + msg;
    }
    void note(const std::string& line) { lines.push_back(line); }
    void comment(const std::string& text) { note("# " + text); }

    // A tap must reach the named object (or a part of it): a cover or a neighbour that
    // would take the press instead is a fault of the road or of the layout.
    void tap(const std::string& name) {
        if (!ok()) return;
        std::string why;
        if (!h.tap(name, &why)) return fail(why + " (on view '" + h.view() + "')");
        h.settle();
        note("tap " + name);
        closeAd();
    }
    // The pointer pressed on the named object, held.
    void down(const std::string& name) {
        if (!ok()) return;
        std::string why;
        if (!h.down(name, &why)) return fail(why + " (on view '" + h.view() + "')");
        h.settle();
        note("down " + name);
    }
    // The pointer moved to a point of the stage (whole units, as a script writes them).
    void move(rt::Point to) {
        if (!ok()) return;
        long x = std::lround(to.x), y = std::lround(to.y);
        h.move(static_cast<double>(x), static_cast<double>(y));
        h.settle();
        note("move " + std::to_string(x) + " " + std::to_string(y));
    }
    // Pressed on the named object, glided to a point of the stage in small moves, released.
    void drag(const std::string& name, rt::Point to) {
        if (!ok()) return;
        long x = std::lround(to.x), y = std::lround(to.y);
        std::string why;
        if (!h.drag(name, static_cast<double>(x), static_cast<double>(y), &why))
            return fail(why + " (on view '" + h.view() + "')");
        h.settle();
        note("drag " + name + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void up() {
        if (!ok()) return;
        h.up();
        h.settle();
        note("up");
    }
    void tilt(double x, double y, double z) {
        if (!ok()) return;
        h.tilt(x, y, z);
        h.settle();
        std::ostringstream s;
        s << "tilt " << x << " " << y << " " << z;
        note(s.str());
    }
    void wait(double ms) {
        if (!ok()) return;
        h.wait(ms);
        std::ostringstream s;
        s << "wait " << ms;
        note(s.str());
        closeAd();
    }
    void frames(int n) {
        if (!ok()) return;
        h.frames(n);
        note("frames " + std::to_string(n));
    }
    // A shown interstitial covers the game until its close control is pressed.
    void closeAd() {
        if (!ok() || !h.houseAds || !h.houseAds->overlayShown()) return;
        h.tap("adClose");
        h.settle();
        note("tap adClose");
    }
    void view(const std::string& label) {
        if (!ok()) return;
        if (h.view() != label) return fail("expected view " + label + ", found '" + h.view() + "'");
        note("expect view " + label);
    }
    void screen(const std::string& label) {
        if (!ok()) return;
        if (h.screen() != label) return fail("expected screen " + label + ", found '" + h.screen() + "'");
        note("expect screen " + label);
    }
    // Only the script draws it.
    void shot(const std::string& file) {
        if (ok()) note("shot " + file);
    }
    // A milestone: a condition of the scene that must hold here.
    void check(bool cond, const std::string& what) {
        if (ok() && !cond) fail("milestone not reached: " + what);
    }

    // The centre on the stage of the topmost shown object of that name (the origin when none).
    rt::Point centre(const std::string& name) {
        auto o = h.findShown(name);
        if (!o) {
            fail("nothing shown is named " + name);
            return {};
        }
        return o->stageBounds().centre();
    }

    // Pages the strip to the item's slot and selects it.
    void select(int item) {
        page(item);
        if (auto* s = scene()) tap(s->strip().params().iconPrefix + std::to_string(item));
    }
    // Pages the strip to the item's slot.
    void page(int item) {
        if (!ok()) return;
        auto* s = scene();
        if (!s) return fail("no scene of the level");
        auto& strip = s->strip();
        if (!strip.holds(item)) return fail("item " + std::to_string(item) + " is not in the strip");
        int page = (strip.refid(item) - 1) / strip.params().perPage;
        for (int guard = 0; strip.page() < page && guard < 5 && ok(); ++guard) tap("next_inv");
        for (int guard = 0; strip.page() > page && guard < 5 && ok(); ++guard) tap("prev_inv");
    }
    void use(int item, const std::string& target) {
        select(item);
        tap(target);
    }
    // The icon of an inspectable item pressed: its panel slides in; or its close control
    // pressed: it slides away.
    void openPanel(int item) {
        select(item);
        wait(500);
    }
    void closePanel(const std::string& close) {
        tap(close);
        wait(500);
    }
    void closePanel(int panel) { closePanel("close" + std::to_string(panel) + "_mc"); }
    // A drag of an item's icon from the strip straight onto the centre of `spot` (a path from
    // the scene), in small moves as a mouse makes them, released there.
    void drag(int item, const std::string& spot) {
        page(item);
        if (!ok()) return;
        auto o = levels::resolve(*scene(), spot);
        if (!o) return fail("no " + spot + " on view '" + h.view() + "'");
        drag("obj" + std::to_string(item), o->stageBounds().centre());
        closeAd();
    }
    // Presses on a lock's dials (or buttons): child k of `prefix` pressed presses[k - 1] times.
    void turn(const std::string& prefix, std::initializer_list<int> presses, int first = 1) {
        int k = first;
        for (int n : presses) {
            for (int i = 0; i < n; ++i) tap(prefix + std::to_string(k));
            ++k;
        }
    }
    // The game's own random draws follow `n` from here on, as the script's `seed` line makes them.
    void seed(uint64_t n) {
        if (!ok()) return;
        h.seed(n);
        note("seed " + std::to_string(n));
    }
    bool holds(int item) const { return scene() && scene()->strip().holds(item); }
    int held() const { return scene() ? scene()->strip().heldCount() : 0; }

    // The script's text (comments kept) and its commands alone.
    std::string text() const {
        std::string out;
        for (auto& l : lines) out += l + "\n";
        return out;
    }
    static std::vector<std::string> commands(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
            while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
            size_t a = line.find_first_not_of(' ');
            if (a == std::string::npos) continue;
            out.push_back(line.substr(a));
        }
        return out;
    }

    // On the level-complete screen after level n: no fault, its score shown, its seconds stored
    // (incFunc ran before the score operation, so the score is not stored yet), the next level
    // unlocked.
    void expectCompleted(int n) {
        EXPECT_TRUE(h.faults.empty());
        auto& root = h.root();
        ASSERT_EQ(h.screen(), "escapepage");
        long long score = root.gameScore[static_cast<size_t>(n)];
        long long seconds = root.timeCount[static_cast<size_t>(n)];
        EXPECT_GT(score, 0);
        EXPECT_EQ(root.child<rt::TextField>("levelscore_txt")->text(), std::to_string(score));
        auto& store = *h.store;
        std::string level = std::to_string(n);
        ASSERT_TRUE(store.get("timeCount" + level).has_value());
        EXPECT_EQ(*store.get("timeCount" + level), static_cast<double>(seconds));
        EXPECT_GT(seconds, 0);
        EXPECT_FALSE(store.get("gameScore" + level).has_value());
        ASSERT_TRUE(store.get("selectCnt").has_value());
        EXPECT_GE(*store.get("selectCnt"), n + 1);
    }

    // The road as a script file: written from the road when GAME_WRITE_SCRIPTS=1, then read
    // back; the test fails unless its commands are the road's.
    void expectScript(const std::string& path, const std::string& header) const {
        if (const char* w = std::getenv("GAME_WRITE_SCRIPTS"); w && std::string(w) == "1") {
            std::ofstream out(path);
            out << header << text();
            ASSERT_TRUE(out.good()) << "cannot write " << path;
        }
        std::ifstream in(path);
        ASSERT_TRUE(in) << "cannot read " << path;
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_EQ(commands(ss.str()), commands(text()));
    }
};

// From launch through the title screen and the level select screen into level n, by taps. The
// strip of levels opens on the page of level 10 (the shell's first `lev`), two levels a page.
template <class Scene>
void toLevel(Road<Scene>& r, int n) {
    const int pages = (10 - 1) / 2 - (n - 1) / 2;
    r.comment("launch: the preloader, then the title screen");
    r.frames(100);
    r.wait(1000);
    r.screen("playPage");
    r.tap("play_btn");
    r.screen("levelpage");
    r.comment("the strip of levels opens " + std::to_string(pages) + " pages on from the page of level " +
              std::to_string(n));
    for (int k = 0; k < pages; ++k) {
        r.tap("nextlevel");
        r.wait(1000);
    }
    r.tap("levl" + std::to_string(n));
    r.screen("addlevel");
}

}  // namespace fixtures
