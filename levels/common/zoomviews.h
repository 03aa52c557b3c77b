#pragma once
// Zoom views: a scene with no view frames, whose room is one picture that is tweened so that
// the point of a navigation hotspot comes to the centre of the view, scaled by that hotspot's
// factor. The room view is the picture where the level start found it. The back button zooms
// back out; clips ask for a zoom out behind the input blocker; while the picture moves in, and
// while some clips animate, the blocker takes every press.
//
// One zoom tween at a time: a zoom started while another runs takes over from where the
// picture is, and the older one's end never runs (it would unlock the newer zoom or show the
// room's hotspots over it).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "levels/common/script.h"

namespace levels {

// One row of a level's zoom table: navigation hotspot "hit<hit>", a child of the scene whose
// place is the point its zoom view centres, zooms at `factor` while `when` holds; of a
// hotspot's rows the first that holds decides, read at the press. Its `press` acts run at the
// press, before the zoom (paths from the scene).
struct ZoomRow {
    int hit = 0;
    double factor = 1;
    Cond when{};
    std::vector<Act> press{};
};

// A zoom out that leaves the room locked (blocker shown, hotspots hidden) until a clip calls
// `pfun1`; its acts run first (a clip's animation started).
struct LockedZoomOut {
    std::string op{};
    std::vector<Act> acts{};
};

// A zoom from a zoom view onto the point of hotspot `hit` at `factor`, behind the blocker until
// `blockerMs` have passed; the hotspots are hidden at its start and the back button shown with
// the blocker's end, so it lands on a zoom view whatever was under way.
struct ZoomOnto {
    std::string op{};
    int hit = 0;
    double factor = 1;
    double ms = 700;
    double blockerMs = 1000;
};

// What tells one scene's zoom views from another's; a field left out is a fault when the zoom
// views are made (check()).
struct ZoomParams {
    std::string picture{};        // the room picture, a child of the scene ("baseImage")
    std::string back{};           // the back button ("pback_btn")
    std::string blocker{};        // the input blocker ("stop_mc")
    std::string hotspotPrefix{};  // "hit"
    int hotspots = 0;             // hit1..hit<hotspots>, all hidden by a zoom in and shown by `pfun1`
    double viewW = 0, viewH = 0;  // the view, whose centre a zoom brings its point to
    double inMs = 0;              // the zoom in's tween
    double doneMs = 0;            // the zoom in's end (`pcto`): blocker hidden, back button shown
    double outMs = 0;             // every zoom out's tween
    rt::Ease ease = rt::Ease::Linear;
    std::span<const ZoomRow> rows{};
    // Applied by `pfun1` after it has shown every hotspot (paths from the scene).
    std::span<const Rule> afterOut{};
    std::optional<LockedZoomOut> locked{};
    std::optional<ZoomOnto> onto{};
    // What is missing, empty when nothing.
    std::string check() const;
};

// Where the picture goes for a zoom: its place and its scale.
struct Placement {
    double x = 0, y = 0, sx = 1, sy = 1;
};

// The zoom views of a scene, with their operations in the scene's registry: `phitfun` (argument
// the hotspot's number), `pbackfun`, `pbackfunction1`, `pfun2`, `pfun1`, and the level's locked
// zoom out and zoom onto a hotspot under their own names.
class ZoomViews {
public:
    ZoomViews(LevelScene& scene, ZoomParams p);
    const ZoomParams& params() const { return p_; }

    // Every hotspot takes presses with a hand cursor (`phitfun`); the back button `pbackfun`.
    void wireHotspots();
    void wireBack();
    // The room view: the picture's scale now. The picture is authored at scale 1 on (0, 0),
    // which the placement's arithmetic needs; anything else is a fault.
    void recordRoom();

    // Zoom in onto hotspot n: back button hidden, the factor read, the row's acts, blocker
    // shown, the tween, every hotspot hidden, and `pcto` for the end.
    void phitfun(int n);
    // The placement that brings (px, py) of the picture's own space to the view's centre at
    // scale f.
    Placement pcenterOn2(double px, double py, double f) const;
    // Zoom out by the back button: `pcto` cancelled, no blocker; `pfun1` at the end.
    void pbackfun();
    // Zoom out asked by a clip, behind the blocker (`pcto` left pending); `pfun2` at the end.
    void pbackfunction1();
    void pfun2();
    // Back to the room view's controls: blocker hidden, every hotspot shown, the level's rules.
    void pfun1();
    void lockedZoomOut();
    void zoomOnto();

    // "room", or "hit<N>" for the zoom view of hotspot N: where the picture is or is going.
    std::string view() const;
    int zoomedOn() const { return on_; }
    double pnumm() const { return pnumm_; }
    double sx() const { return sx_; }
    double sy() const { return sy_; }
    // The zoom tween under way (0: none) and whether `pcto` is pending.
    uint64_t tween() const { return tween_; }
    bool ending() const;

    rt::ObjPtr picture();
    rt::ObjPtr hotspot(int n);

private:
    void zoomTo(Placement to, double ms, void (ZoomViews::*end)());
    void showHotspots(bool on);
    void setBlocker(bool on);
    void setBack(bool on);
    const ZoomRow* row(int n) const;

    LevelScene& scene_;
    ZoomParams p_;
    double sx_ = 1, sy_ = 1, pnumm_ = 1;
    uint64_t pcto_ = 0;
    uint64_t tween_ = 0;
    int on_ = 0;
};

}  // namespace levels
