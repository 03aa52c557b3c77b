#pragma once
#include <optional>
#include <string>
#include <vector>

#include "minigames/minigame.h"

namespace minigames {

// Slide picture: cells whose frame is the piece they show, one frame standing for the hole. A
// press on a cell lifts its piece: the cell becomes the hole and a piece clip, on top of the
// cells, follows the pointer with its centre. On every pointer move the cells are tested in
// order, and the first that is not the hole and whose touching part meets the lifted piece
// hands its piece back into the hole, which moves there: at most one cell a move. A release
// anywhere (a lost pointer counts) drops the lifted piece into the hole, ends the drag and
// tests the arrangement. So a drag moves the lifted piece to the last cell it touched and
// shifts every piece it passed one cell back along its path.
//
// A layout keeps the piece's width plus a touching part's width below the cells' pitch (and
// the heights alike), so the piece meets one cell's part at a time; else pieces swap back and
// forth.
class SlidePicture : public MiniGame {
public:
    struct Row {
        std::string symbol{};       // class and layout symbol name
        std::string prefix{};       // cells prefix1..prefixN
        int cells = 0;              // N
        int hole = 0;               // the frame that shows the hole; frames 1..hole-1 show pieces
        std::vector<int> start{};   // cell k's piece when made
        std::vector<int> target{};  // cell k's piece in the picture; 0: not tested
        std::string hit{};          // each cell's part that the lifted piece must touch
        std::string piece{};        // the lifted piece's symbol: frame p shows piece p
        std::string move{}, up{};   // the stage's move and release handler keys
        Outcome outcome{};          // tested at each release; the solve unwires the cells
    };

    explicit SlidePicture(Row row) : row_(std::move(row)) {}

    const Row& row() const { return row_; }
    // Piece shown by cell k (1-based; the hole frame while it is the hole), 0 when none.
    int cell(int k) const;
    // The cell that is the hole during a drag; 0 when no drag runs.
    int hole() const { return hole_; }
    // The piece being carried; 0 when no drag runs.
    int carried() const { return carried_; }
    bool arranged() const;

    static std::string check(const Row& r);

protected:
    void onGame() override;
    const Outcome& outcome() const override { return row_.outcome; }
    void unwireAll() override;

private:
    void press(int k);
    void moved();
    void released();

    // Where a cell's part lies, kept while a piece is carried (the cells hold still then):
    // found again when the cell shows another frame or other children, and put on the stage
    // again when the game has moved there.
    struct Part {
        int frame = 0;
        uint64_t children = 0;
        bool found = false;
        rt::Matrix toGame;             // from the part's coordinates to this game's
        rt::Rect bounds;               // the part's own
        std::optional<rt::Matrix> at;  // this game's on the stage when `box` was found
        rt::Rect box;                  // the part's on the stage
    };
    // Cell i's part, its box on the stage with this game at `here`; nullptr when it has none.
    const Part* part(size_t i, const rt::Matrix& here);

    Row row_;
    bool bad_ = false;
    std::vector<rt::ClipPtr> cells_;
    std::vector<Part> parts_;
    rt::ClipPtr lifted_;
    int hole_ = 0;
    int carried_ = 0;
};

}  // namespace minigames
