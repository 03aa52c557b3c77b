// Every built level's playthrough in one process, headless on virtual time, as the game
// binary plays a script: level 1's road from launch, then from each level-complete screen
// back to the level select (closing an ad that covers it) and on along the next level's road.
// Prints each level's wall time, the whole run's, and the peak resident memory. Shots are
// skipped: they are the tests' pictures, not play.
//   playthroughs [--script-out FILE]   FILE: the lines played, one script for the game binary, with
//                                      a dump where the final screen shows
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/harness.h"
#include "app/script.h"
#include "bench/scenes.h"
#include "shell/mainclass.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Plays script lines on the game and keeps them; false with the message when a line fails.
// An ad over the game is closed as a player would, wherever it shows: the roads were written
// each for a fresh run, and in one run the ads fall due at other points of them.
struct Player {
    play::Harness& h;
    std::ostringstream played;
    std::string problem;
    bool finalShown = false;

    bool adShown() const { return h.houseAds && h.houseAds->overlayShown(); }

    bool line(const std::string& l) {
        if (l == "tap adClose" && !adShown()) return true;
        std::istringstream in(l + "\n");
        std::ostringstream out, err;
        if (play::runScript(h, in, out, err, bench::noShot) != 0) {
            problem = "'" + l + "': " + err.str();
            return false;
        }
        played << l << "\n";
        // the script dumps what the final screen shows, for the check of the sums
        if (!finalShown && h.screen() == "scorepage") {
            finalShown = true;
            return line("dump");
        }
        return true;
    }
    // Lines of a road; after each, an ad that now covers the game is closed (unless the road
    // closes it next).
    bool run(const std::string& lines) {
        std::istringstream in(lines);
        std::string l, next;
        bool more = static_cast<bool>(std::getline(in, l));
        while (more) {
            more = static_cast<bool>(std::getline(in, next));
            if (!line(l)) return false;
            if (adShown() && !(more && next == "tap adClose") && !line("tap adClose")) return false;
            l = next;
        }
        return true;
    }

    // From a level-complete screen to level n's start: the level select, its strip turned to
    // the page that shows level n's button, the button.
    bool wayTo(int n) {
        std::string button = "levl" + std::to_string(n);
        if (!run("expect screen escapepage\ntap nextbtnn\nexpect screen levelpage\n")) return false;
        rt::Point at;
        for (const char* arrow : {"prevlevel", "nextlevel"})
            for (int i = 1; i < shell::Mainclass::kPages && !h.pressPoint(button, at) && h.pressPoint(arrow, at); ++i)
                if (!run(std::string("tap ") + arrow + "\nwait 1000\n")) return false;
        return line("tap " + button);
    }
};

// A level's road: all of it, or what follows its first "tap levl<n>" when the way to the
// level is played already; then its `seed` lines before that go to `before` (what the
// level's own random draws follow is part of its road).
bool road(int n, bool whole, std::string& lines, std::string& before, std::string* err) {
    std::ifstream in(bench::roadFile(n));
    if (!in) {
        *err = "cannot read " + bench::roadFile(n);
        return false;
    }
    std::string start = "tap levl" + std::to_string(n);
    bool on = whole;
    for (std::string l; std::getline(in, l);) {
        if (on) lines += l + "\n";
        else if (l.rfind("seed ", 0) == 0) before += l + "\n";
        else on = l == start;
    }
    if (!on) *err = bench::roadFile(n) + " has no line '" + start + "'";
    return on;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scriptOut;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--script-out" && i + 1 < argc) scriptOut = argv[++i];
        else {
            std::fprintf(stderr, "usage: playthroughs [--script-out FILE]\n");
            return 2;
        }
    }
    std::vector<int> levels;
    for (int n = 1; n <= 9; ++n)
        if (std::filesystem::exists(bench::roadFile(n))) levels.push_back(n);
    if (levels.empty()) {
        std::fprintf(stderr, "no playthrough scripts under %s\n", GAME_SCRIPT_DIR);
        return 1;
    }

    std::string why;
    auto record = play::ScratchDir::make("playthroughs-record", &why);
    if (!record) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    shell::Settings settings = shell::Settings::defaults();
    auto t0 = Clock::now();
    play::Harness h(play::scriptedRun(GAME_ASSET_DIR, settings, record->path()));
    Player p{h, {}, {}};
    for (int n : levels) {
        auto t = Clock::now();
        bool first = n == levels.front();
        std::string lines, before;
        if (!road(n, first, lines, before, &why)) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return 1;
        }
        if ((!first && (!p.run(before) || !p.wayTo(n))) || !p.run(lines)) {
            std::fprintf(stderr, "level %d: %s", n, p.problem.c_str());
            return 1;
        }
        std::printf("level %d: %.3f s%s\n", n, secondsSince(t), first ? " (launch included)" : "");
    }
    double all = secondsSince(t0);
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("levels 1 to %d in one process: %.3f s (budget 1 s), peak resident memory %.1f MB (budget 64 MB)\n",
                levels.back(), all, static_cast<double>(ru.ru_maxrss) * 1024 / 1e6);
    if (!scriptOut.empty()) {
        std::ofstream out(scriptOut);
        out << "# Every built level's road in one run, written by build/playthroughs --script-out FILE\n"
               "# (tests/scripts/whole-game.play is this run; tests/scripts/whole-game.cmake checks it)\n"
            << p.played.str();
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", scriptOut.c_str());
            return 1;
        }
    }
    return 0;
}
