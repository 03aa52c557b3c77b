#pragma once
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "levels/common/cond.h"
#include "levels/common/scene.h"

// The one script vocabulary of the levels: acts, and chains of acts after delays. Clips, item
// sets, use rules, panels and mini-games all write their steps in it.
namespace levels {

struct Step;
using Chain = std::vector<Step>;

// One act of a step. Paths are dotted child names from the clip that runs the step ("" is
// that clip itself); a path that starts with "/" is taken from the level scene.
struct Act {
    enum class Kind {
        Set,     // flag on
        Clear,   // flag off
        Add,     // counter `name` += n
        Go,      // clip at `path` to frame n, stopped; with `item`, that item's icon
        Play,    // clip at `path` plays from frame n
        Stop,    // clip at `path` stops where it is
        PlayOn,  // clip at `path` plays on from its next frame (from its last: from frame 1)
        Next,    // clip at `path` shows its next frame, stopped (on its last it stays there)
        Inert,   // `path` and everything in it take no presses: they reach what lies below
        Show,    // `path` shown; with `item`, that item's icon (only while it is in the strip)
        Alpha,   // `path`'s alpha to `ms` (a value from 0 to 1)
        Offer,   // the pick-up clip at `path` offered now: wired, hidden while its item is taken
        Hide,    // `path` hidden; with `item`, that item's icon
        Unmark,  // the selection mark off the icon of `item`
        Jump,    // the level scene to view `name`
        Op,      // operation `name` of the scene, with argument n
        Ad,      // an interstitial request
        // the shell's part in a completion
        HideOptions,  // the shell's options button hidden
        Record,       // the shell's `incFunc` (unlock and store)
        Score,        // the shell's score operation of level n (its clock stops)
        Screen,       // the shell's root to its screen `name` ("escapepage")
        Tween,        // `path`'s properties to `to` over `ms`
        Wire,         // `path` answers its control's event (a press or a click), or `event`, by running `chain`
        Unwire,       // `path` stops answering (presses, clicks and moves)
        Lock,         // the view locked while a chain runs (back button hidden or blocker shown)
        Unlock,
        Run,    // `chain` runs: its steps after their delays, for the clip at `path` (none: the clip
                // that runs this act), whatever frame it shows
        Store,  // `item` into the lowest free slot, then compaction; once stored, `flag` set (if any)
    };
    Kind kind = Kind::Op;
    FlagRef flag{};
    std::string path{};
    std::string name{};
    int n = 0;
    int item = 0;
    double ms = 0;
    std::vector<std::pair<rt::Prop, double>> to{};
    Control control = Control::Area;
    std::optional<rt::Ev> event{};  // a Wire's event when it is no control's (pointer moves)
    std::shared_ptr<const Chain> chain{};
};

// One step of a chain: `after` ms after the step before it (the first after the start; 0 runs
// at once). A step whose `when` fails does nothing and ends the chain.
struct Step {
    double after = 0;
    Cond when{};
    std::vector<Act> acts{};
};

namespace act {
Act set(FlagRef f);
Act clear(FlagRef f);
Act add(std::string counter, int delta);
// gotoAndStop: the clip that runs the step, or the clip at `path` (paths first, as in every row)
Act frame(int f);
Act frame(std::string path, int f);
// gotoAndPlay, the same way
Act play(int f);
Act play(std::string path, int f);
Act stop(std::string path = {});
Act playOn(std::string path = {});
Act next(std::string path = {});  // nextFrame
Act inert(std::string path);
Act show(std::string path);
Act hide(std::string path);
Act alpha(std::string path, double a);
// A pick-up offered by an act, as a restore row offers one (a last mark turned).
Act pickup(std::string path);
Act iconFrame(int item, int f);  // the icon of the item to frame f
Act iconShow(int item);
Act iconHide(int item);
Act iconUnmark(int item);
Act jump(std::string label);
Act op(std::string name, int arg = 0);
Act ad();
Act hideOptions();
Act incFunc();
Act scoreFunc(int level);
Act screen(std::string label);
Act tween(std::string path, std::vector<std::pair<rt::Prop, double>> to, double ms);
Act wire(std::string path, Control control, Chain chain);
// `path` answers every pointer move over it (adding it again keeps one answer).
Act onMove(std::string path, Chain chain);
Act unwire(std::string path);
Act lockView();
Act unlockView();
// Runs a chain from inside a step or a rule (a rule whose effects come later).
Act run(Chain chain);
// Runs a chain for the clip at `path`: its frame acts and delays are that clip's, as if one of
// its own steps had started it, whatever frame it shows (a clip sent again to the frame it
// shows runs no step).
Act runOn(std::string path, Chain chain);
// The operations every scene with a strip offers (see Strip and Selection).
inline Act remove(int k) { return op("removal", k); }               // removal request k, then moveinventory
inline Act removeItem(int item) { return op("removeItem", item); }  // the item leaves the strip, if held
// The item stored as a reward is (no pick-up, no taken flag); with a full strip nothing
// changes and `once` stays unset, so a rule that tests it hands the item out later.
Act store(int item, FlagRef once = {});
inline Act dropSelection() { return op("dropSelection"); }  // nothing selected; the marks stay
inline Act fillnull() { return op("fillnull"); }            // every selection mark off
inline Act clearHeld(int item) { return op("clearHeld", item); }
}  // namespace act

// A row of acts that run while its condition holds. Of a list of rules every one that holds
// runs, in order, so a later one may undo what an earlier one did; a rule that sets a flag of
// its own condition runs once.
struct Rule {
    Cond when{};
    std::vector<Act> acts{};
};

// An operation of the scene made of rules (`freefn2`: once `pr4` is set, item 15 leaves).
struct RuleOp {
    std::string name{};
    std::vector<Rule> rules{};
};

// A dotted path from `base`, looked up one parent at a time ("/" first: from the level scene
// that holds `base`; a "^" part: the parent of what the path has reached, so a game's steps
// reach the clip that holds it, even once its view has dropped both). nullptr when a name is
// missing; a name the layout never holds there, or "^" above the top, is a fault.
rt::ObjPtr resolve(rt::DisplayObject& base, const std::string& path);

// Something whose pending steps and handlers live in a scope of its own inside the scene's:
// a mini-game, or a clip whose steps die with its view.
class ScopeOwner {
public:
    virtual ~ScopeOwner() = default;
    // The scope its registrations join now; one whose owner has left its view is discarded.
    virtual rt::Scope ownScope() = 0;
};
// The scope that steps started by `o` belong to: the nearest owner's above it, else the scene's.
rt::Scope ownerScope(rt::DisplayObject* o, const LevelScene& scene);

// Runs acts now, for `clip` (null: the scene's own steps, paths from the scene).
void runActs(LevelScene& scene, rt::Clip* clip, std::span<const Act> acts);
// Runs every rule of the list whose condition holds, in order, for `clip` (null: the scene's).
void runRules(LevelScene& scene, rt::Clip* clip, std::span<const Rule> rules);
// Adds rule operations to the scene's registry.
void addRuleOps(LevelScene& scene, std::span<const RuleOp> ops);
// Runs a chain: steps with `after` 0 at once, the others as one-shot delays in the scope of
// the clip's owner (the scene's for level 1's clips, so they outlive the clip's view: a
// dropped clip still changes frames and its frame steps still run).
void runChain(LevelScene& scene, const std::shared_ptr<rt::Clip>& clip, const Chain& chain);

}  // namespace levels
