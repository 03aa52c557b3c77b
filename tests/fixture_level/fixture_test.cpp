// The level core's policies and vocabulary on a level that is not level 1, played through hit
// testing. Level 1's suite covers the other value of every policy.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/fixture_level/fixture.h"
#include "tests/shell/fixtures.h"

namespace {

struct Play {
    play::Harness h{fixtures::strict([](rt::Registry& r) { fixture::registerFixture(r); })};
    fixture::Fixture* s = nullptr;

    Play() {
        h.rt().library.loadFile(fixture::layoutFile());
        h.game().playAs(2, "fixture");
        fixtures::enterLevel(h, 2);
        s = fixture::Fixture::current();
    }
    // A tap through hit testing: pointer down and up on the topmost shown object of that name,
    // which must be what hit testing reaches there (or a part of it).
    void tap(const std::string& name) {
        auto o = h.findShown(name);
        ASSERT_TRUE(o) << "no shown " << name;
        auto hit = h.rt().stage.hitTest(o->stageBounds().centre());
        ASSERT_TRUE(hit && (hit == o || o->contains(hit.get())))
            << "a tap on " << name << " reaches " << (hit ? hit->path() : std::string("nothing"));
        h.tap(name);
        h.settle();
    }
    // A tap that a cover takes: hit testing reaches something else.
    bool covered(const std::string& name) {
        auto o = h.findShown(name);
        if (!o) return false;
        auto hit = h.rt().stage.hitTest(o->stageBounds().centre());
        h.tap(name);
        h.settle();
        return hit && hit != o && !o->contains(hit.get());
    }
    std::string view() const { return h.view(); }
    bool flag(const std::string& family, int n) { return s->flagSet(family, n); }
    rt::ClipPtr clip(const std::string& path) { return std::dynamic_pointer_cast<rt::Clip>(levels::resolve(*s, path)); }
    int frame(const std::string& path) {
        auto c = clip(path);
        return c ? c->currentFrame() : 0;
    }
    // Items in slots 1.. up to the first empty one.
    std::vector<int> slots() {
        std::vector<int> out;
        for (int k = 1; k <= s->strip().params().slots && !s->strip().isFree(k); ++k)
            out.push_back(s->strip().objectId(k));
        return out;
    }
    int ads() const { return h.ads.count("show interstitial") + h.ads.count("cache interstitial"); }
    double alpha(int item) { return s->strip().icon(item)->alpha(); }
};

TEST(FixtureLevel, NavigationAndPickUpsAnswerAClickNotAPress) {
    Play p;
    ASSERT_TRUE(p.s);
    ASSERT_TRUE(p.h.down("hit1"));
    p.h.settle();
    EXPECT_EQ(p.view(), "bg1");
    p.h.up();
    p.h.settle();
    EXPECT_EQ(p.view(), "z1");
    ASSERT_TRUE(p.h.down("thing1"));
    p.h.settle();
    EXPECT_FALSE(p.s->strip().holds(1));
    p.h.up();
    p.h.settle();
    EXPECT_TRUE(p.s->strip().holds(1));
    EXPECT_TRUE(p.flag("temp", 1));
}

TEST(FixtureLevel, TheBackStackLeadsToEachViewsParent) {
    Play p;
    ASSERT_TRUE(p.s);
    p.tap("hit1");
    p.tap("hita1");
    EXPECT_EQ(p.view(), "z4");
    EXPECT_EQ(p.s->backStack().stack(), (std::vector<std::string>{"bg1", "z1"}));
    p.tap("backbtn");
    EXPECT_EQ(p.view(), "z1");
    p.tap("backbtn");
    EXPECT_EQ(p.view(), "bg1");
    // the stack is never trimmed but by the back button: a view left by a jump leaves its parent
    EXPECT_EQ(p.s->backStack().stack(), std::vector<std::string>{"bg1"});
    p.tap("hit2");
    p.s->jumpTo("z4");
    p.h.settle();
    EXPECT_EQ(p.s->backStack().stack(), (std::vector<std::string>{"bg1", "bg1", "z1"}));
    p.tap("backbtn");
    EXPECT_EQ(p.view(), "z1");
}

TEST(FixtureLevel, ActionHotspotsAreWiredOnEveryEntryOfTheirView) {
    Play p;
    ASSERT_TRUE(p.s);
    // entered by a jump, not by the room's hotspot: its action hotspot answers all the same
    p.s->jumpTo("z1");
    p.h.settle();
    p.tap("hita1");
    EXPECT_EQ(p.view(), "z4");
    // hidden while its flag says so
    p.s->flag("open", 3) = true;
    p.tap("backbtn");
    EXPECT_EQ(p.view(), "z1");
    EXPECT_EQ(p.h.findShown("hita1"), nullptr);
}

TEST(FixtureLevel, TheBackButtonHandsOutItsRewardOnce) {
    Play p;
    ASSERT_TRUE(p.s);
    p.tap("hit1");
    p.tap("backbtn");
    EXPECT_TRUE(p.slots().empty());  // the box is still shut
    p.s->flag("open", 1) = true;
    p.tap("hit1");
    p.tap("backbtn");
    EXPECT_EQ(p.view(), "bg1");
    EXPECT_EQ(p.slots(), std::vector<int>{5});
    EXPECT_FALSE(p.flag("temp", 5));  // handed out, not picked up
    p.tap("hit1");
    p.tap("backbtn");
    EXPECT_EQ(p.slots(), std::vector<int>{5});
}

TEST(FixtureLevel, TheStoreActHandsAnItemOutOnceAndNeverLosesIt) {
    Play p;
    ASSERT_TRUE(p.s);
    using namespace levels;
    auto run = [&](const Act& a) { runActs(*p.s, nullptr, std::vector<Act>{a}); };
    p.tap("hit1");
    p.tap("thing1");
    // into the lowest free slot, behind what is held; its once flag set
    run(act::store(6, {"a", 2}));
    EXPECT_EQ(p.slots(), (std::vector<int>{1, 6}));
    EXPECT_TRUE(p.flag("a", 2));
    EXPECT_FALSE(p.flag("temp", 6));  // handed out, not picked up
    // held already: not in a second slot
    run(act::store(6));
    EXPECT_EQ(p.slots(), (std::vector<int>{1, 6}));
    // a hole before it closes up after the store
    p.s->strip().removeItem(1);
    run(act::store(7));
    EXPECT_EQ(p.slots(), (std::vector<int>{6, 7}));
    // with a full strip nothing changes and the flag stays unset, so it can come later
    p.s->flag("a", 2) = false;
    while (!p.s->strip().full()) p.s->strip().getfreespace();
    run(act::store(5, {"a", 2}));
    EXPECT_FALSE(p.s->strip().holds(5));
    EXPECT_FALSE(p.flag("a", 2));
    EXPECT_EQ(p.s->strip().refid(5), 0);
}

TEST(FixtureLevel, DroppingTheSelectionKeepsItsMark) {
    Play p;
    ASSERT_TRUE(p.s);
    p.tap("hit1");
    p.tap("thing1");
    p.tap("backbtn");
    p.tap("hit2");
    p.tap("coin1");
    p.tap("coin2");
    p.tap("obj1");
    EXPECT_EQ(p.s->selection().selected(), 1);
    levels::runActs(*p.s, nullptr, std::vector<levels::Act>{levels::act::dropSelection()});
    EXPECT_EQ(p.s->selection().selected(), 0);
    EXPECT_DOUBLE_EQ(p.alpha(1), 0.4);
    // nothing is selected: the target does nothing with the key
    p.tap("hits1");
    EXPECT_FALSE(p.flag("open", 1));
    EXPECT_TRUE(p.s->strip().holds(1));
}

TEST(FixtureLevel, AnActionHotspotsDelayedStepRunsAfterItsViewIsLeft) {
    Play p;
    ASSERT_TRUE(p.s);
    p.tap("hit1");
    p.tap("hita1");
    EXPECT_EQ(p.view(), "z4");
    p.tap("backbtn");
    p.tap("backbtn");
    EXPECT_EQ(p.view(), "bg1");
    p.h.wait(299);
    EXPECT_FALSE(p.flag("open", 6));
    p.h.wait(1);
    EXPECT_TRUE(p.flag("open", 6));
}

TEST(FixtureLevel, EachPieceOfACounterItemRunsTheItemsRulesBeforeTheStore) {
    Play p;
    ASSERT_TRUE(p.s);
    p.tap("hit2");
    p.tap("coin1");
    EXPECT_EQ(p.s->counterValue("picked"), 1);
    EXPECT_TRUE(p.flag("open", 7));  // the first coin: the coins were not yet held
    p.s->flag("open", 7) = false;
    p.tap("coin2");
    EXPECT_EQ(p.s->counterValue("picked"), 2);
    EXPECT_FALSE(p.flag("open", 7));
    EXPECT_EQ(p.s->counterValue("coins"), 2);
}

TEST(FixtureLevel, OfTwoRestoreRowsThatHoldTheLastDecides) {
    Play p;
    ASSERT_TRUE(p.s);
    struct Case {
        bool open1, open2;
        int frame;
    };
    for (const Case& c : {Case{false, false, 1}, Case{true, false, 2}, Case{false, true, 3}, Case{true, true, 3}}) {
        p.s->flag("open", 1) = c.open1;
        p.s->flag("open", 2) = c.open2;
        p.s->jumpTo("bg1");
        p.tap("hit1");
        EXPECT_EQ(p.frame("box"), c.frame) << c.open1 << c.open2;
    }
}

TEST(FixtureLevel, TheUseTableTakesTheKeyOnlyWithTwoCoinsHeld) {
    Play p;
    ASSERT_TRUE(p.s);
    p.tap("hit1");
    p.tap("thing1");
    p.tap("backbtn");
    p.tap("hit2");
    p.tap("coin1");
    EXPECT_EQ(p.s->counterValue("coins"), 1);
    EXPECT_EQ(p.slots(), (std::vector<int>{1, 3}));
    EXPECT_EQ(p.s->strip().icon(3)->child<rt::TextField>("txt")->text(), "1");
    int ads = p.ads();
    // one coin: the guard fails; the attempt still ends the selection
    p.tap("obj1");
    EXPECT_DOUBLE_EQ(p.alpha(1), 0.4);
    p.tap("hits1");
    EXPECT_TRUE(p.s->strip().holds(1));
    EXPECT_FALSE(p.flag("open", 1));
    EXPECT_EQ(p.s->selection().selected(), 0);
    EXPECT_DOUBLE_EQ(p.alpha(1), 1);
    EXPECT_EQ(p.ads(), ads);
    // nothing selected: a press does nothing
    p.tap("coin2");
    EXPECT_EQ(p.s->strip().icon(3)->child<rt::TextField>("txt")->text(), "2");
    p.tap("hits1");
    EXPECT_FALSE(p.flag("open", 1));
    // two coins: the key leaves, the coins are spent, an interstitial is asked for
    p.tap("obj1");
    p.tap("hits1");
    EXPECT_TRUE(p.flag("open", 1));
    EXPECT_TRUE(p.flag("a", 1));
    EXPECT_FALSE(p.s->strip().holds(1));
    EXPECT_EQ(p.slots(), std::vector<int>{3});
    EXPECT_EQ(p.s->counterValue("coins"), 0);
    EXPECT_EQ(p.s->strip().icon(3)->child<rt::TextField>("txt")->text(), "0");
    EXPECT_EQ(p.ads(), ads + 1);
    EXPECT_EQ(p.s->selection().selected(), 0);
    // another item selected on the same target: no rule, its alpha comes back
    p.tap("obj3");
    EXPECT_DOUBLE_EQ(p.alpha(3), 0.4);
    p.tap("hits1");
    EXPECT_DOUBLE_EQ(p.alpha(3), 1);
    EXPECT_EQ(p.ads(), ads + 1);
}

TEST(FixtureLevel, ThePanelSlidesInFromItsStartAndOutToItsParkingRestoringItsContent) {
    Play p;
    ASSERT_TRUE(p.s);
    p.tap("hit1");
    p.tap("thing1");
    p.tap("backbtn");
    p.tap("hit2");
    p.tap("thing2");
    auto panel = p.s->panels().panel(1);
    EXPECT_DOUBLE_EQ(panel->y(), 1000);
    p.s->flag("open", 1) = true;
    p.tap("obj2");
    EXPECT_TRUE(p.s->flagSet("panelvar1"));
    EXPECT_FALSE(p.s->strip().icon(2)->visible());
    EXPECT_EQ(p.frame("pan1_mc.lid"), 2);  // restored from open1 at the opening
    // put on its start place, then slid in
    EXPECT_DOUBLE_EQ(panel->x(), 1500);
    EXPECT_DOUBLE_EQ(panel->y(), 330);
    p.h.wait(250);
    EXPECT_GT(panel->x(), 580);
    EXPECT_LT(panel->x(), 1500);
    p.h.wait(250);
    EXPECT_DOUBLE_EQ(panel->x(), 580);
    EXPECT_DOUBLE_EQ(panel->y(), 330);
    // the panel's item is never the selected one; what is selected while it is open is not
    // once it has closed
    EXPECT_EQ(p.s->selection().selected(), 0);
    p.tap("obj1");
    EXPECT_EQ(p.s->selection().selected(), 1);
    // the close control answers a click
    ASSERT_TRUE(p.h.down("close1"));
    p.h.settle();
    EXPECT_TRUE(p.s->flagSet("panelvar1"));
    p.h.up();
    p.h.settle();
    EXPECT_FALSE(p.s->flagSet("panelvar1"));
    EXPECT_EQ(p.s->selection().selected(), 0);
    EXPECT_DOUBLE_EQ(p.alpha(1), 1);
    p.h.wait(500);
    EXPECT_DOUBLE_EQ(panel->x(), 590);
    EXPECT_DOUBLE_EQ(panel->y(), 1000);
    EXPECT_TRUE(panel->visible());  // parked, not hidden
    EXPECT_TRUE(p.s->strip().icon(2)->visible());
    // opened again: from its start place once more, not from its parking
    p.tap("obj2");
    EXPECT_DOUBLE_EQ(panel->x(), 1500);
    EXPECT_DOUBLE_EQ(panel->y(), 330);
}

TEST(FixtureLevel, APickUpRunsTheLevelsRulesBetweenItsTakenFlagAndTheStoreAndTakesOnce) {
    Play p;
    ASSERT_TRUE(p.s);
    p.tap("hit2");
    p.tap("thing2");
    p.tap("backbtn");
    p.tap("hit1");
    p.tap("hita1");
    // its taken flag is set and it is not stored yet when the rule runs: the chest goes
    // before the rope takes a slot
    p.tap("thing4");
    EXPECT_EQ(p.slots(), std::vector<int>{4});
    EXPECT_EQ(p.s->strip().refid(4), 1);
    // a rule over every item, whose acts come later
    p.tap("thing6");
    p.tap("thing7");
    EXPECT_EQ(p.slots(), (std::vector<int>{4, 6, 7}));
    p.h.wait(299);
    EXPECT_FALSE(p.flag("open", 2));
    p.h.wait(1);
    EXPECT_TRUE(p.flag("open", 2));
    // a second offer of a taken item only hides it
    auto pin = p.s->child("thing7");
    pin->setVisible(true);
    p.tap("thing7");
    EXPECT_FALSE(pin->visible());
    EXPECT_EQ(p.slots(), (std::vector<int>{4, 6, 7}));
}

TEST(FixtureLevel, APressAreaAnswersTheEventOfTheControlItNames) {
    Play p;
    ASSERT_TRUE(p.s);
    p.tap("hit3");
    // the wick is a use target's area (a press), the rope a click spot (a click)
    ASSERT_TRUE(p.h.down("lamp.wick"));
    p.h.settle();
    EXPECT_EQ(p.frame("lamp"), 2);
    p.h.up();
    ASSERT_TRUE(p.h.down("bell.rope"));
    p.h.settle();
    EXPECT_EQ(p.frame("bell"), 1);
    p.h.up();
    p.h.settle();
    EXPECT_EQ(p.frame("bell"), 2);
}

TEST(FixtureLevel, FrameActsStopPlayOnAndStepAndAnInertClipLetsPressesThrough) {
    Play p;
    ASSERT_TRUE(p.s);
    p.tap("hit3");
    auto lamp = p.clip("lamp");
    ASSERT_TRUE(lamp);
    auto run = [&](const levels::Act& a) { levels::runActs(*p.s, nullptr, std::vector<levels::Act>{a}); };
    using namespace levels;
    run(act::playOn("lamp"));
    EXPECT_EQ(lamp->currentFrame(), 2);
    EXPECT_TRUE(lamp->playing());
    run(act::stop("lamp"));
    p.h.frames(2);
    EXPECT_EQ(lamp->currentFrame(), 2);
    run(act::next("lamp"));
    EXPECT_EQ(lamp->currentFrame(), 3);
    run(act::next("lamp"));  // the last frame stays
    EXPECT_EQ(lamp->currentFrame(), 3);
    EXPECT_FALSE(lamp->playing());
    run(act::playOn("lamp"));  // on from the last: from the first
    EXPECT_EQ(lamp->currentFrame(), 1);
    p.h.frames(1);
    EXPECT_EQ(lamp->currentFrame(), 2);
    run(act::frame("lamp", 1));
    // the lamp and its wick take no presses: a tap on the wick reaches what lies below
    run(act::inert("lamp"));
    EXPECT_TRUE(p.covered("lamp.wick"));
    rt::Point at = p.s->child("lamp")->stageBounds().centre();
    p.h.tapAt(at.x, at.y);
    p.h.settle();
    EXPECT_EQ(lamp->currentFrame(), 1);
}

TEST(FixtureLevel, AConditionFindsWhetherAClipIsPlayingOrStandsOnAFrame) {
    Play p;
    ASSERT_TRUE(p.s);
    p.tap("hit3");
    auto lamp = p.clip("lamp");
    ASSERT_TRUE(lamp);
    using namespace levels;
    auto run = [&](const Act& a) { runActs(*p.s, nullptr, std::vector<Act>{a}); };
    const Cond playing = levels::playing("lamp"), still = !levels::playing("lamp");
    // paths from the clip that asks: the lamp itself is "", from the scene "/lamp"
    const Cond itself = levels::playing(""), fromScene = levels::playing("/lamp");
    EXPECT_FALSE(playing.holds(*p.s));
    EXPECT_TRUE(still.holds(*p.s));
    run(act::play("lamp", 2));
    for (int f = 0; f < 4; ++f) {  // on through its frames and round from the last
        EXPECT_TRUE(playing.holds(*p.s)) << "frame " << lamp->currentFrame();
        EXPECT_TRUE(itself.holds(*p.s, lamp.get()));
        EXPECT_TRUE(fromScene.holds(*p.s, lamp.get()));
        p.h.frames(1);
    }
    run(act::stop("lamp"));
    EXPECT_FALSE(playing.holds(*p.s));
    EXPECT_TRUE(still.holds(*p.s));
    run(act::play("lamp", 1));
    EXPECT_TRUE(playing.holds(*p.s));
    EXPECT_FALSE(levels::playing("wick").holds(*p.s, lamp.get()));  // what it holds stands still
    EXPECT_TRUE(p.h.faults.empty());
}

TEST(FixtureLevel, TheStripsButtonsFollowItsRulesAndLooks) {
    Play p;
    ASSERT_TRUE(p.s);
    auto next = p.s->child("next_inv");
    auto prev = p.s->child("prev_inv");
    EXPECT_DOUBLE_EQ(next->alpha(), 0.58);
    EXPECT_DOUBLE_EQ(prev->alpha(), 0.58);
    p.tap("hit1");
    p.tap("thing1");
    p.tap("hita1");
    for (const char* t : {"thing4", "thing6", "thing7"}) p.tap(t);
    p.tap("backbtn");
    p.tap("backbtn");
    p.tap("hit2");
    p.tap("coin1");
    p.tap("thing2");
    EXPECT_EQ(p.slots(), (std::vector<int>{1, 4, 6, 7, 3, 2}));
    EXPECT_DOUBLE_EQ(next->alpha(), 1);
    // onto the last page: off there, in its stepped look
    p.tap("next_inv");
    EXPECT_EQ(p.s->strip().page(), 1);
    EXPECT_FALSE(p.s->strip().nextEnabled());
    EXPECT_DOUBLE_EQ(next->alpha(), 0.58);
    EXPECT_DOUBLE_EQ(prev->alpha(), 1);
    p.tap("prev_inv");
    EXPECT_EQ(p.s->strip().page(), 0);
    EXPECT_TRUE(p.s->strip().nextEnabled());
}

TEST(FixtureLevel, APickUpCompactsTheStripBeforeItsSlotIsHandedOut) {
    Play p;
    ASSERT_TRUE(p.s);
    // an item bound to slot 2 with slot 1 empty before it: the pick-up first closes the hole,
    // so the new item goes behind it
    p.s->strip().placeobj(6, 2);
    p.tap("hit1");
    p.tap("thing1");
    EXPECT_EQ(p.s->strip().objectId(1), 6);
    EXPECT_EQ(p.s->strip().objectId(2), 1);
    EXPECT_EQ(p.s->strip().refid(6), 1);
}

TEST(FixtureLevel, AClipsOwnStepsDieWithItsViewTheScenesDoNot) {
    Play p;
    ASSERT_TRUE(p.s);
    p.tap("hit3");
    p.tap("lamp.wick");
    EXPECT_EQ(p.frame("lamp"), 2);
    p.tap("backbtn");
    p.h.wait(400);
    EXPECT_FALSE(p.flag("open", 4));
    // the bell keeps the player in the view while it rings: a tap on back reaches the blocker
    p.tap("hit3");
    p.tap("bell.rope");
    EXPECT_TRUE(p.s->child("stop_mc")->visible());
    EXPECT_TRUE(p.covered("backbtn"));
    EXPECT_EQ(p.view(), "z3");
    p.h.wait(300);
    EXPECT_TRUE(p.flag("open", 5));
    EXPECT_FALSE(p.s->child("stop_mc")->visible());
    // its steps outlive its view
    p.s->flag("open", 5) = false;
    p.tap("backbtn");
    p.tap("hit3");
    p.tap("bell.rope");
    p.s->jumpTo("bg1");
    p.h.wait(300);
    EXPECT_TRUE(p.flag("open", 5));
}

TEST(FixtureLevel, TheTileSwapsFollowUpOutlivesItsViewAndItsOtherStepsDoNot) {
    Play p;
    ASSERT_TRUE(p.s);
    p.tap("hit3");
    auto game = std::dynamic_pointer_cast<minigames::TileSwap>(p.s->find("swap"));
    ASSERT_TRUE(game);
    int ads = p.ads();
    p.tap("swap.t1");
    p.h.wait(100);  // the pick is ready
    p.tap("swap.t2");
    EXPECT_TRUE(game->solved());
    EXPECT_EQ(p.ads(), ads + 1);
    // a pick whose delay is pending when the view is left
    p.tap("swap.t3");
    p.tap("backbtn");
    EXPECT_EQ(p.view(), "bg1");
    p.h.wait(150);
    EXPECT_EQ(game->pick(), 0);
    EXPECT_FALSE(p.flag("pr", 1));
    p.h.wait(150);
    EXPECT_TRUE(p.flag("pr", 1));
    EXPECT_EQ(p.view(), "z1");
}

TEST(FixtureLevel, TiltReachesTheSceneThroughTheShellWhileItLives) {
    Play p;
    ASSERT_TRUE(p.s);
    p.h.tilt(0.5, 0, 0);
    EXPECT_FALSE(p.s->flagSet("tilted"));
    p.h.tilt(0.6, 0, 0);
    EXPECT_TRUE(p.s->flagSet("tilted"));
    EXPECT_EQ(p.h.device.tiltListeners(), 1u);
}

TEST(FixtureLevel, NothingOfTheSceneRunsOnceTheLevelScreenIsLeft) {
    Play p;
    ASSERT_TRUE(p.s);
    auto keep = p.s->shared_from_this();
    p.tap("hit3");
    p.tap("swap.t1");
    p.h.wait(100);
    p.tap("swap.t2");
    auto game = std::dynamic_pointer_cast<minigames::TileSwap>(p.s->find("swap"));
    ASSERT_TRUE(game && game->solved());
    p.tap("bell.rope");
    p.h.root().gotoScreen("levelpage");
    p.h.settle();
    p.h.wait(1000);
    EXPECT_FALSE(p.s->flagSet("open", 5));
    EXPECT_FALSE(p.s->flagSet("pr", 1));
    EXPECT_EQ(p.h.device.tiltListeners(), 0u);
    p.h.tilt(1, 0, 0);
    EXPECT_FALSE(p.s->flagSet("tilted"));
}

}  // namespace
