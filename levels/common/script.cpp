/*
 * Interprets the rows a level is written with. Terms and conditions read the scene, the act
 * factories build plain data, and runActs carries that data out. runChain puts a chain in shared
 * storage and runFrom walks it, handing the remainder to the runtime loop wherever a step has to
 * wait. Paths start from the clip whose step is running, or from the scene when there is none.
 * Delays, tweens and listeners are tied to the scope ownerScope finds, so they end with the owner
 * they were started for.
 */
#include "levels/common/script.h"

#include "levels/common/panels.h"
#include "levels/common/selection.h"
#include "levels/common/strip.h"
#include "shell/contract.h"

namespace levels {

// ---- conditions ----

namespace {

bool compare(int v, Cmp cmp, int bound) {
    switch (cmp) {
        case Cmp::Eq: return v == bound;
        case Cmp::Ne: return v != bound;
        case Cmp::Lt: return v < bound;
        case Cmp::Le: return v <= bound;
        case Cmp::Gt: return v > bound;
        case Cmp::Ge: return v >= bound;
    }
    return false;
}

// The clip a term names, from the clip that asks (else the scene); nullptr when it is none.
rt::ClipPtr clipOf(const Term& t, const LevelScene& s, rt::DisplayObject* base) {
    // resolve wants a mutable base, hence the cast; the term only reads what it finds.
    rt::DisplayObject& from = base ? *base : const_cast<LevelScene&>(s);
    return rt::clipOf(resolve(from, t.name));
}

// What the term finds, before `is` turns it round.
bool finds(const Term& t, const LevelScene& s, rt::DisplayObject* base) {
    auto& r = rt::Runtime::current();
    switch (t.kind) {
        case Term::Kind::Flag: {
            // A term without a flag name asks for nothing and is found true, so an optional flag
            // can be left empty.
            if (t.name.empty()) return true;
            // Number 0 marks a single flag, as in FlagRef.
            if (t.lo == 0) {
                if (!s.hasFlag(t.name)) r.fault("no flag " + t.name + " in " + s.name());
                return s.flagSet(t.name);
            }
            // hi 0 means the one flag lo. With lo 3 and hi 5, flags 3, 4 and 5 must all be set,
            // and the first clear or undeclared one settles the answer as false.
            int last = t.hi ? t.hi : t.lo;
            for (int n = t.lo; n <= last; ++n) {
                const bool* v = s.flagIn(t.name, n);
                if (!v) {
                    r.fault("no flag " + t.name + std::to_string(n) + " in " + s.name());
                    return false;
                }
                if (!*v) return false;
            }
            return true;
        }
        // For a counter, lo carries the bound to compare with: Ge with lo 3 holds from 3 upwards.
        case Term::Kind::Counter: return compare(s.counterValue(t.name), t.cmp, t.lo);
        case Term::Kind::View: {
            // A range of views is a range of frames, both ends included, so it follows the order
            // of the labels on the timeline; if `to` lies before `from`, nothing matches.
            int from = s.frameOf(t.name), to = t.to.empty() ? from : s.frameOf(t.to);
            if (!from || !to) {
                r.fault("no view '" + (from ? t.to : t.name) + "' in " + s.name());
                return false;
            }
            return s.currentFrame() >= from && s.currentFrame() <= to;
        }
        case Term::Kind::Frame: {
            auto c = clipOf(t, s, base);
            // A clip that cannot be found counts as not being on the frame.
            return c && c->currentFrame() == t.lo;
        }
        case Term::Kind::Playing: {
            auto c = clipOf(t, s, base);
            return c && c->playing();
        }
        case Term::Kind::Held: {
            const Strip* st = s.parts().strip;
            if (!st) r.fault("no strip in " + s.name());
            return st && st->holds(t.lo);
        }
        case Term::Kind::Selected: {
            const Selection* sel = s.parts().selection;
            if (!sel) r.fault("no selection in " + s.name());
            return sel && sel->selected() == t.lo;
        }
        case Term::Kind::Panel: {
            const ItemPanels* panels = s.parts().panels;
            if (!panels) r.fault("no item panels in " + s.name());
            return panels && panels->openPanel() == t.lo;
        }
    }
    return false;
}

}  // namespace

// Missing things are found false, so a negated term holds for them: "not on frame 5" is true while
// the clip does not exist.
bool Term::holds(const LevelScene& s, rt::DisplayObject* base) const { return finds(*this, s, base) == is; }

bool Cond::holds(const LevelScene& s, rt::DisplayObject* base) const {
    // An empty condition holds. The first failing term ends the test, so later terms are not
    // looked at and report no faults.
    for (auto& t : all)
        if (!t.holds(s, base)) return false;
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
Act onPath(Act::Kind k, std::string path) {
    Act a = make(k);
    a.path = std::move(path);
    return a;
}
// A nonzero item is what makes runActs treat Go, Show and Hide as acting on a strip icon instead
// of a path.
Act onItem(Act::Kind k, int item) {
    Act a = make(k);
    a.item = item;
    return a;
}
Act onFlag(Act::Kind k, FlagRef f) {
    Act a = make(k);
    a.flag = f;
    return a;
}
Act toFrame(Act::Kind k, int f, std::string path) {
    Act a = onPath(k, std::move(path));
    a.n = f;
    return a;
}
}  // namespace

Act set(FlagRef f) { return onFlag(Act::Kind::Set, f); }
Act clear(FlagRef f) { return onFlag(Act::Kind::Clear, f); }
Act add(std::string counter, int delta) {
    Act a = make(Act::Kind::Add);
    a.name = std::move(counter);
    a.n = delta;
    return a;
}
// The empty path resolves to the running clip itself, or to the scene when no clip is running.
Act frame(int f) { return toFrame(Act::Kind::Go, f, {}); }
Act frame(std::string path, int f) { return toFrame(Act::Kind::Go, f, std::move(path)); }
Act play(int f) { return toFrame(Act::Kind::Play, f, {}); }
Act play(std::string path, int f) { return toFrame(Act::Kind::Play, f, std::move(path)); }
Act stop(std::string path) { return onPath(Act::Kind::Stop, std::move(path)); }
Act playOn(std::string path) { return onPath(Act::Kind::PlayOn, std::move(path)); }
Act next(std::string path) { return onPath(Act::Kind::Next, std::move(path)); }
Act inert(std::string path) { return onPath(Act::Kind::Inert, std::move(path)); }
Act show(std::string path) { return onPath(Act::Kind::Show, std::move(path)); }
Act hide(std::string path) { return onPath(Act::Kind::Hide, std::move(path)); }
Act alpha(std::string path, double a) {
    Act x = onPath(Act::Kind::Alpha, std::move(path));
    // The alpha value travels in the ms field; runActs reads it back from there for this kind.
    x.ms = a;
    return x;
}
Act pickup(std::string path) { return onPath(Act::Kind::Offer, std::move(path)); }
Act iconFrame(int item, int f) {
    // Shares the kind Go with frame(). The item must not be 0, or the act would move the running
    // clip instead of an icon.
    Act a = onItem(Act::Kind::Go, item);
    a.n = f;
    return a;
}
Act store(int item, FlagRef once) {
    Act a = onItem(Act::Kind::Store, item);
    // The flag is set only when the strip reports the item as stored.
    a.flag = once;
    return a;
}
Act iconShow(int item) { return onItem(Act::Kind::Show, item); }
Act iconHide(int item) { return onItem(Act::Kind::Hide, item); }
Act iconUnmark(int item) { return onItem(Act::Kind::Unmark, item); }
Act jump(std::string label) {
    Act a = make(Act::Kind::Jump);
    a.name = std::move(label);
    return a;
}
Act op(std::string name, int arg) {
    Act a = make(Act::Kind::Op);
    a.name = std::move(name);
    a.n = arg;
    return a;
}
Act ad() { return make(Act::Kind::Ad); }
Act hideOptions() { return make(Act::Kind::HideOptions); }
Act incFunc() { return make(Act::Kind::Record); }
Act scoreFunc(int level) {
    Act a = make(Act::Kind::Score);
    a.n = level;
    return a;
}
Act screen(std::string label) {
    Act a = make(Act::Kind::Screen);
    a.name = std::move(label);
    return a;
}
Act tween(std::string path, std::vector<std::pair<rt::Prop, double>> to, double ms) {
    Act a = onPath(Act::Kind::Tween, std::move(path));
    a.to = std::move(to);
    a.ms = ms;
    return a;
}
Act wire(std::string path, Control control, Chain chain) {
    Act a = onPath(Act::Kind::Wire, std::move(path));
    a.control = control;
    // Copies of the act and the listeners made from it share this one unchanging chain.
    a.chain = std::make_shared<const Chain>(std::move(chain));
    return a;
}
Act onMove(std::string path, Chain chain) {
    Act a = wire(std::move(path), Control::Area, std::move(chain));
    // An explicit event overrides the one the level assigns to the control, and it also keeps
    // runActs from turning on button mode.
    a.event = rt::Ev::Move;
    return a;
}
Act unwire(std::string path) { return onPath(Act::Kind::Unwire, std::move(path)); }
Act lockView() { return make(Act::Kind::Lock); }
Act unlockView() { return make(Act::Kind::Unlock); }
Act run(Chain chain) {
    Act a = make(Act::Kind::Run);
    a.chain = std::make_shared<const Chain>(std::move(chain));
    return a;
}
Act runOn(std::string path, Chain chain) {
    Act a = run(std::move(chain));
    // With a path given, the chain runs as that clip's own: its paths, conditions and scope start
    // there.
    a.path = std::move(path);
    return a;
}
}  // namespace act

