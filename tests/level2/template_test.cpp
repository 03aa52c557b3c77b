// The scene template on a small level of its own, for what level 2 does not use: a drag
// tool's press before its selection, a panel that opens at its own place, a last view that
// pushes nothing and completes on every entry, a completion on the room after its hotspots are
// hidden, and a back button that hands out nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shell/fixtures.h"
#include "levels/common/template.h"

namespace {

using namespace levels;
namespace R = levels::restore;

// The numbers must match the frame labels in layout(): bg1 1, z1 2, z2 3, z9 4. As a passage, z9
// pushes nothing on the back stack when entered, unlike z1 and z2, whose back button returns to
// the room.
const ViewDef kViews[] = {{"bg1", 1, ViewKind::Room}, {"z1", 2}, {"z2", 3}, {"z9", 4, ViewKind::Passage}};

const NavRow kNav[] = {{.room = "bg1", .hit = 1, .opens = "z1"},
                       {.room = "bg1", .hit = 2, .opens = "z2"},
                       {.room = "bg1", .hit = 3, .opens = "z9"}};

// Rows run on entry to their view. z9 completes unconditionally, the room only once open 1 is set;
// the room's three hides stand before its ffn, so the hotspots are gone when the completion
// starts. ffn is not among kOps, so the template has to supply it.
const ViewRestore kRestore[] = {
    {"z1", R::pickup("thing1")},
    {"z1", R::pickup("thing2")},
    {"z9", R::op("ffn")},
    {"bg1", R::hide("hit1", Cond{on("open", 1)})},
    {"bg1", R::hide("hit2", Cond{on("open", 1)})},
    {"bg1", R::hide("hit3", Cond{on("open", 1)})},
    {"bg1", R::op("ffn", Cond{on("open", 1)})},
};

// the drag of item 2 notes whether the item was already selected when it ran
const RuleOp kOps[] = {{"dragf1", {{{!selected(2)}, {act::set({"open", 2})}}}}};
const IconDrag kDrags[] = {{.item = 2, .op = "dragf1"}};

const PanelRow kPanels[] = {{.panel = 1, .item = 1, .close = {{{}, {act::iconShow(1)}}}, .place = rt::Point{300, 200}}};

const FlagDecl kFlags[] = {{"open", {{1, 2}}}};
const char* const kCounters[] = {"count1"};

// The hotspot and item counts must agree with the hit1 to hit3 and obj1 to obj2 that layout()
// builds. The level number is 5 although Play registers and enters the scene as level2.
const TemplateTables kTables = {.level = 5,
                                .hotspots = 3,
                                .items = 2,
                                .views = kViews,
                                .nav = kNav,
                                .restore = kRestore,
                                .panels = kPanels,
                                .drags = kDrags,
                                .ops = kOps,
                                .flags = kFlags,
                                .counters = kCounters};

// Its drag tool of item 2 notes, at each press, whether the item was already selected.
struct Probe : TemplateScene {
    Probe() : TemplateScene(kTables) {}
    std::vector<bool> dragSawSelected;
    int wired = 0;

protected:
    // The listener goes on ahead of the icon's own selection, so a press reaches it while the
    // selection is still the old one. The base version is not called here and dragf1 from kDrags
    // runs all the same, so the table's drags do not depend on it.
    void wireDragTools() override {
        ++wired;
        strip().icon(2)->on(controls().icon, "dragf2",
                            [this](rt::Event&) { dragSawSelected.push_back(selection().selected() == 2); });
    }
};

// box(76, 76) gives {"look": {"w": 76, "h": 76}}; the two closing braces end the look and the
// symbol, so the result fits directly after a "symbol" key.
std::string box(int w, int h) {
    return R"({"look": {"w": )" + std::to_string(w) + R"(, "h": )" + std::to_string(h) + "}}";
}

// The scene's layout: a room with three hotspots, two close-ups and a passage, the strip, one panel.
std::string layout() {
    // Slots step down by 84: slot 1 at 0, slot 2 at 84, slot 30 at 2436. Icons wait hidden at y
    // -500 until their item is picked up.
    std::string slots, icons;
    for (int k = 1; k <= 30; ++k)
        slots += R"({"name": "pos)" + std::to_string(k) + R"(", "x": 0, "y": )" + std::to_string(84 * (k - 1)) +
                 R"(, "symbol": )" + box(76, 76) + "},";
    for (int n = 1; n <= 2; ++n)
        icons += R"({"name": "obj)" + std::to_string(n) + R"(", "x": 0, "y": -500, "visible": false, "symbol": )" +
                 box(70, 70) + "},";
    // Only the icons' trailing comma has to go, as JSON allows none before the closing bracket;
    // the one after the last slot separates it from the first icon.
    icons.pop_back();
    // The "on" values follow the views' frames: hotspots on 1, the two items on 2, the back button
    // on 2 to 4. The panel rests at y 1265, below the level's height of 680.
    return R"({"symbols": {
  "level2": {"frames": 4, "labels": {"bg1": 1, "z1": 2, "z2": 3, "z9": 4},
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
           box(50, 50) + R"(}]}}
    ]}
}})";
}

