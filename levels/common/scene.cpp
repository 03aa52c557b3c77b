/*
 * Keeps a level's state, its named operations and its view handling behind one base class.
 * Declarations fill the maps first: asking for a writable flag or counter nobody declared reports
 * a fault and hands back a scratch variable, so the write is lost but the game goes on. onCreate
 * captures the scope, lets the level set itself up, then compares the names its rows use with what
 * was declared. A counted view lock is never switched directly; its visibility is worked out from
 * the live holders and the open panel.
 */
#include "levels/common/scene.h"

#include <algorithm>

#include "levels/common/census.h"
#include "levels/common/panels.h"
#include "levels/common/selection.h"
#include "levels/common/strip.h"
#include "levels/common/views.h"

namespace levels {

rt::Ev Controls::of(Control c) const {
    switch (c) {
        case Control::Navigation: return navigation;
        case Control::Action: return action;
        case Control::Arrow: return arrow;
        case Control::Back: return back;
        case Control::Pickup: return pickup;
        case Control::Area: return area;
        case Control::Icon: return icon;
        case Control::Page: return page;
        case Control::PanelClose: return panelClose;
        case Control::Game: return game;
    }
    // Reached only by a value outside the enum, since the switch answers each enumerator.
    return rt::Ev::Down;
}

// ---- state ----

namespace {

// Flag n of a family, nullptr when the family has no such flag.
template <class Families>
bool* flagOf(Families& families, const std::string& family, int n) {
    auto it = families.find(family);
    if (it == families.end() || !it->second.has(n)) return nullptr;
    // Slots count from lo: in a family 7..15, number 9 is slot 2.
    return &it->second.v[static_cast<size_t>(n - it->second.lo)];
}

}  // namespace

void LevelScene::declareFlags(const std::string& family, int lo, int hi) {
    Family f;
    f.lo = lo;
    f.hi = hi;
    // The array starts all false. A plain bool array, not a vector<bool>, lets flag() return a
    // real bool&.
    f.v = std::make_unique<bool[]>(static_cast<size_t>(hi - lo + 1));
    // Declaring a family again replaces its storage, which clears its flags and invalidates
    // references taken earlier.
    families_[family] = std::move(f);
}

void LevelScene::declareFlags(const std::string& family, std::initializer_list<std::pair<int, int>> ranges) {
    declareFlags(family, std::vector<std::pair<int, int>>(ranges));
}

void LevelScene::declareFlags(const std::string& family, const std::vector<std::pair<int, int>>& ranges) {
    // An empty list declares nothing; declare() sends such a family to declareFlag instead.
    if (ranges.empty()) return;
    int lo = ranges.begin()->first, hi = ranges.begin()->second;
    for (auto& [a, b] : ranges) {
        lo = std::min(lo, a);
        hi = std::max(hi, b);
    }
    // One block spans all the ranges and `in` marks the real members: {{2, 5}, {7, 15}} gives 14
    // slots from lo 2, with slot 4 (number 6) left out. The mask has to come after this call,
    // which replaces the whole family.
    declareFlags(family, lo, hi);
    Family& f = families_[family];
    f.in.assign(static_cast<size_t>(hi - lo + 1), false);
    for (auto& [a, b] : ranges)
        for (int n = a; n <= b; ++n) f.in[static_cast<size_t>(n - lo)] = true;
}

void LevelScene::declareFlag(const std::string& name) { singles_[name] = false; }

void LevelScene::declare(const FlagFamily& f) {
    if (f.single()) declareFlag(f.name);
    else declareFlags(f.name, f.ranges);
}

bool& LevelScene::flag(const std::string& family, int n) {
    if (bool* v = flagOf(families_, family, n)) return *v;
    rt::Runtime::current().fault("no flag " + family + std::to_string(n) + " in " + name());
    // Reset on each miss, so a value written through an earlier miss is not read back as a set
    // flag.
    sink_ = false;
    return sink_;
}

bool LevelScene::flagSet(const std::string& family, int n) const {
    // Reading an undeclared flag gives false with no fault, unlike flag().
    const bool* v = flagIn(family, n);
    return v && *v;
}

const bool* LevelScene::flagIn(const std::string& family, int n) const { return flagOf(families_, family, n); }

bool LevelScene::hasFlag(const std::string& family, int n) const { return flagIn(family, n) != nullptr; }

bool& LevelScene::single(const std::string& name) {
    auto s = singles_.find(name);
    if (s != singles_.end()) return s->second;
    rt::Runtime::current().fault("no flag " + name + " in " + this->name());
    sink_ = false;
    return sink_;
}

bool LevelScene::singleSet(const std::string& name) const {
    auto s = singles_.find(name);
    return s != singles_.end() && s->second;
}

void LevelScene::declareCounter(const std::string& name, int start) { counters_[name] = start; }

int& LevelScene::counter(const std::string& name) {
    auto it = counters_.find(name);
    if (it != counters_.end()) return it->second;
    rt::Runtime::current().fault("no counter " + name + " in " + this->name());
    intSink_ = 0;
    return intSink_;
}

int LevelScene::counterValue(const std::string& name) const {
    auto it = counters_.find(name);
    if (it != counters_.end()) return it->second;
    // Unlike flagSet, a read of an undeclared counter is reported.
    rt::Runtime::current().fault("no counter " + name + " in " + this->name());
    return 0;
}

std::vector<std::string> LevelScene::setFlags() const {
    // families by name, each by number, then single flags by name
    std::vector<const std::pair<const std::string, Family>*> fams;
    for (auto& e : families_) fams.push_back(&e);
    // The hash maps have no fixed order; sorting makes two dumps of the same state compare equal.
    std::sort(fams.begin(), fams.end(), [](auto* a, auto* b) { return a->first < b->first; });
    std::vector<std::string> out;
    for (auto* e : fams) {
        const Family& f = e->second;
        for (int n = f.lo; n <= f.hi; ++n)
            if (f.has(n) && f.v[static_cast<size_t>(n - f.lo)]) out.push_back(e->first + std::to_string(n));
    }
    std::vector<std::string> singles;
    for (auto& [k, v] : singles_)
        if (v) singles.push_back(k);
    std::sort(singles.begin(), singles.end());
    out.insert(out.end(), singles.begin(), singles.end());
    return out;
}

// ---- operations ----

void LevelScene::addOp(const std::string& opName, Operation fn) {
    // On a repeated name emplace changes nothing, so the first operation given stays in force.
    if (!ops_.emplace(opName, std::move(fn)).second)
        rt::Runtime::current().fault("operation '" + opName + "' given twice in " + name());
}

bool LevelScene::op(const std::string& opName, rt::Clip* clip, int arg) {
    auto it = ops_.find(opName);
    if (it == ops_.end() || !it->second) {
        rt::Runtime::current().fault("no operation '" + opName + "' in " + name());
        return false;
    }
    auto keep = shared_from_this();  // an operation may end the level
    // The call runs on its own copy, so it does not depend on what the operation does to the
    // registry.
    Operation fn = it->second;
    fn(OpCall{*this, clip, arg});
    return true;
}

// ---- views ----

void LevelScene::jumpTo(const std::string& label) {
    int f = frameOf(label);
    if (!f) {
        rt::Runtime::current().fault("no view '" + label + "' in " + name());
        return;
    }
    if (f == currentFrame()) reenter();
    else gotoAndStop(f);
}

namespace {

// Runs the frame steps of `o` and everything in it, deepest first, as a new child's would run.
void rerunDeep(const rt::ObjPtr& o) {
    // The walk uses a copy of the child list because a rerun step may add or remove children.
    for (auto& c : std::vector<rt::ObjPtr>(o->children())) rerunDeep(c);
    if (auto c = rt::clipOf(o)) c->rerunStep();
}

}  // namespace

// Matches the child by name against the symbol's placements. In a scene of 10 frames shown at
// frame 3, a placement on frames 3 and 4 counts, while one on all 10 does not: it belongs to no
// single view.
bool LevelScene::ofShownView(const rt::DisplayObject& child) const {
    const rt::Symbol* sym = symbol();
    if (!sym) return false;
    for (auto& p : sym->children) {
        if (p.name != child.name() || !p.on(currentFrame())) continue;
        for (int f = 1; f <= totalFrames(); ++f)
            if (!p.on(f)) return true;
    }
    return false;
}

void LevelScene::reenter() {
    auto keep = shared_from_this();
    // Children are rerun before the scene's own step. The list is a copy, and the parent test
    // skips a child that an earlier rerun has taken out.
    for (auto& c : std::vector<rt::ObjPtr>(children()))
        if (c->parent() == this && ofShownView(*c)) rerunDeep(c);
    rerunStep();
}

// ---- policies ----

void LevelScene::lockView(bool on, rt::DisplayObject* holder) {
    if (lock_.by == ViewLock::By::Blocker) {
        if (lock_.blocker.empty()) {
            rt::Runtime::current().fault("no input blocker named for " + name());
            return;
        }
        if (!lock_.counted) {
            // An uncounted blocker simply follows the last call, whoever made it.
            child(lock_.blocker)->setVisible(on);
            return;
        }
        // A null holder stands for the scene itself.
        rt::DisplayObject* h = holder ? holder : this;
        // The holder is taken off before it is added again, so it is listed at most once: two
        // locks by one clip are undone by a single unlock. Expired entries go at the same time.
        std::erase_if(holders_, [h](const std::weak_ptr<rt::DisplayObject>& w) {
            auto o = w.lock();
            return !o || o.get() == h;
        });
        if (on) holders_.push_back(h->weak_from_this());
        updateBlocker();
        return;
    }
    if (!parts_.back) {
        rt::Runtime::current().fault("no back button in " + name());
        return;
    }
    if (on) parts_.back->hide();
    else parts_.back->show();
}

bool LevelScene::pruneHolders() {
    // a holder whose steps are gone (its clip has left its view) holds nothing
    return std::erase_if(holders_, [this](const std::weak_ptr<rt::DisplayObject>& w) {
               // The scene's own hold is exempt from the scope test and stays until an unlock
               // takes it off.
               auto o = w.lock();
               return !o || (o.get() != this && !ownerScope(o.get(), *this).alive());
           }) > 0;
}

void LevelScene::updateBlocker() {
    if (lock_.by != ViewLock::By::Blocker || !lock_.counted) return;
    // Dead holders must go before the test below, or one of them would keep the blocker up.
    pruneHolders();
    bool held = !holders_.empty() || (parts_.panels && parts_.panels->isOpen());
    child(lock_.blocker)->setVisible(held);
}

void LevelScene::dropHolds() {
    if (lock_.by == ViewLock::By::Blocker && lock_.counted && pruneHolders()) updateBlocker();
}

void LevelScene::hideChild(const std::string& n) {
    if (lock_.by == ViewLock::By::Blocker && lock_.counted && n == lock_.blocker) updateBlocker();
    else child(n)->setVisible(false);
}

void LevelScene::iconVisible(int item, bool on) {
    Strip* st = parts_.strip;
    // Hiding works for any item the strip knows, even one that has left it; only showing needs the
    // item to be held.
    if (!st || !st->isItem(item)) {
        rt::Runtime::current().fault("no icon of item " + std::to_string(item) + " in " + name());
        return;
    }
    // an icon whose item has left the strip stays hidden (no ghost icon)
    if (on && !st->holds(item)) return;
    st->icon(item)->setVisible(on);
}

void LevelScene::iconFrame(int item, int frame) {
    Strip* st = parts_.strip;
    if (!st || !st->isItem(item)) {
        rt::Runtime::current().fault("no icon of item " + std::to_string(item) + " in " + name());
        return;
    }
    st->icon(item)->gotoAndStop(frame);
}

void LevelScene::iconUnmark(int item) {
    if (!parts_.selection) {
        rt::Runtime::current().fault("no selection in " + name());
        return;
    }
    parts_.selection->unmark(item);
}

// ---- scopes ----

rt::Scope LevelScene::innerScope(const std::string& inner) const {
    // Until a scope has been captured, inner scopes hang from the root scope and so do not end
    // with the scene.
    const rt::Scope& outer = scope_.valid() ? scope_ : rt::Scope::root();
    return outer.child(inner);
}

void LevelScene::onTilt(const std::string& key, std::function<void(double, double, double)> fn) {
    // Without a shell root no listener is added, and nothing is reported.
    if (auto* r = shell::root()) r->onTilt(key, std::move(fn), scope_.valid() ? scope_ : rt::Scope::current());
}

void LevelScene::onCreate() {
    // Captured before onScene, which may already make inner scopes or listeners that must end with
    // the scene.
    scope_ = rt::Scope::current();
    onScene();
    Census c;
    census(c);
    // Runs after onScene, so whatever the level declares there already counts.
    for (const std::string& why : undeclared(c, *this)) rt::Runtime::current().fault(name() + ": " + why);
}

LevelScene* LevelScene::current() {
    auto* r = shell::root();
    if (!r) return nullptr;
    return dynamic_cast<LevelScene*>(r->bgClip().get());
}

LevelScene* LevelScene::of(const rt::DisplayObject* o) {
    // The walk starts at `o` itself, so a scene finds itself; a null `o` goes straight to the
    // current scene.
    for (auto* p = o; p; p = p->parent())
        if (auto* s = dynamic_cast<const LevelScene*>(p)) return const_cast<LevelScene*>(s);
    return current();
}

}  // namespace levels
