// Level 1's tile swap and dial locks, and the kinds' other options, on a small test scene
// that places the real symbols on views of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "levels/common/scene.h"
#include "levels/level1/games.h"
#include "minigames/slidepicture.h"
#include "nature/randomNumber.h"
#include "tests/shell/fixtures.h"

namespace {

using minigames::DialLock;
using minigames::FlagRef;
using minigames::Outlives;
using minigames::SlidePicture;
using minigames::TileSwap;
namespace act = levels::act;

int keptFollowUps = 0;

// A level scene with level 1's flag families; its moveinventory notes the flags set at
// each call and clears the requests; "kept" counts the test members' follow-ups.
struct TestScene : levels::LevelScene {
    std::vector<std::vector<std::string>> moves;
    void onScene() override {
        declareFlags("ph", 1, 105);
        declareFlags("mi", 1, 59);
        addOp("moveinventory", [this](const levels::OpCall&) { moveinventory(); });
        addOp("removal", [this](const levels::OpCall& c) {
            flag("mi", c.arg) = true;
            moveinventory();
        });
        addOp("kept", [](const levels::OpCall&) { ++keptFollowUps; });
    }
    void moveinventory() {
        moves.push_back(setFlags());
        for (int k = 1; k <= 59; ++k) flag("mi", k) = false;
    }
};

const char* kLayout = R"({"symbols": {
  "games": {
    "frames": 21,
    "labels": {"away": 1, "s8": 2, "s7": 3, "s13": 4, "s5": 5, "s14": 6, "s15": 7, "s44": 8, "s43": 9,
               "s48": 10, "s47": 11, "s50": 12, "s49": 13, "k1": 14, "k2": 15, "k3": 16, "k4": 17, "back": 18,
               "k5": 19, "k6": 20},
    "children": [
      {"name": "puzzle", "on": 2, "x": 590, "y": 330, "symbol": "level1.puzzle"},
      {"name": "puzz", "on": 4, "x": 590, "y": 330, "symbol": "level1.puzz"},
      {"name": "puz", "on": 6, "x": 590, "y": 330, "symbol": "level1.puz"},
      {"name": "puzzl", "on": 8, "x": 590, "y": 330, "symbol": "level1.puzzl"},
      {"name": "pu", "on": 10, "x": 590, "y": 330, "symbol": "level1.pu"},
      {"name": "puzzlenum", "on": 12, "x": 590, "y": 330, "symbol": "level1.puzzlenum"},
      {"name": "keep", "on": 14, "x": 590, "y": 330, "symbol": "test.keep"},
      {"name": "buttons", "on": 15, "x": 590, "y": 330, "symbol": "test.buttons"},
      {"name": "swap4", "on": 16, "x": 590, "y": 330, "symbol": "test.swap4"},
      {"name": "ordered", "on": 17, "x": 590, "y": 330, "symbol": "test.ordered"},
      {"name": "host", "on": 19, "x": 590, "y": 330, "symbol": "test.host"},
      {"name": "host", "on": 20, "x": 590, "y": 330, "symbol": "test.host2"}
    ]
  },
  "test.cell": {"frames": 5, "look": {"shape": "rect", "origin": "centre", "w": 90, "h": 90}, "children": [
    {"name": "hit", "symbol": {"look": {"shape": "none", "origin": "centre", "w": 40, "h": 40}}}]},
  "test.slide": {"children": [
    {"name": "c1", "x": -50, "y": -50, "symbol": "test.cell"}, {"name": "c2", "x": 50, "y": -50, "symbol": "test.cell"},
    {"name": "c3", "x": -50, "y": 50, "symbol": "test.cell"}, {"name": "c4", "x": 50, "y": 50, "symbol": "test.cell"}]},
  "test.slide2": {"children": [
    {"name": "c1", "x": -50, "y": -50, "symbol": "test.cell"}, {"name": "c2", "x": 50, "y": -50, "symbol": "test.cell"},
    {"name": "c3", "x": -50, "y": 50, "symbol": "test.cell"}, {"name": "c4", "x": 50, "y": 50, "symbol": "test.cell"}]},
  "test.piece": {"frames": 4, "look": {"shape": "rect", "origin": "centre", "w": 50, "h": 50}},
  "test.bigpiece": {"frames": 4, "look": {"shape": "rect", "origin": "centre", "w": 150, "h": 150}},
  "test.host": {"frames": 3, "children": [{"name": "slide", "on": 2, "symbol": "test.slide"}]},
  "test.host2": {"frames": 3, "children": [{"name": "slide", "on": 2, "symbol": "test.slide2"}]},
  "test.keep": {"children": [
    {"name": "d1", "x": -60, "y": 0, "symbol": "level1.dial3"},
    {"name": "d2", "x": 60, "y": 0, "symbol": "level1.dial3"}]},
  "test.buttons": {"children": [
    {"name": "box", "symbol": {"children": [
      {"name": "r1", "x": -180, "y": 0, "symbol": "level1.dial4"},
      {"name": "r2", "x": -60, "y": 0, "symbol": "level1.dial4"},
      {"name": "r3", "x": 60, "y": 0, "symbol": {"look": {"shape": "rect", "origin": "centre", "w": 80, "h": 80}}},
      {"name": "r4", "x": 180, "y": 0, "symbol": {"look": {"shape": "rect", "origin": "centre", "w": 80, "h": 80}}}]}}]},
  "test.tile4": {"frames": 4, "look": {"shape": "rect", "origin": "centre", "w": 90, "h": 90}},
  "test.swap4": {"children": [
    {"name": "t1", "x": -180, "y": 0, "symbol": "test.tile4"},
    {"name": "t2", "x": -60, "y": 0, "symbol": "test.tile4"},
    {"name": "t3", "x": 60, "y": 0, "symbol": "test.tile4"},
    {"name": "t4", "x": 180, "y": 0, "symbol": "test.tile4"}]},
  "test.ordered": {"children": [
    {"name": "t1", "x": -180, "y": 0, "symbol": "test.tile4"},
    {"name": "t2", "x": -60, "y": 0, "symbol": "test.tile4"},
    {"name": "t3", "x": 60, "y": 0, "symbol": "test.tile4"},
    {"name": "t4", "x": 180, "y": 0, "symbol": "test.tile4"}]}
}})";

