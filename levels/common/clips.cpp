#include "levels/common/clips.h"

#include <sstream>

#include "shell/contract.h"

namespace levels {

// ---- conditions ----

bool Cond::holds(const LevelScene& s) const {
    if (!family) return true;
    if (lo == 0) return s.flagSet(std::string(family)) == is;
    int last = hi ? hi : lo;
    for (int n = lo; n <= last; ++n) {
        if (!s.hasFlag(family, n)) {
            rt::Runtime::current().fault("no flag " + std::string(family) + std::to_string(n) + " in " + s.name());
            return false;
        }
        if (s.flagSet(family, n) != is) return false;
    }
    return true;
}

bool When::holds(const LevelScene& s) const {
    for (auto& c : all)
        if (!c.holds(s)) return false;
    return true;
}

// ---- acts ----

namespace act {
namespace {
Act make(Act::Kind k) {
    Act a;
    a.kind = k;
    return a;
}
Act withN(Act::Kind k, int n) {
    Act a = make(k);
    a.n = n;
    return a;
}
Act withPath(Act::Kind k, std::string path) {
    Act a = make(k);
    a.path = std::move(path);
    return a;
}
Act withName(Act::Kind k, std::string name) {
    Act a = make(k);
    a.name = std::move(name);
    return a;
}
}  // namespace
Act set(FlagRef f) {
    Act a = make(Act::Kind::Set);
    a.flag = f;
    return a;
}
Act clear(FlagRef f) {
    Act a = make(Act::Kind::Clear);
    a.flag = f;
    return a;
}
Act frame(int f, std::string path) {
    Act a = make(Act::Kind::Frame);
    a.n = f;
    a.path = std::move(path);
    return a;
}
Act hide(std::string path) { return withPath(Act::Kind::Hide, std::move(path)); }
Act show(std::string path) { return withPath(Act::Kind::Show, std::move(path)); }
Act jump(std::string label) { return withName(Act::Kind::Jump, std::move(label)); }
Act backHide() { return make(Act::Kind::BackHide); }
Act backShow() { return make(Act::Kind::BackShow); }
Act remove(int k) { return withN(Act::Kind::Remove, k); }
Act iconHide(int item) { return withN(Act::Kind::IconHide, item); }
Act iconShow(int item) { return withN(Act::Kind::IconShow, item); }
Act iconUnmark(int item) { return withN(Act::Kind::IconUnmark, item); }
Act fillnull() { return make(Act::Kind::FillNull); }
Act clearHeld(int item) { return withN(Act::Kind::ClearHeld, item); }
Act count(int delta) { return withN(Act::Kind::Count, delta); }
Act op(std::string name) { return withName(Act::Kind::Operation, std::move(name)); }
Act ad() { return make(Act::Kind::Ad); }
Act unwire(std::string area) { return withPath(Act::Kind::Unwire, std::move(area)); }
Act call(std::function<void(ClipHost&, TimelineClip*)> fn) {
    Act a = make(Act::Kind::Call);
    a.fn = std::move(fn);
    return a;
}
}  // namespace act

// ---- the book ----

ClipDef* ClipBook::find(const std::string& symbol) {
    for (auto& c : clips)
        if (c.symbol == symbol) return &c;
    return nullptr;
}

const ClipDef* ClipBook::find(const std::string& symbol) const {
    for (auto& c : clips)
        if (c.symbol == symbol) return &c;
    return nullptr;
}

ClipDef& ClipBook::clip(const std::string& symbol) {
    if (ClipDef* c = find(symbol)) return *c;
    clips.push_back(ClipDef{symbol, {}, {}});
    return clips.back();
}

void registerClips(rt::Registry& reg, const ClipBook& book) {
    for (const ClipDef& def : book.clips) {
        const ClipDef* d = &def;
        const ClipBook* b = &book;
        reg.add(def.symbol, [d, b] { return std::make_shared<TimelineClip>(*d, b); });
    }
}

// ---- the host ----

bool ClipHost::operation(const std::string& name, TimelineClip* clip) {
    auto it = operations.find(name);
    if (it != operations.end() && it->second) {
        auto fn = it->second;
        fn();
        return true;
    }
    if (const ClipBook* b = clipBook()) {
        auto c = b->checks.find(name);
        if (c != b->checks.end() && c->second) {
            c->second(*this, clip);
            return true;
        }
    }
    return false;
}

bool ClipHost::holding(int item) {
    Strip& st = hostStrip();
    const std::string& held = hostSelection().params().heldFamily;
    return st.isItem(item) && !held.empty() && hostScene().flagSet(held, item) && st.holds(item);
}

ClipHost* ClipHost::of(const rt::DisplayObject* o) {
    for (auto* p = o; p; p = p->parent())
        if (auto* s = dynamic_cast<const LevelScene*>(p))
            if (auto* h = dynamic_cast<ClipHost*>(const_cast<LevelScene*>(s))) return h;
    return current();
}

ClipHost* ClipHost::current() { return dynamic_cast<ClipHost*>(LevelScene::current()); }

// ---- paths ----

rt::ObjPtr resolve(rt::DisplayObject& base, const std::string& path) {
    rt::ObjPtr cur = base.shared_from_this();
    if (path.empty()) return cur;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '.')) {
        if (auto c = std::dynamic_pointer_cast<rt::Clip>(cur)) cur = c->lookup(part);
        else cur = cur->find(part);
        if (!cur) return nullptr;
    }
    return cur;
}

