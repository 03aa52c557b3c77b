/*
 * Opens an item's panel, answers presses on its inner clip, and closes it again while bringing the
 * item's icon up to date. Opening places and shows the panel, wires its controls and records its
 * number in open_; closing acts only on that number and ends with the row's icon frames, removal,
 * rules and operation. The scene's open flag and optional counter also carry the open state, and
 * isOpen reads those rather than open_. The strip and the selection must already be in the scene's
 * parts when a panel opens or closes.
 */
#include "levels/common/panels.h"

#include "levels/common/selection.h"
#include "levels/common/strip.h"

#include "shell/contract.h"

namespace levels {

std::string PanelParams::check() const {
    if (panel.find("{n}") == std::string::npos) return "the panels' name needs {n}";
    if (close.find("{n}") == std::string::npos) return "the close controls' name needs {n}";
    if (cover.empty()) return "no panel cover";
    // Both sides are equal when point and marker are both given or both left out: a point with a
    // marker compares true with true and is refused.
    if (place.has_value() == !placeMarker.empty()) return "where panels open: a point or a marker, one of them";
    if (!motion) return "no motion";
    if (*motion == Motion::Slide && slideMs <= 0) return "a slide needs its time";
    if (openFlag.none()) return "no open flag";
    if (!ophide) return "ophide or not";
    if (!closeShowsIcon) return "whether the close shows the icon";
    return {};
}

ItemPanels::ItemPanels(LevelScene& scene, PanelParams p, std::span<const PanelRow> rows)
    : scene_(scene), p_(std::move(p)), rows_(rows) {
    scene.parts().panels = this;
    if (std::string why = p_.check(); !why.empty())
        rt::Runtime::current().fault("item panels of " + scene.name() + ": " + why);
}

// Puts k in place of the first {n}: "panel{n}_mc" with 3 gives "panel3_mc". A pattern without {n}
// comes back unchanged.
std::string ItemPanels::name(const std::string& pattern, int k) const {
    std::string out = pattern;
    if (auto at = out.find("{n}"); at != std::string::npos) out.replace(at, 3, std::to_string(k));
    return out;
}

// Reads the position stored in the scene's symbol, not the child's present one, so a panel that
// has slid away from its parking place still finds it. A missing child is a fault and gives a
// default point.
rt::Point ItemPanels::layoutPlace(const std::string& child) const {
    if (const rt::Symbol* sym = scene_.symbol())
        for (const rt::Placement& p : sym->children)
            if (p.name == child) return {p.x, p.y};
    rt::Runtime::current().fault("no '" + child + "' in the layout of " + scene_.name());
    return {};
}

rt::Point ItemPanels::openPlace(const PanelRow& r) const {
    if (r.place) return *r.place;
    return p_.place ? *p_.place : layoutPlace(p_.placeMarker);
}

const PanelRow* ItemPanels::row(int panel) const {
    for (auto& r : rows_)
        if (r.panel == panel) return &r;
    return nullptr;
}

std::string ItemPanels::panelName(int k) const {
    const PanelRow* r = row(k);
    return r && !r->name.empty() ? r->name : name(p_.panel, k);
}

rt::ClipPtr ItemPanels::panel(int k) { return scene_.child<rt::Clip>(panelName(k)); }

rt::ClipPtr ItemPanels::inner(int k) {
    const PanelRow* r = row(k);
    if (!r || r->inner.empty()) return nullptr;
    return panel(k)->child<rt::Clip>(r->inner);
}

rt::ObjPtr ItemPanels::closeControl(int k) {
    const PanelRow* r = row(k);
    return panel(k)->child(r && !r->closeName.empty() ? r->closeName : name(p_.close, k));
}

bool ItemPanels::isOpen() const {
    return scene_.flagSet(p_.openFlag) || (!p_.openCount.empty() && scene_.counterValue(p_.openCount) != 0);
}

bool ItemPanels::opens(int k) const {
    const PanelRow* r = row(k);
    return r && r->when.holds(scene_);
}

void ItemPanels::showCover(bool on) {
    const ViewLock& l = scene_.viewLock();
    // A counted blocker is updated by the scene and the argument is not used, so callers change
    // the open state before they call this.
    if (l.by == ViewLock::By::Blocker && l.counted && l.blocker == p_.cover) scene_.updateBlocker();
    else scene_.child(p_.cover)->setVisible(on);
}

void ItemPanels::setOpen(bool on) {
    scene_.flag(p_.openFlag) = on;
    if (!p_.openCount.empty()) scene_.counter(p_.openCount) = on ? 1 : 0;
}

void ItemPanels::open(int k, int item) {
    const PanelRow* r = row(k);
    if (!r) {
        rt::Runtime::current().fault("no item panel " + std::to_string(k) + " in " + scene_.name());
        return;
    }
    LevelScene& scene = scene_;
    Strip& strip = *scene_.parts().strip;
    auto* root = shell::root();
    if (p_.ophide.value_or(false) && root) root->ophide()->setVisible(true);
    const std::string& held = scene_.parts().selection->heldFamily();
    if (!held.empty() && strip.isItem(item)) scene.flag(held, item) = true;
    if (strip.isItem(item)) strip.icon(item)->setVisible(false);
    auto pn = panel(k);
    pn->setVisible(true);
    rt::Point at = openPlace(*r);
    if (p_.motion == PanelParams::Motion::Slide) {
        if (p_.from) pn->setPos(p_.from->x, p_.from->y);
        slide(pn, at);
    } else {
        pn->setPos(at.x, at.y);
    }
    if (p_.dropsSelection) scene_.parts().selection->drop();
    applyRestore(scene, *pn, r->restore);
    if (!r->inner.empty()) {
        auto in = inner(k);
        std::string key = r->handler.empty() ? r->inner + "func" : r->handler;
        rt::Ev ev = scene.controls().of(r->control);
        // An empty condition always holds, so without the emptiness test a row with no done
        // condition would never have its inner clip wired.
        if (!r->done.empty() && r->done.holds(scene)) {
            in->off(ev, key);
            in->setButtonMode(false);
        } else {
            in->setButtonMode(true);
            in->on(
                ev, key, [this, r](rt::Event&) { pressInner(*r); }, scene.scope());
        }
    }
    auto cl = closeControl(k);
    cl->setButtonMode(true);
    cl->on(
        scene.controls().panelClose, "close" + std::to_string(k) + "func", [this, k](rt::Event&) { close(k); },
        scene.scope());
    // The state is set before the cover and the opening operation, so both find the panel already
    // open.
    setOpen(true);
    open_ = k;
    showCover(true);
    if (!r->onOpen.empty()) scene.op(r->onOpen);
}

void ItemPanels::pressInner(const PanelRow& r) {
    LevelScene& scene = scene_;
    // Tested again because the condition may have come to hold since the opening wired the clip.
    if (!r.done.empty() && r.done.holds(scene)) return;
    if (r.needs) {
        const std::string& held = scene_.parts().selection->heldFamily();
        // A row that needs 4 asks for flag 4 of the held family; a level without such a family
        // refuses the press.
        if (held.empty() || !scene.flagSet(held, r.needs)) return;
    }
    auto in = inner(r.panel);
    if (r.stopsAnswering) {
        // Event and key must match those used in open, or the handler would stay wired: inner clip
        // "b1" gives "b1func".
        in->off(scene.controls().of(r.control), r.handler.empty() ? r.inner + "func" : r.handler);
        in->setButtonMode(false);
    }
    auto tc = std::dynamic_pointer_cast<TimelineClip>(in);
    if (!tc) {
        rt::Runtime::current().fault("inner clip " + r.inner + " of panel " + std::to_string(r.panel) +
                                     " has no clip row");
        return;
    }
    runChain(scene, tc, r.press);
}

void ItemPanels::slide(const rt::ObjPtr& pn, rt::Point to) {
    rt::TweenSpec t;
    t.durationMs = p_.slideMs;
    t.to = {{rt::Prop::X, to.x}, {rt::Prop::Y, to.y}};
    // The slide belongs to the scene's scope when that is valid, otherwise to the scope current at
    // the call.
    rt::Runtime::current().loop.tween(pn, t, scene_.scope().valid() ? scene_.scope() : rt::Scope::current());
}

void ItemPanels::close(int k) {
    // a panel sliding away keeps its close control pressable: it closes nothing more
    if (open_ != k) return;
    const PanelRow* r = row(k);
    if (!r) return;
    LevelScene& scene = scene_;
    Strip& strip = *scene_.parts().strip;
    // Keeps the scene alive to the end, since the rules and operations below may release it.
    auto keep = scene.shared_from_this();
    auto* root = shell::root();
    if (p_.ophide.value_or(false) && root) root->ophide()->setVisible(false);
    if (p_.dropsSelection) scene_.parts().selection->drop(true);
    scene_.parts().selection->fillnull();
    // an item removed while its panel was open does not come back as a ghost icon
    if (p_.closeShowsIcon.value_or(false)) {
        scene.iconVisible(r->item, true);
        scene_.parts().selection->unmark(r->item);
    }
    if (p_.motion == PanelParams::Motion::Slide) slide(panel(k), layoutPlace(panelName(k)));
    else panel(k)->setVisible(false);
    // The state is cleared before the frames, removal and rules, so their conditions see a closed
    // panel and a nested close returns at the top.
    setOpen(false);
    open_ = 0;
    showCover(false);
    for (auto& [frame, when] : r->iconFrames)
        if (when.holds(scene)) {
            if (strip.isItem(r->item)) strip.icon(r->item)->gotoAndStop(frame);
            break;
        }
    if (r->removal && r->removeWhen.holds(scene)) scene.op("removal", nullptr, r->removal);
    runRules(scene, nullptr, r->close);
    if (!r->onClose.empty()) scene.op(r->onClose);
}

}  // namespace levels
