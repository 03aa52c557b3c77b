/*
 * Runs a lock whose dials step through their frames until all show their targets. onGame() checks
 * the row, hooks the frame steps, collects the dials and what turns them, and schedules arm(),
 * which wires the presses; each press() then moves one dial and may solve the lock. dials_ and
 * inputs_ run in parallel, with dial k at index k - 1. A row that fails check() leaves both empty
 * and the lock unarmed.
 */
#include "minigames/diallock.h"

namespace minigames {

// Fields not set here, such as the steps and the outcome's atSolve, latch and outlives, keep their
// defaults.
DialLock::Row DialLock::Style::operator()(std::string symbol, int dials, int frames, std::vector<int> target, Cond gate,
                                          FlagRef solved, std::vector<Act> followUp) const {
    Row r;
    r.symbol = std::move(symbol);
    r.prefix = prefix;
    r.dials = dials;
    r.frames = frames;
    r.target = std::move(target);
    r.mode = mode;
    r.outcome.gate = std::move(gate);
    r.outcome.solvedFlag = std::move(solved);
    r.outcome.solveDelayMs = solveDelayMs;
    r.outcome.followUp = std::move(followUp);
    return r;
}

// Returns the first problem found, so later tests may rely on earlier ones: a negative dial count
// makes n huge, but the test for at least one dial returns before n is used.
std::string DialLock::check(const Row& r) {
    auto n = static_cast<size_t>(r.dials);
    if (r.symbol.empty()) return "needs its symbol";
    if (r.prefix.empty()) return "needs the dials' name";
    if (std::string why = r.outcome.check(); !why.empty()) return why;
    if (r.dials < 1 || r.frames < 1) return "needs at least one dial of one frame";
    if (r.target.size() != n)
        return "target has " + std::to_string(r.target.size()) + " frames for " + std::to_string(r.dials) + " dials";
    if (!r.start.empty() && r.start.size() != n)
        return "start has " + std::to_string(r.start.size()) + " frames for " + std::to_string(r.dials) + " dials";
    if (!r.buttons.empty() && r.buttons.size() != n) return "needs one button per dial";
    for (int v : r.target)
        if (v < 1 || v > r.frames)
            return "target frame " + std::to_string(v) + " outside 1.." + std::to_string(r.frames);
    for (int v : r.start)
        if (v < 1 || v > r.frames)
            return "start frame " + std::to_string(v) + " outside 1.." + std::to_string(r.frames);
    // Each step is compared with those before it, so frames 2, 5, 2 are refused. The upper bound
    // can't be tested from the row alone; onGame() compares it with the clip's frames.
    for (size_t i = 0; i < r.steps.size(); ++i) {
        int f = r.steps[i].frame;
        if (f < 1) return "a step of frame " + std::to_string(f);
        for (size_t j = 0; j < i; ++j)
            if (r.steps[j].frame == f) return "two steps of frame " + std::to_string(f);
    }
    return {};
}

// Frames start at 1, so 0 can't be mistaken for a shown frame. It is also the answer for each k
// while dials_ is empty.
int DialLock::dial(int k) const {
    if (k < 1 || k > static_cast<int>(dials_.size())) return 0;
    return dials_[static_cast<size_t>(k - 1)]->currentFrame();
}

void DialLock::onGame() {
    if (std::string why = check(row_); !why.empty()) {
        bad_ = true;
        fault("bad row: " + why);
        return;
    }
    for (const levels::FrameStep& fs : row_.steps) {
        // Only this step is dropped; the others are still hooked.
        if (fs.frame > totalFrames()) {
            fault("no frame " + std::to_string(fs.frame) + " for its step");
            continue;
        }
        int f = fs.frame;
        addFrameScript(f, [this, f] { arrived(f); });
    }
    rt::Clip* holder = this;
    // holder is a raw pointer, so box keeps a reference to the container until the loops are done.
    rt::ClipPtr box;
    if (!row_.container.empty()) {
        box = child<rt::Clip>(row_.container);
        holder = box.get();
    }
    for (int k = 1; k <= row_.dials; ++k) {
        auto d = holder->child<rt::Clip>(row_.prefix + std::to_string(k));
        // A dial with too few frames is reported but still added, which keeps dials_ and inputs_
        // in step with the row's target.
        if (d->totalFrames() < row_.frames)
            fault("dial " + d->name() + " has " + std::to_string(d->totalFrames()) + " frames, not " +
                  std::to_string(row_.frames));
        if (!row_.start.empty()) d->gotoAndStop(row_.start[static_cast<size_t>(k - 1)]);
        dials_.push_back(d);
        inputs_.push_back(row_.buttons.empty() ? rt::ObjPtr(d)
                                               : holder->child(row_.buttons[static_cast<size_t>(k - 1)]));
    }
    bool everything = row_.outcome.outlives == Outlives::Everything;
    later(armDelayMs(row_.mode), everything, [](MiniGame& g) { static_cast<DialLock&>(g).arm(); });
}

void DialLock::arm() {
    if (bad_ || armed_) return;
    // A latched lock that was solved earlier stays unwired when it is made again.
    if (row_.outcome.latch && solvedFlagSet()) return;
    wireEach(inputs_, [](MiniGame& g, int k) { static_cast<DialLock&>(g).press(k); });
}

void DialLock::arrived(int f) { runFrameSteps(row_.steps, f); }

void DialLock::unwireAll() { unwireEach(inputs_); }

bool DialLock::onTarget() const {
    for (size_t i = 0; i < dials_.size(); ++i)
        if (dials_[i]->currentFrame() != row_.target[i]) return false;
    return true;
}

// Steps dial k and tests the whole arrangement. With 4 frames, frame 2 goes to 3 and 4 goes back
// to 1; the wrap uses the row's count, not the clip's. For target {2, 3} and dials at 2 and 2,
// pressing dial 2 solves if the gates are open. Since only a press tests, dials that start on
// target don't solve the lock by themselves.
void DialLock::press(int k) {
    if (!armed_) return;
    auto& d = dials_[static_cast<size_t>(k - 1)];
    int f = d->currentFrame();
    d->gotoAndStop(f >= row_.frames ? 1 : f + 1);
    if (onTarget() && gatesOpen()) solve(stopsAtSolve(row_.mode));
}

}  // namespace minigames
