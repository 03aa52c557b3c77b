#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "levels/common/scene.h"
#include "levels/common/selection.h"
#include "levels/common/strip.h"
#include "levels/common/views.h"

// Timeline clips of a level scene, built from rows: pick-up clips, display copies, stateful
// clips, use targets, action hotspots and view-opening areas inside clips, animation chains,
// and the view restore walked from a table on every entry of a view.
namespace levels {

// ---- conditions ----

// Every member lo..hi of a flag family equals `is` (hi 0: member lo alone); with lo 0 the
// family names a single flag ("pr1"). An empty condition always holds.
struct Cond {
    const char* family = nullptr;
    int lo = 0, hi = 0;
    bool is = true;
    bool holds(const LevelScene& s) const;
};

// All of up to four conditions.
struct When {
    std::array<Cond, 4> all{};
    bool holds(const LevelScene& s) const;
    bool empty() const { return all[0].family == nullptr; }
};

constexpr Cond on(const char* family, int n) { return {family, n, 0, true}; }
constexpr Cond off(const char* family, int n) { return {family, n, 0, false}; }
constexpr Cond allOn(const char* family, int lo, int hi) { return {family, lo, hi, true}; }
constexpr Cond single(const char* name, bool is = true) { return {name, 0, 0, is}; }

class ClipHost;
class TimelineClip;

// ---- acts and chains ----

// One act of a step. Paths are dotted child names from the clip that runs the step ("" is
// the clip itself).
struct Act {
    enum class Kind {
        Set,
        Clear,
        Frame,
        Hide,
        Show,
        Jump,
        BackHide,
        BackShow,
        Remove,
        IconHide,
        IconShow,
        IconUnmark,
        FillNull,
        ClearHeld,
        Count,
        Operation,
        Ad,
        Unwire,
        Call
    };
    Kind kind = Kind::Call;
    FlagRef flag{};
    std::string path{};
    int n = 0;
    std::string name{};
    std::function<void(ClipHost&, TimelineClip*)> fn{};
};

namespace act {
Act set(FlagRef f);
Act clear(FlagRef f);
Act frame(int f, std::string path = {});  // gotoAndStop on the clip or a child clip
Act hide(std::string path);
Act show(std::string path);
Act jump(std::string label);  // the level scene to a view
Act backHide();
Act backShow();
Act remove(int k);             // removal request mi<K>, then moveinventory
Act iconHide(int item);        // the item's icon in the strip
Act iconShow(int item);        // shown again only while the item is still in the strip
Act iconUnmark(int item);      // the icon's own mark cleared
Act fillnull();                // every selection mark cleared
Act clearHeld(int item);       // h<item> = false
Act count(int delta);          // the counter item's count (candlecount)
Act op(std::string name);      // a level operation or an item set's check, by name
Act ad();                      // interstitial request
Act unwire(std::string area);  // a press area stops answering
Act call(std::function<void(ClipHost&, TimelineClip*)> fn);
}  // namespace act

// One step of a chain: `after` ms after the step before it (the first after the start; 0 runs
// at once). A step whose `when` fails does nothing and ends the chain.
struct Step {
    double after = 0;
    When when{};
    std::vector<Act> acts{};
};
using Chain = std::vector<Step>;

// ---- restore rows ----

// What a view entry or a clip's frame step does to one clip, from the flags.
struct Restore {
    enum class Kind {
        Pickup,  // "object<N>": wired to the pick-up handler, hidden while n<N>
        Copy,    // "object<N>" not wired, takes no press: hidden while n<N>
        Piece,   // a counter piece ("candle1"): wired, hidden while its flag is set
        Frame,   // sent to `frame` while `when` holds; of consecutive Frame rows of one path the
                 // first that holds wins; none holding leaves the clip where it is
        Hide,    // hidden while `when` holds
        Show,    // shown while `when` holds
    };
    Kind kind = Kind::Frame;
    const char* path = "";
    int frame = 0;
    When when{};
};

namespace restore {
inline Restore pickup(const char* path) { return {Restore::Kind::Pickup, path}; }
inline Restore copy(const char* path) { return {Restore::Kind::Copy, path}; }
inline Restore piece(const char* path) { return {Restore::Kind::Piece, path}; }
inline Restore frame(const char* path, int f, When w = {}) { return {Restore::Kind::Frame, path, f, w}; }
inline Restore hide(const char* path, When w = {}) { return {Restore::Kind::Hide, path, 0, w}; }
inline Restore show(const char* path, When w = {}) { return {Restore::Kind::Show, path, 0, w}; }
}  // namespace restore

// A restore row of a view's entry step; paths from the level scene.
struct ViewRestore {
    const char* view = nullptr;
    Restore r{};
};

// ---- clip rows ----

// A press area of a clip: a use target (item set), an action hotspot or a view-opening area
// (item 0). Wired on every arrival at `frame` (0: every frame) unless `done` holds; a press
// runs `chain` while the item is held (its held flag set and the item still in the strip) and
// `gate` holds. Unless `stays`, the area stops answering at the press.
struct Target {
    const char* area = "";
    int frame = 1;
    int item = 0;
    When gate{};
    When done{};
    bool stays = false;
    Chain chain{};
    const char* handler = nullptr;          // listener key; "<area>func" when empty
    std::function<bool(ClipHost&)> test{};  // a further test at the press (null: none)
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
    std::vector<Target> targets{};
};

// Check operations that clips reach by name (item sets' completion tests).
using Check = std::function<void(ClipHost&, TimelineClip*)>;

// A level's clip rows and checks; TimelineClips keep a pointer to it (it must outlive them).
struct ClipBook {
    std::vector<ClipDef> clips{};
    std::map<std::string, Check> checks{};
    ClipDef* find(const std::string& symbol);
    const ClipDef* find(const std::string& symbol) const;
    // Adds a clip row, or returns the one of that symbol.
    ClipDef& clip(const std::string& symbol);
};

// Registers one TimelineClip class per clip row under its symbol name.
void registerClips(rt::Registry& reg, const ClipBook& book);

// ---- the host: what clips use of their level scene ----

class ClipHost {
public:
    virtual ~ClipHost() = default;
    virtual LevelScene& hostScene() = 0;
    virtual Strip& hostStrip() = 0;
    virtual Selection& hostSelection() = 0;
    virtual BackButton& hostBack() = 0;
    virtual void moveinventory() = 0;
    virtual const char* removalFamily() const { return "mi"; }
    // The level's clip rows (checks reached by name).
    virtual const ClipBook* clipBook() const { return nullptr; }

