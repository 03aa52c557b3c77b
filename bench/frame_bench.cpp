// The cost of one displayed frame of the game: the logic alone and with drawing through the
// software renderer, on the title screen and on each level's busiest view; frame logic and
// pointer motion on a view crowded to thousands of objects; a frame of each level's first drag
// fed one motion or 33 (a 1,000 Hz mouse at 30 frames a second); a frame of packages that ask
// much of every frame; and the game's own part of launch (assembled, layout loaded, one frame
// drawn) in process. The spots are found by walking every level's road.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/harness.h"
#include "app/render.h"
#include "app/script.h"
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

play::Harness* onSpot(const bench::Spot& spot, std::string* err) {
    return bench::scene(
        spot.label() + " " + std::to_string(spot.lines), [&](std::string* e) { return bench::at(spot, e); }, err);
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

void busiestFrameLogic(benchmark::State& st, bench::Spot spot) {
    st.SetLabel(spot.label());
    std::string err;
    frameLogic(st, onSpot(spot, &err), err);
}

void busiestFrameDrawn(benchmark::State& st, bench::Spot spot) {
    st.SetLabel(spot.label());
    std::string err;
    framesDrawn(st, onSpot(spot, &err), err);
}

// A busy view with its children repeated until the tree holds `nodes` objects.
play::Harness* crowdedView(benchmark::State& st, const bench::Spot& spot, std::string* err) {
    const int nodes = static_cast<int>(st.range(0));
    play::Harness* h = bench::scene(
        "crowded " + std::to_string(nodes),
        [&](std::string* e) {
            auto g = bench::at(spot, e);
            if (g) bench::repeatChildren(*g->root().bgClip(), *g->rt().stage.root(), nodes);
            return g;
        },
        err);
    if (h) st.counters["nodes"] = bench::countNodes(*h->rt().stage.root());
    st.SetLabel(spot.label());
    return h;
}

void crowdedFrameLogic(benchmark::State& st, bench::Spot spot) {
    std::string err;
    frameLogic(st, crowdedView(st, spot, &err), err);
}

// One pointer motion as the window handles it: the stage follows it, then the cursor's shape.
void crowdedPointerMove(benchmark::State& st, bench::Spot spot) {
    std::string err;
    play::Harness* h = crowdedView(st, spot, &err);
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

// A displayed frame while the road's first drag holds its object, fed `moves` motions in small
// circles about the press.
void dragFrameLogic(benchmark::State& st, bench::Spot spot) {
    const int moves = static_cast<int>(st.range(0));
    st.SetLabel(spot.label());
    std::string err;
    play::Harness* h = onSpot(spot, &err);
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
    if (!stage.dragging()) st.SkipWithError("the drag ended while it was measured");
}

#ifdef GAME_FIXTURE_DIR
// A package that asks much of every frame, on the level screen, the record in a folder on the
// disk: "longtext" sets a new 250 KB text twenty times a frame, "inc" saves the record thirty
// times a frame. Their frames stand beside the busiest views'.
constexpr const char* kPackages[] = {"longtext", "inc"};

std::unique_ptr<play::Harness> packageLevel(const std::string& name, std::string* err) {
    static std::unique_ptr<play::ScratchDir> record = play::ScratchDir::make("gloamfen-bench", err);
    if (!record) return nullptr;
    std::ifstream in(std::string(GAME_FIXTURE_DIR) + "/" + name + ".glpk", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    auto o = bench::withHouseAds();
    o.dataDir = record->path();
    auto h = std::make_unique<play::Harness>(o);
    h->toTitle();
    h->tap("play_btn");
    h->root().lev = 10;  // the strip on level 10's page
    h->root().gotoAndStop("playPage");
    h->tap("play_btn");
    h->tap("levl10");
    h->settle();
    if (bytes.empty() || !h->fetch.completeOk(h->fetch.lastPending(), bytes)) {
        *err = "package " + name + " not taken";
        return nullptr;
    }
    h->frames(2);
    if (!h->remote().current() || !h->remote().lastError().empty()) {
        *err = name + ": " + h->remote().lastError();
        return nullptr;
    }
    return h;
}

void BM_PackageFrameDrawn(benchmark::State& st) {
    const std::string name = kPackages[st.range(0)];
    st.SetLabel(name);
    std::string err;
    play::Harness* h = bench::scene(
        "package " + name, [&](std::string* e) { return packageLevel(name, e); }, &err);
    framesDrawn(st, h, err);
    if (h && !h->remote().lastError().empty()) st.SkipWithError(h->remote().lastError().c_str());
}
BENCHMARK(BM_PackageFrameDrawn)->ArgName("package")->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
#endif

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

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::vector<bench::Spots> all;
    std::string err;
    if (!bench::everyLevelsSpots(all, &err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    bench::Spots busiestOfAll;
    for (const bench::Spots& s : all) {
        if (s.busiestNodes > busiestOfAll.busiestNodes) busiestOfAll = s;
        std::string level = "/level:" + std::to_string(s.busiest.level);
        benchmark::RegisterBenchmark(("BM_BusiestViewFrameLogic" + level).c_str(), busiestFrameLogic, s.busiest)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_BusiestViewFrameDrawn" + level).c_str(), busiestFrameDrawn, s.busiest)
            ->Unit(benchmark::kMicrosecond);
        if (s.drag.lines)
            benchmark::RegisterBenchmark(("BM_DragFrameLogic" + level).c_str(), dragFrameLogic, s.drag)
                ->ArgName("moves")
                ->Arg(1)
                ->Arg(33)
                ->Unit(benchmark::kMicrosecond);
    }
    if (busiestOfAll.busiestNodes) {
        for (auto* fn : {crowdedFrameLogic, crowdedPointerMove}) {
            const char* name = fn == crowdedFrameLogic ? "BM_CrowdedViewFrameLogic" : "BM_CrowdedViewPointerMove";
            benchmark::RegisterBenchmark(name, fn, busiestOfAll.busiest)
                ->ArgName("nodes")
                ->Arg(603)
                ->Arg(4923)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
