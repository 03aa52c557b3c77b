/*
 * Checks app::parseCommandLine on argument lists that leave out the program name: the fields it
 * sets, how a help option overrides missing partners, and the message for each fault.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli.h"

namespace {

TEST(CommandLine, OptionsAndTheirValues) {
    app::CommandLine cl;
    std::string err;
    // A lone "-" counts as the value of --script, although it starts like an option.
    ASSERT_TRUE(app::parseCommandLine({"--headless", "--script", "-", "--data-dir", "/d", "--assets", "/a"}, cl, &err))
        << err;
    EXPECT_TRUE(cl.headless);
    EXPECT_FALSE(cl.windowed);
    EXPECT_EQ(cl.script, "-");
    EXPECT_EQ(cl.dataDir, "/d");
    EXPECT_EQ(cl.assets, "/a");

    app::CommandLine win;
    ASSERT_TRUE(app::parseCommandLine(
        {"--windowed", "--debug-captions", "--first-frame-only", "--level-server", "http://127.0.0.1:8000"}, win, &err))
        << err;
    EXPECT_TRUE(win.windowed);
    EXPECT_TRUE(win.debugCaptions);
    EXPECT_TRUE(win.firstFrameOnly);
    // The second parse went into win, so the first result must be unchanged.
    EXPECT_FALSE(cl.debugCaptions);
    EXPECT_EQ(win.levelServer, "http://127.0.0.1:8000");
}

TEST(CommandLine, HelpWinsOverEverythingElseAfterIt) {
    // --headless without --script is a fault on its own, as the cases further down show, yet
    // --help after it still makes the parse succeed.
    for (std::vector<std::string> args : {std::vector<std::string>{"--help"}, {"-h"}, {"--headless", "--help"}}) {
        app::CommandLine cl;
        std::string err;
        EXPECT_TRUE(app::parseCommandLine(args, cl, &err)) << err;
        EXPECT_TRUE(cl.help);
    }
    EXPECT_NE(std::string(app::usage()).find("--data-dir DIR"), std::string::npos);
}

TEST(CommandLine, FaultsNameTheArgument) {
    // --headless and --script need each other, but a missing value is reported before a missing
    // partner.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"}, {{"--windowed", "extra"}, "unknown option 'extra'"},
        {{"--data-dir"}, "--data-dir needs a value"},        {{"--headless", "--script"}, "--script needs a value"},
        {{"--headless"}, "--headless needs --script"},       {{"--script", "x.play"}, "--script needs --headless"},
    };
    for (const Case& c : cases) {
        app::CommandLine cl;
        std::string err;
        EXPECT_FALSE(app::parseCommandLine(c.args, cl, &err)) << c.message;
        EXPECT_NE(err.find(c.message), std::string::npos) << "got: " << err;
    }
}

}  // namespace
