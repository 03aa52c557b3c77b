#pragma once
#include <span>

#include "runtime/runtime.h"

namespace levels {

// Registers the class of every built-in level scene and of their clips and mini-games (the
// list of levels is levels/levels.cmake's).
void registerAll(rt::Registry& reg);
// The numbers of the built-in levels, in the list's order.
std::span<const int> builtLevels();

}  // namespace levels
