/*
 * Keeps the tree of display objects: their drawn state, parent links, geometry, listeners and
 * drags. Number setters hold values to a range and then count up a shared version, so a reader can
 * tell from one number whether anything drawn has changed. A change to a child list also renews
 * the parent's stamp, and a removed child is unlinked before the current runtime's stage is told
 * to forget it. Geometry is computed on demand, by multiplying local matrices up the parent chain.
 * Parents own their children through shared pointers and children point back with a plain pointer,
 * which removal and destruction must clear.
 */
#include "runtime/display.h"

#include <algorithm>
#include <cmath>

#include "runtime/names.h"
#include "runtime/runtime.h"

namespace rt {

namespace {
uint64_t g_version = 1;
// Counted apart from g_version, since who takes the pointer alters hit testing but not the
// picture; hitVersion() adds the two, and as both only rise the sum moves with either.
uint64_t g_mouseVersion = 0;
uint64_t g_childrenStamps = 0;
using R = Ranges;

// Holds v within [lo, hi]; false when it is not a number at all.
bool held(double& v, double lo, double hi) {
    // Tested first because std::clamp would hand a NaN back unchanged. An infinity is clamped to
    // the nearer limit.
    if (std::isnan(v)) return false;
    v = std::clamp(v, lo, hi);
    return true;
}

double heldOr(double v, double lo, double hi, double otherwise) { return held(v, lo, hi) ? v : otherwise; }

Rect heldBox(const Rect& r) {
    // Positions may be negative but sizes may not: a width of -5 becomes 0, as does any field that
    // is NaN.
    return {heldOr(r.x, -R::kCoord, R::kCoord, 0), heldOr(r.y, -R::kCoord, R::kCoord, 0), heldOr(r.w, 0, R::kSize, 0),
            heldOr(r.h, 0, R::kSize, 0)};
}
}  // namespace

uint64_t displayVersion() { return g_version; }
void touchDisplay() { ++g_version; }
uint64_t hitVersion() { return g_version + g_mouseVersion; }

const char* evName(Ev e) {
    switch (e) {
        case Ev::Down: return "down";
        case Ev::Up: return "up";
        case Ev::Click: return "click";
        case Ev::Move: return "move";
        case Ev::Over: return "over";
        case Ev::Out: return "out";
    }
    return "?";
}

DisplayObject::DisplayObject() : childrenStamp_(++g_childrenStamps) {}

void DisplayObject::childrenChanged() { childrenStamp_ = ++g_childrenStamps; }

void DisplayObject::setName(std::string n) {
    name_ = std::move(n);
    // The parent's stamp changes, not this object's: a lookup by name is made among the parent's
    // children.
    if (parent_) parent_->childrenChanged();
}
DisplayObject::~DisplayObject() {
    // A child held elsewhere outlives this object and would otherwise point at freed memory.
    for (auto& c : children_)
        if (c->parent_ == this) c->parent_ = nullptr;
}

std::string DisplayObject::path() const {
    std::string p = name_;
    for (auto* q = parent_; q; q = q->parent_)
        if (!q->name_.empty()) p = q->name_ + "." + p;
    return p;
}

// The value is clamped before it is compared, so a second call beyond the same limit changes
// nothing and leaves the version alone. The range is symmetric, so negative values pass.
#define RT_SETTER(fn, field, limit)                   \
    void DisplayObject::fn(double v) {                \
        if (held(v, -(limit), limit) && field != v) { \
            field = v;                                \
            touchDisplay();                           \
        }                                             \
    }
RT_SETTER(setX, x_, R::kCoord)
RT_SETTER(setY, y_, R::kCoord)
RT_SETTER(setScaleX, sx_, R::kScale)
RT_SETTER(setScaleY, sy_, R::kScale)
RT_SETTER(setRotation, rot_, R::kRotation)
#undef RT_SETTER

void DisplayObject::setAlpha(double v) {
    if (!held(v, 0, 1)) return;
    if (alpha_ != v) {
        alpha_ = v;
        touchDisplay();
    }
}

void DisplayObject::setVisible(bool v) {
    if (visible_ != v) {
        visible_ = v;
        touchDisplay();
    }
}

void DisplayObject::setMouseEnabled(bool v) {
    if (mouseEnabled_ != v) {
        mouseEnabled_ = v;
        ++g_mouseVersion;
    }
}

void DisplayObject::setMouseChildren(bool v) {
    if (mouseChildren_ != v) {
        mouseChildren_ = v;
        ++g_mouseVersion;
    }
}

double DisplayObject::prop(Prop p) const {
    switch (p) {
        case Prop::X: return x_;
        case Prop::Y: return y_;
        case Prop::ScaleX: return sx_;
        case Prop::ScaleY: return sy_;
        case Prop::Rotation: return rot_;
        case Prop::Alpha: return alpha_;
    }
    return 0;
}

void DisplayObject::setProp(Prop p, double v) {
    switch (p) {
        case Prop::X: setX(v); break;
        case Prop::Y: setY(v); break;
        case Prop::ScaleX: setScaleX(v); break;
        case Prop::ScaleY: setScaleY(v); break;
        case Prop::Rotation: setRotation(v); break;
        case Prop::Alpha: setAlpha(v); break;
    }
}

void DisplayObject::setFilters(std::vector<Glow> f) {
    if (f != filters_) {
        filters_ = std::move(f);
        touchDisplay();
    }
}

void DisplayObject::setLook(Look l) {
    l.box = heldBox(l.box);
    // Here a NaN takes a fallback, the default of Look, where the single setters would keep the
    // old value.
    l.fillAlpha = heldOr(l.fillAlpha, 0, 1, 1);
    l.textSize = heldOr(l.textSize, 1, R::kTextSize, 16);
    look_ = std::move(l);
    touchDisplay();
}

void DisplayObject::setMask(std::optional<Rect> r) {
    if (r) r = heldBox(*r);
    mask_ = r;
    touchDisplay();
}

void DisplayObject::addChild(ObjPtr c) { addChildAt(std::move(c), children_.size()); }

void DisplayObject::addChildAt(ObjPtr c, size_t index) {
    if (!c || c.get() == this) return;
    if (c->parent_ == this) {
        // a move among its siblings: it never leaves the tree, so a drag of it goes on
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(indexOf(c.get())));
        // The index counts positions after the erase. With A, B, C, addChild(A) passes 3, which
        // becomes 2 and gives B, C, A.
        index = std::min(index, children_.size());
        children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(c));
        childrenChanged();
        touchDisplay();
        return;
    }
    if (c->parent_) {
        DisplayObject* old = c->parent_;
        ObjPtr keep = c;
        old->removeChild(c.get());
    }
    index = std::min(index, children_.size());
    c->parent_ = this;
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(c));
    childrenChanged();
    touchDisplay();
}

