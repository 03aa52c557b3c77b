/*
 * Advances a four-step wipe from the tool's moves, with the scene's flags as the only record of
 * progress. moved picks the steps that are due and runs apply at once or after a delay; apply
 * hides the spots, sets the step's flag and calls endTest, which finishes the drag when all the
 * flags are set. Because progress lives in flags, wiped can rebuild the same look when a view is
 * entered.
 */
#include "minigames/sweep.h"

#include "minigames/dragtool.h"

namespace minigames {

Sweep::Sweep(Row row) : row_(std::move(row)) {
    if (std::string why = check(row_); !why.empty())
        if (auto* r = rt::Runtime::currentOrNull()) r->fault("sweep of " + row_.target + ": " + why);
}

std::string Sweep::check(const Row& r) {
    if (r.target.empty()) return "needs a target";
    if (r.steps.size() != 4) return "needs four steps, not " + std::to_string(r.steps.size());
    for (const Step& s : r.steps) {
        if (s.spot.empty()) return "a step without a spot";
        if (s.flag.none()) return "step " + s.spot + " sets no flag";
        if (s.delayMs < 0) return "step " + s.spot + " has a negative delay";
    }
    if (r.latch.none()) return "needs an end latch";
    if (r.finalFrame < 1) return "needs a final frame";
    return {};
}

std::vector<Sweep::Step> Sweep::sixSpots(const std::array<FlagRef, 4>& flags, const std::array<double, 4>& delaysMs) {
    return {{.spot = "hit6", .flag = flags[0], .delayMs = delaysMs[0]},
            {.spot = "hit5", .flag = flags[1], .delayMs = delaysMs[1]},
            {.spot = "hit4", .hides = {"hit3"}, .flag = flags[2], .delayMs = delaysMs[2]},
            {.spot = "hit2", .hides = {"hit1"}, .flag = flags[3], .delayMs = delaysMs[3]}};
}

// Each hidden clip gets its own entry tied to its step's flag, so the rows of sixSpots yield six
// entries from four steps.
std::vector<levels::ViewRestore> Sweep::wiped(const std::string& view, const Row& row) {
    std::vector<levels::ViewRestore> out;
    for (const Step& st : row.steps) {
        out.push_back({view, levels::restore::hide(row.target + "." + st.spot, st.flag)});
        for (const std::string& h : st.hides)
            out.push_back({view, levels::restore::hide(row.target + "." + h, st.flag)});
    }
    return out;
}

void Sweep::moved(DragTool& tool) {
    levels::LevelScene& scene = tool.scene();
    auto target = rt::clipOf(levels::resolve(scene, row_.target));
    if (!target) return;
    for (size_t k = 0; k < row_.steps.size(); ++k) {
        const Step& s = row_.steps[k];
        rt::ObjPtr spot = levels::resolve(*target, s.spot);
        if (!spot || !tool.touches(*spot)) continue;
        if (scene.flagSet(s.flag)) continue;
        // Flags are read afresh for each step, so an undelayed step can enable the next within the
        // same move if the tool touches both spots. If the earlier step is delayed, its flag is
        // still clear here and the next one must be touched again later.
        if (k > 0 && !scene.flagSet(row_.steps[k - 1].flag)) continue;
        if (s.delayMs <= 0) apply(tool, *target, k);
        else tool.later(s.delayMs, [this, &tool, target, k] { apply(tool, *target, k); });
    }
}

void Sweep::apply(DragTool& tool, rt::Clip& target, size_t k) {
    const Step& s = row_.steps[k];
    auto keep = target.shared_from_this();
    if (auto o = levels::resolve(target, s.spot)) o->setVisible(false);
    for (const std::string& name : s.hides)
        if (auto o = levels::resolve(target, name)) o->setVisible(false);
    // Set before endTest, which counts this step by its flag.
    tool.scene().flag(s.flag) = true;
    endTest(tool, target);
}

void Sweep::endTest(DragTool& tool, rt::Clip& target) {
    levels::LevelScene& scene = tool.scene();
    for (const Step& s : row_.steps)
        if (!scene.flagSet(s.flag)) return;
    // Several moves during a delay queue the same step more than once. With a 500 ms last step
    // touched at 0 and 100 ms, the run at 500 finishes the sweep and the one at 600 stops here.
    if (scene.flagSet(row_.latch)) return;
    scene.flag(row_.latch) = true;
    target.gotoAndStop(row_.finalFrame);
    tool.succeed();
}

}  // namespace minigames
