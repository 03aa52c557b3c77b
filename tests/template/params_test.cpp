// The template's parameters on a small level of their own, each given otherwise than levels 2
// to 5 leave it: two rooms with arrows between them and a parent per close-up, controls where
// use targets answer a click and all else a press, a back button of its own name, a strip whose
// pick-ups carry a suffix and whose store shows a blocker, the alpha mark, a panel named on its
// row whose inner clip answers a press, a level start that hides its blockers on every entry
// and `ophide` once, and a completion of the level's own steps. (Levels 2 and 3, which leave
// every one out, keep their suites.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shell/template_play.h"
#include "levels/template/template.h"

namespace {

using namespace levels;
namespace R = levels::restore;

const FlagFamily t{"t", {{1, 2}}};
const FlagFamily u{"u", {{1, 2}}};

StripParams strip() {
    return {.strip = "store",
            .slots = 30,
            .pages = 5,
            .iconPrefix = "obj",
            .items = {{1, 2}},
            .nextBlock = "nb",
            .prevBlock = "pb",
            .nextRule = NextRule::LastPageOff,
            .startAlpha = 0.58,
            .pickupPrefix = "sobj",
            .pickupSuffix = "_mc",
            .takenFamily = "t",
            .compaction = Compaction::BeforeAllocation,
            .placingBlocker = "stop"};
}

SelectionParams selection() {
    SelectionParams p;
    p.mark = SelectionParams::Mark::Alpha;
    p.attemptDrops = true;
    p.heldFamily = "";
    return p;
}

PanelParams panels() {
    return {.panel = "pan{n}_mc",
            .close = "close{n}_mc",
            .cover = "cover",
            .place = rt::Point{500, 300},
            .motion = PanelParams::Motion::Slide,
            .from = rt::Point{500, 1500},
            .slideMs = 500,
            .openFlag = "p3",
            .openCount = "pval",
            .ophide = true,
            .closeShowsIcon = true};
}

Controls controls() {
    Controls c;
    c.area = rt::Ev::Click;
    return c;
}

ClipBook book() {
    ClipBook b;
    // a lid opened by a press; open, it shows its use target
    b.clips.push_back(
        {.symbol = "probe.box",
         .frames = {step(2, {R::useTarget("hitstobj1")})},
         .areas = {{.area = "lid", .frame = 1, .control = Control::Action, .chain = {now({act::frame(2)})}}}});
    b.clips.push_back({.symbol = "probe.knob"});
    return b;
}

const TemplateTables kTables = {
    .level = 8,
    .scene = "params",
    .hotspots = 2,
    .items = 2,
    .views = {{.label = "r1", .kind = ViewKind::Room},
              {.label = "r2", .kind = ViewKind::Room},
              {.label = "c1", .parent = "r2"},
              {.label = "c2", .parent = "r1"}},
    .nav = {{.room = "r1", .hit = 1, .opens = "c2"}, {.room = "r2", .hit = 2, .opens = "c1"}},
    .restore = {{"c1", R::pickup("sobj1_mc")}},
    .uses = {{.item = 1, .target = 1, .consume = Consume::First, .effects = {act::set(u(1))}}},
    .panels = {{.panel = 1,
                .item = 2,
                .name = "pan_mc",
                .closeName = "close_mc",
                .inner = "knob",
                .control = Control::Action,
                .press = {now({act::set(u(2))})}}},
    .clips = book(),
    .flags = {t, u},
    .completion = "finalfun",
    .rooms = {{.label = "r1", .startfun = "hitfun"}, {.label = "r2", .startfun = "hitfun1"}},
    .arrows = {{.name = "fwd", .room = "r1", .to = "r2", .handler = "forwfun"},
               {.name = "bwd", .room = "r2", .to = "r1", .handler = "prevfun"}},
    .controls = controls(),
    .backButton = "bck",
    .backHandler = "previousFrame",
    .strip = strip(),
    .selection = selection(),
    .panelParams = panels(),
    .useParams = {.prefix = "hitstobj", .maxTarget = 1},
    .start = {.hides = {"stop", "cover"}, .ophideOnce = true, .pageButtonsOff = true},
    .finish = {now({act::hide("store"), act::ad()}),
               after(100, {act::hideOptions(), act::incFunc(), act::scoreFunc(8)}),
               after(300, {act::screen("escapepage")})},
};

std::string box(int w, int h) {
    return R"({"look": {"w": )" + std::to_string(w) + R"(, "h": )" + std::to_string(h) + "}}";
}

std::string child(const std::string& name, const std::string& on, int x, int y, const std::string& symbol,
                  bool shown = true) {
    std::string c = R"({"name": ")" + name + R"(", "x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y);
    if (!on.empty()) c += R"(, "on": )" + on;
    if (!shown) c += R"(, "visible": false)";
    return c + R"(, "symbol": )" + symbol + "}";
}

