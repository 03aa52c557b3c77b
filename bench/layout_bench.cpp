// Layout reading: what launch reads (the shell's layout), what each level's first start reads
// (every level with a layout in the build), and launch as a whole (the game assembled and its
// first frame run, without drawing).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/harness.h"
#include "shell/game.h"

namespace {

void readLayout(benchmark::State& st, std::string name) {
    for (auto _ : st) {
        rt::Library lib;
        shell::loadLayout(lib, GAME_LAYOUT_DIR, name);
        benchmark::DoNotOptimize(lib);
    }
}

void BM_Launch(benchmark::State& st) {
    for (auto _ : st) {
        play::Harness h;
        h.frames(1);
    }
}
BENCHMARK(BM_Launch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_LaunchLayoutRead", readLayout, std::string("shell"))
        ->Unit(benchmark::kMillisecond);
    for (int n = 1; n <= 9; ++n) {
        std::string name = "level" + std::to_string(n);
        if (std::filesystem::exists(std::string(GAME_LAYOUT_DIR) + "/" + name + ".json"))
            benchmark::RegisterBenchmark(("BM_LevelLayoutRead/level:" + std::to_string(n)).c_str(), readLayout, name)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