FlagRef ph(int n) { return {"ph", n}; }

// Members that only these tests use, for the options level 1 does not need.
void registerTestMembers(rt::Registry& reg) {
    DialLock::Row keep;  // mode C, follow-up kept alive after the view
    keep.symbol = "test.keep";
    keep.prefix = "d";
    keep.dials = 2;
    keep.frames = 3;
    keep.target = {2, 2};
    keep.mode = DialLock::Mode::C;
    keep.outcome.gate = levels::FlagRef("ph", 1);
    keep.outcome.solvedFlag = ph(2);
    keep.outcome.solveDelayMs = 300;
    keep.outcome.outlives = Outlives::FollowUp;
    keep.outcome.followUp = {act::op("kept"), act::jump("back")};
    reg.add(keep.symbol, [keep] { return std::make_shared<DialLock>(keep); });

    DialLock::Row buttons;  // mode B, dials in a container turned by buttons, flag at the solve, latch
    buttons.symbol = "test.buttons";
    buttons.prefix = "r";
    buttons.dials = 2;
    buttons.frames = 4;
    buttons.target = {3, 3};
    buttons.container = "box";
    buttons.buttons = {"r3", "r4"};
    buttons.mode = DialLock::Mode::B;
    buttons.outcome.solvedFlag = ph(3);
    buttons.outcome.flagAtSolve = true;
    buttons.outcome.latch = true;
    buttons.outcome.solveDelayMs = 200;
    buttons.outcome.followUp = {act::op("kept"), act::jump("back")};
    reg.add(buttons.symbol, [buttons] { return std::make_shared<DialLock>(buttons); });

    TileSwap::Row swap4;  // shuffled, reveal phase, pick delay, look-alike corners, nothing dies with the view
    swap4.symbol = "test.swap4";
    swap4.prefix = "t";
    swap4.tiles = 4;
    swap4.pieces = 4;
    swap4.shuffled = true;
    swap4.reveal = true;
    swap4.pickDelayMs = 100;
    swap4.target = {{1, 4}, {2}, {3}, {1, 4}};
    swap4.testDelayMs = 200;
    swap4.unwireAtSolve = false;
    swap4.outcome.gate = levels::FlagRef("ph", 5);
    swap4.outcome.solvedFlag = ph(6);
    swap4.outcome.solveDelayMs = 200;
    swap4.outcome.outlives = Outlives::Everything;
    swap4.outcome.followUp = {act::jump("back")};
    reg.add(swap4.symbol, [swap4] { return std::make_shared<TileSwap>(swap4); });

    TileSwap::Row ordered;  // shuffled start shown at arming, gate read at an immediate test
    ordered.symbol = "test.ordered";
    ordered.prefix = "t";
    ordered.tiles = 4;
    ordered.pieces = 4;
    ordered.shuffled = true;
    ordered.startAtArming = true;
    ordered.armDelayMs = 1;
    ordered.target = {{1}, {2}, {3}, {4}};
    ordered.gateAt = TileSwap::GateRead::AtTest;
    ordered.outcome.gate = levels::FlagRef("ph", 7);
    ordered.outcome.solvedFlag = ph(8);
    ordered.outcome.solveDelayMs = 300;
    reg.add(ordered.symbol, [ordered] { return std::make_shared<TileSwap>(ordered); });

    // a picture of four pieces on a 2 by 2 grid, frame 5 the hole; solved, the flag at once and
    // its host to frame 3 later, also once the view is left
    SlidePicture::Row slide{.symbol = "test.slide",
                            .prefix = "c",
                            .cells = 4,
                            .hole = 5,
                            .start = {4, 3, 2, 1},
                            .target = {1, 2, 3, 4},
                            .hit = "hit",
                            .piece = "test.piece",
                            .move = "moveDragFun",
                            .up = "stopDragFun"};
    slide.outcome.solvedFlag = ph(20);
    slide.outcome.flagAtSolve = true;
    slide.outcome.solveDelayMs = 400;
    slide.outcome.outlives = Outlives::FollowUp;
    slide.outcome.followUp = {act::frame("^", 3)};
    reg.add(slide.symbol, [slide] { return std::make_shared<SlidePicture>(slide); });
    // the same with a piece too big for the grid: it can touch two cells' parts at once
    SlidePicture::Row big = slide;
    big.symbol = "test.slide2";
    big.piece = "test.bigpiece";
    reg.add(big.symbol, [big] { return std::make_shared<SlidePicture>(big); });
}