// ---- paths ----

rt::ObjPtr resolve(rt::DisplayObject& base, const std::string& path) {
    rt::ObjPtr cur = base.shared_from_this();
    std::string rest = path;
    if (!rest.empty() && rest.front() == '/') {
        LevelScene* s = LevelScene::of(&base);
        if (!s) {
            rt::Runtime::current().fault("no level scene holds " + base.path() + " for '" + path + "'");
            return nullptr;
        }
        cur = s->shared_from_this();
        rest.erase(0, 1);
    }
    // Walks the parts between dots, where "^" means the holder. From any clip, "/room.^.door" goes
    // to the scene, to its child room, back up to the scene and then to door.
    size_t a = 0;
    while (a < rest.size()) {
        size_t b = rest.find('.', a);
        std::string part = rest.substr(a, b == std::string::npos ? std::string::npos : b - a);
        if (part == "^") {
            rt::DisplayObject* up = cur->parent();
            if (!up) {
                rt::Runtime::current().fault("nothing holds " + cur->path() + " for '" + path + "'");
                return nullptr;
            }
            cur = up->shared_from_this();
        } else if (rt::ObjPtr next = cur->find(part)) {
            // find is tried first, so lookup, which may report a fault, is asked only for a name
            // that was not found.
            cur = std::move(next);
        } else if (auto c = rt::clipOf(cur)) {
            cur = c->lookup(part);  // says so when the clip cannot hold that name
        } else {
            // An object that is not a clip and has no such child gives null without a fault.
            cur = nullptr;
        }
        if (!cur) return nullptr;
        if (b == std::string::npos) break;
        a = b + 1;
    }
    return cur;
}

