#pragma once
#include <string>
#include <vector>

#include "levels/common/clips.h"
#include "minigames/minigame.h"

namespace minigames {

// N dials of K frames each; a press shows the pressed dial's next frame (K goes back to 1).
// After every press, every dial on its target frame with every gate flag set solves the lock.
class DialLock : public MiniGame {
public:
    // When the dials start to answer and whether they stop at the solve:
    // A from 300 ms after the lock is made, stops; B at once, keeps answering (every further
    // arrangement on target is a further solve); C from 100 ms, stops.
    enum class Mode { A, B, C };

    struct Row {
        std::string symbol;                // class and layout symbol name
        std::string prefix;                // dials prefix1..prefixN
        int dials = 0;                     // N
        int frames = 0;                    // K
        std::vector<int> target;           // one frame per dial
        std::vector<int> start;            // start frames; empty: frame 1 for every dial
        std::string container;             // child holding the dials; empty: the lock itself
        std::vector<std::string> buttons;  // button k turns dial k; empty: press the dials
        Mode mode = Mode::A;
        Outcome outcome;
        // Steps of the lock's own frames, run on every arrival at their frame as a timeline
        // clip's are (restore rows from the lock, then a chain that dies with the view): a lock
        // that is itself the box it opens offers its items on its open frame, which its
        // follow-up (act::frame on "") or the view's restore sends it to.
        std::vector<levels::FrameStep> steps{};
    };

    // What the locks of one level share; `operator()` writes a lock's row with it. A lock with a
    // container, start frames or buttons sets those on the row it returns.
    struct Style {
        std::string prefix;
        Mode mode = Mode::A;
        double solveDelayMs = -1;
        Row operator()(std::string symbol, int dials, int frames, std::vector<int> target, Cond gate, FlagRef solved,
                       std::vector<Act> followUp) const;
    };

    explicit DialLock(Row row) : row_(std::move(row)) {}

    const Row& row() const { return row_; }
    // Frame shown by dial k (1-based), 0 when there is no such dial.
    int dial(int k) const;

    static double armDelayMs(Mode m) { return m == Mode::A ? 300 : m == Mode::C ? 100 : 0; }
    static bool stopsAtSolve(Mode m) { return m != Mode::B; }
    // What is wrong with a row, empty when nothing.
    static std::string check(const Row& r);

protected:
    void onGame() override;
    const Outcome& outcome() const override { return row_.outcome; }
    void unwireAll() override;

private:
    void arm();
    void arrived(int frame);
    void press(int k);
    bool onTarget() const;

    Row row_;
    bool bad_ = false;
    std::vector<rt::ClipPtr> dials_;
    std::vector<rt::ObjPtr> inputs_;
};

}  // namespace minigames
