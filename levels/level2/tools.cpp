// Level 2's drag tools and the kinds they drive, and its tilt opener: the broom sweeping the
// grime of "z2", the rod stirring the jar in item 24's panel, the pouch in item 8's panel.
#include "levels/level2/level2.h"

namespace level2 {

using namespace levels;
using minigames::DragTool;
using minigames::Sweep;
using minigames::TiltOpener;
using minigames::ToolRubbing;

namespace {

// The grime's spots in their order: hit6, then hit5, hit4 with hit3, hit2 with hit1, the last
// three 200 ms after their touch; swept, it shows its loose tile.
Sweep::Row sweepRow() {
    return {.target = "dust",
            .steps = {{.spot = "hit6", .flag = {"s", 1}},
                      {.spot = "hit5", .flag = {"s", 6}, .delayMs = 200},
                      {.spot = "hit4", .hides = {"hit3"}, .flag = {"s", 7}, .delayMs = 200},
                      {.spot = "hit2", .hides = {"hit1"}, .flag = {"s", 8}, .delayMs = 200}},
            .latch = {"s", 11},
            .finalFrame = 5};
}

// The broom, item 17: it sweeps only on "z2", with its proxy `stick`.
DragTool::Row broomRow(Sweep* sweep) {
    return {.item = 17,
            .press = "dragf1",
            .uses = {{.when = shown("z2"), .proxy = "stick", .move = "movefn8", .up = "upfn8", .tests = sweep}}};
}

// The stir of the jar: every move counts, on the scene's `count4`; 10, 15 and 20 moves show the
// progress, and 50 ms after the twentieth the jar shows it stirred. The rod touching a lump or the
// rim ends the drag.
ToolRubbing::Row stirRow() {
    return {.target = "pan4_mc.cap",
            .progress = "loader_mc",
            .counter = "count4",
            .steps = {{.from = 10, .frame = 5}, {.from = 15, .frame = 7}, {.from = 20, .frame = 9}},
            .finalDelayMs = 50,
            .finalFrame = 4,
            .noGo = {"hit2", "hit3", "hit5"}};
}

// The rod, item 16: it stirs from any view, whether the jar's panel is open or parked.
DragTool::Row rodRow(ToolRubbing* stir) {
    return {.item = 16,
            .press = "dragf2",
            .uses = {{.proxy = "pan4_mc.cap.stick1", .move = "movefn2", .up = "upfn2", .tests = stir}}};
}

// The pouch: armed by its second frame; a reading of x -0.92 g or more turns its flap over 1 s
// and opens it.
TiltOpener::Row bagRow() {
    return {.handler = "updateHandler",
            .armOp = "armBag",
            .atLeast = -0.92,
            .clip = "pan6_mc.bag",
            .latch = {"accVar", 0},
            .turn = {.child = "bag1", .rotation = -26, .ms = 1000},
            .openFrame = 3};
}

}  // namespace

Level2::Level2()
    : TemplateScene(level2::tables()),
      sweep_(sweepRow()),
      broom_(*this, broomRow(&sweep_)),
      stir_(stirRow()),
      rod_(*this, rodRow(&stir_)),
      bag_(*this, bagRow()) {}

void Level2::wireDragTools() {
    broom_.wire();
    rod_.wire();
}

}  // namespace level2
