#include "platform/sdl_device.h"

#include <SDL.h>

#include <cstdio>

namespace platform {

void SdlDevice::setKeepAwake(bool on) {
    keepAwake_ = on;
    // no-ops while video is not up; attachWindow applies the state again
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

void SdlDevice::setFullScreen(bool on) {
    fullScreen_ = on;
    fullScreenAsked_ = true;
    applyFullScreen();
}

void SdlDevice::exitApp(int code) {
    exit_ = true;
    code_ = code;
}

void SdlDevice::attachWindow(SDL_Window* w, bool allowFullScreen) {
    window_ = w;
    allowFullScreen_ = allowFullScreen;
    if (!w) return;
    setKeepAwake(keepAwake_);
    if (fullScreenAsked_) applyFullScreen();
    else fullScreen_ = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlDevice::applyFullScreen() {
    if (!window_ || !allowFullScreen_) return;
    Uint32 want = fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == want) return;
    if (SDL_SetWindowFullscreen(window_, want) != 0) std::fprintf(stderr, "full screen: %s\n", SDL_GetError());
}

}  // namespace platform
