#pragma once
#include <array>
#include <string>

namespace shell {

// Values fixed when the application is built; the player cannot change them.
struct Settings {
    std::string bannerUnit = "house-banner";
    std::string interstitialUnit = "house-interstitial";
    std::string videoUnit = "house-video";
    std::string levelServer = "https://levels.gloamfen.example";
    std::string packageExtension = ".glpk";
    std::string storePage = "https://store.gloamfen.example/app/gloamfen";
    std::string developerPage = "https://store.gloamfen.example/developer/lanternworks";
    std::array<std::string, 13> walkthrough{};  // [1]..[12]
    std::array<std::string, 18> moreGames{};    // [1]..[17]
    std::string dataDir;                        // empty: the user's data directory
    std::string layoutDir = GAME_LAYOUT_DIR;    // the layouts the build made

    static Settings defaults();
};

}  // namespace shell
