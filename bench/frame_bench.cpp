// The cost of one displayed frame of the game: the logic alone and with drawing through the
// software renderer, on the title screen and on level 1's busiest view; and the game's own
// part of launch (assembled, layout loaded, one frame drawn) in process.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/harness.h"
#include "app/render.h"
#include "bench/scenes.h"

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

// Level 1's busiest view: "pg4" lit (nullptr when the road did not reach it).
play::Harness* busiestView() {
    static std::unique_ptr<play::Harness> h = [] {
        std::string err;
        auto v = bench::busiestView(&err);
        if (!v) std::fprintf(stderr, "%s\n", err.c_str());
        return v;
    }();
    return h.get();
}

void BM_BusiestViewFrameLogic(benchmark::State& st) {
    play::Harness* h = busiestView();
    if (!h) return st.SkipWithError("pg4 not reached");
    for (auto _ : st) h->frames(1);
}
BENCHMARK(BM_BusiestViewFrameLogic)->Unit(benchmark::kMicrosecond);

void BM_BusiestViewFrameDrawn(benchmark::State& st) {
    play::Harness* h = busiestView();
    if (!h) return st.SkipWithError("pg4 not reached");
    framesDrawn(st, *h);
}
BENCHMARK(BM_BusiestViewFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
