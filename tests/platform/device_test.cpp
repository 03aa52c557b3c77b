/*
 * Pins down what happens when a handler changes the listeners while an event or tilt is being
 * delivered. Handlers append their names to a shared log, so its order shows who ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device.h"

namespace {

struct DeviceTest : ::testing::Test {
    platform::FakeDevice dev;
    std::vector<std::string> log;
    std::function<void()> note(std::string s) {
        // The text is captured by copy because the handler outlives this call.
        return [this, s] { log.push_back(s); };
    }
    std::function<void(const platform::Tilt&)> noteTilt(std::string s) {
        return [this, s](const platform::Tilt&) { log.push_back(s); };
    }
};

}  // namespace

TEST_F(DeviceTest, AListenerRemovedOrReplacedDuringAnEventNeverRunsItsOldHandler) {
    using E = platform::Device::Event;
    bool first = true;
    dev.on(E::BackKey, "a", [this, &first] {
        log.push_back("a");
        dev.off(E::BackKey, "b");
        dev.on(E::BackKey, "c", note("new c"));
        dev.on(E::BackKey, "d", note("d"));  // added now: waits for the next one
        if (first) {                         // removed and added again: it waits too
            dev.off(E::BackKey, "e");
            dev.on(E::BackKey, "e", note("new e"));
        }
        // From the second round on, "e" is left alone; removing and adding it each time would make
        // it wait forever.
        first = false;
    });
    dev.on(E::BackKey, "b", note("b"));
    dev.on(E::BackKey, "c", note("c"));
    dev.on(E::BackKey, "e", note("e"));
    dev.emit(E::BackKey);
    // "b" is gone, "c" runs its replacement at once, "d" and "e" wait.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "new c"}));
    log.clear();
    dev.emit(E::BackKey);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "new c", "d", "new e"}));
}

TEST_F(DeviceTest, ATiltHandlerRemovedOrReplacedDuringATiltNeverRunsItsOldHandler) {
    dev.onTilt("a", [this](const platform::Tilt&) {
        log.push_back("a");
        dev.offTilt("b");
        dev.onTilt("c", noteTilt("new c"));
        dev.offTilt("d");
        dev.onTilt("d", noteTilt("new d"));  // attached again: first hears the next reading
    });
    dev.onTilt("b", noteTilt("b"));
    dev.onTilt("c", noteTilt("c"));
    dev.onTilt("d", noteTilt("d"));
    dev.emitTilt({0.5, 0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"a", "new c"}));
    // "a", "c" and "d" remain; replacing "c" adds no second listener.
    EXPECT_EQ(dev.tiltListeners(), 3u);
}
