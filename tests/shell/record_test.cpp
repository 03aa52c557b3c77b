/*
 * Runs the game in a harness and checks how times and scores are worked out, saved and read back.
 * Tests set the root's timeCount, gameScore and lev, or let time pass, then call scoreFunc and
 * incFunc as a completed level would. scoreFunc changes the root's numbers alone; incFunc raises
 * the unlock counter and hands the numbers to the store, which writes them at the next frame or
 * when the game is left. The order of the two calls therefore decides whether a new score is saved
 * at once.
 */
#include <fstream>

#include "fixtures.h"

using namespace fixtures;

namespace {

// The score is 5000000 divided by the seconds, with the fraction dropped: 7 seconds give 714285.7,
// so 714285, and 5000001 seconds give just under 1, so 0. Zero seconds is a case of its own that
// gives 0.
TEST(Scores, FormulaInDoublePrecisionTruncated) {
    struct Case {
        long long secs, score;
    } cases[] = {{0, 0}, {1, 5000000}, {3, 1666666}, {100, 50000}, {1000, 5000}, {7, 714285}, {5000001, 0}};
    for (auto c : cases) {
        play::Harness h{strict()};
        h.root().timeCount[5] = c.secs;
        h.root().scoreFunc(5);
        EXPECT_EQ(h.root().gameScore[5], c.score) << c.secs;
    }
}

// Nine levels of 100 s make 900 s, shown as 15:00. Minutes do not roll over into hours, so 6000 s
// show as 100:00, with a score of 833 from 5000000 / 6000.
TEST(Scores, FinalScreenTotals) {
    struct Case {
        std::vector<long long> secs;  // levels 1..n
        std::string time;
        long long score;
    } cases[] = {
        {{100, 100, 100, 100, 100, 100, 100, 100, 100}, "15:00", 9 * 50000},
        {{6000}, "100:00", 833},
        {{75}, "01:15", 66666},
        {{0}, "00:00", 0},
    };
    for (auto& c : cases) {
        play::Harness h{strict()};
        for (size_t i = 0; i < c.secs.size(); ++i) {
            h.root().timeCount[i + 1] = c.secs[i];
            h.root().scoreFunc(static_cast<int>(i + 1));
        }
        h.root().timeCount[13] = 500;  // level 13 counts in neither total
        h.root().gameScore[13] = 999;
        h.toTitle();
        h.root().gotoAndStop("scorepage");
        EXPECT_EQ(h.root().child<rt::TextField>("totaltime_mc")->text(), c.time);
        EXPECT_EQ(h.root().child<rt::TextField>("totalscore_mc")->text(), std::to_string(c.score));
    }
}

TEST(Record, FirstCompletionThenReplayOfLevelTwo) {
    play::Harness h{strict([](rt::Registry& r) { registerTestLevel(r); })};
    enterLevel(h, 2);
    h.wait(100000);
    auto& root = h.root();
    // level 2's completion: incFunc before its score operation
    root.incFunc();
    root.scoreFunc(2);
    // Completing level 2 asks for a counter of 3, below the starting 12, so 12 stays.
    EXPECT_EQ(h.store->get("selectCnt"), 12);
    EXPECT_EQ(h.store->get("timeCount2"), 100);
    // The score was still 0 when incFunc ran, and scoreFunc stores nothing itself, so the key is
    // absent after the first completion.
    EXPECT_FALSE(h.store->get("gameScore2"));
    EXPECT_EQ(root.gameScore[2], 50000);
    // replay, finished at 160: the stored first seconds come back
    root.gotoScreen("escapepage");
    ASSERT_TRUE(h.tap("nextbtnn"));
    ASSERT_TRUE(h.tap("levl2"));
    h.settle();
    h.wait(60000);
    // The level's clock goes on from the 100 s it already held: 100 + 60 = 160.
    EXPECT_EQ(root.timeCount[2], 160);
    root.incFunc();
    EXPECT_EQ(root.timeCount[2], 100);
    // With the stored 100 s back in place this gives 50000 again; 160 s would have given 31250.
    root.scoreFunc(2);
    EXPECT_EQ(root.gameScore[2], 50000);
    // The second incFunc found the 50000 left by the first completion and stored it.
    EXPECT_EQ(h.store->get("gameScore2"), 50000);
    EXPECT_EQ(h.store->get("timeCount2"), 100);
}

// The counter becomes the larger of its present value and lev + 1, so it never falls: 5 with level
// 7 gives 8, while 18 with level 13 stays 18.
TEST(Record, UnlockCounter) {
    struct Case {
        std::optional<double> stored;
        int lev;
        double after;
    } cases[] = {{std::nullopt, 2, 12}, {std::nullopt, 12, 13}, {5, 7, 8}, {18, 13, 18}, {20, 2, 20}};
    for (auto c : cases) {
        play::Harness h{strict()};
        // The harness has already started when the store is filled, so the root's own counter is
        // set to match by hand.
        if (c.stored) {
            h.store->set("selectCnt", *c.stored);
            h.store->flush();
            h.root().selectCnt = static_cast<int>(*c.stored);
        }
        h.root().lev = c.lev;
        h.root().incFunc();
        EXPECT_EQ(h.store->get("selectCnt").value_or(-1), c.after) << c.lev;
    }
}

// However often the record changes within a frame, it reaches the disk once, at the next
// frame, with the latest values.
TEST(Record, WritesCoalesceToOnePerFrame) {
    play::Harness h{strict()};
    h.toTitle();
    auto& store = dynamic_cast<platform::MemoryStore&>(*h.store);
    auto& root = h.root();
    // The numbers differ in each round, so a write holding old values would show: round 1 sets lev
    // 13 and expects 14, round 3 sets 15 and expects 16.
    for (int frame = 1; frame <= 3; ++frame) {
        for (int i = 0; i < 30; ++i) {
            root.lev = 12 + frame;
            root.timeCount[frame] = 10 * frame;
            root.incFunc();
        }
        EXPECT_EQ(store.flushes(), frame - 1);
        h.frames(1);
        EXPECT_EQ(store.flushes(), frame);
        EXPECT_EQ(store.flushed().at("selectCnt"), 13 + frame);
        EXPECT_EQ(store.flushed().at("timeCount" + std::to_string(frame)), 10 * frame);
    }
    // Nothing has changed since the last write, so idle frames add none.
    h.frames(10);
    EXPECT_EQ(store.flushes(), 3);
}

// A completion's record is never lost to leaving the game at once: the exit dialog, going to
// the background and the game's end each write what is waiting.
TEST(Record, AWaitingWriteIsMadeWhenTheGameIsLeft) {
    enum class Leave { ExitDialog, Background, End };
    for (Leave how : {Leave::ExitDialog, Leave::Background, Leave::End}) {
        TempDir dir;
        // Opens a store of its own at each call, so it sees what is on disk and not what the
        // running game holds in memory.
        auto read = [&] { return platform::FileStore(dir.path.string(), "Zevuz").get("timeCount3"); };
        {
            play::Harness h{strict({}, dir.path.string())};
            h.toTitle();
            h.root().timeCount[3] = 42;
            h.root().incFunc();
            EXPECT_EQ(read(), std::nullopt);  // not yet: at the next frame
            if (how == Leave::ExitDialog) {
                h.backKey();
                ASSERT_TRUE(h.tap("yes_btn"));
                EXPECT_TRUE(h.device.exited);
            } else if (how == Leave::Background) {
                h.deactivate();
            }
            // For End the write comes with the harness's destruction at the closing brace, so it
            // can be checked only after that.
            if (how != Leave::End) {
                EXPECT_EQ(read(), 42);
            }
        }
        EXPECT_EQ(read(), 42);
    }
}

TEST(Record, NothingStoredWithoutACompletion) {
    play::Harness h{strict()};
    h.root().timeCount[9] = 30;
    h.root().scoreFunc(9);  // level 9 calls only its score operation
    // get returns an optional, so this asks that the key be absent; a stored 0 would fail.
    EXPECT_FALSE(h.store->get("gameScore9"));
    EXPECT_FALSE(h.store->get("selectCnt"));
}

TEST(Record, SurvivesARestart) {
    TempDir dir;
    {
        play::Harness h{strict([](rt::Registry& r) { registerTestLevel(r); }, dir.path.string())};
        enterLevel(h, 2);
        h.wait(100000);
        // scoreFunc runs first here, so the score is already there when incFunc saves, and one
        // completion stores both numbers.
        h.root().scoreFunc(2);
        // Level 2's numbers are saved although lev is 12, so incFunc does not limit itself to the
        // level in lev.
        h.root().lev = 12;
        h.root().incFunc();
    }
    play::Harness h{strict([](rt::Registry& r) { registerTestLevel(r); }, dir.path.string())};
    EXPECT_EQ(h.root().selectCnt, 13);
    EXPECT_EQ(h.root().timeCount[2], 100);
    EXPECT_EQ(h.root().gameScore[2], 50000);
    enterLevel(h, 2);
    h.wait(5000);
    EXPECT_EQ(h.root().timeCount[2], 105);  // counts on from the stored time
}

// The first two contents do not parse; the last two are valid JSON but not an object, and count as
// damaged just the same.
TEST(Record, DamagedFileStartsWithTheStartValuesAndIsKept) {
    for (std::string bad : {std::string("{\"selectCnt\": 1"), std::string("\x01\x02garbage"), std::string("[1,2,3]"),
                            std::string("\"a string\"")}) {
        TempDir dir;
        { std::ofstream(dir.path / "Zevuz.json", std::ios::binary) << bad; }
        play::Harness h{strict({}, dir.path.string())};
        EXPECT_EQ(h.root().selectCnt, 12);
        EXPECT_EQ(h.root().timeCount[1], 0);
        int kept = 0;
        // The name of the set-aside copy is left open: whatever is not Zevuz.json is compared by
        // its bytes.
        for (auto& e : std::filesystem::directory_iterator(dir.path)) {
            if (e.path().filename() == "Zevuz.json") continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::string got((std::istreambuf_iterator<char>(in)), {});
            if (got == bad) ++kept;
        }
        EXPECT_EQ(kept, 1) << bad;
        // and the game goes on to store a good record
        h.root().timeCount[3] = 10;
        h.root().incFunc();
        // The first harness is still alive when the second one starts, so this frame is what puts
        // the record on disk.
        h.frames(1);
        play::Harness again{strict({}, dir.path.string())};
        EXPECT_EQ(again.root().timeCount[3], 10);
    }
}

// Again_btn overwrites the root's numbers with the stored ones: level 4 goes from 5 and 6 back to
// 777 and 77.
TEST(Record, AgainPutsStoredValuesBack) {
    play::Harness h{strict()};
    h.store->set("gameScore4", 777);
    h.store->set("timeCount4", 77);
    h.store->flush();
    h.root().gameScore[4] = 5;
    h.root().timeCount[4] = 6;
    h.root().gameScore[5] = 55;  // not stored: left as it is
    h.toTitle();
    h.root().gotoAndStop("scorepage");
    ASSERT_TRUE(h.tap("Again_btn"));
    EXPECT_EQ(h.screen(), "playPage");
    EXPECT_EQ(h.root().gameScore[4], 777);
    EXPECT_EQ(h.root().timeCount[4], 77);
    EXPECT_EQ(h.root().gameScore[5], 55);
}

}  // namespace

