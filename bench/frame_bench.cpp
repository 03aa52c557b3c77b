// The cost of one displayed frame of the game: the logic alone and with drawing through the
// software renderer, on the title screen, on each built level's busiest view and on packages
// that ask much of every frame; and the game's own part of launch (assembled, layout loaded,
// one frame drawn) in process.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/harness.h"
#include "app/render.h"
#include "app/script.h"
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

BENCHMARK_MAIN();
