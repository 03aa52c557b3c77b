/*
 * Fills the registry level by level: level 1 hands over scene, clips and mini-games separately,
 * levels 2 and 3 through one call each.
 */
#include "levels/registry.h"

#include "levels/level1/clips.h"
#include "levels/level1/games.h"
#include "levels/level1/level1.h"
#include "levels/level2/level2.h"
#include "levels/level3/level3.h"

namespace levels {

void registerAll(rt::Registry& reg) {
    reg.add<level1::Level1>("level1");
    levels::registerClips(reg, level1::clipBook());
    level1::registerGames(reg);
    level2::registerLevel2(reg);
    level3::registerLevel3(reg);
}

}  // namespace levels
