// Fixture packages: each shows one way a genuine level with a bug, or a hostile one, could
// freeze or crash the game. Every one ends with the game on the level select, answering.
#include <gmock/gmock.h>

#include "support.h"

using namespace fixtures;

namespace {

std::string fixture(const std::string& name) {
    std::string bytes = remotetest::readBytes(std::string(GAME_FIXTURE_DIR) + "/" + name + ".glpk");
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

// Enters level 10 and hands it the fixture's package; the script's own clock never decides
// (only its count does), so every run stops at the same place.
void start(play::Harness& h, const std::string& name) {
    h.remote().scriptLimits.clockMs = [] { return std::int64_t{0}; };
    enterLevel(h, 10);
    ASSERT_TRUE(h.fetch.completeOk(h.fetch.lastPending(), fixture(name)));
}

// On the level select, and a level button still starts a level.
void expectLevelSelectAnswers(play::Harness& h) {
    EXPECT_EQ(h.screen(), "levelpage");
    ASSERT_TRUE(h.tap("levl10"));  // the strip still stands on the level's page
    EXPECT_EQ(h.screen(), "addlevel");
}

void leaveForTheLevelSelect(play::Harness& h) {
    ASSERT_TRUE(h.tap("options"));
    h.wait(500);
    ASSERT_TRUE(h.tap("levelSelectBtn"));
}

std::string text(play::Harness& h, const std::string& name) {
    auto scene = h.remote().current();
    if (!scene) return {};
    auto t = std::dynamic_pointer_cast<rt::TextField>(scene->find(name));
    return t ? t->text() : std::string();
}

}  // namespace

TEST(Fixtures, AStepThatStartsItselfWithNoDelayRunsOncePerFrame) {
    play::Harness h{strict()};
    start(h, "rearm");
    ASSERT_TRUE(remotetest::shown(h));
    EXPECT_EQ(text(h, "count"), "1");
    h.settle();
    EXPECT_EQ(text(h, "count"), "2");  // the one started outside the loop runs at its next turn
    int64_t before = h.rt().loop.nowUs();
    h.frames(30);
    EXPECT_EQ(h.rt().loop.nowUs() - before, 1000000);
    EXPECT_EQ(text(h, "count"), "32");
    EXPECT_TRUE(h.remote().lastError().empty()) << h.remote().lastError();
    leaveForTheLevelSelect(h);
    expectLevelSelectAnswers(h);
}

TEST(Fixtures, WorkThatOutgrowsAFrameStopsThePackage) {
    play::Harness h{strict()};
    start(h, "fork");
    h.frames(40);
    EXPECT_THAT(h.remote().lastError(),
                testing::MatchesRegex("level 10 stopped: level10:[0-9]+: instruction budget exhausted"));
    EXPECT_FALSE(h.remote().current());
    expectLevelSelectAnswers(h);
}

TEST(Fixtures, ASortOverLongStringsStopsThePackage) {
    play::Harness h{strict()};
    start(h, "sort");
    ASSERT_TRUE(h.tap("btn"));
    h.frames(1);
    EXPECT_THAT(h.remote().lastError(),
                testing::MatchesRegex("level 10 stopped: level10:6: instruction budget exhausted"));
    expectLevelSelectAnswers(h);
}

// Saving the record costs the disk's time, which no budget of the script counts: however
// often a level asks, the record is written once a frame at most.
TEST(Fixtures, SavingTheRecordEveryFrameWritesItOnceAFrame) {
    play::Harness h{strict()};
    auto& store = dynamic_cast<platform::MemoryStore&>(*h.store);
    start(h, "inc");
    ASSERT_TRUE(remotetest::shown(h));
    h.settle();
    const int before = store.flushes(), round = std::stoi(text(h, "count"));
    h.frames(300);
    EXPECT_EQ(std::stoi(text(h, "count")), round + 300);  // thirty saves in each of them
    EXPECT_LE(store.flushes() - before, 300);
    EXPECT_GT(store.flushed().at("timeCount10"), 0);
    EXPECT_TRUE(h.remote().lastError().empty()) << h.remote().lastError();
    leaveForTheLevelSelect(h);
    expectLevelSelectAnswers(h);
}

// What a package prints, or raises, is logged as one line of its own, with its control
// characters escaped: it cannot pass for the game's lines.
TEST(Fixtures, APackagesLinesCannotPassForTheGames) {
    play::Harness h{strict()};
    testing::internal::CaptureStderr();
    start(h, "print");
    h.frames(2);
    std::string err = testing::internal::GetCapturedStderr();
    const std::string stop = "level10:4: bad\\nremote level: level 11 stopped: forged too";
    EXPECT_EQ(err,
              "level 10: one\\nremote level: level 10 stopped: forged\\t\\x1b[2Jtwo\\r\\t\\xc2\\x9bthree\\xff\n"
              "level 10: " +
                  std::string(1000, 'x') +
                  "... (5000 bytes)\n"
                  "level 10: script stopped: " +
                  stop + "\nremote level: level 10 stopped: " + stop + "\n");
    EXPECT_EQ(h.remote().lastError(), "level 10 stopped: " + stop);
    expectLevelSelectAnswers(h);
}

// A text field holds what a layout's text may: a package's long text is cut to it.
TEST(Fixtures, ALongTextIsHeldToALayoutsLength) {
    play::Harness h{strict()};
    start(h, "longtext");
    h.settle();
    h.frames(30);
    const std::string t = text(h, "note");
    EXPECT_EQ(t.size(), rt::LayoutLimits::kText);
    EXPECT_EQ(t.substr(0, 8), "32 word ");  // a new one in each turn: the first, the next, 30 frames
    EXPECT_TRUE(h.remote().lastError().empty()) << h.remote().lastError();
    leaveForTheLevelSelect(h);
    expectLevelSelectAnswers(h);
}

TEST(Fixtures, AFrameOfFiveThousandChildrenIsShown) {
    play::Harness h{strict()};
    start(h, "wide");
    ASSERT_TRUE(h.tap("btn"));
    auto scene = h.remote().current();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->currentFrame(), 2);
    EXPECT_EQ(scene->children().size(), 5000u);
    leaveForTheLevelSelect(h);
    expectLevelSelectAnswers(h);
}

