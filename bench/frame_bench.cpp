// The cost of one displayed frame of the game on its title screen: the logic alone, and the
// logic with drawing through the software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "app/harness.h"
#include "app/render.h"
#include "app/script.h"

#include <fstream>
#include <sstream>

namespace {

play::Harness& titleScreen() {
    static play::Harness* h = [] {
        auto* g = new play::Harness();
        g->toTitle();
        return g;
    }();
    return *h;
}

void BM_TitleFrameLogic(benchmark::State& st) {
    auto& h = titleScreen();
    for (auto _ : st) h.frames(1);
}
BENCHMARK(BM_TitleFrameLogic)->Unit(benchmark::kMicrosecond);

// One displayed frame with drawing through the software renderer, as long as the state asks.
void framesDrawn(benchmark::State& st, play::Harness& h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1180, 680, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    {
        app::Renderer renderer(r);
        for (auto _ : st) {
            h.frames(1);
            renderer.draw(h.rt().stage);
            SDL_RenderPresent(r);
        }
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}

void BM_TitleFrameDrawn(benchmark::State& st) { framesDrawn(st, titleScreen()); }
BENCHMARK(BM_TitleFrameDrawn)->Unit(benchmark::kMicrosecond);

// Launch to the first drawn frame: the game assembled, layout loaded, one frame drawn.
void BM_LaunchToFirstFrame(benchmark::State& st) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1180, 680, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    for (auto _ : st) {
        play::Harness h;
        h.frames(1);
        app::Renderer renderer(r);
        renderer.draw(h.rt().stage);
        SDL_RenderPresent(r);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond);

// Level 1's busiest view: "pg4" lit, reached by the playthrough script up to its shot there.
play::Harness& busiestView() {
    static play::Harness* h = [] {
        play::Harness::Options o;
        o.houseAds = true;
        auto* g = new play::Harness(o);
        std::ifstream in(std::string(GAME_ASSET_DIR) + "/../tests/scripts/level1-playthrough.play");
        std::stringstream road;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("shot level1-pg4-lit", 0) == 0) break;
            road << line << "\n";
        }
        std::ostringstream out, err;
        auto noShot = [](const rt::Stage&, const std::string&, std::string*) { return true; };
        if (play::runScript(*g, road, out, err, noShot) != 0) fprintf(stderr, "%s", err.str().c_str());
        return g;
    }();
    return *h;
}

void BM_BusiestViewFrameLogic(benchmark::State& st) {
    auto& h = busiestView();
    if (h.view() != "pg4") st.SkipWithError(("not on pg4 but " + h.view()).c_str());
    for (auto _ : st) h.frames(1);
}
BENCHMARK(BM_BusiestViewFrameLogic)->Unit(benchmark::kMicrosecond);

void BM_BusiestViewFrameDrawn(benchmark::State& st) { framesDrawn(st, busiestView()); }
BENCHMARK(BM_BusiestViewFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
