// The cost of one displayed frame of the game: the logic alone and with drawing through the
// software renderer, on the title screen and on each built level's busiest view; and the
// game's own part of launch (assembled, layout loaded, one frame drawn) in process.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "app/harness.h"
#include "app/render.h"
#include "app/window.h"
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
    const bench::Spot& spot = bench::kBusiest[st.range(0) - 1];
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

constexpr int kLevels = static_cast<int>(std::size(bench::kBusiest));

void BM_BusiestViewFrameLogic(benchmark::State& st) {
    std::string err;
    frameLogic(st, busiestView(st, &err), err);
}
BENCHMARK(BM_BusiestViewFrameLogic)->ArgName("level")->DenseRange(1, kLevels)->Unit(benchmark::kMicrosecond);

void BM_BusiestViewFrameDrawn(benchmark::State& st) {
    std::string err;
    framesDrawn(st, busiestView(st, &err), err);
}
BENCHMARK(BM_BusiestViewFrameDrawn)->ArgName("level")->DenseRange(1, kLevels)->Unit(benchmark::kMicrosecond);

// Level 2's room with its children repeated until the tree holds `nodes` objects.
play::Harness* crowdedView(benchmark::State& st, std::string* err) {
    const int nodes = static_cast<int>(st.range(0));
    play::Harness* h = bench::scene(
        "crowded " + std::to_string(nodes),
        [&](std::string* e) {
            auto g = bench::at(bench::kBusiest[1], e);
            if (g) bench::repeatChildren(*g->root().bgClip(), *g->rt().stage.root(), nodes);
            return g;
        },
        err);
    if (h) st.counters["nodes"] = bench::countNodes(*h->rt().stage.root());
    return h;
}

void BM_CrowdedViewFrameLogic(benchmark::State& st) {
    std::string err;
    frameLogic(st, crowdedView(st, &err), err);
}
BENCHMARK(BM_CrowdedViewFrameLogic)->ArgName("nodes")->Arg(603)->Arg(4923)->Unit(benchmark::kMicrosecond);

// One pointer motion as the window handles it: the stage follows it, then the cursor's shape.
void BM_CrowdedViewPointerMove(benchmark::State& st) {
    std::string err;
    play::Harness* h = crowdedView(st, &err);
    if (!h) return st.SkipWithError(err.c_str());
    rt::Stage& stage = h->rt().stage;
    int i = 0;
    bool hand = false;
    for (auto _ : st) {
        // across the stage, over hotspots and empty places alike
        rt::Point p{static_cast<double>((i * 37) % 1180), static_cast<double>((i * 53) % 680)};
        ++i;
        stage.pointerMove(p);
        hand = app::input::handAt(stage, p) != hand;
    }
    benchmark::DoNotOptimize(hand);
}
BENCHMARK(BM_CrowdedViewPointerMove)->ArgName("nodes")->Arg(603)->Arg(4923)->Unit(benchmark::kMicrosecond);

// A displayed frame of level 2's broom held and swept about, fed `moves` pointer motions:
// once per frame, or as a 1,000 Hz mouse reports at 30 frames a second (33).
void BM_DragFrameLogic(benchmark::State& st) {
    const int moves = static_cast<int>(st.range(0));
    std::string err;
    play::Harness* h = bench::scene(
        "dragging",
        [](std::string* e) {
            auto g = bench::at({2, "z2", "down obj17"}, e);
            if (g && !g->down("obj17", e)) g.reset();
            return g;
        },
        &err);
    if (!h) return st.SkipWithError(err.c_str());
    rt::Stage& stage = h->rt().stage;
    const rt::Point at = stage.pointer();
    int k = 0;
    for (auto _ : st) {
        for (int i = 0; i < moves; ++i, ++k) {
            double a = k * 0.19;
            stage.pointerMove({at.x + 12 * std::cos(a), at.y + 12 * std::sin(a)});
        }
        h->frames(1);
    }
}
BENCHMARK(BM_DragFrameLogic)->ArgName("moves")->Arg(1)->Arg(33)->Unit(benchmark::kMicrosecond);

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
