/*
 * Tracks which strip item is selected, draws its mark and tells use targets whether that item may
 * be used. A press on an icon ends in select, which marks the icon, records the item, raises its
 * held flag and may open a panel; the handlers made by wireTarget read that flag later. Selection,
 * marks and held flags are separate state, so a call that clears one may leave the others
 * standing.
 */
#include "levels/common/selection.h"

#include "levels/common/panels.h"

namespace levels {

std::string SelectionParams::check() const {
    if (!mark) return "no mark";
    if (!attemptDrops) return "whether an attempt drops the selection";
    // A family that is present but empty passes: it states that the level keeps no held flags.
    if (!heldFamily) return "no held flags (or none)";
    return {};
}

Selection::Selection(LevelScene& scene, Strip& strip, SelectionParams p)
    : scene_(scene), strip_(strip), p_(std::move(p)), held_(p_.heldFamily.value_or("")) {
    scene.parts().selection = this;
    if (std::string why = p_.check(); !why.empty())
        rt::Runtime::current().fault("selection of " + scene.name() + ": " + why);
    scene.addOp("fillnull", [this](const OpCall&) { fillnull(); });
    scene.addOp("dropSelection", [this](const OpCall&) { drop(); });
    scene.addOp("clearHeld", [this](const OpCall& c) {
        if (!held_.empty()) scene_.flag(held_, c.arg) = false;
    });
}

int Selection::panelOf(int item) const {
    for (size_t k = 0; k < p_.panelItems.size(); ++k)
        if (p_.panelItems[k] == item) return static_cast<int>(k) + 1;
    return 0;
}

rt::ObjPtr Selection::dummyObjMc() {
    if (!selected_) return nullptr;
    return strip_.icon(selected_);
}

void Selection::select(int item) {
    if (!strip_.isItem(item)) return;
    if (p_.mark == SelectionParams::Mark::Glow) {
        fillnull();
        strip_.icon(item)->setFilters({p_.glow});
        // An item that was never placed has refid 0, and the range test keeps slot 0 from being
        // looked up.
        int s = strip_.refid(item);
        if (s >= 1 && s <= strip_.params().slots) strip_.slot(s)->setFilters({p_.glow1});
    } else {
        if (selected_ && selected_ != item) unmark(selected_);
        strip_.icon(item)->setAlpha(p_.markAlpha);
    }
    // Set ahead of the panel checks, so the item counts as selected even when the panels are
    // missing or one is already open; in both cases its held flag is not raised here.
    selected_ = item;
    int panel = panelOf(item);
    ItemPanels* panels = scene_.parts().panels;
    if (panel && !panels) {
        rt::Runtime::current().fault("item " + std::to_string(item) + " opens a panel, but " + scene_.name() +
                                     " has no item panels");
        return;
    }
    // an item whose panel opens no more (its box has been opened) is selected as any other
    if (!panel || !panels->opens(panel)) {
        if (!held_.empty()) scene_.flag(held_, item) = true;
        return;
    }
    if (panels->isOpen()) return;
    if (!held_.empty()) scene_.flag(held_, item) = true;
    panels->open(panel, item);
}

void Selection::fillnull() { strip_.clearMarks(); }

bool Selection::held(int item) const { return !held_.empty() && scene_.flagSet(held_, item); }

bool Selection::inUse(int item) const {
    // With held flags an item can stay in use after drop, which leaves its flag set.
    bool chosen = held_.empty() ? selected_ == item : held(item);
    return strip_.isItem(item) && chosen && strip_.holds(item);
}

void Selection::unmark(int item) {
    if (p_.mark == SelectionParams::Mark::Glow) strip_.unmark(item);
    else if (strip_.isItem(item)) strip_.icon(item)->setAlpha(1);
}

void Selection::drop(bool unmarked) {
    if (unmarked && selected_) unmark(selected_);
    selected_ = 0;
}

void Selection::endAttempt() {
    if (!p_.attemptDrops.value_or(false)) return;
    if (p_.mark == SelectionParams::Mark::Glow) fillnull();
    else if (selected_ && strip_.holds(selected_)) unmark(selected_);  // a kept item, used or not
    selected_ = 0;
}

void Selection::wireTarget(const rt::ObjPtr& area, int item, Cond gate, const std::string& handler,
                           std::function<void()> use) {
    area->setButtonMode(true);
    area->on(scene_.controls().area, handler, [this, item, gate, use](rt::Event&) {
        if (held(item) && gate.holds(scene_) && use) use();
    });
}

void Selection::unwireTarget(const rt::ObjPtr& area, const std::string& handler) {
    // Both events are removed because this static method cannot ask the scene which one wireTarget
    // registered on.
    area->off(rt::Ev::Down, handler);
    area->off(rt::Ev::Click, handler);
    area->setButtonMode(false);
}

void Selection::lend(int item) {
    if (!strip_.isItem(item)) return;
    // The icon is merely hidden: the strip still records the item in its slot, so holds stays true
    // and the slot is not given away before giveBack.
    strip_.icon(item)->setVisible(false);
    fillnull();
}

void Selection::giveBack(int item) {
    if (!strip_.isItem(item)) return;
    auto ic = strip_.icon(item);
    ic->setVisible(true);
    ic->setFilters({});
    if (!held_.empty()) scene_.flag(held_, item) = false;
}

void Selection::remark() {
    if (p_.mark != SelectionParams::Mark::Glow) return;
    if (auto ic = dummyObjMc()) ic->setFilters({p_.glowvar});
}

}  // namespace levels
