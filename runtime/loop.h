#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/scope.h"

namespace rt {

class DisplayObject;
using Fn = std::function<void()>;

enum class Prop { X, Y, ScaleX, ScaleY, Rotation, Alpha };

enum class Ease { Linear, QuadIn, QuadOut, QuadInOut, CubicOut, StrongOut, BackOut, SineInOut };
double ease(Ease e, double t);

struct TweenSpec {
    double durationMs = 0;
    std::vector<std::pair<Prop, double>> to;
    Ease easing = Ease::Linear;
    double delayMs = 0;
    int repeat = 0;  // extra cycles; -1 repeats for ever
    bool yoyo = false;
    Fn onComplete;
};

// The one-thread event loop on a clock it is given. Time is kept in whole microseconds;
// displayed frames fall at k * 1e6 / fps. Work due at the same time runs in the order it
// was started; the frame tick counts as started first.
//
// The loop works in passes, one per displayed frame: the frame tick, then the work that falls
// due before the next tick. A delay started by work the loop runs (a step) runs at the earliest
// in the next pass, so a step that starts itself again cannot hold time still.
class Loop {
public:
    explicit Loop(int fps = 30);
    ~Loop();

    int fps() const { return fps_; }
    int64_t nowUs() const { return now_; }
    double now() const { return now_ / 1000.0; }
    int64_t frameCount() const { return frame_; }
    int64_t frameTimeUs(int64_t k) const { return k * 1000000 / fps_; }

    uint64_t delay(double ms, Fn fn, Scope s = Scope::current());
    void cancel(uint64_t id);
    // Every ms milliseconds until cleared. Periods under 1 ms are refused (a fault; id 0).
    int setInterval(double ms, Fn fn, Scope s = Scope::current());
    void clearInterval(int id);
    uint64_t onFrame(Fn fn, Scope s = Scope::current());
    void removeFrame(uint64_t id);
    uint64_t tween(std::shared_ptr<DisplayObject> target, TweenSpec spec, Scope s = Scope::current());
    void killTween(uint64_t id);
    void killTweensOf(const DisplayObject* target);

    // Thread-safe: run fn on the loop at its next turn.
    void post(Fn fn);

    // Runs everything due up to and including t.
    void advanceTo(int64_t tUs);
    void advance(double ms) { advanceTo(now_ + usOf(ms)); }
    // Lets n displayed frames pass.
    void frames(int n) { advanceTo(frameTimeUs(frame_ + n)); }
    int64_t nextFrameTimeUs() const { return frameTimeUs(frame_ + 1); }
    // Milliseconds as whole microseconds, held within 0 .. 1e12 ms (NaN counts as 0).
    static int64_t usOf(double ms) {
        if (!(ms > 0)) return 0;
        return ms >= 1e12 ? int64_t{1'000'000'000'000'000} : static_cast<int64_t>(ms * 1000.0 + 0.5);
    }

    // Called at every displayed frame before per-frame callbacks (advances playing clips).
    std::function<void()> frameHook;

    // Introspection for tests and dumps.
    int activeIntervals() const;
    int pendingDelays() const;
    int activeTweens() const;
    bool intervalActive(int id) const;

private:
    struct Timer {
        uint64_t id;
        uint64_t seq;
        int64_t periodUs;  // 0 for one-shot
        int intervalId;
        Fn fn;
        Scope scope;
    };
    struct TweenState;
    using Key = std::pair<int64_t, uint64_t>;  // due, seq

    void runFrame();
    void runFrameSteps();
    void updateTweens();
    void tweenEnd(uint64_t id);
    void startTween(TweenState& t);
    void drainPosted();
    void schedule(int64_t due, Timer t);
    // Runs fn as a step of the current pass.
    void step(const Fn& fn);

    int fps_;
    int64_t now_ = 0;
    int64_t frame_ = 0;
    uint64_t nextSeq_ = 1;
    uint64_t nextId_ = 1;
    int nextInterval_ = 1;
    int inStep_ = 0;
    std::map<Key, Timer> timers_;
    std::map<uint64_t, Key> byId_;
    std::map<int, uint64_t> intervals_;
    struct FrameCb {
        uint64_t id;
        Fn fn;
        Scope scope;
    };
    std::vector<FrameCb> frameCbs_;
    std::map<uint64_t, std::unique_ptr<TweenState>> tweens_;
    std::mutex postMu_;
    std::vector<Fn> posted_;
};

}  // namespace rt
