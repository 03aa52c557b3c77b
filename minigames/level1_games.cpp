#include "minigames/level1_games.h"

#include "levels/level1/level1.h"

namespace minigames {

namespace {

FlagRef ph(int n) { return {"ph", n}; }
FlagRef mi(int n) { return {"mi", n}; }

// Level 1's removal run (levels of their own may offer it by name instead).
Step moveinventory() {
    return Step::call([](levels::LevelScene& s, rt::Clip& game) {
        if (auto* l1 = dynamic_cast<level1::Level1*>(&s)) return l1->moveinventory();
        auto* ops = dynamic_cast<LevelOperations*>(&s);
        if (!ops || !ops->levelOperation("moveinventory"))
            rt::Runtime::current().fault(game.name() + ": level " + s.name() + " has no moveinventory");
    });
}

// Level 1's locks: mode A (armed after 300 ms, dials stop at the solve), 500 ms to the
// follow-up, which writes the solved flag and returns to the view that opened the lock.
DialLock::Row lock(std::string symbol, int dials, int frames, std::vector<int> target, std::vector<FlagRef> gates,
                   int solved, std::vector<Step> then) {
    DialLock::Row r;
    r.symbol = std::move(symbol);
    r.prefix = "p";
    r.dials = dials;
    r.frames = frames;
    r.target = std::move(target);
    r.mode = DialLock::Mode::A;
    r.outcome.gates = std::move(gates);
    r.outcome.solvedFlag = ph(solved);
    r.outcome.solveDelayMs = 500;
    r.outcome.followUp = std::move(then);
    return r;
}

}  // namespace

const TileSwap::Row& level1TileSwap() {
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
        r.outcome.gates = {ph(8)};
        r.outcome.solvedFlag = ph(9);
        r.outcome.solveDelayMs = 300;
        // item 7 leaves the strip (its request needs ph9, written first), then back to the box
        r.outcome.followUp = {Step::set(mi(3)), moveinventory(), Step::jump("s7")};
        return r;
    }();
    return row;
}

const std::vector<DialLock::Row>& level1DialLocks() {
    static const std::vector<DialLock::Row> rows = {
        // puzzle2 on "s13"
        lock("level1.puzz", 3, 3, {2, 1, 3}, {ph(10)}, 11, {Step::jump("s5")}),
        // puzzle3 on "s14"
        lock("level1.puz", 3, 3, {2, 1, 3}, {ph(12)}, 13, {Step::jump("s15")}),
        // puzzle4 on "s44"
        lock("level1.puzzl", 4, 3, {3, 2, 2, 3}, {ph(78), ph(79), ph(80), ph(81)}, 82, {Step::jump("s43")}),
        // puzzle5 on "s48": moveinventory takes item 58 once both candle sets are lit too
        lock("level1.pu", 3, 3, {3, 1, 2}, {ph(83)}, 84, {moveinventory(), Step::jump("s47")}),
        // puzzle6 on "s50": item 62 leaves
        lock("level1.puzzlenum", 4, 4, {2, 3, 4, 1}, {ph(85)}, 86,
             {Step::set(mi(43)), moveinventory(), Step::jump("s49")}),
    };
    return rows;
}

void registerLevel1(rt::Registry& reg) {
    const TileSwap::Row& swap = level1TileSwap();
    reg.add(swap.symbol, [&swap] { return std::make_shared<TileSwap>(swap); });
    for (const DialLock::Row& row : level1DialLocks())
        reg.add(row.symbol, [&row] { return std::make_shared<DialLock>(row); });
}

}  // namespace minigames
