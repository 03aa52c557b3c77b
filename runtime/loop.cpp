/*
 * Runs timers, intervals, tweens and per-frame callbacks on a clock that moves only when advanceTo
 * is called. Timers sit in a map ordered by due time and sequence number, with a second map from
 * id to key so they can be cancelled. Tweens build on that: a timer ends each cycle and the frame
 * tick fills in the values between. These kinds of work are tied to a scope and dropped once it is
 * gone. Work from other threads comes in through post and is drained on the loop's thread.
 */
#include "runtime/loop.h"

#include <algorithm>
#include <cmath>

#include "runtime/display.h"
#include "runtime/runtime.h"

namespace rt {

double ease(Ease e, double t) {
    // Both ends are exact whatever the curve, and a time past the end holds at 1, which matters
    // when a frame tick comes before the tween's end timer.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::QuadIn: return t * t;
        case Ease::QuadOut: return t * (2 - t);
        case Ease::QuadInOut: return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::CubicOut: {
            double u = t - 1;
            return u * u * u + 1;
        }
        case Ease::StrongOut: {
            double u = t - 1;
            return u * u * u * u * u + 1;
        }
        case Ease::BackOut: {
            const double s = 1.70158;
            double u = t - 1;
            // Overshoots before it settles: at t 0.5, u is -0.5 and the result is about 1.088, so
            // a tween passes its target value and comes back.
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::SineInOut: return -(std::cos(M_PI * t) - 1) / 2;
    }
    return t;
}

// One waiting or running tween. from[i] and owned[i] belong to spec.to[i]; timerId is the start
// delay at first and the end of the current cycle later, so killTween has one timer to cancel.
struct Loop::TweenState {
    uint64_t id;
    std::shared_ptr<DisplayObject> target;
    TweenSpec spec;
    Scope scope;
    bool started = false;
    bool reversed = false;
    int cyclesLeft = 0;
    int64_t startUs = 0;
    int64_t durUs = 0;
    std::vector<double> from;
    std::vector<bool> owned;
    uint64_t timerId = 0;
};

Loop::Loop(int fps) : fps_(fps) {}
// Defaulted here, where TweenState is complete: the header only declares it, and destroying the
// unique_ptr map needs the full type.
Loop::~Loop() = default;

void Loop::schedule(int64_t due, Timer t) {
    Key k{due, t.seq};
    byId_[t.id] = k;
    timers_.emplace(k, std::move(t));
}

uint64_t Loop::delay(double ms, Fn fn, Scope s) {
    if (ms < 0) ms = 0;
    Timer t{nextId_++, nextSeq_++, 0, 0, std::move(fn), s};
    uint64_t id = t.id;
    int64_t due = now_ + usOf(ms);
    // Work started by a step waits for the next pass at least: at 30 fps and frame 1, delay(0)
    // from a step at 40000 us is due at 66666 us.
    if (inStep_ > 0) due = std::max(due, frameTimeUs(frame_ + 1));
    schedule(due, std::move(t));
    return id;
}

void Loop::cancel(uint64_t id) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return;
    auto t = timers_.find(it->second);
    if (t != timers_.end()) {
        if (t->second.intervalId) intervals_.erase(t->second.intervalId);
        timers_.erase(t);
    }
    byId_.erase(it);
}

int Loop::setInterval(double ms, Fn fn, Scope s) {
    // Written so that NaN is refused as well.
    if (!(ms >= 1 && ms <= 1e12)) {
        // one of 0 ms would run without end inside a single pass
        if (auto* r = Runtime::currentOrNull()) r->fault("interval of " + std::to_string(ms) + " ms refused");
        return 0;
    }
    int64_t period = usOf(ms);
    int iid = nextInterval_++;
    Timer t{nextId_++, nextSeq_++, period, iid, std::move(fn), s};
    intervals_[iid] = t.id;
    schedule(now_ + period, std::move(t));
    return iid;
}

void Loop::clearInterval(int id) {
    auto it = intervals_.find(id);
    if (it == intervals_.end()) return;
    uint64_t tid = it->second;
    intervals_.erase(it);
    cancel(tid);
}

bool Loop::intervalActive(int id) const {
    auto it = intervals_.find(id);
    if (it == intervals_.end()) return false;
    auto k = byId_.find(it->second);
    if (k == byId_.end()) return false;
    auto t = timers_.find(k->second);
    return t != timers_.end() && t->second.scope.alive();
}

