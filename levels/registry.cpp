#include "levels/registry.h"

namespace levels {

void registerAll(rt::Registry& reg) {
    (void)reg;
}

}  // namespace levels