class Games : public ::testing::Test {
protected:
    void SetUp() override {
        keptFollowUps = 0;
        savedRandom_ = nature::randomNumber::source();
        h = std::make_unique<play::Harness>(fixtures::strict([](rt::Registry& r) {
            r.add<TestScene>("games");
            registerTestMembers(r);
        }));
        shell::loadLayout(h->rt().library, GAME_LAYOUT_DIR, "level1");  // the members' boards and dials
        h->rt().library.loadText(kLayout, "test layout");
        h->game().playAs(2, "games");
        fixtures::enterLevel(*h, 2);
        scene = dynamic_cast<TestScene*>(levels::LevelScene::current());
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override {
        h.reset();
        nature::randomNumber::source() = savedRandom_;
    }

    int ads() const { return h->ads.count("cache interstitial") + h->ads.count("show interstitial"); }
    void enter(const std::string& view) { scene->jumpTo(view); }
    bool ph(int n) { return scene->flag("ph", n); }
    rt::ClipPtr game(const std::string& inst) { return std::dynamic_pointer_cast<rt::Clip>(scene->find(inst)); }
    int frame(const std::string& inst, const std::string& part) {
        auto g = game(inst);
        if (!g) return 0;
        rt::ObjPtr o = g;
        std::stringstream ss(part);
        for (std::string p; std::getline(ss, p, '.');) o = o ? o->find(p) : nullptr;
        auto c = std::dynamic_pointer_cast<rt::Clip>(o);
        return c ? c->currentFrame() : 0;
    }
    void press(const std::string& inst, const std::string& part) {
        std::string err;
        ASSERT_TRUE(h->tap(inst + "." + part, &err)) << err;
    }

    std::unique_ptr<play::Harness> h;
    TestScene* scene = nullptr;

private:
    std::function<double()> savedRandom_;
};

// ---- level 1's members ----

struct Member {
    const char* inst;
    const char* view;
    bool tiles;
    int frames;
    std::vector<int> target;          // dial frames, or the piece of each tile
    std::vector<int> gates;           // ph flags
    int solved;                       // ph flag
    const char* back;                 // view of the follow-up
    bool moves;                       // calls moveinventory
    std::vector<std::string> atMove;  // flags set when it does
    double arm, test, followUp;
};

const Member kMembers[] = {
    {"puzzle", "s8", true, 5, {2, 4, 1, 3, 5}, {8}, 9, "s7", true, {"mi3", "ph9"}, 100, 200, 300},
    {"puzz", "s13", false, 3, {2, 1, 3}, {10}, 11, "s5", false, {}, 300, 0, 500},
    {"puz", "s14", false, 3, {2, 1, 3}, {12}, 13, "s15", false, {}, 300, 0, 500},
    {"puzzl", "s44", false, 3, {3, 2, 2, 3}, {78, 79, 80, 81}, 82, "s43", false, {}, 300, 0, 500},
    {"pu", "s48", false, 3, {3, 1, 2}, {83}, 84, "s47", true, {"ph84"}, 300, 0, 500},
    {"puzzlenum", "s50", false, 4, {2, 3, 4, 1}, {85}, 86, "s49", true, {"mi43", "ph86"}, 300, 0, 500},
};

class Level1Member : public Games, public ::testing::WithParamInterface<Member> {
protected:
    const Member& m() const { return GetParam(); }
    std::string part(int k) const { return (m().tiles ? "s" : "p") + std::to_string(k); }
    int at(int k) { return frame(m().inst, part(k)); }
    int count() const { return static_cast<int>(m().target.size()); }
    void gates(bool on, bool lastToo = true) {
        for (size_t i = 0; i < m().gates.size(); ++i)
            scene->flag("ph", m().gates[i]) = on && (lastToo || i + 1 < m().gates.size());
    }
    void enterArmed() {
        enter(m().view);
        h->wait(m().arm);
    }
    // Presses until the game shows `want`; dials in `order` (default 1..N) first.
    void arrange(const std::vector<int>& want, std::vector<int> order = {}) {
        if (m().tiles) {
            for (int i = 1; i <= count(); ++i) {
                if (at(i) == want[static_cast<size_t>(i - 1)]) continue;
                for (int j = i + 1; j <= count(); ++j)
                    if (at(j) == want[static_cast<size_t>(i - 1)]) {
                        press(m().inst, part(i));
                        press(m().inst, part(j));
                        break;
                    }
            }
        } else {
            for (int k = 1; k <= count(); ++k)
                if (std::find(order.begin(), order.end(), k) == order.end()) order.push_back(k);
            for (int k : order) {
                int n = (want[static_cast<size_t>(k - 1)] - at(k) + m().frames) % m().frames;
                for (int i = 0; i < n; ++i) press(m().inst, part(k));
            }
        }
        for (int k = 1; k <= count(); ++k) ASSERT_EQ(at(k), want[static_cast<size_t>(k - 1)]) << part(k);
    }
    void expectUnsolved(int adsBefore) {
        h->wait(2000);
        EXPECT_EQ(ads(), adsBefore);
        EXPECT_FALSE(ph(m().solved));
        EXPECT_TRUE(scene->moves.empty());
        EXPECT_EQ(h->view(), m().view);
    }
};

TEST_P(Level1Member, SolvedOnceByItsTarget) {
    gates(true);
    enterArmed();
    int ads0 = ads();
    arrange(m().target);
    if (m().tiles) {
        press(m().inst, part(count()));  // a pick within the test delay: a second passing test
        EXPECT_EQ(ads(), ads0);
        h->wait(m().test);
    }
    EXPECT_EQ(ads(), ads0 + 1);
    EXPECT_TRUE(std::static_pointer_cast<minigames::MiniGame>(game(m().inst))->solved());
    // after the solve nothing answers
    for (int k = 1; k <= count(); ++k) {
        for (int i = 0; i < m().frames; ++i) press(m().inst, part(k));
        EXPECT_EQ(at(k), m().target[static_cast<size_t>(k - 1)]);
    }
    h->wait(m().followUp - 1);
    EXPECT_FALSE(ph(m().solved));
    EXPECT_EQ(h->view(), m().view);
    h->wait(1);
    EXPECT_TRUE(ph(m().solved));
    EXPECT_EQ(h->view(), m().back);
    ASSERT_EQ(scene->moves.size(), m().moves ? 1u : 0u);
    for (auto& f : m().atMove)
        EXPECT_NE(std::find(scene->moves[0].begin(), scene->moves[0].end(), f), scene->moves[0].end()) << f;
    h->wait(2000);
    EXPECT_EQ(ads(), ads0 + 1);
    EXPECT_EQ(scene->moves.size(), m().moves ? 1u : 0u);
}

TEST_P(Level1Member, PressesBeforeArmingDoNothing) {
    gates(true);
    enter(m().view);
    h->wait(m().arm - 1);
    press(m().inst, part(1));
    press(m().inst, part(2));
    EXPECT_EQ(at(1), 1);
    EXPECT_EQ(at(2), m().tiles ? 2 : 1);
    h->wait(1);
    press(m().inst, part(1));
    press(m().inst, part(2));
    EXPECT_EQ(at(1), 2);
    EXPECT_EQ(at(2), m().tiles ? 1 : 2);
}

TEST_P(Level1Member, LeftViewDropsItsPendingFollowUp) {
    gates(true);
    enterArmed();
    int ads0 = ads();
    arrange(m().target);
    h->wait(m().test);  // solved, follow-up pending
    EXPECT_EQ(ads(), ads0 + 1);
    enter("away");
    h->wait(2000);
    EXPECT_FALSE(ph(m().solved));
    EXPECT_TRUE(scene->moves.empty());
    EXPECT_EQ(h->view(), "away");
    // a later entry starts over and can be solved again
    enter(m().view);
    for (int k = 1; k <= count(); ++k) EXPECT_EQ(at(k), m().tiles ? k : 1);
    h->wait(m().arm);
    arrange(m().target);
    h->wait(m().test + m().followUp);
    EXPECT_EQ(ads(), ads0 + 2);
    EXPECT_TRUE(ph(m().solved));
    EXPECT_EQ(h->view(), m().back);
}

TEST_P(Level1Member, WrongArrangementsDoNotSolve) {
    gates(true);
    int ads0 = ads();
    for (int k = 1; k <= count() - (m().tiles ? 1 : 0); ++k) {
        std::vector<int> wrong = m().target;
        auto i = static_cast<size_t>(k - 1);
        if (m().tiles) std::swap(wrong[i], wrong[i + 1]);
        else wrong[i] = wrong[i] % m().frames + 1;
        enter("away");
        enterArmed();
        arrange(wrong, {k});  // the wrong dial first: no passing arrangement on the way
        expectUnsolved(ads0);
    }
}

TEST_P(Level1Member, GateUnsetBlocksTheSolve) {
    gates(true, false);  // every gate but the last
    enterArmed();
    int ads0 = ads();
    arrange(m().target);
    expectUnsolved(ads0);
    gates(true);
    expectUnsolved(ads0);  // setting the gate tests nothing by itself
    if (m().tiles) {
        press(m().inst, part(1));  // any press now: a pick
        h->wait(m().test);
    } else {
        for (int i = 0; i < m().frames; ++i) press(m().inst, part(1));  // a full turn
    }
    EXPECT_EQ(ads(), ads0 + 1);
    h->wait(m().followUp);
    EXPECT_TRUE(ph(m().solved));
    EXPECT_EQ(h->view(), m().back);
}

INSTANTIATE_TEST_SUITE_P(Level1, Level1Member, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<Member>& i) { return std::string(i.param.inst); });

