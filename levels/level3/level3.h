#pragma once
#include <span>
#include <vector>

#include "levels/common/clips.h"
#include "levels/common/template.h"
#include "minigames/diallock.h"
#include "minigames/dragtool.h"

namespace level3 {

// The level's tables (tables.cpp, restore.cpp, rules.cpp, panels.cpp).
std::span<const levels::ViewDef> viewTable();
std::span<const levels::NavRow> navTable();
std::span<const levels::ActionRow> actionTable();
std::span<const levels::ViewRestore> restoreTable();
std::span<const levels::UseRule> useTable();
// The pentagram's checks and the removals the dial locks call.
std::span<const levels::RuleOp> levelOps();
std::span<const levels::PanelRow> panelTable();
// Its own clips (clips.cpp).
const levels::ClipBook& clipBook();
// Its five dial locks (games.cpp).
const std::vector<minigames::DialLock::Row>& dialLocks();
// The stick's two drags (stick.cpp): over the candle on "z20", over the pentagram's points on
// "z19" once its five places are filled.
minigames::TouchTargets::Row candleTouch();
minigames::TouchTargets::Row pointTouches();
minigames::DragTool::Row stickRow(minigames::DragTests* candle, minigames::DragTests* points);
// Where a touched point of the pentagram waits, in the pentagram's coordinates.
inline constexpr rt::Point kParked{332.5, 64.85};
// Everything the template is given.
const levels::TemplateTables& tables();

// The third level: a room and 22 close-ups on the template of the levels after the first,
// with one drag tool, the stick.
class Level3 : public levels::TemplateScene {
public:
    Level3();
    // The running level 3 scene, as the root's bgClip (nullptr when it is another).
    static Level3* current();
    const minigames::DragTool& stick() const { return stick_; }

protected:
    void onScene() override;

private:
    minigames::TouchTargets candle_, points_;
    minigames::DragTool stick_;
};

// The scene's class and those of its clips and dial locks.
void registerLevel3(rt::Registry& reg);

}  // namespace level3
