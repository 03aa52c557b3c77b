#pragma once
#include <span>
#include <vector>

#include "levels/common/clips.h"
#include "levels/common/template.h"
#include "minigames/diallock.h"
#include "minigames/dragtool.h"
#include "minigames/rubbing.h"
#include "minigames/sweep.h"
#include "minigames/tiltopener.h"

namespace level2 {

// The level's tables (tables.cpp, restore.cpp, rules.cpp, panels.cpp).
std::span<const levels::ViewDef> viewTable();
std::span<const levels::NavRow> navTable();
std::span<const levels::ActionRow> actionTable();
std::span<const levels::ViewRestore> restoreTable();
std::span<const levels::UseRule> useTable();
std::span<const levels::RuleOp> removalOps();
std::span<const levels::PanelRow> panelTable();
// Its own clips and the item sets that belong with them (clips.cpp).
const levels::ClipBook& clipBook();
// Its five dial locks (games.cpp).
const std::vector<minigames::DialLock::Row>& dialLocks();
void registerGames(rt::Registry& reg);
// Everything the template is given.
const levels::TemplateTables& tables();

// The second level: a room and 27 close-ups on the template of the levels after the first,
// with its drag tools (the broom's sweep, the rod's stir) and the pouch's tilt opener (tools.cpp).
class Level2 : public levels::TemplateScene {
public:
    Level2();
    // The running level 2 scene, as the root's bgClip (nullptr when it is another).
    static Level2* current();

protected:
    void wireDragTools() override;

private:
    minigames::Sweep sweep_;
    minigames::DragTool broom_;
    minigames::ToolRubbing stir_;
    minigames::DragTool rod_;
    minigames::TiltOpener bag_;
};

// The scene's class and those of its clips and locks.
void registerLevel2(rt::Registry& reg);

}  // namespace level2
