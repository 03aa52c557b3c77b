/*
 * Turns a set of items into targets of a clip book, plus a named check that runs the set's
 * completion once all member flags are set. addItemSet() makes either one shared target or one per
 * member, and their chains run the members' accept steps. Progress lives in the scene's flags, and
 * the stored functions keep their own copy of the set.
 */
#include "minigames/itemset.h"

namespace minigames {

namespace {

levels::Cond condOf(const levels::FlagRef& f) { return {f.family, f.n, 0, true}; }

// Without a once flag, the completion runs again on each check that finds the set complete. clip
// may be null, and the chain then gets an empty pointer.
void runCheck(const ItemSet& set, levels::ClipHost& host, levels::TimelineClip* clip) {
    levels::LevelScene& scene = host.hostScene();
    if (!set.once.none() && scene.flagSet(set.once)) return;
    if (!complete(set, scene)) return;
    // the guard first: a completion that jumps to a view whose entry checks again runs once
    if (!set.once.none()) scene.flag(set.once) = true;
    std::shared_ptr<levels::TimelineClip> c;
    if (clip) c = std::static_pointer_cast<levels::TimelineClip>(clip->shared_from_this());
    levels::runChain(host, c, set.completion);
}

}  // namespace

bool complete(const ItemSet& set, const levels::LevelScene& scene) {
    for (auto& m : set.members)
        if (!scene.flagSet(m.flag)) return false;
    // A set without members would pass the loop, so it is ruled out here and never counts as
    // complete.
    return !set.members.empty();
}

void addItemSet(levels::ClipBook& book, const ItemSet& set) {
    using namespace levels;
    book.checks[set.check] = [set](ClipHost& h, TimelineClip* clip) { runCheck(set, h, clip); };
    if (set.members.empty()) return;
    // The first member alone gives the clip, area and frame. At a press, each member whose item is
    // held and whose flag is unset runs its accept chain, and then the afterPress steps follow.
    // checkDelayMs is not read here, so a check after the press has to come from those chains.
    if (set.oneTarget) {
        const ItemSet::Member& first = set.members.front();
        Target t;
        t.area = first.area;
        t.frame = first.frame;
        t.gate = set.gate;
        if (!set.once.none()) t.done = When{{condOf(set.once)}};
        t.stays = true;
        t.chain.push_back(Step{0, {}, {act::call([set](ClipHost& h, TimelineClip* clip) {
                                   std::shared_ptr<TimelineClip> c;
                                   if (clip) c = std::static_pointer_cast<TimelineClip>(clip->shared_from_this());
                                   LevelScene& scene = h.hostScene();
                                   for (auto& m : set.members)
                                       if (h.holding(m.item) && !scene.flagSet(m.flag)) runChain(h, c, m.accept);
                               })}});
        for (auto& s : set.afterPress) t.chain.push_back(s);
        book.clip(first.clip).targets.push_back(std::move(t));
        return;
    }
    for (const ItemSet::Member& m : set.members) {
        Target t;
        t.area = m.area;
        t.frame = m.frame;
        t.item = m.item;
        t.gate = set.gate;
        t.done = When{{condOf(m.flag)}};
        t.chain = m.accept;
        // A negative delay adds no check, while 0 still adds a step. It goes after the accept
        // chain, which should have set the member's flag by then.
        if (set.checkDelayMs >= 0) t.chain.push_back(Step{set.checkDelayMs, {}, {act::op(set.check)}});
        // A member with charge also needs a strip that is not empty: a count of 0 fails the test,
        // 1 passes.
        if (m.charge) t.test = [](ClipHost& h) { return h.hostStrip().count() > 0; };
        book.clip(m.clip).targets.push_back(std::move(t));
    }
}

}  // namespace minigames
