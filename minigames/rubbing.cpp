/*
 * Turns rubbing into clip frames in three ways. The tool kind and the held kind both add to a
 * count on moves, look the count up in a list of ranges to pick a frame, and finish once when it
 * reaches the end; the held kind borrows frameAt, finishesAt and the step checks from the tool
 * kind. Their counts differ in lifetime: one is a scene counter, the other a member of the game.
 * The finger kind keeps no count: it only builds a clip definition whose steps wire the spots.
 */
#include "minigames/rubbing.h"

#include "minigames/dragtool.h"

#include <algorithm>
#include <set>

#include "shell/contract.h"

namespace minigames {

namespace act = levels::act;

// ---- tool rubbing ----

ToolRubbing::ToolRubbing(Row row) : row_(std::move(row)) {
    if (std::string why = check(row_); !why.empty())
        if (auto* r = rt::Runtime::currentOrNull()) r->fault("tool rubbing of " + row_.target + ": " + why);
}

std::string ToolRubbing::check(const Row& r) {
    if (r.target.empty()) return "needs a target";
    if (r.counter.empty()) return "needs a rub counter";
    if (r.steps.empty()) return "needs a step";
    int last = 0;
    for (const Step& s : r.steps) {
        // A to of 0 means a single count. Ranges must rise without overlap: 1..3 followed by 3..5
        // is refused since 3 <= 3, while 1..3 followed by 5..6 passes and leaves count 4 without a
        // frame.
        int to = s.to ? s.to : s.from;
        if (s.from < 1 || to < s.from) return "a step's counts " + std::to_string(s.from) + ".." + std::to_string(to);
        if (s.from <= last) return "steps out of order at count " + std::to_string(s.from);
        if (s.frame < 1) return "the step at count " + std::to_string(s.from) + " shows no frame";
        last = to;
    }
    if (r.counting == Counting::Touching && r.area.empty()) return "counting by touch needs the target's area";
    if (r.finalDelayMs < 0) return "a negative final delay";
    return {};
}

bool ToolRubbing::finishesAt(const Row& r, int count) {
    if (r.steps.empty()) return false;
    const Step& last = r.steps.back();
    int to = last.to ? last.to : last.from;
    // For a last step of 4..6, AtLastCount finishes on 6 and AfterLastStep on 7. The second test
    // stays true for higher counts, so callers need their own once-only latch.
    return r.finish == Finish::AtLastCount ? count == to : count > to;
}

int ToolRubbing::frameAt(const Row& r, int count) {
    for (const Step& s : r.steps)
        if (count >= s.from && count <= (s.to ? s.to : s.from)) return s.frame;
    return 0;
}

void ToolRubbing::moved(DragTool& tool) {
    levels::LevelScene& scene = tool.scene();
    auto target = rt::clipOf(levels::resolve(scene, row_.target));
    if (!target) return;
    if (row_.counting == Counting::Touching) {
        rt::ObjPtr area = levels::resolve(*target, row_.area);
        if (!area || !tool.touches(*area)) return;
    }
    // The touch test comes first, so a move that misses the area leaves the counter alone.
    int count = ++scene.counter(row_.counter);
    rt::ClipPtr progress = row_.progress.empty() ? target : rt::clipOf(levels::resolve(*target, row_.progress));
    // Between ranges frameAt gives 0 and the clip keeps the frame it has.
    if (int f = frameAt(row_, count); progress && f) progress->gotoAndStop(f);
    if (!finishing_ && finishesAt(row_, count)) {
        // Set before the delay starts, as further moves may arrive and count until the final
        // effects.
        finishing_ = true;
        if (row_.solved) scene.flag(*row_.solved) = true;
        tool.later(row_.finalDelayMs, [this, &tool, target] { finalEffects(tool, *target); });
    }
    if (!tool.dragging()) return;  // finished at once
    for (const std::string& name : row_.noGo)
        if (rt::ObjPtr o = levels::resolve(*target, name); o && tool.touches(*o)) {
            tool.release();
            return;
        }
}

void ToolRubbing::finalEffects(DragTool& tool, rt::Clip& target) {
    auto keep = target.shared_from_this();
    if (row_.finalFrame) target.gotoAndStop(row_.finalFrame);
    if (row_.consume) tool.succeed();
    else tool.release();
    if (row_.ad)
        if (auto* root = shell::root()) root->interAdFun();
}

// ---- held rubbing ----

namespace {
const std::string kTake = "itemfun1", kMove = "movefuns1";
}

// finish does not go through solve; outcome_ is filled so that solvedFlagSet can find this game's
// flag.
HeldRubbing::HeldRubbing(Row row) : row_(std::move(row)) {
    outcome_.solveDelayMs = row_.rubbing.finalDelayMs;
    outcome_.solvedFlag = row_.flag;
}

std::string HeldRubbing::check(const Row& r) {
    if (r.symbol.empty()) return "needs its symbol";
    if (r.tool.empty()) return "needs its tool";
    if (r.armFrame < 1) return "needs its arm frame";
    if (r.flag.none()) return "needs its flag";
    if (r.rubbing.counting != ToolRubbing::Counting::Touching || r.rubbing.area.empty())
        return "counts by touch of its area";
    if (r.rubbing.finish != ToolRubbing::Finish::AfterLastStep) return "finishes after its last step";
    if (r.rubbing.finalFrame < 1) return "needs its final frame";
    ToolRubbing::Row counting = r.rubbing;
    counting.target = counting.counter = "-";  // not the game's: checked for the rest
    return ToolRubbing::check(counting);
}

void HeldRubbing::onGame() {
    if (std::string why = check(row_); !why.empty()) {
        bad_ = true;
        fault("bad row: " + why);
        return;
    }
    count_ = row_.countFrom;
    std::vector<bool> used(static_cast<size_t>(totalFrames() + 1), false);
    // Clamped so the index stays inside the vector: arm frame 9 on a 6-frame clip marks 6. arrived
    // compares with the real arm frame, so that mark arms nothing.
    used[static_cast<size_t>(std::min(row_.armFrame, totalFrames()))] = true;
    for (const levels::FrameStep& fs : row_.frames) {
        if (fs.frame < 1 || fs.frame > totalFrames()) {
            fault("no frame " + std::to_string(fs.frame) + " for its step");
            continue;
        }
        used[static_cast<size_t>(fs.frame)] = true;
    }
    if (row_.armFrame > totalFrames()) fault("no arm frame " + std::to_string(row_.armFrame));
    // One script per marked frame, however many steps name it, since runFrameSteps walks the whole
    // list for that frame.
    for (int f = 1; f <= totalFrames(); ++f)
        if (used[static_cast<size_t>(f)]) addFrameScript(f, [this, f] { arrived(f); });
}

void HeldRubbing::arrived(int f) {
    if (!runFrameSteps(row_.frames, f)) return;
    // A rubbing step may show the arm frame again while the tool is held; held_ keeps the tool
    // from being wired a second time.
    if (f != row_.armFrame || held_ || solvedFlagSet()) return;
    rt::ObjPtr tool = lookup(row_.tool);
    if (!tool) return;
    armed_ = true;
    wire(*tool, [](MiniGame& g) { static_cast<HeldRubbing&>(g).take(); });
}

void HeldRubbing::take() {
    if (held_ || finishing_ || !inView()) return;
    rt::ObjPtr tool = lookup(row_.tool);
    if (!tool) return;
    unwire(*tool);
    held_ = true;
    // drawn above the game's other children, and no press of the player stops at it
    addChild(tool);
    tool->setMouseEnabled(false);
    tool->setMouseChildren(false);
    tool->startDrag(true);
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    // The listener sits on the stage root because the held tool no longer takes mouse events.
    // Registered in the game's scope, it goes when leaveView discards that scope.
    rt::Runtime::current().stage.root()->on(
        rt::Ev::Move, kMove,
        [weak](rt::Event&) {
            if (auto g = weak.lock()) static_cast<HeldRubbing&>(*g).moved();
        },
        gameScope());
}

void HeldRubbing::moved() {
    if (!held_ || finishing_) return;
    if (!inView()) {
        leaveView();
        return;
    }
    rt::ObjPtr tool = lookup(row_.tool);
    rt::ObjPtr area = levels::resolve(*this, row_.rubbing.area);
    if (!tool || !area || !tool->hitTestObject(*area)) return;
    // Counted before the lookup, so with countFrom 1 the first touching move is looked up as 2.
    ++count_;
    if (int f = ToolRubbing::frameAt(row_.rubbing, count_)) gotoAndStop(f);
    if (!ToolRubbing::finishesAt(row_.rubbing, count_)) return;
    finishing_ = true;
    // Passing false ties the finish to the view: if the game is out of view when the delay ends,
    // the flag is not set.
    later(row_.rubbing.finalDelayMs, false, [](MiniGame& g) { static_cast<HeldRubbing&>(g).finish(); });
}

void HeldRubbing::letGo() {
    rt::Runtime::current().stage.root()->off(rt::Ev::Move, kMove);
    if (rt::ObjPtr tool = lookup(row_.tool)) {
        tool->stopDrag();
        tool->setVisible(false);
    }
    held_ = false;
}

// Does its own share of a solve: the delay has already passed in moved, so flag, solved_ and acts
// follow directly, and no interstitial is requested here. The flag is written before the acts run,
// so they can test it.
void HeldRubbing::finish() {
    levels::LevelScene* s = scene();
    if (!s) return;
    // The finish acts may take the game out of its view, which could free it before this method
    // returns.
    auto keep = shared_from_this();
    letGo();
    gotoAndStop(row_.rubbing.finalFrame);
    s->flag(row_.flag) = true;
    solved_ = true;
    run(row_.finish);
}

void HeldRubbing::unwireAll() {
    if (rt::ObjPtr tool = lookup(row_.tool)) unwire(*tool);
}

// ---- finger rubbing ----

std::string FingerRubbing::check(const Row& r) {
    if (r.symbol.empty()) return "needs the target's symbol";
    if (r.delayMs < 0) return "a negative delay";
    bool working = false;
    int last = 0;
    std::set<std::string> spots;
    for (const Frame& f : r.frames) {
        // last starts at 0, so frames must be 1 or more and strictly rising.
        if (f.frame <= last) return "frames out of order at " + std::to_string(f.frame);
        last = f.frame;
        if (f.spot.empty()) continue;
        working = true;
        if (!spots.insert(f.spot).second) return "spot " + f.spot + " on two frames";
    }
    if (!working) return "no frame has a spot";
    return {};
}

levels::ClipDef FingerRubbing::clip(const Row& r) {
    // A bad row is reported, yet the definition is still built from it.
    if (std::string why = check(r); !why.empty())
        if (auto* rt = rt::Runtime::currentOrNull()) rt->fault("finger rubbing " + r.symbol + ": " + why);
    levels::ClipDef def{.symbol = r.symbol};
    bool first = true;
    for (const Frame& f : r.frames) {
        levels::FrameStep step{.frame = f.frame};
        for (const std::string& o : f.offers) step.restore.push_back(levels::restore::pickup(o));
        levels::Step sets;
        for (const FlagRef& flag : f.sets) sets.acts.push_back(act::set(flag));
        step.chain.push_back(std::move(sets));
        if (!f.spot.empty()) {
            // Built from the inside out: a press on the spot wires its moves, and a move shows the
            // next frame after the delay. On frame 2 with delayMs 300, moves made during those 300
            // ms each lead to frame 3 instead of advancing further.
            levels::Chain next = {{r.delayMs, {}, {act::frame(f.frame + 1)}}};
            levels::Chain press = {{0, {}, {act::onMove(f.spot, std::move(next))}}};
            // Only the first frame with a spot carries the row's gate; later ones get an empty
            // condition.
            step.chain.push_back({0, first ? r.gate : Cond{}, {act::wire(f.spot, levels::Control::Area, press)}});
            first = false;
        }
        def.frames.push_back(std::move(step));
    }
    return def;
}

}  // namespace minigames
