#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/runtime.h"
#include "shell/contract.h"

namespace levels {

class LevelScene;
class Census;
class Strip;
class Selection;
class BackButton;
class FrameViews;
class ItemPanels;
class UseTable;

// One flag of a scene, the one reference that acts, conditions and rows use: a member of a
// family (family "ph", n 9 for ph9) or, with n 0, a single flag by name ("w1", "pr1"). An
// empty family is no flag at all. A flag reference also reads as a condition term (it holds
// while the flag is set; `!f` while it is clear).
struct FlagRef {
    std::string family{};
    int n = 0;
    FlagRef() = default;
    FlagRef(const char* name) : family(name) {}             // NOLINT: a single flag reads as its name
    FlagRef(std::string name) : family(std::move(name)) {}  // NOLINT
    FlagRef(std::string fam, int number) : family(std::move(fam)), n(number) {}
    bool none() const { return family.empty(); }
    std::string text() const { return none() ? std::string{} : n ? family + std::to_string(n) : family; }
    bool operator==(const FlagRef&) const = default;
};

// A family of flags as a level declares it: its name and the numbers it holds (`open` 2..5 and
// 7..15); with no ranges, a single flag. `open(5)` is the reference to flag open5.
struct FlagFamily {
    std::string name{};
    std::vector<std::pair<int, int>> ranges{};
    FlagRef operator()(int n) const { return {name, n}; }
    bool single() const { return ranges.empty(); }
    bool holds(int n) const {
        for (auto& [lo, hi] : ranges)
            if (n >= lo && n <= hi) return true;
        return false;
    }
};
// A single flag's declaration, from its reference.
inline FlagFamily single(const FlagRef& f) { return {f.family, {}}; }

// A counter as a level declares it: its name and the value it starts from.
struct CounterDef {
    std::string name{};
    int start = 0;
    CounterDef(const char* n, int s = 0) : name(n), start(s) {}             // NOLINT: a name reads as one from 0
    CounterDef(std::string n, int s = 0) : name(std::move(n)), start(s) {}  // NOLINT
};

// The kinds of control a scene wires; each answers a press or a click, as the level declares.
enum class Control { Navigation, Action, Arrow, Back, Pickup, Area, Icon, Page, PanelClose, Game };

struct Controls {
    rt::Ev navigation = rt::Ev::Down;  // navigation hotspots of the room views
    rt::Ev action = rt::Ev::Down;      // action hotspots of the views
    rt::Ev arrow = rt::Ev::Down;       // room arrows
    rt::Ev back = rt::Ev::Down;        // the back button
    rt::Ev pickup = rt::Ev::Down;      // pick-up clips and counter pieces
    rt::Ev area = rt::Ev::Down;        // use targets and the press areas of clips
    rt::Ev icon = rt::Ev::Down;        // item icons of the strip
    rt::Ev page = rt::Ev::Down;        // the strip's page buttons
    rt::Ev panelClose = rt::Ev::Down;  // the close controls of item panels
    rt::Ev game = rt::Ev::Down;        // what a mini-game's player moves: dials, tiles, a held tool
    rt::Ev of(Control c) const;
};

// What keeps the player in a view while an animation chain runs: the back button hidden, or
// an input blocker (a child of the scene) shown over the scene.
struct ViewLock {
    enum class By { BackButton, Blocker };
    By by = By::BackButton;
    std::string blocker{};
    // The blocker is also the item panels' cover: shown while a panel is open or a chain
    // holds it, so that neither a chain's end nor a panel's close uncovers the other. A chain
    // whose steps have gone with its clip's view holds it no more.
    bool counted = false;
};

// A call of an operation: the clip whose step made it (null for the scene's own steps) and
// an argument (a removal request, an item).
struct OpCall {
    LevelScene& scene;
    rt::Clip* clip = nullptr;
    int arg = 0;
};
using Operation = std::function<void(const OpCall&)>;

// The parts a level scene is built of; the core acts on those it has (an act that needs a
// part the level lacks is a fault).
struct Parts {
    Strip* strip = nullptr;
    Selection* selection = nullptr;
    BackButton* back = nullptr;
    FrameViews* views = nullptr;
    ItemPanels* panels = nullptr;
    UseTable* uses = nullptr;
};

// Base of every level scene: a clip whose labelled frames are its views, with the level's
// state (Boolean flag families, single flags and counters, declared by the level), its
// operations by name, its parts and its policies.
class LevelScene : public rt::Clip {
public:
    // ---- state ----
    // Flag N of a family, e.g. flag("ph", 9) for ph9. Families and ranges are declared by the
    // level; an undeclared one is a fault in our own code (reported, and a stand-in returned).
    bool& flag(const std::string& family, int n);
    bool flagSet(const std::string& family, int n) const;
    void declareFlags(const std::string& family, int lo, int hi);
    // A family with gaps, e.g. n1..n36 and n57..n77: {{1, 36}, {57, 77}}.
    void declareFlags(const std::string& family, std::initializer_list<std::pair<int, int>> ranges);
    void declareFlags(const std::string& family, const std::vector<std::pair<int, int>>& ranges);
    void declareFlag(const std::string& name);  // a single flag such as "w1" or "pr1"
    bool hasFlag(const std::string& family, int n) const;
    // Flag N of a family, nullptr when the family has no such flag: one look for both questions.
    const bool* flagIn(const std::string& family, int n) const;
    // By reference: n 0 names a single flag ("w1").
    bool& flag(const FlagRef& f) { return f.n ? flag(f.family, f.n) : single(f.family); }
    bool flagSet(const FlagRef& f) const { return !f.none() && (f.n ? flagSet(f.family, f.n) : singleSet(f.family)); }
    bool hasFlag(const FlagRef& f) const { return f.n ? hasFlag(f.family, f.n) : singles_.count(f.family) > 0; }
    // Declares a family (or a single flag) as a level writes it.
    void declare(const FlagFamily& f);
    // Counters: whole numbers with a start value ("candlecount").
    void declareCounter(const std::string& name, int start = 0);
    int& counter(const std::string& name);
    int counterValue(const std::string& name) const;
    bool hasCounter(const std::string& name) const { return counters_.count(name) > 0; }
    // Every flag that is set, and every counter, for dumps.
    std::vector<std::string> setFlags() const;
    const std::map<std::string, int>& counters() const { return counters_; }