// ---- level 1's tile swap beyond the shared cases ----

TEST_F(Games, TileSwapTestsDieWithTheViewAndReadTheGateAtThePress) {
    enter("s8");
    h->wait(100);
    int ads0 = ads();
    // the same tile twice changes nothing
    press("puzzle", "s3");
    press("puzzle", "s3");
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(frame("puzzle", "s" + std::to_string(k)), k);
    // on target without the gate; the gate set before the test is too late for that press
    for (auto [a, b] : {std::pair{"s1", "s2"}, {"s2", "s4"}, {"s3", "s4"}}) {
        press("puzzle", a);
        press("puzzle", b);
    }
    const std::vector<int> target = {2, 4, 1, 3, 5};
    for (int k = 1; k <= 5; ++k)
        ASSERT_EQ(frame("puzzle", "s" + std::to_string(k)), target[static_cast<size_t>(k - 1)]);
    scene->flag("ph", 8) = true;
    h->wait(1000);
    EXPECT_EQ(ads(), ads0);
    // a test pending when the view is left does nothing
    press("puzzle", "s5");
    enter("away");
    h->wait(1000);
    EXPECT_EQ(ads(), ads0);
    EXPECT_FALSE(ph(9));
    EXPECT_EQ(h->view(), "away");
}

// ---- options of the kinds that later levels use ----

