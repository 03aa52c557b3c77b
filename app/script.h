#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/harness.h"

namespace play {

// Draws the stage into a PNG (the desktop renderer); false with a message on failure.
using ShotFn = std::function<bool(const rt::Stage&, const std::string& path, std::string* err)>;

// A fresh folder under the system's temporary folder, removed with everything in it when
// this goes: the stored record of a scripted run that was given no --data-dir.
class ScratchDir {
public:
    // Empty with a message when no folder could be made.
    static std::unique_ptr<ScratchDir> make(const std::string& prefix, std::string* err);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    explicit ScratchDir(std::string p) : path_(std::move(p)) {}
    std::string path_;
};

// How the game binary plays a script: house ads drawn as in the window, level packages
// fetched over the network with virtual time held while a fetch is in flight, the stored
// record in `dataDir`.
Harness::Options scriptedRun(const std::string& assetDir, const shell::Settings& settings, const std::string& dataDir);

// A script line's words, split at blanks.
std::vector<std::string> words(const std::string& line);
// True when the word is a finite number, which it sets.
bool number(const std::string& s, double& v);

// Plays a script of input events on virtual time, one command a line ('#' starts a comment).
// Prints one line per screen change to `out`; returns the exit status: 0 when every line
// ran (or the game asked to exit with 0), non-zero with a message naming the line otherwise.
int runScript(Harness& h, std::istream& in, std::ostream& out, std::ostream& err, const ShotFn& shot = {});

}  // namespace play
