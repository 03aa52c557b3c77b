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
    int panel = 0;  // k of the panels' names
    int item = 0;   // the item whose icon opens it
    Cond when{};    // its icon opens it only while this holds (else the press selects the item)
    // The panel's and its close control's own names, where they are not the panels' names
    // with k ("pan_mc" and "close_mc" carry no number).
    std::string name{}, closeName{};
    std::string inner{};              // the inner clip, a child of the panel; none when empty
    std::string handler{};            // its press handler's key ("b1func"); "<inner>func" when empty
    Control control = Control::Area;  // what the inner clip answers: a use target's event or another
    int needs = 0;                    // the press needs h<needs> set; 0: none
    Cond done{};                      // the inner clip is not wired while this holds
    bool stopsAnswering = false;      // the inner clip stops answering at the press
    Chain press{};                    // acts on the inner clip ("" = the inner clip)
    // At the close, after the icon has been shown again: the icon's frame (first row that
    // holds, none: unchanged), then the removal request made while `removeWhen` holds.
    std::vector<std::pair<int, Cond>> iconFrames{};
    Cond removeWhen{};
    int removal = 0;
    // Operations of the level run at the close (after the above) and at the opening (after
    // the inner clip has been wired).
    std::string onClose{};
    std::string onOpen{};
    // Restore rows applied to the panel at every opening (paths from the panel).
    std::vector<Restore> restore{};
    // At the close, last: every rule that holds, in order (paths from the scene), so a later
    // one overrides an earlier one. An icon a rule shows stays hidden once its item has left
    // the strip (act::iconShow).
    std::vector<Rule> close{};
    // Where this panel opens, when not on the panels' place.
    std::optional<rt::Point> place{};
};

// What tells one level's panels from another's. Nothing has a default: a field a level leaves
// out is a fault when the panels are made (check()).
struct PanelParams {
    // Names, with {n} for the panel's number: "panel{n}_mc", "close{n}".
    std::string panel{}, close{};
    std::string cover{};  // blocks presses on the scene while a panel is open
    // Where a panel opens: a point, or the place the layout gives a marker child of the scene.
    std::optional<rt::Point> place{};
    std::string placeMarker{};
    // Fixed: a panel is put on its place at once and hidden at the close (level 1). Slide: it
    // moves from where it is onto its place over `slideMs`, and at the close back to where the
    // layout parks it, where it waits shown (the levels after 1).
    enum class Motion { Fixed, Slide };
    std::optional<Motion> motion{};
    // Where a sliding panel is put at its opening before it slides in (none: it slides from
    // where it stands).
    std::optional<rt::Point> from{};
    double slideMs = 0;
    FlagRef openFlag{};            // the scene's flag for "a panel is open"
    std::string openCount{};       // a counter of the scene that is 1 while a panel is open; none when empty
    std::optional<bool> ophide{};  // the shell's cover over its options button while one is open
    // The close shows the panel item's icon again (while its item is in the strip, and without
    // its selection mark: the item stays selected), or leaves that to the row's close rules.
    std::optional<bool> closeShowsIcon{};
    // The opening and the close drop the selection: a panel's item is never the selected
    // item, and what was selected while the panel was open is not once it has closed. The
    // opening leaves the marks as they are; the close clears them.
    bool dropsSelection = false;
    // What is missing, empty when nothing.
    std::string check() const;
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
    // The panel's icon opens it now (its row's condition holds).
    bool opens(int panel) const;

    rt::ClipPtr panel(int k);
    rt::ClipPtr inner(int k);
    rt::ObjPtr closeControl(int k);
    // Where the panel of a row opens.
    rt::Point openPlace(const PanelRow& r) const;

private:
    void pressInner(const PanelRow& r);
    void slide(const rt::ObjPtr& panel, rt::Point to);
    std::string name(const std::string& pattern, int k) const;
    std::string panelName(int k) const;
    void setOpen(bool on);
    // The cover shown or hidden (a counted blocker: by what holds it).
    void showCover(bool on);
    // Where the layout places a child of the scene.
    rt::Point layoutPlace(const std::string& child) const;

    LevelScene& scene_;
    PanelParams p_;
    std::span<const PanelRow> rows_;
    int open_ = 0;
};

}  // namespace levels