// Converting a double beyond the range of the integer type is undefined in C++, so such numbers
// must be limited before the root takes them: 1e20 does not fit a long long and becomes 10^15.
TEST(Record, OutlandishStoredNumbersAreHeldWithinBounds) {
    TempDir dir;
    { std::ofstream(dir.path / "Zevuz.json") << R"({"selectCnt": 1e300, "gameScore1": -1e300, "timeCount2": 1e20})"; }
    play::Harness h{strict({}, dir.path.string())};
    EXPECT_EQ(h.root().selectCnt, 12);  // beyond the level select: the start value
    EXPECT_LT(h.root().gameScore[1], 0);
    EXPECT_EQ(h.root().timeCount[2], 1000000000000000LL);
    h.root().lev = 2;
    h.root().incFunc();
    // Level 2 asks for only 3, so the 12 the game started with replaces the stored 1e300.
    EXPECT_EQ(h.store->get("selectCnt"), 12);
    EXPECT_EQ(h.store->get("timeCount2"), 1e20);  // stored values stay as they were read
    EXPECT_EQ(h.store->get("gameScore1"), -1e300);
}

// A whole number from 1 to 14 is taken, 14 being what completing level 13 gives. Anything else,
// such as 0.5, 15 or a quoted "13", falls back to 12 without disturbing the other keys.
TEST(Record, StoredUnlockCounterTheLevelSelectCannotShowIsTheStartValue) {
    struct Case {
        std::string stored;
        int counter;
    } cases[] = {{"0", 12},    {"-3", 12},     {"0.5", 12}, {"15", 12}, {"18", 12}, {"1e300", 12},
                 {"null", 12}, {"\"13\"", 12}, {"1", 1},    {"13", 13}, {"14", 14}};
    for (auto& c : cases) {
        TempDir dir;
        { std::ofstream(dir.path / "Zevuz.json") << R"({"gameScore3": 777, "selectCnt": )" << c.stored << "}"; }
        play::Harness h{strict({}, dir.path.string())};
        EXPECT_EQ(h.root().selectCnt, c.counter) << c.stored;
        EXPECT_EQ(h.root().gameScore[3], 777) << c.stored;
        h.toTitle();
        ASSERT_TRUE(h.tap("play_btn"));
        auto s = h.root().child<rt::Clip>("coml")->child<rt::Clip>("comlevel");
        ASSERT_TRUE(s);
        // Levels up to the counter stand on frame 2: a counter of 1 opens levl1 alone, 12 leaves
        // only levl13 on frame 1, and 13 and 14 look alike.
        for (int n = 1; n <= 13; ++n)
            EXPECT_EQ(s->child<rt::Clip>("levl" + std::to_string(n))->currentFrame(), n <= c.counter ? 2 : 1)
                << c.stored << " levl" << n;
        // the next save writes the counter the game holds, raised past the level just played
        h.root().lev = 1;
        h.root().incFunc();
        EXPECT_EQ(h.store->get("selectCnt"), std::max(c.counter, 2)) << c.stored;
    }
}