    // Level operations by name ("openstonefun", "tweeningFunc1", ...).
    std::map<std::string, std::function<void()>> operations;
    // Runs a level operation, else a check of the clip book; false when neither exists.
    bool operation(const std::string& name, TimelineClip* clip = nullptr);

    // Held flag set and the item still in the strip.
    bool holding(int item);

    // The host of the level scene that holds `o` (or held it), else of the current scene.
    static ClipHost* of(const rt::DisplayObject* o);
    static ClipHost* current();
};

// Runs a chain: steps with `after` 0 at once, the others as one-shot delays in the level
// scene's scope, so they outlive the clip's view; a dropped clip still changes frames and its
// frame steps still run. `clip` may be null (acts on clips are then skipped).
void runChain(ClipHost& host, const std::shared_ptr<TimelineClip>& clip, const Chain& chain, size_t from = 0);
void runActs(ClipHost& host, TimelineClip* clip, const std::vector<Act>& acts);

// Applies restore rows to `base` (paths from it). True when a row sent `base` itself to
// another frame (the rest of its old frame's rows are then skipped).
bool applyRestore(ClipHost& host, rt::Clip& base, std::span<const Restore> rows);

// The view restore: puts one entry step per view of the table on `views`, walking its rows.
void installViewRestore(ClipHost& host, FrameViews& views, std::span<const ViewRestore> rows);

// A dotted path from `base`; nullptr when a name is missing (one the symbol never holds is a
// fault).
rt::ObjPtr resolve(rt::DisplayObject& base, const std::string& path);

// ---- the clip class ----

class TimelineClip : public rt::Clip {
public:
    TimelineClip(const ClipDef& def, const ClipBook* book) : def_(def), book_(book) {}
    const ClipDef& def() const { return def_; }
    const ClipBook* book() const { return book_; }
    // The host of the scene this clip stands (or stood) in.
    ClipHost* host() const;
    void onCreate() override;

private:
    void arrived(int frame);
    void wireTarget(const Target& t);

    const ClipDef& def_;
    const ClipBook* book_;
    std::weak_ptr<rt::DisplayObject> scene_;
};

}  // namespace levels
