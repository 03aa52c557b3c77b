/*
 * Moves one room picture between a room view and close views of its hotspots. Presses and named
 * operations start a zoom through zoomTo, which keeps a single tween in tween_ and may call an end
 * step; a separate timer, pcto_, ends a zoom in by lifting the blocker and showing the back
 * button. on_ changes as a zoom starts, so view() names the destination rather than the present
 * place. recordRoom has to run before the first zoom out, which returns to the scale it stored.
 */
#include "levels/common/zoomviews.h"

#include <cmath>

#include "runtime/names.h"

namespace levels {

// Collects what is missing into one comma-separated text: with no picture name and zero hotspots,
// but the rest in order, it gives "picture, hotspots". An unset locked or onto passes.
std::string ZoomParams::check() const {
    std::string missing;
    auto need = [&missing](bool ok, const char* what) {
        if (!ok) missing += std::string(missing.empty() ? "" : ", ") + what;
    };
    need(!picture.empty(), "picture");
    need(!back.empty(), "back button");
    need(!blocker.empty(), "blocker");
    need(!hotspotPrefix.empty(), "hotspot prefix");
    need(hotspots > 0, "hotspots");
    need(viewW > 0 && viewH > 0, "view size");
    need(inMs > 0 && doneMs > 0 && outMs > 0, "zoom times");
    need(!locked || !locked->op.empty(), "the locked zoom out's name");
    need(!onto || (!onto->op.empty() && onto->hit >= 1 && onto->hit <= hotspots), "the zoom onto a hotspot");
    return missing;
}

ZoomViews::ZoomViews(LevelScene& scene, ZoomParams p) : scene_(scene), p_(std::move(p)) {
    if (std::string m = p_.check(); !m.empty())
        rt::Runtime::current().fault("zoom views of " + scene.name() + " lack: " + m);
    scene.addOp("phitfun", [this](const OpCall& c) { phitfun(c.arg); });
    scene.addOp("pbackfun", [this](const OpCall&) { pbackfun(); });
    scene.addOp("pbackfunction1", [this](const OpCall&) { pbackfunction1(); });
    scene.addOp("pfun2", [this](const OpCall&) { pfun2(); });
    scene.addOp("pfun1", [this](const OpCall&) { pfun1(); });
    if (p_.locked) scene.addOp(p_.locked->op, [this](const OpCall&) { lockedZoomOut(); });
    if (p_.onto) scene.addOp(p_.onto->op, [this](const OpCall&) { zoomOnto(); });
}

rt::ObjPtr ZoomViews::picture() { return scene_.child(p_.picture); }
rt::ObjPtr ZoomViews::hotspot(int n) { return scene_.child(p_.hotspotPrefix + std::to_string(n)); }

// The first row that holds wins, so a conditional row must stand before an unconditional one for
// the same hotspot.
const ZoomRow* ZoomViews::row(int n) const {
    for (const ZoomRow& r : p_.rows)
        if (r.hit == n && r.when.holds(scene_)) return &r;
    return nullptr;
}

bool ZoomViews::ending() const { return pcto_ != 0; }

std::string ZoomViews::view() const { return on_ ? p_.hotspotPrefix + std::to_string(on_) : std::string("room"); }

// ---- wiring ----

void ZoomViews::wireHotspots() {
    for (int n = 1; n <= p_.hotspots; ++n) {
        auto h = hotspot(n);
        h->setButtonMode(true);
        h->on(
            scene_.controls().navigation, "phitfun",
            [this](rt::Event& e) {
                auto k = rt::numberAfter(e.currentTarget->name(), p_.hotspotPrefix, 1, p_.hotspots);
                if (k) phitfun(*k);
            },
            scene_.scope());
    }
}

void ZoomViews::wireBack() {
    auto b = scene_.child(p_.back);
    b->setButtonMode(true);
    b->on(
        scene_.controls().back, "pbackfun", [this](rt::Event&) { pbackfun(); }, scene_.scope());
}

// Zoom outs go to (0, 0) at the scale stored here, which is why the place is checked but not
// stored.
void ZoomViews::recordRoom() {
    auto pic = picture();
    sx_ = pic->scaleX();
    sy_ = pic->scaleY();
    if (pic->x() != 0 || pic->y() != 0 || sx_ != 1 || sy_ != 1)
        rt::Runtime::current().fault(p_.picture + " of " + scene_.name() +
                                     " must stand on (0, 0) at scale 1 when the level starts");
}

// ---- the parts a zoom shows and hides ----

void ZoomViews::showHotspots(bool on) {
    for (int n = 1; n <= p_.hotspots; ++n) hotspot(n)->setVisible(on);
}

void ZoomViews::setBlocker(bool on) { scene_.child(p_.blocker)->setVisible(on); }
void ZoomViews::setBack(bool on) { scene_.child(p_.back)->setVisible(on); }

// The picture's origin is shifted so that the scaled point lands in the middle. In an 800 by 600
// view, point (100, 50) at factor 2 gives x = 400 - 200 = 200 and y = 300 - 100 = 200; the point
// then shows at 200 + 100 * 2 = 400 and 200 + 50 * 2 = 300.
Placement ZoomViews::pcenterOn2(double px, double py, double f) const {
    return {p_.viewW / 2 - px * f, p_.viewH / 2 - py * f, f, f};
}

void ZoomViews::zoomTo(Placement to, double ms, void (ZoomViews::*end)()) {
    auto& loop = rt::Runtime::current().loop;
    if (tween_) loop.killTween(tween_);  // the older zoom's end never runs
    rt::TweenSpec t;
    t.durationMs = ms;
    t.easing = p_.ease;
    t.to = {{rt::Prop::X, to.x}, {rt::Prop::Y, to.y}, {rt::Prop::ScaleX, to.sx}, {rt::Prop::ScaleY, to.sy}};
    std::weak_ptr<rt::DisplayObject> weak = scene_.weak_from_this();
    // The tween's id is known only once loop.tween has returned, after the callback was built, so
    // the callback reads it from this shared cell.
    auto id = std::make_shared<uint64_t>(0);
    t.onComplete = [this, weak, id, end] {
        auto keep = weak.lock();
        // A completion whose id is no longer the current one belongs to a replaced zoom and is
        // ignored.
        if (!keep || tween_ != *id) return;
        // Cleared before the end step, because that step may start a new zoom whose id must
        // survive.
        tween_ = 0;
        if (end) (this->*end)();
    };
    tween_ = *id = loop.tween(picture(), t, scene_.scope().valid() ? scene_.scope() : rt::Scope::current());
}

// ---- the operations ----

void ZoomViews::phitfun(int n) {
    auto keep = scene_.shared_from_this();
    setBack(false);
    // The row and its factor are taken before the press acts run, since those acts may change the
    // flags that the row's condition reads. Without a matching row the factor is 1: the point is
    // centred but not enlarged.
    const ZoomRow* r = row(n);
    pnumm_ = r ? r->factor : 1;
    if (!r) rt::Runtime::current().fault("no zoom factor for hotspot " + std::to_string(n) + " in " + scene_.name());
    else runActs(scene_, nullptr, r->press);
    setBlocker(true);
    auto h = hotspot(n);
    on_ = n;
    // The hotspot's own place serves as the picture point, which holds because the picture stands
    // at (0, 0) and scale 1 in the room.
    zoomTo(pcenterOn2(h->x(), h->y(), pnumm_), p_.inMs, nullptr);
    showHotspots(false);
    std::weak_ptr<rt::DisplayObject> weak = scene_.weak_from_this();
    auto id = std::make_shared<uint64_t>(0);
    pcto_ = *id = rt::Runtime::current().loop.delay(
        p_.doneMs,
        [this, weak, id] {
            auto s = weak.lock();
            if (!s) return;
            // A newer zoom in may have stored its own timer by now; its id must not be wiped.
            if (pcto_ == *id) pcto_ = 0;
            setBlocker(false);
            setBack(true);
        },
        scene_.scope().valid() ? scene_.scope() : rt::Scope::current());
}

void ZoomViews::pbackfun() {
    // Left pending, the timer would show the back button again over the room.
    if (pcto_) rt::Runtime::current().loop.cancel(pcto_);
    pcto_ = 0;
    setBack(false);
    on_ = 0;
    zoomTo({0, 0, sx_, sy_}, p_.outMs, &ZoomViews::pfun1);
}

void ZoomViews::pbackfunction1() {
    setBlocker(true);
    setBack(false);
    on_ = 0;
    // If a newer zoom takes over, pfun2 does not run, and lifting the blocker falls to that newer
    // zoom.
    zoomTo({0, 0, sx_, sy_}, p_.outMs, &ZoomViews::pfun2);
}

void ZoomViews::pfun2() {
    setBlocker(false);
    pfun1();
}

void ZoomViews::pfun1() {
    setBlocker(false);
    showHotspots(true);
    // The rules come last so that one hiding a hotspot is not undone by the line above.
    runRules(scene_, nullptr, p_.afterOut);
}

void ZoomViews::lockedZoomOut() {
    if (!p_.locked) return;
    // Run before the tween starts, so a zoom begun by one of these acts would be replaced by the
    // zoom out below.
    runActs(scene_, nullptr, p_.locked->acts);
    setBack(false);
    setBlocker(true);
    on_ = 0;
    zoomTo({0, 0, sx_, sy_}, p_.outMs, nullptr);
}

void ZoomViews::zoomOnto() {
    if (!p_.onto) return;
    const ZoomOnto& o = *p_.onto;
    setBlocker(true);
    showHotspots(false);
    auto h = hotspot(o.hit);
    on_ = o.hit;
    // The factor comes from the onto settings; the zoom table's rows, with their conditions and
    // press acts, are not consulted.
    pnumm_ = o.factor;
    zoomTo(pcenterOn2(h->x(), h->y(), o.factor), o.ms, nullptr);
    std::weak_ptr<rt::DisplayObject> weak = scene_.weak_from_this();
    // Independent of the tween: with the default times the picture arrives at 700 ms and the
    // blocker stays 300 ms longer. The timer's id is not stored in pcto_, so ending() does not
    // count it.
    rt::Runtime::current().loop.delay(
        o.blockerMs,
        [this, weak] {
            if (!weak.lock()) return;
            setBlocker(false);
            setBack(true);
        },
        scene_.scope().valid() ? scene_.scope() : rt::Scope::current());
}

}  // namespace levels
