#include "levels/common/panels.h"

#include "levels/common/selection.h"
#include "levels/common/strip.h"

#include "shell/contract.h"

namespace levels {

ItemPanels::ItemPanels(LevelScene& scene, PanelParams p, std::span<const PanelRow> rows)
    : scene_(scene), p_(std::move(p)), rows_(rows) {
    scene.parts().panels = this;
}

const PanelRow* ItemPanels::row(int panel) const {
    for (auto& r : rows_)
        if (r.panel == panel) return &r;
    return nullptr;
}

rt::ClipPtr ItemPanels::panel(int k) { return scene_.child<rt::Clip>(p_.prefix + std::to_string(k) + p_.suffix); }

rt::ClipPtr ItemPanels::inner(int k) {
    const PanelRow* r = row(k);
    if (!r || !r->inner) return nullptr;
    return panel(k)->child<rt::Clip>(r->inner);
}

rt::ObjPtr ItemPanels::closeControl(int k) {
    return panel(k)->child(p_.closePrefix + std::to_string(k) + p_.closeSuffix);
}

bool ItemPanels::isOpen() const { return scene_.flagSet(p_.openFlag); }

void ItemPanels::open(int k, int item) {
    const PanelRow* r = row(k);
    if (!r) {
        rt::Runtime::current().fault("no item panel " + std::to_string(k) + " in " + scene_.name());
        return;
    }
    LevelScene& scene = scene_;
    Strip& strip = *scene_.parts().strip;
    auto* root = shell::root();
    if (p_.ophide && root) root->ophide()->setVisible(true);
    const std::string& held = scene_.parts().selection->params().heldFamily;
    if (!held.empty() && strip.isItem(item)) scene.flag(held, item) = true;
    if (strip.isItem(item)) strip.icon(item)->setVisible(false);
    auto pn = panel(k);
    pn->setVisible(true);
    rt::Point at = r->place.value_or(p_.place);
    if (p_.motion == PanelParams::Motion::Slide) {
        if (p_.from) pn->setPos(p_.from->x, p_.from->y);
        slide(pn, at);
    } else {
        pn->setPos(at.x, at.y);
    }
    if (p_.dropsSelection) scene_.parts().selection->drop();
    scene.child(p_.cover)->setVisible(true);
    applyRestore(scene, *pn, r->restore);
    if (r->inner) {
        auto in = inner(k);
        std::string key = r->handler ? r->handler : std::string(r->inner) + "func";
        if (!r->done.empty() && r->done.holds(scene)) {
            in->off(scene.controls().target, key);
            in->setButtonMode(false);
        } else {
            in->setButtonMode(true);
            in->on(
                scene.controls().target, key, [this, r](rt::Event&) { pressInner(*r); }, scene.scope());
        }
    }
    auto cl = closeControl(k);
    cl->setButtonMode(true);
    cl->on(
        scene.controls().panelClose, "close" + std::to_string(k) + "func", [this, k](rt::Event&) { close(k); },
        scene.scope());
    scene.flag(p_.openFlag) = true;
    open_ = k;
    if (r->onOpen) scene.op(r->onOpen);
}

void ItemPanels::pressInner(const PanelRow& r) {
    LevelScene& scene = scene_;
    if (!r.done.empty() && r.done.holds(scene)) return;
    if (r.needs) {
        const std::string& held = scene_.parts().selection->params().heldFamily;
        if (held.empty() || !scene.flagSet(held, r.needs)) return;
    }
    auto in = inner(r.panel);
    if (r.stopsAnswering) {
        in->off(scene.controls().target, r.handler ? r.handler : std::string(r.inner) + "func");
        in->setButtonMode(false);
    }
    auto tc = std::dynamic_pointer_cast<TimelineClip>(in);
    if (!tc) {
        rt::Runtime::current().fault(std::string("inner clip ") + r.inner + " of panel " + std::to_string(r.panel) +
                                     " has no clip row");
        return;
    }
    runChain(scene, tc, r.press);
}

void ItemPanels::slide(const rt::ObjPtr& pn, rt::Point to) {
    rt::TweenSpec t;
    t.durationMs = p_.slideMs;
    t.to = {{rt::Prop::X, to.x}, {rt::Prop::Y, to.y}};
    rt::Runtime::current().loop.tween(pn, t, scene_.scope().valid() ? scene_.scope() : rt::Scope::current());
}

void ItemPanels::close(int k) {
    // a panel sliding away keeps its close control pressable: it closes nothing more
    if (open_ != k) return;
    const PanelRow* r = row(k);
    if (!r) return;
    LevelScene& scene = scene_;
    Strip& strip = *scene_.parts().strip;
    auto keep = scene.shared_from_this();
    auto* root = shell::root();
    if (p_.ophide && root) root->ophide()->setVisible(false);
    if (p_.dropsSelection) scene_.parts().selection->drop(true);
    scene_.parts().selection->fillnull();
    // an item removed while its panel was open does not come back as a ghost icon
    if (p_.closeShowsIcon) scene.iconVisible(r->item, true);
    if (p_.motion == PanelParams::Motion::Slide) slide(panel(k), p_.parked);
    else panel(k)->setVisible(false);
    scene.child(p_.cover)->setVisible(false);
    scene.flag(p_.openFlag) = false;
    open_ = 0;
    for (auto& [frame, when] : r->iconFrames)
        if (when.holds(scene)) {
            if (strip.isItem(r->item)) strip.icon(r->item)->gotoAndStop(frame);
            break;
        }
    if (r->removal && r->removeWhen.holds(scene)) scene.op("removal", nullptr, r->removal);
    runRules(scene, nullptr, r->close);
    if (r->onClose) scene.op(r->onClose);
}

}  // namespace levels
