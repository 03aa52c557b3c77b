#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "levels/common/clips.h"

namespace levels {

// One item panel: its item's icon opens it, its inner clip answers presses, its close control
// hides it again and brings the icon up to date.
struct PanelRow {
    int panel = 0;                  // "<prefix><k><suffix>", close control "close<k>"
    int item = 0;                   // the item whose icon opens it
    const char* inner = nullptr;    // the inner clip, a child of the panel
    const char* handler = nullptr;  // its press handler's key ("b1func")
    int needs = 0;                  // the press needs h<needs> set; 0: none
    Cond done{};                    // the inner clip is not wired while this holds
    bool stopsAnswering = false;    // the inner clip stops answering at the press
    Chain press{};                  // acts on the inner clip ("" = the inner clip)
    // At the close, after the icon has been shown again: the icon's frame (first row that
    // holds, none: unchanged), then the removal request made while `removeWhen` holds.
    std::vector<std::pair<int, Cond>> iconFrames{};
    Cond removeWhen{};
    int removal = 0;
    // Operations of the level run at the close (after the above) and at the opening (after
    // the inner clip has been wired).
    const char* onClose = nullptr;
    const char* onOpen = nullptr;
    // Restore rows applied to the panel at every opening (paths from the panel).
    std::vector<Restore> restore{};
    // At the close, last: every rule that holds, in order (paths from the scene), so a later
    // one overrides an earlier one. An icon a rule shows stays hidden once its item has left
    // the strip (act::iconShow).
    std::vector<Rule> close{};
    // Where this panel opens, when not on the panels' place.
    std::optional<rt::Point> place{};
};

struct PanelParams {
    std::string prefix = "panel", suffix = "_mc", closePrefix = "close", closeSuffix{};
    std::string cover = "panel_mc1";  // blocks presses on the scene while a panel is open
    rt::Point place{570.55, 374.1};
    // Fixed: a panel is put on its place at once and hidden at the close (level 1). Slide: it
    // moves from where it is onto its place over `slideMs`, and at the close back to `parked`,
    // where it waits shown (the levels after 1).
    enum class Motion { Fixed, Slide };
    Motion motion = Motion::Fixed;
    rt::Point parked{};
    // Where a sliding panel is put at its opening before it slides in (none: it slides from
    // where it stands).
    std::optional<rt::Point> from{};
    double slideMs = 500;
    FlagRef openFlag{"panel", 0};  // the scene's `panel`
    bool ophide = true;            // the shell's cover over its options button
    // The close shows the panel item's icon again (while its item is in the strip), or leaves
    // that to the row's close rules.
    bool closeShowsIcon = true;
    // The opening and the close drop the selection: a panel's item is never the selected
    // item, and what was selected while the panel was open is not once it has closed. The
    // opening leaves the marks as they are; the close clears them.
    bool dropsSelection = false;
};

// The item panels of a level scene. Only one is open at a time.
class ItemPanels {
public:
    ItemPanels(LevelScene& scene, PanelParams p, std::span<const PanelRow> rows);
    const PanelParams& params() const { return p_; }
    std::span<const PanelRow> rows() const { return rows_; }
    const PanelRow* row(int panel) const;

    // The select handler's opening (the held flag is already set): ophide shown, icon hidden,
    // panel and cover shown at the panel place, inner clip and close control wired, `panel` set.
    void open(int panel, int item);
    // Close of the open panel: ophide hidden, marks cleared, icon shown again (only while its
    // item is still in the strip), panel and cover hidden (or the panel parked), `panel`
    // cleared, then the icon frame and removal rules, then the close rules. The close of a
    // panel that is not open (one still sliding away) does nothing.
    void close(int panel);
    bool isOpen() const;
    int openPanel() const { return open_; }

    rt::ClipPtr panel(int k);
    rt::ClipPtr inner(int k);
    rt::ObjPtr closeControl(int k);

private:
    void pressInner(const PanelRow& r);
    void slide(const rt::ObjPtr& panel, rt::Point to);

    LevelScene& scene_;
    PanelParams p_;
    std::span<const PanelRow> rows_;
    int open_ = 0;
};

}  // namespace levels
