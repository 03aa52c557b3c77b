// The cost of one displayed frame of the game: the logic alone and with drawing through the
// software renderer, on the title screen and on each built level's busiest view; and the
// game's own part of launch (assembled, layout loaded, one frame drawn) in process.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>
#include <string>

#include "app/harness.h"
#include "app/render.h"
#include "bench/scenes.h"

namespace {

play::Harness* titleScreen(std::string* err) {
    return bench::scene(
        "title",
        [](std::string*) {
            auto g = std::make_unique<play::Harness>();
            g->toTitle();
            return g;
        },
        err);
}

// Level n's busiest view (n from 1), labelled with the view's name.
play::Harness* busiestView(benchmark::State& st, std::string* err) {
    const bench::Spot& spot = bench::spotOf(bench::kBusiest, st.range(0));
    st.SetLabel(std::string("level ") + std::to_string(spot.level) + " " + spot.view);
    return bench::scene(
        "busiest " + std::to_string(spot.level), [&](std::string* e) { return bench::at(spot, e); }, err);
}

void frameLogic(benchmark::State& st, play::Harness* h, const std::string& err) {
    if (!h) return st.SkipWithError(err.c_str());
    for (auto _ : st) h->frames(1);
}

// One displayed frame with drawing through the software renderer, as long as the state asks.
void framesDrawn(benchmark::State& st, play::Harness* h, const std::string& err) {
    if (!h) return st.SkipWithError(err.c_str());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1180, 680, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    {
        app::Renderer renderer(r);
        for (auto _ : st) {
            h->frames(1);
            renderer.draw(h->rt().stage);
            SDL_RenderPresent(r);
        }
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}

void BM_TitleFrameLogic(benchmark::State& st) {
    std::string err;
    frameLogic(st, titleScreen(&err), err);
}
BENCHMARK(BM_TitleFrameLogic)->Unit(benchmark::kMicrosecond);

void BM_TitleFrameDrawn(benchmark::State& st) {
    std::string err;
    framesDrawn(st, titleScreen(&err), err);
}
BENCHMARK(BM_TitleFrameDrawn)->Unit(benchmark::kMicrosecond);

// One run per level that has a row.
void levels(benchmark::internal::Benchmark* b) {
    for (const bench::Spot& s : bench::kBusiest) b->Arg(s.level);
}

void BM_BusiestViewFrameLogic(benchmark::State& st) {
    std::string err;
    frameLogic(st, busiestView(st, &err), err);
}
BENCHMARK(BM_BusiestViewFrameLogic)->ArgName("level")->Apply(levels)->Unit(benchmark::kMicrosecond);

void BM_BusiestViewFrameDrawn(benchmark::State& st) {
    std::string err;
    framesDrawn(st, busiestView(st, &err), err);
}
BENCHMARK(BM_BusiestViewFrameDrawn)->ArgName("level")->Apply(levels)->Unit(benchmark::kMicrosecond);

// Launch to the first drawn frame: the game assembled, layout loaded, one frame drawn (made
// and dropped while the kept scene waits, so it is the current game only meanwhile).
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
