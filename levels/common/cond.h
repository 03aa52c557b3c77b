#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "levels/common/scene.h"

// The one condition of the level scripts: any number of terms, all of which must hold.
namespace levels {

enum class Cmp { Eq, Ne, Lt, Le, Gt, Ge };

// One term of a condition. A flag reference is a term: it holds while the flag is set.
struct Term {
    enum class Kind {
        Flag,      // every member lo..hi of family `name` (hi 0: lo alone; lo 0: the single flag `name`)
        Counter,   // counter `name` compared with `lo`
        View,      // the scene shows view `name`, or one of the views from `name` to `to` on its timeline
        Frame,     // the clip at path `name` (from the clip that asks) is on frame `lo`
        Playing,   // the clip at path `name` (from the clip that asks) is playing, not standing on a frame
        Held,      // item `lo` is in the strip
        Selected,  // item `lo` is the selected item
        Panel,     // item panel `lo` is the open one
    };
    Kind kind = Kind::Flag;
    std::string name{};
    int lo = 0, hi = 0;
    std::string to{};
    Cmp cmp = Cmp::Eq;
    bool is = true;  // what the term must find; false turns it round

    Term() = default;
    Term(const FlagRef& f) : name(f.family), lo(f.n) {}  // NOLINT: a flag reads as a term
    Term(Kind k, std::string n, int l = 0, int h = 0, std::string t = {}, Cmp c = Cmp::Eq)
        : kind(k), name(std::move(n)), lo(l), hi(h), to(std::move(t)), cmp(c) {}
    bool holds(const LevelScene& s, rt::DisplayObject* base) const;
};

// All of its terms; an empty condition always holds.
struct Cond {
    std::vector<Term> all;
    Cond() = default;
    Cond(Term t) : all{std::move(t)} {}       // NOLINT: a single term reads as a condition
    Cond(const FlagRef& f) : all{Term(f)} {}  // NOLINT: so does a single flag
    Cond(std::initializer_list<Term> ts) : all(ts) {}
    bool empty() const { return all.empty(); }
    // `base` is the clip whose step or area asks (paths of Frame terms start there).
    bool holds(const LevelScene& s, rt::DisplayObject* base = nullptr) const;
};

// Every member lo..hi of a family set.
inline Term allOn(std::string family, int lo, int hi) { return {Term::Kind::Flag, std::move(family), lo, hi}; }
inline Term allOn(const FlagFamily& f, int lo, int hi) { return allOn(f.name, lo, hi); }
inline Term counter(std::string name, Cmp cmp, int value) {
    return {Term::Kind::Counter, std::move(name), value, 0, {}, cmp};
}
inline Term shown(std::string view) { return {Term::Kind::View, std::move(view)}; }
inline Term shownIn(std::string from, std::string to) {
    return {Term::Kind::View, std::move(from), 0, 0, std::move(to)};
}
inline Term onFrame(std::string path, int frame) { return {Term::Kind::Frame, std::move(path), frame}; }
inline Term playing(std::string path) { return {Term::Kind::Playing, std::move(path)}; }
inline Term held(int item) { return {Term::Kind::Held, {}, item}; }
inline Term selected(int item) { return {Term::Kind::Selected, {}, item}; }
inline Term panelOpen(int panel) { return {Term::Kind::Panel, {}, panel}; }
inline Term operator!(Term t) {
    t.is = !t.is;
    return t;
}

}  // namespace levels
