/*
 * Plays levels that arrive as signed packages and checks what the player sees when the package is
 * good, damaged, late, missing or carries a runaway script. Replies come either over loopback from
 * testnet::Server, once netOptions has turned realFetch on, or by hand through h.fetch.completeOk.
 * Tests on the real fetch wait with pump, because wall time has to pass for the fetch thread; the
 * others move virtual time with settle or wait. Outcomes are read mainly from shown(h), the
 * visibility of loader_mc and h.remote().lastError(). Script tests sign with their own Keys and
 * put the public half in the options before the harness is built.
 */
#include <sodium.h>

#include <chrono>
#include <thread>

#include "server.h"
#include "support.h"

using namespace fixtures;
using remotetest::leaveThroughOptions;
using remotetest::shown;

namespace {

// A file that cannot be opened gives an empty string, so ABadPackageIsNeverLoaded checks for that
// before its cases index into the bytes.
std::string samplePackage(int n) {
    return remotetest::readBytes(std::string(GAME_LEVELSERVER_DIR) + "/games/gloamfen/level" + std::to_string(n) +
                                 ".glpk");
}

// The server looks routes up by exact string, so this must match the path the game requests; a
// difference of one character is answered with 404.
std::string pathOf(int n) { return "/games/gloamfen/level" + std::to_string(n) + ".glpk"; }

play::Harness::Options netOptions(const std::string& server) {
    auto o = strict([](rt::Registry& r) { registerTestLevel(r); });
    o.realFetch = true;
    o.settings.levelServer = server;
    // Both time limits stay well under pump's 5 s, so a connection that is held open fails while
    // pump is still polling.
    o.fetchLimits.connectTimeoutMs = 500;
    o.fetchLimits.totalTimeoutMs = 1500;
    // 1u << 20 is 1,048,576 bytes. NetworkFailuresKeepTheCover serves 2u << 20, twice as much, to
    // go past it.
    o.fetchLimits.maxBytes = 1u << 20;
    return o;
}

// Lets real time pass for the fetch thread while virtual time follows, until `done` or 5 s.
template <class F>
bool pump(play::Harness& h, F done) {
    for (int i = 0; i < 500; ++i) {
        // Tested before sleeping, so a condition that already holds costs neither real nor virtual
        // time.
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        h.wait(10);
    }
    // The loop tests before each sleep, so the state after the last step still needs a look.
    return done();
}

TEST(Remote, LevelElevenFromTheServerPlaysToItsScore) {
    testnet::Server server;
    server.route(pathOf(11), {200, samplePackage(11)});
    play::Harness h{netOptions(server.base())};
    enterLevel(h, 11);
    ASSERT_TRUE(pump(h, [&] { return shown(h); }));
    EXPECT_FALSE(h.root().child("loader_mc")->visible());
    EXPECT_TRUE(h.rt().loop.intervalActive(h.root().tId(11)));
    // the level's road: switches, coin, door
    ASSERT_TRUE(h.tap("box"));
    for (auto s : {"sw1", "sw2", "sw3"}) ASSERT_TRUE(h.tap(s));
    h.wait(2500);
    ASSERT_TRUE(h.tap("coin"));
    ASSERT_TRUE(h.tap("door"));
    ASSERT_TRUE(h.tap("door"));
    h.wait(500);
    EXPECT_EQ(h.screen(), "escapepage");
    long long secs = h.root().timeCount[11];
    // The next line divides by this time, so a zero has to end the test here.
    ASSERT_GT(secs, 0);
    // The cast drops the fraction after the multiplication: 3 seconds would give 16666.66... *
    // 100, stored as 1666666.
    EXPECT_EQ(h.root().gameScore[11], static_cast<long long>(50000.0 / double(secs) * 100.0));
    // incFunc ran inside scoreFunc11, before the score: the time is stored, the score not yet
    EXPECT_EQ(h.store->get("timeCount11"), secs);
    EXPECT_FALSE(h.store->get("gameScore11"));
    EXPECT_EQ(h.store->get("selectCnt"), 12);
    EXPECT_EQ(h.root().child<rt::TextField>("levelscore_txt")->text(), std::to_string(h.root().gameScore[11]));
}

// body receives the good package and returns the bytes to deliver; some cases ignore the argument
// and supply their own.
struct Broken {
    const char* what;
    std::function<std::string(const std::string&)> body;
};

TEST(Remote, ABadPackageIsNeverLoaded) {
    unsigned char pk[32], sk[64];
    // sodium_init returns 0 the first time, 1 when the library is already set up and -1 on
    // failure, so both 0 and 1 pass.
    ASSERT_EQ(sodium_init() >= 0, true);
    crypto_sign_keypair(pk, sk);
    platform::SecretKey other;
    std::copy(sk, sk + 64, other.begin());
    std::string good = samplePackage(10);
    ASSERT_FALSE(good.empty());
    std::vector<Broken> cases = {
        {"a byte flipped in the header",
         [](std::string b) {
             b[5] ^= 1;
             return b;
         }},
        {"a byte flipped in the middle",
         [](std::string b) {
             b[b.size() / 2] ^= 0x40;
             return b;
         }},
        {"a byte flipped in the signature",
         [](std::string b) {
             b.back() ^= 1;
             return b;
         }},
        {"truncated", [](std::string b) { return b.substr(0, b.size() - 10); }},
        {"empty", [](std::string) { return std::string(); }},
        {"signed by another key",
         [&](std::string) {
             // Well formed and for the right level, so the key is the one thing left to refuse it
             // for.
             platform::Package p;
             p.level = 10;
             p.layout = "{\"symbols\":{\"level10\":{}}}";
             p.script = "-- nothing";
             return platform::buildPackage(p, other);
         }},
        {"the package of another level", [](std::string) { return samplePackage(12); }},
    };
    for (auto& c : cases) {
        // A new harness for each case keeps the request count and lastError free of the case
        // before.
        play::Harness h{strict()};
        enterLevel(h, 10);
        ASSERT_EQ(h.fetch.requests.size(), 1u);
        EXPECT_EQ(h.fetch.requests[0].url, h.root().URLArray[10]);
        // The counter is not tied to one harness, so compare it before and after rather than with
        // a fixed number.
        auto reads = platform::packagePayloadReads();
        h.fetch.completeOk(h.fetch.lastPending(), c.body(good));
        h.settle();
        EXPECT_FALSE(shown(h)) << c.what;
        EXPECT_TRUE(h.root().child("loader_mc")->visible()) << c.what;
        // This package is properly signed, but for level 12, so its payload may be read before the
        // level is found to be wrong.
        if (std::string(c.what) != "the package of another level") {
            EXPECT_EQ(platform::packagePayloadReads(), reads) << c.what;  // never parsed
        }
        EXPECT_FALSE(h.remote().lastError().empty()) << c.what;
        leaveThroughOptions(h);
    }
}

TEST(Remote, ATamperedByteAnywhereKeepsTheCover) {
    std::string good = samplePackage(10);
    play::Harness h{strict()};
    h.toTitle();
    for (size_t at = 0; at < good.size(); at += 7) {
        // One harness serves all rounds. Going back to the level select and tapping levl10 again
        // is what puts a new fetch in place for this round's bytes.
        h.root().gotoAndStop("levelpage");
        ASSERT_TRUE(h.tap("levl10"));
        h.settle();
        std::string bad = good;
        // Flips a single bit and keeps the length, so nothing but the content differs from the
        // good package.
        bad[at] = static_cast<char>(bad[at] ^ 0x10);
        auto reads = platform::packagePayloadReads();
        h.fetch.completeOk(h.fetch.lastPending(), bad);
        h.settle();
        ASSERT_FALSE(shown(h)) << at;
        ASSERT_EQ(platform::packagePayloadReads(), reads) << at;
    }
}

TEST(Remote, NetworkFailuresKeepTheCover) {
    testnet::Server server;
    server.route(pathOf(10), {500, "oops"});
    server.route(pathOf(11), {200, std::string(2u << 20, 'x')});  // bigger than the cap
    server.route(pathOf(12), {200, "", true});                    // never answers
    // 13 has no route: 404
    for (int lev : {10, 11, 12, 13}) {
        play::Harness h{netOptions(server.base())};
        h.root().selectCnt = 13;
        enterLevel(h, lev);
        // Nothing appears on a failure, so the wait is for the error text instead of shown(h).
        ASSERT_TRUE(pump(h, [&] { return !h.remote().lastError().empty(); })) << lev;
        EXPECT_FALSE(shown(h)) << lev;
        EXPECT_TRUE(h.root().child("loader_mc")->visible());
        leaveThroughOptions(h);
    }
    // no server at all
    int port;
    {
        // Leaving this block destroys the server and closes its socket, so the port just read no
        // longer has a listener.
        testnet::Server gone;
        port = std::stoi(gone.base().substr(gone.base().rfind(':') + 1));
    }
    play::Harness h{netOptions("http://127.0.0.1:" + std::to_string(port))};
    enterLevel(h, 11);
    ASSERT_TRUE(pump(h, [&] { return !h.remote().lastError().empty(); }));
    EXPECT_FALSE(shown(h));
    leaveThroughOptions(h);
}

TEST(Remote, ALatePackageIsNeverShown) {
    play::Harness h{strict([](rt::Registry& r) { registerTestLevel(r); })};
    enterLevel(h, 11);
    // Kept now, because the reply is delivered under this id after level 2 has opened and level 11
    // has been left.
    uint64_t id = h.fetch.lastPending();
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(h.tap("options"));
    h.wait(500);
    h.root().lev = 2;  // the strip opens on level 2's page
    ASSERT_TRUE(h.tap("levelSelectBtn"));
    ASSERT_TRUE(h.tap("levl2"));
    h.settle();
    h.fetch.completeOk(id, samplePackage(11));
    h.settle();
    auto& kids = h.root().child("cont_mc")->children();
    // One child, still level2: the late package neither joined the open level nor replaced it.
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(kids[0]->name(), "level2");
}

struct Keys {
    platform::PublicKey pk;
    platform::SecretKey sk;
    Keys() { crypto_sign_keypair(pk.data(), sk.data()); }
};

std::string package(const Keys& k, int lev, const std::string& script) {
    platform::Package p;
    p.level = lev;
    // For lev 12 the symbol is named "level12". Its one child, btn, gives the scripts and h.tap
    // something to press.
    p.layout = R"({"symbols":{"level)" + std::to_string(lev) +
               R"(":{"children":[{"name":"btn","x":100,"y":100,"symbol":{"look":{"w":100,"h":100}}}]}}})";
    p.script = script;
    return platform::buildPackage(p, k.sk);
}

