// Scripted play of a remote level: virtual time waits for the package however slow the
// network is, so the same script plays the same way every time.
#include <fstream>
#include <sstream>

#include "../shell/fixtures.h"
#include "app/script.h"
#include "server.h"

namespace {

std::string package(int n) {
    std::ifstream in(std::string(GAME_LEVELSERVER_DIR) + "/games/gloamfen/level" + std::to_string(n) + ".glpk",
                     std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(ScriptedRemote, VirtualTimeWaitsForTheFetchInFlight) {
    std::string body = package(10);
    ASSERT_FALSE(body.empty());
    testnet::Server server;
    testnet::Server::Reply slow{200, body};
    slow.delayMs = 300;  // far more real time than the script's virtual wait takes
    server.route("/games/gloamfen/level10.glpk", slow);

    auto settings = shell::Settings::defaults();
    settings.levelServer = server.base();
    fixtures::TempDir record;
    auto o = play::scriptedRun(GAME_ASSET_DIR, settings, record.path.string());
    o.onFault = [](const std::string& m) { ADD_FAILURE() << "fault: " << m; };
    play::Harness h{o};
    // the level's road: the key, then the door twice
    std::istringstream script(
        "frames 100\nwait 1000\ntap play_btn\ntap levl10\nwait 1000\n"
        "tap key\ntap door\ntap door\nwait 500\nexpect screen escapepage\n");
    std::ostringstream out, err;
    EXPECT_EQ(play::runScript(h, script, out, err), 0) << err.str() << h.remote().lastError();
    EXPECT_EQ(server.requests(), 1);
}

}  // namespace
