#pragma once
#include <optional>
#include <string>
#include <vector>

#include "levels/common/script.h"
#include "minigames/dragtests.h"

namespace minigames {

// Touches (single-target drags): on each move the spots are tested in order against the
// tool, and the first that touches acts and ends the drag.
class Touches : public DragTests {
public:
    enum class End {
        Release,  // the drag ends as at a release
        Success,  // the drag's success: the tool item is used up
        Hold,     // the handlers go, the proxy stays on the pointer for `holdMs`, then ends
    };
    struct Touch {
        std::string spot{};                 // from the scene
        levels::Cond when{};                // the touch counts only while this holds too
        std::vector<levels::Act> acts{};    // at the touch, before the end; paths from the scene
        std::optional<rt::Point> parkAt{};  // the touched spot moves there (its parent's coordinates)
        End end = End::Release;
        double holdMs = 500;
        levels::Chain then{};  // after the end, as the scene's steps (a delayed step may test the view)
    };
    struct Row {
        using Kind = Touches;
        std::vector<Touch> touches{};
        // After each touch: while this holds the tool item leaves the strip (no once guard).
        std::optional<levels::Cond> useUpWhen{};
    };

    explicit Touches(Row row);
    static std::string check(const Row& r);
    void moved(DragTool& tool) override;

private:
    void touch(DragTool& tool, const Touch& t, const rt::ObjPtr& spot);

    Row row_;
};

}  // namespace minigames