// Two rooms, a close-up of each, the strip of 30 slots, one panel, the cover and the blocker.
std::string layout() {
    std::string slots, icons;
    for (int k = 1; k <= 30; ++k) slots += child("pos" + std::to_string(k), "", 0, 84 * (k - 1), box(76, 76)) + ",";
    for (int n = 1; n <= 2; ++n) icons += child("obj" + std::to_string(n), "", 0, -500, box(70, 70)) + ",";
    icons.pop_back();
    return R"({"symbols": {
  "probe.knob": {"look": {"w": 80, "h": 80}},
  "probe.box": {"frames": 2, "look": {"w": 200, "h": 200}, "children": [)" +
           child("lid", "1", 0, 0, box(80, 80)) + "," + child("hitstobj1", "2", 0, 0, box(80, 80)) + R"(]},
  "params": {"frames": 4, "labels": {"r1": 1, "r2": 2, "c1": 3, "c2": 4},
    "look": {"w": 1180, "h": 680, "fill": "#303030"},
    "children": [)" +
           child("hit1", "1", 200, 200, box(100, 100)) + "," + child("fwd", "1", 900, 600, box(100, 50)) + "," +
           child("hit2", "2", 200, 200, box(100, 100)) + "," + child("bwd", "2", 100, 600, box(100, 50)) + "," +
           child("sobj1_mc", "3", 300, 300, box(60, 60)) + "," + child("box", "4", 300, 300, R"("probe.box")") + "," +
           child("bck", R"("3-4")", 100, 630, box(120, 50)) + "," +
           child("cover", "", 0, 0, R"({"look": {"w": 1080, "h": 680, "origin": "topleft"}})") + "," +
           child("store", "", 1130, 160,
                 R"({"mask": [-42, -40, 84, 416], "look": {"shape": "none"}, "children": [)" + slots + icons + "]}") +
           "," + child("prev_inv", "", 1130, 95, box(84, 34)) + "," + child("pb", "", 1130, 95, box(84, 34)) + "," +
           child("next_inv", "", 1130, 565, box(84, 34)) + "," + child("nb", "", 1130, 565, box(84, 34)) + "," +
           child("pan_mc", "", 500, 1500,
                 R"({"look": {"w": 400, "h": 300}, "children": [)" + child("close_mc", "", 150, -100, box(50, 50)) +
                     "," + child("knob", "", 0, 0, R"("probe.knob")") + "]}") +
           "," + child("stop", "", 0, 0, R"({"look": {"w": 1180, "h": 680, "origin": "topleft"}})", false) + R"(
    ]}
}})";
}

// The probe level in level 8's place.
struct Play : fixtures::TemplatePlay {
    Play()
        : TemplatePlay(8, fixtures::strict([](rt::Registry& r) { registerTemplateLevel(r, kTables); }),
                       [](play::Harness& h) {
                           h.rt().library.loadText(layout(), "probe");
                           h.game().playAs(8, "params");
                       }) {}
};

TEST(TemplateParams, TwoRoomsWithArrowsAndAParentPerCloseUp) {
    Play p;
    EXPECT_EQ(p.h.view(), "r1");
    p.tap("hit1");
    EXPECT_EQ(p.h.view(), "c2");
    EXPECT_EQ(p.s->backStack().stack(), std::vector<std::string>{"r1"});
    p.tap("bck");
    EXPECT_EQ(p.h.view(), "r1");
    p.tap("fwd");
    EXPECT_EQ(p.h.view(), "r2");
    p.tap("hit2");
    EXPECT_EQ(p.h.view(), "c1");
    p.tap("bck");
    EXPECT_EQ(p.h.view(), "r2");
    EXPECT_TRUE(p.s->backStack().stack().empty());
    p.tap("bwd");
    EXPECT_EQ(p.h.view(), "r1");
}