// ---- acts and chains ----

namespace {

std::string targetKey(const Target& t) { return t.handler ? std::string(t.handler) : std::string(t.area) + "func"; }

void unwireArea(TimelineClip* clip, const std::string& area) {
    if (!clip) return;
    auto o = resolve(*clip, area);
    if (!o) return;
    std::string key = area + "func";
    for (auto& t : clip->def().targets)
        if (area == t.area) key = targetKey(t);
    o->off(rt::Ev::Down, key);
    o->setButtonMode(false);
}

rt::Scope sceneScope(ClipHost& host) {
    const rt::Scope& s = host.hostScene().scope();
    return s.valid() ? s : rt::Scope::current();
}

void runFrom(ClipHost& host, std::shared_ptr<TimelineClip> clip, std::shared_ptr<const Chain> chain, size_t i,
             bool waited) {
    LevelScene& scene = host.hostScene();
    auto keep = scene.shared_from_this();
    while (i < chain->size()) {
        const Step& s = (*chain)[i];
        if (s.after > 0 && !waited) {
            std::weak_ptr<rt::DisplayObject> weakScene = keep;
            ClipHost* h = &host;
            rt::Runtime::current().loop.delay(
                s.after,
                [weakScene, h, clip, chain, i] {
                    if (!weakScene.lock()) return;
                    runFrom(*h, clip, chain, i, true);
                },
                sceneScope(host));
            return;
        }
        waited = false;
        if (!s.when.holds(scene)) return;
        runActs(host, clip.get(), s.acts);
        ++i;
    }
}

}  // namespace

void runChain(ClipHost& host, const std::shared_ptr<TimelineClip>& clip, const Chain& chain, size_t from) {
    if (from >= chain.size()) return;
    runFrom(host, clip, std::make_shared<const Chain>(chain), from, false);
}