// Refused before anything is built: the loading cover stays until the player leaves.
TEST(Fixtures, LayoutsTooDeepOrWithNumbersOutOfRangeAreRefused) {
    struct Case {
        const char* fixture;
        const char* message;
    } cases[] = {
        {"deep", "package not loaded: level10 package: nested deeper than 128 levels"},
        {"frames", "package not loaded: level10 package: \"frames\" must be a whole number 1..10000"},
        {"width", "package not loaded: level10 package: \"w\" must be within 0..100000"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        play::Harness h{strict()};
        start(h, c.fixture);
        EXPECT_EQ(h.remote().lastError(), c.message);
        EXPECT_FALSE(remotetest::shown(h));
        EXPECT_TRUE(h.root().child("loader_mc")->visible());
        leaveForTheLevelSelect(h);
        expectLevelSelectAnswers(h);
    }
}

TEST(Fixtures, NumbersOutOfRangeFromAScriptAreHeldWithinRange) {
    play::Harness h{strict()};
    start(h, "huge");
    ASSERT_TRUE(h.tap("btn"));
    auto scene = h.remote().current();
    ASSERT_TRUE(scene);
    auto btn = scene->find("btn");
    ASSERT_TRUE(btn);
    EXPECT_EQ(btn->x(), rt::Ranges::kCoord);
    EXPECT_EQ(btn->y(), -rt::Ranges::kCoord);
    EXPECT_TRUE(h.remote().lastError().empty()) << h.remote().lastError();
    leaveForTheLevelSelect(h);
    expectLevelSelectAnswers(h);
}

TEST(Fixtures, DelaysAndListenersLetGoOfTheirFunctions) {
    play::Harness h{strict()};
    start(h, "refs");
    std::weak_ptr<shell::RemoteScene> weak = h.remote().current();
    ASSERT_FALSE(weak.expired());
    h.frames(300);
    ASSERT_TRUE(h.tap("btn"));
    EXPECT_EQ(text(h, "count"), "1");  // the newest handler runs, once
    auto scene = weak.lock();
    ASSERT_TRUE(scene);
    // two listeners, the next tick, maybe its short delay, the long delay
    EXPECT_LE(scene->sandbox().heldReferences(), 5u);
    scene.reset();
    leaveForTheLevelSelect(h);
    // the level is discarded whole, though its long delay has not come due
    EXPECT_TRUE(weak.expired());
    expectLevelSelectAnswers(h);
}