TEST_F(Games, KeptFollowUpOutlivesTheViewButNotTheScene) {
    scene->flag("ph", 1) = true;
    enter("k1");
    h->wait(99);
    press("keep", "d1");
    EXPECT_EQ(frame("keep", "d1"), 1);  // mode C arms after 100 ms
    h->wait(1);
    press("keep", "d1");
    press("keep", "d2");
    EXPECT_EQ(ads(), 1);
    enter("away");
    h->wait(300);
    EXPECT_TRUE(ph(2));
    EXPECT_EQ(keptFollowUps, 1);
    EXPECT_EQ(h->view(), "back");

    // solved again, then the level screen is left: the scene's end drops even a kept step
    enter("k1");
    h->wait(100);
    press("keep", "d1");
    press("keep", "d2");
    EXPECT_EQ(ads(), 2);
    auto held = scene->shared_from_this();
    h->root().gotoAndStop("levelpage");
    h->wait(1000);
    EXPECT_EQ(keptFollowUps, 1);
}

TEST_F(Games, ButtonsTurnTheirDialsModeBSolvesAgainAndLatchHolds) {
    enter("k2");
    press("buttons", "box.r1");  // the dials themselves do not answer
    EXPECT_EQ(frame("buttons", "box.r1"), 1);
    for (int i = 0; i < 2; ++i) press("buttons", "box.r3");
    for (int i = 0; i < 2; ++i) press("buttons", "box.r4");
    EXPECT_EQ(ads(), 1);
    EXPECT_TRUE(ph(3));                                      // written at the solve
    for (int i = 0; i < 4; ++i) press("buttons", "box.r4");  // still armed: a second solve
    EXPECT_EQ(ads(), 2);
    h->wait(200);
    EXPECT_EQ(h->view(), "back");
    EXPECT_EQ(keptFollowUps, 1);  // the second follow-up found its view gone
    enter("k2");
    press("buttons", "box.r3");  // latched: the solved flag is set
    EXPECT_EQ(frame("buttons", "box.r1"), 1);
}

