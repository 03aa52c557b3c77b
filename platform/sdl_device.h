#pragma once
#include <cstdint>

#include "platform/device.h"

struct SDL_Window;

namespace platform {

// The desktop device: SDL window state, screen saver, and the exit request that the
// window loop reads. Requests made before a window exists are kept and applied when
// the window attaches. The device's accelerometer, where it has one, is opened with the
// window; its readings reach the game in g.
class SdlDevice : public Device {
public:
    ~SdlDevice() override;
    void setKeepAwake(bool on) override;
    void setFullScreen(bool on) override;
    void setExactFit() override { exactFit_ = true; }
    void exitApp(int code) override;

    // The window loop hands over its window (nullptr when it closes). A full-screen
    // request made before then is applied to it; otherwise the window's own state is
    // taken. With allowFullScreen false (a windowed run) requests are only recorded.
    void attachWindow(SDL_Window* w, bool allowFullScreen);

    // A sensor update from the window loop (SDL's instance id and values): one of the opened
    // accelerometer becomes a reading; others are ignored.
    void sensorUpdate(int32_t sensor, const float* data);
    bool hasAccelerometer() const { return accel_ >= 0; }
    // SDL's accelerometer values (m/s², with gravity) in g.
    static Tilt inG(const float* data);

    SDL_Window* window() const { return window_; }
    bool keepAwake() const { return keepAwake_; }
    bool fullScreen() const { return fullScreen_; }
    bool exactFit() const { return exactFit_; }
    bool exitRequested() const { return exit_; }
    int exitCode() const { return code_; }

private:
    void applyFullScreen();
    void openAccelerometer();
    void closeAccelerometer();

    SDL_Window* window_ = nullptr;
    bool allowFullScreen_ = true;
    bool keepAwake_ = false, fullScreen_ = false, fullScreenAsked_ = false, exactFit_ = false, exit_ = false;
    int code_ = 0;
    bool sensors_ = false;  // the sensor subsystem is up
    int32_t accel_ = -1;    // the opened accelerometer's instance id
};

}  // namespace platform