void DisplayObject::removeChild(const DisplayObject* c) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const ObjPtr& p) { return p.get() == c; });
    if (it == children_.end()) return;
    // The list may hold the last reference; this one keeps the object alive until the stage has
    // forgotten it.
    ObjPtr keep = *it;
    children_.erase(it);
    keep->parent_ = nullptr;
    childrenChanged();
    touchDisplay();
    if (auto* r = Runtime::currentOrNull()) r->stage.forget(keep.get());
}

void DisplayObject::removeChildren(const std::unordered_set<const DisplayObject*>& gone) {
    std::vector<ObjPtr> removed;
    std::erase_if(children_, [&](const ObjPtr& c) {
        if (!gone.count(c.get())) return false;
        removed.push_back(c);
        return true;
    });
    if (removed.empty()) return;
    childrenChanged();
    touchDisplay();
    auto* r = Runtime::currentOrNull();
    for (auto& c : removed) {
        c->parent_ = nullptr;
        if (r) r->stage.forget(c.get());
    }
}

void DisplayObject::removeFromParent() {
    // When the parent held the last reference, this object is destroyed before the call returns;
    // use no member after it.
    if (parent_) parent_->removeChild(this);
}

bool DisplayObject::contains(const DisplayObject* o) const {
    // Climbs from o, so the cost is its depth and not the size of the tree; an object contains
    // itself.
    for (; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

size_t DisplayObject::indexOf(const DisplayObject* c) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == c) return i;
    return children_.size();
}

