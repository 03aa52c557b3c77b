/*
 * Moves a clip along its frames and keeps its look, timeline children and steps in line with the
 * frame it stands on. Jumps, single steps, tick() and the first build meet in arrive(), which sets
 * the frame and look, has place() drop and build children, activates the new ones and runs the
 * frame's step. Before activate() an arrival only builds. A step may move the clip again, so
 * arrivals are numbered and an older one ends when activating a child has brought a newer one.
 * Playing clips are also listed by weak pointer for playingIn(), which prunes the list as it reads
 * it.
 */
#include "runtime/clip.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "runtime/runtime.h"

namespace rt {

bool Placement::on(int frame) const {
    if (spans.empty()) return true;
    for (auto& [a, b] : spans)
        if (frame >= a && frame <= b) return true;
    return false;
}

bool Symbol::holdsName(const std::string& n) const {
    for (auto& p : children)
        if (p.name == n) return true;
    return false;
}

int Clip::totalFrames() const { return sym_ ? sym_->frames : 1; }

std::string Clip::frameLabel() const {
    if (!sym_ || frame_ < 1 || frame_ > static_cast<int>(sym_->frameLabel.size())) return {};
    return sym_->frameLabel[static_cast<size_t>(frame_ - 1)];
}

std::string Clip::currentLabel() const {
    if (!sym_) return {};
    for (int f = frame_; f >= 1; --f)
        if (f <= static_cast<int>(sym_->frameLabel.size()) && !sym_->frameLabel[static_cast<size_t>(f - 1)].empty())
            return sym_->frameLabel[static_cast<size_t>(f - 1)];
    return {};
}

int Clip::frameOf(const std::string& label) const {
    if (!sym_) return 0;
    auto it = sym_->labels.find(label);
    return it == sym_->labels.end() ? 0 : it->second;
}

void Clip::gotoAndStop(int f) {
    playing_ = false;
    // For 10 frames, 0 becomes 1 and 99 becomes 10. The clamp needs a frame count of at least 1.
    f = std::clamp(f, 1, totalFrames());
    if (f != frame_) arrive(f);
}

void Clip::gotoAndStop(const std::string& label) {
    int f = frameOf(label);
    if (!f) {
        if (auto* r = Runtime::currentOrNull()) r->fault("no frame label '" + label + "' in " + path());
        return;
    }
    gotoAndStop(f);
}

void Clip::gotoAndPlay(int f) {
    f = std::clamp(f, 1, totalFrames());
    // Set before arriving, so that a stop() in the target frame's step has the last word.
    setPlaying(true);
    if (f != frame_) arrive(f);
}

void Clip::gotoAndPlay(const std::string& label) {
    int f = frameOf(label);
    if (!f) {
        if (auto* r = Runtime::currentOrNull()) r->fault("no frame label '" + label + "' in " + path());
        return;
    }
    gotoAndPlay(f);
}

void Clip::nextFrame() {
    playing_ = false;
    if (frame_ < totalFrames()) arrive(frame_ + 1);
}

void Clip::prevFrame() {
    playing_ = false;
    if (frame_ > 1) arrive(frame_ - 1);
}

namespace {
// Clips that were set playing, while they may still play: one thread runs the game.
std::vector<std::weak_ptr<Clip>>& playingList() {
    static std::vector<std::weak_ptr<Clip>> list;
    return list;
}

// Where an object lies in the tree under `top`: the index of each ancestor among its siblings,
// from the top down; empty when it is not inside `top`.
std::vector<size_t> treePlace(const DisplayObject& o, const DisplayObject& top) {
    std::vector<size_t> place;
    const DisplayObject* q = &o;
    // `top` itself gives an empty place too, which sorts before the others. The third child of
    // top's first child gives {0, 2}.
    for (; q != &top; q = q->parent()) {
        if (!q->parent()) return {};
        place.push_back(q->parent()->indexOf(q));
    }
    std::reverse(place.begin(), place.end());
    return place;
}
}  // namespace

void Clip::setPlaying(bool on) {
    playing_ = on;
    // A stopped clip keeps its entry and listed_ until playingIn() next runs, so play, stop, play
    // adds no second entry.
    if (!on || listed_) return;
    listed_ = true;
    playingList().push_back(std::static_pointer_cast<Clip>(shared_from_this()));
}

std::vector<ClipPtr> Clip::playingIn(const DisplayObject& top) {
    std::vector<ClipPtr> found;
    auto& list = playingList();
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        ClipPtr c = list[i].lock();
        if (!c) continue;
        if (!c->playing_) {
            c->listed_ = false;
            continue;
        }
        // Compacts in place: of playing, gone, playing, the third moves to slot 1 and the list is
        // cut to 2.
        if (kept != i) list[kept] = std::move(list[i]);
        ++kept;
        if (top.contains(c.get())) found.push_back(std::move(c));
    }
    list.resize(kept);
    if (found.size() > 1) {
        std::vector<std::pair<std::vector<size_t>, ClipPtr>> placed;
        for (auto& c : found) placed.emplace_back(treePlace(*c, top), std::move(c));
        // Places compare element by element and a shorter prefix comes first: {0}, {0, 2}, {1}.
        // That puts a parent before its children.
        std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < placed.size(); ++i) found[i] = std::move(placed[i].second);
    }
    return found;
}

