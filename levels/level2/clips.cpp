// Level 2's own clips: the exit door, the socket panel of item 14, and the item sets whose
// checks its use rules run.
#include "levels/level2/level2.h"

#include "levels/common/itemset.h"

namespace level2 {

using namespace levels;
namespace R = levels::restore;

namespace {

constexpr FlagRef a(int n) { return {"a", n}; }

// An item set whose members are accepted by use rules, which run its check.
ItemSet byRules(const char* check, std::vector<FlagRef> flags, FlagRef once, std::vector<Act> completion) {
    ItemSet set;
    set.check = check;
    for (FlagRef f : flags) set.members.push_back({.flag = f});
    set.once = once;
    set.checkDelayMs = -1;
    set.completion = {Step{0, {}, std::move(completion)}};
    return set;
}

ClipBook makeBook() {
    ClipBook b;
    b.wins = Wins::Last;
    // the exit: open, it keeps the player in the view
    b.clips.push_back({.symbol = "level2.door", .frames = {{.frame = 2, .chain = {{0, {}, {act::lockView()}}}}}});
    // item 14's tablet: four sockets; full, it sets the gate of the triangle lock
    b.clips.push_back(
        {.symbol = "level2.pan1",
         .frames = {{.frame = 1,
                     .restore = {R::target("hits3"), R::target("hits4"), R::target("hits5"), R::target("hits6"),
                                 R::hide("r1"), R::hide("r2"), R::hide("r3"), R::hide("r4")}},
                    {.frame = 2, .chain = {{0, {}, {act::set({"open", 5})}}}}}});

    // the mirror and the cave: item 1 leaves after both
    addItemSet(b, byRules("freefun", {a(1), a(2)}, {}, {act::removeItem(1), act::ad()}));
    // the four sockets, in any order
    addItemSet(b, byRules("freefun1", {a(3), a(4), a(5), a(6)}, {}, {act::frame(2, "pan1_mc"), act::ad()}));
    // the five ingredients of the lit pot, in any order
    addItemSet(b, byRules("playfn", {a(20), a(21), a(22), a(23), a(24)}, a(30), {act::frame(18, "pot"), act::ad()}));
    return b;
}

}  // namespace

const ClipBook& clipBook() {
    static const ClipBook book = makeBook();
    return book;
}

}  // namespace level2