TEST_F(Games, RevealPickDelayAndLookAlikePieces) {
    nature::randomNumber::source() = [] { return 0.99; };  // draws 4, 3, 2, 1
    scene->flag("ph", 5) = true;
    enter("k3");
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(frame("swap4", "t" + std::to_string(k)), 1);
    press("swap4", "t1");
    press("swap4", "t1");  // turned: no further press until every tile is
    EXPECT_EQ(frame("swap4", "t1"), 4);
    for (const char* t : {"t2", "t3", "t4"}) press("swap4", t);
    EXPECT_EQ(frame("swap4", "t2"), 3);
    EXPECT_EQ(frame("swap4", "t4"), 1);
    h->wait(200);
    // a second press within the pick delay takes over the pick
    press("swap4", "t2");
    press("swap4", "t3");
    EXPECT_EQ(frame("swap4", "t2"), 3);
    h->wait(100);
    press("swap4", "t2");
    EXPECT_EQ(frame("swap4", "t2"), 2);
    EXPECT_EQ(frame("swap4", "t3"), 3);
    // corners show 4 and 1: either corner piece passes; nothing of this member dies with its view
    enter("away");
    h->wait(200);
    EXPECT_EQ(ads(), 1);
    h->wait(200);
    EXPECT_TRUE(ph(6));
    EXPECT_EQ(h->view(), "back");
}

