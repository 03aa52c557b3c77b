#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "levels/common/cond.h"
#include "levels/common/scene.h"
#include "levels/common/script.h"
#include "levels/common/views.h"

namespace levels {

// An action hotspot that a navigation row wires after its jump, while its test holds.
struct NavWire {
    std::string name{};
    Cond when{};
};

// One row of a room's navigation table: hotspot "hit<N>" of `room`, wired by the room's entry
// while `wired` holds; a press while `cond` holds opens `opens` (empty: the hotspot answers
// and leads nowhere). A room may give one hotspot several rows with exclusive conditions: the
// first that holds runs.
struct NavRow {
    std::string room{};
    int hit = 0;
    Cond wired{};
    Cond cond{};
    std::string opens{};
    std::vector<NavWire> wires{};
};

// A room's navigation handlers: `fun` wires its hotspots, `startfun` answers their presses.
struct RoomDef {
    std::string label{};
    std::string fun{};
    std::string startfun{};
};

// An action hotspot inside a close-up view: wired by the press that opens its view or by every
// entry of it (ActionWiring); a press while `cond` holds opens `opens` with back view `back`,
// then runs `acts` (paths from the scene), or runs `acts` alone when it opens no view. Every
// entry of its view hides it while `hiddenWhile` holds (an empty test hides nothing).
struct ActionRow {
    std::string view{};
    std::string name{};
    std::string handler{};  // "<name>func" when empty
    Cond cond{};
    std::string opens{};
    std::string back{};
    Cond hiddenWhile{};
    std::vector<Act> acts{};
};

// A room arrow: wired by its room's entry while `wired` holds; a press moves to room `to`,
// after re-marking the selected item when `glow` is set.
struct ArrowRow {
    std::string name{};
    std::string room{};
    std::string to{};
    std::string handler{};
    bool glow = false;
    Cond wired{};
};

// When the action hotspots of a close-up are wired: by the navigation press that opened it
// (level 1: a view opened otherwise has them unwired), or by every entry of the view (the
// levels after 1).
enum class ActionWiring { AtPress, OnEntry };

struct NavTables {
    std::span<const RoomDef> rooms{};
    std::span<const NavRow> nav{};
    std::span<const ActionRow> actions{};
    std::span<const ArrowRow> arrows{};
    std::string hotspotPrefix = "hit";
    int maxHotspot = 99;
    ActionWiring wiring = ActionWiring::AtPress;
};

// Navigation hotspots, action hotspots and room arrows, walked from the level's tables.
class Navigation {
public:
    // `remark` runs before a glowing room arrow's jump (the selection's room-change mark).
    Navigation(LevelScene& scene, FrameViews& views, BackButton& back, NavTables tables,
               std::function<void()> remark = {});
    // Adds the entry steps that hide action hotspots (hiddenWhile) and, when they are wired
    // on entry, wire the others; call before the first entry, once the views are known. A row
    // that leads to a view the scene lacks is a fault.
    void install();
    // `fun1`..: wires the hotspots of a room whose wiring test holds.
    void wireHotspots(const std::string& room);
    // Wires the room arrows of a room whose wiring test holds.
    void wireArrows(const std::string& room);
    // `startfun1`..: the room's row for hotspot N (nothing when no row's condition holds, or
    // when the row's view is none of the scene's views).
    void pressHotspot(const std::string& room, int n);
    void pressAction(const ActionRow& row);
    void pressArrow(const ArrowRow& row);

    const NavTables& tables() const { return t_; }
    const RoomDef* room(const std::string& label) const;
    // The row of an action hotspot of a view.
    const ActionRow* action(const std::string& view, const std::string& name) const;

private:
    void wireAction(const std::string& view, const NavWire& w);
    void wireRow(const ActionRow& row);

    LevelScene& scene_;
    FrameViews& views_;
    BackButton& back_;
    NavTables t_;
    std::function<void()> remark_;
};

}  // namespace levels
