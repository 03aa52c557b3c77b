#pragma once
#include <vector>

#include "minigames/diallock.h"
#include "minigames/tileswap.h"
#include "runtime/runtime.h"

namespace minigames {

// Level 1's tile swap and five dial locks, registered under their symbol names
// ("level1.puzzle", "level1.puzz", "level1.puz", "level1.puzzl", "level1.pu", "level1.puzzlenum").
void registerLevel1(rt::Registry& reg);

const TileSwap::Row& level1TileSwap();
const std::vector<DialLock::Row>& level1DialLocks();

}  // namespace minigames
