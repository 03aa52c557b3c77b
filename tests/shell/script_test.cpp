// Scripted play's own checks of its lines.
#include <sstream>

#include "app/script.h"
#include "fixtures.h"

namespace {

// 2147483648 is one past the largest 32-bit int, and 86400001 one past the longest wait. nan and
// inf are turned down as bad arguments, with no range in the message.
TEST(Script, NumbersOutOfRangeAreRefusedNamingTheLine) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"frames 2147483648", "line 2: frames 2147483648 is out of range (0 to 2592000)"},
        {"frames 1e300", "line 2: frames 1e300 is out of range (0 to 2592000)"},
        {"frames -1", "line 2: frames -1 is out of range (0 to 2592000)"},
        {"wait 1e300", "line 2: wait 1e300 is out of range (0 to 86400000)"},
        {"wait 86400001", "line 2: wait 86400001 is out of range (0 to 86400000)"},
        {"wait -0.5", "line 2: wait -0.5 is out of range (0 to 86400000)"},
        {"wait nan", "line 2: unknown command or bad arguments: 'wait nan'"},
        {"frames inf", "line 2: unknown command or bad arguments: 'frames inf'"},
    };
    for (const auto& c : cases) {
        play::Harness h{fixtures::strict()};
        std::istringstream script(std::string("frames 2\n") + c.line + "\nframes 1\n");
        std::ostringstream out, err;
        EXPECT_NE(play::runScript(h, script, out, err), 0) << c.line;
        EXPECT_EQ(err.str(), std::string(c.message) + "\n");
        EXPECT_EQ(h.rt().loop.frameCount(), 2) << c.line;  // nothing of it ran
    }
}

}  // namespace
