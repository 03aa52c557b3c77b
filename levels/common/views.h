#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "levels/common/cond.h"
#include "levels/common/scene.h"

namespace levels {

// A view is one labelled frame of a level scene. A room view shows a whole room (navigation
// hotspots, room arrows, no back button); a close-up view shows the back button; a passage is a
// frame that only runs its entry step (such as the part-two entry that jumps on at once).
enum class ViewKind { Room, CloseUp, Passage };

// A view by its frame label; its frame is the layout's (a label the layout lacks is a fault).
struct ViewDef {
    std::string label{};
    ViewKind kind = ViewKind::CloseUp;
    std::string parent{};  // where a back stack leads back from this close-up; empty: the shared one
};

// Where the back button leads. Level 1 keeps one back destination that the opening hotspot
// sets; the template of levels 2-5 pushes the parent on every close-up entry and pops it.
class BackRoute {
public:
    virtual ~BackRoute() = default;
    // Every entry of a close-up view, before its own steps.
    virtual void closeUpEntered(const ViewDef& view) { (void)view; }
    // A navigation or action hotspot opened a close-up; `back` is its table's back view.
    virtual void opened(const std::string& back) { (void)back; }
    // A view's own entry fixes where back leads ("s53" and "s62" of level 1).
    virtual void force(const std::string& view) = 0;
    // Where a press leads now (nothing when empty); may consume the destination.
    virtual std::optional<std::string> back() = 0;
};

// One back destination: the room of the hotspot that opened the current chain of close-ups.
class BackDestination : public BackRoute {
public:
    void opened(const std::string& back) override { dest_ = back; }
    void force(const std::string& view) override { dest_ = view; }
    std::optional<std::string> back() override {
        if (dest_.empty()) return std::nullopt;
        return dest_;
    }
    const std::string& destination() const { return dest_; }

private:
    std::string dest_;
};

// A back stack (`backArray`): every close-up entry pushes its parent view (the view's own, or
// the one parent all close-ups share); a press pops it. It is never trimmed otherwise.
class BackStack : public BackRoute {
public:
    explicit BackStack(std::string parent = {}) : parent_(std::move(parent)) {}
    void closeUpEntered(const ViewDef& v) override { stack_.push_back(v.parent.empty() ? parent_ : v.parent); }
    void force(const std::string& view) override { stack_.push_back(view); }
    std::optional<std::string> back() override {
        if (stack_.empty()) return std::nullopt;
        std::string v = stack_.back();
        stack_.pop_back();
        return v;
    }
    const std::vector<std::string>& stack() const { return stack_; }

private:
    std::string parent_;
    std::vector<std::string> stack_;
};

// An item handed out once by the back button: after a back press whose jump has been made,
// while `when` holds and `once` is unset, the item is stored in the strip (no taken flag,
// compaction follows) and `once` is set. With no free slot nothing changes.
struct BackReward {
    Cond when{};
    int item = 0;
    FlagRef once{};
};

// The back button: one named child placed over the close-up views. Entered from a view that
// lacks it, a close-up gets a fresh button, so its press is wired on every close-up entry.
class BackButton {
public:
    BackButton(LevelScene& scene, BackRoute& route, std::string name, std::string handler,
               std::vector<BackReward> rewards = {});
    // Press: jump to where the route leads, then the rewards.
    void wire();
    void show();
    void hide();
    rt::ObjPtr button();
    BackRoute& route() { return *route_; }
    void setRoute(BackRoute& r) { route_ = &r; }
    const std::string& name() const { return name_; }
    // Shown by every entry of a close-up and hidden by every entry of a room, where it is wired
    // as well (a clip may show it there); a press sets its alpha to 1. Otherwise the presses
    // that open a close-up show it.
    void setByEntry(bool on) { byEntry_ = on; }
    bool byEntry() const { return byEntry_; }

private:
    void reward();

    LevelScene& scene_;
    BackRoute* route_;
    std::string name_, handler_;
    std::vector<BackReward> rewards_;
    bool byEntry_ = false;
};

// The views of a scene and their entry steps. One frame step per view runs, on every entry
// (also a jump to the view already shown): for a close-up the back route's entry and the back
// button's wiring, then every step added for the view, in the order added.
class FrameViews {
public:
    FrameViews(LevelScene& scene, std::vector<ViewDef> views, BackButton* back);
    // The views, when they come from the layout's labels (before any entry step is added).
    void define(std::vector<ViewDef> views) { views_ = std::move(views); }
    // Steps that run on every entry of the view.
    void onEntry(const std::string& label, rt::Fn step);
    // Steps that run on the entry of every view, before the view's own.
    void onEveryEntry(rt::Fn step);
    // Puts the frame steps on the scene, each view on its label's frame; a label the scene
    // lacks is a fault.
    void install();

    const ViewDef* find(const std::string& label) const;
    bool isRoom(const std::string& label) const;
    bool isCloseUp(const std::string& label) const;
    const std::vector<ViewDef>& all() const { return views_; }
    // The view shown now (nullptr on a frame that is no view, or before install).
    const ViewDef* shown() const;
    // The frame of a view, from the scene's labels (0 when it has none).
    int frameOf(const std::string& label) const { return scene_.frameOf(label); }
    void jump(const std::string& label) { scene_.jumpTo(label); }

private:
    void enter(const ViewDef& v);

    LevelScene& scene_;
    std::vector<ViewDef> views_;
    BackButton* back_;
    std::map<std::string, std::vector<rt::Fn>> steps_;
    std::vector<rt::Fn> every_;
};

}  // namespace levels
