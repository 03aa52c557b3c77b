#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/harness.h"
#include "shell/contract.h"

namespace fixtures {

inline play::Harness::Options strict(std::function<void(rt::Registry&)> reg = {}, std::string dataDir = {}) {
    play::Harness::Options o;
    o.onFault = [](const std::string& m) { ADD_FAILURE() << "fault: " << m; };
    o.registerMore = std::move(reg);
    o.dataDir = std::move(dataDir);
    return o;
}

// The object a test goes on to use: a missing one fails the test with its name (gtest
// reports the exception) instead of crashing it.
template <class P>
P need(P p, const std::string& what) {
    if (!p) throw std::runtime_error("missing " + what);
    return p;
}

// A stand-in level scene: its level start starts its clock and leaves a step pending.
struct TestLevel : rt::Clip {
    static inline int made = 0;
    static inline int stepsRun = 0;
    static inline int level = 2;
    bool flag = false;
    void onCreate() override {
        ++made;
        auto* root = need(shell::root(), "the shell's root");
        root->ophide()->setVisible(false);
        root->startClock(level);
        root->loop().delay(5000, [] { ++stepsRun; });
    }
};

inline void registerTestLevel(rt::Registry& r, int n = 2) {
    TestLevel::made = 0;
    TestLevel::stepsRun = 0;
    TestLevel::level = n;
    r.add<TestLevel>("level" + std::to_string(n));
}

// From launch into level n through the level select screen, by taps.
inline void enterLevel(play::Harness& h, int n) {
    if (h.screen() != "levelpage") {
        h.toTitle();
        ASSERT_TRUE(h.tap("play_btn"));
    }
    h.root().lev = n;  // strip on the level's page
    h.root().gotoAndStop("playPage");
    ASSERT_TRUE(h.tap("play_btn"));
    ASSERT_TRUE(h.tap("levl" + std::to_string(n)));
    h.settle();
}

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("gloamfen-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    static int& counter() {
        static int c = 0;
        return c;
    }
};

}  // namespace fixtures
