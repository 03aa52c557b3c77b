#pragma once
#include <initializer_list>
#include <vector>

#include "levels/common/scene.h"

// The one condition of the level scripts: any number of terms, all of which must hold.
namespace levels {

enum class Cmp { Eq, Ne, Lt, Le, Gt, Ge };

// One term of a condition.
struct Term {
    enum class Kind {
        Flag,      // every member lo..hi of family `name` (hi 0: lo alone; lo 0: the single flag `name`)
        Counter,   // counter `name` compared with `lo`
        View,      // the scene shows view `name`, or one of the views from `name` to `to` on its timeline
        Frame,     // the clip at path `name` (from the clip that asks) is on frame `lo`
        Held,      // item `lo` is in the strip
        Selected,  // item `lo` is the selected item
        Panel,     // item panel `lo` is the open one
    };
    Kind kind = Kind::Flag;
    const char* name = nullptr;
    int lo = 0, hi = 0;
    const char* to = nullptr;
    Cmp cmp = Cmp::Eq;
    bool is = true;  // what the term must find; false turns it round
    bool holds(const LevelScene& s, rt::DisplayObject* base) const;
};

// All of its terms; an empty condition always holds.
struct Cond {
    std::vector<Term> all;
    Cond() = default;
    Cond(Term t) : all{t} {}  // NOLINT: a single term reads as a condition
    Cond(std::initializer_list<Term> ts) : all(ts) {}
    bool empty() const { return all.empty(); }
    // `base` is the clip whose step or area asks (paths of Frame terms start there).
    bool holds(const LevelScene& s, rt::DisplayObject* base = nullptr) const;
};

constexpr Term on(const char* family, int n) { return {Term::Kind::Flag, family, n}; }
constexpr Term off(const char* family, int n) { return {Term::Kind::Flag, family, n, 0, nullptr, Cmp::Eq, false}; }
constexpr Term allOn(const char* family, int lo, int hi) { return {Term::Kind::Flag, family, lo, hi}; }
constexpr Term single(const char* name, bool is = true) { return {Term::Kind::Flag, name, 0, 0, nullptr, Cmp::Eq, is}; }
constexpr Term counter(const char* name, Cmp cmp, int value) {
    return {Term::Kind::Counter, name, value, 0, nullptr, cmp};
}
constexpr Term shown(const char* view) { return {Term::Kind::View, view}; }
constexpr Term shownIn(const char* from, const char* to) { return {Term::Kind::View, from, 0, 0, to}; }
constexpr Term onFrame(const char* path, int frame) { return {Term::Kind::Frame, path, frame}; }
constexpr Term held(int item) { return {Term::Kind::Held, nullptr, item}; }
constexpr Term selected(int item) { return {Term::Kind::Selected, nullptr, item}; }
constexpr Term panelOpen(int panel) { return {Term::Kind::Panel, nullptr, panel}; }
constexpr Term operator!(Term t) {
    t.is = !t.is;
    return t;
}

}  // namespace levels
