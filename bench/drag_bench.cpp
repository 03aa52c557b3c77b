// A drag in the game's real window, fed by a mouse that reports once per displayed frame (in
// step with the frame clock) and by one that reports 1,000 times a second, both along one path
// at one speed: the CPU time of the whole process per second of dragging (the GL driver draws
// on threads of its own), less the stand-in mouse's own thread (a real mouse's reports cost the
// system, not the game), and the frames presented, for each renderer the window can get. The
// drag is the first one on the roads (the first level's road that has one). Sessions of the two
// rates take turns; each figure is the median of the rounds. Needs a display: bench/run.sh
// starts one with xvfb-run.
//   drag_bench [ROUNDS] [--json FILE]
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/window.h"
#include "bench/report.h"
#include "bench/scenes.h"
#include "platform/sdl_device.h"

namespace {

constexpr int kWarmMs = 500, kMeasureMs = 2000;

double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Session {
    double cores = 0;     // CPU seconds per second
    double presents = 0;  // per second
    double motions = 0;   // handled per second
    std::string renderer, problem;
};

// One window on the drag's spot, fed `rate` motions a second (0: one each displayed frame) in
// small circles about the press.
Session drag(const bench::Spot& spot, int rate) {
    Session out;
    auto h = bench::at(spot, &out.problem);
    if (!h) return out;
    rt::Runtime& rt = h->rt();
    const rt::Point at = rt.stage.pointer();
    platform::SdlDevice dev;
    int presents = 0, motions = 0, frames = 0;
    rt.stage.root()->on(rt::Ev::Move, "bench", [&](rt::Event&) { ++motions; });
    std::atomic<bool> stop{false};
    std::thread mouse;
    std::atomic<double> mouseCpu{0};  // the stand-in mouse's own time, not the game's
    double cpu0 = 0, mouse0 = 0;
    int presents0 = 0, motions0 = 0;
    rt.loop.delay(kWarmMs, [&] {
        cpu0 = cpuNow();
        mouse0 = mouseCpu;
        presents0 = presents;
        motions0 = motions;
    });
    // the k-th report on one path at one speed whatever the rate: a turn of 12 px about the press
    // each 1.1 s
    const double perReport = 5.7 / (rate ? rate : rt.loop.fps());
    auto report = [&](int k) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(std::lround(at.x + 12 * std::cos(k * perReport)));
        e.motion.y = static_cast<int>(std::lround(at.y + 12 * std::sin(k * perReport)));
        SDL_PushEvent(&e);
    };
    // the mouse reports while the window runs (SDL's queue lives as long as the window)
    auto reports = [&] {
        auto next = std::chrono::steady_clock::now();
        const auto period = std::chrono::nanoseconds(1'000'000'000 / rate);
        for (int k = 0; !stop; ++k) {
            next += period;
            std::this_thread::sleep_until(next);
            report(k);
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            mouseCpu = static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
        }
    };
    if (rate == 0)
        // once a displayed frame, in step with the frame clock (a mouse thread at 30 Hz beats
        // against it and leaves frames without a move, which present nothing): each frame's
        // report is handled at the next frame
        rt.loop.onFrame([&] { report(frames++); });
    else rt.loop.delay(0, [&] { mouse = std::thread(reports); });
    rt.loop.delay(kWarmMs + kMeasureMs, [&] {
        double s = kMeasureMs / 1000.0;
        out.cores = (cpuNow() - cpu0 - (mouseCpu - mouse0)) / s;
        out.presents = (presents - presents0) / s;
        out.motions = (motions - motions0) / s;
        if (!rt.stage.dragging()) out.problem = "the drag ended while it was measured";
        if (SDL_Renderer* r = dev.window() ? SDL_GetRenderer(dev.window()) : nullptr) {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(r, &info);
            out.renderer = info.name ? info.name : "?";
        }
        stop = true;
        if (mouse.joinable()) mouse.join();
        dev.exitApp(0);
    });
    app::WindowOptions wo;
    wo.windowed = true;
    wo.presented = [&] { ++presents; };
    int code = app::runWindow(rt, dev, wo);
    stop = true;
    if (mouse.joinable()) mouse.join();
    if (code != 0 && out.problem.empty()) out.problem = "the window could not run (no display?)";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Args args;
    if (!bench::parseArgs(argc, argv, 5, {}, args, "drag_bench [ROUNDS] [--json FILE]")) return 2;
    const int rounds = args.count;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::puts("drag: skipped, no display (run under xvfb-run, as bench/run.sh does)");
        return 0;
    }
    std::vector<bench::Spots> all;
    std::string err;
    if (!bench::everyLevelsSpots(all, &err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    bench::Spot spot;
    for (const bench::Spots& s : all)
        if (!spot.lines && s.drag.lines) spot = s.drag;
    if (!spot.lines) {
        std::puts("drag: skipped, no road drags anything");
        return 0;
    }
    std::string json = "{\"rounds\": " + std::to_string(rounds) + ", \"renderers\": [";
    for (bool software : {false, true}) {
        // the window takes the accelerated renderer first; asked by name, SDL would not batch
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, software ? "software" : "");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        std::vector<double> perFrame, fast, ratio, presentsSlow, presentsFast, motionsFast;
        std::string renderer;
        for (int r = 0; r < rounds; ++r) {
            Session a = drag(spot, 0), b = drag(spot, 1000);
            for (const Session* s : {&a, &b})
                if (!s->problem.empty()) {
                    std::fprintf(stderr, "drag: %s\n", s->problem.c_str());
                    return 1;
                }
            renderer = b.renderer;
            perFrame.push_back(a.cores);
            fast.push_back(b.cores);
            ratio.push_back(b.cores / a.cores);
            presentsSlow.push_back(a.presents);
            presentsFast.push_back(b.presents);
            motionsFast.push_back(b.motions);
        }
        std::printf(
            "drag on %s, %s: fed once a frame %.3f cores, %.1f presents/s; fed at 1,000 Hz (%.0f motions/s) "
            "%.3f cores, %.1f presents/s; ratio %.3f, median of %d rounds\n",
            spot.label().c_str(), renderer.c_str(), bench::median(perFrame), bench::median(presentsSlow),
            bench::median(motionsFast), bench::median(fast), bench::median(presentsFast), bench::median(ratio), rounds);
        char buf[256];
        std::snprintf(buf, sizeof buf,
                      "%s{\"renderer\": \"%s\", \"per_frame_cores\": %.4f, \"fast_cores\": %.4f, "
                      "\"per_frame_presents\": %.2f, \"fast_presents\": %.2f, \"ratio\": %.4f}",
                      software ? ", " : "", renderer.c_str(), bench::median(perFrame), bench::median(fast),
                      bench::median(presentsSlow), bench::median(presentsFast), bench::median(ratio));
        json += buf;
    }
    json += "]}\n";
    return bench::writeJson(args, json) ? 0 : 1;
}
