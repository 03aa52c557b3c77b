#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "levels/common/scene.h"
#include "levels/common/script.h"
#include "minigames/dragtests.h"
#include "minigames/rubbing.h"
#include "minigames/sweep.h"
#include "minigames/touches.h"
#include "runtime/runtime.h"

// Drag tools: an item icon whose press hides the icon and drags a proxy clip, centred under
// the pointer, across the view; every pointer move runs the tests of the kind the drag drives
// (a sweep, a tool rubbing, touches), and a release anywhere gives the icon back.
namespace minigames {

using levels::Act;
using levels::Chain;
using levels::Cond;
using levels::FlagRef;

// What one way of dragging a tool drives, as its row: a sweep, a tool rubbing or touches.
using DragKind = std::variant<Sweep::Row, ToolRubbing::Row, Touches::Row>;
// What is wrong with one, empty when nothing.
std::string check(const DragKind& k);

// One way to drag a tool: the first use of its row whose `when` holds at the press starts.
struct DragUse {
    Cond when{};          // where the drag may start (a view shown, flags); empty: anywhere
    std::string proxy{};  // the clip dragged in the icon's place, from the scene
    // The proxy's child that touches ("hit"); empty: the whole proxy. Every use says which.
    std::optional<std::string> hit{};
    std::string move{};  // the move handler's key, on the stage: it hears every move
    std::string up{};    // the release handler's key, on the stage: a release anywhere
    DragKind tests{};
};

// One drag tool of a level scene. Its press handler goes on the item's icon before the
// selection's (call wire() first), so a press starts the drag and then selects the item.
// The stage carries at most the proxy of the drag that runs; every end stops the drag.
class DragTool {
public:
    struct Row {
        int item = 0;
        std::string press{};  // the icon's press handler key ("dragf1")
        std::vector<DragUse> uses{};
    };

    DragTool(levels::LevelScene& scene, Row row);
    DragTool(const DragTool&) = delete;
    DragTool& operator=(const DragTool&) = delete;
    static std::string check(const Row& r);
    const Row& row() const { return row_; }
    levels::LevelScene& scene() { return scene_; }
    int item() const { return row_.item; }

    // The icon's press handler (the level start, before the selection's handler).
    void wire();

    // A drag of this tool runs: from its press to its release, success or hold.
    bool dragging() const { return use_ != nullptr; }
    // What use k (from 0) drives.
    const DragTests* tests(size_t k) const { return k < tests_.size() ? tests_[k].get() : nullptr; }
    // The proxy of the drag that runs, or of the last one.
    const rt::ObjPtr& proxy() const { return proxy_; }
    // The running proxy's touching part overlaps `o` (bounding boxes on the stage; a hidden
    // object still touches). False when no drag runs.
    bool touches(const rt::DisplayObject& o) const;

    // The common release: the drag stops, the proxy hides, the icon shows again (while the item
    // is still in the strip) and the handlers go. Steps gained stay gained.
    void release();
    // The drag's kind has reached its end: the drag stops, proxy and icon hide, the item leaves
    // the strip (slot emptied, compaction, marks cleared) and the handlers go, so the release
    // that follows does nothing. Also after a release, from a step the kind delayed.
    void succeed();
    // The handlers go but the proxy stays on the pointer; `ms` later the drag stops, the proxy
    // hides and the icon shows again while the item is still in the strip.
    void hold(double ms);
    // The item leaves the strip, the proxy left as it is.
    void useUp();

    // Runs fn after ms in the scene's scope: it outlives the view, not the scene (ms <= 0: now).
    void later(double ms, std::function<void()> fn);

private:
    void press();
    void start(const DragUse& u, DragTests& tests);
    void moved();
    void stop(bool hideProxy);
    rt::Scope scope() const;

    levels::LevelScene& scene_;
    Row row_;
    std::vector<std::unique_ptr<DragTests>> tests_;  // one per use, made from its row
    const DragUse* use_ = nullptr;
    DragTests* running_ = nullptr;
    rt::ObjPtr proxy_;
    struct Reach {
        uint64_t version = 0;            // rt::displayVersion() when found; 0: not yet
        std::optional<rt::Rect> bounds;  // the touching part's, on the stage
    };
    mutable Reach reach_;
};

}  // namespace minigames