void runActs(ClipHost& host, TimelineClip* clip, const std::vector<Act>& acts) {
    LevelScene& scene = host.hostScene();
    Strip& strip = host.hostStrip();
    auto keepScene = scene.shared_from_this();
    rt::ObjPtr keepClip = clip ? clip->shared_from_this() : nullptr;
    auto onClip = [&](const std::string& path) -> rt::ObjPtr {
        if (!clip) return nullptr;
        return resolve(*clip, path);
    };
    for (const Act& a : acts) {
        switch (a.kind) {
            case Act::Kind::Set: scene.flag(a.flag) = true; break;
            case Act::Kind::Clear: scene.flag(a.flag) = false; break;
            case Act::Kind::Frame:
                if (auto c = std::dynamic_pointer_cast<rt::Clip>(onClip(a.path))) c->gotoAndStop(a.n);
                break;
            case Act::Kind::Hide:
                if (auto o = onClip(a.path)) o->setVisible(false);
                break;
            case Act::Kind::Show:
                if (auto o = onClip(a.path)) o->setVisible(true);
                break;
            case Act::Kind::Jump: scene.jumpTo(a.name); break;
            case Act::Kind::BackHide: host.hostBack().hide(); break;
            case Act::Kind::BackShow: host.hostBack().show(); break;
            case Act::Kind::Remove:
                scene.flag(host.removalFamily(), a.n) = true;
                host.moveinventory();
                break;
            case Act::Kind::IconHide:
                if (strip.isItem(a.n)) strip.icon(a.n)->setVisible(false);
                break;
            case Act::Kind::IconShow:
                // an icon whose item has left the strip stays hidden (no ghost icon)
                if (strip.holds(a.n)) strip.icon(a.n)->setVisible(true);
                break;
            case Act::Kind::IconUnmark:
                if (strip.isItem(a.n)) strip.icon(a.n)->setFilters({});
                break;
            case Act::Kind::FillNull: host.hostSelection().fillnull(); break;
            case Act::Kind::ClearHeld: {
                const std::string& held = host.hostSelection().params().heldFamily;
                if (!held.empty()) scene.flag(held, a.n) = false;
                break;
            }
            case Act::Kind::Count: strip.count() += a.n; break;
            case Act::Kind::Operation:
                if (!host.operation(a.name, clip))
                    rt::Runtime::current().fault("no level operation '" + a.name + "' in " + scene.name());
                break;
            case Act::Kind::Ad:
                if (auto* r = shell::root()) r->interAdFun();
                break;
            case Act::Kind::Unwire: unwireArea(clip, a.path); break;
            case Act::Kind::Call:
                if (a.fn) a.fn(host, clip);
                break;
        }
    }
}

// ---- restore ----

bool applyRestore(ClipHost& host, rt::Clip& base, std::span<const Restore> rows) {
    LevelScene& scene = host.hostScene();
    Strip& strip = host.hostStrip();
    auto keep = base.shared_from_this();
    const char* group = nullptr;  // path of the Frame rows being walked
    bool groupDone = false;
    for (const Restore& r : rows) {
        if (r.kind != Restore::Kind::Frame) {
            group = nullptr;
        } else if (group && std::string(group) == r.path) {
            if (groupDone) continue;
        } else {
            group = r.path;
            groupDone = false;
        }
        if (!r.when.holds(scene)) continue;
        rt::ObjPtr o = resolve(base, r.path);
        if (!o) continue;
        switch (r.kind) {
            case Restore::Kind::Pickup: strip.wirePickup(o); break;
            case Restore::Kind::Copy:
                // a copy never takes a press: what lies under it still answers
                o->setMouseEnabled(false);
                strip.hideCopy(o);
                break;
            case Restore::Kind::Piece: strip.wirePiece(o); break;
            case Restore::Kind::Hide: o->setVisible(false); break;
            case Restore::Kind::Show: o->setVisible(true); break;
            case Restore::Kind::Frame: {
                groupDone = true;
                auto c = std::dynamic_pointer_cast<rt::Clip>(o);
                if (!c) {
                    rt::Runtime::current().fault("'" + std::string(r.path) + "' of " + base.name() + " is no clip");
                    break;
                }
                if (c.get() == &base) {
                    if (base.currentFrame() == r.frame) break;
                    base.gotoAndStop(r.frame);
                    return true;
                }
                c->gotoAndStop(r.frame);
                break;
            }
        }
    }
    return false;
}

