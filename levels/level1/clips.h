#pragma once
#include <span>
#include <vector>

#include "levels/common/rows.h"
#include "levels/level1/flags.h"

namespace level1 {

// Level 1's timeline clips, their checks and item sets, built once (clips.cpp).
const levels::ClipBook& clipBook();

// The rows of level 1's own clips (clips.cpp), of its item sets (itemsets.cpp) and of the
// part-one / part-two clips (added by their own files).
void addOwnClips(levels::ClipBook& book);
void addPartOneClips(levels::ClipBook& book);
void addPartTwoClips(levels::ClipBook& book);
const std::vector<levels::ItemSet>& itemSets();

// The view restore: what each view's entry step does to its clips (restore.cpp).
std::span<const levels::ViewRestore> restoreTable();

// The ten item panels (panels.cpp).
std::span<const levels::PanelRow> panelTable();
levels::PanelParams panelParams();
// The panels' own operations: "armCardSpots" (the card box of panel 2: spots armed for the
// cards taken, at every placing and opening), "closeCardBox" and "closeWood".
void addPanelOps(levels::LevelScene& scene);

}  // namespace level1
