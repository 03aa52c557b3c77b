// Level 3's use table, the pentagram's two checks and the removals its dial locks call.
#include <string>

#include "levels/level3/level3.h"

namespace level3 {

using namespace levels;

namespace {

constexpr FlagRef a(int n) { return {"a", n}; }
constexpr auto Gone = Removal::First;
Act to(const char* clip, int frame) { return act::frame(frame, clip); }
// item 5 + k on the pentagram's place k
UseRule place(int k) {
    return {.item = 5 + k,
            .target = 8 + k,
            .once = a(9 + k),
            .removal = Gone,
            .effects = {act::show("circle.r" + std::to_string(k)), act::op("openfn")}};
}

// item, target, once guard, the used item gone (with the marks) or kept, effects, interstitial
const UseRule kUses[] = {
    {.item = 3, .target = 1, .once = a(1), .removal = Gone, .effects = {to("box6", 2)}},
    {.item = 18, .target = 2, .once = a(2), .removal = Gone, .effects = {to("box6", 5)}},
    {.item = 5, .target = 3, .once = a(3), .removal = Gone, .effects = {to("box6", 7)}, .ad = true},
    {.item = 2, .target = 4, .once = a(4), .removal = Gone, .effects = {to("box7", 2)}},
    {.item = 20, .target = 5, .once = a(6), .removal = Gone, .effects = {to("roll", 2)}},
    {.item = 13, .target = 6, .once = a(7), .removal = Gone, .effects = {to("roll", 11)}, .ad = true},
    {.item = 17, .target = 7, .once = a(8), .removal = Gone, .effects = {to("ball", 2)}},
    // no guard: the moth stays, and the spider moves again at every use
    {.item = 19, .target = 8, .effects = {to("spider", 2)}, .ad = true},
    place(1),
    place(2),
    place(3),
    place(4),
    place(5),
    {.item = 11, .target = 14, .once = a(15), .removal = Gone, .effects = {to("door", 2)}},
    {.item = 15, .target = 15, .once = a(16), .removal = Gone, .effects = {to("door", 7)}, .ad = true},
};

const RuleOp kOps[] = {
    // the places: all five filled, the points come alive
    {"openfn", {{Cond{allOn("a", 10, 14)}, {act::set({"s", 5}), to("circle", 2), act::ad()}}}},
    // the points: all four touched, the pentagram completes
    {"openfn2", {{Cond{allOn("s", 1, 4)}, {to("circle", 3)}}}},
    // each once: the carved box takes the book, the tall box takes the moth if it is held
    {"freefn", {{Cond{on("pr", 2), off("a", 17)}, {act::set(a(17)), act::removeItem(12), act::ad()}}}},
    {"freefun1", {{Cond{on("pr", 3), off("a", 21)}, {act::set(a(21)), act::removeItem(19), act::ad()}}}},
};

}  // namespace

std::span<const UseRule> useTable() { return kUses; }
std::span<const RuleOp> levelOps() { return kOps; }

}  // namespace level3
