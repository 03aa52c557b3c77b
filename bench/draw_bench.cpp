// Drawing the heaviest frame, level 1's "pg4" lit with an item panel open, by our renderer
// and by a bare SDL2 loop that draws the very same shapes and cached text (the log of one
// drawing by the renderer), in the same run, both with the software renderer into a surface
// of the window's own pixel format; and the cost of a still frame (nothing drawn).
// Needs a display for the window's format: bench/run.sh starts one with xvfb-run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/draw_log.h"
#include "app/render.h"
#include "bench/scenes.h"

namespace {

struct Setup {
    std::unique_ptr<play::Harness> h;
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    std::string problem;
};

const Setup& setup() {
    static Setup s = [] {
        Setup v;
        v.format = bench::windowPixelFormat(&v.problem);
        if (v.format != SDL_PIXELFORMAT_UNKNOWN) v.h = bench::heaviestFrame(&v.problem);
        return v;
    }();
    return s;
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

// Skips with the reason when the frame cannot be had; the state's label names the format.
bool ready(benchmark::State& state) {
    const Setup& s = setup();
    if (!s.h) {
        state.SkipWithError(s.problem.c_str());
        return false;
    }
    state.SetLabel(SDL_GetPixelFormatName(s.format));
    return true;
}

void BM_HeaviestFrameRenderer(benchmark::State& state) {
    if (!ready(state)) return;
    Canvas c(setup().format);
    app::Renderer r(c.ren);
    app::DrawLog log;
    r.record(&log);
    r.draw(setup().h->rt().stage);  // warms the text cache
    r.record(nullptr);
    for (auto _ : state) {
        r.draw(setup().h->rt().stage);
        SDL_RenderFlush(c.ren);
    }
    state.counters["sdl_calls"] = static_cast<double>(log.size());
}
BENCHMARK(BM_HeaviestFrameRenderer)->Unit(benchmark::kMicrosecond);

void BM_HeaviestFrameBareSdl(benchmark::State& state) {
    if (!ready(state)) return;
    Canvas c(setup().format);
    app::Renderer r(c.ren);  // owns the cached text the log draws
    app::DrawLog log;
    r.record(&log);
    r.draw(setup().h->rt().stage);
    r.record(nullptr);
    for (auto _ : state) {
        app::replay(c.ren, log);
        SDL_RenderFlush(c.ren);
    }
    state.counters["sdl_calls"] = static_cast<double>(log.size());
}
BENCHMARK(BM_HeaviestFrameBareSdl)->Unit(benchmark::kMicrosecond);

// What the window loop does on a frame where nothing changed: the game's frame turns, the
// version is compared, nothing is drawn.
void BM_StillFrame(benchmark::State& state) {
    if (!ready(state)) return;
    play::Harness& h = *setup().h;
    Canvas c(setup().format);
    app::Renderer r(c.ren);
    app::RedrawGate gate;
    h.frames(30);  // let the panel's tweens end
    gate.drawn(rt::displayVersion());
    int64_t draws = 0;
    for (auto _ : state) {
        h.frames(1);
        if (gate.due()) {
            uint64_t v = rt::displayVersion();
            r.draw(h.rt().stage);
            gate.drawn(v);
            ++draws;
        }
    }
    state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