int Loop::activeIntervals() const {
    int n = 0;
    for (auto& [iid, _] : intervals_)
        if (intervalActive(iid)) ++n;
    return n;
}

int Loop::pendingDelays() const {
    int n = 0;
    for (auto& [k, t] : timers_)
        if (t.periodUs == 0 && t.scope.alive()) ++n;
    return n;
}

int Loop::activeTweens() const {
    int n = 0;
    for (auto& [id, t] : tweens_)
        if (t->scope.alive()) ++n;
    return n;
}

uint64_t Loop::onFrame(Fn fn, Scope s) {
    uint64_t id = nextId_++;
    frameCbs_.push_back({id, std::move(fn), s});
    return id;
}

void Loop::removeFrame(uint64_t id) {
    // Only blanks the entry, because runFrameSteps may be walking the list by index; runFrame
    // erases it after the steps.
    for (auto& f : frameCbs_)
        if (f.id == id) f.fn = nullptr;
}

void Loop::post(Fn fn) {
    std::lock_guard<std::mutex> g(postMu_);
    posted_.push_back(std::move(fn));
}

void Loop::step(const Fn& fn) {
    struct InStep {
        int& n;
        ~InStep() { --n; }
    } in{++inStep_};
    if (fn) fn();
}

void Loop::drainPosted() {
    std::vector<Fn> todo;
    {
        // The lock covers the swap alone, so a posted function may itself call post without
        // deadlock; what it adds waits for the next drain.
        std::lock_guard<std::mutex> g(postMu_);
        todo.swap(posted_);
    }
    for (auto& f : todo) step(f);
}

void Loop::advanceTo(int64_t tUs) {
    drainPosted();
    if (tUs < now_) tUs = now_;
    for (;;) {
        int64_t frameDue = frameTimeUs(frame_ + 1);
        bool haveTimer = !timers_.empty();
        Key tk = haveTimer ? timers_.begin()->first : Key{0, 0};
        // Strictly earlier than the frame, so at equal times the tick goes first: a timer due at
        // 66666 us runs after frame 2 at 30 fps.
        bool timerFirst = haveTimer && tk.first <= tUs && (tk.first < frameDue);
        bool frameNow = frameDue <= tUs && !timerFirst;
        if (!timerFirst && !frameNow) break;
        if (frameNow) {
            now_ = frameDue;
            ++frame_;
            runFrame();
            continue;
        }
        auto it = timers_.begin();
        Timer t = std::move(it->second);
        timers_.erase(it);
        now_ = tk.first;
        if (!t.scope.alive()) {
            byId_.erase(t.id);
            if (t.intervalId) intervals_.erase(t.intervalId);
            continue;
        }
        if (t.periodUs > 0) {
            // Rescheduled before it runs, so that the function can clear its own interval. The old
            // seq is kept, which holds its place among timers due at the same time, and counting
            // from the due time avoids drift.
            Timer again{t.id, t.seq, t.periodUs, t.intervalId, t.fn, t.scope};
            schedule(now_ + t.periodUs, std::move(again));
        } else {
            byId_.erase(t.id);
        }
        {
            ScopeGuard g(t.scope);
            step(t.fn);
        }
        drainPosted();
    }
    now_ = tUs;
}

void Loop::runFrame() {
    step([this] { runFrameSteps(); });
    std::erase_if(frameCbs_, [](const FrameCb& f) { return !f.fn || !f.scope.alive(); });
    drainPosted();
}

void Loop::runFrameSteps() {
    if (frameHook) frameHook();
    updateTweens();
    // callbacks added during this frame wait for the next one
    size_t n = frameCbs_.size();
    for (size_t i = 0; i < n && i < frameCbs_.size(); ++i) {
        if (!frameCbs_[i].fn || !frameCbs_[i].scope.alive()) continue;
        // A copy, as the callback may add callbacks and so move the vector's storage.
        Fn f = frameCbs_[i].fn;
        ScopeGuard g(frameCbs_[i].scope);
        f();
    }
}

