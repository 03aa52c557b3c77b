// Level 1's mini-games: the tile swap of "s8" and the five dial locks, as rows of their kinds.
#include "levels/level1/games.h"

namespace level1 {

using minigames::DialLock;
using minigames::TileSwap;
namespace act = levels::act;

namespace {

// Level 1's locks: mode A (armed after 300 ms, dials stop at the solve), 500 ms to the
// follow-up, which writes the solved flag and returns to the view that opened the lock.
const DialLock::Style lock{.prefix = "p", .mode = DialLock::Mode::A, .solveDelayMs = 500};

}  // namespace

const TileSwap::Row& tileSwap() {
    static const TileSwap::Row row = [] {
        TileSwap::Row r;
        r.symbol = "level1.puzzle";  // puzzle1, on "s8"
        r.prefix = "s";
        r.tiles = 5;
        r.pieces = 5;
        r.start = {1, 2, 3, 4, 5};
        r.armDelayMs = 100;
        r.target = {{2}, {4}, {1}, {3}, {5}};
        r.gateAt = TileSwap::GateRead::AtPress;
        r.testDelayMs = 200;
        r.outcome.gate = ph(8);
        r.outcome.solvedFlag = ph(9);
        r.outcome.solveDelayMs = 300;
        // item 7 leaves the strip (its request needs ph9, written first), then back to the box
        r.outcome.followUp = {act::remove(3), act::jump("s7")};
        return r;
    }();
    return row;
}

const std::vector<DialLock::Row>& dialLocks() {
    using levels::allOn;
    static const std::vector<DialLock::Row> rows = {
        // puzzle2 on "s13"
        lock("level1.puzz", 3, 3, {2, 1, 3}, ph(10), ph(11), {act::jump("s5")}),
        // puzzle3 on "s14"
        lock("level1.puz", 3, 3, {2, 1, 3}, ph(12), ph(13), {act::jump("s15")}),
        // puzzle4 on "s44"
        lock("level1.puzzl", 4, 3, {3, 2, 2, 3}, allOn("ph", 78, 81), ph(82), {act::jump("s43")}),
        // puzzle5 on "s48": moveinventory takes item 58 once both candle sets are lit too
        lock("level1.pu", 3, 3, {3, 1, 2}, ph(83), ph(84), {act::op("moveinventory"), act::jump("s47")}),
        // puzzle6 on "s50": item 62 leaves
        lock("level1.puzzlenum", 4, 4, {2, 3, 4, 1}, ph(85), ph(86), {act::remove(43), act::jump("s49")}),
    };
    return rows;
}

void registerGames(rt::Registry& reg) {
    const TileSwap::Row& swap = tileSwap();
    reg.add(swap.symbol, [&swap] { return std::make_shared<TileSwap>(swap); });
    for (const DialLock::Row& row : dialLocks())
        reg.add(row.symbol, [&row] { return std::make_shared<DialLock>(row); });
}

}  // namespace level1
