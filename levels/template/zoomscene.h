#pragma once
// The scene of the pan-and-zoom levels: two frames, the second entered once, whose step wires
// the hotspots, the back button and the page buttons and starts the level 0 ms later; one room
// picture zoomed onto hotspots (ZoomViews); a strip of 30 slots whose icons wait out of view;
// glow marks that a use attempt drops; one item panel that slides in from the right over a
// cover and drops the selection; a use table whose rows consume their item after their
// effects; the level's mini-games, boards in the picture made once with the scene; and the
// completion step that the level's exit clip calls. A level is one ZoomTables, registered with
// registerZoomLevel.
//
// Children of the scene, bottom to top: the picture, the hotspots (the level's layout), then
// the back button, the panel cover, the strip with its page buttons and their blockers, the
// panel and the input blocker (the shared layout, levels/template/layout/zoom.lay).
#include <optional>
#include <string>
#include <vector>

#include "levels/common/rows.h"
#include "levels/common/scene.h"
#include "levels/common/selection.h"
#include "levels/common/strip.h"
#include "levels/common/zoomviews.h"
#include "minigames/diallock.h"
#include "minigames/memory.h"
#include "minigames/tileswap.h"

namespace levels {

// The frame's own flags, for the levels' rows: the taken flag th<N> of item N.
inline const FlagFamily th{"th", {{1, 42}}};

// Everything that tells one pan-and-zoom level from the other, as rows.
struct ZoomTables {
    int level = 0;                 // its clock (tId<level>, timerFunc<level>), score operation and scene "level<level>"
    std::string scene{};           // the scene's own name where it is not "level<level>" (a test level's)
    int hotspots = 0;              // hit1..hit<hotspots>
    int items = 0;                 // icons stobj1..stobj<items>
    std::vector<ZoomRow> zooms{};  // each hotspot's factor, read at the press
    std::vector<Rule> afterZoomOut{};  // applied at the end of every zoom out
    std::optional<LockedZoomOut> locked{};
    std::optional<ZoomOnto> onto{};
    // Frame 2's own steps of the level: at once, and 0 ms later, after the level start.
    std::vector<Act> frame2{};
    std::vector<Act> afterStart{};
    std::vector<TakenRule> taken{};  // between a pick-up's taken flag and its store
    std::vector<UseRule> uses{};
    std::vector<PanelRow> panels{};      // panel 1, of item 1
    ClipBook clips{};                    // its clip rows (their operations join the scene's)
    std::vector<FlagFamily> flags{};     // beyond th1..th42, gamestart and panelvar1
    std::vector<CounterDef> counters{};  // counters of the scene
    // Its mini-games: boards of the picture, made by their symbols.
    std::vector<minigames::DialLock::Row> locks{};
    std::vector<minigames::TileSwap::Row> swaps{};
    std::vector<minigames::MemoryGame::Row> memories{};
};

// Registers the level's scene "level<N>", its clips and its mini-games. The tables must
// outlive the registry (a level's tables are built once, as a static).
void registerZoomLevel(rt::Registry& reg, const ZoomTables& t);

// The parameters both levels share.
StripParams zoomStrip(const ZoomTables& t);
SelectionParams zoomSelection();
PanelParams zoomPanels();
ZoomParams zoomParams(const ZoomTables& t);

class ZoomScene : public LevelScene {
public:
    explicit ZoomScene(const ZoomTables& t);
    // The running scene of the frame, as the root's bgClip (nullptr when it is another).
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
    void census(Census& c) const override;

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