// ---- owners ----

rt::Scope ownerScope(rt::DisplayObject* o, const LevelScene& scene) {
    // The nearest ScopeOwner wins, starting with `o` itself. The walk stops below the scene, so an
    // object with no owner in between, or a null `o`, gets the scene's scope.
    for (auto* p = o; p && p != &scene; p = p->parent())
        if (auto* owner = dynamic_cast<ScopeOwner*>(p)) return owner->ownScope();
    return scene.scope().valid() ? scene.scope() : rt::Scope::current();
}

// ---- running ----

namespace {

// The listener key of a press area: "<name>func".
std::string keyOf(const std::string& path) {
    // "room.door" gives "doorfunc". A path without a dot is used whole, so "/door" gives
    // "/doorfunc"; Unwire must therefore spell the area in a way that yields the same key as Wire.
    auto dot = path.rfind('.');
    return (dot == std::string::npos ? path : path.substr(dot + 1)) + "func";
}

// Runs steps until one has to wait, then returns and lets the loop call it again. With delays 0,
// 500 and 0, the first step runs at once, and the second and third run together 500 ms later.
// `waited` says that the delay of step i is already over; without it the resumed call would
// schedule the same step for ever.
void runFrom(LevelScene& scene, std::shared_ptr<rt::Clip> clip, std::shared_ptr<const Chain> chain, size_t i,
             bool waited) {
    auto keep = scene.shared_from_this();
    while (i < chain->size()) {
        const Step& s = (*chain)[i];
        if (s.after > 0 && !waited) {
            std::weak_ptr<rt::DisplayObject> weakScene = keep;
            LevelScene* sc = &scene;
            // The callback holds the clip and the chain strongly, so both outlast the wait, but
            // the scene only weakly. Because the clip is kept alive, its existence proves nothing,
            // and the callback asks its owner's scope instead.
            rt::Runtime::current().loop.delay(
                s.after,
                [weakScene, sc, clip, chain, i] {
                    if (!weakScene.lock()) return;
                    // an owner that has left its view meanwhile takes its steps with it
                    if (!ownerScope(clip.get(), *sc).alive()) return;
                    runFrom(*sc, clip, chain, i, true);
                },
                ownerScope(clip.get(), scene));
            return;
        }
        // Reset at once, so a later step with a delay of its own waits again.
        waited = false;
        // Tested after the delay, against the state at that moment. A failing condition drops the
        // rest of the chain, not just this step.
        if (!s.when.holds(scene, clip.get())) return;
        runActs(scene, clip.get(), s.acts);
        ++i;
    }
}

}  // namespace

