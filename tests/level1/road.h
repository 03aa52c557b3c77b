#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../shell/fixtures.h"
#include "levels/level1/level1.h"

namespace l1 {

// The game as the binary plays a script (house ads drawn, virtual time), driven by taps
// through hit testing. Every command is kept as a script line, so the road can be compared
// with, or written as, a script file. The first step that goes wrong stops the road: later
// steps do nothing and `why` says what happened.
struct Road {
    play::Harness h{options()};
    std::vector<std::string> lines;
    std::string why;

    static play::Harness::Options options() {
        auto o = fixtures::strict();
        o.houseAds = true;
        return o;
    }

    bool ok() const { return why.empty(); }
    level1::Level1* scene() const { return level1::Level1::current(); }
    bool ph(int n) const { return scene() && scene()->flagSet("ph", n); }
    bool flag(const std::string& name) const { return scene() && scene()->flagSet(name); }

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

    // The strip of the level played (a road of another level says where its strip is).
    virtual levels::Strip* strip() const { return scene() ? &scene()->strip() : nullptr; }
    virtual ~Road() = default;

    // Pages the strip to the item's slot.
    void page(int item) {
        if (!ok()) return;
        auto* st = strip();
        if (!st) return fail("no level scene with a strip");
        if (!st->holds(item)) return fail("item " + std::to_string(item) + " is not in the strip");
        int want = (st->refid(item) - 1) / st->params().perPage;
        for (int guard = 0; st->page() < want && guard < 5 && ok(); ++guard) tap("next_inv");
        for (int guard = 0; st->page() > want && guard < 5 && ok(); ++guard) tap("prev_inv");
    }
    // Pages the strip to the item's slot and selects it.
    void select(int item) {
        page(item);
        tap("obj" + std::to_string(item));
    }
    void use(int item, const std::string& target) {
        select(item);
        tap(target);
    }
    bool holds(int item) const { return strip() && strip()->holds(item); }
    int held() const { return strip() ? strip()->heldCount() : 0; }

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
};

// The script file plays the same commands as the road (comments apart); GAME_WRITE_SCRIPTS=1
// first writes it from the road, under `header`.
inline void sameAsScript(const Road& r, const std::string& path, const std::string& header) {
    if (const char* w = std::getenv("GAME_WRITE_SCRIPTS"); w && std::string(w) == "1") {
        std::ofstream out(path);
        out << header << r.text();
        ASSERT_TRUE(out.good()) << "cannot write " << path;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot read " << path;
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(Road::commands(ss.str()), Road::commands(r.text()));
}

// From launch through the title screen and the level select screen into level n, whose button
// lies `pages` pages on from where the strip of levels opens, by taps; its first view shown.
inline void toLevel(Road& r, int n, int pages, const std::string& firstView) {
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
    r.view(firstView);
}

inline void toLevelOne(Road& r) { toLevel(r, 1, 4, "pg1"); }

}  // namespace l1
