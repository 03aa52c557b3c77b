/*
 * Checks that work registered on the loop or on a display object belongs to an rt::Scope and goes
 * when that scope is discarded. Two table-driven tests run one scenario over delays, intervals,
 * per-frame callbacks, tweens and listeners: the first discards one of two scopes, the second lets
 * a callback register more work and then discards the scope it ran in. Time moves by
 * loop.advance() or loop.frames(), so a test fixes what is due before a discard and what after it.
 * The rest cover guard nesting, reuse of a listener key, and clips dropped from their view or
 * playing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support.h"

using rttest::box;

namespace {

// `loop` refers into `r`, a member of the base and so built before it. The base's destructor fails
// a test that leaves a fault in `faults`, so these tests also check that none was raised.
struct ScopeTest : rttest::RuntimeTest {
    rt::Loop& loop = r.loop;
    // Press and release at one stage point with no loop time between: a Down listener answers the
    // first call, a Click listener needs the pair.
    void tap(rt::Point p) {
        r.stage.pointerDown(p);
        r.stage.pointerUp(p);
    }
    bool logged(const std::string& s) const { return std::find(log.begin(), log.end(), s) != log.end(); }
    // The child list is read afresh on each pass because every removal shortens it; iterating over
    // it while removing would go wrong.
    void clearStage() {
        while (!r.stage.root()->children().empty()) r.stage.root()->children().back()->removeFromParent();
    }
};

// `x` is the place to end at, not a distance, which is why callers pass their start plus 100.
rt::TweenSpec tweenTo(double x, double ms, rt::Fn done) {
    rt::TweenSpec s;
    s.durationMs = ms;
    s.to = {{rt::Prop::X, x}};
    s.onComplete = std::move(done);
    return s;
}

}  // namespace

TEST(Scope, GuardsNestAndCopiesShareOneState) {
    EXPECT_EQ(rt::Scope::current(), rt::Scope::root());
    rt::Scope a = rt::Scope::make("a"), b = rt::Scope::make("b");
    {
        rt::ScopeGuard ga(a);
        EXPECT_EQ(rt::Scope::current(), a);
        {
            // The inner guard has to put back `a`, not the root, when its block ends; the check
            // after the block tells the two apart.
            rt::ScopeGuard gb(b);
            EXPECT_EQ(rt::Scope::current().name(), "b");
        }
        EXPECT_EQ(rt::Scope::current(), a);
    }
    EXPECT_EQ(rt::Scope::current(), rt::Scope::root());
    // A copy is another handle on the same state, so discarding through `a` shows in `copy`, while
    // `b`, made separately, stays alive.
    rt::Scope copy = a;
    a.discard();
    EXPECT_FALSE(copy.alive());
    EXPECT_TRUE(b.alive());
    // A default-made scope has no state behind it: it is neither valid nor alive, its name is
    // empty, and discarding it must do no harm.
    rt::Scope none;
    EXPECT_FALSE(none.valid());
    EXPECT_FALSE(none.alive());
    none.discard();
    EXPECT_EQ(none.name(), "");
}

TEST_F(ScopeTest, DiscardCancelsEverythingRegisteredUnderIt) {
    // each kind is registered once under the scene (at x 0) and once under the shell (at x 500);
    // only the scene is discarded
    using Register = std::function<void(ScopeTest&, rt::Scope, double x)>;
    struct Case {
        const char* what;
        Register reg;
    } cases[] = {
        {"delay",
         [](ScopeTest& t, rt::Scope s, double) {
             t.loop.delay(
                 100, [&t, s] { t.log.push_back(s.name()); }, s);
         }},
        {"interval",
         [](ScopeTest& t, rt::Scope s, double) {
             t.loop.setInterval(
                 100, [&t, s] { t.log.push_back(s.name()); }, s);
         }},
        {"per-frame callback",
         [](ScopeTest& t, rt::Scope s, double) { t.loop.onFrame([&t, s] { t.log.push_back(s.name()); }, s); }},
        {"tween",
         [](ScopeTest& t, rt::Scope s, double x) {
             auto o = box(s.name(), x, 0, 10, 10);
             t.r.stage.root()->addChild(o);
             t.loop.tween(o, tweenTo(x + 100, 100, [&t, s] { t.log.push_back(s.name()); }), s);
         }},
        {"tween still in its delay",
         [](ScopeTest& t, rt::Scope s, double x) {
             auto o = box(s.name(), x, 0, 10, 10);
             t.r.stage.root()->addChild(o);
             auto tw = tweenTo(x + 100, 100, [&t, s] { t.log.push_back(s.name()); });
             tw.delayMs = 50;
             t.loop.tween(o, tw, s);
         }},
        {"listener",
         [](ScopeTest& t, rt::Scope s, double x) {
             auto o = box(s.name(), x, 0, 10, 10);
             t.r.stage.root()->addChild(o);
             o->on(
                 rt::Ev::Click, "k", [&t, s](rt::Event&) { t.log.push_back(s.name()); }, s);
         }},
    };
    for (auto& c : cases) {
        log.clear();
        rt::Scope scene = rt::Scope::make("scene"), shell = rt::Scope::make("shell");
        c.reg(*this, scene, 0);
        c.reg(*this, shell, 500);
        // Short enough that nothing has logged yet: the delays are 100 ms and a frame at 30 fps
        // lasts about 33 ms. A longer step could let the per-frame callback log "scene" before the
        // discard.
        loop.advance(10);
        auto sceneObj = r.stage.root()->find("scene");
        // Delays, intervals and per-frame callbacks put no object on the stage; for them the 0
        // goes unused, as the checks on `sceneObj` are skipped.
        double xAtDiscard = sceneObj ? sceneObj->x() : 0;
        scene.discard();
        loop.advance(1000);
        tap({5, 5});
        // Matters for the listener case, whose shell box stays at 500. In the tween cases that box
        // has moved to 600 by now and its completion has done the logging.
        tap({505, 5});
        EXPECT_FALSE(logged("scene")) << c.what;
        EXPECT_TRUE(logged("shell")) << c.what;
        if (sceneObj) {
            EXPECT_EQ(sceneObj->x(), xAtDiscard) << c.what << ": a cancelled tween leaves the value where it was";
            EXPECT_LT(sceneObj->x(), 100) << c.what;
            // Discarding takes the listener off the object instead of merely silencing it.
            EXPECT_EQ(sceneObj->listenerCount(rt::Ev::Click), 0u) << c.what;
        }
        // The shell's tween must have gone its whole way, 500 to 600, untouched by the scene's
        // discard. The listener's box has no tween and stays at 500.
        if (auto o = r.stage.root()->find("shell"); o && std::string(c.what) != "listener") {
            EXPECT_EQ(o->x(), 600) << c.what;
        }
        // The shell's interval and per-frame callback would otherwise run on into the next case
        // and log "shell" there, so that its check would pass for the wrong reason.
        shell.discard();
        loop.advance(1000);
        EXPECT_EQ(loop.pendingDelays(), 0) << c.what;
        EXPECT_EQ(loop.activeIntervals(), 0) << c.what;
        EXPECT_EQ(loop.activeTweens(), 0) << c.what;
        // The next case looks its boxes up by the same names and must not find these.
        clearStage();
    }
}

TEST_F(ScopeTest, CallbacksRunInTheirScopeSoTheirRegistrationsInheritIt) {
    load(R"({"symbols": {"gear": {"frames": 2}}})");
    // each kind is registered under the scene; its callback registers a plain delay
    using Register = std::function<void(ScopeTest&, rt::Scope, rt::Fn)>;
    struct Case {
        const char* what;
        Register reg;
    } cases[] = {
        {"delay", [](ScopeTest& t, rt::Scope s, rt::Fn f) { t.loop.delay(50, f, s); }},
        {"interval", [](ScopeTest& t, rt::Scope s, rt::Fn f) { t.loop.setInterval(50, f, s); }},
        {"per-frame callback", [](ScopeTest& t, rt::Scope s, rt::Fn f) { t.loop.onFrame(f, s); }},
        {"tween completion",
         [](ScopeTest& t, rt::Scope s, rt::Fn f) { t.loop.tween(box("o", 0, 0, 1, 1), tweenTo(10, 50, f), s); }},
        {"listener",
         [](ScopeTest& t, rt::Scope s, rt::Fn f) {
             auto o = box("o", 0, 0, 10, 10);
             t.r.stage.root()->addChild(o);
             o->on(
                 rt::Ev::Down, "k", [f](rt::Event&) { f(); }, s);
         }},
        {"frame step of a jump made in a callback",
         [](ScopeTest& t, rt::Scope s, rt::Fn f) {
             auto gear = t.make("gear");
             // The script is added outside the scene; the jump comes from a delay of the scene,
             // and the step has to run in that scope.
             gear->addFrameScript(2, f);
             t.loop.delay(
                 50, [gear] { gear->gotoAndStop(2); }, s);
         }},
    };
    for (auto& c : cases) {
        log.clear();
        rt::Scope scene = rt::Scope::make("scene");
        // An interval or per-frame callback may run more than once before the discard, so the runs
        // seen in scope are compared with all runs. `ran` above 0 keeps 0 == 0 from passing.
        int inScope = 0, ran = 0;
        c.reg(*this, scene, [&] {
            ++ran;
            if (rt::Scope::current() == scene) ++inScope;
            // No scope is passed, so the delay has to take the current one. Registered at 50 ms it
            // is due at 150, after the discard at 60, and "nested" must not be logged.
            loop.delay(100, [this] { log.push_back("nested"); });
        });
        loop.advance(60);
        // Sets off the listener case; the other cases put nothing on the stage to hit.
        tap({5, 5});
        EXPECT_GT(ran, 0) << c.what;
        EXPECT_EQ(inScope, ran) << c.what;
        // Running a callback must restore the scope that was current before it.
        EXPECT_EQ(rt::Scope::current(), rt::Scope::root()) << c.what;
        scene.discard();
        loop.advance(1000);
        EXPECT_TRUE(log.empty()) << c.what << ": a registration made in the callback outlived its scope";
        clearStage();
    }
}

TEST_F(ScopeTest, AKeyWhoseScopeWasDiscardedCanBeAttachedAgain) {
    auto o = box("o", 0, 0, 10, 10);
    r.stage.root()->addChild(o);
    rt::Scope old = rt::Scope::make("old");
    o->on(
        rt::Ev::Click, "k", [this](rt::Event&) { log.push_back("old"); }, old);
    old.discard();
    // The discard frees the key "k" as well, so the next on() starts from an object without that
    // listener.
    EXPECT_FALSE(o->hasListener(rt::Ev::Click, "k"));
    rt::Scope fresh = rt::Scope::make("fresh");
    o->on(
        rt::Ev::Click, "k", [this](rt::Event&) { log.push_back("fresh"); }, fresh);
    tap({5, 5});
    // The exact list shows that the new listener ran once and the old one not at all.
    EXPECT_EQ(log, (std::vector<std::string>{"fresh"}));
    EXPECT_EQ(o->listenerCount(rt::Ev::Click), 1u);
}

// Leaving the view is not a discard: no scope ends here, so the clip's delay and the step it leads
// to still run.
TEST_F(ScopeTest, PendingStepOnAClipDroppedFromItsViewStillRuns) {
    load(R"({"symbols": {
      "house": {"frames": 2, "children": [{"name": "door", "symbol": "door", "on": 1}]},
      "door": {"frames": 3, "children": [{"name": "knob", "symbol": {"look": {"w": 2, "h": 2}}, "on": 3}]}
    }})");
    auto house = onStage("house");
    auto door = house->child<rt::Clip>("door");
    bool flag = false;
    door->addFrameScript(3, [&] {
        flag = true;
        loop.delay(100, [this] { log.push_back("after the step"); });
    });
    // The lambda holds its own pointer to the door, which keeps the clip alive after the house
    // lets go of it.
    loop.delay(300, [door] { door->gotoAndStop(3); });
    house->gotoAndStop(2);  // the view drops the door
    EXPECT_EQ(door->parent(), nullptr);
    loop.advance(300);
    EXPECT_EQ(door->currentFrame(), 3);
    EXPECT_TRUE(flag);
    // The knob exists on frame 3 alone, so finding it shows that the jump built the frame's
    // children even off the stage.
    EXPECT_TRUE(door->find("knob"));
    EXPECT_FALSE(door->onStage());
    // The step ran at 300 ms and left a delay of 100, due exactly at the 400 reached here.
    loop.advance(100);
    EXPECT_EQ(log, (std::vector<std::string>{"after the step"}));
}

TEST(ScopeOfPlayingClips, StepsOfAPlayingClipRegisterInTheScopeItWasMadeIn) {
    rt::Runtime r;
    r.library.loadText(R"({"symbols":{"anim":{"frames":3,"play":true}}})");
    rt::Scope level = rt::Scope::make("level");
    rt::ClipPtr c;
    {
        // The guard covers the making alone. The clip joins the stage and gets its script with the
        // root scope current, so the step can have `level` only from when it was made.
        rt::ScopeGuard g(level);
        c = std::dynamic_pointer_cast<rt::Clip>(r.make("anim", "anim"));
    }
    r.stage.root()->addChild(c);
    int ran = 0;
    c->addFrameScript(2, [&] { r.loop.delay(100, [&] { ++ran; }); });
    r.loop.frames(1);  // arrives at frame 2: the step leaves a delay
    level.discard();
    // Well past the 100 ms of the delay: had it been registered in the root scope, `ran` would be
    // at least 1.
    r.loop.advance(500);
    EXPECT_EQ(ran, 0);
}
