/*
 * Turns the clip, restore and press-area rows into running behaviour. registerClips makes a
 * TimelineClip for a row's symbol; its onCreate puts a script on the frames the row uses, and
 * arrived then applies the restore rows, wires the press areas and runs the chains, in that order.
 * applyRestore is shared with installViewRestore, which runs it on the scene itself when a view is
 * entered. The clips, their handlers and the registry work on pointers into the ClipBook rather
 * than copies, so the book must outlive them.
 */
#include "levels/common/clips.h"

#include "levels/common/selection.h"
#include "levels/common/strip.h"
#include "levels/common/uses.h"
#include "levels/common/views.h"

namespace levels {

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

// The reference points into the vector, so adding another clip row may leave it dangling; finish
// with one row before asking for the next.
ClipDef& ClipBook::clip(const std::string& symbol) {
    if (ClipDef* c = find(symbol)) return *c;
    clips.push_back(ClipDef{.symbol = symbol});
    return clips.back();
}

void ClipBook::addOpsTo(LevelScene& scene) const {
    for (auto& [name, fn] : ops) scene.addOp(name, fn);
}

void registerClips(rt::Registry& reg, const ClipBook& book) {
    for (const ClipDef& def : book.clips) {
        // The factory keeps the addresses of the row and the book, so no row may be added to or
        // removed from the book once it is registered.
        const ClipDef* d = &def;
        const ClipBook* b = &book;
        reg.add(def.symbol, [d, b] { return std::make_shared<TimelineClip>(*d, b); });
    }
}

// An area "door" without a handler gets the key "doorfunc"; the clip itself (empty area) gets
// "func". wireArea needs the same key to take the listener off again.
std::string areaKey(const PressArea& t) { return t.handler.empty() ? t.area + "func" : t.handler; }

// ---- restore ----

namespace {

Strip* stripOf(LevelScene& scene) {
    if (!scene.parts().strip) rt::Runtime::current().fault("no strip in " + scene.name());
    return scene.parts().strip;
}

}  // namespace

namespace {

// Whether Frame row i of `rows` is the one of its path that acts (rows before it that held,
// or rows after it that hold, decide by the policy).
bool frameRowActs(LevelScene& scene, rt::Clip& base, std::span<const Restore> rows, size_t i, Wins wins,
                  const std::vector<bool>& acted) {
    // Say two rows send "door" to frames 2 and 3 and both hold. With First, the row for 2 acts and
    // the later one finds it in `acted`, so the door shows 2. With Last, the row for 2 sees that a
    // later one holds and gives way, so it shows 3. Conditions are read when row i is reached, so
    // a Set or Op row before it can change the outcome.
    const Restore& r = rows[i];
    if (wins == Wins::First) {
        for (size_t j = 0; j < i; ++j)
            if (acted[j] && rows[j].kind == Restore::Kind::Frame && rows[j].path == r.path) return false;
        return true;
    }
    for (size_t j = i + 1; j < rows.size(); ++j)
        if (rows[j].kind == Restore::Kind::Frame && rows[j].path == r.path && rows[j].when.holds(scene, &base))
            return false;
    return true;
}

}  // namespace

bool applyRestore(LevelScene& scene, rt::Clip& base, std::span<const Restore> rows, Wins wins) {
    // Holds the base for the whole walk, since an operation or a frame change may drop it from the
    // tree.
    auto keep = base.shared_from_this();
    std::vector<bool> acted(rows.size(), false);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Restore& r = rows[i];
        if (!r.when.holds(scene, &base)) continue;
        if (r.kind == Restore::Kind::Frame && !frameRowActs(scene, base, rows, i, wins, acted)) continue;
        acted[i] = true;
        // Set and Op rows come before the path lookup because they name no clip: a Set row has no
        // path, and an Op row keeps the operation's name there.
        if (r.kind == Restore::Kind::Set) {
            scene.flag(r.flag) = true;
            continue;
        }
        if (r.kind == Restore::Kind::Op) {
            scene.op(r.path, &base == &scene ? nullptr : &base);
            continue;
        }
        rt::ObjPtr o = resolve(base, r.path);
        // A path that leads to nothing is skipped without a fault, and the remaining rows still
        // run.
        if (!o) continue;
        switch (r.kind) {
            case Restore::Kind::Pickup:
                if (Strip* st = stripOf(scene)) st->wirePickup(o);
                break;
            case Restore::Kind::Copy:
                // a copy never takes a press: what lies under it still answers
                o->setMouseEnabled(false);
                if (Strip* st = stripOf(scene)) st->hideCopy(o);
                break;
            case Restore::Kind::Piece:
                if (Strip* st = stripOf(scene)) st->wirePiece(o, r.item);
                break;
            case Restore::Kind::Hide: o->setVisible(false); break;
            case Restore::Kind::Show: o->setVisible(true); break;
            case Restore::Kind::Place: o->setPos(r.at.x, r.at.y); break;
            case Restore::Kind::Alpha: o->setAlpha(r.alpha); break;
            case Restore::Kind::UseTarget:
                if (UseTable* uses = scene.parts().uses) uses->wire(o);
                else rt::Runtime::current().fault("no use table in " + scene.name() + " for " + r.path);
                break;
            case Restore::Kind::Set:
            case Restore::Kind::Op: break;
            case Restore::Kind::Frame: {
                auto c = rt::clipOf(o);
                if (!c) {
                    rt::Runtime::current().fault("'" + r.path + "' of " + base.name() + " is no clip");
                    break;
                }
                if (c.get() == &base) {
                    // Already on the wanted frame, the base stays put and the walk goes on.
                    // Otherwise the step would send the clip to its own frame and end early on
                    // every arrival.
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

// Groups the rows by view, keeping their order within each, so that a view gets a single entry
// step and the Wins policy sees all its Frame rows together. The rows are copied into a shared
// list the step holds; the scene is held by bare pointer and must outlive the steps.
void installViewRestore(LevelScene& scene, FrameViews& views, std::span<const ViewRestore> rows, Wins wins) {
    std::map<std::string, std::vector<Restore>> byView;
    std::vector<std::string> order;
    for (const ViewRestore& v : rows) {
        if (!byView.count(v.view)) order.push_back(v.view);
        byView[v.view].push_back(v.r);
    }
    LevelScene* s = &scene;
    for (const std::string& view : order) {
        auto list = std::make_shared<const std::vector<Restore>>(std::move(byView[view]));
        views.onEntry(view, [s, list, wins] { applyRestore(*s, *s, *list, wins); });
    }
}

// ---- the clip class ----

LevelScene* TimelineClip::scene() const {
    if (auto s = scene_.lock()) return static_cast<LevelScene*>(s.get());
    return LevelScene::of(this);
}

void TimelineClip::onCreate() {
    // The nearest scene above is remembered weakly, so scene() still finds it after the clip has
    // left the tree, without keeping it alive.
    for (auto* p = parent(); p; p = p->parent())
        if (auto* s = dynamic_cast<LevelScene*>(p)) {
            scene_ = s->weak_from_this();
            break;
        }
    if (def_.ownsSteps) {
        LevelScene* s = scene();
        scope_ = s ? ownerScope(parent(), *s).child(def_.symbol) : rt::Scope::current().child(def_.symbol);
    }
    // Sized one over because frames count from 1. With 5 frames, steps on 2 and 4 and an area on
    // 4, frames 2 and 4 get one script each; an area on frame 0 gives all five a script.
    std::vector<bool> used(static_cast<size_t>(totalFrames() + 1), false);
    bool every = false;
    for (auto& fs : def_.frames)
        if (fs.frame >= 1 && fs.frame <= totalFrames()) used[static_cast<size_t>(fs.frame)] = true;
        else if (auto* r = rt::Runtime::currentOrNull())
            r->fault(def_.symbol + ": no frame " + std::to_string(fs.frame));
    for (auto& t : def_.areas) {
        if (t.frame == 0) every = true;
        else if (t.frame >= 1 && t.frame <= totalFrames()) used[static_cast<size_t>(t.frame)] = true;
        else if (auto* r = rt::Runtime::currentOrNull())
            r->fault(def_.symbol + ": no frame " + std::to_string(t.frame));
    }
    for (int f = 1; f <= totalFrames(); ++f)
        if (every || used[static_cast<size_t>(f)]) addFrameScript(f, [this, f] { arrived(f); });
}

rt::Scope TimelineClip::ownScope() {
    LevelScene* s = scene();
    if (!def_.ownsSteps) return s ? ownerScope(parent(), *s) : rt::Scope::current();
    // dropped from its view (no longer in its scene's tree): nothing of it runs any more
    bool inScene = false;
    for (auto* p = parent(); p && !inScene; p = p->parent()) inScene = p == s;
    if (!inScene) scope_.discard();
    return scope_;
}

void TimelineClip::arrived(int f) {
    LevelScene* s = scene();
    if (!s) return;
    auto self = std::static_pointer_cast<TimelineClip>(shared_from_this());
    Wins wins = book_ ? book_->wins : Wins::First;
    // A restore that sent this clip to another frame ends the arrival: the areas and chains of the
    // frame it left must not run.
    for (auto& fs : def_.frames)
        if (fs.frame == f && applyRestore(*s, *this, fs.restore, wins)) return;
    for (auto& t : def_.areas)
        if (t.frame == 0 || t.frame == f) wireArea(t);
    for (auto& fs : def_.frames) {
        if (fs.frame != f) continue;
        runChain(*s, self, fs.chain);
        // The chain may have moved the clip on, and further steps for the old frame no longer
        // apply.
        if (currentFrame() != f) return;
    }
}

void TimelineClip::wireArea(const PressArea& t) {
    LevelScene* s = scene();
    if (!s) return;
    auto area = resolve(*this, t.area);
    if (!area) return;
    std::string key = areaKey(t);
    rt::Ev ev = s->controls().of(t.control);
    // Arriving again once `done` holds takes off the listener an earlier arrival may have left.
    if (!t.done.empty() && t.done.holds(*s, this)) {
        area->off(ev, key);
        area->setButtonMode(false);
        return;
    }
    // Weak pointers keep the listener from holding its own clip and area alive.
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    std::weak_ptr<rt::DisplayObject> weakArea = area;
    const PressArea* tp = &t;
    area->setButtonMode(true);
    area->on(
        ev, key,
        [weak, weakArea, tp, key, ev](rt::Event&) {
            auto o = weak.lock();
            if (!o) return;
            auto self = std::static_pointer_cast<TimelineClip>(o);
            LevelScene* scene = self->scene();
            if (!scene) return;
            // Conditions are tested again at the press, as flags may have changed since the
            // arrival. A press that fails the item or gate test leaves the area wired, so the
            // player can try again.
            if (!tp->done.empty() && tp->done.holds(*scene, self.get())) return;
            if (tp->item) {
                Selection* sel = scene->parts().selection;
                if (!sel || !sel->inUse(tp->item)) return;
            }
            if (!tp->gate.holds(*scene, self.get())) return;
            // The listener comes off before the chain starts, so a second press cannot start it
            // twice.
            if (!tp->stays)
                if (auto a = weakArea.lock()) {
                    a->off(ev, key);
                    a->setButtonMode(false);
                }
            runChain(*scene, self, tp->chain);
        },
        ownerScope(this, *s));
}

}  // namespace levels
