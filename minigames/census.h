#pragma once
// What the rows of the mini-game kinds name, for a level's census (levels/common/census.h): each
// row's symbol, the parts of it the kind looks up, its flags and the acts of its outcome, and
// what the row's own check() says.
#include "levels/common/census.h"
#include "minigames/diallock.h"
#include "minigames/dragtool.h"
#include "minigames/memory.h"
#include "minigames/rubbing.h"
#include "minigames/slidepicture.h"
#include "minigames/tileswap.h"
#include "minigames/tiltopener.h"

namespace minigames {

void census(levels::Census& c, const DialLock::Row& r);
void census(levels::Census& c, const TileSwap::Row& r);
void census(levels::Census& c, const MemoryGame::Row& r);
void census(levels::Census& c, const SlidePicture::Row& r);
void census(levels::Census& c, const DragTool::Row& r);
void census(levels::Census& c, const TiltOpener::Row& r);
// Its clip row goes through the level's clip book; here only the row's own check.
void census(levels::Census& c, const FingerRubbing::Row& r);
void census(levels::Census& c, const HeldRubbing::Row& r);

}  // namespace minigames
