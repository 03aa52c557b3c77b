#include "levels/common/itemset.h"

#include <memory>

#include "levels/common/selection.h"

namespace levels {

namespace {

std::shared_ptr<rt::Clip> held(rt::Clip* clip) {
    return clip ? std::static_pointer_cast<rt::Clip>(clip->shared_from_this()) : nullptr;
}

void runCheck(const ItemSet& set, LevelScene& scene, rt::Clip* clip) {
    if (!set.once.none() && scene.flagSet(set.once)) return;
    if (!complete(set, scene)) return;
    // the guard first: a completion that jumps to a view whose entry checks again runs once
    if (!set.once.none()) scene.flag(set.once) = true;
    runChain(scene, held(clip), set.completion);
}

// Accepts, in row order, every member whose item is in use and that is not yet accepted.
void acceptAll(const ItemSet& set, LevelScene& scene, rt::Clip* clip) {
    Selection* sel = scene.parts().selection;
    if (!sel) return;
    for (auto& m : set.members)
        if (sel->inUse(m.item) && !scene.flagSet(m.flag)) runChain(scene, held(clip), m.accept);
}

}  // namespace

bool complete(const ItemSet& set, const LevelScene& scene) {
    for (auto& m : set.members)
        if (!scene.flagSet(m.flag)) return false;
    return !set.members.empty();
}

void addItemSet(ClipBook& book, const ItemSet& set) {
    // shared: an operation is copied for each call
    auto shared = std::make_shared<const ItemSet>(set);
    book.ops[set.check] = [shared](const OpCall& c) { runCheck(*shared, c.scene, c.clip); };
    if (set.members.empty()) return;
    if (set.oneTarget) {
        const ItemSet::Member& first = set.members.front();
        std::string accept = set.check + ".accept";
        book.ops[accept] = [shared](const OpCall& c) { acceptAll(*shared, c.scene, c.clip); };
        PressArea t;
        t.area = first.area;
        t.frame = first.frame;
        t.gate = set.gate;
        if (!set.once.none()) t.done = set.once;
        t.stays = true;
        t.chain.push_back(Step{0, {}, {act::op(accept)}});
        for (auto& s : set.afterPress) t.chain.push_back(s);
        book.clip(first.clip).areas.push_back(std::move(t));
        return;
    }
    for (const ItemSet::Member& m : set.members) {
        if (m.clip.empty()) continue;  // accepted elsewhere (a use rule sets its flag)
        PressArea t;
        t.area = m.area;
        t.frame = m.frame;
        t.item = m.item;
        t.gate = set.gate;
        if (!m.charge.empty()) t.gate.all.push_back(counter(m.charge, Cmp::Gt, 0));
        t.done = m.flag;
        t.chain = m.accept;
        if (set.checkDelayMs >= 0) t.chain.push_back(Step{set.checkDelayMs, {}, {act::op(set.check)}});
        book.clip(m.clip).areas.push_back(std::move(t));
    }
}

}  // namespace levels
