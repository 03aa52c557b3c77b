#pragma once
// The scene of the pan-and-zoom levels: two frames, the second entered once, whose step wires
// the hotspots, the back button and the page buttons and starts the level 0 ms later; one room
// picture zoomed onto hotspots (ZoomViews); a strip of 30 slots whose icons wait out of view;
// glow marks that a use attempt drops; one item panel that slides in from the right over a
// cover and drops the selection; a use table whose rows remove their item after their effects;
// and the completion step that the level's exit clip calls. A level gives its tables and its
// own clips.
//
// Children of the scene, bottom to top: the picture, the hotspots, the back button, the panel
// cover, the strip with its page buttons and their blockers, the panel, the input blocker.
#include <optional>
#include <span>
#include <vector>

#include "levels/common/clips.h"
#include "levels/common/panels.h"
#include "levels/common/scene.h"
#include "levels/common/selection.h"
#include "levels/common/strip.h"
#include "levels/common/template.h"
#include "levels/common/uses.h"
#include "levels/common/zoom.h"

namespace levels {

// What tells one pan-and-zoom level from the other. The rows must outlive the scene.
struct ZoomTables {
    int level = 0;     // its clock (tId<level>, timerFunc<level>) and score operation
    int hotspots = 0;  // hit1..hit<hotspots>
    int items = 0;     // icons stobj1..stobj<items>
    std::span<const ZoomRow> zooms{};
    std::span<const Rule> afterZoomOut{};  // applied at the end of every zoom out
    std::optional<LockedZoomOut> locked{};
    std::optional<ZoomOnto> onto{};
    // Frame 2's own steps of the level: at once, and 0 ms later, after the level start.
    std::vector<Act> frame2{};
    std::vector<Act> afterStart{};
    std::vector<TakenRule> taken{};  // between a pick-up's taken flag and its store
    std::span<const UseRule> uses{};
    std::span<const PanelRow> panels{};  // panel 1, of item 1
    const ClipBook* clips = nullptr;
    std::span<const FlagDecl> flags{};        // beyond th1..th42, gamestart and panelvar1
    std::span<const char* const> counters{};  // counters of the scene, each from 0
};

StripParams zoomStrip(const ZoomTables& t);
SelectionParams zoomSelection();
PanelParams zoomPanels();
ZoomParams zoomParams(const ZoomTables& t);

class ZoomScene : public LevelScene {
public:
    explicit ZoomScene(const ZoomTables& t);
    static ZoomScene* current();

    const ZoomTables& tables() const { return t_; }
    ZoomViews& zoom() { return zoom_; }
    Strip& strip() { return strip_; }
    Selection& selection() { return sel_; }
    ItemPanels& panels() { return panels_; }
    UseTable& uses() { return uses_; }

    // The step of frame 2, and the level start 0 ms after it.
    void frame2();
    void startGame();
    // The completion step: 500 ms later the level-complete screen.
    void tweeningFunc();

    std::string viewName() const override { return zoom_.view(); }

protected:
    void onScene() override;

private:
    const ZoomTables& t_;
    ZoomViews zoom_;
    Strip strip_;
    Selection sel_;
    ItemPanels panels_;
    UseTable uses_;
};

}  // namespace levels
