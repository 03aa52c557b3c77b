/*
 * Drives the runtime's loop on virtual time and checks when delays, intervals, frame callbacks,
 * posted work and tweens run, and in what order. No test waits for real time: advance moves the
 * clock by milliseconds and frames moves it to later displayed frames, running what falls due on
 * the way. LoopTest mostly records names with their times in the fixture's log and compares whole
 * logs, so a wrong order fails as well as a wrong time. TweenTest samples a property after each
 * frame and compares the values with the easing curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "support.h"

namespace {

struct LoopTest : rttest::RuntimeTest {
    // A reference into the base fixture, which is constructed before this member, so the loop
    // already exists when it is bound.
    rt::Loop& loop = r.loop;
    // Logs a name with the virtual time in ms.
    rt::Fn mark(std::string what) {
        // The time is read when the callback runs, not when mark is called. Integer division drops
        // the fraction, so a frame at 33,333 microseconds is logged as 33.
        return [this, what] { log.push_back(what + "@" + std::to_string(loop.nowUs() / 1000)); };
    }
};

// 20 frames a second: a displayed frame every 50 ms, so tween times fall on frames.
struct TweenTest : rttest::RuntimeTest {
    TweenTest() : rttest::RuntimeTest(20) {}
    rt::Loop& loop = r.loop;
    rt::ObjPtr obj = rttest::box("obj", 0, 0, 10, 10);
    // Animates x alone, starting from the value it has when the tween starts. Tests that run
    // several tweens on one object therefore reset x in between.
    uint64_t tweenX(double ms, double to, rt::Fn done = nullptr, rt::Ease e = rt::Ease::Linear) {
        rt::TweenSpec s;
        s.durationMs = ms;
        s.to = {{rt::Prop::X, to}};
        s.easing = e;
        s.onComplete = std::move(done);
        return loop.tween(obj, std::move(s));
    }
    // x at each of the next n displayed frames
    std::vector<double> xs(int n) {
        std::vector<double> v;
        for (int i = 0; i < n; ++i) {
            // The frame comes before the reading, so the first value is the one at 50 ms and not
            // the starting value.
            loop.frames(1);
            v.push_back(obj->x());
        }
        return v;
    }
};

}  // namespace

TEST_F(LoopTest, DelaysRunAtTheirTimeAndCanBeCancelled) {
    loop.delay(100, mark("a"));
    uint64_t b = loop.delay(150, mark("b"));
    loop.delay(-5, mark("negative"));  // as soon as possible
    loop.advance(99);
    EXPECT_EQ(log, (std::vector<std::string>{"negative@0"}));
    loop.advance(1);
    EXPECT_EQ(log.back(), "a@100");
    // Cancelling the same id twice, or an id never given out, must do nothing. The advance below
    // passes 150 ms, so the log would grow if b were still pending.
    loop.cancel(b);
    loop.cancel(b);
    loop.cancel(987654);
    loop.advance(1000);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(loop.pendingDelays(), 0);
}

TEST_F(LoopTest, IntervalsFireEveryPeriodUntilCleared) {
    int a = loop.setInterval(100, mark("a"));
    int b = loop.setInterval(250, mark("b"));
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(loop.activeIntervals(), 2);
    loop.advance(520);
    // Both are due at 500 ms, and a goes first because it was started first.
    EXPECT_EQ(log, (std::vector<std::string>{"a@100", "a@200", "b@250", "a@300", "a@400", "a@500", "b@500"}));
    loop.clearInterval(a);
    EXPECT_FALSE(loop.intervalActive(a));
    EXPECT_TRUE(loop.intervalActive(b));
    log.clear();
    loop.advance(500);
    EXPECT_EQ(log, (std::vector<std::string>{"b@750", "b@1000"}));
    loop.clearInterval(b);
    loop.clearInterval(b);
    loop.clearInterval(12345);
    EXPECT_EQ(loop.activeIntervals(), 0);
}

TEST_F(LoopTest, AnIntervalUnderOneMillisecondIsRefused) {
    int runs = 0;
    for (double ms : {0.0, -5.0, 0.0004, std::nan("")}) {
        // A refused interval returns 0, which is never the id of a running one, and reports one
        // fault. A period of 0 or less would be due again at once and time could not move on. The
        // count stays 1 in each round because takeFaults also empties the list.
        EXPECT_EQ(loop.setInterval(ms, [&] { ++runs; }), 0) << ms;
        EXPECT_EQ(takeFaults().size(), 1u) << ms;
    }
    loop.advance(100);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(loop.activeIntervals(), 0);
    EXPECT_FALSE(loop.intervalActive(0));
    loop.clearInterval(0);
    // Exactly 1 ms is the shortest period allowed and fires 10 times in 10 ms.
    EXPECT_GT(loop.setInterval(1, [&] { ++runs; }), 0);
    loop.advance(10);
    EXPECT_EQ(runs, 10);
}

TEST_F(LoopTest, IntervalClearedFromItsOwnCallback) {
    int n = 0, id = 0;
    // id has to be captured by reference: it gets its value only after setInterval returns, while
    // the callback first runs later.
    id = loop.setInterval(100, [&] {
        if (++n == 3) loop.clearInterval(id);
    });
    loop.advance(1000);
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(loop.intervalActive(id));
    // ids are not reused
    EXPECT_NE(loop.setInterval(100, [] {}), id);
}

TEST_F(LoopTest, PerFrameCallbacks) {
    int a = 0, b = 0, late = 0;
    uint64_t ida = loop.onFrame([&] { ++a; });
    loop.onFrame([&] {
        // The inner callback is added during the first frame and starts with the second, so it has
        // run twice after three frames.
        if (++b == 1) loop.onFrame([&] { ++late; });  // waits for the next frame
    });
    loop.frames(3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(late, 2);
    loop.removeFrame(ida);
    loop.frames(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    // time between frames runs none
    loop.advance(10);
    EXPECT_EQ(b, 5);
}

TEST_F(LoopTest, SameDueTimeRunsInStartOrderFrameFirst) {
    // at 30 fps frame 3 falls at exactly 100 ms
    loop.delay(100, mark("first"));
    // Also due at 100 ms, but started at 50 ms, later than the others, so it runs last. Ties go by
    // the time of starting, not by the length of the delay.
    loop.delay(50, [this] { loop.delay(50, mark("started at 50")); });
    int iv = loop.setInterval(100, mark("interval"));
    loop.delay(100, mark("second"));
    loop.onFrame([this] {
        if (loop.nowUs() == 100000) log.push_back("frame@100");
    });
    loop.advance(100);
    EXPECT_EQ(log,
              (std::vector<std::string>{"frame@100", "first@100", "interval@100", "second@100", "started at 50@100"}));
    // an interval keeps its place: started before a delay due at its next firing
    log.clear();
    // The interval's next firing and this delay both fall at 200 ms. The interval still counts as
    // started at 0 ms, so firing does not send it to the back of the queue.
    loop.delay(100, mark("delay"));
    loop.advance(100);
    EXPECT_EQ(log, (std::vector<std::string>{"interval@200", "delay@200"}));
    loop.clearInterval(iv);
}

TEST_F(LoopTest, FrameTickRunsBeforeTimersDueThen) {
    load(R"({"symbols": {"spin": {"frames": 5, "play": true}}})");
    auto spin = onStage("spin");
    int seen = 0;
    loop.delay(100, [&] { seen = spin->currentFrame(); });
    loop.advance(100);  // frames at 33.3, 66.6 and 100 ms
    // The symbol starts on frame 1 and three ticks take it to 4. If the delay ran before the tick
    // at 100 ms it would see 3.
    EXPECT_EQ(seen, 4);
}

TEST_F(LoopTest, DelayZeroRunsAtTheNextAdvanceNotAtOnce) {
    loop.delay(0, mark("zero"));
    EXPECT_TRUE(log.empty());
    loop.advance(0);
    EXPECT_EQ(log, (std::vector<std::string>{"zero@0"}));
    // one started inside a step waits for the next pass: the frame at 33 ms
    log.clear();
    loop.delay(10, [this] {
        log.push_back("outer");
        loop.delay(0, mark("inner"));
        log.push_back("outer done");
    });
    loop.advance(10);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "outer done"}));
    // From 10 ms this reaches 34 ms, just past the frame at 33.3 ms that releases the inner delay.
    loop.advance(24);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "outer done", "inner@33"}));
}

TEST_F(LoopTest, AStepThatStartsItselfAgainRunsOncePerPass) {
    int runs = 0;
    // A std::function rather than auto, since the lambda has to name itself in order to start
    // itself again.
    std::function<void()> again = [&] {
        ++runs;
        loop.delay(0, again);
    };
    loop.delay(0, again);
    // If a pass also ran the zero delays started during it, this would never return. Holding them
    // back until the next frame is what lets time go on.
    loop.advance(1000);  // returns: time moves on
    EXPECT_EQ(loop.nowUs(), 1000000);
    EXPECT_EQ(runs, 31);  // at 0 ms, then at each of the 30 frames
    // a delay started by a frame callback runs at the next frame
    int fromFrame = 0;
    uint64_t f = loop.onFrame([&] { loop.delay(0, [&] { ++fromFrame; }); });
    loop.frames(3);
    loop.removeFrame(f);
    EXPECT_EQ(fromFrame, 2);  // the third one falls in the next pass
}

TEST_F(LoopTest, DelaysStartedTogetherInAStepKeepTheirOrder) {
    loop.delay(5, [this] {
        loop.delay(0, mark("first"));
        loop.delay(0, mark("second"));
        loop.delay(40, mark("later"));
    });
    // The timer at 20 ms does not release the zero delays started at 5 ms: all three wait for the
    // frame at 33 ms and run in the order they were started. A delay with a real length, 5 + 40 =
    // 45 ms, keeps its own time.
    loop.delay(20, [this] { loop.delay(0, mark("third")); });
    loop.advance(100);
    EXPECT_EQ(log, (std::vector<std::string>{"first@33", "second@33", "third@33", "later@45"}));
}

TEST_F(LoopTest, VirtualTime) {
    EXPECT_EQ(loop.fps(), 30);
    loop.frames(3);
    EXPECT_EQ(loop.frameCount(), 3);
    EXPECT_EQ(loop.nowUs(), 100000);
    // 1,100 ms at 30 frames a second is exactly 33 frames. The next one falls at about 1,133 ms,
    // which the following 10 ms do not reach.
    loop.advance(1000);
    EXPECT_EQ(loop.frameCount(), 33);
    EXPECT_EQ(loop.nowUs(), 1100000);
    loop.advance(10);  // no frame due yet
    EXPECT_EQ(loop.frameCount(), 33);
    loop.frames(1);
    EXPECT_EQ(loop.nowUs(), loop.frameTimeUs(34));
    EXPECT_EQ(loop.nextFrameTimeUs(), loop.frameTimeUs(35));
    EXPECT_DOUBLE_EQ(loop.now(), loop.nowUs() / 1000.0);
    loop.advanceTo(0);  // time never goes back
    EXPECT_EQ(loop.frameCount(), 34);
}

// Times past any clock's reach wait for ever; times that are no number count as none.
TEST_F(LoopTest, TimesOutOfReachAreHeldNotWrapped) {
    // A plain conversion of 1e300 to microseconds would overflow and might give a time in the
    // past, running the callback at once. It is held at a far limit instead and stays out of the
    // log, whereas NaN counts as 0 and runs at 0 ms.
    loop.delay(1e300, mark("far"));
    loop.delay(std::nan(""), mark("nan"));
    rt::TweenSpec t;
    t.durationMs = 1e300;
    t.to = {{rt::Prop::X, 100}};
    auto obj = rttest::box("obj", 0, 0, 10, 10);
    loop.tween(obj, t);
    loop.advance(std::nan(""));
    loop.advance(-1e300);
    EXPECT_EQ(loop.nowUs(), 0);
    loop.advance(1000);
    EXPECT_EQ(log, std::vector<std::string>{"nan@0"});
    EXPECT_LT(obj->x(), 1);
    // 1e12 ms is 1e15 microseconds and would fit in 64 bits, yet it gives the same result as
    // 1e300. The limit thus lies well below the largest integer, which leaves room to add it to
    // the current time.
    EXPECT_EQ(rt::Loop::usOf(1e300), rt::Loop::usOf(1e12));  // as far as the clock goes
    EXPECT_GT(rt::Loop::usOf(1e12), 0);
}

TEST_F(LoopTest, PostFromAnotherThreadRunsOnTheLoop) {
    const auto loopThread = std::this_thread::get_id();
    std::vector<std::thread::id> ran;
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&] {
            // The workers only post. `ran` needs no lock because the posted functions, which alone
            // write to it, run on the loop's thread after the workers have been joined.
            for (int k = 0; k < 50; ++k) loop.post([&] { ran.push_back(std::this_thread::get_id()); });
        });
    for (auto& w : workers) w.join();
    EXPECT_TRUE(ran.empty());  // nothing runs until the loop turns
    loop.advance(0);
    ASSERT_EQ(ran.size(), 200u);
    for (auto& id : ran) EXPECT_EQ(id, loopThread);
}

TEST_F(LoopTest, PostedWorkRunsOutsideAnyCallbacksScope) {
    rt::Scope scene = rt::Scope::make("scene");
    bool rootScope = false;
    // The delay runs in the scene's scope, but what it posts has to run in the root scope. The
    // flag starts as false, so the test also fails if the posted work does not run within this
    // advance.
    loop.delay(
        10, [&] { loop.post([&] { rootScope = rt::Scope::current() == rt::Scope::root(); }); }, scene);
    loop.advance(10);
    EXPECT_TRUE(rootScope);
}

TEST(Ease, EndpointsAndMidpoints) {
    struct Case {
        rt::Ease e;
        // At one half, QuadOut gives 1 - 0.5^2 = 0.75, CubicOut 1 - 0.5^3 = 0.875 and StrongOut 1
        // - 0.5^5. BackOut is above 1 there because it overshoots before settling.
        double mid;
    } cases[] = {
        {rt::Ease::Linear, 0.5},        {rt::Ease::QuadIn, 0.25},    {rt::Ease::QuadOut, 0.75},
        {rt::Ease::QuadInOut, 0.5},     {rt::Ease::CubicOut, 0.875}, {rt::Ease::StrongOut, 1 - 1.0 / 32},
        {rt::Ease::BackOut, 1.0876975}, {rt::Ease::SineInOut, 0.5},
    };
    for (auto& c : cases) {
        int e = static_cast<int>(c.e);
        // The ends are compared exactly, since a tween has to land on its target and not merely
        // near it. Inputs outside 0..1 are held to the ends.
        EXPECT_EQ(rt::ease(c.e, 0), 0) << e;
        EXPECT_EQ(rt::ease(c.e, 1), 1) << e;
        EXPECT_EQ(rt::ease(c.e, -1), 0) << e;
        EXPECT_EQ(rt::ease(c.e, 2), 1) << e;
        // no jump at either end
        EXPECT_NEAR(rt::ease(c.e, 1e-7), 0, 1e-5) << e;
        EXPECT_NEAR(rt::ease(c.e, 1 - 1e-7), 1, 1e-5) << e;
        EXPECT_NEAR(rt::ease(c.e, 0.5), c.mid, 1e-6) << e;
    }
}

TEST_F(TweenTest, ValuesOnFrameTicksAndCompletionAtTheEnd) {
    struct Case {
        rt::Ease e;
        std::vector<double> want;  // at 50, 100, 150, 200 ms
    } cases[] = {
        {rt::Ease::Linear, {25, 50, 75, 100}},
        {rt::Ease::QuadIn, {6.25, 25, 56.25, 100}},
        {rt::Ease::QuadOut, {43.75, 75, 93.75, 100}},
    };
    for (auto& c : cases) {
        // Tweens start from the current value, and the previous case left x at 100.
        obj->setX(0);
        int done = 0;
        int64_t doneAt = 0;
        tweenX(
            200, 100,
            [&] {
                ++done;
                doneAt = loop.nowUs();
            },
            c.e);
        int64_t start = loop.nowUs();
        auto got = xs(4);
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.want[i], 1e-9) << int(c.e) << " frame " << i;
        EXPECT_EQ(done, 1);
        // Measured from the start of this case, because the loop's clock runs on from one case to
        // the next.
        EXPECT_EQ(doneAt - start, 200000);
        loop.frames(3);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(loop.activeTweens(), 0);
    }
}

TEST_F(TweenTest, CompletionAtTheExactEndBetweenFrames) {
    bool done = false;
    double xAtDone = -1;
    tweenX(130, 260, [&] {
        done = true;
        xAtDone = obj->x();
    });
    loop.advance(129);
    EXPECT_FALSE(done);
    // x moves 2 units per ms but is only updated on frames, so at 129 ms it still shows the value
    // from 100 ms.
    EXPECT_DOUBLE_EQ(obj->x(), 200);  // the frame at 100 ms
    loop.advance(1);
    EXPECT_TRUE(done);
    // The final value is written before onComplete is called, even though no frame falls at 130
    // ms.
    EXPECT_EQ(xAtDone, 260);
}

TEST_F(TweenTest, ZeroDurationCompletesAtTheNextTurn) {
    bool done = false;
    tweenX(0, 40, [&] { done = true; });
    EXPECT_FALSE(done);
    loop.advance(0);
    EXPECT_TRUE(done);
    EXPECT_EQ(obj->x(), 40);
}

TEST_F(TweenTest, DelayStartsFromTheValueAtItsStart) {
    rt::TweenSpec s;
    s.durationMs = 100;
    s.delayMs = 100;
    s.to = {{rt::Prop::X, 100}};
    int64_t doneAt = 0;
    s.onComplete = [&] { doneAt = loop.nowUs(); };
    loop.tween(obj, s);
    loop.frames(1);
    EXPECT_EQ(obj->x(), 0);
    obj->setX(50);  // moved during the delay
    // Frames at 100, 150 and 200 ms. The start value is taken when the delay ends, so x runs from
    // 50 to 100 and is at 75 halfway.
    EXPECT_EQ(xs(3), (std::vector<double>{50, 75, 100}));
    EXPECT_EQ(doneAt, 200000);
}

// repeat counts the extra cycles, so 3 means four cycles or 800 ms. That is past the 500 ms
// sampled, which is why "yoyo 3" expects doneAt to be still -1. With yoyo each second cycle runs
// backwards, so an even number of cycles ends at the starting value.
TEST_F(TweenTest, RepeatAndYoyo) {
    struct Case {
        const char* what;
        int repeat;
        bool yoyo;
        std::vector<double> want;  // every 50 ms for 500 ms; a cycle takes 200 ms
        int64_t doneAt;
        double final;
    } cases[] = {
        // the frame at a cycle's end shows where the next cycle starts
        {"once", 0, false, {25, 50, 75, 100, 100, 100, 100, 100, 100, 100}, 200000, 100},
        {"repeat 1", 1, false, {25, 50, 75, 0, 25, 50, 75, 100, 100, 100}, 400000, 100},
        {"yoyo", 1, true, {25, 50, 75, 100, 75, 50, 25, 0, 0, 0}, 400000, 0},
        {"yoyo 3", 3, true, {25, 50, 75, 100, 75, 50, 25, 0, 25, 50}, -1, 0},
    };
    for (auto& c : cases) {
        obj->setX(0);
        rt::TweenSpec s;
        s.durationMs = 200;
        s.to = {{rt::Prop::X, 100}};
        s.repeat = c.repeat;
        s.yoyo = c.yoyo;
        int64_t doneAt = -1;
        int64_t start = loop.nowUs();
        s.onComplete = [&] { doneAt = loop.nowUs() - start; };
        uint64_t id = loop.tween(obj, s);
        EXPECT_EQ(xs(10), c.want) << c.what;
        EXPECT_EQ(doneAt, c.doneAt) << c.what;
        // Lets the longest case finish while the locals its callback refers to still exist. Each
        // case takes 1,500 ms in all, a whole number of frames, so the next one starts on a frame
        // again.
        loop.advance(1000);
        EXPECT_EQ(obj->x(), c.final) << c.what;
        loop.killTween(id);
    }
}

TEST_F(TweenTest, RepeatForeverUntilKilled) {
    rt::TweenSpec s;
    s.durationMs = 100;
    s.to = {{rt::Prop::X, 100}};
    s.repeat = -1;
    s.yoyo = true;
    bool done = false;
    s.onComplete = [&] { done = true; };
    uint64_t id = loop.tween(obj, s);
    // 100 full cycles and half of another. The cycle after an even number runs forwards, so x is
    // at 50.
    loop.advance(10050);
    EXPECT_FALSE(done);
    EXPECT_DOUBLE_EQ(obj->x(), 50);
    EXPECT_EQ(loop.activeTweens(), 1);
    loop.killTween(id);
    loop.advance(1000);
    EXPECT_FALSE(done);
    EXPECT_DOUBLE_EQ(obj->x(), 50);
    EXPECT_EQ(loop.activeTweens(), 0);
}

TEST_F(TweenTest, NewerTweenTakesAPropertyOver) {
    rt::TweenSpec a;
    a.durationMs = 400;
    a.to = {{rt::Prop::X, 400}, {rt::Prop::Alpha, 0}};
    a.onComplete = [&] { log.push_back("a done@" + std::to_string(loop.nowUs() / 1000)); };
    loop.tween(obj, a);
    loop.frames(2);  // 100 ms: x 100, alpha 0.75
    EXPECT_DOUBLE_EQ(obj->x(), 100);
    // Takes x over from its present value of 100, so it passes 0 at 150 ms and reaches -100 at 200
    // ms. The older tween loses x for good, even after this one ends, but goes on with alpha and
    // still completes at 400 ms.
    tweenX(100, -100, [&] { log.push_back("b done@" + std::to_string(loop.nowUs() / 1000)); });
    std::vector<double> x, alpha;
    for (int i = 0; i < 6; ++i) {
        loop.frames(1);
        x.push_back(obj->x());
        alpha.push_back(obj->alpha());
    }
    EXPECT_EQ(x, (std::vector<double>{0, -100, -100, -100, -100, -100}));
    EXPECT_EQ(alpha, (std::vector<double>{0.625, 0.5, 0.375, 0.25, 0.125, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"b done@200", "a done@400"}));
}

TEST_F(TweenTest, KillTweensOfTarget) {
    auto other = rttest::box("other", 0, 0, 1, 1);
    bool done = false;
    tweenX(100, 100, [&] { done = true; });
    rt::TweenSpec s;
    s.durationMs = 100;
    s.to = {{rt::Prop::Y, 100}};
    loop.tween(other, s);
    loop.frames(1);
    // Stops the tweens of obj only. x stays at its value from 50 ms, and onComplete is not called
    // for a killed tween.
    loop.killTweensOf(obj.get());
    loop.frames(4);
    EXPECT_FALSE(done);
    EXPECT_EQ(obj->x(), 50);
    EXPECT_EQ(other->y(), 100);
}

TEST_F(TweenTest, AlphaOvershootIsClamped) {
    rt::TweenSpec s;
    s.durationMs = 200;
    s.easing = rt::Ease::BackOut;
    s.to = {{rt::Prop::Alpha, 1}, {rt::Prop::ScaleX, 2}};
    obj->setAlpha(0);
    obj->setScaleX(1);
    loop.tween(obj, s);
    // Stops at 150 of 200 ms, while BackOut is above 1. The same eased fraction would take alpha
    // past 1 too, but alpha is held at its limit.
    loop.frames(3);
    EXPECT_EQ(obj->alpha(), 1);
    EXPECT_GT(obj->scaleX(), 2);  // other properties may overshoot
}
