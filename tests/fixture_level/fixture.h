#pragma once
// A small level that is not level 1, built on the level core alone, for the core's tests:
// a room and four close-ups with a back stack (per-view parents) and a reward on back, click
// navigation, action hotspots wired on entry, a last-wins restore table, a strip with a
// counter item, an alpha selection mark that a use attempt drops, a use table with a guard and
// an interstitial, a sliding panel that restores its content on opening, clips whose steps are
// the scene's or their own, an input blocker during a chain, a tile swap whose follow-up
// outlives its view, and a tilt handler.
#include <string>

#include "levels/common/clips.h"
#include "levels/common/navigation.h"
#include "levels/common/panels.h"
#include "levels/common/scene.h"
#include "levels/common/selection.h"
#include "levels/common/strip.h"
#include "levels/common/uses.h"
#include "levels/common/views.h"
#include "minigames/tileswap.h"

namespace fixture {

class Fixture : public levels::LevelScene {
public:
    Fixture();
    static Fixture* current();

    levels::BackStack& backStack() { return stack_; }
    levels::Strip& strip() { return strip_; }
    levels::Selection& selection() { return sel_; }
    levels::ItemPanels& panels() { return panels_; }

protected:
    void onScene() override;

private:
    void startFunc();

    levels::BackStack stack_;
    levels::BackButton back_;
    levels::FrameViews views_;
    levels::Strip strip_;
    levels::Selection sel_;
    levels::Navigation nav_;
    levels::ItemPanels panels_;
    levels::UseTable uses_;
};

const levels::ClipBook& clipBook();
const minigames::TileSwap::Row& swapRow();

// The scene "fixture", its clips and its tile swap. The fixture's own tests play it as level 2
// (Game::playAs) and bring its layout with them.
void registerFixture(rt::Registry& reg);
// The layout file (the runtime's JSON form).
std::string layoutFile();

}  // namespace fixture
