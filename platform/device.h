#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runtime/listeners.h"
#include "runtime/scope.h"

namespace platform {

struct Tilt {
    double x = 0, y = 0, z = 0;  // in g
};

// Device services and the events the device sends to the game. Listeners are keyed
// (adding a key twice keeps one) and belong to a scope, as on display objects
// (runtime/listeners.h).
class Device {
public:
    virtual ~Device() = default;

    virtual void setKeepAwake(bool on) = 0;
    virtual void setFullScreen(bool on) = 0;
    // Stage scaled to fill the screen exactly, each axis stretched by itself, top-left aligned.
    virtual void setExactFit() = 0;
    virtual void exitApp(int code) = 0;

    enum class Event { Activate, Deactivate, BackKey };
    void on(Event e, const std::string& key, std::function<void()> fn, rt::Scope s = rt::Scope::current());
    void off(Event e, const std::string& key);
    bool listening(Event e, const std::string& key) const;
    void onTilt(const std::string& key, std::function<void(const Tilt&)> fn, rt::Scope s = rt::Scope::current());
    void offTilt(const std::string& key);
    size_t tiltListeners() const;

    // Called by the platform (or a test) when something happens.
    void emit(Event e);
    void emitTilt(const Tilt& t);

private:
    enum class AnyTilt { Reading };
    rt::Listeners<Event, std::function<void()>> ls_;
    rt::Listeners<AnyTilt, std::function<void(const Tilt&)>> ts_;
};

class FakeDevice : public Device {
public:
    void setKeepAwake(bool on) override {
        keepAwake = on;
        ++keepAwakeCalls;
    }
    void setFullScreen(bool on) override { fullScreen = on; }
    void setExactFit() override { exactFit = true; }
    void exitApp(int code) override {
        exited = true;
        exitCode = code;
    }
    bool keepAwake = false, fullScreen = false, exactFit = false, exited = false;
    int keepAwakeCalls = 0;
    int exitCode = -1;
};

}  // namespace platform