void Clip::tick() {
    if (!playing_ || totalFrames() <= 1) return;
    // a playing clip's steps belong to the scope it was made in (its level scene's)
    ScopeGuard g(born_);
    arrive(frame_ >= totalFrames() ? 1 : frame_ + 1);
}

void Clip::rerunStep() {
    auto it = scripts_.find(frame_);
    if (it != scripts_.end() && it->second) {
        // The copy keeps the step alive while it runs, even if it drops this clip and scripts_
        // with it.
        Fn f = it->second;
        f();
    }
}

void Clip::addFrameScript(int frame, Fn fn) {
    auto& step = scripts_[frame];
    if (step) {
        if (auto* r = Runtime::currentOrNull())
            r->fault("frame " + std::to_string(frame) + " of " + (path().empty() ? std::string(kind()) : path()) +
                     " has a step already");
        return;
    }
    step = std::move(fn);
}

void Clip::addFrameScript(const std::string& label, Fn fn) {
    int f = frameOf(label);
    if (!f) {
        if (auto* r = Runtime::currentOrNull()) r->fault("no frame label '" + label + "' in " + path());
        return;
    }
    addFrameScript(f, std::move(fn));
}

void Clip::initFromSymbol(std::shared_ptr<const Symbol> s) {
    sym_ = std::move(s);
    look_ = sym_->look;
    // With autoplay this calls shared_from_this(), so the clip must already be owned by a shared
    // pointer.
    setPlaying(sym_->autoplay);
    frame_ = 0;
}

void Clip::arrive(int f) {
    ObjPtr self = shared_from_this();  // a step may drop this clip
    const uint64_t arrival = ++arrivals_;
    frame_ = f;
    touchDisplay();
    if (sym_) {
        // A frame without a look of its own falls back to the symbol's, not to the previous
        // frame's; a look given by setLook() lasts until the next arrival.
        auto fl = sym_->frameLooks.find(f);
        look_ = fl != sym_->frameLooks.end() ? fl->second : sym_->look;
        place(f);
    }
    // before activation the frame-1 step waits for activate(), after onCreate
    if (!created_) return;
    // A child's step that moves this clip on ends this arrival: the newer one has made and
    // run what its frame holds.
    if (!activateChildren(arrival)) return;
    auto it = scripts_.find(f);
    if (it != scripts_.end() && it->second) {
        Fn fn = it->second;
        fn();
    }
}

bool Clip::activateChildren(uint64_t arrival) {
    for (size_t i = 0; i < placed_.size(); ++i) {
        Clip* cc = placed_[i] ? placed_[i]->asClip() : nullptr;
        if (!cc || cc->created() || cc->parent() != this) continue;
        cc->activate();
        if (arrivals_ != arrival) return false;
    }
    return true;
}

