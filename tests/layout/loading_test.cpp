// Launch reads the shell's layout only; a level's layout is read when the level first starts, and
// a damaged one keeps the level screen's cover up with a fault that names it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../shell/fixtures.h"

namespace {

namespace fs = std::filesystem;

// A layout folder holding the built shell layout and the given level 1 layout text.
struct LayoutDir {
    fixtures::TempDir dir;
    explicit LayoutDir(const std::string& level1) {
        fs::copy_file(fs::path(GAME_LAYOUT_DIR) / "shell.json", dir.path / "shell.json");
        if (!level1.empty()) std::ofstream(dir.path / "level1.json", std::ios::binary) << level1;
    }
};

TEST(LayoutLoading, LaunchReadsTheShellsLayoutOnlyAndALevelsAtItsFirstStart) {
    play::Harness h(fixtures::strict());
    auto& lib = h.rt().library;
    EXPECT_TRUE(lib.has("Mainclass"));
    EXPECT_FALSE(lib.has("level1"));
    EXPECT_FALSE(lib.has("level1.gate"));
    fixtures::enterLevel(h, 1);
    EXPECT_EQ(h.view(), "pg1");
    auto scene = lib.get("level1");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(lib.has("level1.gate"));
    // a second start reads nothing again
    h.root().optionsLevSel();
    h.settle();
    fixtures::enterLevel(h, 1);
    EXPECT_EQ(h.view(), "pg1");
    EXPECT_EQ(lib.get("level1"), scene);
}

TEST(LayoutLoading, ALevelWithoutALayoutFileStartsAsBefore) {
    // the stand-in level has a class and no layout: nothing to read, nothing faults
    play::Harness h(fixtures::strict([](rt::Registry& r) { fixtures::registerTestLevel(r, 2); }));
    fixtures::enterLevel(h, 2);
    EXPECT_EQ(fixtures::TestLevel::made, 1);
}

TEST(LayoutLoading, ADamagedLevelLayoutKeepsTheCoverAndNamesItself) {
    enum class Kind { Text, Fifo, Directory };
    struct Case {
        const char* what;
        Kind kind;
        std::string text;
    } cases[] = {
        {"not JSON", Kind::Text, "{\"symbols\": {\"level1\": "},
        {"a bad symbol after good ones", Kind::Text,
         R"({"symbols": {"level1": {"frames": 2}, "level1.zz": {"frames": 0}}})"},
        {"a FIFO in its place", Kind::Fifo, ""},
        {"a folder in its place", Kind::Directory, ""},
    };
    for (auto& [what, kind, text] : cases) {
        SCOPED_TRACE(what);
        LayoutDir dir(text);
        const std::string file = (dir.dir.path / "level1.json").string();
        if (kind == Kind::Fifo) {
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        }
        if (kind == Kind::Directory) fs::create_directory(file);
        // opening a FIFO to read waits for a writer: should the game, it gets one after a while
        std::atomic<bool> done{false}, hung{false};
        std::thread watchdog([&] {
            for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            while (!done && kind == Kind::Fifo) {
                int fd = open(file.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    hung = true;
                    close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        struct Join {
            std::atomic<bool>& done;
            std::thread& t;
            ~Join() {
                done = true;
                t.join();
            }
        } join{done, watchdog};
        auto o = fixtures::strict();
        std::vector<std::string> faults;
        o.onFault = [&](const std::string& m) { faults.push_back(m); };
        o.settings.layoutDir = dir.dir.path.string();
        play::Harness h(o);
        fixtures::enterLevel(h, 1);
        EXPECT_EQ(h.screen(), "addlevel");
        EXPECT_NE(h.findShown("loader_mc"), nullptr);
        EXPECT_EQ(h.view(), "");
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_NE(faults[0].find("cannot read the layout of level1"), std::string::npos) << faults[0];
        EXPECT_NE(faults[0].find("level1.json"), std::string::npos) << faults[0];
        // nothing of the damaged file is kept, and the next start tries again
        EXPECT_FALSE(h.rt().library.has("level1"));
        h.root().optionsLevSel();
        h.settle();
        fixtures::enterLevel(h, 1);
        EXPECT_EQ(faults.size(), 2u);
        // the options panel still leads out
        h.root().optionsLevSel();
        h.settle();
        EXPECT_EQ(h.screen(), "levelpage");
        EXPECT_FALSE(hung) << "the level's start waited on the file";
    }
}

TEST(LayoutLoading, LaunchWithoutTheShellsLayoutSaysWhichFile) {
    fixtures::TempDir empty;
    auto o = fixtures::strict();
    o.settings.layoutDir = empty.path.string();
    try {
        play::Harness h(o);
        ADD_FAILURE() << "launched without a layout";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("shell.json"), std::string::npos) << e.what();
    }
}

}  // namespace
