/*
 * Runs a level's item-use table. A press on a wired target reaches dispatch with the number read
 * from the target's name, and dispatch tests the rows in order against the selected item. Strip
 * and selection are fetched from the scene's parts at press time, so both may be registered after
 * the table.
 */
#include "levels/common/uses.h"

#include "levels/common/selection.h"
#include "levels/common/strip.h"
#include "runtime/names.h"
#include "shell/contract.h"

namespace levels {

UseTable::UseTable(LevelScene& scene, std::span<const UseRule> rules, UseParams p)
    : scene_(scene), rules_(rules), p_(p) {
    scene.parts().uses = this;
}

void UseTable::wire(const rt::ObjPtr& target) {
    auto n = rt::numberAfter(target->name(), p_.prefix, 1, p_.maxTarget);
    if (!n) {
        rt::Runtime::current().fault("'" + target->name() + "' is no use target of " + scene_.name());
        return;
    }
    int t = *n;
    target->setButtonMode(true);
    target->on(
        scene_.controls().area, "hitfn", [this, t](rt::Event&) { dispatch(t); }, ownerScope(target.get(), scene_));
}

bool UseTable::dispatch(int target) {
    Selection* sel = scene_.parts().selection;
    Strip* strip = scene_.parts().strip;
    if (!sel || !strip) {
        rt::Runtime::current().fault("a use table without a strip and a selection in " + scene_.name());
        return false;
    }
    int item = sel->selected();
    if (!item) return false;
    // Effects may release the scene; this reference keeps it alive until the attempt has ended.
    auto keep = scene_.shared_from_this();
    bool matched = false;
    // Conditions are read row by row, so an earlier row's effects can open or bar a later one.
    for (const UseRule& r : rules_) {
        if (r.item != item || r.target != target) continue;
        if (!r.once.none() && scene_.flagSet(r.once)) continue;
        if (!r.guard.holds(scene_)) continue;
        matched = true;
        // Set before the effects, so an effect that dispatches again skips this row.
        if (!r.once.none()) scene_.flag(r.once) = true;
        if (r.consume == Consume::First) strip->removeItem(item);
        runActs(scene_, nullptr, r.effects);
        if (r.consume == Consume::Last) strip->removeItem(item);
        if (r.ad)
            if (auto* root = shell::root()) root->interAdFun();
    }
    sel->endAttempt();
    return matched;
}

}  // namespace levels
