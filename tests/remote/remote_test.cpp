#include <sodium.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "../shell/fixtures.h"
#include "server.h"

using namespace fixtures;

namespace {

std::string samplePackage(int n) {
    std::ifstream in(std::string(GAME_LEVELSERVER_DIR) + "/games/gloamfen/level" + std::to_string(n) + ".glpk",
                     std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::string pathOf(int n) { return "/games/gloamfen/level" + std::to_string(n) + ".glpk"; }

play::Harness::Options netOptions(const std::string& server) {
    auto o = strict([](rt::Registry& r) { registerTestLevel(r); });
    o.realFetch = true;
    o.settings.levelServer = server;
    o.fetchLimits.connectTimeoutMs = 500;
    o.fetchLimits.totalTimeoutMs = 1500;
    o.fetchLimits.maxBytes = 1u << 20;
    return o;
}

// Lets real time pass for the fetch thread while virtual time follows, until `done` or 5 s.
template <class F>
bool pump(play::Harness& h, F done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        h.wait(10);
    }
    return done();
}

bool shown(play::Harness& h) { return !h.root().child("cont_mc")->children().empty(); }

void leaveThroughOptions(play::Harness& h) {
    ASSERT_TRUE(h.tap("options"));
    h.wait(500);
    ASSERT_TRUE(h.tap("menuBtn"));
    EXPECT_EQ(h.screen(), "playPage");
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
    ASSERT_GT(secs, 0);
    EXPECT_EQ(h.root().gameScore[11], static_cast<long long>(50000.0 / double(secs) * 100.0));
    // incFunc ran inside scoreFunc11, before the score: the time is stored, the score not yet
    EXPECT_EQ(h.store->get("timeCount11"), secs);
    EXPECT_FALSE(h.store->get("gameScore11"));
    EXPECT_EQ(h.store->get("selectCnt"), 12);
    EXPECT_EQ(h.root().child<rt::TextField>("levelscore_txt")->text(), std::to_string(h.root().gameScore[11]));
}

struct Broken {
    const char* what;
    std::function<std::string(const std::string&)> body;
};

TEST(Remote, ABadPackageIsNeverLoaded) {
    unsigned char pk[32], sk[64];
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
             platform::Package p;
             p.level = 10;
             p.layout = "{\"symbols\":{\"level10\":{}}}";
             p.script = "-- nothing";
             return platform::buildPackage(p, other);
         }},
        {"the package of another level", [](std::string) { return samplePackage(12); }},
    };
    for (auto& c : cases) {
        play::Harness h{strict()};
        enterLevel(h, 10);
        ASSERT_EQ(h.fetch.requests.size(), 1u);
        EXPECT_EQ(h.fetch.requests[0].url, h.root().URLArray[10]);
        auto reads = platform::packagePayloadReads();
        h.fetch.completeOk(h.fetch.lastPending(), c.body(good));
        h.settle();
        EXPECT_FALSE(shown(h)) << c.what;
        EXPECT_TRUE(h.root().child("loader_mc")->visible()) << c.what;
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
        h.root().gotoAndStop("levelpage");
        ASSERT_TRUE(h.tap("levl10"));
        h.settle();
        std::string bad = good;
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
        ASSERT_TRUE(pump(h, [&] { return !h.remote().lastError().empty(); })) << lev;
        EXPECT_FALSE(shown(h)) << lev;
        EXPECT_TRUE(h.root().child("loader_mc")->visible());
        leaveThroughOptions(h);
    }
    // no server at all
    int port;
    {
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
    p.layout = R"({"symbols":{"level)" + std::to_string(lev) +
               R"(":{"children":[{"name":"btn","x":100,"y":100,"symbol":{"look":{"w":100,"h":100}}}]}}})";
    p.script = script;
    return platform::buildPackage(p, k.sk);
}

TEST(Remote, HostileScriptsAreStoppedAndTheGameGoesOn) {
    Keys k;
    const char* scripts[] = {
        "while true do end",
        "local t = {} while true do t[#t + 1] = string.rep('x', 100000) end",
        "os.execute('true')",
        "io.open('/etc/passwd')",
        "require('socket')",
        "level.onPress('btn', function() while true do end end)",
        "level.delay(10, function() local s = '' for i = 1, 1e9 do s = s .. 'x' end end)",
        "level.gotoAndStop('nothing', 2)",
        "shell.gotoScreen('addlevel')",
    };
    for (const char* src : scripts) {
        auto o = strict();
        o.packageKey = k.pk;
        play::Harness h{o};
        enterLevel(h, 12);
        h.fetch.completeOk(h.fetch.lastPending(), package(k, 12, src));
        h.settle();
        ASSERT_TRUE(shown(h)) << src;
        ASSERT_TRUE(h.tap("btn")) << src;
        h.wait(100);
        auto scene = h.remote().current();
        ASSERT_TRUE(scene);
        EXPECT_TRUE(scene->sandbox().failed()) << src;
        EXPECT_EQ(h.screen(), "addlevel");
        leaveThroughOptions(h);
    }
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
        EXPECT_EQ(h.root().timeCount[13], starts ? 5 : 0) << starts;
        EXPECT_EQ(h.rt().loop.activeIntervals(), starts ? 1 : 0);
    }
}

}  // namespace
