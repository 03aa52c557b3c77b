#include "minigames/rubbing.h"

#include "minigames/dragtool.h"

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

bool ToolRubbing::finishesAt(int count) const {
    const Step& last = row_.steps.back();
    int to = last.to ? last.to : last.from;
    return row_.finish == Finish::AtLastCount ? count == to : count > to;
}

void ToolRubbing::moved(DragTool& tool) {
    levels::LevelScene& scene = tool.scene();
    auto target = std::dynamic_pointer_cast<rt::Clip>(levels::resolve(scene, row_.target));
    if (!target) return;
    if (row_.counting == Counting::Touching) {
        rt::ObjPtr area = levels::resolve(*target, row_.area);
        if (!area || !tool.touches(*area)) return;
    }
    int count = ++scene.counter(row_.counter);
    rt::ClipPtr progress =
        row_.progress.empty() ? target : std::dynamic_pointer_cast<rt::Clip>(levels::resolve(*target, row_.progress));
    for (const Step& s : row_.steps)
        if (progress && count >= s.from && count <= (s.to ? s.to : s.from)) progress->gotoAndStop(s.frame);
    if (!finishing_ && finishesAt(count)) {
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

// ---- finger rubbing ----

std::string FingerRubbing::check(const Row& r) {
    if (r.symbol.empty()) return "needs the target's symbol";
    if (r.delayMs < 0) return "a negative delay";
    bool working = false;
    int last = 0;
    std::set<std::string> spots;
    for (const Frame& f : r.frames) {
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
            levels::Chain next = {{r.delayMs, {}, {act::frame(f.frame + 1)}}};
            levels::Chain press = {{0, {}, {act::onMove(f.spot, std::move(next))}}};
            step.chain.push_back({0, first ? r.gate : Cond{}, {act::wire(f.spot, levels::Control::Area, press)}});
            first = false;
        }
        def.frames.push_back(std::move(step));
    }
    return def;
}

}  // namespace minigames
