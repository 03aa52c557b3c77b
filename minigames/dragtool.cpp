#include "minigames/dragtool.h"

#include "levels/common/strip.h"

namespace minigames {

namespace {

void fault(const std::string& msg) {
    if (auto* r = rt::Runtime::currentOrNull()) r->fault(msg);
}

const rt::ObjPtr& stageRoot() { return rt::Runtime::current().stage.root(); }

}  // namespace

// ---- the tool ----

DragTool::DragTool(levels::LevelScene& scene, Row row) : scene_(scene), row_(std::move(row)) {
    if (std::string why = check(row_); !why.empty()) fault("drag tool " + row_.press + ": " + why);
}

std::string DragTool::check(const Row& r) {
    if (r.item < 1) return "needs an item";
    if (r.press.empty()) return "needs a press handler";
    if (r.uses.empty()) return "needs a use";
    for (const DragUse& u : r.uses) {
        if (u.proxy.empty()) return "a use without a proxy";
        if (u.move.empty() || u.up.empty()) return "a use of " + u.proxy + " without its move and release handlers";
        if (u.move == u.up) return "the move and release handlers of " + u.proxy + " share a key";
        if (!u.tests) return "a use of " + u.proxy + " that tests nothing";
    }
    return {};
}

rt::Scope DragTool::scope() const { return scene_.scope().valid() ? scene_.scope() : rt::Scope::current(); }

void DragTool::wire() {
    levels::Strip* strip = scene_.parts().strip;
    if (!strip || !strip->isItem(row_.item)) {
        fault("drag tool " + row_.press + ": no icon of item " + std::to_string(row_.item));
        return;
    }
    std::weak_ptr<rt::DisplayObject> weak = scene_.weak_from_this();
    strip->icon(row_.item)->on(
        scene_.controls().icon, row_.press,
        [this, weak](rt::Event&) {
            if (weak.lock()) press();
        },
        scope());
}

void DragTool::press() {
    if (dragging()) return;
    for (const DragUse& u : row_.uses)
        if (u.when.holds(scene_)) {
            start(u);
            return;
        }
}

void DragTool::start(const DragUse& u) {
    rt::ObjPtr p = levels::resolve(scene_, u.proxy);
    if (!p) {
        fault("drag tool " + row_.press + ": no proxy " + u.proxy + " where its drag starts");
        return;
    }
    use_ = &u;
    proxy_ = p;
    scene_.iconVisible(row_.item, false);
    p->setVisible(true);
    p->startDrag(true);
    std::weak_ptr<rt::DisplayObject> weak = scene_.weak_from_this();
    const rt::ObjPtr& root = stageRoot();
    root->on(
        rt::Ev::Move, u.move,
        [this, weak](rt::Event&) {
            if (weak.lock()) moved();
        },
        scope());
    root->on(
        rt::Ev::Up, u.up,
        [this, weak](rt::Event&) {
            if (weak.lock()) release();
        },
        scope());
}

void DragTool::moved() {
    if (!dragging()) return;
    auto keep = scene_.shared_from_this();
    use_->tests->moved(*this);
}

bool DragTool::touches(const rt::DisplayObject& o) const {
    if (!use_ || !proxy_) return false;
    rt::ObjPtr hit = use_->hit.empty() ? proxy_ : levels::resolve(*proxy_, use_->hit);
    return hit && hit->hitTestObject(o);
}

void DragTool::stop(bool hideProxy) {
    if (use_) {
        const rt::ObjPtr& root = stageRoot();
        root->off(rt::Ev::Move, use_->move);
        root->off(rt::Ev::Up, use_->up);
        use_ = nullptr;
    }
    if (hideProxy && proxy_) {
        proxy_->stopDrag();
        proxy_->setVisible(false);
    }
}

void DragTool::release() {
    stop(true);
    scene_.iconVisible(row_.item, true);
}

void DragTool::succeed() {
    stop(true);
    scene_.iconVisible(row_.item, false);
    useUp();
}

void DragTool::useUp() {
    levels::Strip* strip = scene_.parts().strip;
    if (strip && strip->holds(row_.item)) strip->removeItem(row_.item);
}

void DragTool::hold(double ms) {
    stop(false);
    rt::ObjPtr p = proxy_;
    later(ms, [this, p] {
        if (p) {
            p->stopDrag();
            p->setVisible(false);
        }
        scene_.iconVisible(row_.item, true);
    });
}

void DragTool::later(double ms, std::function<void()> fn) {
    if (ms <= 0) {
        fn();
        return;
    }
    std::weak_ptr<rt::DisplayObject> weak = scene_.weak_from_this();
    rt::Runtime::current().loop.delay(
        ms,
        [weak, fn] {
            if (auto keep = weak.lock()) fn();
        },
        scope());
}

// ---- touch targets ----

TouchTargets::TouchTargets(Row row) : row_(std::move(row)) {
    if (std::string why = check(row_); !why.empty()) fault("touch targets: " + why);
}

std::string TouchTargets::check(const Row& r) {
    if (r.targets.empty()) return "needs a target";
    for (const Target& t : r.targets) {
        if (t.spot.empty()) return "a target without a spot";
        if (t.end == End::Hold && t.holdMs <= 0) return "a hold of " + t.spot + " needs its time";
    }
    return {};
}

void TouchTargets::moved(DragTool& tool) {
    levels::LevelScene& scene = tool.scene();
    for (const Target& t : row_.targets) {
        rt::ObjPtr spot = levels::resolve(scene, t.spot);
        if (!spot || !tool.touches(*spot) || !t.when.holds(scene)) continue;
        touch(tool, t, spot);
        return;
    }
}

void TouchTargets::touch(DragTool& tool, const Target& t, const rt::ObjPtr& spot) {
    levels::LevelScene& scene = tool.scene();
    levels::runActs(scene, nullptr, t.acts);
    if (t.parkAt) spot->setPos(t.parkAt->x, t.parkAt->y);
    switch (t.end) {
        case End::Release: tool.release(); break;
        case End::Success: tool.succeed(); break;
        case End::Hold: tool.hold(t.holdMs); break;
    }
    levels::runChain(scene, nullptr, t.then);
    if (row_.useUpWhen && row_.useUpWhen->holds(scene)) tool.useUp();
}

}  // namespace minigames
