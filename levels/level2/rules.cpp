// Level 2's use table, and the removal operations that its dial locks call once solved.
#include <string>

#include "levels/level2/level2.h"

namespace level2 {

using namespace levels;

namespace {

// Ties an inventory item to the target it is dropped on, and gives the level's dial locks two
// operations that take items away. A use row carries a flag of family "a" as its once guard, then
// its effects, several of which end in a named operation that checks progress. Those flags are
// shared state: the panel table reads 3 to 6 to mark item 14's icon and guards its own removals
// with 8, 12, 16 and 17. A new row therefore needs a number that nothing else in the family uses.
constexpr FlagRef a(int n) { return {"a", n}; }
// Rows that leave this out keep the item, which is why item 1 can serve both target 1 and target
// 2.
constexpr auto Gone = Removal::First;
Act hide(const char* target) { return act::hide(target); }
// Takes the clip first, the reverse of `act::frame`, so the rows read as clip, then frame.
Act to(const char* clip, int frame) { return act::frame(frame, clip); }
// The socket is two less than the guard flag of its row: item 10 sets a 3 and shows `pan1_mc.r1`,
// and the panel table repeats that as mark 1 on item 14's icon.
Act fill(int socket) { return act::show("pan1_mc.r" + std::to_string(socket)); }
// Listed last in a row, after the effects that change the picture.
Act check(const char* op) { return act::op(op); }

// item, target, once guard, the used item gone (with the marks) or kept, effects, interstitial
const UseRule kUses[] = {
    {.item = 1, .target = 1, .once = a(1), .effects = {hide("hits1"), to("mirror", 2), check("freefun")}},
    {.item = 1, .target = 2, .once = a(2), .effects = {hide("hits2"), to("cave", 2), check("freefun")}},
    {.item = 10, .target = 3, .once = a(3), .removal = Gone, .effects = {fill(1), check("freefun1")}},
    {.item = 18, .target = 4, .once = a(4), .removal = Gone, .effects = {fill(2), check("freefun1")}},
    {.item = 19, .target = 5, .once = a(5), .removal = Gone, .effects = {fill(3), check("freefun1")}},
    {.item = 20, .target = 6, .once = a(6), .removal = Gone, .effects = {fill(4), check("freefun1")}},
    {.item = 22, .target = 7, .once = a(7), .removal = Gone, .effects = {to("pan2_mc.bottle", 3)}, .ad = true},
    {.item = 5, .target = 8, .once = a(10), .removal = Gone, .effects = {to("box3", 2)}, .ad = true},
    {.item = 21, .target = 9, .once = a(11), .removal = Gone, .effects = {to("pan3_mc.bottle1", 3)}},
    {.item = 12, .target = 10, .once = a(27), .removal = Gone, .effects = {to("pot", 2)}, .ad = true},
    {.item = 6, .target = 12, .once = a(25), .removal = Gone, .effects = {hide("hits12"), to("draw6", 2)}, .ad = true},
    {.item = 2, .target = 13, .once = a(20), .removal = Gone, .effects = {to("pot", 6), check("playfn")}},
    {.item = 9, .target = 13, .once = a(21), .removal = Gone, .effects = {to("pot", 8), check("playfn")}},
    {.item = 11, .target = 13, .once = a(22), .removal = Gone, .effects = {to("pot", 10), check("playfn")}},
    {.item = 3, .target = 13, .once = a(23), .removal = Gone, .effects = {to("pot", 13), check("playfn")}},
    {.item = 7, .target = 13, .once = a(24), .removal = Gone, .effects = {to("pot", 16), check("playfn")}},
    {.item = 25, .target = 18, .once = a(19), .removal = Gone, .effects = {to("pan5_mc.plate", 2)}, .ad = true},
};

// Each once: `puzd1` takes item 15 if it is held, `puzc1` takes item 14.
const RuleOp kRemovals[] = {
    {"freefn2", {{Cond{on("pr", 4), off("a", 28)}, {act::set(a(28)), act::removeItem(15), act::ad()}}}},
    {"freefn3", {{Cond{on("pr", 3), off("a", 29)}, {act::set(a(29)), act::removeItem(14), act::ad()}}}},
};

}  // namespace

// The span points into a static array that is filled at run time, since `fill` builds strings, so
// no other file's static initialiser may read it.
std::span<const UseRule> useTable() { return kUses; }
// Each operation needs its `pr` flag on and its `a` flag off, and sets the latter itself, so a
// repeated call does nothing. With pr 4 on, `freefn2` sets a 28 and removes item 15; panel 5 shows
// that icon on close only while pr 4 is off, so the icon does not return.
std::span<const RuleOp> removalOps() { return kRemovals; }

}  // namespace level2