TEST_F(Games, ShuffledStartShownAtArmingAndGateReadAtTheTest) {
    nature::randomNumber::source() = [] { return 0.0; };  // draws 1, 2, 3, 4: already in order
    enter("k4");
    EXPECT_EQ(frame("ordered", "t4"), 1);
    h->wait(1);
    EXPECT_EQ(frame("ordered", "t4"), 4);
    press("ordered", "t1");
    EXPECT_EQ(ads(), 0);
    scene->flag("ph", 7) = true;
    press("ordered", "t1");  // clears the pick; the arrangement passes with the gate set
    EXPECT_EQ(ads(), 1);
    press("ordered", "t1");
    press("ordered", "t2");
    EXPECT_EQ(frame("ordered", "t1"), 1);  // unwired at the solve
    h->wait(300);
    EXPECT_TRUE(ph(8));
}

// ---- the slide picture ----

class Slide : public Games {
protected:
    // Into `view`, its host sent to the frame that shows the game.
    void show(const std::string& view) {
        enter(view);
        host = game("host");
        ASSERT_TRUE(host);
        host->gotoAndStop(2);
        slide = std::dynamic_pointer_cast<SlidePicture>(host->find("slide"));
        ASSERT_TRUE(slide);
    }
    std::vector<int> cells() const {
        std::vector<int> v;
        for (int k = 1; k <= 4; ++k) v.push_back(slide->cell(k));
        return v;
    }
    rt::Point centre(int k) const { return slide->find("c" + std::to_string(k))->stageBounds().centre(); }
    // The pointer pressed on cell k, then moved in steps of at most `step` through the points.
    void drag(int k, std::vector<rt::Point> through, double step = 5, bool release = true) {
        std::string err;
        ASSERT_TRUE(h->down("slide.c" + std::to_string(k), &err)) << err;
        for (rt::Point to : through) {
            rt::Point at = h->rt().stage.pointer();
            int n =
                std::max(1, static_cast<int>(std::ceil(std::max(std::abs(to.x - at.x), std::abs(to.y - at.y)) / step)));
            for (int i = 1; i <= n; ++i) h->move(at.x + (to.x - at.x) * i / n, at.y + (to.y - at.y) * i / n);
        }
        if (release) h->up();
    }

    rt::ClipPtr host;
    std::shared_ptr<SlidePicture> slide;
};

