// Drawing each built level's heaviest frame (an item panel open over its busiest view) by our
// renderer and by a bare SDL2 loop that draws the very same shapes and cached text (the log of
// one drawing by the renderer), in turns, both with the software renderer into a surface of
// the window's own pixel format; and the cost of a still frame there (nothing drawn). Needs a display for the window's format: bench/run.sh starts
// one with xvfb-run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <iterator>
#include <memory>
#include <string>

#include "app/draw_log.h"
#include "app/render.h"
#include "app/window.h"
#include "bench/scenes.h"

namespace {

// The pixel format of a window on this display; SDL_PIXELFORMAT_UNKNOWN with the reason when
// there is no display.
Uint32 windowPixelFormat(std::string* why) {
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

Uint32 windowFormat(std::string* why) {
    static std::string problem;
    static Uint32 f = windowPixelFormat(&problem);
    *why = problem;
    return f;
}

struct Canvas {
    SDL_Surface* surf = nullptr;
    SDL_Renderer* ren = nullptr;
    explicit Canvas(Uint32 format) {
        surf = SDL_CreateRGBSurfaceWithFormat(0, 1180, 680, SDL_BITSPERPIXEL(format), format);
        if (surf) ren = SDL_CreateSoftwareRenderer(surf);
    }
    ~Canvas() {
        if (ren) SDL_DestroyRenderer(ren);
        if (surf) SDL_FreeSurface(surf);
    }
};

// Level n's heaviest frame (n from 1); nullptr after skipping with the reason when it cannot
// be had. The state's label names the level, the view and the format.
play::Harness* heaviestFrame(benchmark::State& state, Uint32& format) {
    const bench::Spot& spot = bench::kHeaviest[state.range(0) - 1];
    std::string why;
    format = windowFormat(&why);
    play::Harness* h = nullptr;
    if (format != SDL_PIXELFORMAT_UNKNOWN)
        h = bench::scene(
            "panel " + std::to_string(spot.level), [&](std::string* e) { return bench::panelOpen(spot, e); }, &why);
    if (!h) {
        state.SkipWithError(why.c_str());
        return nullptr;
    }
    state.SetLabel("level " + std::to_string(spot.level) + " " + spot.view + ", " + SDL_GetPixelFormatName(format));
    return h;
}

constexpr int kLevels = static_cast<int>(std::size(bench::kHeaviest));

// Our renderer and the bare SDL2 loop in turns on the same frame and canvas, each timed on its
// own, so that a change of load hits both alike: counters `renderer_us`, `bare_us`, `ratio`.
void BM_HeaviestFrame(benchmark::State& state) {
    Uint32 format;
    play::Harness* h = heaviestFrame(state, format);
    if (!h) return;
    const rt::Stage& stage = h->rt().stage;
    Canvas c(format);
    app::Renderer r(c.ren);  // also owns the cached text the log draws
    app::DrawLog log;
    r.record(&log);
    r.draw(stage);  // warms the text cache
    r.record(nullptr);
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, bare{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        r.draw(stage);
        SDL_RenderFlush(c.ren);
        auto t1 = Clock::now();
        app::replay(c.ren, log);
        SDL_RenderFlush(c.ren);
        ours += t1 - t0;
        bare += Clock::now() - t1;
    }
    auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["renderer_us"] = us(ours);
    state.counters["bare_us"] = us(bare);
    state.counters["ratio"] = us(ours) / us(bare);
    state.counters["sdl_calls"] = static_cast<double>(log.size());
}
BENCHMARK(BM_HeaviestFrame)->ArgName("level")->DenseRange(1, kLevels)->Unit(benchmark::kMicrosecond);

// What the window loop does on a frame where nothing changed: the game's frame turns, the
// version is compared, nothing is drawn.
void BM_StillFrame(benchmark::State& state) {
    Uint32 format;
    play::Harness* h = heaviestFrame(state, format);
    if (!h) return;
    Canvas c(format);
    app::Renderer r(c.ren);
    app::RedrawGate gate;
    h->frames(30);  // let the panel's tweens end
    gate.drawn(rt::displayVersion(), h->rt().loop.frameCount());
    int64_t draws = 0;
    for (auto _ : state) {
        h->frames(1);
        if (gate.due(h->rt().loop.frameCount())) {
            uint64_t v = rt::displayVersion();
            r.draw(h->rt().stage);
            gate.drawn(v, h->rt().loop.frameCount());
            ++draws;
        }
    }
    state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_StillFrame)->ArgName("level")->DenseRange(1, kLevels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
