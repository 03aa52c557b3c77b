#pragma once
// What a level's rows name (flags, views, operations, counters, items, paths into the layout,
// the symbols of its mini-games), each with the row that names it, so that one check can hold
// every level against its scene and its built layout: the scene faults at load on flags it never
// declared, and the all-levels test walks the rest.
#include <span>
#include <string>
#include <vector>

#include "levels/common/clips.h"
#include "levels/common/itemset.h"
#include "levels/common/navigation.h"
#include "levels/common/panels.h"
#include "levels/common/removal.h"
#include "levels/common/strip.h"
#include "levels/common/uses.h"
#include "levels/common/views.h"
#include "levels/common/zoomviews.h"

namespace levels {

// Where a path starts: the clip of a symbol of the layout (`symbol`), or the object at `path`
// from the scene (`symbol` empty). A path that starts with "/" starts at the scene whatever its
// base.
struct Base {
    std::string symbol{};
    std::string path{};
};

struct Mention {
    enum class Kind { Flag, View, Op, Counter, Item, Pickup, Path, Symbol };
    Kind kind = Kind::Flag;
    std::string name{};   // a flag family or single flag, a label, an operation, a counter, a path, a symbol
    int lo = 0, hi = 0;   // a flag's members lo..hi (lo 0: the single flag); an item's number (lo);
                          // the frame a path's clip is sent to (lo, 0: none)
    Base base{};          // of a path
    int frame = 0;        // the frame of the base on which the path's first part stands (0: any)
    std::string view{};   // or the scene's view, by its label, when the base is the scene
    bool tapped = false;  // a path a player taps (a hotspot, a pick-up, a use target, a press area)
    std::string row{};    // the row that names it
};

class Census {
public:
    // The row the mentions that follow come from ("restore of z5", "clip level2.pot frame 4").
    void at(std::string row) { row_ = std::move(row); }
    const std::string& row() const { return row_; }

    void flag(const FlagRef& f);
    void flags(const std::string& family, int lo, int hi);
    void view(const std::string& label);
    void op(const std::string& name);
    void counter(const std::string& name);
    void item(int n);
    // `to`: the frame the clip there is sent to (it must have that many; 0 none).
    void path(const Base& base, int frame, const std::string& path, bool tapped = false, int to = 0);
    // A clip at `path` sent to its frame `to`.
    void frameOf(const Base& base, const std::string& path, int to);
    // A path from the scene whose first part stands on a view.
    void onView(const std::string& view, const std::string& path, bool tapped = false, int to = 0);
    // A pick-up clip or its copy, by its name ("thing24"): its item must be one of the strip's.
    void pickup(const std::string& name);
    // A symbol the layout must hold (a mini-game made by its symbol).
    void symbol(const std::string& name);
    // What a row's own check says is wrong with it (empty: nothing).
    void problem(const std::string& why);

    // The vocabulary: conditions, acts and chains run for `base`.
    void cond(const Cond& c, const Base& base);
    void acts(std::span<const Act> acts, const Base& base);
    void chain(const Chain& c, const Base& base);
    void rules(std::span<const Rule> rules, const Base& base);
    // Restore rows applied to `base` on its frame `frame` (0: any), or on the scene's view `view`.
    void restore(std::span<const Restore> rows, const Base& base, int frame, const std::string& view = {});

    // The core's rows.
    void clips(const ClipBook& book);
    void clip(const ClipDef& c);
    // The views, with the back button (when named) tapped on every close-up.
    void views(const std::vector<ViewDef>& views, const std::string& back = {});
    void navigation(const NavTables& t);
    void viewRestore(std::span<const ViewRestore> rows);
    void uses(std::span<const UseRule> rules);
    void panels(std::span<const PanelRow> rows, const PanelParams& p);
    void strip(const StripParams& p);
    void rewards(std::span<const BackReward> rewards);
    void ruleOps(std::span<const RuleOp> ops);
    void removals(std::span<const RemovalRow> rows, const std::string& family);
    // The zoom views: the picture, back button, blocker and hotspots, and the zoom rows.
    void zoom(const ZoomParams& p);

    const std::vector<Mention>& mentions() const { return mentions_; }
    const std::vector<std::string>& problems() const { return problems_; }

private:
    Mention& add(Mention::Kind k, std::string name);

    std::string row_;
    std::vector<Mention> mentions_;
    std::vector<std::string> problems_;
};

// What the scene lacks of the mentions: each flag, counter, view, operation and item it never
// declared or holds, with the row that names it.
std::vector<std::string> lacksInScene(const Census& c, const LevelScene& scene);
// Only the flags and counters (what a scene checks when it is made).
std::vector<std::string> undeclared(const Census& c, const LevelScene& scene);
// What the layout lacks: each path no placement of the built layout reaches from its base, and
// each mini-game symbol it does not hold. `scene` names the scene's symbol.
std::vector<std::string> lacksInLayout(const Census& c, const rt::Library& lib, const std::string& scene);
// All of the above for a scene's own census, against the library it was made from.
std::vector<std::string> problems(const LevelScene& scene, const rt::Library& lib);
// A path from a base as the layout places it: the symbol it reaches with at least `frames`
// frames (nullptr, with the reason, when no placement of it does).
const rt::Symbol* placed(const rt::Library& lib, const std::string& scene, const Base& base, int frame,
                         const std::string& path, int frames = 0, std::string* why = nullptr);

}  // namespace levels