void runChain(LevelScene& scene, const std::shared_ptr<rt::Clip>& clip, const Chain& chain) {
    if (chain.empty()) return;
    // The chain is copied because its waits may outlast the row or local variable it came from.
    runFrom(scene, clip, std::make_shared<const Chain>(chain), 0, false);
}

void runActs(LevelScene& scene, rt::Clip* clip, std::span<const Act> acts) {
    // An act may leave the view or end the level; these references keep the scene and the clip
    // valid until the list is done.
    auto keepScene = scene.shared_from_this();
    rt::ObjPtr keepClip = clip ? clip->shared_from_this() : nullptr;
    auto& r = rt::Runtime::current();
    auto at = [&](const std::string& path) -> rt::ObjPtr {
        rt::DisplayObject& from = clip ? static_cast<rt::DisplayObject&>(*clip) : scene;
        auto o = resolve(from, path);
        return o;
    };
    // Finding an object that is not a clip is a fault. Finding nothing gives null, and the act is
    // skipped.
    auto clipAt = [&](const std::string& path) -> rt::ClipPtr {
        auto o = at(path);
        auto c = rt::clipOf(o);
        if (o && !c) r.fault("'" + path + "' of " + (clip ? clip->path() : scene.name()) + " is no clip");
        return c;
    };
    for (const Act& a : acts) {
        switch (a.kind) {
            case Act::Kind::Set: scene.flag(a.flag) = true; break;
            case Act::Kind::Clear: scene.flag(a.flag) = false; break;
            case Act::Kind::Add:
                scene.counter(a.name) += a.n;
                // Told after the counter has changed, so the strip can read the new value.
                if (Strip* st = scene.parts().strip) st->countChanged(a.name);
                break;
            case Act::Kind::Go:
                if (a.item) scene.iconFrame(a.item, a.n);
                else if (auto c = clipAt(a.path)) c->gotoAndStop(a.n);
                break;
            case Act::Kind::Play:
                if (auto c = clipAt(a.path)) c->gotoAndPlay(a.n);
                break;
            case Act::Kind::Stop:
                if (auto c = clipAt(a.path)) c->stop();
                break;
            case Act::Kind::PlayOn:
                // Plays from the next frame and wraps at the end: in a clip of 20 frames, frame 7
                // goes on from 8 and frame 20 from 1.
                if (auto c = clipAt(a.path))
                    c->gotoAndPlay(c->currentFrame() >= c->totalFrames() ? 1 : c->currentFrame() + 1);
                break;
            case Act::Kind::Next:
                if (auto c = clipAt(a.path)) c->nextFrame();
                break;
            case Act::Kind::Inert:
                if (auto o = at(a.path)) {
                    // Both switches are needed: one for the object itself, one for what it holds.
                    o->setMouseEnabled(false);
                    o->setMouseChildren(false);
                }
                break;
            case Act::Kind::Show:
            case Act::Kind::Hide: {
                bool on = a.kind == Act::Kind::Show;
                if (a.item) scene.iconVisible(a.item, on);
                else if (auto o = at(a.path)) o->setVisible(on);
                break;
            }
            case Act::Kind::Alpha:
                if (auto o = at(a.path)) o->setAlpha(a.ms);
                break;
            case Act::Kind::Offer:
                if (auto o = at(a.path)) {
                    if (Strip* st = scene.parts().strip) st->wirePickup(o);
                    else r.fault("no strip in " + scene.name() + " to offer " + a.path);
                }
                break;
            case Act::Kind::Unmark: scene.iconUnmark(a.item); break;
            // The acts after a jump still run, and their paths still start from the same clip even
            // if the jump has taken it out of the view.
            case Act::Kind::Jump: scene.jumpTo(a.name); break;
            case Act::Kind::Op: scene.op(a.name, clip, a.n); break;
            case Act::Kind::Ad:
                // Like the other acts on the shell, this does nothing when there is no root.
                if (auto* root = shell::root()) root->interAdFun();
                break;
            case Act::Kind::HideOptions:
                if (auto* root = shell::root()) root->options()->setVisible(false);
                break;
            case Act::Kind::Record:
                if (auto* root = shell::root()) root->incFunc();
                break;
            case Act::Kind::Score:
                if (auto* root = shell::root()) root->scoreFunc(a.n);
                break;
            case Act::Kind::Screen:
                if (auto* root = shell::root()) root->gotoScreen(a.name);
                break;
            case Act::Kind::Tween:
                if (auto o = at(a.path)) {
                    rt::TweenSpec t;
                    t.durationMs = a.ms;
                    t.to = a.to;
                    r.loop.tween(o, t, ownerScope(clip, scene));
                }
                break;
            case Act::Kind::Wire:
                if (auto o = at(a.path)) {
                    // The listener holds clip and scene weakly, so it keeps neither alive; its
                    // scope ends it with the owner of the clip that did the wiring, not with the
                    // object it listens on.
                    std::weak_ptr<rt::DisplayObject> weakClip = keepClip;
                    std::weak_ptr<rt::DisplayObject> weakScene = keepScene;
                    auto chain = a.chain;
                    // An area wired with an explicit event, as onMove does, is not presented as a
                    // button.
                    if (!a.event) o->setButtonMode(true);
                    o->on(
                        a.event ? *a.event : scene.controls().of(a.control), keyOf(a.path),
                        [weakScene, weakClip, chain](rt::Event&) {
                            // The cast is sound because the weak pointer was made from this very
                            // scene.
                            auto s = std::static_pointer_cast<LevelScene>(weakScene.lock());
                            if (!s) return;
                            runChain(*s, rt::clipOf(weakClip.lock()), *chain);
                        },
                        ownerScope(clip, scene));
                }
                break;
            case Act::Kind::Unwire:
                if (auto o = at(a.path)) {
                    // The act does not know which event the area was wired to, so the key is
                    // removed from all three.
                    o->off(rt::Ev::Down, keyOf(a.path));
                    o->off(rt::Ev::Click, keyOf(a.path));
                    o->off(rt::Ev::Move, keyOf(a.path));
                    o->setButtonMode(false);
                }
                break;
            // The running clip is named as the holder, so the matching unlock must come from a
            // step of the same clip when the blocker is counted.
            case Act::Kind::Lock: scene.lockView(true, clip); break;
            case Act::Kind::Unlock: scene.lockView(false, clip); break;
            case Act::Kind::Run:
                if (a.path.empty()) runChain(scene, rt::clipOf(keepClip), *a.chain);
                else if (auto c = clipAt(a.path)) runChain(scene, c, *a.chain);
                break;
            case Act::Kind::Store:
                if (Strip* st = scene.parts().strip) {
                    if (st->store(a.item) && !a.flag.none()) scene.flag(a.flag) = true;
                } else {
                    r.fault("no strip in " + scene.name() + " to store item " + std::to_string(a.item));
                }
                break;
        }
    }
}

void runRules(LevelScene& scene, rt::Clip* clip, std::span<const Rule> rules) {
    auto keep = scene.shared_from_this();
    // Each condition is tested just before its own acts, not all in advance: if the first rule
    // sets a flag that the second one asks for, both run in the same pass. Put rules that must
    // exclude each other in an order that allows for this.
    for (const Rule& r : rules)
        if (r.when.holds(scene, clip)) runActs(scene, clip, r.acts);
}

void addRuleOps(LevelScene& scene, std::span<const RuleOp> ops) {
    for (const RuleOp& o : ops) {
        // The operation keeps a pointer to the row, not a copy, so the table behind `ops` must
        // stay in place for as long as the scene can call it; a temporary list will not do.
        const RuleOp* op = &o;
        scene.addOp(o.name, [op](const OpCall& c) { runRules(c.scene, c.clip, op->rules); });
    }
}

}  // namespace levels
