#include <gtest/gtest.h>

#include "runtime/runtime.h"

TEST(Loop, SameDueTimeRunsInStartOrder) {
    rt::Runtime r;
    std::vector<int> log;
    r.loop.delay(100, [&] { log.push_back(1); });
    r.loop.delay(50, [&] { r.loop.delay(50, [&] { log.push_back(3); }); });
    r.loop.delay(100, [&] { log.push_back(2); });
    r.loop.advance(100);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}
