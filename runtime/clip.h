#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/display.h"

namespace rt {

struct Symbol;

// One child entry of a symbol: one instance over the frames it spans.
struct Placement {
    std::string name;
    std::string symbol;                      // library symbol, or empty for an inline one
    std::shared_ptr<Symbol> inlineSymbol;    // anonymous symbol given in place
    std::vector<std::pair<int, int>> spans;  // frame ranges, inclusive; empty = every frame
    bool hasPos = false;
    double x = 0, y = 0, sx = 1, sy = 1, rot = 0, alpha = 1;
    bool visible = true;
    bool on(int frame) const;
};

struct Symbol {
    std::string name;
    std::string kind = "clip";  // clip | text
    int frames = 1;
    std::map<std::string, int> labels;
    std::vector<std::string> frameLabel;  // per frame, "" when none; index 0 = frame 1
    Look look;
    std::map<int, Look> frameLooks;
    std::vector<Placement> children;
    bool autoplay = false;
    std::optional<Rect> mask;
    // text fields
    std::string text;
    double textSize = 24;
    uint32_t textColor = 0;
    bool holdsName(const std::string& n) const;
};

// The clip o is, sharing o's ownership; nullptr when o is none or no clip.
inline std::shared_ptr<Clip> clipOf(const ObjPtr& o) {
    Clip* c = o ? o->asClip() : nullptr;
    return c ? std::shared_ptr<Clip>(o, c) : nullptr;
}

class Clip : public DisplayObject {
public:
    int currentFrame() const { return frame_; }
    int totalFrames() const;
    // Label of the current frame or the latest one before it (empty if none).
    std::string currentLabel() const;
    // Label exactly on the current frame.
    std::string frameLabel() const;
    int frameOf(const std::string& label) const;  // 0 when missing
    bool playing() const { return playing_; }

    void gotoAndStop(int f);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(int f);
    void gotoAndPlay(const std::string& label);
    void play() { setPlaying(true); }
    void stop() { playing_ = false; }
    void nextFrame();
    void prevFrame();
    // Runs the current frame's step again as if the frame were arrived at.
    void rerunStep();
    // Advance one displayed frame if playing (wraps).
    void tick();
    // The clips playing now inside `top` (itself included), in the order of the tree (a
    // parent before its children, lower children first). Only clips that play are visited.
    static std::vector<std::shared_ptr<Clip>> playingIn(const DisplayObject& top);

    // One step per frame: adding a second is a fault and keeps the first.
    void addFrameScript(int frame, Fn fn);
    void addFrameScript(const std::string& label, Fn fn);

    // Child lookup with the missing-name policy: a name the symbol holds on other frames
    // gives a detached stand-in silently; a name it never holds is reported as a fault.
    // lookup() gives nullptr for a missing name, child() a stand-in.
    ObjPtr lookup(const std::string& name);
    ObjPtr child(const std::string& name) { return child<DisplayObject>(name); }
    template <class T>
    std::shared_ptr<T> child(const std::string& name) {
        ObjPtr o = lookup(name);
        std::shared_ptr<T> t;
        if constexpr (std::is_same_v<T, DisplayObject>) t = o;
        else if constexpr (std::is_same_v<T, Clip>) t = clipOf(o);
        else t = std::dynamic_pointer_cast<T>(o);
        if (!t) {
            if (o) faultType(name);
            t = std::make_shared<T>();
        }
        return t;
    }

    const Symbol* symbol() const { return sym_.get(); }
    const char* kind() const override { return "clip"; }
    Clip* asClip() override { return this; }
    std::string stateText() const override;

    // Class hook: runs once when made, after frame 1's children exist, before frame 1's step.
    virtual void onCreate() {}

    void initFromSymbol(std::shared_ptr<const Symbol> s);
    // Builds frame 1 (children made, not yet activated).
    void buildFirstFrame() { arrive(1); }
    // Children first, then onCreate and the frame-1 step; once.
    void activate();
    bool created() const { return created_; }

private:
    // Every clip set playing joins one list, left again once seen stopped.
    void setPlaying(bool on);
    void arrive(int f);
    // Drops the timeline children frame f lacks and makes the ones it adds, each at its depth.
    void place(int f);
    // Activates the placed children not active yet, in placement order; false when one's
    // step moved this clip to another arrival.
    bool activateChildren(uint64_t arrival);
    void faultType(const std::string& name);

    std::shared_ptr<const Symbol> sym_;
    int frame_ = 0;
    uint64_t arrivals_ = 0;
    bool playing_ = false;
    bool listed_ = false;  // in the list of playing clips
    bool created_ = false;
    Scope born_ = Scope::current();
    std::map<int, Fn> scripts_;
    // timeline instances by placement index (null where the frame has none)
    std::vector<ObjPtr> placed_;
};

using ClipPtr = std::shared_ptr<Clip>;

}  // namespace rt
