/*
 * Gives the remote tests shared ways to load a file, see whether a level is up and leave it.
 */
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "../shell/fixtures.h"

namespace remotetest {

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The level container holds a level.
inline bool shown(play::Harness& h) { return !h.root().child("cont_mc")->children().empty(); }

// A failed ASSERT_TRUE returns from this helper alone; the calling test carries on.
inline void leaveThroughOptions(play::Harness& h) {
    ASSERT_TRUE(h.tap("options"));
    h.wait(500);
    ASSERT_TRUE(h.tap("menuBtn"));
    EXPECT_EQ(h.screen(), "playPage");
}

}  // namespace remotetest
