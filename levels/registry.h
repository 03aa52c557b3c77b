#pragma once
#include "runtime/runtime.h"

namespace levels {

// Registers the class of every built-in level scene and of their clips and mini-games.
void registerAll(rt::Registry& reg);

}  // namespace levels
