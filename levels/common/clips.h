#pragma once
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "levels/common/script.h"

// Timeline clips of a level scene, built from rows: pick-up clips, display copies, stateful
// clips, use targets, action hotspots and view-opening areas inside clips, animation chains,
// and the view restore walked from a table on every entry of a view.
namespace levels {

class FrameViews;

// ---- restore rows ----

// Which of several Frame rows of one path decides when more than one holds: the first in the
// order given (level 1's tables) or the last (the tables of levels 2, 3, 8 and 9).
enum class Wins { First, Last };

// What a view entry or a clip's frame step does to one clip, from the flags.
struct Restore {
    enum class Kind {
        Pickup,     // a pick-up clip ("object<N>"): wired to the strip's pick-up, hidden while taken
        Copy,       // a display copy of one: takes no press, hidden while its item is taken
        Piece,      // a counter piece ("candle1") of counter item `item` (0: by its name's prefix):
                    // wired, hidden while its flag is set
        Frame,      // sent to `frame` while `when` holds; of the Frame rows of one path one wins
                    // (see Wins); none holding leaves the clip where it is
        Hide,       // hidden while `when` holds
        Show,       // shown while `when` holds
        UseTarget,  // a use target: wired to the scene's use table while `when` holds
        Set,        // `flag` set while `when` holds (a clue view's entry)
        Op,         // operation `path` of the scene run while `when` holds (a completion)
        Place,      // moved to `at`, in its parent's coordinates, while `when` holds
        Alpha,      // its alpha set to `alpha` while `when` holds
    };
    Kind kind = Kind::Frame;
    std::string path{};
    int frame = 0;
    Cond when{};
    FlagRef flag{};
    rt::Point at{};
    int item = 0;
    double alpha = 1;
};

namespace restore {
// A pick-up wired (while `w` holds: one that is offered only once something is done).
inline Restore pickup(std::string path, Cond w = {}) {
    return {Restore::Kind::Pickup, std::move(path), 0, std::move(w)};
}
inline Restore copy(std::string path) { return {Restore::Kind::Copy, std::move(path)}; }
inline Restore piece(std::string path, int item = 0) {
    Restore r{Restore::Kind::Piece, std::move(path)};
    r.item = item;
    return r;
}
inline Restore alpha(std::string path, double a, Cond w = {}) {
    Restore r{Restore::Kind::Alpha, std::move(path), 0, std::move(w)};
    r.alpha = a;
    return r;
}
inline Restore frame(std::string path, int f, Cond w = {}) {
    return {Restore::Kind::Frame, std::move(path), f, std::move(w)};
}
inline Restore hide(std::string path, Cond w = {}) { return {Restore::Kind::Hide, std::move(path), 0, std::move(w)}; }
inline Restore show(std::string path, Cond w = {}) { return {Restore::Kind::Show, std::move(path), 0, std::move(w)}; }
inline Restore useTarget(std::string path, Cond w = {}) {
    return {Restore::Kind::UseTarget, std::move(path), 0, std::move(w)};
}
inline Restore set(FlagRef f, Cond w = {}) { return {Restore::Kind::Set, {}, 0, std::move(w), std::move(f)}; }
inline Restore op(std::string name, Cond w = {}) { return {Restore::Kind::Op, std::move(name), 0, std::move(w)}; }
inline Restore place(std::string path, rt::Point at, Cond w = {}) {
    return {Restore::Kind::Place, std::move(path), 0, std::move(w), {}, at};
}
}  // namespace restore

// A restore row of a view's entry step; paths from the level scene.
struct ViewRestore {
    std::string view{};
    Restore r{};
};

// ---- clip rows ----

// A press area of a clip: a use target, an action hotspot or a view-opening area (item 0).
// Wired on every arrival at `frame` (0: every frame) unless `done` holds; a press (or a click,
// as the level's controls say for its control kind) runs `chain` while the item is in use
// (Selection::inUse) and `gate` holds. Unless `stays`, the area stops answering at the press.
struct PressArea {
    std::string area{};  // from the clip; "" the clip itself
    int frame = 1;
    Control control = Control::Area;  // a click spot is an Action
    int item = 0;
    Cond gate{};
    Cond done{};
    bool stays = false;
    Chain chain{};
    std::string handler{};  // listener key; "<area>func" when empty
};

// What a clip does on every arrival at one of its frames: the restore rows (relative to the
// clip; a Frame row on the clip itself sends it on and ends the step), then the chain.
struct FrameStep {
    int frame = 1;
    std::vector<Restore> restore{};
    Chain chain{};
};

struct ClipDef {
    std::string symbol{};  // layout symbol and class name
    std::vector<FrameStep> frames{};
    std::vector<PressArea> areas{};
    // Whose its pending steps and handlers are: the scene's (they outlive the clip's view, as
    // level 1's chains do) or the clip's own (they die with its view).
    bool ownsSteps = false;
};

// A level's clip rows, and the operations they call by name that belong with them (item
// sets' completion tests); a scene adds those to its registry (LevelScene::addOps).
struct ClipBook {
    std::vector<ClipDef> clips{};
    Wins wins = Wins::First;  // for the restore rows of its clips
    std::map<std::string, Operation> ops{};
    ClipDef* find(const std::string& symbol);
    const ClipDef* find(const std::string& symbol) const;
    // Adds a clip row, or returns the one of that symbol.
    ClipDef& clip(const std::string& symbol);
    // Adds the book's operations to a scene's registry.
    void addOpsTo(LevelScene& scene) const;
};

// Registers one TimelineClip class per clip row under its symbol name.
void registerClips(rt::Registry& reg, const ClipBook& book);

// Applies restore rows to `base` (paths from it). True when a row sent `base` itself to
// another frame (the rest of its old frame's rows are then skipped).
bool applyRestore(LevelScene& scene, rt::Clip& base, std::span<const Restore> rows, Wins wins = Wins::First);

// The view restore: puts one entry step per view of the table on `views`, walking its rows.
void installViewRestore(LevelScene& scene, FrameViews& views, std::span<const ViewRestore> rows,
                        Wins wins = Wins::First);

// ---- the clip class ----

class TimelineClip : public rt::Clip, public ScopeOwner {
public:
    TimelineClip(const ClipDef& def, const ClipBook* book) : def_(def), book_(book) {}
    const ClipDef& def() const { return def_; }
    const ClipBook* book() const { return book_; }
    // The scene this clip stands (or stood) in.
    LevelScene* scene() const;
    void onCreate() override;
    // Its own scope while it is shown (a clip that owns its steps), else its owner's above.
    rt::Scope ownScope() override;

private:
    void arrived(int frame);
    void wireArea(const PressArea& t);

    const ClipDef& def_;
    const ClipBook* book_;
    std::weak_ptr<rt::DisplayObject> scene_;
    rt::Scope scope_;  // of a clip that owns its steps
};

// The listener key of a clip's press area.
std::string areaKey(const PressArea& t);

}  // namespace levels