    // ---- operations ----
    // The one registry of operations that steps, clips and mini-games call by name. A name
    // given twice is a fault.
    void addOp(const std::string& name, Operation fn);
    bool hasOp(const std::string& name) const { return ops_.count(name) > 0; }
    // Runs an operation; false (and a fault) when the scene has none of that name.
    bool op(const std::string& name, rt::Clip* clip = nullptr, int arg = 0);

    // ---- views ----
    // Jumps to a view by its label. A jump to the view already shown keeps its children but
    // applies again what an entry applies: their frame steps, then the view's entry step.
    void jumpTo(const std::string& label);
    // The name of the view shown, for scripted play: the label of the frame shown, unless the
    // scene's views are not frames.
    virtual std::string viewName() const { return currentLabel(); }

    // ---- parts and policies ----
    Parts& parts() { return parts_; }
    const Parts& parts() const { return parts_; }
    Controls& controls() { return controls_; }
    const Controls& controls() const { return controls_; }
    ViewLock& viewLock() { return lock_; }
    const ViewLock& viewLock() const { return lock_; }
    // Keeps the player in the view (or lets them go) by the level's ViewLock; `holder` is the
    // clip whose chain asks (none: the scene's own steps).
    void lockView(bool on, rt::DisplayObject* holder = nullptr);
    // A counted blocker shown exactly while a panel is open or a live chain holds it.
    void updateBlocker();
    // What held a counted blocker in a view just left holds it no more (a view's entry: a
    // blocker nothing counted has shown stays as it is).
    void dropHolds();
    // Hides a child of the scene; a counted blocker stays shown while something holds it.
    void hideChild(const std::string& name);
    // An item's icon: hidden, shown (only while the item is in the strip), mark cleared.
    void iconVisible(int item, bool on);
    void iconFrame(int item, int frame);
    void iconUnmark(int item);

    // ---- scopes ----
    // The scope the shell made the scene in: its pending steps, and those of every scope
    // made inside it, die with it.
    const rt::Scope& scope() const { return scope_; }
    // A scope inside the scene's (a mini-game's, a clip's).
    rt::Scope innerScope(const std::string& name) const;
    // Accelerometer readings (in g) while the scene lives, through the shell.
    void onTilt(const std::string& key, std::function<void(double x, double y, double z)> fn);

    // What the scene's rows name (its tables, clips and mini-games), for the checks of every
    // level; a scene with rows of its own lists them here.
    virtual void census(Census& c) const { (void)c; }

    // Made: the level sets itself up (onScene), then every flag and counter its rows name must
    // be one it declared (a fault names each other one and its row).
    void onCreate() override;

    // The current scene, reached as the root's bgClip (nullptr when it is not a LevelScene).
    static LevelScene* current();
    // The level scene that holds `o`, else the current one.
    static LevelScene* of(const rt::DisplayObject* o);

protected:
    // Called after the base has captured its scope; levels set themselves up here.
    virtual void onScene() {}

private:
    bool& single(const std::string& name);
    bool pruneHolders();
    bool singleSet(const std::string& name) const;
    // A child the shown view places and some other frame lacks (not one over every view).
    bool ofShownView(const rt::DisplayObject& child) const;
    void reenter();

    struct Family {
        int lo = 0, hi = -1;
        std::unique_ptr<bool[]> v;
        std::vector<bool> in;  // members of a family with gaps; empty when every number is one
        bool has(int n) const { return n >= lo && n <= hi && (in.empty() || in[static_cast<size_t>(n - lo)]); }
    };
    std::unordered_map<std::string, Family> families_;
    std::unordered_map<std::string, bool> singles_;
    std::map<std::string, int> counters_;
    std::map<std::string, Operation> ops_;
    Parts parts_;
    Controls controls_;
    ViewLock lock_;
    std::vector<std::weak_ptr<rt::DisplayObject>> holders_;  // of a counted blocker
    rt::Scope scope_;
    bool sink_ = false;
    int intSink_ = 0;
};

}  // namespace levels