void Clip::place(int f) {
    const auto& entries = sym_->children;
    placed_.resize(entries.size());
    std::unordered_set<const DisplayObject*> gone;
    for (size_t i = 0; i < entries.size(); ++i) {
        // A child is kept as the same object while its entry covers the frame: with a span of 1 to
        // 3, going from 2 to 3 keeps it and going to 4 drops it.
        if (placed_[i] && !entries[i].on(f)) {
            gone.insert(placed_[i].get());
            placed_[i].reset();
        }
    }
    removeChildren(gone);
    auto* r = Runtime::currentOrNull();
    if (!r) return;
    std::vector<std::pair<size_t, ObjPtr>> made;  // by placement index
    made.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const Placement& p = entries[i];
        // An entry whose symbol could not be built stays null in placed_, so it is tried again,
        // and reported again, at the next arrival on a frame it spans.
        if (!p.on(f) || placed_[i]) continue;
        ObjPtr c = p.inlineSymbol ? r->build(p.inlineSymbol, p.name) : r->build(p.symbol, p.name);
        if (!c) {
            r->fault("unknown symbol '" + p.symbol + "' for " + path() + "." + p.name);
            continue;
        }
        if (p.hasPos) c->setPos(p.x, p.y);
        c->setScaleX(p.sx);
        c->setScaleY(p.sy);
        c->setRotation(p.rot);
        c->setAlpha(p.alpha);
        c->setVisible(p.visible);
        made.emplace_back(i, std::move(c));
    }
    if (made.empty()) return;
    if (children_.empty()) {  // nothing here yet (a first frame): the new ones in their entries' order
        children_.reserve(made.size());
        for (auto& [i, c] : made) {
            c->parent_ = this;
            placed_[i] = c;
            children_.push_back(std::move(c));
        }
        childrenChanged();
        touchDisplay();
        return;
    }
    // A new child goes just above the topmost timeline child of a lower entry; children made
    // together keep their entries' order. One pass over the entries, one over the children.
    std::vector<std::pair<const DisplayObject*, size_t>> index;  // each child's place, by address
    index.reserve(children_.size());
    for (size_t k = 0; k < children_.size(); ++k) index.emplace_back(children_[k].get(), k);
    auto before = [](const auto& a, const auto& b) { return std::less<const DisplayObject*>()(a.first, b.first); };
    std::sort(index.begin(), index.end(), before);
    std::vector<size_t> slot(made.size());
    size_t above = 0, m = 0;
    for (size_t i = 0; i < entries.size() && m < made.size(); ++i) {
        if (made[m].first == i) {
            slot[m++] = above;
        } else if (placed_[i]) {
            const DisplayObject* o = placed_[i].get();
            auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(o, size_t{0}), before);
            // The maximum keeps the slots from falling when children were reordered, as the merge
            // below takes them in rising order. A placed child moved to another parent is not in
            // the index and does not count.
            if (it != index.end() && it->first == o) above = std::max(above, it->second + 1);
        }
    }
    std::vector<ObjPtr> merged;
    merged.reserve(children_.size() + made.size());
    m = 0;
    // Runs one past the last child so that a slot at the very top is filled too. Old A, X, C with
    // A and C from entries 0 and 2 and a new B from entry 1 become A, B, X, C.
    for (size_t k = 0; k <= children_.size(); ++k) {
        for (; m < made.size() && slot[m] == k; ++m) {
            made[m].second->parent_ = this;
            placed_[made[m].first] = made[m].second;
            merged.push_back(std::move(made[m].second));
        }
        if (k < children_.size()) merged.push_back(std::move(children_[k]));
    }
    children_ = std::move(merged);
    childrenChanged();
    touchDisplay();
}

void Clip::activate() {
    if (created_) return;
    // Set before the children are activated: a child's step that moves this clip must find it
    // created, or the arrival would skip its frame's step.
    created_ = true;
    ObjPtr self = shared_from_this();
    const uint64_t arrival = arrivals_;
    activateChildren(arrival);
    onCreate();
    // If onCreate() went to frame 3, that arrival has run the step of 3 and the step of frame 1 is
    // left out.
    if (frame_ == 1 && arrivals_ == arrival) rerunStep();
}

ObjPtr Clip::lookup(const std::string& name) {
    if (auto c = find(name)) return c;
    bool known = sym_ && sym_->holdsName(name);
    if (!known)
        if (auto* r = Runtime::currentOrNull())
            r->fault("no child '" + name + "' in " + (path().empty() ? std::string(kind()) : path()));
    return nullptr;
}

void Clip::faultType(const std::string& name) {
    if (auto* r = Runtime::currentOrNull()) r->fault("child '" + name + "' of " + path() + " has another kind");
}

std::string Clip::stateText() const {
    std::string l = frameLabel();
    // A clip of one frame without a label has no state to tell; otherwise frame 4 gives its label,
    // or "4" without one.
    if (totalFrames() <= 1 && l.empty()) return {};
    return l.empty() ? std::to_string(frame_) : l;
}

}  // namespace rt
