#pragma once
// The scenes the benchmarks measure, reached by level 1's playthrough script.
#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/harness.h"
#include "app/script.h"
#include "app/window.h"
#include "levels/level1/clips.h"
#include "levels/level1/level1.h"

namespace bench {

// Plays level 1's road up to (not including) the line that starts with `stopAt`; false with
// the script's message when it stops early.
inline bool playRoad(play::Harness& h, const std::string& stopAt, std::string* err) {
    std::ifstream in(std::string(GAME_ASSET_DIR) + "/../tests/scripts/level1-playthrough.play");
    std::stringstream road;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(stopAt, 0) == 0) break;
        road << line << "\n";
    }
    std::ostringstream out, msg;
    auto noShot = [](const rt::Stage&, const std::string&, std::string*) { return true; };
    if (play::runScript(h, road, out, msg, noShot) == 0) return true;
    *err = msg.str();
    return false;
}

inline play::Harness::Options withHouseAds() {
    play::Harness::Options o;
    o.houseAds = true;
    return o;
}

// Level 1's busiest view, "pg4", reached by the road up to the line starting with `stopAt`.
inline std::unique_ptr<play::Harness> onPg4(const std::string& stopAt, std::string* err) {
    auto h = std::make_unique<play::Harness>(withHouseAds());
    if (!playRoad(*h, stopAt, err)) return nullptr;
    if (h->view() != "pg4") {
        *err = "not on pg4 but " + h->view();
        return nullptr;
    }
    return h;
}

// "pg4" just after its candles are lit.
inline std::unique_ptr<play::Harness> busiestView(std::string* err) { return onPg4("shot level1-pg4-lit", err); }

// The heaviest frame: "pg4" lit, later in the road, with the item panel of the first item
// held that has one open over it (the translucent cover, the hotspots' outlines under it).
inline std::unique_ptr<play::Harness> heaviestFrame(std::string* err) {
    auto h = onPg4("# the hat gives item 64", err);
    if (!h) return nullptr;
    level1::Level1* scene = level1::Level1::current();
    if (!scene) {
        *err = "no level 1 scene";
        return nullptr;
    }
    for (const levels::PanelRow& row : level1::panelTable()) {
        if (!scene->strip().holds(row.item)) continue;
        std::string icon = "obj" + std::to_string(row.item);
        rt::Point at;
        // the icon's page of the strip, forwards then back
        for (int i = 0; i < 6 && !h->pressPoint(icon, at); ++i) h->tap("next_inv");
        for (int i = 0; i < 12 && !h->pressPoint(icon, at); ++i) h->tap("prev_inv");
        if (!h->tap(icon, err)) continue;
        h->wait(600);
        if (scene->flagSet("panel")) return h;
    }
    *err = "no item panel could be opened on pg4";
    return nullptr;
}

// The pixel format of a window on this display; SDL_PIXELFORMAT_UNKNOWN with the reason when
// there is no display.
inline Uint32 windowPixelFormat(std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *why = std::string("video: ") + SDL_GetError();
        return SDL_PIXELFORMAT_UNKNOWN;
    }
    Uint32 f = SDL_PIXELFORMAT_UNKNOWN;
    if (app::invisibleDriver(SDL_GetCurrentVideoDriver(), SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        *why = "no display (run under xvfb-run, as bench/run.sh does)";
    } else if (SDL_Window* w = SDL_CreateWindow("format", 0, 0, 64, 64, SDL_WINDOW_HIDDEN)) {
        f = SDL_GetWindowPixelFormat(w);
        SDL_DestroyWindow(w);
    } else {
        *why = std::string("window: ") + SDL_GetError();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return f;
}

}  // namespace bench