void installViewRestore(ClipHost& host, FrameViews& views, std::span<const ViewRestore> rows) {
    std::map<std::string, std::vector<Restore>> byView;
    std::vector<std::string> order;
    for (const ViewRestore& v : rows) {
        if (!byView.count(v.view)) order.push_back(v.view);
        byView[v.view].push_back(v.r);
    }
    ClipHost* h = &host;
    for (const std::string& view : order) {
        auto list = std::make_shared<const std::vector<Restore>>(std::move(byView[view]));
        views.onEntry(view, [h, list] { applyRestore(*h, h->hostScene(), *list); });
    }
}

// ---- the clip class ----

ClipHost* TimelineClip::host() const {
    if (auto s = scene_.lock())
        if (auto* h = dynamic_cast<ClipHost*>(s.get())) return h;
    return ClipHost::of(this);
}

void TimelineClip::onCreate() {
    for (auto* p = parent(); p; p = p->parent())
        if (auto* s = dynamic_cast<LevelScene*>(p)) {
            scene_ = s->weak_from_this();
            break;
        }
    std::vector<bool> used(static_cast<size_t>(totalFrames() + 1), false);
    bool every = false;
    for (auto& fs : def_.frames)
        if (fs.frame >= 1 && fs.frame <= totalFrames()) used[static_cast<size_t>(fs.frame)] = true;
        else if (auto* r = rt::Runtime::currentOrNull())
            r->fault(def_.symbol + ": no frame " + std::to_string(fs.frame));
    for (auto& t : def_.targets) {
        if (t.frame == 0) every = true;
        else if (t.frame >= 1 && t.frame <= totalFrames()) used[static_cast<size_t>(t.frame)] = true;
        else if (auto* r = rt::Runtime::currentOrNull())
            r->fault(def_.symbol + ": no frame " + std::to_string(t.frame));
    }
    for (int f = 1; f <= totalFrames(); ++f)
        if (every || used[static_cast<size_t>(f)]) addFrameScript(f, [this, f] { arrived(f); });
}

void TimelineClip::arrived(int f) {
    ClipHost* h = host();
    if (!h) return;
    auto self = std::static_pointer_cast<TimelineClip>(shared_from_this());
    for (auto& fs : def_.frames)
        if (fs.frame == f && applyRestore(*h, *this, fs.restore)) return;
    for (auto& t : def_.targets)
        if (t.frame == 0 || t.frame == f) wireTarget(t);
    for (auto& fs : def_.frames) {
        if (fs.frame != f) continue;
        runChain(*h, self, fs.chain);
        if (currentFrame() != f) return;
    }
}

void TimelineClip::wireTarget(const Target& t) {
    ClipHost* h = host();
    if (!h) return;
    auto area = resolve(*this, t.area);
    if (!area) return;
    std::string key = targetKey(t);
    if (!t.done.empty() && t.done.holds(h->hostScene())) {
        area->off(rt::Ev::Down, key);
        area->setButtonMode(false);
        return;
    }
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    std::weak_ptr<rt::DisplayObject> weakArea = area;
    const Target* tp = &t;
    area->setButtonMode(true);
    area->on(
        rt::Ev::Down, key,
        [weak, weakArea, tp, key](rt::Event&) {
            auto o = weak.lock();
            if (!o) return;
            auto self = std::static_pointer_cast<TimelineClip>(o);
            ClipHost* host = self->host();
            if (!host) return;
            LevelScene& scene = host->hostScene();
            if (!tp->done.empty() && tp->done.holds(scene)) return;
            if (tp->item && !host->holding(tp->item)) return;
            if (!tp->gate.holds(scene)) return;
            if (tp->test && !tp->test(*host)) return;
            if (!tp->stays)
                if (auto a = weakArea.lock()) {
                    a->off(rt::Ev::Down, key);
                    a->setButtonMode(false);
                }
            runChain(*host, self, tp->chain);
        },
        sceneScope(*h));
}

}  // namespace levels
