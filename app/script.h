#pragma once
#include <functional>
#include <iosfwd>
#include <string>

#include "app/harness.h"

namespace play {

// Draws the stage into a PNG (the desktop renderer); false with a message on failure.
using ShotFn = std::function<bool(const rt::Stage&, const std::string& path, std::string* err)>;

// How the game binary plays a script: house ads drawn as in the window, level packages
// fetched over the network with virtual time held while a fetch is in flight, the stored
// record in `dataDir`.
Harness::Options scriptedRun(const std::string& assetDir, const shell::Settings& settings, const std::string& dataDir);

// Plays a script of input events on virtual time, one command a line ('#' starts a comment).
// Prints one line per screen change to `out`; returns the exit status: 0 when every line
// ran (or the game asked to exit with 0), non-zero with a message naming the line otherwise.
int runScript(Harness& h, std::istream& in, std::ostream& out, std::ostream& err, const ShotFn& shot = {});

}  // namespace play
