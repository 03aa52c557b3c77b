// Drawing each level's heaviest frame in a window, with each renderer the window can get (the
// accelerated one, GL here, and SDL's software renderer), by our renderer and by a bare SDL2
// loop that asks the very same of SDL (the log of one drawing by the renderer), in turns, each
// followed by a present as the window does; and a still frame (nothing drawn). The heaviest
// frame of a level is found by walking its road: the state after the line whose drawing fills
// the most pixels. Needs a display: bench/run.sh starts one with xvfb-run.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/draw_log.h"
#include "app/render.h"
#include "app/window.h"
#include "bench/scenes.h"

namespace {

constexpr int kW = 1180, kH = 680;

// The heaviest frame of a level's road and the pixels its drawing fills; false with the reason.
bool heaviestOf(int level, bench::Spot& spot, double& pixels, std::string* err) {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* ren = surf ? SDL_CreateSoftwareRenderer(surf) : nullptr;
    bool ok = false;
    if (ren) {
        app::Renderer r(ren);
        app::DrawLog log;
        pixels = 0;
        ok = bench::walk(
            level,
            [&](play::Harness& h, const bench::Spot& here) {
                log.clear();
                r.record(&log);
                r.draw(h.rt().stage);
                r.record(nullptr);
                if (double px = app::filledPixels(log, kW, kH); px > pixels) {
                    pixels = px;
                    spot = here;
                }
            },
            err);
    } else {
        *err = std::string("software canvas: ") + SDL_GetError();
    }
    if (ren) SDL_DestroyRenderer(ren);
    if (surf) SDL_FreeSurface(surf);
    return ok;
}

// A shown window with one kind of renderer, kept while the benchmarks run.
struct Window {
    SDL_Window* win = nullptr;
    SDL_Renderer* ren = nullptr;
    std::string name, problem;
};

// "opengl: llvmpipe (LLVM 15.0.6, 256 bits)", or "software"
std::string rendererName(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    std::string name = info.name ? info.name : "?";
    using GetString = const unsigned char* (*)(unsigned);
    if (name.rfind("opengl", 0) == 0)
        if (auto gl = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
            if (const unsigned char* s = gl(0x1F01 /* GL_RENDERER */))
                name += std::string(": ") + reinterpret_cast<const char*>(s);
    return name;
}

Window& window(bool software) {
    static Window kinds[2];
    Window& w = kinds[software ? 1 : 0];
    if (w.win || !w.problem.empty()) return w;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        w.problem = std::string("video: ") + SDL_GetError();
    } else if (app::invisibleDriver(SDL_GetCurrentVideoDriver(), SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        w.problem = "no display (run under xvfb-run, as bench/run.sh does)";
    } else if (!(w.win = SDL_CreateWindow("draw", 0, 0, kW, kH, SDL_WINDOW_SHOWN))) {
        w.problem = std::string("window: ") + SDL_GetError();
    } else if (!(w.ren = SDL_CreateRenderer(w.win, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED))) {
        w.problem = std::string("renderer: ") + SDL_GetError();
    } else {
        w.name = rendererName(w.ren);
    }
    return w;
}

// The game on a level's heaviest frame, to be drawn in the window; nullptr after skipping with
// the reason when there is no window or the road does not get there.
play::Harness* heaviestScene(benchmark::State& state, const bench::Spot& spot, const Window& w) {
    std::string why = w.problem;
    play::Harness* h = why.empty() ? bench::scene(
                                         "heaviest " + std::to_string(spot.level),
                                         [&](std::string* e) { return bench::at(spot, e); }, &why)
                                   : nullptr;
    if (!h) state.SkipWithError(why.c_str());
    return h;
}

double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Our renderer and the bare SDL2 loop in turns on the same frame and window, each drawing and
// presenting timed on its own in CPU time of the whole process (the GL driver draws on threads
// of its own), so that a change of load hits both alike: `renderer_us`, `bare_us`, `ratio`.
void heaviestFrame(benchmark::State& state, bench::Spot spot, bool software) {
    Window& w = window(software);
    play::Harness* h = heaviestScene(state, spot, w);
    if (!h) return;
    state.SetLabel(spot.label() + ", " + w.name);
    const rt::Stage& stage = h->rt().stage;
    app::Renderer r(w.ren);  // also owns the cached text the log draws
    app::DrawLog log;
    r.record(&log);
    r.draw(stage);  // warms the text cache
    r.record(nullptr);
    SDL_RenderPresent(w.ren);
    double ours = 0, bare = 0;
    for (auto _ : state) {
        double t0 = cpuNow();
        r.draw(stage);
        SDL_RenderPresent(w.ren);
        double t1 = cpuNow();
        app::replay(w.ren, log);
        SDL_RenderPresent(w.ren);
        ours += t1 - t0;
        bare += cpuNow() - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["renderer_us"] = ours / n * 1e6;
    state.counters["bare_us"] = bare / n * 1e6;
    state.counters["ratio"] = ours / bare;
    state.counters["sdl_calls"] = static_cast<double>(log.size());
    state.counters["pixels"] = app::filledPixels(log, kW, kH);
}

// What the window loop does on a frame where nothing changed: the game's frame turns, the gate
// is asked, nothing is drawn.
void stillFrame(benchmark::State& state, bench::Spot spot) {
    Window& w = window(false);
    play::Harness* h = heaviestScene(state, spot, w);
    if (!h) return;
    state.SetLabel(spot.label());
    app::Renderer r(w.ren);
    app::RedrawGate gate;
    h->frames(30);  // let what moves come to rest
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

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int n : bench::roadLevels()) {
        bench::Spot spot;
        double pixels = 0;
        std::string err;
        if (!heaviestOf(n, spot, pixels, &err)) {
            std::fprintf(stderr, "%s\n", err.c_str());
            return 1;
        }
        bench::Road road;
        road.read(n, &err);
        std::fprintf(stderr, "level %d: the heaviest frame follows %s: %.2f Mpx filled\n", n,
                     road.where(spot.lines - 1).c_str(), pixels / 1e6);
        std::string level = "/level:" + std::to_string(n);
        for (bool software : {false, true})
            benchmark::RegisterBenchmark(
                (std::string("BM_HeaviestFrame/") + (software ? "software" : "accelerated") + level).c_str(),
                heaviestFrame, spot, software)
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_StillFrame" + level).c_str(), stillFrame, spot)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
