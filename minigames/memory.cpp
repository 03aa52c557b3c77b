/*
 * Plays a pairs game on the tile clips that a row names. onGame checks the row and collects the
 * tiles, and the deal follows on a later loop turn. From then on presses drive the game through
 * the answering flags, the dealt faces and the one waiting tile, and a miss starts a delayed
 * turn-down. The dealt faces decide a match, while the shown frames decide a solve.
 */
#include "minigames/memory.h"

#include <algorithm>

#include "nature/randomNumber.h"

namespace minigames {

namespace {
constexpr int kFaceDown = 1;
}

std::string MemoryGame::check(const Row& r) {
    if (r.symbol.empty()) return "needs its symbol";
    if (r.prefix.empty()) return "needs the tiles' name";
    if (std::string why = r.outcome.check(); !why.empty()) return why;
    if (r.tiles < 2 || r.tiles % 2 != 0) return "needs an even number of tiles, not " + std::to_string(r.tiles);
    if (r.missDelayMs < 0) return "no miss delay";
    // press never consults gatesOpen, so a gate given here would have no effect; the row is
    // refused instead.
    if (!r.outcome.gate.empty()) return "takes no gate";
    return {};
}

int MemoryGame::face(int k) const {
    if (k < 1 || k > static_cast<int>(faces_.size())) return 0;
    return faces_[static_cast<size_t>(k - 1)];
}

int MemoryGame::shows(int k) const {
    if (k < 1 || k > static_cast<int>(tiles_.size())) return 0;
    return tiles_[static_cast<size_t>(k - 1)]->currentFrame();
}

bool MemoryGame::answers(int k) const {
    return k >= 1 && k <= static_cast<int>(answering_.size()) && answering_[static_cast<size_t>(k - 1)];
}

void MemoryGame::onGame() {
    if (std::string why = check(row_); !why.empty()) {
        bad_ = true;
        fault("bad row: " + why);
        return;
    }
    int last = row_.tiles / 2 + 1;  // the last face's frame
    for (int k = 1; k <= row_.tiles; ++k) {
        auto t = child<rt::Clip>(row_.prefix + std::to_string(k));
        // A short tile is reported but still kept, so index k - 1 stays right for the tiles after
        // it.
        if (t->totalFrames() < last)
            fault("tile " + t->name() + " has " + std::to_string(t->totalFrames()) + " frames, not " +
                  std::to_string(last));
        tiles_.push_back(t);
    }
    faces_.assign(tiles_.size(), 0);
    answering_.assign(tiles_.size(), false);
    nextTurn(row_.outcome.outlives == Outlives::Everything, [](MiniGame& g) { static_cast<MemoryGame&>(g).deal(); });
}

void MemoryGame::deal() {
    if (bad_ || dealt_) return;
    int pairs = row_.tiles / 2;
    // With 6 tiles the faces are 2, 3 and 4 in random order. Positions 0 and 3 of the tile order
    // then share a face, as do 1 and 4, and 2 and 5.
    std::vector<int> faces = nature::randomNumber::generateRandom(kFaceDown + 1, kFaceDown + pairs);
    std::vector<int> order = nature::randomNumber::generateRandom(1, row_.tiles);
    for (size_t k = 0; k < order.size(); ++k) {
        auto t = static_cast<size_t>(order[k] - 1);
        faces_[t] = faces[k % faces.size()];
        tiles_[t]->gotoAndStop(faces_[t]);
    }
    dealt_ = true;
    for (int k = 1; k <= row_.tiles; ++k) answer(k, true);
    for (auto& t : tiles_) t->gotoAndStop(kFaceDown);
}

void MemoryGame::answer(int k, bool on) {
    auto i = static_cast<size_t>(k - 1);
    answering_[i] = on;
    if (!on) {
        unwire(*tiles_[i]);
        return;
    }
    // wiring a tile again keeps its one handler
    armed_ = true;
    wire(*tiles_[i], [k](MiniGame& g) { static_cast<MemoryGame&>(g).press(k); });
}

void MemoryGame::unwireAll() {
    for (int k = 1; k <= row_.tiles; ++k) answer(k, false);
    armed_ = false;
}

bool MemoryGame::allFaceUp() const {
    return std::all_of(tiles_.begin(), tiles_.end(),
                       [](const rt::ClipPtr& t) { return t->currentFrame() > kFaceDown; });
}

void MemoryGame::press(int k) {
    if (solved_ || !answers(k)) return;
    auto i = static_cast<size_t>(k - 1);
    // Switched off before the comparison, so a tile cannot be pressed again as its own partner.
    answer(k, false);
    tiles_[i]->gotoAndStop(faces_[i]);
    if (waiting_ == 0) {
        waiting_ = k;
    } else {
        auto first = static_cast<size_t>(waiting_ - 1);
        waiting_ = 0;
        if (faces_[first] == faces_[i]) {
            // An earlier miss may have turned the waiting tile down in the meantime, so it is
            // shown again.
            tiles_[first]->gotoAndStop(faces_[first]);
        } else {
            bool everything = row_.outcome.outlives == Outlives::Everything;
            later(row_.missDelayMs, everything, [](MiniGame& g) { static_cast<MemoryGame&>(g).turnDown(); });
            // waiting_ is already 0 here, so either missed tile may open a new pair before the
            // delay ends.
            for (int n = 1; n <= row_.tiles; ++n) answer(n, true);
        }
    }
    if (allFaceUp()) solve(true);
}

void MemoryGame::turnDown() {
    if (solved_) return;
    for (int n = 1; n <= row_.tiles; ++n) {
        tiles_[static_cast<size_t>(n - 1)]->gotoAndStop(kFaceDown);
        // The waiting tile is covered too but stays first of its pair; if it answered, it could be
        // matched with itself.
        if (n != waiting_) answer(n, true);
    }
}

}  // namespace minigames