// An entry of the wrong type reads as 0 and does not make the whole file count as damaged.
TEST(Record, ReadKeyByKeyAndWrittenBackAsRead) {
    TempDir dir;
    const std::string file = (dir.path / "Zevuz.json").string();
    {
        std::ofstream(file) << R"({"selectCnt": 13, "gameScore1": null, "timeCount1": "ten", "gameScore2": {"a": 1},
            "timeCount2": 90, "gameScore4": 4000, "timeCount4": 40, "note": [1, "x"]})";
    }
    play::Harness h{strict({}, dir.path.string())};
    auto& r = h.root();
    EXPECT_EQ(r.selectCnt, 13);
    EXPECT_EQ(r.gameScore[1], 0);
    EXPECT_EQ(r.timeCount[1], 0);
    EXPECT_EQ(r.gameScore[2], 0);
    EXPECT_EQ(r.timeCount[2], 90);
    EXPECT_EQ(r.gameScore[4], 4000);
    EXPECT_EQ(r.timeCount[4], 40);
    for (auto& e : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(e.path().filename(), "Zevuz.json") << "nothing is set aside";
    // level 1 finished at 30 s: its keys get values, the rest stays as it was read
    r.timeCount[1] = 30;
    // A score of 0 is not stored, which is why the null survives in the file.
    r.gameScore[1] = 0;
    r.lev = 1;
    r.incFunc();
    h.frames(1);
    auto doc = nlohmann::json::parse(std::ifstream(file));
    EXPECT_EQ(doc["timeCount1"], 30);
    EXPECT_TRUE(doc["gameScore1"].is_null());
    EXPECT_EQ(doc["gameScore2"], nlohmann::json::parse(R"({"a": 1})"));
    EXPECT_EQ(doc["note"], nlohmann::json::parse(R"([1, "x"])"));
    // dump compares the text, so a 13 rewritten as 13.0 would fail here, though the two are equal
    // as numbers.
    EXPECT_EQ(doc["selectCnt"].dump(), "13");
    EXPECT_EQ(doc["timeCount2"].dump(), "90");
    EXPECT_EQ(doc["gameScore4"].dump(), "4000");
    EXPECT_EQ(doc["timeCount4"].dump(), "40");
}
