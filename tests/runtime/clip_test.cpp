/*
 * Checks how clips built from JSON layouts move between frames, gain and lose timeline children,
 * run their frame steps and report faults. ClipTest loads kLayout and registers classes that write
 * to one shared log, so the order of creation and steps can be compared as a list of strings.
 * Clips from onStage advance as r.loop runs frames, while those from make stand alone until they
 * are added to the stage. takeFaults hands over the faults so far and empties the list, so a test
 * can count them section by section. The Library and LayoutExtend tests work without the fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <typeinfo>

#include "support.h"

using rttest::childNames;

namespace {

// "on" takes a number, a range or a comma list, and a child without it is on all frames. Room
// therefore holds a, c, back on frame 1; a, b, back on 2; b, c, back on 3; and back, label on 4.
// "loop" contains itself on purpose, for the test of endless nesting.
const char* kLayout = R"({"symbols": {
  "door": {"frames": 5, "labels": {"shut": 2, "open": 4}},
  "spinner": {"frames": 3, "play": true},
  "lamp": {"frames": 3, "look": {"w": 10, "h": 10}},
  "room": {"frames": 4, "children": [
    {"name": "a", "symbol": "lamp", "on": "1-2"},
    {"name": "b", "symbol": "lamp", "on": "2-3"},
    {"name": "c", "symbol": "lamp", "on": "1,3"},
    {"name": "back", "symbol": "lamp"},
    {"name": "label", "symbol": {"kind": "text", "text": "hello", "size": 18}, "on": 4}
  ]},
  "placed": {"children": [
    {"name": "p", "symbol": "lamp", "x": 5, "y": 6, "scaleX": 2, "scaleY": 3, "rotation": 30,
     "alpha": 0.5, "visible": false},
    {"name": "q", "symbol": "lamp", "scale": 4}
  ]},
  "sign": {"frames": 3, "look": {"caption": "base", "w": 4, "h": 4},
           "looks": {"2-3": {"caption": "lit", "w": 8, "h": 8}}},
  "level": {"frames": 2, "children": [{"name": "a", "symbol": "lamp", "on": 1}]},
  "early": {"frames": 2},
  "loop": {"children": [{"name": "self", "symbol": "loop"}]}
}})";

// A class for the "lamp" symbol that logs its creation and its frame-1 step.
struct Lamp : rt::Clip {
    explicit Lamp(std::vector<std::string>& l) : log(l) {}
    // The step is added while frame 1 is already current, yet it still runs, once onCreate has
    // returned. That is why "create" comes before "step1" in the expected logs.
    void onCreate() override {
        log.push_back("create " + name() + " on " + std::to_string(currentFrame()));
        addFrameScript(1, [this] { log.push_back("step1 " + name()); });
    }
    // Refers to the fixture's log, so a Lamp must not be used after its ClipTest is gone.
    std::vector<std::string>& log;
};

struct Level : rt::Clip {
    explicit Level(std::vector<std::string>& l) : log(l) {}
    void onCreate() override {
        // Looks for the timeline child from inside onCreate: "made" shows that a exists and has
        // finished its own creation before its parent's begins. The null check covers both a
        // missing child and one of another type.
        auto a = std::dynamic_pointer_cast<rt::Clip>(find("a"));
        log.push_back(std::string("level create, a ") + (a && a->created() ? "made" : "missing"));
        addFrameScript(1, [this] { log.push_back("level step1"); });
    }
    std::vector<std::string>& log;
};

// Steps given in the constructor, before anything exists.
struct Early : rt::Clip {
    // The step has to be kept until the clip has its frames and onCreate has run; it must not run
    // here or get lost.
    explicit Early(std::vector<std::string>& l) : log(l) {
        addFrameScript(1, [this] { log.push_back("early step1"); });
    }
    void onCreate() override { log.push_back("early create"); }
    std::vector<std::string>& log;
};

// The factories capture this because the classes need the log at construction. The layout is
// loaded first and the classes added after it, which works because a class is looked up when a
// clip is made.
struct ClipTest : rttest::RuntimeTest {
    ClipTest() {
        load(kLayout);
        r.registry.add("lamp", [this] { return std::make_shared<Lamp>(log); });
        r.registry.add("level", [this] { return std::make_shared<Level>(log); });
        r.registry.add("early", [this] { return std::make_shared<Early>(log); });
    }
};

}  // namespace

TEST_F(ClipTest, CurrentLabelIsTheLabelAtOrBefore) {
    auto door = make("door");
    // current carries forward from the last label passed, exact is set on the labelled frame
    // alone. Frame 3 gives "shut" and "", and frame 1 lies before any label, so both are empty.
    struct Case {
        int frame;
        const char *current, *exact;
    } cases[] = {{1, "", ""}, {2, "shut", "shut"}, {3, "shut", ""}, {4, "open", "open"}, {5, "open", ""}};
    for (auto& c : cases) {
        door->gotoAndStop(c.frame);
        EXPECT_EQ(door->currentFrame(), c.frame);
        EXPECT_EQ(door->currentLabel(), c.current) << c.frame;
        EXPECT_EQ(door->frameLabel(), c.exact) << c.frame;
    }
    EXPECT_EQ(door->frameOf("open"), 4);
    // Frames count from 1, so 0 can stand for an unknown label.
    EXPECT_EQ(door->frameOf("nope"), 0);
    EXPECT_EQ(door->totalFrames(), 5);
}

TEST_F(ClipTest, FrameNavigation) {
    using Op = std::function<void(rt::Clip&)>;
    // nextFrame and prevFrame stop a playing clip even at the ends, where there is no frame to
    // move to. Numbers outside the timeline are clamped to it: on this clip of five frames 99
    // lands on 5 and 0 on 1.
    struct Case {
        const char* what;
        int start;
        bool startPlaying;
        Op op;
        int frame;
        bool playing;
    } cases[] = {
        {"gotoAndStop number", 1, true, [](rt::Clip& c) { c.gotoAndStop(3); }, 3, false},
        {"gotoAndStop label", 1, false, [](rt::Clip& c) { c.gotoAndStop("open"); }, 4, false},
        {"gotoAndPlay number", 1, false, [](rt::Clip& c) { c.gotoAndPlay(2); }, 2, true},
        {"gotoAndPlay label", 5, false, [](rt::Clip& c) { c.gotoAndPlay("shut"); }, 2, true},
        {"gotoAndPlay same frame", 3, false, [](rt::Clip& c) { c.gotoAndPlay(3); }, 3, true},
        {"nextFrame", 4, true, [](rt::Clip& c) { c.nextFrame(); }, 5, false},
        {"nextFrame on last stays", 5, true, [](rt::Clip& c) { c.nextFrame(); }, 5, false},
        {"prevFrame", 5, false, [](rt::Clip& c) { c.prevFrame(); }, 4, false},
        {"prevFrame on first stays", 1, true, [](rt::Clip& c) { c.prevFrame(); }, 1, false},
        {"past the end", 2, false, [](rt::Clip& c) { c.gotoAndStop(99); }, 5, false},
        {"before the start", 2, false, [](rt::Clip& c) { c.gotoAndStop(0); }, 1, false},
        {"play", 2, false, [](rt::Clip& c) { c.play(); }, 2, true},
        {"stop", 2, true, [](rt::Clip& c) { c.stop(); }, 2, false},
    };
    for (auto& c : cases) {
        auto door = make("door");
        door->gotoAndStop(c.start);
        // play has to follow gotoAndStop, which would otherwise stop the clip again.
        if (c.startPlaying) door->play();
        c.op(*door);
        EXPECT_EQ(door->currentFrame(), c.frame) << c.what;
        EXPECT_EQ(door->playing(), c.playing) << c.what;
    }
}

TEST_F(ClipTest, UnknownLabelIsAFaultAndMovesNothing) {
    auto door = make("door");
    door->gotoAndStop(3);
    door->gotoAndStop("ajar");
    door->gotoAndPlay("ajar");
    EXPECT_EQ(door->currentFrame(), 3);
    // The clip was stopped before the bad jumps, so this also shows that gotoAndPlay with an
    // unknown label does not start it.
    EXPECT_FALSE(door->playing());
    // One fault from each of the two jumps.
    EXPECT_EQ(takeFaults().size(), 2u);
}

TEST_F(ClipTest, PlayingClipAdvancesOneFramePerDisplayedFrameAndWraps) {
    auto spin = onStage("spinner");
    int wraps = 0;
    // Added after the clip was made, so the frame 1 it already stands on does not count. The two
    // counted arrivals are the third and sixth of the seven frames.
    spin->addFrameScript(1, [&] { ++wraps; });
    std::vector<int> seen;
    for (int i = 0; i < 7; ++i) {
        r.loop.frames(1);
        seen.push_back(spin->currentFrame());
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 2, 3, 1, 2}));
    EXPECT_EQ(wraps, 2);

    // a timer between frames does not advance it
    r.loop.advance(1);
    EXPECT_EQ(spin->currentFrame(), 2);
}

// Playing clips move on in the order of the tree, whenever each was set playing; one set
// playing off the stage moves on once on it; one stopped and seen stopped plays again.
TEST_F(ClipTest, PlayingClipsMoveOnInTreeOrder) {
    auto outer = onStage("door");
    auto inner = make("door");
    auto side = make("door");
    auto later = make("door");
    outer->addChild(inner);
    r.stage.root()->addChild(side);
    // From the bottom up the root now holds later, outer with inner inside it, then side, and that
    // is the order the walk has to follow.
    r.stage.root()->addChildAt(later, 0);  // lowest of all
    std::vector<std::string> order;
    for (auto& [name, c] : std::map<std::string, rt::ClipPtr>{{"outer", outer}, {"inner", inner}, {"side", side}})
        c->addFrameScript(2, [&order, name] { order.push_back(name); });
    later->addFrameScript(2, [&] {
        order.push_back("later");
        side->stop();  // a clip stopped by an earlier one this frame stays
    });
    // Started in an order that differs from the tree's, so a loop that went by the time of play
    // would fail.
    side->play();
    inner->play();
    outer->play();
    later->play();
    r.loop.frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"later", "outer", "inner"}));
    // Its turn came after later had stopped it, so it did not move although it was playing when
    // the frame began.
    EXPECT_EQ(side->currentFrame(), 1);

    auto off = make("door");
    off->play();
    r.loop.frames(2);
    // Neither of the two frames was saved up: once added to the stage it moves by one, to frame 2.
    EXPECT_EQ(off->currentFrame(), 1) << "off the stage nothing moves on";
    r.stage.root()->addChild(off);
    r.loop.frames(1);
    EXPECT_EQ(off->currentFrame(), 2);
    off->stop();
    // This frame lets the loop meet the clip while it is stopped; play must still bring it back,
    // and it goes on from 2 to 3.
    r.loop.frames(1);
    off->play();
    r.loop.frames(1);
    EXPECT_EQ(off->currentFrame(), 3);
}

TEST_F(ClipTest, GotoAndPlayAdvancesFromTheNewFrameAndStopInAStepHolds) {
    auto door = onStage("door");
    door->addFrameScript(4, [&] { door->stop(); });
    door->gotoAndPlay(2);
    r.loop.frames(1);
    EXPECT_EQ(door->currentFrame(), 3);
    // Five frames would carry a playing clip past the end and round again, but the step on frame 4
    // stops it on arrival.
    r.loop.frames(5);
    EXPECT_EQ(door->currentFrame(), 4);
    EXPECT_FALSE(door->playing());

    // A symbol without "play": true starts stopped, so frames pass it by.
    auto still = onStage("door");
    r.loop.frames(3);
    EXPECT_EQ(still->currentFrame(), 1);
}

TEST_F(ClipTest, TimelineChildrenComeAndGoWithTheirFrames) {
    auto room = onStage("room");
    room->addChild(rttest::box("extra", 0, 0, 5, 5));  // added by code: stays on top
    // Names run from bottom to top in layout order, with the child added by code last. The final
    // step jumps from 4 back to 1, which shows what is made afresh after an absence.
    struct Step {
        int frame;
        std::vector<std::string> names;
    } steps[] = {
        {1, {"a", "c", "back", "extra"}}, {2, {"a", "b", "back", "extra"}}, {3, {"b", "c", "back", "extra"}},
        {4, {"back", "label", "extra"}},  {1, {"a", "c", "back", "extra"}},
    };
    std::map<std::string, std::vector<rt::ObjPtr>> seen;  // held, so no address is reused
    for (auto& s : steps) {
        room->gotoAndStop(s.frame);
        EXPECT_EQ(childNames(*room), s.names) << "frame " << s.frame;
        for (auto& c : room->children()) seen[c->name()].push_back(c);
    }
    // "back" spans every frame: one instance throughout
    EXPECT_EQ(std::set<rt::ObjPtr>(seen["back"].begin(), seen["back"].end()).size(), 1u);
    // Code added it, so frame changes neither drop nor remake it.
    EXPECT_EQ(std::set<rt::ObjPtr>(seen["extra"].begin(), seen["extra"].end()).size(), 1u);
    // "a" is held by frames 1-2, then made afresh when frame 1 is arrived at from 4
    ASSERT_EQ(seen["a"].size(), 3u);
    EXPECT_EQ(seen["a"][0], seen["a"][1]);
    EXPECT_NE(seen["a"][1], seen["a"][2]);
    // "c" is on frames 1 and 3 but not 2: a new instance each time
    ASSERT_EQ(seen["c"].size(), 3u);
    EXPECT_NE(seen["c"][0], seen["c"][1]);
    EXPECT_NE(seen["c"][1], seen["c"][2]);
    // "b" spans frames 2-3: one instance over the run
    ASSERT_EQ(seen["b"].size(), 2u);
    EXPECT_EQ(seen["b"][0], seen["b"][1]);
    // an inline text symbol
    room->gotoAndStop(4);
    auto label = room->child<rt::TextField>("label");
    EXPECT_EQ(label->text(), "hello");
    EXPECT_EQ(label->size(), 18);
    EXPECT_EQ(label->parent(), room.get());
}

TEST_F(ClipTest, ChildHeldByBothFramesKeepsItsState) {
    auto room = onStage("room");
    auto a = room->child<rt::Clip>("a");
    auto c = room->child<rt::Clip>("c");
    a->setVisible(false);
    // A child's own frame is separate from its parent's: this one stands on 3 while room moves
    // from 1 to 2.
    a->gotoAndStop(3);
    a->on(rt::Ev::Click, "t", [](rt::Event&) {});
    c->gotoAndStop(2);
    // Leaves out the creation of a and c, so the log compared below holds what the jump itself
    // causes.
    log.clear();

    room->gotoAndStop(2);
    EXPECT_EQ(room->find("a"), a);
    EXPECT_FALSE(a->visible());
    EXPECT_EQ(a->currentFrame(), 3);
    EXPECT_TRUE(a->hasListener(rt::Ev::Click, "t"));
    // the dropped one is out of the tree
    EXPECT_EQ(c->parent(), nullptr);
    // the new one starts on its frame 1 with its frame-1 step run
    auto b = room->child<rt::Clip>("b");
    EXPECT_EQ(b->currentFrame(), 1);
    EXPECT_TRUE(b->created());
    EXPECT_EQ(log, (std::vector<std::string>{"create b on 1", "step1 b"}));

    room->gotoAndStop(3);
    auto c2 = room->child<rt::Clip>("c");
    // The old c had been sent to its frame 2. A new instance starts on frame 1 and takes over
    // nothing from it.
    EXPECT_NE(c2, c);
    EXPECT_EQ(c2->currentFrame(), 1);
    EXPECT_TRUE(c2->visible());
}

TEST_F(ClipTest, PlacementPropertiesComeFromTheData) {
    auto placed = make("placed");
    auto p = placed->child("p");
    EXPECT_EQ(p->x(), 5);
    EXPECT_EQ(p->y(), 6);
    EXPECT_EQ(p->scaleX(), 2);
    EXPECT_EQ(p->scaleY(), 3);
    EXPECT_EQ(p->rotation(), 30);
    EXPECT_EQ(p->alpha(), 0.5);
    EXPECT_FALSE(p->visible());
    // A single "scale" sets both axes, and a child without "visible" is shown.
    auto q = placed->child("q");
    EXPECT_EQ(q->scaleX(), 4);
    EXPECT_EQ(q->scaleY(), 4);
    EXPECT_TRUE(q->visible());
}

TEST_F(ClipTest, FrameLooksFollowTheFrame) {
    auto sign = make("sign");
    std::vector<std::string> captions;
    // Going back to 1 matters: the look for frames 2-3 must give way to the base again, bounds
    // included, so the width ends at 4 and not 8.
    for (int f : {1, 2, 3, 1}) {
        sign->gotoAndStop(f);
        captions.push_back(sign->look().caption);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"base", "lit", "lit", "base"}));
    EXPECT_EQ(sign->localBounds().w, 4);
}

TEST_F(ClipTest, FrameStepRunsAfterNewChildrenAndTheirStepsBeforeTheJumpReturns) {
    auto room = onStage("room");
    room->addFrameScript(2, [&] {
        // The step looks for a child that exists on its own frame but not on the one before, so it
        // finds b made if children are placed before the step runs.
        auto b = std::dynamic_pointer_cast<rt::Clip>(room->find("b"));
        log.push_back(std::string("room step2, b ") + (b && b->created() ? "made" : "missing"));
    });
    log.clear();
    room->gotoAndStop(2);
    log.push_back("returned");
    EXPECT_EQ(log, (std::vector<std::string>{"create b on 1", "step1 b", "room step2, b made", "returned"}));

    // the frame already shown: not an arrival
    log.clear();
    room->gotoAndStop(2);
    // On the frame already shown this just sets the clip playing; no child is remade and no step
    // runs.
    room->gotoAndPlay(2);
    room->stop();
    EXPECT_TRUE(log.empty());

    // rerunStep runs the step alone
    room->rerunStep();
    EXPECT_EQ(log, (std::vector<std::string>{"room step2, b made"}));

    // every arrival runs it again
    log.clear();
    // Leaving frame 2 drops b, so the nextFrame below has to make a new one before the step runs
    // again.
    room->gotoAndStop(1);
    room->nextFrame();
    EXPECT_EQ(log,
              (std::vector<std::string>{"create c on 1", "step1 c", "create b on 1", "step1 b", "room step2, b made"}));
}

TEST_F(ClipTest, ANewChildsStepThatJumpsItsParentEndsThatArrival) {
    // frame 2: the jumper, then b (frame 2 only) and d (frames 2-3); frame 3: d and c
    load(R"({"symbols": {"jumper": {}, "hall": {"frames": 3, "children": [
      {"name": "j", "symbol": "jumper", "on": 2}, {"name": "b", "symbol": "lamp", "on": 2},
      {"name": "d", "symbol": "lamp", "on": "2-3"}, {"name": "c", "symbol": "lamp", "on": 3}]}}})");
    struct Jumper : rt::Clip {
        void onCreate() override {
            // Runs while hall is still placing the children of frame 2, so the jump to 3 starts
            // inside an arrival that has not finished. The cast relies on a jumper being placed in
            // a clip.
            addFrameScript(1, [this] { static_cast<rt::Clip*>(parent())->gotoAndStop(3); });
        }
    };
    r.registry.add<Jumper>("jumper");
    auto hall = make("hall");
    ASSERT_TRUE(hall);
    // f is captured by value because the steps run after the loop variable is gone.
    for (int f : {2, 3}) hall->addFrameScript(f, [this, f] { log.push_back("hall " + std::to_string(f)); });
    hall->gotoAndStop(2);
    EXPECT_EQ(hall->currentFrame(), 3);
    EXPECT_EQ(childNames(*hall), (std::vector<std::string>{"d", "c"}));
    // b was dropped before its turn: it runs nothing; d, kept, runs its steps once; frame 2's
    // step never runs
    EXPECT_EQ(log, (std::vector<std::string>{"create d on 1", "step1 d", "create c on 1", "step1 c", "hall 3"}));
}

TEST_F(ClipTest, StepsByLabelAndStepsThatJump) {
    auto door = make("door");
    door->addFrameScript("open", [&] {
        log.push_back("open");
        // The jump nests: frame 5 is reached and its step has run before this call returns, so the
        // outer gotoAndStop ends with the clip on 5.
        door->nextFrame();
    });
    door->addFrameScript(5, [&] { log.push_back("five"); });
    door->gotoAndStop("open");
    EXPECT_EQ(door->currentFrame(), 5);
    EXPECT_EQ(log, (std::vector<std::string>{"open", "five"}));
    // A label the clip does not have is reported as soon as the step is added, not when some frame
    // is reached.
    door->addFrameScript("missing", [] {});
    EXPECT_EQ(takeFaults().size(), 1u);
}

TEST_F(ClipTest, ASecondStepForAFrameIsAFaultAndTheFirstStays) {
    auto door = make("door");
    door->addFrameScript(2, [&] { log.push_back("first"); });
    door->addFrameScript("shut", [&] { log.push_back("second"); });  // frame 2 again, by its label
    // A step for another frame is still accepted after the refused one, so the fault does not
    // spoil the clip.
    door->addFrameScript(3, [&] { log.push_back("three"); });
    auto faults = takeFaults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "frame 2 of clip has a step already");
    door->gotoAndStop(2);
    door->gotoAndStop(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "three"}));
}

TEST_F(ClipTest, MakeAttachesTheClassInOrder) {
    auto o = r.make("level");
    // make returns the general object pointer; the cast succeeds only if the registered class was
    // really used.
    auto level = std::dynamic_pointer_cast<Level>(o);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->currentFrame(), 1);
    EXPECT_TRUE(level->created());
    // The whole order for a symbol with a class: the child is created and runs its step, then the
    // parent's onCreate runs, then the parent's own frame-1 step.
    EXPECT_EQ(log, (std::vector<std::string>{"create a on 1", "step1 a", "level create, a made", "level step1"}));
    EXPECT_TRUE(r.make<Level>("level"));
    // the timeline child of a registered symbol gets its class too
    EXPECT_TRUE(std::dynamic_pointer_cast<Lamp>(level->find("a")));
}

TEST_F(ClipTest, FrameOneStepGivenInTheConstructorRunsOnceAfterOnCreate) {
    auto early = make("early");
    EXPECT_EQ(log, (std::vector<std::string>{"early create", "early step1"}));
    early->gotoAndStop(2);
    early->gotoAndStop(1);
    EXPECT_EQ(log.back(), "early step1");
    // Three entries: created, first step, and the step again on the return to frame 1. Coming back
    // does not repeat onCreate.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(ClipTest, SymbolsWithoutClassesAndNamesWithNeither) {
    auto isPlainClip = [](const rt::ObjPtr& o) {
        if (!o) return false;
        const rt::DisplayObject& d = *o;
        // typeid on a reference to a polymorphic object gives its real class, so a Lamp fails here
        // although a cast to rt::Clip would accept it.
        return typeid(d) == typeid(rt::Clip);
    };
    EXPECT_TRUE(isPlainClip(r.make("door")));

    r.registry.add<rt::Clip>("bare");  // a class with no symbol
    auto bare = make("bare");
    // With no layout data behind it the clip still gets one frame and goes through creation.
    EXPECT_EQ(bare->totalFrames(), 1);
    EXPECT_TRUE(bare->created());

    // Neither a symbol nor a class has this name, so both forms of make return null.
    EXPECT_EQ(r.make("nothing"), nullptr);
    EXPECT_EQ(r.make<rt::Clip>("nothing"), nullptr);
    EXPECT_TRUE(r.registry.has("lamp"));
    // The symbol stays in the library; without its class it is made as a plain clip again.
    r.registry.remove("lamp");
    EXPECT_TRUE(isPlainClip(r.make("lamp")));
}

TEST_F(ClipTest, NameLookups) {
    auto room = onStage("room");
    // present
    EXPECT_EQ(room->child("a"), room->find("a"));
    // child hands back an object the caller can use even when the name is not held now, while
    // lookup returns null in that case. Both are shown below for a name on other frames and for
    // one the room never has.
    EXPECT_EQ(room->child<rt::Clip>("a"), room->find("a"));
    EXPECT_EQ(room->lookup("back"), room->find("back"));
    EXPECT_TRUE(faults.empty());

    // held on other frames: a detached stand-in, no fault, acting on it changes nothing
    auto b = room->child<rt::Clip>("b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->parent(), nullptr);
    b->setVisible(false);
    b->gotoAndStop(2);
    b->on(rt::Ev::Click, "k", [](rt::Event&) {});
    // Null, but not a fault, because the layout does hold b on frames 2-3.
    EXPECT_EQ(room->lookup("b"), nullptr);
    EXPECT_EQ(childNames(*room), (std::vector<std::string>{"a", "c", "back"}));
    EXPECT_TRUE(faults.empty());

    // never held: a fault, still a stand-in
    auto none = room->child("nosuch");
    EXPECT_TRUE(none);
    auto f = takeFaults();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_NE(f[0].find("nosuch"), std::string::npos);
    EXPECT_EQ(room->lookup("nosuch"), nullptr);
    // The fault from child was taken above, so this one comes from lookup itself.
    EXPECT_EQ(takeFaults().size(), 1u);

    // the wrong kind: a fault
    auto asText = room->child<rt::TextField>("a");
    EXPECT_TRUE(asText);
    // The object has the type that was asked for and no parent, so the real a is not what comes
    // back.
    EXPECT_EQ(asText->parent(), nullptr);
    EXPECT_EQ(takeFaults().size(), 1u);

    // a name added by code is found without a fault
    room->addChild(rttest::box("extra", 0, 0, 1, 1));
    EXPECT_EQ(room->child("extra")->parent(), room.get());
}

TEST_F(ClipTest, LookupsAreScopedToTheirParent) {
    // Both rooms hold children of the same names, so a lookup that reached beyond its own clip
    // could return the other room's.
    auto one = onStage("room"), two = onStage("room");
    auto b1 = one->child("back"), b2 = two->child("back");
    EXPECT_NE(b1, b2);
    EXPECT_EQ(b1->parent(), one.get());
    EXPECT_EQ(b2->parent(), two.get());
}

TEST_F(ClipTest, SymbolHoldingItselfIsAFaultNotACrash) {
    auto o = r.make("loop");
    EXPECT_TRUE(o);
    auto f = takeFaults();
    // The number of faults is left open; what counts is that making the symbol ends, still gives
    // an object and names the symbol in the first fault.
    ASSERT_FALSE(f.empty());
    EXPECT_NE(f[0].find("loop"), std::string::npos);
}

TEST(Library, BadLayoutDataIsAClearError) {
    // Besides broken JSON and wrong types, the list covers frame counts and ranges that are empty,
    // reversed, below frame 1, beyond the clip or huge. 99999999999 does not fit a 32-bit int, so
    // reading the number can itself fail and has to end in the same kind of error.
    const char* bad[] = {
        "not json",
        "{}",
        R"({"symbols": [1, 2]})",
        R"({"symbols": {"x": 5}})",
        R"({"symbols": {"x": {"frames": 0}}})",
        R"({"symbols": {"x": {"frames": "many"}}})",
        R"({"symbols": {"x": {"frames": 2000000000}}})",
        R"({"symbols": {"x": {"frames": 2, "labels": {"a": 3}}}})",
        R"({"symbols": {"x": {"frames": 2, "looks": {"1-2000000000": {}}}}})",
        R"({"symbols": {"x": {"look": {"fill": "#12"}}}})",
        R"({"symbols": {"x": {"children": 5}}})",
        R"({"symbols": {"x": {"children": [{"name": "c"}]}}})",
        R"({"symbols": {"x": {"children": [{"name": "c", "symbol": "y", "on": "3-1"}]}}})",
        R"({"symbols": {"x": {"children": [{"name": "c", "symbol": "y", "on": "0"}]}}})",
        R"({"symbols": {"x": {"children": [{"name": "c", "symbol": "y", "on": "a-b"}]}}})",
        R"({"symbols": {"x": {"children": [{"name": "c", "symbol": "y", "on": "1-99999999999"}]}}})",
    };
    for (const char* text : bad) {
        rt::Library lib;
        // Loaded first, so the check after the catch can show that a failed load leaves the
        // earlier symbols in place.
        lib.loadText(R"({"symbols": {"kept": {}}})", "first");
        try {
            lib.loadText(text, "broken.json");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::runtime_error& e) {
            // Only std::runtime_error is caught. A std::out_of_range from a number conversion is a
            // logic_error, so it would escape and fail the test. The message must name the source
            // given to loadText.
            EXPECT_NE(std::string(e.what()).find("broken.json"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(lib.has("kept")) << text;
    }
    rt::Library lib;
    EXPECT_THROW(lib.loadFile("/nonexistent/layout.json"), std::runtime_error);
}

TEST_F(ClipTest, UnknownChildSymbolIsAFault) {
    load(R"({"symbols": {"odd": {"children": [{"name": "ghost", "symbol": "noSuchSymbol"}]}}})");
    auto odd = make("odd");
    // The child that cannot be made is left out, and its parent is made all the same.
    EXPECT_TRUE(odd->children().empty());
    EXPECT_EQ(takeFaults().size(), 1u);
}

TEST(LayoutExtend, ALaterFileAddsChildrenToASymbol) {
    rt::Runtime r;
    r.library.loadText(R"({"symbols":{"scene":{"frames":2,"children":[{"name":"a","symbol":{},"on":1}]}}})");
    // "extend" adds to a symbol that is already loaded: scene keeps its two frames and a, and
    // gains b on frame 2.
    r.library.loadText(R"({"extend":{"scene":{"children":[{"name":"b","symbol":{},"on":2}]}}})");
    auto c = std::dynamic_pointer_cast<rt::Clip>(r.make("scene"));
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->find("a"));
    c->gotoAndStop(2);
    EXPECT_TRUE(c->find("b"));
    EXPECT_FALSE(c->find("a"));
    // There must be a symbol to extend, so the order of loading matters and an unknown name
    // throws.
    EXPECT_THROW(r.library.loadText(R"({"extend":{"nothing":{"children":[]}}})"), std::runtime_error);
}
