#pragma once
// The scenes the benchmarks measure, found by walking each level's road (bench/road.h): no
// spot is picked by hand, so a level that gains a road is measured too.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/harness.h"
#include "bench/road.h"
#include "runtime/clip.h"

namespace bench {

// A point on a level's road: its first `lines` lines played.
struct Spot {
    int level = 0;
    size_t lines = 0;
    std::string view;  // the level's view there
    std::string label() const { return "level " + std::to_string(level) + " " + view; }
};

inline play::Harness::Options withHouseAds() {
    play::Harness::Options o;
    o.houseAds = true;
    return o;
}

// The game on a spot (nullptr with the reason when the road does not get there).
inline std::unique_ptr<play::Harness> at(const Spot& spot, std::string* err) {
    Road road;
    if (!road.read(spot.level, err)) return nullptr;
    auto h = std::make_unique<play::Harness>(withHouseAds());
    RoadPlayer player(*h, road);
    if (!player.lines(spot.lines, nullptr, nullptr, err)) return nullptr;
    return h;
}

// Walks a level's road from launch, calling `after` with the game and its spot once each line
// has played. False with the reason when the road fails.
inline bool walk(int level, const std::function<void(play::Harness&, const Spot&)>& after, std::string* err) {
    Road road;
    if (!road.read(level, err)) return false;
    play::Harness h(withHouseAds());
    RoadPlayer player(h, road);
    return player.lines(
        road.lines.size(), nullptr,
        [&](size_t i) {
            after(h, {level, i + 1, h.view()});
        },
        err);
}

// Display objects in a tree, its top included.
inline int countNodes(const rt::DisplayObject& o) {
    int n = 1;
    for (const rt::ObjPtr& c : o.children()) n += countNodes(*c);
    return n;
}

// What the frame benchmarks measure on a level's road: its busiest view (where the tree holds
// the most display objects) and its first drag (the line after which something is dragged;
// no lines when nothing is).
struct Spots {
    Spot busiest, drag;
    int busiestNodes = 0;
};

inline bool spotsOf(int level, Spots& s, std::string* err) {
    s = {};
    return walk(
        level,
        [&](play::Harness& h, const Spot& here) {
            int nodes = countNodes(*h.rt().stage.root());
            if (nodes > s.busiestNodes) {
                s.busiestNodes = nodes;
                s.busiest = here;
            }
            if (!s.drag.lines && h.rt().stage.dragging()) s.drag = here;
        },
        err);
}

// The spots of every level with a road, in the order of the levels.
inline bool everyLevelsSpots(std::vector<Spots>& all, std::string* err) {
    all.clear();
    for (int n : roadLevels()) {
        all.emplace_back();
        if (!spotsOf(n, all.back(), err)) return false;
    }
    return true;
}

// A copy of an object and everything under it as plain objects: clips stay clips (with no
// frames of their own), text stays text; no class, no listener, no step.
inline rt::ObjPtr plainCopy(const rt::DisplayObject& o) {
    rt::ObjPtr c;
    if (auto* t = dynamic_cast<const rt::TextField*>(&o)) {
        auto tc = std::make_shared<rt::TextField>();
        tc->setText(t->text());
        tc->setSize(t->size());
        tc->setColor(t->color());
        c = tc;
    } else if (dynamic_cast<const rt::Clip*>(&o)) {
        c = std::make_shared<rt::Clip>();
    } else {
        c = std::make_shared<rt::DisplayObject>();
    }
    c->setName(o.name());
    c->setPos(o.x(), o.y());
    c->setScaleX(o.scaleX());
    c->setScaleY(o.scaleY());
    c->setRotation(o.rotation());
    c->setAlpha(o.alpha());
    c->setVisible(o.visible());
    c->setMouseEnabled(o.mouseEnabled());
    c->setMouseChildren(o.mouseChildren());
    c->setButtonMode(o.buttonMode());
    c->setFilters(o.filters());
    c->setLook(o.look());
    c->setMask(o.mask());
    for (const rt::ObjPtr& k : o.children()) c->addChild(plainCopy(*k));
    return c;
}

// Repeats the children of a view (plain copies, added under it in turn) until the whole tree
// holds at least `nodes` objects; gives the count reached.
inline int repeatChildren(rt::DisplayObject& view, const rt::DisplayObject& top, int nodes) {
    const std::vector<rt::ObjPtr> originals = view.children();
    int count = countNodes(top);
    for (size_t i = 0; count < nodes && !originals.empty(); i = (i + 1) % originals.size()) {
        rt::ObjPtr c = plainCopy(*originals[i]);
        count += countNodes(*c);
        view.addChild(c);
    }
    return count;
}

// One game at a time: a game on virtual time is the runtime's current one while it lives, so
// the benchmarks keep the last scene asked for and make another (after dropping the old) only
// when a different one is asked. Nullptr with the reason when it cannot be had.
inline play::Harness* scene(const std::string& key,
                            const std::function<std::unique_ptr<play::Harness>(std::string*)>& make, std::string* err) {
    static std::string heldKey, heldProblem;
    static std::unique_ptr<play::Harness> held;
    if (key != heldKey) {
        held.reset();
        heldProblem.clear();
        held = make(&heldProblem);
        heldKey = key;
    }
    if (!held) *err = heldProblem;
    return held.get();
}

}  // namespace bench
