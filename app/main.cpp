// The game: a window by default, or scripted play on virtual time with --headless.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "app/harness.h"
#include "app/render.h"
#include "app/script.h"
#include "app/window.h"
#include "levels/registry.h"
#include "package_key.h"
#include "platform/sdl_browser.h"
#include "platform/sdl_device.h"
#include "platform/sdl_sound.h"
#include "platform/store.h"
#include "shell/game.h"
#include "shell/remote.h"

namespace {
void usage() {
    std::fprintf(stderr,
                 "usage: gloamfen [--windowed] [--data-dir DIR] [--assets DIR] [--level-server URL]\n"
                 "       gloamfen --headless --script FILE|- [--data-dir DIR] [--assets DIR]\n");
}
}  // namespace

int main(int argc, char** argv) {
    bool headless = false, windowed = false;
    std::string script, dataDir, levelServer, assets = GAME_ASSET_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](std::string& dst) {
            if (i + 1 >= argc) return false;
            dst = argv[++i];
            return true;
        };
        if (a == "--headless") headless = true;
        else if (a == "--windowed") windowed = true;
        else if (a == "--script" && next(script)) {
        } else if (a == "--data-dir" && next(dataDir)) {
        } else if (a == "--assets" && next(assets)) {
        } else if (a == "--level-server" && next(levelServer)) {
        } else {
            usage();
            return 2;
        }
    }
    shell::Settings settings = shell::Settings::defaults();
    settings.dataDir = dataDir;
    if (!levelServer.empty()) {
        if (!platform::CurlFetch::allowedUrl(levelServer)) {
            std::fprintf(stderr, "--level-server must be an http:// or https:// address\n");
            return 2;
        }
        settings.levelServer = levelServer;
    }
    try {
        if (headless) {
            if (script.empty()) {
                usage();
                return 2;
            }
            play::Harness::Options o;
            o.assetDir = assets;
            o.settings = settings;
            o.dataDir = dataDir.empty() ? platform::defaultDataDir("gloamfen") : dataDir;
            o.houseAds = true;
            o.realFetch = true;
            play::Harness h(o);
            std::ifstream file;
            std::istream* in = &std::cin;
            if (script != "-") {
                file.open(script);
                if (!file) {
                    std::fprintf(stderr, "cannot open script %s\n", script.c_str());
                    return 2;
                }
                in = &file;
            }
            return play::runScript(h, *in, std::cout, std::cerr, app::savePng);
        }
        platform::SdlDevice device;
        platform::SdlSound sound(assets + "/music.wav");
        platform::SdlBrowser browser;
        platform::FileStore store(dataDir.empty() ? platform::defaultDataDir("gloamfen") : dataDir, "Zevuz");
        auto adLayer = std::make_shared<rt::DisplayObject>();
        platform::HouseAds ads(adLayer, shell::Game::kStageW, shell::Game::kStageH);
        shell::Game game({&sound, &device, &browser, &store, &ads}, settings, levels::registerAll);
        game.runtime().stage.root()->addChild(adLayer);
        platform::CurlFetch fetch(game.runtime().loop);
        shell::RemoteLevels remote(game.root(), fetch, platform::kPackagePublicKey);
        app::WindowOptions wo;
        wo.windowed = windowed;
        wo.assetDir = assets;
        return app::runWindow(game.runtime(), device, wo);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gloamfen: %s\n", e.what());
        return 1;
    }
}
