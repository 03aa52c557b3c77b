// The scene template on a small level of its own, for what the shipped levels do not use: a drag
// tool's press before its selection, a panel that opens at its own place, a last view that
// pushes nothing and completes on every entry, a completion on the room after its hotspots are
// hidden, a back button that hands out nothing, and a tilt opener that listens from the level
// start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shell/template_play.h"
#include "levels/template/template.h"

namespace {

using namespace levels;
namespace R = levels::restore;

const FlagFamily open{"open", {{1, 2}}};
const FlagRef tilted{"tilted"};

const std::vector<ViewRestore> kRestore = {
    {"z1", R::pickup("thing1")},       {"z1", R::pickup("thing2")},       {"z9", R::op("ffn")},
    {"bg1", R::hide("hit1", open(1))}, {"bg1", R::hide("hit2", open(1))}, {"bg1", R::hide("hit3", open(1))},
    {"bg1", R::op("ffn", open(1))},
};

// item 2 is a drag tool whose drag starts only while the item is not yet selected
const TemplateTables kTables = {
    .level = 2,
    .scene = "small",
    .hotspots = 3,
    .items = 2,
    .views = {{.label = "z9", .kind = ViewKind::Passage}},
    .nav = {{.hit = 1, .opens = "z1"}, {.hit = 2, .opens = "z2"}, {.hit = 3, .opens = "z9"}},
    .restore = kRestore,
    .panels = {{.panel = 1, .item = 1, .close = {{{}, {act::iconShow(1)}}}, .place = rt::Point{300, 200}}},
    .clips = ClipBook{},
    .flags = {open, single(tilted)},
    .counters = {"count1"},
    .drags = {{.item = 2,
               .press = "dragf1",
               .uses = {{.when = !selected(2),
                         .proxy = "tool",
                         .hit = "",
                         .move = "movefn1",
                         .up = "upfn1",
                         .tests = minigames::Touches::Row{.touches = {{.spot = "hit3"}}}}}}},
    // no clip's frame arms it: the scene does, at its level start
    .tilts = {{.handler = "tiltHandler", .atLeast = -0.5, .clip = "pan1_mc.lid", .latch = tilted, .openFrame = 2}},
    .completion = "ffn",
};

std::string box(int w, int h) {
    return R"({"look": {"w": )" + std::to_string(w) + R"(, "h": )" + std::to_string(h) + "}}";
}

// The scene's layout: a room with three hotspots, two close-ups and a passage, the strip, one panel.
std::string layout() {
    std::string slots, icons;
    for (int k = 1; k <= 30; ++k)
        slots += R"({"name": "pos)" + std::to_string(k) + R"(", "x": 0, "y": )" + std::to_string(84 * (k - 1)) +
                 R"(, "symbol": )" + box(76, 76) + "},";
    for (int n = 1; n <= 2; ++n)
        icons += R"({"name": "obj)" + std::to_string(n) + R"(", "x": 0, "y": -500, "visible": false, "symbol": )" +
                 box(70, 70) + "},";
    icons.pop_back();
    return R"({"symbols": {
  "small": {"frames": 4, "labels": {"bg1": 1, "z1": 2, "z2": 3, "z9": 4},
    "look": {"w": 1180, "h": 680, "fill": "#303030"},
    "children": [
      {"name": "hit1", "on": 1, "x": 200, "y": 200, "symbol": )" +
           box(100, 100) + R"(},
      {"name": "hit2", "on": 1, "x": 400, "y": 200, "symbol": )" +
           box(100, 100) + R"(},
      {"name": "hit3", "on": 1, "x": 600, "y": 200, "symbol": )" +
           box(100, 100) + R"(},
      {"name": "thing1", "on": 2, "x": 200, "y": 300, "symbol": )" +
           box(60, 60) + R"(},
      {"name": "thing2", "on": 2, "x": 400, "y": 300, "symbol": )" +
           box(60, 60) + R"(},
      {"name": "tool", "x": 500, "y": 500, "visible": false, "symbol": )" +
           box(40, 20) + R"(},
      {"name": "backbtn", "on": "2-4", "x": 100, "y": 600, "symbol": )" +
           box(120, 50) + R"(},
      {"name": "wholepanel", "x": 0, "y": 0, "symbol": {"look": {"w": 1080, "h": 680, "origin": "topleft"}}},
      {"name": "inventory", "x": 1130, "y": 160, "symbol": {"mask": [-42, -40, 84, 416], "look": {"shape": "none"},
        "children": [)" +
           slots + icons + R"(]}},
      {"name": "prev_inv", "x": 1130, "y": 95, "alpha": 0.5, "symbol": )" +
           box(84, 34) + R"(},
      {"name": "prev_hit", "x": 1130, "y": 95, "symbol": )" +
           box(84, 34) + R"(},
      {"name": "next_inv", "x": 1130, "y": 565, "alpha": 0.5, "symbol": )" +
           box(84, 34) + R"(},
      {"name": "next_hit", "x": 1130, "y": 565, "symbol": )" +
           box(84, 34) + R"(},
      {"name": "pan1_mc", "x": 633, "y": 1265, "symbol": {"look": {"w": 400, "h": 300},
        "children": [{"name": "close1_mc", "x": 150, "y": -100, "symbol": )" +
           box(50, 50) + R"(}, {"name": "lid", "symbol": {"frames": 2, "look": {"w": 100, "h": 50}}}]}}
    ]}
}})";
}

// The small level in level 2's place.
struct Play : fixtures::TemplatePlay {
    Play()
        : TemplatePlay(2, fixtures::strict([](rt::Registry& r) { registerTemplateLevel(r, kTables); }),
                       [](play::Harness& h) {
                           h.rt().library.loadText(layout(), "probe");
                           h.game().playAs(2, "small");
                       }) {}
};

// A press on the tool's icon starts its drag before the same press selects the item: the drag
// sees the item not yet selected; a later press, with the item selected, only selects. The
// room entered again wires nothing twice.
TEST(Template, ADragToolsPressRunsBeforeItsSelection) {
    Play p;
    EXPECT_EQ(p.s->counterValue("count1"), 0);
    p.tap("hit1");
    p.tap("thing2");
    p.tap("thing1");
    ASSERT_TRUE(p.s->strip().holds(2));
    auto* tool = fixtures::need(p.s->dragTool(2), "the tool");
    std::string why;
    ASSERT_TRUE(p.h.down("obj2", &why)) << why;
    EXPECT_TRUE(tool->dragging());
    EXPECT_EQ(p.s->selection().selected(), 2);
    p.h.up();
    EXPECT_FALSE(tool->dragging());
    ASSERT_TRUE(p.h.down("obj2", &why)) << why;
    EXPECT_FALSE(tool->dragging());
    p.h.up();
    p.tap("backbtn");
    p.tap("obj1");
    ASSERT_TRUE(p.h.down("obj2", &why)) << why;
    EXPECT_TRUE(tool->dragging());
    p.h.up();
    EXPECT_EQ(p.s->selection().selected(), 2);
}

TEST(Template, APanelOpensAtItsOwnPlaceAndParksAtTheTemplates) {
    Play p;
    p.tap("hit1");
    p.tap("thing1");
    p.tap("obj1");
    p.h.wait(500);
    auto pan = p.s->child("pan1_mc");
    EXPECT_DOUBLE_EQ(pan->x(), 300);
    EXPECT_DOUBLE_EQ(pan->y(), 200);
    p.tap("close1_mc");
    p.h.wait(500);
    EXPECT_DOUBLE_EQ(pan->x(), 633);
    EXPECT_DOUBLE_EQ(pan->y(), 1265);
    EXPECT_TRUE(p.s->strip().icon(1)->visible());
}

TEST(Template, ALastViewThatPushesNothingCompletesOnEntry) {
    Play p;
    int ads = p.h.ads.count("show interstitial") + p.h.ads.count("cache interstitial");
    p.tap("hit3");
    EXPECT_EQ(p.h.view(), "z9");
    EXPECT_TRUE(p.s->backStack().stack().empty());
    EXPECT_FALSE(p.h.root().options()->visible());
    EXPECT_EQ(p.h.ads.count("show interstitial") + p.h.ads.count("cache interstitial"), ads + 1);
    p.h.wait(500);
    EXPECT_EQ(p.h.screen(), "escapepage");
}

TEST(Template, TheRoomCanCompleteAfterHidingItsHotspotsAndTheBackButtonHandsOutNothing) {
    Play p;
    p.tap("hit2");
    p.tap("backbtn");
    EXPECT_EQ(p.h.view(), "bg1");
    EXPECT_EQ(p.s->strip().heldCount(), 0);
    EXPECT_TRUE(p.h.root().options()->visible());
    p.s->flag("open", 1) = true;
    p.tap("hit2");
    p.tap("backbtn");
    for (const char* hit : {"hit1", "hit2", "hit3"}) EXPECT_FALSE(p.s->child(hit)->visible()) << hit;
    EXPECT_FALSE(p.h.root().options()->visible());
    p.h.wait(500);
    EXPECT_EQ(p.h.screen(), "escapepage");
}

TEST(Template, ATiltOpenerNoFrameArmsListensFromTheLevelStart) {
    Play p;
    auto lid = std::dynamic_pointer_cast<rt::Clip>(levels::resolve(*p.s, "pan1_mc.lid"));
    ASSERT_TRUE(lid);
    p.h.tilt(-0.6, 0, 1);  // below the threshold
    EXPECT_EQ(lid->currentFrame(), 1);
    p.tap("hit2");
    p.tap("backbtn");  // the room again: nothing armed twice
    p.h.tilt(0, 0, 1);
    EXPECT_TRUE(p.s->flagSet(tilted));
    EXPECT_EQ(lid->currentFrame(), 2);
}

}  // namespace