ObjPtr DisplayObject::find(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

std::vector<DisplayObject*> DisplayObject::numberedChildren(const std::string& prefix, int hi) const {
    // One slot per number, so N is the index: with prefix "hit" and hi 3, "hit2" lands in slot 2
    // and "hit02" is skipped. The pointers own nothing.
    std::vector<DisplayObject*> found(static_cast<size_t>(std::max(hi, 0)) + 1, nullptr);
    for (const ObjPtr& c : children_) {
        const std::string& name = c->name_;
        auto n = numberAfter(name, prefix, 0, hi);
        if (!n || (name[prefix.size()] == '0' && name.size() > prefix.size() + 1)) continue;  // "hit07"
        if (!found[static_cast<size_t>(*n)]) found[static_cast<size_t>(*n)] = c.get();
    }
    return found;
}

ObjPtr DisplayObject::findDeep(const std::string& name) const {
    // All direct children are compared before any is searched, so a direct child wins over a
    // deeper one in a lower sibling.
    for (auto& c : children_)
        if (c->name_ == name) return c;
    for (auto& c : children_)
        if (auto f = c->findDeep(name)) return f;
    return nullptr;
}

bool DisplayObject::shown() const {
    for (auto* o = this; o; o = o->parent_)
        if (!o->visible_) return false;
    return true;
}

bool DisplayObject::onStage() const {
    auto* r = Runtime::currentOrNull();
    if (!r) return false;
    return r->stage.root()->contains(this);
}

Matrix DisplayObject::stageMatrix() const { return matrixTo(nullptr); }

Matrix DisplayObject::matrixTo(const DisplayObject* ancestor) const {
    Matrix m = localMatrix();
    // Each parent's matrix goes on the left, so it applies after the child's own. The ancestor's
    // is left out: unscaled and unrotated, x 10 in a topmost parent at 100 gives 110 for the stage
    // and 10 to that parent.
    for (auto* p = parent_; p && p != ancestor; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Rect DisplayObject::localBounds() const {
    Rect r = look_.box;
    // Hidden children count too, and masks do not cut the box.
    for (auto& c : children_) r = r.united(c->localMatrix().applyBox(c->localBounds()));
    return r;
}

Rect DisplayObject::stageBounds() const {
    Matrix m = stageMatrix();
    return m.applyBox(localBounds());
}

bool DisplayObject::hitTestObject(const DisplayObject& o) const { return stageBounds().overlaps(o.stageBounds()); }

bool DisplayObject::hitTestPoint(Point p) const { return stageBounds().contains(p); }

void DisplayObject::on(Ev e, const std::string& key, Handler h, Scope s) { listeners_.add(e, key, std::move(h), s); }

void DisplayObject::off(Ev e, const std::string& key) { listeners_.remove(e, key); }

bool DisplayObject::hasListener(Ev e, const std::string& key) const { return listeners_.has(e, key); }

bool DisplayObject::hasListeners(Ev e) const { return listenerCount(e) > 0; }

size_t DisplayObject::listenerCount(Ev e) const { return listeners_.count(e); }

void DisplayObject::dispatchHere(Event& ev) {
    if (!listeners_.any(ev.type)) return;
    // handlers may add, remove or replace listeners or discard this object
    ObjPtr self = shared_from_this();
    listeners_.dispatch(ev.type, [&](Handler& h) {
        ev.currentTarget = this;
        h(ev);
    });
}

void DisplayObject::startDrag(bool lockCenter, const Rect* bounds) {
    if (auto* r = Runtime::currentOrNull()) r->stage.startDrag(shared_from_this(), lockCenter, bounds);
}

void DisplayObject::stopDrag() {
    if (auto* r = Runtime::currentOrNull()) r->stage.stopDrag(this);
}

void TextField::setSize(double s) {
    if (held(s, 1, R::kTextSize) && s != size_) {
        size_ = s;
        touchDisplay();
    }
}

void TextField::setText(std::string t) {
    // held to what layout data may hold, cut where a character begins
    if (t.size() > LayoutLimits::kText) {
        // t[end] is the first byte dropped. While it is a UTF-8 continuation byte (10xxxxxx) the
        // cut moves back: a three-byte character starting at 4095 makes the cut 4095 instead of
        // 4096.
        size_t end = LayoutLimits::kText;
        while (end > 0 && (static_cast<unsigned char>(t[end]) & 0xc0) == 0x80) --end;
        t.resize(end);
    }
    // Compared after the cut, so setting the same overlong text twice counts as one change.
    if (t != text_) {
        text_ = std::move(t);
        touchDisplay();
    }
}

}  // namespace rt