uint64_t Loop::tween(std::shared_ptr<DisplayObject> target, TweenSpec spec, Scope s) {
    auto st = std::make_unique<TweenState>();
    uint64_t id = nextId_++;
    st->id = id;
    st->target = std::move(target);
    st->scope = s;
    st->cyclesLeft = spec.repeat;
    st->durUs = usOf(spec.durationMs);
    st->spec = std::move(spec);
    TweenState& ref = *st;
    tweens_[id] = std::move(st);
    if (ref.spec.delayMs > 0) {
        ref.timerId = delay(
            ref.spec.delayMs,
            [this, id] {
                auto it = tweens_.find(id);
                if (it != tweens_.end()) startTween(*it->second);
            },
            s);
    } else {
        startTween(ref);
    }
    return id;
}

void Loop::startTween(TweenState& t) {
    t.started = true;
    t.startUs = now_;
    // Start values are read when the tween starts, after its delay, not when it is created.
    t.from.clear();
    t.owned.assign(t.spec.to.size(), true);
    for (auto& [p, v] : t.spec.to) t.from.push_back(t.target->prop(p));
    // takeover: older tweens of the same target give up these properties
    for (auto& [oid, o] : tweens_) {
        if (oid == t.id || o->target != t.target || !o->started) continue;
        for (size_t i = 0; i < o->spec.to.size(); ++i)
            for (auto& [p, v] : t.spec.to)
                if (o->spec.to[i].first == p) o->owned[i] = false;
    }
    uint64_t id = t.id;
    t.timerId = delay(
        static_cast<double>(t.durUs) / 1000.0, [this, id] { tweenEnd(id); }, t.scope);
}

void Loop::tweenEnd(uint64_t id) {
    auto it = tweens_.find(id);
    if (it == tweens_.end()) return;
    TweenState& t = *it->second;
    for (size_t i = 0; i < t.spec.to.size(); ++i)
        if (t.owned[i]) t.target->setProp(t.spec.to[i].first, t.reversed ? t.from[i] : t.spec.to[i].second);
    // With repeat 1, yoyo and x going from 0 to 100, the first end sets 100 and turns round; the
    // second sets 0 and completes. A count of -1 is not lowered, so it repeats for ever.
    if (t.cyclesLeft != 0) {
        if (t.cyclesLeft > 0) --t.cyclesLeft;
        if (t.spec.yoyo) {
            t.reversed = !t.reversed;
        } else {
            for (size_t i = 0; i < t.spec.to.size(); ++i)
                if (t.owned[i]) t.target->setProp(t.spec.to[i].first, t.from[i]);
        }
        t.startUs = now_;
        t.timerId = delay(
            static_cast<double>(t.durUs) / 1000.0, [this, id] { tweenEnd(id); }, t.scope);
        return;
    }
    // Moved out before the erase destroys t, and run last so that it can start or kill tweens.
    Fn done = std::move(t.spec.onComplete);
    tweens_.erase(it);
    if (done) done();
}

void Loop::updateTweens() {
    std::vector<uint64_t> dead;
    for (auto& [id, tp] : tweens_) {
        TweenState& t = *tp;
        if (!t.scope.alive()) {
            // Erased after the walk, as erasing inside it would invalidate the loop's iterator.
            dead.push_back(id);
            continue;
        }
        // A zero duration would divide by zero; such a tween gets its values from tweenEnd alone.
        if (!t.started || t.durUs <= 0) continue;
        double k = static_cast<double>(now_ - t.startUs) / static_cast<double>(t.durUs);
        double e = ease(t.spec.easing, k);
        if (t.reversed) e = 1 - e;
        for (size_t i = 0; i < t.spec.to.size(); ++i)
            if (t.owned[i]) t.target->setProp(t.spec.to[i].first, t.from[i] + (t.spec.to[i].second - t.from[i]) * e);
    }
    for (auto id : dead) tweens_.erase(id);
}

void Loop::killTween(uint64_t id) {
    auto it = tweens_.find(id);
    if (it == tweens_.end()) return;
    // Stops the pending start or cycle end. onComplete does not run and the properties stay as
    // last set.
    cancel(it->second->timerId);
    tweens_.erase(it);
}

void Loop::killTweensOf(const DisplayObject* target) {
    std::vector<uint64_t> ids;
    for (auto& [id, t] : tweens_)
        if (t->target.get() == target) ids.push_back(id);
    for (auto id : ids) killTween(id);
}

}  // namespace rt
