#pragma once
#include "platform/device.h"

struct SDL_Window;

namespace platform {

// The desktop device: SDL window state, screen saver, and the exit request that the
// window loop reads. Requests made before a window exists are kept and applied when
// the window attaches.
class SdlDevice : public Device {
public:
    void setKeepAwake(bool on) override;
    void setFullScreen(bool on) override;
    void setExactFit() override { exactFit_ = true; }
    void exitApp(int code) override;

    // The window loop hands over its window (nullptr when it closes). A full-screen
    // request made before then is applied to it; otherwise the window's own state is
    // taken. With allowFullScreen false (a windowed run) requests are only recorded.
    void attachWindow(SDL_Window* w, bool allowFullScreen);

    SDL_Window* window() const { return window_; }
    bool keepAwake() const { return keepAwake_; }
    bool fullScreen() const { return fullScreen_; }
    bool exactFit() const { return exactFit_; }
    bool exitRequested() const { return exit_; }
    int exitCode() const { return code_; }

private:
    void applyFullScreen();

    SDL_Window* window_ = nullptr;
    bool allowFullScreen_ = true;
    bool keepAwake_ = false, fullScreen_ = false, fullScreenAsked_ = false, exactFit_ = false, exit_ = false;
    int code_ = 0;
};

}  // namespace platform
