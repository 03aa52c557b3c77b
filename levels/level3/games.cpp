// Level 3's five dial locks, as rows of the dial lock kind.
#include "levels/level3/level3.h"

namespace level3 {

using minigames::DialLock;
using namespace levels;

namespace {

// Dials "r1".., armed at once and never unwired; 200 ms after a solve (if the lock is still
// shown) its solved flag, then its follow-up.
DialLock::Row lock(const char* name, int dials, std::vector<int> target, Term gate, int solved, std::vector<Act> then) {
    DialLock::Row r;
    r.symbol = std::string("level3.") + name;
    r.prefix = "r";
    r.dials = dials;
    r.frames = dials;
    r.target = std::move(target);
    r.mode = DialLock::Mode::B;
    r.outcome.gate = gate;
    r.outcome.solvedFlag = FlagRef{"pr", solved};
    r.outcome.solveDelayMs = 200;
    r.outcome.followUp = std::move(then);
    return r;
}

}  // namespace

const std::vector<DialLock::Row>& dialLocks() {
    static const std::vector<DialLock::Row> rows = {
        // "z3": the painted box of "z2"
        lock("puza", 3, {3, 1, 2}, on("open", 18), 1, {act::jump("z2")}),
        // "z4": the carved box itself; it takes the book and opens where it stands
        lock("puzb", 4, {3, 1, 4, 2}, on("open", 17), 2, {act::op("freefn"), act::frame(2)}),
        // "z16": the tall box of "z15"; it takes the moth if it is held
        lock("puzc", 3, {1, 3, 2}, on("open", 18), 3, {act::op("freefun1"), act::jump("z15")}),
        // "z18": the low box of "z17"
        lock("puzd", 3, {1, 3, 2}, on("open", 19), 4, {act::jump("z17")}),
        // "z23": the round box of "z22"
        lock("puze", 3, {2, 3, 1}, on("open", 14), 5, {act::jump("z22")}),
    };
    return rows;
}

}  // namespace level3
