#pragma once
#include <string>
#include <vector>

#include "minigames/minigame.h"

namespace minigames {

// T tiles whose frame is the piece they show. A first press picks a tile (no mark), a second
// exchanges the pieces of the two tiles (the picked tile itself again changes nothing).
// After every press the arrangement is tested: every tested tile on a piece of its target.
class TileSwap : public MiniGame {
public:
    enum class GateRead { AtPress, AtTest };

    struct Row {
        std::string symbol{};        // class and layout symbol name
        std::string prefix{};        // tiles prefix1..prefixT
        int tiles = 0;               // T
        int pieces = 0;              // P, the frames of every tile
        std::vector<int> start{};    // tile k's start piece; ignored when shuffled
        bool shuffled = false;       // start from a random order of 1..P
        bool startAtArming = false;  // tiles show frame 1 until they are wired
        bool reveal = false;         // tiles turn to their start piece one press at a time first
        double armDelayMs = 0;
        double pickDelayMs = 0;  // a first press becomes the pick only after this
        // Pieces each tile may show to pass; an empty entry is not tested.
        std::vector<std::vector<int>> target{};
        GateRead gateAt = GateRead::AtPress;
        double testDelayMs = 0;
        bool unwireAtSolve = true;
        Outcome outcome{};
    };

    explicit TileSwap(Row row) : row_(std::move(row)) {}

    const Row& row() const { return row_; }
    // Piece shown by tile k (1-based), 0 when there is no such tile.
    int tile(int k) const;
    // The picked tile, 0 when none (or not yet ready).
    int pick() const { return pickReady_ ? pick_ : 0; }
    bool arranged() const;

    static std::string check(const Row& r);

protected:
    void onGame() override;
    const Outcome& outcome() const override { return row_.outcome; }
    void unwireAll() override;

private:
    void arm();
    void press(int k);
    void test();
    void showStart();
    bool allRevealed() const;

    Row row_;
    bool bad_ = false;
    std::vector<rt::ClipPtr> tiles_;
    std::vector<int> start_;
    std::vector<bool> revealed_;
    int pick_ = 0;
    bool pickReady_ = false;
    unsigned pickGen_ = 0;
};

}  // namespace minigames
