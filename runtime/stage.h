#pragma once
#include <memory>
#include <optional>

#include "runtime/display.h"

namespace rt {

// The top of the display tree and the pointer: hit testing, press/release/click,
// over/out, drag. Releases and moves over empty space go to the root, so the stage hears
// every one (a drag's release anywhere).
class Stage {
public:
    Stage(double w, double h);
    double width() const { return w_; }
    double height() const { return h_; }
    const ObjPtr& root() const { return root_; }

    // Topmost visible, mouse-enabled object under the point (nullptr if none). Asked again
    // for the same point while nothing changed, it answers from the last search, so one
    // pointer event walks the tree once.
    ObjPtr hitTest(Point p) const;
    // How many times hit testing has searched the tree.
    uint64_t hitSearches() const { return searches_; }

    void pointerDown(Point p);
    void pointerUp(Point p);
    void pointerMove(Point p);
    // A lost pointer or lost focus counts as a release (no click).
    void pointerCancel();
    Point pointer() const { return pointer_; }
    bool pointerIsDown() const { return bool(downTarget_); }

    // While an object is dragged it is drawn above everything else, with its parents' places,
    // opacity and masks, until its drag stops. Hit testing keeps the tree's order: a press goes
    // to what lies under it there.
    void startDrag(ObjPtr o, bool lockCenter, const Rect* bounds);
    void stopDrag(const DisplayObject* o);
    const DisplayObject* dragging() const { return drag_.get(); }
    // Puts the dragged object under the pointer again, in its parent's coordinates as they
    // are now: run every displayed frame, so it follows a parent that moves between pointer
    // events (a tween, a parent parked off the stage).
    void followDrag() { moveDrag(); }

    // Advances every playing clip on the stage by one frame.
    void tickClips();

    // Called when an object leaves the tree.
    void forget(const DisplayObject* o);

    // Bubbles an event from the target up to the top.
    static void dispatch(const ObjPtr& target, Ev type, Point p);

private:
    // p in the coordinates of o's parent; o is one that may be hit (see stage.cpp)
    DisplayObject* hitIn(DisplayObject& o, Point p) const;
    void updateOver();
    void moveDrag();

    double w_, h_;
    ObjPtr root_;
    Point pointer_;
    ObjPtr downTarget_;
    ObjPtr over_;
    ObjPtr drag_;
    bool dragLock_ = false;
    Point dragOffset_;
    std::optional<Rect> dragBounds_;
    struct LastHit {
        Point p;
        uint64_t version = 0;  // hitVersion() when found; 0: none yet
        std::weak_ptr<DisplayObject> found;
        bool any = false;
    };
    mutable LastHit last_;
    mutable uint64_t searches_ = 0;
};

}  // namespace rt
