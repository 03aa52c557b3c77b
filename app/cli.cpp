/*
 * Turns the argument list into a CommandLine in one pass, then judges the combination of options
 * once the whole list is known, so their order does not matter. The first mistake stops the parse
 * with a message, which the caller prints with the usage text kept here. A new option needs a
 * branch in the chain, a field to receive it and a line in the usage text.
 */
#include "app/cli.h"

namespace app {

bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string* err) {
    auto fail = [&](const std::string& m) {
        if (err) *err = m;
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Stays null for a plain switch. An option that takes a value points it at the field to
        // fill, and the code after the chain does the rest.
        std::string* value = nullptr;
        if (a == "--help" || a == "-h") out.help = true;
        else if (a == "--headless") out.headless = true;
        else if (a == "--windowed") out.windowed = true;
        else if (a == "--debug-captions") out.debugCaptions = true;
        else if (a == "--first-frame-only") out.firstFrameOnly = true;
        else if (a == "--script") value = &out.script;
        else if (a == "--data-dir") value = &out.dataDir;
        else if (a == "--assets") value = &out.assets;
        else if (a == "--level-server") value = &out.levelServer;
        else return fail("unknown option '" + a + "'");
        if (!value) continue;
        // The next argument is taken as it stands, even if it looks like an option: `--script
        // --headless` stores "--headless" as the script and leaves the headless switch off.
        if (i + 1 >= args.size()) return fail(a + " needs a value");
        *value = args[++i];
    }
    // Help skips the pairing checks, so `--help --headless` succeeds, but an unknown option has
    // already failed by here.
    if (out.help) return true;
    if (out.headless && out.script.empty()) return fail("--headless needs --script FILE (or - for standard input)");
    if (!out.headless && !out.script.empty()) return fail("--script needs --headless");
    return true;
}

const char* usage() {
    return "usage: gloamfen [--windowed] [--debug-captions] [--data-dir DIR] [--assets DIR] [--level-server URL]\n"
           "       gloamfen --headless --script FILE|- [--data-dir DIR] [--assets DIR]\n"
           "\n"
           "  --windowed          a window instead of full screen\n"
           "  --debug-captions    captions name each object and its frame (as scripted shots do)\n"
           "  --data-dir DIR      where the stored record lives\n"
           "  --assets DIR        where the layout, music and images are read from\n"
           "  --level-server URL  where levels 10 to 13 are fetched from (http or https)\n"
           "  --first-frame-only  say so on stdout once the first frame is shown, and end (benchmarks)\n"
           "  --headless          no window: play a script on virtual time\n"
           "  --script FILE|-     the script to play (- reads standard input)\n"
           "  --help              this text\n";
}

}  // namespace app
