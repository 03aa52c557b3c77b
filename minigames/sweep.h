#pragma once
#include <array>
#include <string>
#include <vector>

#include "levels/common/clips.h"
#include "levels/common/script.h"
#include "minigames/dragtests.h"

namespace minigames {

using levels::Cond;
using levels::FlagRef;

// Sweep: a dragged tool wipes a covered place clean by touching its spots in a fixed order of
// four steps. Every move tests all four steps in order; a step needs its own flag clear and
// the step before it done, and after its delay (0: at once) hides its spots, sets its flag and
// runs the end test. A delayed step already pending counts only when it runs, so one stroke
// completes only the steps whose predecessors were done. Pending steps outlive the view (they
// act on the target they touched) but not the scene. The end runs once, by its latch: the
// target shows its final frame and the drag succeeds (proxy hidden, tool item used up).
class Sweep : public DragTests {
public:
    struct Step {
        std::string spot{};                // tested against the tool; a hidden spot still touches
        std::vector<std::string> hides{};  // hidden with it
        FlagRef flag{};
        double delayMs = 0;
    };
    struct Row {
        using Kind = Sweep;
        std::string target{};  // the clip with the spots, from the scene
        std::vector<Step> steps{};
        FlagRef latch{};
        int finalFrame = 0;
    };

    explicit Sweep(Row row);
    static std::string check(const Row& r);
    // The kind's four steps over a target's six spots in their fixed order (hit6; hit5; hit4
    // with hit3; hit2 with hit1), each with its flag and its delay.
    static std::vector<Step> sixSpots(const std::array<FlagRef, 4>& flags, const std::array<double, 4>& delaysMs);
    // A view's entry rows for the row's target shown there (on its own view or as a copy of the
    // same name): the spots of every step done stay hidden.
    static std::vector<levels::ViewRestore> wiped(const std::string& view, const Row& row);
    const Row& row() const { return row_; }
    void moved(DragTool& tool) override;

private:
    void apply(DragTool& tool, rt::Clip& target, size_t k);
    void endTest(DragTool& tool, rt::Clip& target);

    Row row_;
};

}  // namespace minigames
