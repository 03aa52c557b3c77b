#pragma once
#include <vector>

#include "levels/level1/flags.h"
#include "minigames/diallock.h"
#include "minigames/tileswap.h"
#include "runtime/runtime.h"

namespace level1 {

// Level 1's tile swap and five dial locks, registered under their symbol names
// ("level1.puzzle", "level1.puzz", "level1.puz", "level1.puzzl", "level1.pu", "level1.puzzlenum").
void registerGames(rt::Registry& reg);

const minigames::TileSwap::Row& tileSwap();
const std::vector<minigames::DialLock::Row>& dialLocks();

}  // namespace level1
