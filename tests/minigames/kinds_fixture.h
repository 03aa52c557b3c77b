#pragma once
// A small scene of the template of the levels after the first, for the drag tools and the
// kinds they drive: a wand with two proxies and touch targets (a candle held on the pointer,
// points parked when touched) on "z4" and "z5"; a broom sweeping the grime of "z1"; a rod
// stirring a jar in a panel that starts parked; a ring and a casket rubbed by finger; a pouch
// opened by tilt or tap and a chest stepped by tilt, each in a panel; a box on "z6" that is its
// own dial lock.
#include <string>

#include "levels/common/clips.h"
#include "levels/common/panels.h"
#include "levels/common/scene.h"
#include "levels/common/selection.h"
#include "levels/common/strip.h"
#include "levels/common/views.h"
#include "minigames/diallock.h"
#include "minigames/dragtool.h"
#include "minigames/rubbing.h"
#include "minigames/sweep.h"
#include "minigames/tiltopener.h"

namespace kinds {

class Scene : public levels::LevelScene {
public:
    Scene();
    static Scene* current();

    levels::Strip& strip() { return strip_; }
    levels::Selection& selection() { return sel_; }
    levels::ItemPanels& panels() { return panels_; }
    const minigames::ToolRubbing& stir() const { return static_cast<const minigames::ToolRubbing&>(*rod_.tests(0)); }

protected:
    void onScene() override;

private:
    void startFunc();

    levels::FrameViews views_;
    levels::Strip strip_;
    levels::Selection sel_;
    levels::ItemPanels panels_;
    minigames::DragTool wand_;
    minigames::DragTool broom_;
    minigames::DragTool rod_;
    minigames::TiltOpener bag_, chest_;
};

// Where the touched points of the ring wait.
inline constexpr rt::Point kParked{0, -200};

const levels::ClipBook& clipBook();
void registerScene(rt::Registry& reg);
std::string layoutFile();

}  // namespace kinds
