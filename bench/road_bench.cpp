// The logic of every displayed frame of each level's road: the road is played from launch one
// frame at a time, and each frame's time is everything the game does from the frame before to
// it (the input a player gives in between, the timers due, the frame's own tick; a drag's moves
// come at most 33 a frame, as a 1,000 Hz mouse reports them). What only the test driver does
// (reading a line, finding where to press a named object) is left out. The road is played
// several times; each frame's figure is its median over the runs. For each level: the
// slowest frame, where it falls and what kind it is; the median frame; the medians of frames
// while something animates (a tween runs or a clip plays) and while something is dragged.
// Frames where the screen changes (the title, the level starting or ending, behind its
// loading cover) are reported apart. The roads take turns (see main).
//   road_bench [RUNS] [--json FILE] [--over]     --over: also list every frame over the budget
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/report.h"
#include "bench/scenes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBudgetUs = 100;     // the logic of one displayed frame
constexpr int kMotionsPerFrame = 33;  // a 1,000 Hz mouse at 30 frames a second

struct Frame {
    size_t line = 0;  // the line that was playing
    bool loading = false, animating = false, dragging = false;
};

struct Run {
    std::vector<Frame> frames;
    std::vector<double> us;
};

// One play of a level's road; false with the reason when it fails.
bool playOnce(const bench::Road& road, Run& run, std::string* err) {
    play::Harness h(bench::withHouseAds());
    bench::RoadPlayer player(h, road);
    run = {};
    std::string screen = h.screen();
    size_t line = 0;
    Clock::duration spent{};
    Clock::time_point t0 = Clock::now();
    int paused = 0;  // pauses nest: a line that only looks is paused whole, its own pauses inside
    player.pause = [&] {
        if (paused++ == 0) spent += Clock::now() - t0;
    };
    player.resume = [&] {
        if (--paused == 0) t0 = Clock::now();
    };
    bool input = false;  // the frame being made holds a line of input
    int motions = 0;     // and this many pointer motions
    auto frame = [&] {
        spent += Clock::now() - t0;
        input = false;
        motions = 0;
        Frame f;
        f.line = line;
        std::string now = h.screen();
        f.loading = now != screen;
        screen = now;
        f.animating = h.rt().loop.activeTweens() > 0 || !rt::Clip::playingIn(*h.rt().stage.root()).empty();
        f.dragging = h.rt().stage.dragging() != nullptr;
        run.frames.push_back(f);
        run.us.push_back(std::chrono::duration<double, std::micro>(spent).count());
        spent = {};
        t0 = Clock::now();
    };
    // a drag's moves come as a 1,000 Hz mouse reports them: 33 a frame at most
    h.afterMove = [&] {
        if (++motions < kMotionsPerFrame) return;
        frame();
        input = true;
    };
    for (line = 0; line < road.lines.size(); ++line) {
        if (player.looksOnly(line)) {
            player.pause();
            if (!player.line(line, frame, err)) return false;
            player.resume();
            continue;
        }
        // a player gives one input a frame at most: an input line that follows another without
        // a frame between them starts a frame of its own
        if (player.isInput(line)) {
            if (input) frame();
            input = true;
        }
        if (!player.line(line, frame, err)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Args args;
    if (!bench::parseArgs(argc, argv, 15, {"--over"}, args, "road_bench [RUNS] [--json FILE] [--over]")) return 2;
    const int runs = args.count;
    const bool listOver = !args.flags.empty();
    const std::vector<int> levels = bench::roadLevels();
    std::vector<bench::Road> roads(levels.size());
    std::string err;
    for (size_t i = 0; i < levels.size(); ++i)
        if (!roads[i].read(levels[i], &err)) {
            std::fprintf(stderr, "%s\n", err.c_str());
            return 1;
        }
    // The roads take turns, so that a change in the shared machine's speed during the run falls
    // on every road alike: in each pass each road is played twice and the second play is
    // measured, the first having warmed the caches and the allocator with that level as a
    // game playing it has them.
    std::vector<std::vector<Run>> plays(levels.size());
    for (int pass = 0; pass < runs; ++pass)
        for (size_t i = 0; i < levels.size(); ++i) {
            Run warm, r;
            if (!playOnce(roads[i], warm, &err) || !playOnce(roads[i], r, &err)) {
                std::fprintf(stderr, "%s\n", err.c_str());
                return 1;
            }
            plays[i].push_back(std::move(r));
        }
    std::string json = "{\"runs\": " + std::to_string(runs) + ", \"levels\": [";
    for (size_t i = 0; i < levels.size(); ++i) {
        const int n = levels[i];
        const bench::Road& road = roads[i];
        const std::vector<Run>& all = plays[i];
        const std::vector<Frame>& frames = all.front().frames;
        for (const Run& r : all)
            if (r.frames.size() != frames.size()) {
                std::fprintf(stderr, "level %d: the road does not give the same frames every time\n", n);
                return 1;
            }
        std::vector<double> each(frames.size()), plain, animating, dragging;
        size_t slowest = 0, slowestLoading = 0;
        bool anyLoading = false, anyPlain = false;
        for (size_t k = 0; k < frames.size(); ++k) {
            std::vector<double> v;
            for (const Run& r : all) v.push_back(r.us[k]);
            each[k] = bench::median(v);
            if (frames[k].loading) {
                if (!anyLoading || each[k] > each[slowestLoading]) slowestLoading = k;
                anyLoading = true;
                continue;
            }
            if (!anyPlain || each[k] > each[slowest]) slowest = k;
            anyPlain = true;
            plain.push_back(each[k]);
            if (frames[k].animating) animating.push_back(each[k]);
            if (frames[k].dragging) dragging.push_back(each[k]);
        }
        if (listOver)
            for (size_t k = 0; k < frames.size(); ++k)
                if (!frames[k].loading && each[k] > kBudgetUs)
                    std::printf("  frame %zu: %.0f us at %s\n", k, each[k], road.where(frames[k].line).c_str());
        auto kind = [&](size_t k) {
            std::string s;
            if (frames[k].animating) s += " animating";
            if (frames[k].dragging) s += " dragging";
            return s.empty() ? std::string(" still") : s;
        };
        std::printf(
            "level %d: %zu frames on its road, median of %d runs each: median frame %.2f us, slowest %.1f us "
            "(%s, frame %zu,%s); while animating median %.2f us (%zu frames), while dragging %.2f us (%zu); "
            "screen changes: slowest %.0f us (%s)\n",
            n, frames.size(), runs, bench::median(plain), each[slowest], road.where(frames[slowest].line).c_str(),
            slowest, kind(slowest).c_str(), bench::median(animating), animating.size(), bench::median(dragging),
            dragging.size(), anyLoading ? each[slowestLoading] : 0.0,
            anyLoading ? road.where(frames[slowestLoading].line).c_str() : "");
        char buf[512];
        std::snprintf(buf, sizeof buf,
                      "%s{\"level\": %d, \"frames\": %zu, \"median_us\": %.3f, \"slowest_us\": %.3f, "
                      "\"slowest_line\": %zu, \"animating_us\": %.3f, \"dragging_us\": %.3f, \"loading_us\": %.1f}",
                      i == 0 ? "" : ", ", n, frames.size(), bench::median(plain), each[slowest],
                      frames[slowest].line + 1, bench::median(animating), bench::median(dragging),
                      anyLoading ? each[slowestLoading] : 0.0);
        json += buf;
    }
    json += "]}\n";
    return bench::writeJson(args, json) ? 0 : 1;
}
