/*
 * Schedules the jump to the completion screen and looks the root up again when the delay ends.
 */
#include "levels/common/completion.h"

namespace levels {

void completionDelay(LevelScene& scene, double ms, const std::string& screen) {
    auto* root = shell::root();
    if (!root) return;
    root->loop().delay(
        ms,
        [screen] {
            if (auto* r = shell::root()) r->gotoScreen(screen);
        },
        scene.scope());
}

}  // namespace levels
