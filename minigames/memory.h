#pragma once
#include <string>
#include <vector>

#include "minigames/minigame.h"

namespace minigames {

// Memory game: T face-down tiles (frame 1) hide T/2 pairs of faces (frames 2..T/2+1). Dealt on
// the next turn after the game is made: a random order of the faces and one of the tiles, the
// k-th and (k + T/2)-th tile of that order sharing the k-th face. A press turns a tile face up
// and it stops answering; the second tile of a pair is compared with the first by their dealt
// faces. A match stays face up. A miss makes every tile answer again at once and turns every
// tile face down after the miss delay, when every tile answers but the one waiting for its
// partner (so a pair matched meanwhile is playable again). All tiles face up at once solve it,
// once: no tile answers after that and a pending miss turns nothing down.
class MemoryGame : public MiniGame {
public:
    struct Row {
        std::string symbol;       // class and layout symbol name
        std::string prefix;       // tiles prefix1..prefixT
        int tiles = 0;            // T, even
        double missDelayMs = -1;  // from a miss to every tile turned face down
        Outcome outcome;          // no gate: a solve always has its effect
    };

    explicit MemoryGame(Row row) : row_(std::move(row)) {}

    const Row& row() const { return row_; }
    // Tile k (1-based): the face dealt to it (0 before the deal), the frame it shows, whether
    // it answers a press. 0 / false when there is no such tile.
    int face(int k) const;
    int shows(int k) const;
    bool answers(int k) const;
    // The face-up tile waiting for its partner, 0 when none.
    int waiting() const { return waiting_; }
    bool dealt() const { return dealt_; }

    static std::string check(const Row& r);

protected:
    void onGame() override;
    const Outcome& outcome() const override { return row_.outcome; }
    void unwireAll() override;

private:
    void deal();
    void press(int k);
    void answer(int k, bool on);
    void turnDown();
    bool allFaceUp() const;

    Row row_;
    bool bad_ = false;
    bool dealt_ = false;
    std::vector<rt::ClipPtr> tiles_;
    std::vector<int> faces_;
    std::vector<bool> answering_;
    int waiting_ = 0;
};

}  // namespace minigames
