// The cost of one displayed frame of the game on its title screen: the logic alone, and the
// logic with drawing through the software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "app/harness.h"
#include "app/render.h"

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

void BM_TitleFrameDrawn(benchmark::State& st) {
    auto& h = titleScreen();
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

}  // namespace

BENCHMARK_MAIN();
