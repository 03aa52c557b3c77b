// The game: a window by default, or scripted play on virtual time with --headless.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/harness.h"
#include "app/render.h"
#include "app/script.h"
#include "app/shot.h"
#include "app/window.h"
#include "levels/registry.h"
#include "package_key.h"
#include "platform/sdl_browser.h"
#include "platform/sdl_device.h"
#include "platform/sdl_sound.h"
#include "platform/store.h"
#include "shell/game.h"
#include "shell/remote.h"

// Parses the command line, then takes one of two paths that share the settings: a harness fed by a
// script, or the real window with real devices. It returns 2 for a bad command line, a refused
// level server or a script that cannot be opened, and 1 for a missing scratch directory or an
// exception. Otherwise the result is that of the script or the window.
int main(int argc, char** argv) {
    app::CommandLine cl;
    std::string why;
    // The program's own name is skipped, so the parser sees options from index 0.
    if (!app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), cl, &why)) {
        std::fprintf(stderr, "gloamfen: %s\n%s", why.c_str(), app::usage());
        return 2;
    }
    if (cl.help) {
        std::fputs(app::usage(), stdout);
        return 0;
    }
    const std::string assets = cl.assets.empty() ? std::string(GAME_ASSET_DIR) : cl.assets;
    const std::string& dataDir = cl.dataDir;
    const std::string& levelServer = cl.levelServer;
    const std::string& script = cl.script;
    shell::Settings settings = shell::Settings::defaults();
    settings.dataDir = dataDir;
    if (!levelServer.empty()) {
        // Checked before either path starts, so a bad address is refused at once and not at the
        // first remote level.
        if (!platform::CurlFetch::allowedUrl(levelServer)) {
            std::fprintf(stderr, "--level-server must be an http:// or https:// address\n");
            return 2;
        }
        settings.levelServer = levelServer;
    }
    try {
        if (cl.headless) {
            // a scripted run never touches the player's own record
            std::unique_ptr<play::ScratchDir> scratch;
            // The scratch directory is declared outside this block and before the harness, so it
            // is destroyed after the harness and its store. A directory named by the user is used
            // directly.
            if (dataDir.empty()) {
                scratch = play::ScratchDir::make("gloamfen-record", &why);
                if (!scratch) {
                    std::fprintf(stderr, "gloamfen: %s\n", why.c_str());
                    return 1;
                }
            }
            play::Harness h(play::scriptedRun(assets, settings, scratch ? scratch->path() : dataDir));
            // Lives beside the pointer that may refer to it; inside the block below, it would
            // close before the script is read.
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
            // One camera serves the whole run, captured by reference in the callback that takes
            // the shots.
            app::ShotCamera camera;
            return play::runScript(h, *in, std::cout, std::cerr,
                                   [&](const rt::Stage& st, const std::string& path, std::string* e) {
                                       return camera.shoot(st, path, e);
                                   });
        }
        // Declaration order is lifetime order here. The game holds the addresses of these
        // services, and the fetch and remote levels are built on the game, so locals are destroyed
        // from the remote levels back to the device. Moving the game above a service would leave
        // it with a dangling pointer during shutdown.
        platform::SdlDevice device;
        platform::SdlSound sound(assets + "/music.wav");
        platform::SdlBrowser browser;
        platform::FileStore store(dataDir.empty() ? platform::defaultDataDir("gloamfen") : dataDir, "Zevuz");
        auto adLayer = std::make_shared<rt::DisplayObject>();
        platform::HouseAds ads(adLayer, shell::Game::kStageW, shell::Game::kStageH);
        shell::Game game({&sound, &device, &browser, &store, &ads}, settings, levels::registerAll);
        // Added once the game has built its stage, which puts the ads on top.
        game.runtime().stage.root()->addChild(adLayer);
        platform::CurlFetch fetch(game.runtime().loop);
        shell::RemoteLevels remote(game.root(), fetch, platform::kPackagePublicKey);
        app::WindowOptions wo;
        wo.windowed = cl.windowed;
        wo.captions = cl.debugCaptions ? app::Captions::Diagnostic : app::Captions::Player;
        wo.firstFrameOnly = cl.firstFrameOnly;
        wo.assetDir = assets;
        return app::runWindow(game.runtime(), device, wo);
    } catch (const std::exception& e) {
        // By now the locals of the try block have been destroyed, the scratch directory included.
        std::fprintf(stderr, "gloamfen: %s\n", e.what());
        return 1;
    }
}
