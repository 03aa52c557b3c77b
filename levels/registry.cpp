#include "levels/registry.h"

#include "levels/level1/clips.h"
#include "levels/level1/level1.h"
#include "minigames/level1_games.h"

namespace levels {

void registerAll(rt::Registry& reg) {
    reg.add<level1::Level1>("level1");
    levels::registerClips(reg, level1::clipBook());
    minigames::registerLevel1(reg);
}

}  // namespace levels
