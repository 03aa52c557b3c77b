// Level 3's two item panels: the item whose icon opens each, and what its icon shows after the
// close, rows in order (every row that holds acts, so a later one overrides an earlier one; the
// removal row is once-guarded).
#include "levels/level3/level3.h"

namespace level3 {

using namespace levels;

namespace {

Act iconFrame(int item, int f) { return act::frame(f, "inventory.obj" + std::to_string(item)); }

const PanelRow kPanels[] = {
    // the pouch: open once untied; it goes once its quill has been taken
    {.panel = 1,
     .item = 1,
     .close = {{{off("temp", 20)}, {act::iconShow(1)}},
               {{on("open", 6)}, {iconFrame(1, 2)}},
               {{on("temp", 20), off("a", 5)}, {act::set({"a", 5}), act::removeItem(1)}}}},
    // the tome, read on its own place
    {.panel = 2,
     .item = 12,
     .close = {{{off("pr", 2)}, {act::iconShow(12)}}, {{on("open", 17)}, {iconFrame(12, 2)}}},
     .place = rt::Point{596.55, 360}},
};

}  // namespace

std::span<const PanelRow> panelTable() { return kPanels; }

}  // namespace level3
