#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device.h"

namespace {

struct DeviceTest : ::testing::Test {
    platform::FakeDevice dev;
    std::vector<std::string> log;
    std::function<void()> note(std::string s) {
        return [this, s] { log.push_back(s); };
    }
    std::function<void(const platform::Tilt&)> noteTilt(std::string s) {
        return [this, s](const platform::Tilt&) { log.push_back(s); };
    }
};

}  // namespace

TEST_F(DeviceTest, AListenerRemovedOrReplacedDuringAnEventNeverRunsItsOldHandler) {
    using E = platform::Device::Event;
    dev.on(E::BackKey, "a", [this] {
        log.push_back("a");
        dev.off(E::BackKey, "b");
        dev.on(E::BackKey, "c", note("new c"));
        dev.on(E::BackKey, "d", note("d"));  // added now: waits for the next one
    });
    dev.on(E::BackKey, "b", note("b"));
    dev.on(E::BackKey, "c", note("c"));
    dev.emit(E::BackKey);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "new c"}));
    log.clear();
    dev.emit(E::BackKey);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "new c", "d"}));
}

TEST_F(DeviceTest, ATiltHandlerRemovedOrReplacedDuringATiltNeverRunsItsOldHandler) {
    dev.onTilt("a", [this](const platform::Tilt&) {
        log.push_back("a");
        dev.offTilt("b");
        dev.onTilt("c", noteTilt("new c"));
    });
    dev.onTilt("b", noteTilt("b"));
    dev.onTilt("c", noteTilt("c"));
    dev.emitTilt({0.5, 0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"a", "new c"}));
    EXPECT_EQ(dev.tiltListeners(), 2u);
}
