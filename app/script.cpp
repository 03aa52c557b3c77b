/*
 * Plays a text script against a Harness one line at a time: the comment is cut off, the rest is
 * split into words, and a chain of tests on the command and its arguments picks the call to make.
 * The first line that fails ends the run with status 1 and a message; a game that asks to exit
 * ends it with the device's code. A hook that is in place for the length of the run prints screen
 * changes.
 */
#include "app/script.h"

#include "app/monkey.h"

#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

namespace play {

// Runs of blanks, tabs and a trailing carriage return count as one gap, so no word is empty and a
// blank line gives an empty list.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream ss(line);
    std::string t;
    while (ss >> t) w.push_back(t);
    return w;
}

bool number(const std::string& s, double& v) {
    try {
        size_t used = 0;
        v = std::stod(s, &used);
        // The whole word must be used up: "12x" parses as 12 with 2 of 3 characters used and is
        // refused, though v is already set. stod also reads "inf" and "nan", hence the second
        // test.
        return used == s.size() && std::isfinite(v);
    } catch (...) {
        return false;
    }
}

namespace {
constexpr uint64_t kMonkeyMax = 10'000'000;        // actions in one monkey line
constexpr double kMaxWaitMs = 24 * 3600 * 1000.0;  // one line lets at most a day of virtual time pass

bool wholeNumber(const std::string& s, uint64_t& v) {
    // Digits only, since stoull would accept "-1" and wrap it to a huge value. A number too big
    // for 64 bits throws and gives false.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
    try {
        v = std::stoull(s);
        return true;
    } catch (...) {
        return false;
    }
}
}  // namespace

std::unique_ptr<ScratchDir> ScratchDir::make(const std::string& prefix, std::string* err) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string tmpl = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's, so from here tmpl is the real path.
    if (!::mkdtemp(tmpl.data())) {
        if (err) *err = "cannot make a folder like " + tmpl + ": " + std::strerror(errno);
        return nullptr;
    }
    // The constructor is private, which make_unique could not call.
    return std::unique_ptr<ScratchDir>(new ScratchDir(tmpl));
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // With the error code, a folder that cannot be removed does not throw out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

Harness::Options scriptedRun(const std::string& assetDir, const shell::Settings& settings, const std::string& dataDir) {
    Harness::Options o;
    o.assetDir = assetDir;
    o.settings = settings;
    o.dataDir = dataDir;
    o.houseAds = true;
    o.realFetch = true;
    o.fetchHoldsTime = true;
    return o;
}

int runScript(Harness& h, std::istream& in, std::ostream& out, std::ostream& err, const ShotFn& shot) {
    std::string lastScreen = h.screen();
    auto prevHook = h.root().onScreen;
    h.root().onScreen = [&](const std::string& label) {
        if (prevHook) prevHook(label);
        out << "screen " << label << "\n";
        lastScreen = label;
    };
    // The hook refers to locals of this call, so it has to be gone on whichever return is taken.
    // Declared after them, this is destroyed first and puts the earlier hook back.
    struct Restore {
        Harness& h;
        std::function<void(const std::string&)> hook;
        ~Restore() { h.root().onScreen = hook; }
    } restore{h, prevHook};

    std::string line;
    int no = 0;
    auto fail = [&](const std::string& msg) {
        err << "line " << no << ": " << msg << "\n";
        return 1;
    };
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in a message matches the script
        // file.
        ++no;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        auto w = words(line);
        if (w.empty()) continue;
        const std::string& cmd = w[0];
        auto argc = w.size() - 1;
        double a = 0, b = 0, c = 0;
        uint64_t seed = 0, count = 0;
        std::string e;
        if ((cmd == "frames" || cmd == "wait") && argc == 1 && number(w[1], a)) {
            // Both commands share the one-day limit; at 30 fps it comes to 86,400 s * 30 =
            // 2,592,000 frames.
            const double most = cmd == "frames" ? std::floor(kMaxWaitMs / 1000 * h.rt().loop.fps()) : kMaxWaitMs;
            if (!(a >= 0 && a <= most)) {
                char range[64];
                std::snprintf(range, sizeof range, "0 to %.0f", most);
                return fail(cmd + " " + w[1] + " is out of range (" + range + ")");
            }
            // A fraction is dropped: "frames 2.9" plays 2.
            if (cmd == "frames") h.frames(static_cast<int>(a));
            else h.wait(a);
        } else if (cmd == "tap" && argc == 1) {
            if (!h.tap(w[1], &e)) return fail(e);
            h.settle();
        } else if (cmd == "down" && argc == 1) {
            if (!h.down(w[1], &e)) return fail(e);
            h.settle();
        } else if (cmd == "up" && argc == 0) {
            h.up();
            h.settle();
        } else if (cmd == "move" && argc == 2 && number(w[1], a) && number(w[2], b)) {
            h.move(a, b);
            h.settle();
        } else if (cmd == "drag" && argc == 3 && number(w[2], a) && number(w[3], b)) {
            if (!h.drag(w[1], a, b, &e)) return fail(e);
            h.settle();
        } else if (cmd == "key" && argc == 1 && w[1] == "back") {
            h.backKey();
            h.settle();
        } else if (cmd == "tilt" && argc == 3 && number(w[1], a) && number(w[2], b) && number(w[3], c)) {
            h.tilt(a, b, c);
            h.settle();
        } else if (cmd == "deactivate" && argc == 0) {
            h.deactivate();
        } else if (cmd == "activate" && argc == 0) {
            h.activate();
        } else if (cmd == "expect" && argc == 2 && (w[1] == "screen" || w[1] == "view")) {
            std::string got = w[1] == "screen" ? h.screen() : h.view();
            if (got != w[2]) return fail("expected " + w[1] + " " + w[2] + ", found '" + got + "'");
        } else if (cmd == "dump" && argc == 0) {
            out << h.dump().dump() << "\n";
        } else if (cmd == "monkey" && argc == 2 && wholeNumber(w[1], seed) && wholeNumber(w[2], count) &&
                   count <= kMonkeyMax) {
            Monkey::Options mo;
            mo.seed = seed;
            // The cast fits because a count above kMonkeyMax does not match this branch and ends
            // as bad arguments.
            mo.actions = static_cast<int>(count);
            auto rep = Monkey(h, mo).run();
            out << "monkey " << seed << ": " << rep.actions << " actions in " << std::lround(rep.virtualMs / 1000)
                << " s of virtual time, back home " << rep.reentries << " times\n";
            for (const std::string& why : rep.excused) out << "monkey " << seed << ": let pass, " << why << "\n";
            if (!rep.ok()) {
                err << "the monkey's last actions:\n" << rep.tail();
                return fail("monkey: " + rep.problem);
            }
        } else if (cmd == "seed" && argc == 1 && wholeNumber(w[1], seed)) {
            h.seed(seed);
        } else if (cmd == "shot" && argc == 1) {
            if (!shot) return fail("no renderer for shot");
            if (!shot(h.rt().stage, w[1], &e)) return fail("shot failed: " + e);
        } else {
            return fail("unknown command or bad arguments: '" + line + "'");
        }
        // Tested after a command has succeeded, so a failing line returns 1 even if the game has
        // asked to exit.
        if (h.device.exited) return h.device.exitCode;
    }
    return 0;
}

}  // namespace play