struct Play {
    // Built before the constructor body runs, with Probe registered under the name level2, so
    // entering level 2 makes this scene.
    play::Harness h{fixtures::strict([](rt::Registry& r) { r.add<Probe>("level2"); })};
    TemplateScene* s = nullptr;
    Play() {
        // The layout has to be in the library before enterLevel makes the scene, and the current
        // scene can be asked for only after that.
        h.rt().library.loadText(layout(), "probe");
        h.game().ownLayout("level2");
        fixtures::enterLevel(h, 2);
        s = fixtures::need(TemplateScene::current(), "the probe scene");
    }
    void tap(const std::string& name) {
        std::string why;
        EXPECT_TRUE(h.tap(name, &why)) << why;
        h.settle();
    }
};

TEST(Template, ADragToolsPressRunsBeforeItsSelection) {
    Play p;
    p.tap("hit1");
    p.tap("thing2");
    p.tap("thing1");
    ASSERT_TRUE(p.s->strip().holds(2));
    p.tap("obj2");
    EXPECT_TRUE(p.s->flagSet("open", 2));  // the drag saw the item not yet selected
    EXPECT_EQ(p.s->selection().selected(), 2);
    // an icon without a drag only selects
    p.s->flag("open", 2) = false;
    // With the flag cleared first, it could be true again only if this press ran dragf1.
    p.tap("obj1");
    EXPECT_FALSE(p.s->flagSet("open", 2));
    EXPECT_EQ(p.s->selection().selected(), 1);
}

TEST(Template, TheLevelStartWiresTheDragToolsOnceBeforeTheIconsSelection) {
    Play p;
    auto* probe = dynamic_cast<Probe*>(p.s);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(p.s->counterValue("count1"), 0);
    p.tap("hit1");
    p.tap("thing2");
    p.tap("obj2");
    // The first tap leaves item 2 selected, so the second press finds it selected: false, then
    // true.
    p.tap("obj2");
    EXPECT_EQ(probe->dragSawSelected, (std::vector<bool>{false, true}));
    // Going back enters the room a second time, which must not wire the tools again.
    p.tap("backbtn");
    EXPECT_EQ(probe->wired, 1);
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
    // The room is already showing and its rows run on entry, so the flag takes effect only after
    // another visit to z2 and back; hit2 is still there to be tapped.
    p.s->flag("open", 1) = true;
    p.tap("hit2");
    p.tap("backbtn");
    for (const char* hit : {"hit1", "hit2", "hit3"}) EXPECT_FALSE(p.s->child(hit)->visible()) << hit;
    EXPECT_FALSE(p.h.root().options()->visible());
    p.h.wait(500);
    EXPECT_EQ(p.h.screen(), "escapepage");
}

}  // namespace
