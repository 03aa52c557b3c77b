// Launch to the first presented frame, as a whole process (start, window and all): the game
// beside a bare SDL2 program that opens a window and presents once, and beside the same
// program drawing one of each kind of thing the game draws first (the driver's first use of
// each costs time a cleared frame never asks for). Each is started afresh several times, in
// turn; the time runs from just before the start to the line each prints once its first frame
// is shown. The game's own share is the median of the differences of starts made one after
// the other, given with a 95% interval of that median (41 pairs unless told). Needs a display:
// bench/run.sh starts one with xvfb-run.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/report.h"

extern char** environ;

namespace {

// Milliseconds from the start to the first line on stdout; negative when it failed.
double launch(const std::vector<std::string>& argv) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", 0x1 /* O_WRONLY */, 0);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return -1;
    }
    std::string got;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') got += c;
    auto t1 = std::chrono::steady_clock::now();
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (got != "first frame presented") return -1;
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// A 95% interval of the median from the order of the values: the ranks n/2 -+ 0.98 sqrt(n).
std::pair<double, double> medianInterval(std::vector<double> v) {
    if (v.empty()) return {0, 0};
    std::sort(v.begin(), v.end());
    const double n = static_cast<double>(v.size()), half = 0.98 * std::sqrt(n);
    auto at = [&](double rank) { return v[static_cast<size_t>(std::clamp(rank, 0.0, n - 1))]; };
    return {at(std::floor(n / 2 - half)), at(std::ceil(n / 2 + half))};
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 41;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::puts("launch: skipped, no display (run under xvfb-run, as bench/run.sh does)");
        return 0;
    }
    char tmpl[] = "/tmp/launch-bench-XXXXXX";
    if (!::mkdtemp(tmpl)) return 1;
    const std::vector<std::vector<std::string>> programs = {
        {GAME_BINARY, "--first-frame-only", "--data-dir", tmpl}, {BARE_BINARY}, {BARE_BINARY, "--draw"}};
    std::vector<std::vector<double>> times(programs.size());
    for (auto& p : programs) launch(p);  // the first start of each fills the page cache
    for (int i = 0; i < runs; ++i) {
        for (size_t k = 0; k < programs.size(); ++k) {
            double t = launch(programs[k]);
            if (t < 0) {
                std::fprintf(stderr, "launch: a start of %s failed\n", programs[k][0].c_str());
                std::filesystem::remove_all(tmpl);
                return 1;
            }
            times[k].push_back(t);
        }
    }
    std::filesystem::remove_all(tmpl);
    // the share as the median of the differences of starts made one after the other, so that
    // a change of load hits both sides alike
    auto differences = [&](size_t k) {
        std::vector<double> d;
        for (int i = 0; i < runs; ++i) d.push_back(times[0][static_cast<size_t>(i)] - times[k][static_cast<size_t>(i)]);
        return d;
    };
    double mg = bench::median(times[0]), mb = bench::median(times[1]), md = bench::median(times[2]);
    auto [lo, hi] = medianInterval(differences(1));
    std::printf(
        "launch to first presented frame, median of %d: game %.1f ms, bare SDL2 %.1f ms, ratio %.2f, "
        "game's own share %.1f ms (95%% interval %.1f to %.1f ms)\n",
        runs, mg, mb, mb > 0 ? mg / mb : 0.0, bench::median(differences(1)), lo, hi);
    std::printf(
        "  beside a bare SDL2 program that also draws each kind of thing the game draws: %.1f ms, ratio %.2f, "
        "game's own share %.1f ms\n",
        md, md > 0 ? mg / md : 0.0, bench::median(differences(2)));
    return 0;
}
