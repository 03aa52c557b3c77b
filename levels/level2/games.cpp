// Level 2's dial locks, as rows of their kind. All answer at once and keep answering after a
// solve (mode B), with no latch; the follow-up comes 200 ms after the solve and is dropped when
// the lock's view is left meanwhile.
#include "levels/level2/level2.h"

namespace level2 {

using minigames::DialLock;
using namespace levels;

namespace {

// A lock of dials r1..rN, each of `frames` frames, whose follow-up writes `solved` and then runs
// `then` (a removal operation, the jump to what it opened).
DialLock::Row lock(std::string symbol, int dials, int frames, std::vector<int> target, Cond gate, int solved,
                   std::vector<Act> then) {
    DialLock::Row r;
    r.symbol = std::move(symbol);
    r.prefix = "r";
    r.dials = dials;
    r.frames = frames;
    r.target = std::move(target);
    r.mode = DialLock::Mode::B;
    r.outcome.gate = std::move(gate);
    r.outcome.solvedFlag = FlagRef{"pr", solved};
    r.outcome.solveDelayMs = 200;
    r.outcome.followUp = std::move(then);
    return r;
}

std::vector<DialLock::Row> makeLocks() {
    std::vector<DialLock::Row> rows = {
        // the carp's dials on "z8", back to the carp drawer
        lock("level2.puza1", 3, 3, {2, 1, 3}, on("p", 2), 1, {act::jump("z7")}),
        // the upper drawer's lock on "z13"
        lock("level2.puzb1", 3, 3, {2, 1, 3}, on("p", 3), 2, {act::jump("z11")}),
        // the triangle's dials on "z27", once the tablet is full: item 14 leaves
        lock("level2.puzc1", 3, 3, {2, 1, 3}, on("open", 5), 3, {act::op("freefn3"), act::jump("z23")}),
        // the picture of sixteen tiles on "z31", from its scrambled start: item 15 leaves if held,
        // and the way out opens
        lock("level2.puzd1", 16, 16, {4, 2, 3, 9, 1, 5, 6, 8, 7, 11, 10, 12, 16, 13, 14, 15}, {}, 4,
             {act::op("freefn2"), act::jump("z32")}),
        // the casket's two dials on "z30", each turned by its button; solved, at once
        lock("level2.puze1", 2, 4, {3, 3}, {}, 5, {act::jump("z29")}),
    };
    rows[3].container = "puzzle";
    rows[3].start = {3, 2, 4, 1, 5, 7, 8, 6, 9, 11, 10, 12, 14, 15, 13, 16};
    rows[4].buttons = {"r3", "r4"};
    rows[4].outcome.flagAtSolve = true;
    return rows;
}

}  // namespace

const std::vector<DialLock::Row>& dialLocks() {
    static const std::vector<DialLock::Row> rows = makeLocks();
    return rows;
}

void registerGames(rt::Registry& reg) {
    for (const DialLock::Row& row : dialLocks())
        reg.add(row.symbol, [&row] { return std::make_shared<DialLock>(row); });
}

}  // namespace level2
