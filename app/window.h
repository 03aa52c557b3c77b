#pragma once
#include <functional>
#include <string>

#include "app/render.h"
#include "platform/device.h"
#include "platform/sdl_device.h"
#include "runtime/geom.h"
#include "runtime/runtime.h"

namespace app {

struct WindowOptions {
    bool windowed = false;
    std::string title = "Gloamfen";
    std::string assetDir = GAME_ASSET_DIR;  // where look images are found
    Captions captions = Captions::Player;
    // Print "first frame presented" once the first frame is on the screen, and end (0).
    bool firstFrameOnly = false;
    // Called after each present (tests and benchmarks count them).
    std::function<void()> presented;
};

// Opens the window and runs the game on real time until the device asks to exit (its
// code) or the window is closed (0). Returns 1 with a message on stderr when no window
// could be opened, also when there is no display to open it on.
int runWindow(rt::Runtime& rt, platform::SdlDevice& device, const WindowOptions& options);

// True when SDL found no display and fell back to a driver that shows nothing, one that
// `asked` (the SDL_VIDEODRIVER setting, may be null) did not name.
bool invisibleDriver(const char* driver, const char* asked);

// The pieces of input mapping that need no window.
namespace input {

// How the stage lies on the window, each axis stretched by itself, top-left aligned: the
// scale the stage is drawn with (output pixels per stage unit) and how many output pixels
// one window unit spans (more than one on a high-density screen, where SDL gives pointer
// positions in window units). Presses are mapped back with the very numbers used to draw.
struct View {
    double drawX = 1, drawY = 1;
    double pixelX = 1, pixelY = 1;
    // From the renderer's output size and the window's size; a size not known yet keeps 1.
    static View of(int outW, int outH, int winW, int winH, double stageW, double stageH);
    rt::Point toStage(double x, double y) const { return {x * pixelX / drawX, y * pixelY / drawY}; }
    bool operator==(const View&) const = default;
};

// Whether the pointer at p shows the hand: the object under it, or one of its parents, is in
// button mode.
bool handAt(const rt::Stage& stage, rt::Point p);

// Held arrow keys as an accelerometer reading.
struct Arrows {
    bool left = false, right = false, up = false, down = false;
    static constexpr double kG = 0.6;
    bool any() const { return left || right || up || down; }
    platform::Tilt tilt() const {
        return {kG * ((right ? 1 : 0) - (left ? 1 : 0)), kG * ((down ? 1 : 0) - (up ? 1 : 0)), 0};
    }
};

}  // namespace input
}  // namespace app
