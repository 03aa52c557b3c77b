// Launch to the first presented frame, as a whole process (start, window and all): the game
// beside a bare SDL2 program that opens a window and presents once. Each is started afresh
// several times, in turn; the time runs from just before the start to the line each prints
// once its first frame is shown. Needs a display: bench/run.sh starts one with xvfb-run.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::puts("launch: skipped, no display (run under xvfb-run, as bench/run.sh does)");
        return 0;
    }
    char tmpl[] = "/tmp/launch-bench-XXXXXX";
    if (!::mkdtemp(tmpl)) return 1;
    std::vector<std::string> game = {GAME_BINARY, "--first-frame-only", "--data-dir", tmpl};
    std::vector<std::string> bare = {BARE_BINARY};
    std::vector<double> g, b;
    launch(game);  // the first start of each fills the page cache
    launch(bare);
    for (int i = 0; i < runs; ++i) {
        double tg = launch(game), tb = launch(bare);
        if (tg < 0 || tb < 0) {
            std::fprintf(stderr, "launch: a start failed (game %.1f, bare %.1f)\n", tg, tb);
            std::filesystem::remove_all(tmpl);
            return 1;
        }
        g.push_back(tg);
        b.push_back(tb);
    }
    std::filesystem::remove_all(tmpl);
    double mg = median(g), mb = median(b);
    std::printf(
        "launch to first presented frame, median of %d: game %.1f ms, bare SDL2 %.1f ms, ratio %.2f, "
        "game's own share %.1f ms\n",
        runs, mg, mb, mb > 0 ? mg / mb : 0.0, mg - mb);
    return 0;
}
