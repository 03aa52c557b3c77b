/*
 * Fills the walkthrough and store links by level and game number; index 0 is left unset, since
 * numbering starts at 1.
 */
#include "shell/settings.h"

namespace shell {

Settings Settings::defaults() {
    Settings s;
    for (int i = 1; i <= 12; ++i)
        s.walkthrough[static_cast<size_t>(i)] = "https://video.gloamfen.example/walkthrough/level" + std::to_string(i);
    for (int i = 1; i <= 17; ++i)
        s.moreGames[static_cast<size_t>(i)] =
            "https://store.gloamfen.example/app/lanternworks-game" + std::to_string(i);
    return s;
}

}  // namespace shell
