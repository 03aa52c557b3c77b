/*
 * Plays the scripted outcome of a drag when the tool meets a spot. The constructor reports a bad
 * row through the runtime but still keeps it. moved() picks an entry, and touch() runs its acts,
 * parks the spot, ends the drag and starts the follow-up chain.
 */
#include "minigames/touches.h"

#include "minigames/dragtool.h"

namespace minigames {

namespace {

void fault(const std::string& msg) {
    if (auto* r = rt::Runtime::currentOrNull()) r->fault(msg);
}

}  // namespace

Touches::Touches(Row row) : row_(std::move(row)) {
    if (std::string why = check(row_); !why.empty()) fault("touches: " + why);
}

std::string Touches::check(const Row& r) {
    if (r.touches.empty()) return "needs a spot";
    for (const Touch& t : r.touches) {
        if (t.spot.empty()) return "a touch without a spot";
        if (t.end == End::Hold && t.holdMs <= 0) return "a hold of " + t.spot + " needs its time";
    }
    return {};
}

void Touches::moved(DragTool& tool) {
    levels::LevelScene& scene = tool.scene();
    for (const Touch& t : row_.touches) {
        rt::ObjPtr spot = levels::resolve(scene, t.spot);
        // An entry whose spot does not resolve is passed over, so a later one can still match.
        if (!spot || !tool.touches(*spot) || !t.when.holds(scene)) continue;
        touch(tool, t, spot);
        return;
    }
}

void Touches::touch(DragTool& tool, const Touch& t, const rt::ObjPtr& spot) {
    levels::LevelScene& scene = tool.scene();
    levels::runActs(scene, nullptr, t.acts);
    if (t.parkAt) spot->setPos(t.parkAt->x, t.parkAt->y);
    switch (t.end) {
        case End::Release: tool.release(); break;
        case End::Success: tool.succeed(); break;
        case End::Hold: tool.hold(t.holdMs); break;
    }
    levels::runChain(scene, nullptr, t.then);
    // Tested last, so the condition sees the scene as the acts left it.
    if (row_.useUpWhen && row_.useUpWhen->holds(scene)) tool.useUp();
}

}  // namespace minigames