TEST(Remote, HostileScriptsAreStoppedAndTheGameGoesBackToTheLevelSelect) {
    Keys k;
    // The scripts fail at different moments: while loading, from a button press or from a timer.
    // The memory case keeps ten new strings of about 200,000 bytes per callback and re-arms
    // itself, so its use grows over many short calls.
    struct Case {
        const char* script;
        const char* message;  // part of the reason logged
    } cases[] = {
        {"while true do end", "instruction budget exhausted"},
        {"local t = {} local function f() for i = 1, 10 do t[#t + 1] = string.rep('x', 2e5) .. #t end "
         "level.delay(0, f) end f()",
         "memory limit of"},
        {"os.execute('true')", "global 'os'"},
        {"io.open('/etc/passwd')", "global 'io'"},
        {"require('socket')", "global 'require'"},
        {"level.onPress('btn', function() while true do end end)", "instruction budget exhausted"},
        {"level.delay(10, function() local s = '' for i = 1, 1e9 do s = s .. 'x' end end)",
         "instruction budget exhausted"},
        {"level.gotoAndStop('nothing', 2)", "no clip 'nothing'"},
        {"shell.gotoScreen('addlevel')", "no screen 'addlevel'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        auto o = strict();
        o.packageKey = k.pk;
        play::Harness h{o};
        // With time standing at 0 no time limit can run out, so a slow machine cannot change which
        // reason is logged.
        h.remote().scriptLimits.clockMs = [] { return std::int64_t{0}; };  // the count alone decides
        enterLevel(h, 12);
        h.fetch.completeOk(h.fetch.lastPending(), package(k, 12, c.script));
        // The package is validly signed, so the level goes in even when its script is about to be
        // stopped.
        ASSERT_TRUE(shown(h));
        // Scripts stopped during loading have set lastError by now and skip this; the onPress case
        // needs the tap to start its loop.
        if (h.screen() == "addlevel" && h.remote().lastError().empty()) h.tap("btn");
        // Long enough for the callback set 10 ms ahead and for the chain of zero delays to reach
        // the memory limit.
        h.wait(1000);
        EXPECT_EQ(h.screen(), "levelpage");
        EXPECT_NE(h.remote().lastError().find("level 12 stopped: "), std::string::npos) << h.remote().lastError();
        EXPECT_NE(h.remote().lastError().find(c.message), std::string::npos) << h.remote().lastError();
        EXPECT_FALSE(h.remote().current());  // the level and its script are gone
        // the game goes on
        ASSERT_TRUE(h.tap("levl12"));  // the strip still stands on the level's page
        EXPECT_EQ(h.screen(), "addlevel");
    }
}

TEST(Remote, AStoppedLevelsClockStops) {
    Keys k;
    auto o = strict();
    o.packageKey = k.pk;
    play::Harness h{o};
    enterLevel(h, 12);
    h.fetch.completeOk(h.fetch.lastPending(),
                       package(k, 12, "shell.startClock() level.delay(3000, function() while true do end end)"));
    h.wait(2500);
    // 2500 ms make two whole seconds, and the script's endless loop is still 500 ms away.
    EXPECT_EQ(h.root().timeCount[12], 2);
    EXPECT_TRUE(h.rt().loop.intervalActive(h.root().tId(12)));
    h.wait(1000);
    EXPECT_EQ(h.screen(), "levelpage");
    EXPECT_EQ(h.rt().loop.activeIntervals(), 0);
    h.wait(5000);
    // The third second was counted around the time the loop was stopped at 3000 ms. A clock left
    // running would read 8 by now.
    EXPECT_EQ(h.root().timeCount[12], 3);
}

TEST(Remote, OptionsPanelPausesARemoteClockOnlyWhenStarted) {
    Keys k;
    for (bool starts : {false, true}) {
        auto o = strict();
        o.packageKey = k.pk;
        play::Harness h{o};
        h.root().selectCnt = 13;
        enterLevel(h, 13);
        h.fetch.completeOk(h.fetch.lastPending(), package(k, 13, starts ? "shell.startClock()" : "-- no clock"));
        h.settle();
        ASSERT_TRUE(shown(h));
        h.wait(2000);
        ASSERT_TRUE(h.tap("options"));
        h.wait(5000);
        ASSERT_TRUE(h.tap("closeOp"));
        h.wait(3000);
        // 2 s before the panel and 3 s after it make 5; the 5 s with the panel open are not
        // counted. Without startClock the count stays 0.
        EXPECT_EQ(h.root().timeCount[13], starts ? 5 : 0) << starts;
        // Closing the panel must resume a running clock as a single interval and must not start
        // one the script never asked for.
        EXPECT_EQ(h.rt().loop.activeIntervals(), starts ? 1 : 0);
    }
}

}  // namespace