TEST_F(Slide, PathsThroughTheCells) {
    struct Case {
        const char* what;
        int lift;
        std::vector<int> through;  // cells whose centres the pointer passes, in order
        std::vector<int> after;
    } cases[] = {
        {"none: the piece back where it was", 1, {}, {4, 3, 2, 1}},
        {"one neighbour: the two swap", 1, {2}, {3, 4, 2, 1}},
        {"back over the cell just passed: undone", 1, {2, 1}, {4, 3, 2, 1}},
        {"a longer path: the pieces passed shift back", 1, {2, 4}, {3, 1, 2, 4}},
        {"diagonally, past no cell", 3, {2}, {4, 2, 3, 1}},
    };
    for (const Case& c : cases) {
        show("k5");
        std::vector<rt::Point> points;
        for (int k : c.through) points.push_back(centre(k));
        drag(c.lift, points);
        EXPECT_EQ(cells(), c.after) << c.what;
        EXPECT_EQ(slide->hole(), 0) << c.what;
        EXPECT_EQ(slide->children().size(), 4u) << c.what << ": the lifted piece is gone";
        EXPECT_EQ(h->rt().stage.dragging(), nullptr) << c.what;
        enter("away");
    }
    EXPECT_FALSE(ph(20));
    EXPECT_EQ(ads(), 0);
}

TEST_F(Slide, APieceTouchingTwoCellsMovesTheLowerNumbered) {
    show("k6");
    // cell 1's piece lifted; a diagonal step brings it onto the parts of cells 2 and 3 at once
    drag(1, {{centre(1).x + 6, centre(1).y + 6}}, 2, false);
    EXPECT_EQ(slide->hole(), 2);
    EXPECT_EQ(cells(), (std::vector<int>{3, 5, 2, 1}));
    h->up();
    EXPECT_EQ(cells(), (std::vector<int>{3, 4, 2, 1}));
}

TEST_F(Slide, SolvedAtTheReleaseThatMakesThePictureItsHostOpensLater) {
    show("k5");
    drag(1, {centre(2), centre(4)});  // 3 1 2 4
    drag(2, {centre(1)});             // 1 3 2 4
    EXPECT_EQ(ads(), 0);
    drag(3, {centre(2)});  // 1 2 3 4
    EXPECT_EQ(cells(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(ph(20));
    EXPECT_EQ(ads(), 1);
    drag(1, {centre(2)});  // the cells answer no more
    EXPECT_EQ(cells(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ads(), 1);
    // left at once: 400 ms later the host that held it opens all the same (nothing else holds
    // it then), not the new one
    int opened = 0;
    host->addFrameScript(3, [&opened] { ++opened; });
    std::weak_ptr<rt::Clip> held = host;
    host.reset();
    slide.reset();
    enter("away");
    show("k5");
    EXPECT_EQ(cells(), (std::vector<int>{4, 3, 2, 1}));  // a new entry starts over
    h->wait(399);
    EXPECT_EQ(opened, 0);
    h->wait(1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(host->currentFrame(), 2);
    EXPECT_TRUE(held.expired());
}

TEST_F(Slide, AMoveFindsTheCellsWhereTheyAreNow) {
    show("k5");
    drag(1, {{centre(1).x + 1, centre(1).y}}, 5, false);  // lifted, the cells looked at once
    ASSERT_EQ(slide->hole(), 1);
    // the picture moves one cell to the left under the carried piece: cell 2 now lies there
    rt::Point at = h->rt().stage.pointer();
    host->setX(host->x() - (centre(2).x - centre(1).x));
    ASSERT_NEAR(centre(2).x, at.x - 1, 1);
    h->move(at.x, at.y + 1);
    EXPECT_EQ(slide->hole(), 2);
    h->up();
    EXPECT_EQ(cells(), (std::vector<int>{3, 4, 2, 1}));
}

TEST_F(Slide, ALostPointerDropsThePieceIntoTheHole) {
    show("k5");
    drag(1, {centre(2)}, 5, false);
    EXPECT_EQ(slide->hole(), 2);
    h->rt().stage.pointerCancel();
    EXPECT_EQ(cells(), (std::vector<int>{3, 4, 2, 1}));
    EXPECT_EQ(slide->hole(), 0);
    EXPECT_EQ(h->rt().stage.dragging(), nullptr);
    drag(2, {centre(1)});  // and the next drag plays on
    EXPECT_EQ(cells(), (std::vector<int>{4, 3, 2, 1}));
}

}  // namespace
