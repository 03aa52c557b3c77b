#pragma once
#include <string>
#include <vector>

namespace app {

// What the command line asks for.
struct CommandLine {
    bool help = false;
    bool headless = false;
    bool windowed = false;
    bool debugCaptions = false;
    bool firstFrameOnly = false;  // for the launch benchmark
    std::string script, dataDir, assets, levelServer;
};

// Reads the arguments after the program's name. False with a message naming the
// offending argument when one is unknown or lacks its value.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string* err);

// The usage text, one option a line.
const char* usage();

}  // namespace app
