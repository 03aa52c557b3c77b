/*
 * Lets the player drag a proxy clip in place of an item's icon and passes pointer moves to the
 * tests of the chosen use. wire() hooks the icon, press() picks a use, and start() shows the proxy
 * and hooks move and release on the stage root. release(), succeed() and hold() all end the drag
 * through stop(). A non-null use_ marks a running drag; proxy_ outlives it, so that steps delayed
 * by the tests can still reach the clip.
 */
#include "minigames/dragtool.h"

#include "levels/common/strip.h"

namespace minigames {

namespace {

// Without a current runtime the message is dropped, so a tool can be built and its row checked
// outside one.
void fault(const std::string& msg) {
    if (auto* r = rt::Runtime::currentOrNull()) r->fault(msg);
}

const rt::ObjPtr& stageRoot() { return rt::Runtime::current().stage.root(); }

}  // namespace

// ---- the tool ----

std::string check(const DragKind& k) {
    // Dispatches through the row type's nested Kind. A new alternative of DragKind therefore needs
    // a Kind with a static check() and, for make(), a constructor that takes the row.
    return std::visit([](const auto& row) { return std::decay_t<decltype(row)>::Kind::check(row); }, k);
}

namespace {

std::unique_ptr<DragTests> make(const DragKind& k) {
    return std::visit(
        [](const auto& row) -> std::unique_ptr<DragTests> {
            return std::make_unique<typename std::decay_t<decltype(row)>::Kind>(row);
        },
        k);
}

}  // namespace

// tests_ gets one entry per use in the same order, and press() relies on that shared index. A bad
// row is reported but still built.
DragTool::DragTool(levels::LevelScene& scene, Row row) : scene_(scene), row_(std::move(row)) {
    if (std::string why = check(row_); !why.empty()) fault("drag tool " + row_.press + ": " + why);
    for (const DragUse& u : row_.uses) tests_.push_back(make(u.tests));
}

std::string DragTool::check(const Row& r) {
    if (r.item < 1) return "needs an item";
    if (r.press.empty()) return "needs a press handler";
    if (r.uses.empty()) return "needs a use";
    for (const DragUse& u : r.uses) {
        if (u.proxy.empty()) return "a use without a proxy";
        if (u.move.empty() || u.up.empty()) return "a use of " + u.proxy + " without its move and release handlers";
        if (u.move == u.up) return "the move and release handlers of " + u.proxy + " share a key";
        if (!u.hit) return "a use of " + u.proxy + " that does not say what of it touches";
        if (std::string why = minigames::check(u.tests); !why.empty()) return "a use of " + u.proxy + ": " + why;
    }
    return {};
}

// Handlers and delays belong to the scene's scope; while that is not valid, the scope current at
// the call is used.
rt::Scope DragTool::scope() const { return scene_.scope().valid() ? scene_.scope() : rt::Scope::current(); }

void DragTool::wire() {
    levels::Strip* strip = scene_.parts().strip;
    if (!strip || !strip->isItem(row_.item)) {
        fault("drag tool " + row_.press + ": no icon of item " + std::to_string(row_.item));
        return;
    }
    // The handlers capture a raw this and test the scene before using it, so the tool must live as
    // long as its scene.
    std::weak_ptr<rt::DisplayObject> weak = scene_.weak_from_this();
    strip->icon(row_.item)->on(
        scene_.controls().icon, row_.press,
        [this, weak](rt::Event&) {
            if (weak.lock()) press();
        },
        scope());
}

// Uses are tried in row order, so a use with a narrow condition must stand before one that holds
// anywhere. When none holds, the icon simply stays.
void DragTool::press() {
    if (dragging()) return;
    for (size_t i = 0; i < row_.uses.size() && i < tests_.size(); ++i)
        if (row_.uses[i].when.holds(scene_)) {
            start(row_.uses[i], *tests_[i]);
            return;
        }
}

void DragTool::start(const DragUse& u, DragTests& tests) {
    // The proxy is resolved before any state changes: if it is missing, the icon stays visible and
    // dragging() stays false.
    rt::ObjPtr p = levels::resolve(scene_, u.proxy);
    if (!p) {
        fault("drag tool " + row_.press + ": no proxy " + u.proxy + " where its drag starts");
        return;
    }
    use_ = &u;
    running_ = &tests;
    // The cached bounds may belong to another proxy or hit part, so they are dropped even if the
    // display version has not changed.
    reach_ = {};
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
    // A test may run steps that leave the view, so the scene is held until the call returns.
    auto keep = scene_.shared_from_this();
    running_->moved(*this);
}

bool DragTool::touches(const rt::DisplayObject& o) const {
    if (!use_ || !proxy_) return false;
    // a move asks about several spots while nothing moves: the touching part is found once
    if (reach_.version != rt::displayVersion()) {
        const std::string& part = use_->hit.value_or("");
        rt::ObjPtr hit = part.empty() ? proxy_ : levels::resolve(*proxy_, part);
        // A part that is not found is cached as no bounds, so nothing touches until the display
        // version changes and the lookup is repeated.
        reach_.bounds = hit ? std::optional(hit->stageBounds()) : std::nullopt;
        reach_.version = rt::displayVersion();
    }
    return reach_.bounds && reach_.bounds->overlaps(o.stageBounds());
}

// The handlers are removed by the keys in use_, so this must come before use_ is cleared. Hiding
// the proxy doesn't depend on use_, so a second call, such as succeed() after a release, still
// hides it.
void DragTool::stop(bool hideProxy) {
    if (use_) {
        const rt::ObjPtr& root = stageRoot();
        root->off(rt::Ev::Move, use_->move);
        root->off(rt::Ev::Up, use_->up);
        use_ = nullptr;
        running_ = nullptr;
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
    // After an earlier release the icon is showing again, so it is hidden here before the item
    // goes.
    scene_.iconVisible(row_.item, false);
    useUp();
}

void DragTool::useUp() {
    levels::Strip* strip = scene_.parts().strip;
    // The test makes a second call for the same item do nothing.
    if (strip && strip->holds(row_.item)) strip->removeItem(row_.item);
}

void DragTool::hold(double ms) {
    stop(false);
    // The drag counts as ended from here on, so the delayed step keeps its own pointer to this
    // proxy in case proxy_ has changed by then.
    rt::ObjPtr p = proxy_;
    later(ms, [this, p] {
        if (p) {
            p->stopDrag();
            p->setVisible(false);
        }
        scene_.iconVisible(row_.item, true);
    });
}

// With ms at 0 or less, fn runs before this returns, so callers must have their state settled.
// Otherwise it runs only if the scene still exists, which is then held during the call.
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

}  // namespace minigames
