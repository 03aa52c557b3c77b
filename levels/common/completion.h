#pragma once
#include <string>

#include "levels/common/scene.h"

namespace levels {

// A level's completion delay: after `ms` the root moves to `screen` ("escapepage"). The step
// belongs to the scene's scope, so it dies with the scene if the screen is left before.
void completionDelay(LevelScene& scene, double ms, const std::string& screen);

}  // namespace levels
