#include "runtime/stage.h"

#include <algorithm>

#include "runtime/clip.h"

namespace rt {

Stage::Stage(double w, double h) : w_(w), h_(h), root_(std::make_shared<DisplayObject>()) {}

namespace {

// Whether a press could land on o or in it before its place is looked at: it is shown, not
// scaled to nothing, and holds children or a hit area that takes presses. Tested before the
// call, as most objects fail it.
bool mayHit(const DisplayObject& o) {
    if (!o.visible() || o.scaleX() == 0 || o.scaleY() == 0) return false;
    return !o.children().empty() || (o.mouseEnabled() && o.look().hitArea());
}

}  // namespace

DisplayObject* Stage::hitIn(DisplayObject& o, Point p) const {
    Point lp = o.parentToLocal(p);
    if (o.mask() && !o.mask()->contains(lp)) return nullptr;
    // children top first; hit testing runs no handler, so the list cannot change under it
    const auto& kids = o.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (mayHit(**it))
            if (DisplayObject* h = hitIn(**it, lp)) return o.mouseChildren() ? h : (o.mouseEnabled() ? &o : nullptr);
    if (o.mouseEnabled() && o.look().hitArea() && o.look().box.contains(lp)) return &o;
    return nullptr;
}

ObjPtr Stage::hitTest(Point p) const {
    const uint64_t version = hitVersion();
    if (last_.version == version && last_.p.x == p.x && last_.p.y == p.y) {
        if (!last_.any) return nullptr;
        if (ObjPtr h = last_.found.lock()) return h;
    }
    ++searches_;
    DisplayObject* found = nullptr;
    const auto& kids = root_->children();
    for (auto it = kids.rbegin(); it != kids.rend() && !found; ++it)
        if (mayHit(**it)) found = hitIn(**it, p);
    ObjPtr h = found ? found->shared_from_this() : nullptr;
    last_.p = p;
    last_.version = version;
    last_.found = h;
    last_.any = h != nullptr;
    return h;
}

void Stage::dispatch(const ObjPtr& target, Ev type, Point p) {
    if (!target) return;
    // the chain is fixed before any handler runs
    std::vector<ObjPtr> chain;
    chain.reserve(16);
    for (DisplayObject* o = target.get(); o; o = o->parent()) chain.push_back(o->shared_from_this());
    Event ev{type, target.get(), nullptr, p, false};
    for (auto& o : chain) {
        o->dispatchHere(ev);
        if (ev.stopped) break;
    }
}

void Stage::pointerDown(Point p) {
    pointer_ = p;
    moveDrag();
    updateOver();
    ObjPtr t = hitTest(p);
    downTarget_ = t;
    if (t) dispatch(t, Ev::Down, p);
}

void Stage::pointerUp(Point p) {
    pointer_ = p;
    moveDrag();
    updateOver();
    ObjPtr t = hitTest(p);
    ObjPtr down = std::move(downTarget_);
    downTarget_.reset();
    dispatch(t ? t : root_, Ev::Up, p);  // over empty space the stage itself hears it
    if (t && down && t == down && t->onStage()) dispatch(t, Ev::Click, p);
}

void Stage::pointerMove(Point p) {
    pointer_ = p;
    moveDrag();
    ObjPtr t = hitTest(p);
    dispatch(t ? t : root_, Ev::Move, p);
    updateOver();
}

void Stage::pointerCancel() {
    ObjPtr down = std::move(downTarget_);
    downTarget_.reset();
    if (down && down->onStage()) dispatch(down, Ev::Up, pointer_);
}

void Stage::updateOver() {
    ObjPtr t = hitTest(pointer_);
    if (t == over_) return;
    ObjPtr old = std::move(over_);
    over_ = t;
    if (old && old->onStage()) dispatch(old, Ev::Out, pointer_);
    if (t) dispatch(t, Ev::Over, pointer_);
}

void Stage::startDrag(ObjPtr o, bool lockCenter, const Rect* bounds) {
    drag_ = std::move(o);
    dragLock_ = lockCenter;
    dragBounds_.reset();
    if (bounds) dragBounds_ = *bounds;
    if (!drag_->parent()) return;
    Point lp = drag_->parent()->globalToLocal(pointer_);
    dragOffset_ = lockCenter ? Point{0, 0} : Point{drag_->x() - lp.x, drag_->y() - lp.y};
    moveDrag();
}

void Stage::stopDrag(const DisplayObject* o) {
    if (drag_.get() == o || !o) drag_.reset();
}

void Stage::moveDrag() {
    if (!drag_ || !drag_->parent()) return;
    Point lp = drag_->parent()->globalToLocal(pointer_);
    double nx = lp.x + dragOffset_.x, ny = lp.y + dragOffset_.y;
    if (dragBounds_) {
        nx = std::clamp(nx, dragBounds_->x, dragBounds_->x + dragBounds_->w);
        ny = std::clamp(ny, dragBounds_->y, dragBounds_->y + dragBounds_->h);
    }
    drag_->setPos(nx, ny);
}

void Stage::forget(const DisplayObject* o) {
    auto inside = [&](const ObjPtr& p) { return p && o->contains(p.get()); };
    if (inside(over_)) over_.reset();
    if (inside(drag_)) drag_.reset();  // a drag whose object leaves the stage stops
}

void Stage::tickClips() {
    // the clips are fixed before any of them moves on
    for (auto& c : Clip::playingIn(*root_))
        if (c->playing()) c->tick();
}

}  // namespace rt
