/*
 * Checks how the desktop classes open web pages, record device requests and play music, without a
 * real browser, sensor or loudspeaker. Browser tests that get as far as looking for an opener
 * point PATH at temporary directories through ProgramDir, which restores the old value. Tests that
 * create a sound player select SDL's dummy audio driver first, while the wrapping of the track is
 * tested on a static function with small arrays.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl_browser.h"
#include "platform/sdl_device.h"
#include "platform/sdl_sound.h"

namespace {

TEST(SdlBrowser, OnlyWebAddressesAreOpened) {
    struct Case {
        std::string url;
        bool ok;
    } cases[] = {
        {"https://example.org/app?id=1", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"ftp://example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"http://example.org/a b", false},
        {"http://example.org/\n--flag", false},
        {" http://example.org", false},
        {"-https://example.org", false},
        {"https://" + std::string(3000, 'a'), false},
    };
    // refusal gives the reason as text, and an empty one means accepted. The label is cut to 40
    // characters because one case is over 3000 long.
    for (const Case& c : cases) EXPECT_EQ(platform::SdlBrowser::refusal(c.url).empty(), c.ok) << c.url.substr(0, 40);
}

TEST(SdlBrowser, RefusalIsReportedAndNothingOpened) {
    platform::SdlBrowser b;
    std::vector<std::string> said;
    b.report = [&](const std::string& m) { said.push_back(m); };
    EXPECT_FALSE(b.open("file:///etc/passwd"));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("only http and https"), std::string::npos) << said[0];
}

// A directory of programs for one test, and PATH pointed at it while it lives.
struct ProgramDir {
    std::filesystem::path dir;
    std::optional<std::string> oldPath;
    ProgramDir() {
        // mkdtemp writes the chosen name over the X's in place, so tmpl holds the real path
        // afterwards.
        std::string tmpl = (std::filesystem::path(::testing::TempDir()) / "bin-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp failed";
        dir = tmpl;
        // Copied, since a later setenv may invalidate the pointer. Left without a value, oldPath
        // records that PATH was not set at all, and the destructor then unsets it.
        if (const char* p = std::getenv("PATH")) oldPath = p;
    }
    ~ProgramDir() {
        if (oldPath) setenv("PATH", oldPath->c_str(), 1);
        else unsetenv("PATH");
        std::filesystem::remove_all(dir);
    }
    std::string add(const std::string& name, std::filesystem::perms perms) {
        auto p = dir / name;
        // The temporary stream closes at the end of this statement, so the content is written
        // before the permissions change.
        std::ofstream(p) << "#!/bin/sh\nexit 0\n";
        std::filesystem::permissions(p, perms);
        return p.string();
    }
    void usePath(const std::string& value) { setenv("PATH", value.c_str(), 1); }
};

TEST(SdlBrowser, FindsOnlyAnExecutableFileAlongThePath) {
    using std::filesystem::perms;
    // Directory a comes first and holds decoys: an opener without execute permission and a
    // directory named tool. The search has to pass over both and find the real programs in b.
    ProgramDir a, b;
    a.add("opener", perms::owner_read | perms::owner_write);  // not executable
    std::filesystem::create_directory(a.dir / "tool");
    std::string found = b.add("opener", perms::owner_all);
    b.add("tool", perms::owner_all);
    const std::string both = a.dir.string() + ":" + b.dir.string();
    EXPECT_EQ(platform::SdlBrowser::findProgram("opener", both.c_str()), found);
    EXPECT_EQ(platform::SdlBrowser::findProgram("tool", both.c_str()), (b.dir / "tool").string());
    EXPECT_EQ(platform::SdlBrowser::findProgram("opener", a.dir.string().c_str()), "");
    EXPECT_EQ(platform::SdlBrowser::findProgram("missing", both.c_str()), "");
    EXPECT_EQ(platform::SdlBrowser::findProgram("opener", ""), "");
}

TEST(SdlBrowser, NothingToOpenPagesWithIsAFailureSaidOnce) {
    ProgramDir empty;
    // With an empty directory as the whole PATH, the lookup fails even on a machine that has
    // xdg-open.
    empty.usePath(empty.dir.string());
    platform::SdlBrowser b;
    std::vector<std::string> said;
    b.report = [&](const std::string& m) { said.push_back(m); };
    EXPECT_FALSE(b.open("https://example.org/app"));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("xdg-open"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("https://example.org/app"), std::string::npos) << said[0];
}

TEST(SdlBrowser, AnOpenerOnThePathIsHandedThePage) {
    ProgramDir bin;
    bin.add("xdg-open", std::filesystem::perms::owner_all);
    bin.usePath(bin.dir.string());
    platform::SdlBrowser b;
    std::vector<std::string> said;
    b.report = [&](const std::string& m) { said.push_back(m); };
    EXPECT_TRUE(b.open("https://example.org/app"));
    EXPECT_TRUE(said.empty()) << said[0];
}

TEST(SdlDevice, RequestsAreRecordedWithoutAWindow) {
    platform::SdlDevice d;
    EXPECT_FALSE(d.exitRequested());
    d.setFullScreen(true);
    d.setKeepAwake(true);
    d.setExactFit();
    // exitApp only records the request and its code; the test goes on and reads both back.
    d.exitApp(3);
    EXPECT_TRUE(d.fullScreen());
    EXPECT_TRUE(d.keepAwake());
    EXPECT_TRUE(d.exactFit());
    EXPECT_TRUE(d.exitRequested());
    EXPECT_EQ(d.exitCode(), 3);
}

TEST(SdlDevice, AccelerometerValuesAreReadInG) {
    // Readings in m/s² are divided by standard gravity, 9.80665: 4.903325 gives 0.5 and -19.6133
    // gives -2. The inputs are floats, hence the tolerance below.
    struct Case {
        float ms2[3];
        platform::Tilt g;
    } cases[] = {
        {{0, 9.80665f, 0}, {0, 1, 0}},              // upright at rest
        {{-9.80665f, 0, 0}, {-1, 0, 0}},            // on its side
        {{4.903325f, 0, -19.6133f}, {0.5, 0, -2}},  // pushed away while tipped
    };
    for (const Case& c : cases) {
        platform::Tilt t = platform::SdlDevice::inG(c.ms2);
        EXPECT_NEAR(t.x, c.g.x, 1e-6);
        EXPECT_NEAR(t.y, c.g.y, 1e-6);
        EXPECT_NEAR(t.z, c.g.z, 1e-6);
    }
}

TEST(SdlDevice, UpdatesOfNoOpenedAccelerometerAreIgnored) {
    // Set before the device is made, so that the test needs no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    platform::SdlDevice d;
    int readings = 0;
    d.onTilt("t", [&](const platform::Tilt&) { ++readings; });
    const float data[3] = {1, 2, 3};
    // While no accelerometer is open, no id may match, neither -1 nor 0.
    d.sensorUpdate(-1, data);
    d.sensorUpdate(0, data);
    EXPECT_EQ(readings, 0);
    EXPECT_FALSE(d.hasAccelerometer());
}

class SdlSoundTest : public ::testing::Test {
protected:
    // Runs before each test body, so the driver is chosen before any SdlSound exists. The final 1
    // overrides a value already in the environment.
    void SetUp() override { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(SdlSoundTest, MissingMusicStaysSilentButKeepsState) {
    platform::SdlSound s("/nonexistent/music.wav");
    EXPECT_FALSE(s.audible());
    EXPECT_NE(s.problem(), "");
    EXPECT_FALSE(s.musicPlaying());
    // musicPlaying follows what was asked for, not what is heard: it turns true even though no
    // file was loaded.
    s.playMusic();
    EXPECT_TRUE(s.musicPlaying());
    s.stopAll();
    EXPECT_FALSE(s.musicPlaying());
}

TEST_F(SdlSoundTest, ShippedMusicPlaysAndStops) {
    platform::SdlSound s(GAME_ASSET_DIR "/music.wav");
    ASSERT_TRUE(s.audible()) << s.problem();
    s.playMusic();
    EXPECT_TRUE(s.musicPlaying());
    // Checked beside musicPlaying, which alone would not show that a track is really running.
    EXPECT_TRUE(s.sounding());
    s.playMusic();  // again: restarts, still one track
    EXPECT_TRUE(s.sounding());
    s.stopAll();
    EXPECT_FALSE(s.musicPlaying());
    EXPECT_FALSE(s.sounding());
    s.stopAll();  // stopping twice is harmless
    s.playMusic();
    EXPECT_TRUE(s.sounding());
}

// loopInto fills n bytes from pos and returns where the next call goes on. From 3 for 4 bytes it
// copies 4, 5, wraps, copies 1, 2 and returns 2; from 1 for 12 bytes it copies 4, 5 and 3 bytes in
// turn and returns 3.
TEST(SdlSoundLoop, TrackWrapsToItsBeginning) {
    const std::vector<uint8_t> track = {1, 2, 3, 4, 5};
    struct Case {
        size_t pos, n;
        std::vector<uint8_t> want;
        size_t next;
    } cases[] = {
        {0, 3, {1, 2, 3}, 3},
        {3, 2, {4, 5}, 0},                                 // ends exactly at the end
        {3, 4, {4, 5, 1, 2}, 2},                           // across the end
        {1, 12, {2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3}, 3},  // longer than the track
        {9, 2, {1, 2}, 2},                                 // a position past the end starts over
    };
    for (const Case& c : cases) {
        // 0xee occurs in no track here, so a byte left unwritten shows up in the comparison.
        std::vector<uint8_t> out(c.n, 0xee);
        size_t next = platform::SdlSound::loopInto(track.data(), track.size(), c.pos, out.data(), c.n, 0);
        EXPECT_EQ(out, c.want) << "from " << c.pos;
        EXPECT_EQ(next, c.next) << "from " << c.pos;
    }
    std::vector<uint8_t> out(4, 0xee);
    // With a track of length 0 there is nothing to wrap: the whole buffer gets the last argument,
    // the silence byte, and the position stays 0.
    EXPECT_EQ(platform::SdlSound::loopInto(nullptr, 0, 0, out.data(), out.size(), 0x80), 0u);
    EXPECT_EQ(out, std::vector<uint8_t>(4, 0x80));  // no track: silence
}

}  // namespace
