/*
 * Drives the stage with pointer downs, moves, ups and cancels, and checks which object takes them,
 * what listeners hear and where dragged objects end up. A press finds the topmost object willing
 * to take the pointer at that stage point, goes to it and then on to its parents. Handlers write
 * to the fixture's log, so the order of events is checked as well as their content. The stage
 * remembers the pressed object, the one under the pointer and the dragged one between calls, so
 * the steps of a test must run in the order given.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "support.h"

using rttest::box;

namespace {

// record files its handlers under the key "rec", so a second record for the same object and event
// replaces the first instead of logging twice.
struct InputTest : rttest::RuntimeTest {
    rt::ObjPtr add(rt::ObjPtr o, rt::ObjPtr parent = nullptr) {
        (parent ? parent : r.stage.root())->addChild(o);
        return o;
    }
    // Turns null into "none" and an empty name into "root", so that search results can be compared
    // as text. An unnamed holder reads "root" too.
    static std::string nameOf(const rt::DisplayObject* o) {
        if (!o) return "none";
        return o->name().empty() ? "root" : o->name();
    }
    // Logs "<object> <event>" for each listed event reaching o.
    void record(const rt::ObjPtr& o, std::initializer_list<rt::Ev> evs) {
        for (rt::Ev e : evs)
            o->on(e, "rec", [this, e](rt::Event& ev) {
                // Adds " from K" just when the event bubbled up, so "P down" and "P down from K"
                // tell a press on P from one on its child.
                log.push_back(nameOf(ev.currentTarget) + " " + rt::evName(e) +
                              (ev.target != ev.currentTarget ? " from " + nameOf(ev.target) : ""));
            });
    }
    void tap(rt::Point p) {
        r.stage.pointerDown(p);
        r.stage.pointerUp(p);
    }
};

}  // namespace

TEST_F(InputTest, PressGoesToTheTopmostVisibleMouseEnabledObject) {
    using Setup = std::function<void(std::map<std::string, rt::ObjPtr>&, InputTest&)>;
    // Each setup starts from A at 0..100 and B at 50..150, added later and so on top; without a
    // setup they stay like that.
    struct Case {
        const char* what;
        Setup setup;
        rt::Point at;
        const char* want;
    } cases[] = {
        {"bottom only", nullptr, {25, 25}, "A"},
        {"topmost wins", nullptr, {75, 75}, "B"},
        {"outside", nullptr, {300, 300}, "none"},
        {"hidden takes no press", [](auto& o, auto&) { o["B"]->setVisible(false); }, {75, 75}, "A"},
        {"not mouse-enabled", [](auto& o, auto&) { o["B"]->setMouseEnabled(false); }, {75, 75}, "A"},
        {"empty-look hit area",
         [](auto& o, auto&) {
             rt::Look l;
             l.box = {0, 0, 100, 100};
             o["B"]->setLook(l);
         },
         {75, 75},
         "B"},
        {"no box is no hit area", [](auto& o, auto&) { o["B"]->setLook({}); }, {75, 75}, "A"},
        {"transparent still takes it", [](auto& o, auto&) { o["B"]->setAlpha(0); }, {75, 75}, "B"},
        {"a cover blocks",
         [](auto& o, auto& t) { o["cover"] = t.add(box("cover", 0, 0, 1180, 680, rt::Look::Shape::None)); },
         {25, 25},
         "cover"},
        {"nested under a scaled parent",
         [](auto& o, auto& t) {
             // K spans 5..15 in P, which is 210..230 on the stage at scale 2. Unscaled it would
             // end at 215 and miss the press at 228.
             o["P"] = t.add(std::make_shared<rt::DisplayObject>());
             o["P"]->setName("P");
             o["P"]->setPos(200, 200);
             o["P"]->setScale(2);
             o["K"] = t.add(box("K", 5, 5, 10, 10), o["P"]);
         },
         {228, 228},
         "K"},
        {"hidden parent hides the child",
         [](auto& o, auto& t) {
             o["P"] = t.add(std::make_shared<rt::DisplayObject>());
             o["P"]->setPos(200, 200);
             o["P"]->setVisible(false);
             t.add(box("K", 0, 0, 10, 10), o["P"]);
         },
         {205, 205},
         "none"},
        {"rotated parent",
         [](auto& o, auto& t) {
             o["Q"] = t.add(std::make_shared<rt::DisplayObject>());
             o["Q"]->setPos(400, 100);
             o["Q"]->setRotation(90);
             o["R"] = t.add(box("R", 0, 0, 50, 10), o["Q"]);  // covers x 390..400, y 100..150
         },
         {395, 140},
         "R"},
        {"rotated parent, outside",
         [](auto& o, auto& t) {
             // The press at (420, 105) would hit R if the turn were ignored, since R would then
             // cover x 400..450 and y 100..110. Turned, the point is (5, -20) in R.
             o["Q"] = t.add(std::make_shared<rt::DisplayObject>());
             o["Q"]->setPos(400, 100);
             o["Q"]->setRotation(90);
             o["R"] = t.add(box("R", 0, 0, 50, 10), o["Q"]);
         },
         {420, 105},
         "none"},
    };
    for (auto& c : cases) {
        while (!r.stage.root()->children().empty()) r.stage.root()->children().back()->removeFromParent();
        std::map<std::string, rt::ObjPtr> o;
        o["A"] = add(box("A", 0, 0, 100, 100));
        o["B"] = add(box("B", 50, 50, 100, 100));
        if (c.setup) c.setup(o, *this);
        EXPECT_EQ(nameOf(r.stage.hitTest(c.at).get()), c.want) << c.what;
        // the press itself goes there
        std::string got = "none";
        // Runs after the setup so that objects it added, such as K or the cover, listen too.
        // Presses bubble, so a handler notes its name just where it is the target; otherwise the
        // parent P would overwrite K.
        for (auto& [n, obj] : o)
            obj->on(rt::Ev::Down, "who", [&got, n = n](rt::Event& e) {
                if (e.currentTarget == e.target) got = n;
            });
        r.stage.pointerDown(c.at);
        r.stage.pointerUp(c.at);
        EXPECT_EQ(got, c.want) << c.what;
    }
}

TEST_F(InputTest, AnObjectScaledToNothingTakesNoPress) {
    auto under = add(box("under", 0, 0, 1180, 680));
    auto flat = add(box("flat", 100, 100, 50, 50));
    auto holder = add(box("holder", 300, 300, 0, 0));
    auto inner = add(box("inner", 0, 0, 50, 50), holder);
    struct Case {
        double sx, sy;
    } cases[] = {{0, 1}, {1, 0}, {0, 0}};
    // A zero scale has no inverse, so no stage point can be turned back into one inside the
    // object. flat carries the zero itself and inner gets it from its holder; both must let the
    // pointer through, even at flat's own corner (100, 100).
    for (auto& c : cases) {
        flat->setScaleX(c.sx);
        flat->setScaleY(c.sy);
        holder->setScaleX(c.sx);
        holder->setScaleY(c.sy);
        for (rt::Point p : {rt::Point{100, 100}, rt::Point{0, 0}, rt::Point{301, 301}, rt::Point{900, 600}})
            EXPECT_EQ(r.stage.hitTest(p), under) << c.sx << "," << c.sy << " at " << p.x << "," << p.y;
    }
    flat->setScale(1);
    EXPECT_EQ(r.stage.hitTest({101, 101}), flat);
}

TEST_F(InputTest, MouseChildrenOffMakesTheParentTheTarget) {
    auto p = add(box("P", 200, 200, 0, 0));
    auto k = add(box("K", 0, 0, 20, 20), p);
    record(p, {rt::Ev::Down});
    record(k, {rt::Ev::Down});
    p->setMouseChildren(false);
    r.stage.pointerDown({205, 205});
    EXPECT_EQ(log, (std::vector<std::string>{"P down"}));
    EXPECT_EQ(r.stage.hitTest({205, 205}), p);
    // and with the parent not mouse-enabled either, nothing of it takes the press
    p->setMouseEnabled(false);
    EXPECT_EQ(r.stage.hitTest({205, 205}), nullptr);
}

TEST_F(InputTest, EventsBubbleWithTargetAndCurrentTarget) {
    auto p = add(box("P", 100, 100, 0, 0));
    auto k = add(box("K", 0, 0, 20, 20), p);
    record(k, {rt::Ev::Down});
    record(p, {rt::Ev::Down});
    record(r.stage.root(), {rt::Ev::Down});
    rt::Point seen;
    k->on(rt::Ev::Down, "where", [&](rt::Event& e) { seen = e.stage; });
    r.stage.pointerDown({105, 110});
    EXPECT_EQ(log, (std::vector<std::string>{"K down", "P down from K", "root down from K"}));
    EXPECT_EQ(seen.x, 105);
    EXPECT_EQ(seen.y, 110);
}

TEST_F(InputTest, StopPropagationEndsBubblingAfterThisObject) {
    auto p = add(box("P", 100, 100, 0, 0));
    auto k = add(box("K", 0, 0, 20, 20), p);
    record(k, {rt::Ev::Down});
    p->on(rt::Ev::Down, "a", [&](rt::Event& e) {
        log.push_back("P a");
        // The stop takes effect between objects, not between listeners: "b" on the same object
        // still runs, and the root hears nothing.
        e.stopPropagation();
    });
    p->on(rt::Ev::Down, "b", [&](rt::Event&) { log.push_back("P b"); });
    record(r.stage.root(), {rt::Ev::Down});
    r.stage.pointerDown({105, 105});
    EXPECT_EQ(log, (std::vector<std::string>{"K down", "P a", "P b"}));
}

TEST_F(InputTest, ClickIsDownAndUpOnTheSameObject) {
    // A release goes to whatever is under the pointer then, and a click follows just when that is
    // the pressed object. Moves in between do not count, so leaving A and coming back still
    // clicks.
    struct Case {
        const char* what;
        std::vector<std::pair<char, rt::Point>> steps;  // d = down, m = move, u = up
        std::vector<std::string> want;
    } cases[] = {
        {"same object", {{'d', {10, 10}}, {'u', {20, 20}}}, {"A down", "A up", "A click"}},
        {"down on A, up on B", {{'d', {10, 10}}, {'u', {210, 10}}}, {"A down", "B up"}},
        {"away and back", {{'d', {10, 10}}, {'m', {210, 10}}, {'u', {10, 10}}}, {"A down", "A up", "A click"}},
        {"down on nothing", {{'d', {500, 500}}, {'u', {10, 10}}}, {"A up"}},
        {"up on nothing", {{'d', {10, 10}}, {'u', {500, 500}}}, {"A down"}},
    };
    for (auto& c : cases) {
        rt::Runtime local;
        local.stage.root()->addChild(box("A", 0, 0, 100, 100));
        local.stage.root()->addChild(box("B", 200, 0, 100, 100));
        log.clear();
        for (auto& o : local.stage.root()->children()) record(o, {rt::Ev::Down, rt::Ev::Up, rt::Ev::Click});
        for (auto& [k, p] : c.steps) {
            if (k == 'd') local.stage.pointerDown(p);
            if (k == 'm') local.stage.pointerMove(p);
            if (k == 'u') local.stage.pointerUp(p);
        }
        EXPECT_EQ(log, c.want) << c.what;
        EXPECT_FALSE(local.stage.pointerIsDown());
    }
}

TEST_F(InputTest, ClickBubblesToTheParent) {
    auto p = add(box("P", 100, 100, 0, 0));
    auto k = add(box("K", 0, 0, 20, 20), p);
    record(p, {rt::Ev::Click});
    tap({105, 105});
    EXPECT_EQ(log, (std::vector<std::string>{"P click from K"}));
}

TEST_F(InputTest, OverAndOutFollowThePointer) {
    auto a = add(box("A", 0, 0, 100, 100));
    auto b = add(box("B", 50, 50, 100, 100));
    record(a, {rt::Ev::Over, rt::Ev::Out, rt::Ev::Move});
    record(b, {rt::Ev::Over, rt::Ev::Out, rt::Ev::Move});
    struct Step {
        rt::Point to;
        std::vector<std::string> want;
    } steps[] = {
        {{25, 25}, {"A move", "A over"}}, {{30, 30}, {"A move"}},  {{75, 75}, {"B move", "A out", "B over"}},
        {{120, 120}, {"B move"}},         {{300, 300}, {"B out"}}, {{310, 300}, {}},
    };
    // The pointer's place carries over from one step to the next. Crossing from A to B at (75, 75)
    // sends the move first, then out to the old object and over to the new one.
    for (auto& s : steps) {
        log.clear();
        r.stage.pointerMove(s.to);
        EXPECT_EQ(log, s.want) << s.to.x << "," << s.to.y;
    }
    // an object leaving the tree is no longer the one under the pointer
    r.stage.pointerMove({25, 25});
    // `a` still holds the object with its listeners, so an "A out" would show up in the log if the
    // stage still took it for the one under the pointer.
    a->removeFromParent();
    log.clear();
    r.stage.pointerMove({300, 300});
    EXPECT_EQ(log, std::vector<std::string>{});
}

// A motion and the window's look for the cursor under it search the tree once; a change
// made by a move handler is seen by over and out, and a change of who takes the pointer by the
// next search.
TEST_F(InputTest, OneMotionSearchesTheTreeOnceWhileNothingChanges) {
    auto a = add(box("A", 0, 0, 100, 100));
    auto b = add(box("B", 50, 50, 100, 100));
    record(a, {rt::Ev::Over, rt::Ev::Out});
    record(b, {rt::Ev::Over, rt::Ev::Out, rt::Ev::Move});
    // Returns how many tree searches one motion costs: the hit test asks for the same point as the
    // move and can use its answer again.
    auto motion = [&](rt::Point p) {
        uint64_t before = r.stage.hitSearches();
        r.stage.pointerMove(p);
        r.stage.hitTest(p);  // the cursor's shape
        return r.stage.hitSearches() - before;
    };
    EXPECT_EQ(motion({75, 75}), 1u);
    EXPECT_EQ(motion({76, 75}), 1u);
    b->on(rt::Ev::Move, "hide", [&](rt::Event&) { b->setVisible(false); });
    log.clear();
    // The move finds B, the handler hides it, and a second search finds A for out and over. The
    // hit test after that uses the second answer, so the count is 2 and not 3.
    EXPECT_EQ(motion({77, 75}), 2u) << "searched again after the handler hid B";
    EXPECT_EQ(log, (std::vector<std::string>{"B move", "B out", "A over"}));
    b->off(rt::Ev::Move, "hide");
    b->setVisible(true);
    // The point stays at (77, 75) from here on, so an answer kept by point alone would be wrong
    // after each change.
    EXPECT_EQ(r.stage.hitTest({77, 75}), b);
    b->setMouseEnabled(false);
    EXPECT_EQ(r.stage.hitTest({77, 75}), a);
    a->setMouseEnabled(false);
    EXPECT_EQ(r.stage.hitTest({77, 75}), nullptr);
    a->setMouseEnabled(true);
    EXPECT_EQ(r.stage.hitTest({77, 75}), a);
}

TEST_F(InputTest, PointerCancelCountsAsARelease) {
    auto a = add(box("A", 0, 0, 100, 100));
    record(a, {rt::Ev::Down, rt::Ev::Up, rt::Ev::Click});
    r.stage.pointerDown({10, 10});
    EXPECT_TRUE(r.stage.pointerIsDown());
    // Sends the up but no click, though the pointer never left A.
    r.stage.pointerCancel();
    EXPECT_FALSE(r.stage.pointerIsDown());
    EXPECT_EQ(log, (std::vector<std::string>{"A down", "A up"}));
    // nothing pressed: nothing to release
    r.stage.pointerCancel();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(InputTest, ListenersAreKeyed) {
    auto a = add(box("A", 0, 0, 100, 100));
    a->on(rt::Ev::Click, "k", [&](rt::Event&) { log.push_back("first"); });
    // A key is unique per object and event: this replaces "first", while the same key under Down
    // below is a separate listener.
    a->on(rt::Ev::Click, "k", [&](rt::Event&) { log.push_back("second"); });
    a->on(rt::Ev::Down, "k", [&](rt::Event&) { log.push_back("down"); });
    EXPECT_EQ(a->listenerCount(rt::Ev::Click), 1u);
    tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"down", "second"}));

    a->on(rt::Ev::Click, "other", [&](rt::Event&) { log.push_back("other"); });
    EXPECT_EQ(a->listenerCount(rt::Ev::Click), 2u);
    a->off(rt::Ev::Click, "k");
    a->off(rt::Ev::Click, "never added");
    EXPECT_FALSE(a->hasListener(rt::Ev::Click, "k"));
    EXPECT_TRUE(a->hasListener(rt::Ev::Down, "k"));
    log.clear();
    tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"down", "other"}));
    a->off(rt::Ev::Click, "other");
    EXPECT_FALSE(a->hasListeners(rt::Ev::Click));
}

TEST_F(InputTest, DispatchWalksACopy) {
    using Act = std::function<void(InputTest&, rt::DisplayObject & a)>;
    // k1 runs act on both taps for as long as it is attached; `first` and `second` are the logs of
    // the two. A press works through the listeners it began with but skips those removed since.
    struct Case {
        const char* what;
        Act act;  // run by k1
        std::vector<std::string> first, second;
    } cases[] = {
        {"removes a later one",
         [](auto&, auto& a) { a.off(rt::Ev::Down, "k2"); },
         {"k1", "k3", "P"},
         {"k1", "k3", "P"}},
        {"removes itself",
         [](auto&, auto& a) { a.off(rt::Ev::Down, "k1"); },
         {"k1", "k2", "k3", "P"},
         {"k2", "k3", "P"}},
        // a replaced handler runs in its new form, never the old one
        {"gives a later one another handler",
         [](auto& t, auto& a) { a.on(rt::Ev::Down, "k2", [&t](rt::Event&) { t.log.push_back("new k2"); }); },
         {"k1", "new k2", "k3", "P"},
         {"k1", "new k2", "k3", "P"}},
        // attached again, it is a new attachment: it waits for the next press like a new key
        {"removes a later one and adds it again",
         [](auto& t, auto& a) {
             // The second tap logs the same again because k1 repeats the act: the "new k3" waiting
             // from the first tap is itself removed before its turn.
             a.off(rt::Ev::Down, "k3");
             a.on(rt::Ev::Down, "k3", [&t](rt::Event&) { t.log.push_back("new k3"); });
         },
         {"k1", "k2", "P"},
         {"k1", "k2", "P"}},
        {"removes itself and adds itself again",
         [](auto& t, auto& a) {
             // The new k1 goes to the end of the order, behind k3, and does not run act again, so
             // the second tap leaves it in place.
             a.off(rt::Ev::Down, "k1");
             a.on(rt::Ev::Down, "k1", [&t](rt::Event&) { t.log.push_back("new k1"); });
         },
         {"k1", "k2", "k3", "P"},
         {"k2", "k3", "new k1", "P"}},
        {"adds one",
         [](auto& t, auto& a) { a.on(rt::Ev::Down, "k4", [&t](rt::Event&) { t.log.push_back("k4"); }); },
         {"k1", "k2", "k3", "P"},
         {"k1", "k2", "k3", "k4", "P"}},
        // the path was fixed when the press began: the old parent still hears it
        {"removes its own object", [](auto&, auto& a) { a.removeFromParent(); }, {"k1", "k2", "k3", "P"}, {}},
    };
    for (auto& c : cases) {
        while (!r.stage.root()->children().empty()) r.stage.root()->children().back()->removeFromParent();
        auto p = add(box("P", 0, 0, 0, 0));
        std::weak_ptr<rt::DisplayObject> weak;
        {
            auto a = add(box("A", 0, 0, 100, 100), p);
            weak = a;
            // Captures a raw pointer, because a shared one held by the object's own listener would
            // keep it alive and the check on `weak` below would fail.
            a->on(rt::Ev::Down, "k1", [this, &c, a = a.get()](rt::Event&) {
                log.push_back("k1");
                c.act(*this, *a);
            });
            for (const char* k : {"k2", "k3"}) a->on(rt::Ev::Down, k, [this, k](rt::Event&) { log.push_back(k); });
        }
        p->on(rt::Ev::Down, "p", [this](rt::Event&) { log.push_back("P"); });
        log.clear();
        tap({10, 10});
        EXPECT_EQ(log, c.first) << c.what;
        log.clear();
        tap({10, 10});
        EXPECT_EQ(log, c.second) << c.what;
        // The press keeps the removed object alive until its listeners are done, as k2 and k3 in
        // the first log show, and must let go of it after that.
        if (std::string(c.what) == "removes its own object") {
            EXPECT_TRUE(weak.expired()) << "kept after the press";
        }
    }
}

TEST_F(InputTest, ClickHandlerThatDropsItsOwnClipFromTheTimeline) {
    load(R"({"symbols": {"view": {"frames": 2, "children": [
        {"name": "btn", "symbol": {"look": {"w": 50, "h": 50}}, "on": 1}]}}})");
    auto view = onStage("view");
    auto btn = view->child("btn");
    btn->on(rt::Ev::Click, "go", [&](rt::Event& e) {
        // Frame 2 has no btn, so this drops the clip while its own click is running. The target
        // must stay readable and the "after" listener must still get its turn.
        view->gotoAndStop(2);
        log.push_back("went, target " + e.target->name());
    });
    btn->on(rt::Ev::Click, "after", [&](rt::Event&) { log.push_back("after"); });
    std::weak_ptr<rt::DisplayObject> weak = btn;
    // Leaves the timeline as the owner, so `weak` tells whether the drop really freed the clip.
    // The handlers use e.target and not btn, which is null from here on.
    btn.reset();
    tap({10, 10});
    EXPECT_EQ(view->currentFrame(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"went, target btn", "after"}));
    EXPECT_TRUE(weak.expired());
    tap({10, 10});
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(InputTest, DragFollowsThePointer) {
    auto a = add(box("A", 50, 50, 20, 20));
    a->on(rt::Ev::Down, "drag", [&](rt::Event&) { a->startDrag(); });
    a->on(rt::Ev::Up, "drop", [&](rt::Event&) { a->stopDrag(); });
    // The grab at (55, 55) is 5 right of and below A's corner, and that offset is kept: the move
    // to (65, 75) puts A at (60, 70).
    r.stage.pointerDown({55, 55});
    EXPECT_EQ(r.stage.dragging(), a.get());
    r.stage.pointerMove({65, 75});
    EXPECT_EQ(a->x(), 60);
    EXPECT_EQ(a->y(), 70);
    // A is moved to (95, 95) before the up is sent. From its last place, x 60..80 and y 70..90, it
    // would not be under (100, 100), and its "drop" handler would not hear the release.
    r.stage.pointerUp({100, 100});
    EXPECT_EQ(a->x(), 95);  // the release point still counts
    EXPECT_EQ(a->y(), 95);
    EXPECT_EQ(r.stage.dragging(), nullptr);
    r.stage.pointerMove({300, 300});
    EXPECT_EQ(a->x(), 95);
}

TEST_F(InputTest, TheStageHearsReleasesAndMovesOverEmptySpace) {
    auto a = add(box("A", 0, 0, 20, 20));
    record(r.stage.root(), {rt::Ev::Down, rt::Ev::Up, rt::Ev::Move, rt::Ev::Click});
    rt::Rect bounds{0, 0, 40, 40};
    a->on(rt::Ev::Down, "drag", [&](rt::Event&) { a->startDrag(true, &bounds); });
    r.stage.pointerDown({10, 10});
    ASSERT_EQ(r.stage.dragging(), a.get());
    r.stage.pointerMove({300, 300});  // A stays within its bounds, away from the pointer
    r.stage.pointerUp({300, 300});
    // Over empty space the root is itself the target of the move and the up, hence no "from".
    // There is no click because the release is not on A.
    EXPECT_EQ(log, (std::vector<std::string>{"root down from A", "root move", "root up"}));
    log.clear();
    r.stage.pointerDown({500, 500});  // a press over nothing reaches no one
    r.stage.pointerUp({500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"root up"}));
}

TEST_F(InputTest, DragLockCentreAndBounds) {
    // `to` is a stage point, while `want` and the bounds are in the parent's coordinates. Lock
    // puts the object's own origin on the pointer, not the middle of its box.
    struct Case {
        const char* what;
        bool lock;
        bool bounded;
        rt::Point to, want;
    } cases[] = {
        {"lock centre", true, false, {140, 20}, {20, 10}},
        {"keeps offset", false, false, {140, 20}, {20 + 5, 10 + 5}},
        {"bounded right", true, true, {500, 20}, {100, 10}},
        {"bounded top left", true, true, {0, -100}, {0, 0}},
        {"inside the bounds", true, true, {130, 40}, {15, 20}},
    };
    for (auto& c : cases) {
        rt::Runtime local;
        // a parent at (100,0) scaled by 2: pointer (px,py) is local ((px-100)/2, py/2)
        auto p = std::make_shared<rt::DisplayObject>();
        p->setPos(100, 0);
        p->setScale(2);
        local.stage.root()->addChild(p);
        auto a = box("A", 10, 10, 5, 5);
        p->addChild(a);
        // Must come before startDrag, which takes the offset from the pointer's last place: A at
        // (10, 10) is (5, 5) away from it. So (140, 20), local (20, 10), gives (25, 15) when the
        // offset is kept.
        local.stage.pointerMove({110, 10});  // local (5,5)
        rt::Rect bounds{0, 0, 100, 50};
        a->startDrag(c.lock, c.bounded ? &bounds : nullptr);
        local.stage.pointerMove(c.to);
        EXPECT_DOUBLE_EQ(a->x(), c.want.x) << c.what;
        EXPECT_DOUBLE_EQ(a->y(), c.want.y) << c.what;
    }
}

TEST_F(InputTest, ADragStopsWhenItsObjectLeavesTheStage) {
    for (bool parentGoes : {false, true}) {
        auto p = add(box("P", 0, 0, 0, 0));
        auto a = add(box("A", 0, 0, 20, 20), p);
        a->startDrag(true);
        r.stage.pointerMove({40, 40});
        ASSERT_EQ(a->x(), 40);
        if (parentGoes) p->removeFromParent();
        else a->removeFromParent();
        EXPECT_EQ(r.stage.dragging(), nullptr) << parentGoes;
        r.stage.pointerMove({70, 70});
        EXPECT_EQ(a->x(), 40) << parentGoes;
        add(parentGoes ? p : a, parentGoes ? nullptr : p);  // back on the stage: still not dragged
        r.stage.pointerMove({90, 90});
        EXPECT_EQ(a->x(), 40) << parentGoes;
        p->removeFromParent();
    }
}

// Raised above its siblings by adding it to its own parent again, it never left the stage.
TEST_F(InputTest, ADragGoesOnWhenItsObjectIsRaisedAmongItsSiblings) {
    auto p = add(box("P", 0, 0, 0, 0));
    auto a = add(box("A", 0, 0, 20, 20), p);
    auto b = add(box("B", 0, 0, 200, 200), p);
    a->startDrag(true);
    r.stage.pointerMove({40, 40});
    p->addChild(a);
    EXPECT_EQ(p->children().back(), a);
    EXPECT_EQ(p->children().size(), 2u);
    EXPECT_EQ(r.stage.dragging(), a.get());
    r.stage.pointerMove({70, 70});
    EXPECT_EQ(a->x(), 70);
    EXPECT_EQ(r.stage.hitTest({70, 70}), a);  // on top now
    // Back underneath B, A no longer wins the hit test but still follows the pointer: a drag does
    // not depend on what is on top.
    p->addChildAt(a, 0);
    r.stage.pointerMove({90, 90});
    EXPECT_EQ(a->x(), 90);
    EXPECT_EQ(p->children().front(), a);
    EXPECT_EQ(r.stage.hitTest({90, 90}), b);
}

TEST_F(InputTest, StopDragOfAnotherObjectLeavesTheDrag) {
    auto a = add(box("A", 0, 0, 20, 20));
    auto b = add(box("B", 100, 0, 20, 20));
    a->startDrag(true);
    b->stopDrag();
    r.stage.pointerMove({40, 40});
    EXPECT_EQ(a->x(), 40);
    a->stopDrag();
    r.stage.pointerMove({60, 60});
    EXPECT_EQ(a->x(), 40);
}

TEST_F(InputTest, DragFollowsAParentThatMovesBetweenPointerEvents) {
    auto p = add(std::make_shared<rt::DisplayObject>());
    auto a = add(box("A", 0, 0, 20, 20), p);
    r.stage.pointerMove({100, 100});
    a->startDrag(true);
    auto at = [&] { return a->localToGlobal({0, 0}); };
    // a tween moves the parent; no pointer event comes
    rt::TweenSpec t;
    t.durationMs = 300;
    t.to = {{rt::Prop::X, 300}};
    r.loop.tween(p, t);
    // Halfway in time; the test asks just that P has moved, not how far. A's stage position is
    // what must hold, so its local x has to shrink as P's grows.
    r.loop.advance(150);
    EXPECT_GT(p->x(), 0);
    EXPECT_DOUBLE_EQ(at().x, 100);
    EXPECT_DOUBLE_EQ(at().y, 100);
    // Otherwise the running tween could write P's x again on the next frame.
    r.loop.killTweensOf(p.get());
    // parked off the stage
    p->setPos(633, 1265);
    // The drag is brought up to date as the frame runs: to stay at stage (100, 100), A goes to
    // (-533, -1165) in P.
    r.loop.frames(1);
    EXPECT_DOUBLE_EQ(at().x, 100);
    EXPECT_DOUBLE_EQ(at().y, 100);
    // once stopped it goes with its parent again
    a->stopDrag();
    p->setPos(0, 0);
    r.loop.frames(1);
    // A keeps the local x of -533 from the drag, which with P at 0 is also its place on the stage.
    EXPECT_DOUBLE_EQ(at().x, 100 - 633);
}
