// Layout reading: what launch reads (the shell's layout), what level 1's first start reads, and
// launch as a whole (the game assembled and its first frame run, without drawing).
#include <benchmark/benchmark.h>

#include "app/harness.h"
#include "shell/game.h"

namespace {

void readLayout(benchmark::State& st, const char* name) {
    for (auto _ : st) {
        rt::Library lib;
        shell::loadLayout(lib, GAME_LAYOUT_DIR, name);
        benchmark::DoNotOptimize(lib);
    }
}

void BM_LaunchLayoutRead(benchmark::State& st) { readLayout(st, "shell"); }
BENCHMARK(BM_LaunchLayoutRead)->Unit(benchmark::kMillisecond);

void BM_Level1LayoutRead(benchmark::State& st) { readLayout(st, "level1"); }
BENCHMARK(BM_Level1LayoutRead)->Unit(benchmark::kMillisecond);

void BM_Launch(benchmark::State& st) {
    for (auto _ : st) {
        play::Harness h;
        h.frames(1);
    }
}
BENCHMARK(BM_Launch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
