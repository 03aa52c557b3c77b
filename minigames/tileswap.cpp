/*
 * Runs a tile-exchange puzzle whose arrangement is read from the tiles' current frames. onGame
 * prepares the start pieces and schedules arm, which wires the tiles; press then reveals, picks or
 * exchanges, and schedules test, which may solve the game. Picking and testing can both be
 * delayed, so each delayed call checks the state again when it runs.
 */
#include "minigames/tileswap.h"

#include <algorithm>

#include "nature/randomNumber.h"

namespace minigames {

// Returns the first problem, or an empty string. Pieces may repeat in start, and a start list
// given with a shuffled row is still range-checked although its length is not.
std::string TileSwap::check(const Row& r) {
    auto n = static_cast<size_t>(r.tiles);
    if (r.symbol.empty()) return "needs its symbol";
    if (r.prefix.empty()) return "needs the tiles' name";
    if (std::string why = r.outcome.check(); !why.empty()) return why;
    if (r.tiles < 1 || r.pieces < 1) return "needs at least one tile of one piece";
    if (r.shuffled && r.pieces < r.tiles) return "a shuffled start needs a piece for every tile";
    if (!r.shuffled && r.start.size() != n)
        return "start has " + std::to_string(r.start.size()) + " pieces for " + std::to_string(r.tiles) + " tiles";
    if (r.target.size() != n)
        return "target has " + std::to_string(r.target.size()) + " entries for " + std::to_string(r.tiles) + " tiles";
    for (int v : r.start)
        if (v < 1 || v > r.pieces)
            return "start piece " + std::to_string(v) + " outside 1.." + std::to_string(r.pieces);
    for (auto& group : r.target)
        for (int v : group)
            if (v < 1 || v > r.pieces)
                return "target piece " + std::to_string(v) + " outside 1.." + std::to_string(r.pieces);
    return {};
}

int TileSwap::tile(int k) const {
    if (k < 1 || k > static_cast<int>(tiles_.size())) return 0;
    return tiles_[static_cast<size_t>(k - 1)]->currentFrame();
}

// An empty group lets its tile show anything. With target {{1, 2}, {}}, frames 2 and 7 pass, while
// 3 and 7 fail on the first tile.
bool TileSwap::arranged() const {
    for (size_t i = 0; i < tiles_.size(); ++i) {
        const auto& group = row_.target[i];
        if (!group.empty() && std::find(group.begin(), group.end(), tiles_[i]->currentFrame()) == group.end())
            return false;
    }
    return true;
}

bool TileSwap::allRevealed() const {
    return std::all_of(revealed_.begin(), revealed_.end(), [](bool b) { return b; });
}

void TileSwap::onGame() {
    if (std::string why = check(row_); !why.empty()) {
        bad_ = true;
        fault("bad row: " + why);
        return;
    }
    for (int k = 1; k <= row_.tiles; ++k) {
        auto t = child<rt::Clip>(row_.prefix + std::to_string(k));
        if (t->totalFrames() < row_.pieces)
            fault("tile " + t->name() + " has " + std::to_string(t->totalFrames()) + " frames, not " +
                  std::to_string(row_.pieces));
        tiles_.push_back(t);
    }
    if (row_.shuffled) {
        start_ = nature::randomNumber::generateRandom(1, row_.pieces);
        // Only the first entries of the random order are used: 9 tiles with 12 pieces leave three
        // pieces out, which is why check demands at least as many pieces as tiles.
        start_.resize(static_cast<size_t>(row_.tiles));
    } else {
        start_ = row_.start;
    }
    // Without the reveal phase every tile counts as revealed from the outset, so press goes
    // straight to picking.
    revealed_.assign(tiles_.size(), !row_.reveal);
    if (!row_.reveal && !row_.startAtArming) showStart();
    bool everything = row_.outcome.outlives == Outlives::Everything;
    later(row_.armDelayMs, everything, [](MiniGame& g) { static_cast<TileSwap&>(g).arm(); });
}

void TileSwap::showStart() {
    for (size_t i = 0; i < tiles_.size(); ++i) tiles_[i]->gotoAndStop(start_[i]);
}

void TileSwap::arm() {
    if (bad_ || armed_) return;
    // This comes before the latch test, so a game already solved still shows its start pieces but
    // takes no presses.
    if (row_.startAtArming && !row_.reveal) showStart();
    if (row_.outcome.latch && solvedFlagSet()) return;
    wireEach(tiles_, [](MiniGame& g, int k) { static_cast<TileSwap&>(g).press(k); });
}

void TileSwap::unwireAll() { unwireEach(tiles_); }

void TileSwap::press(int k) {
    if (!armed_) return;
    auto i = static_cast<size_t>(k - 1);
    bool everything = row_.outcome.outlives == Outlives::Everything;
    if (!allRevealed()) {
        if (revealed_[i]) return;
        tiles_[i]->gotoAndStop(start_[i]);
        revealed_[i] = true;
        // A revealed tile stops taking presses until the last one is turned; then all are wired
        // again, now for exchanging. The press that reveals the last tile does not pick it.
        unwire(*tiles_[i]);
        if (allRevealed())
            for (size_t j = 0; j < tiles_.size(); ++j) {
                int n = static_cast<int>(j) + 1;
                wire(*tiles_[j], [n](MiniGame& g) { static_cast<TileSwap&>(g).press(n); });
            }
    } else if (pickReady_) {
        // the pressed tile takes the picked piece and the picked tile the pressed one
        auto& u = tiles_[static_cast<size_t>(pick_ - 1)];
        auto& t = tiles_[i];
        // Both frames are read before either changes, or one piece would be lost. Pressing the
        // picked tile again gives p == q, and the pick is simply dropped.
        int p = t->currentFrame(), q = u->currentFrame();
        t->gotoAndStop(q);
        u->gotoAndStop(p);
        pick_ = 0;
        pickReady_ = false;
    } else {
        pick_ = k;
        // Each new pick outdates the timers of earlier ones. With a 200 ms delay, tile 3 pressed
        // at 0 and tile 5 at 100, the timer at 200 carries an old number and is ignored; at 300
        // tile 5 becomes ready.
        unsigned gen = ++pickGen_;
        if (row_.pickDelayMs <= 0) pickReady_ = true;
        else
            later(row_.pickDelayMs, everything, [gen](MiniGame& g) {
                auto& s = static_cast<TileSwap&>(g);
                if (gen == s.pickGen_) s.pickReady_ = true;
            });
    }
    // members that read the gate at the press test only presses made with it set
    if (row_.gateAt == GateRead::AtPress && !gatesOpen()) return;
    // Reveals and first picks reach this too, not only exchanges. The arrangement is judged as it
    // stands when the test runs, so a press in between can change the result.
    later(row_.testDelayMs, everything, [](MiniGame& g) { static_cast<TileSwap&>(g).test(); });
}

void TileSwap::test() {
    // Quick presses can leave several tests pending; after one has solved the game, the rest end
    // here.
    if (solved_ || !arranged()) return;
    if (row_.gateAt == GateRead::AtTest && !gatesOpen()) return;
    solve(row_.unwireAtSolve);
}

}  // namespace minigames