// Every entry of the first room hides the level's blockers; `ophide` only the first does, with
// the page buttons disabled at the strip's start alpha.
TEST(TemplateParams, TheLevelStartHidesItsBlockersOnEveryEntryAndOphideOnce) {
    Play p;
    EXPECT_FALSE(p.h.root().ophide()->visible());
    EXPECT_DOUBLE_EQ(p.s->child("next_inv")->alpha(), 0.58);
    EXPECT_DOUBLE_EQ(p.s->child("prev_inv")->alpha(), 0.58);
    EXPECT_TRUE(p.s->child("nb")->visible());
    p.s->child("stop")->setVisible(true);
    p.s->child("cover")->setVisible(true);
    p.h.root().ophide()->setVisible(true);
    p.s->jumpTo("r1");
    EXPECT_FALSE(p.s->child("stop")->visible());
    EXPECT_FALSE(p.s->child("cover")->visible());
    EXPECT_TRUE(p.h.root().ophide()->visible());
}

// A pick-up answers the press itself; a use target only the click; a clip's press area that
// names another control answers the press.
TEST(TemplateParams, UseTargetsAnswerAClickAndTheRestAPress) {
    Play p;
    p.tap("fwd");
    p.tap("hit2");
    p.down("sobj1_mc");
    EXPECT_TRUE(p.s->flagSet("t", 1));
    EXPECT_TRUE(p.s->strip().holds(1));
    EXPECT_FALSE(p.s->child("stop")->visible());
    p.release();
    p.tap("bck");
    p.tap("bwd");
    p.tap("hit1");
    p.down("lid");
    EXPECT_EQ(p.s->child<rt::Clip>("box")->currentFrame(), 2);
    p.release();
    p.tap("obj1");
    EXPECT_DOUBLE_EQ(p.s->strip().icon(1)->alpha(), 0.4);
    p.down("hitstobj1");
    EXPECT_FALSE(p.s->flagSet("u", 1));
    p.release();
    EXPECT_TRUE(p.s->flagSet("u", 1));
    EXPECT_FALSE(p.s->strip().holds(1));
    EXPECT_EQ(p.s->selection().selected(), 0);
}

// The panel of its row's own name opens from below with its counter at 1; its inner clip
// answers a press; the close shows the icon at full alpha with the item still selected.
TEST(TemplateParams, APanelOfItsOwnNameKeepsItsItemSelectedAcrossItsClose) {
    Play p;
    p.s->strip().addinventory(2);
    p.tap("obj2");
    auto pan = p.s->child("pan_mc");
    EXPECT_DOUBLE_EQ(pan->y(), 1500);
    EXPECT_EQ(p.s->counterValue("pval"), 1);
    EXPECT_TRUE(p.s->flagSet("p3"));
    EXPECT_TRUE(p.h.root().ophide()->visible());
    EXPECT_FALSE(p.s->strip().icon(2)->visible());
    p.h.wait(500);
    EXPECT_DOUBLE_EQ(pan->y(), 300);
    p.down("knob");
    EXPECT_TRUE(p.s->flagSet("u", 2));
    p.release();
    p.down("close_mc");
    EXPECT_EQ(p.s->counterValue("pval"), 0);
    EXPECT_FALSE(p.h.root().ophide()->visible());
    EXPECT_TRUE(p.s->strip().icon(2)->visible());
    EXPECT_DOUBLE_EQ(p.s->strip().icon(2)->alpha(), 1);
    EXPECT_EQ(p.s->selection().selected(), 2);
    p.release();
    p.h.wait(500);
    EXPECT_DOUBLE_EQ(pan->y(), 1500);
}

// The level's own completion: its steps in order after their delays, once however often it
// is called; the options button still shown until its step.
TEST(TemplateParams, ACompletionOfItsOwnStepsRunsOnce) {
    Play p;
    auto ads = [&] { return p.h.ads.count("show interstitial") + p.h.ads.count("cache interstitial"); };
    int before = ads();
    p.s->op("finalfun");
    EXPECT_FALSE(p.s->child("store")->visible());
    EXPECT_EQ(ads(), before + 1);
    p.h.wait(99);
    EXPECT_TRUE(p.h.root().options()->visible());
    p.s->op("finalfun");
    p.h.wait(1);
    EXPECT_FALSE(p.h.root().options()->visible());
    EXPECT_EQ(ads(), before + 1);
    p.h.wait(299);
    EXPECT_EQ(p.h.screen(), "addlevel");
    p.h.wait(1);
    EXPECT_EQ(p.h.screen(), "escapepage");
}

}  // namespace
