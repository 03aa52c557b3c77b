/*
 * Keeps the screen and exit requests in fields and carries them out on SDL when it can. Attaching
 * a window is the turning point: it opens the accelerometer and replays the stored requests.
 * Sensor events then pass an id check, are scaled to g and go out through emitTilt.
 */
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
    // Marks the wish as explicit, so a later attachWindow applies it and does not overwrite it
    // with the window's state.
    fullScreenAsked_ = true;
    applyFullScreen();
}

void SdlDevice::exitApp(int code) {
    exit_ = true;
    code_ = code;
}

SdlDevice::~SdlDevice() { closeAccelerometer(); }

void SdlDevice::attachWindow(SDL_Window* w, bool allowFullScreen) {
    window_ = w;
    allowFullScreen_ = allowFullScreen;
    if (!w) {
        closeAccelerometer();
        return;
    }
    openAccelerometer();
    setKeepAwake(keepAwake_);
    if (fullScreenAsked_) applyFullScreen();
    else fullScreen_ = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlDevice::openAccelerometer() {
    if (accel_ >= 0) return;
    if (!sensors_) {
        // a machine without sensors still runs: the arrow keys tilt it
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
        sensors_ = true;
    }
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        if (SDL_Sensor* s = SDL_SensorOpen(i)) {
            // The instance id is kept, not the index `i`, because sensor updates are matched by
            // id. A sensor that fails to open is passed over for the next one.
            accel_ = SDL_SensorGetInstanceID(s);
            return;
        }
    }
}

// Closes the sensor before its subsystem and resets both fields, so the destructor may run this
// again after a window was detached.
void SdlDevice::closeAccelerometer() {
    if (accel_ >= 0)
        if (SDL_Sensor* s = SDL_SensorFromInstanceID(accel_)) SDL_SensorClose(s);
    accel_ = -1;
    if (sensors_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    sensors_ = false;
}

void SdlDevice::sensorUpdate(int32_t sensor, const float* data) {
    // Without the first test an id of -1 would match the "none open" value.
    if (accel_ < 0 || sensor != accel_ || !data) return;
    emitTilt(inG(data));
}

Tilt SdlDevice::inG(const float* data) {
    constexpr double g = 9.80665;  // SDL_STANDARD_GRAVITY, divided in double
    // Fails the build if the double no longer rounds to SDL's float constant.
    static_assert(static_cast<float>(g) == SDL_STANDARD_GRAVITY);
    return {data[0] / g, data[1] / g, data[2] / g};
}

void SdlDevice::applyFullScreen() {
    if (!window_ || !allowFullScreen_) return;
    Uint32 want = fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    // The desktop flag spans several bits, so comparing the masked value with `want` also tells
    // exclusive full screen from desktop full screen.
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == want) return;
    if (SDL_SetWindowFullscreen(window_, want) != 0) std::fprintf(stderr, "full screen: %s\n", SDL_GetError());
}

}  // namespace platform
