// Level 2's six item panels: the item whose icon opens each, and what its icon shows after the
// close, rows in order (every row that holds acts, so a later one overrides an earlier one; a
// removal row is once-guarded).
#include "levels/level2/level2.h"

namespace level2 {

using namespace levels;

namespace {

constexpr Term temp(int n) { return on("temp", n); }
constexpr Term open(int n) { return on("open", n); }
constexpr Term a(int n) { return on("a", n); }
Act frame(int item, int f) { return act::frame(f, "inventory.obj" + std::to_string(item)); }
Act mark(int k) { return act::show("inventory.obj14.r" + std::to_string(k)); }
Act guard(int n) { return act::set({"a", n}); }

const PanelRow kPanels[] = {
    // the tablet: a mark on the icon per filled socket, full on frame 2
    {.panel = 1,
     .item = 14,
     .close = {{{!temp(3)}, {act::iconShow(14)}},
               {{a(3), !temp(3)}, {mark(1)}},
               {{a(4), !temp(3)}, {mark(2)}},
               {{a(5), !temp(3)}, {mark(3)}},
               {{a(6), !temp(3)}, {mark(4)}},
               {{open(5), !temp(3)}, {frame(14, 2)}}}},
    // the flask
    {.panel = 2,
     .item = 4,
     .close = {{{!temp(11)}, {act::iconShow(4)}},
               {{open(7), !open(8)}, {frame(4, 2)}},
               {{open(8), !temp(11)}, {frame(4, 3)}},
               {{temp(11), !a(8)}, {guard(8), act::removeItem(4)}}}},
    // the lamp
    {.panel = 3,
     .item = 23,
     .close = {{{!temp(2)}, {act::iconShow(23)}},
               {{open(10), !open(11)}, {frame(23, 2)}},
               {{open(11), !temp(2)}, {frame(23, 3)}},
               {{temp(2), !a(12)}, {guard(12), act::removeItem(23)}}}},
    // the jar
    {.panel = 4,
     .item = 24,
     .close = {{{!temp(6)}, {act::iconShow(24)}},
               {{open(19), !open(21)}, {frame(24, 2)}},
               {{open(21), !temp(6)}, {frame(24, 4)}},
               {{temp(6), !a(16)}, {guard(16), act::removeItem(24)}}}},
    // the dish
    {.panel = 5,
     .item = 15,
     .close = {{{!on("pr", 4)}, {act::iconShow(15)}}, {{open(24), !on("pr", 4)}, {frame(15, 2)}}}},
    // the pouch
    {.panel = 6,
     .item = 8,
     .close = {{{!temp(25)}, {act::iconShow(8)}},
               {{open(25), !open(26)}, {frame(8, 2)}},
               {{open(26), !temp(25)}, {frame(8, 3)}},
               {{temp(25), !a(17)}, {guard(17), act::removeItem(8)}}}},
};

}  // namespace

std::span<const PanelRow> panelTable() { return kPanels; }

}  // namespace level2
