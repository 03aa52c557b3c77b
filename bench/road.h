#pragma once
// Each built level's road (its playthrough script) played line by line and one displayed
// frame at a time, so that the benchmarks see every frame a player meets on it. Every level
// with a script tests/scripts/levelN-playthrough.play has a road.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/harness.h"
#include "app/script.h"

namespace bench {

inline std::string roadFile(int level) {
    return std::string(GAME_SCRIPT_DIR) + "/level" + std::to_string(level) + "-playthrough.play";
}

// The levels that have a road, in order.
inline std::vector<int> roadLevels() {
    std::vector<int> levels;
    for (int n = 1; n <= 9; ++n)
        if (std::filesystem::exists(roadFile(n))) levels.push_back(n);
    return levels;
}

// Shots are for the tests' eyes: the benchmarks skip them.
inline bool noShot(const rt::Stage&, const std::string&, std::string*) { return true; }

struct Road {
    int level = 0;
    std::vector<std::string> lines;
    // Each line split at blanks once, so that playing a line reads no text.
    std::vector<std::vector<std::string>> words;

    // False with the reason when the script cannot be read.
    bool read(int n, std::string* err) {
        level = n;
        lines.clear();
        words.clear();
        std::ifstream in(roadFile(n));
        if (!in) {
            *err = "cannot read " + roadFile(n);
            return false;
        }
        for (std::string l; std::getline(in, l);) {
            lines.push_back(l);
            words.push_back(play::words(l));
        }
        return true;
    }
    // "line N 'text'" for messages and labels (N counted from 1, as editors do).
    std::string where(size_t i) const {
        return "line " + std::to_string(i + 1) + " '" + (i < lines.size() ? lines[i] : std::string()) + "'";
    }
    // Line i's first word: its command.
    const std::string& command(size_t i) const {
        static const std::string none;
        return words[i].empty() ? none : words[i][0];
    }
};

// Plays a road's lines on a game as the game binary plays a script. Waits and frames let one
// displayed frame pass at a time, with `frame` called after each (after the timers due with
// it): the same steps in the same order as the line played whole.
class RoadPlayer {
public:
    RoadPlayer(play::Harness& h, const Road& road) : h_(h), road_(road) {}

    // Called around what only the test driver does (finding where to press a named object),
    // so that a timing can leave it out.
    std::function<void()> pause, resume;

    // Line i; false with the message when it fails.
    bool line(size_t i, const std::function<void()>& frame, std::string* err) {
        const std::vector<std::string>& w = road_.words[i];
        const std::string& cmd = road_.command(i);
        double n = 0, x = 0, y = 0;
        rt::Loop& loop = h_.rt().loop;
        if (((cmd == "tap" || cmd == "down") && w.size() == 2) ||
            (cmd == "drag" && w.size() == 4 && play::number(w[2], x) && play::number(w[3], y))) {
            if (pause) pause();
            rt::Point at;
            std::string why;
            bool found = h_.pressPoint(w[1], at, &why);
            if (resume) resume();
            if (!found) {
                *err = "level " + std::to_string(road_.level) + ", " + road_.where(i) + ": " + why;
                return false;
            }
            if (cmd == "drag") h_.dragFrom(at, x, y);
            else h_.rt().stage.pointerDown(at);
            if (cmd == "tap") h_.up();
            h_.settle();
            return true;
        }
        if ((cmd == "wait" || cmd == "frames") && w.size() == 2 && play::number(w[1], n) && n >= 0) {
            int64_t until = cmd == "wait" ? loop.nowUs() + static_cast<int64_t>(n * 1000.0 + 0.5)
                                          : loop.frameTimeUs(loop.frameCount() + static_cast<int64_t>(n));
            while (loop.nextFrameTimeUs() <= until) {
                loop.advanceTo(loop.nextFrameTimeUs());
                if (frame) frame();
            }
            loop.advanceTo(until);
            return true;
        }
        // the rest, as the game binary plays them (reading the line is the test driver's work)
        if (pause) pause();
        std::istringstream in(road_.lines[i] + "\n");
        std::ostringstream out, msg;
        if (resume) resume();
        if (play::runScript(h_, in, out, msg, noShot) != 0) {
            *err = "level " + std::to_string(road_.level) + ", " + road_.where(i) + ": " + msg.str();
            return false;
        }
        return true;
    }

    // The first `count` lines, with `after(i)` once line i has played.
    bool lines(size_t count, const std::function<void()>& frame, const std::function<void(size_t)>& after,
               std::string* err) {
        for (size_t i = 0; i < count && i < road_.lines.size(); ++i) {
            if (!line(i, frame, err)) return false;
            if (after) after(i);
        }
        return true;
    }

    // True when line i is a player's input: a press, a release, a move, a key, a tilt.
    bool isInput(size_t i) const {
        static const char* const kInput[] = {"tap", "down", "up", "move", "drag", "key", "tilt"};
        const std::string& cmd = road_.command(i);
        for (const char* c : kInput)
            if (cmd == c) return true;
        return false;
    }

    // True when line i only looks (checks, dumps, shots): no player does it.
    bool looksOnly(size_t i) const {
        const std::string& cmd = road_.command(i);
        return cmd == "expect" || cmd == "dump" || cmd == "shot";
    }

private:
    play::Harness& h_;
    const Road& road_;
};

}  // namespace bench
