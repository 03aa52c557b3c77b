/*
 * Runs the game in an SDL window on real time. A pass of the loop takes the waiting events, turns
 * them into pointer calls on the stage and events or tilt on the device, advances the game's
 * clock, draws if the redraw gate says so, and sleeps until the next frame. One View serves both
 * to draw the stage and to map the mouse back onto it, so a change of size is applied before a
 * press is placed. The video subsystem is started before the session and outlives it.
 */
#include "app/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/render.h"

namespace app {

namespace input {

// With an output of 1600x1200, a window of 800x600 and a stage of 400x300, drawX is 4 and pixelX
// is 2, so a mouse at window x 100 lands on stage x 100 * 2 / 4 = 50.
View View::of(int outW, int outH, int winW, int winH, double stageW, double stageH) {
    View v;
    if (outW > 0 && outH > 0 && stageW > 0 && stageH > 0) {
        v.drawX = outW / stageW;
        v.drawY = outH / stageH;
        if (winW > 0 && winH > 0) {
            v.pixelX = static_cast<double>(outW) / winW;
            v.pixelY = static_cast<double>(outH) / winH;
        }
    }
    return v;
}

bool handAt(const rt::Stage& stage, rt::Point p) {
    rt::ObjPtr o = stage.hitTest(p);
    // Climbs from the object hit to the root; with nothing hit the loop does not run and the
    // answer is false.
    for (const rt::DisplayObject* q = o.get(); q; q = q->parent())
        if (q->buttonMode()) return true;
    return false;
}

}  // namespace input

bool invisibleDriver(const char* driver, const char* asked) {
    if (!driver) return true;
    std::string d = driver;
    if (d != "offscreen" && d != "dummy") return false;
    // "dummy" with nothing asked counts as a fallback; "dummy" when "Dummy" was asked for is a
    // choice and passes.
    return !asked || SDL_strcasecmp(asked, driver) != 0;
}

namespace {

// Real time is not caught up by more than this after a stall (a suspended machine, a
// window being dragged): the game carries on from where it was instead of racing.
constexpr int64_t kMaxCatchUpUs = 250000;

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct CursorDeleter {
    void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
};

// One run of the window. The runtime and the device are held by reference and must outlive it.
class Session {
public:
    Session(rt::Runtime& rt, platform::SdlDevice& dev) : rt_(rt), dev_(dev) {}

    int run(const WindowOptions& opt);

private:
    void handle(const SDL_Event& ev);
    void window(const SDL_WindowEvent& e);
    void key(const SDL_KeyboardEvent& e, bool down);
    rt::Point mouse(int x, int y);
    bool refreshView();
    void pointerShape(rt::Point p);
    void setActive(bool on);
    void releaseArrows();
    void present();
    int64_t realUs() const;
    std::function<void()> presented_;

    rt::Runtime& rt_;
    platform::SdlDevice& dev_;
    std::string assetDir_;
    Captions captions_ = Captions::Player;
    // The order of these members matters: they are destroyed in reverse, so the painter with its
    // textures goes before the renderer, and the renderer before the window.
    std::unique_ptr<SDL_Window, WindowDeleter> win_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> ren_;
    std::unique_ptr<SDL_Cursor, CursorDeleter> hand_, arrow_;
    // Which of the two cursors was set last, so that SDL is called on a change and not on each
    // mouse move.
    bool handShown_ = false;
    std::optional<Renderer> painter_;
    RedrawGate gate_;
    input::Arrows arrows_;
    input::View view_;
    // Makes the first refreshView apply its scale even when the result equals a default View.
    bool viewKnown_ = false;
    bool active_ = true, quit_ = false;
    bool fingerDown_ = false;
    // Has a meaning only while fingerDown_ is true.
    SDL_FingerID finger_ = 0;
    Uint64 start_ = 0, freq_ = 1;
    // The loop's time at the moment start_ was read, lowered later by the length of any stall that
    // is skipped.
    int64_t base_ = 0;
};

int64_t Session::realUs() const {
    Uint64 d = SDL_GetPerformanceCounter() - start_;
    // Whole seconds and the remainder are converted apart, because ticks times 1,000,000 would
    // overflow 64 bits after about five hours of a 1 GHz counter. At that rate 2,500,000,000 ticks
    // give 2,000,000 + 500,000 us.
    return base_ + static_cast<int64_t>(d / freq_ * 1000000 + (d % freq_) * 1000000 / freq_);
}

void Session::setActive(bool on) {
    // Losing the focus and then going to the background both arrive here; the device hears of one
    // Deactivate.
    if (on == active_) return;
    active_ = on;
    dev_.emit(on ? platform::Device::Event::Activate : platform::Device::Event::Deactivate);
}

void Session::releaseArrows() {
    if (!arrows_.any()) return;
    // Cleared before the tilt is read, so the device gets a level reading. The key releases may go
    // to another window and would not be seen here.
    arrows_ = {};
    dev_.emitTilt(arrows_.tilt());
}

void Session::pointerShape(rt::Point p) {
    if (!hand_ || !arrow_) return;
    bool hand = input::handAt(rt_.stage, p);
    if (hand == handShown_) return;
    handShown_ = hand;
    SDL_SetCursor(hand ? hand_.get() : arrow_.get());
}

void Session::window(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            refreshView();
            // Forced even when the size is the same, since an uncovered or restored window may
            // have lost its picture.
            gate_.force();
            break;
        case SDL_WINDOWEVENT_LEAVE: rt_.stage.pointerCancel(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            rt_.stage.pointerCancel();
            // Later motion and release of that finger are then ignored until a new touch begins.
            fingerDown_ = false;
            releaseArrows();
            // Comes last, so the level tilt reaches the device before the Deactivate.
            setActive(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: setActive(true); break;
        default: break;
    }
}

void Session::key(const SDL_KeyboardEvent& e, bool down) {
    SDL_Scancode sc = e.keysym.scancode;
    // A held key's repeats and its release fail this test and fall out through the switch's
    // default, so one press gives one BackKey.
    if (down && !e.repeat && (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK)) {
        dev_.emit(platform::Device::Event::BackKey);
        return;
    }
    bool* held = nullptr;
    switch (sc) {
        case SDL_SCANCODE_LEFT: held = &arrows_.left; break;
        case SDL_SCANCODE_RIGHT: held = &arrows_.right; break;
        case SDL_SCANCODE_UP: held = &arrows_.up; break;
        case SDL_SCANCODE_DOWN: held = &arrows_.down; break;
        default: return;
    }
    // Key repeat changes nothing and emits nothing. Opposite keys held together cancel out: 0.6 *
    // (1 - 1) = 0.
    if (*held == down) return;
    *held = down;
    dev_.emitTilt(arrows_.tilt());
}

void Session::handle(const SDL_Event& ev) {
    switch (ev.type) {
        // The flag is acted on in run, once the event loop has stopped.
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT: window(ev.window); break;
        case SDL_APP_WILLENTERBACKGROUND:
            rt_.stage.pointerCancel();
            releaseArrows();
            setActive(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setActive(true);
            gate_.force();
            break;
        case SDL_RENDER_TARGETS_RESET: gate_.force(); break;
        case SDL_RENDER_DEVICE_RESET:
            // every texture is gone: start the caches afresh
            painter_.reset();
            painter_.emplace(ren_.get(), GAME_FONT_PATH, assetDir_, captions_);
            gate_.force();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: key(ev.key, ev.type == SDL_KEYDOWN); break;
        case SDL_SENSORUPDATE: dev_.sensorUpdate(ev.sensor.which, ev.sensor.data); break;
        // touches arrive as finger events; the mouse events SDL makes from them are skipped
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            rt::Point p = mouse(ev.motion.x, ev.motion.y);
            rt_.stage.pointerMove(p);
            pointerShape(p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            rt::Point p = mouse(ev.button.x, ev.button.y);
            if (ev.type == SDL_MOUSEBUTTONDOWN) rt_.stage.pointerDown(p);
            else rt_.stage.pointerUp(p);
            // The press or release may have changed what lies under the pointer, so the shape is
            // looked up again.
            pointerShape(p);
            break;
        }
        case SDL_FINGERDOWN:
            if (fingerDown_) break;  // one primary pointer
            fingerDown_ = true;
            finger_ = ev.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window, and the stage fills the
            // window, so no View is needed: 0.5 on a stage 800 wide is 400.
            rt_.stage.pointerDown({ev.tfinger.x * rt_.stage.width(), ev.tfinger.y * rt_.stage.height()});
            break;
        case SDL_FINGERMOTION:
            if (!fingerDown_ || ev.tfinger.fingerId != finger_) break;
            rt_.stage.pointerMove({ev.tfinger.x * rt_.stage.width(), ev.tfinger.y * rt_.stage.height()});
            break;
        case SDL_FINGERUP:
            // A second finger put down during a touch stays ignored even after the first lifts; it
            // has to press again.
            if (!fingerDown_ || ev.tfinger.fingerId != finger_) break;
            fingerDown_ = false;
            rt_.stage.pointerUp({ev.tfinger.x * rt_.stage.width(), ev.tfinger.y * rt_.stage.height()});
            break;
        default: break;
    }
}

// Reads the sizes afresh: a window can change size without telling (full screen with no
// window manager). True when the view changed; the next frame is then drawn with it.
bool Session::refreshView() {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    // A failed query counts as a size of 0, for which View::of keeps the scale at 1.
    if (SDL_GetRendererOutputSize(ren_.get(), &ow, &oh) != 0) ow = oh = 0;
    SDL_GetWindowSize(win_.get(), &ww, &wh);
    input::View v = input::View::of(ow, oh, ww, wh, rt_.stage.width(), rt_.stage.height());
    if (viewKnown_ && v == view_) return false;
    view_ = v;
    viewKnown_ = true;
    SDL_RenderSetScale(ren_.get(), static_cast<float>(v.drawX), static_cast<float>(v.drawY));
    SDL_RenderSetViewport(ren_.get(), nullptr);  // the whole output, at that scale
    gate_.force();
    return true;
}

// A pointer position in window units on the stage. Should the size have changed unseen,
// the stage is drawn anew first, so the press lands on what is shown.
rt::Point Session::mouse(int x, int y) {
    if (refreshView()) present();
    return view_.toStage(x, y);
}

void Session::present() {
    refreshView();
    // Read before drawing, so that a change made during the draw is not recorded as already shown.
    uint64_t version = rt::displayVersion();
    painter_->draw(rt_.stage);
    SDL_RenderPresent(ren_.get());
    gate_.drawn(version, rt_.loop.frameCount());
    if (presented_) presented_();
}

int Session::run(const WindowOptions& opt) {
    // Lets the click that gives the window its focus also reach the game as a press.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Android's back button then arrives as the AC_BACK key handled in key(), instead of leaving
    // the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The limits apply to the window, not the stage: a stage 32 wide gets a window of 64 and is
    // stretched to fill it.
    int w = std::clamp(static_cast<int>(rt_.stage.width()), 64, 8192);
    int h = std::clamp(static_cast<int>(rt_.stage.height()), 64, 8192);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!opt.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    win_.reset(SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags));
    if (!win_) {
        std::fprintf(stderr, "window: %s\n", SDL_GetError());
        return 1;
    }
    ren_.reset(SDL_CreateRenderer(win_.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!ren_) ren_.reset(SDL_CreateRenderer(win_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!ren_) {
        std::fprintf(stderr, "renderer: %s\n", SDL_GetError());
        return 1;
    }
    hand_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND));
    arrow_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));
    refreshView();
    // Copied into members because a device reset in handle() has to build the painter again.
    assetDir_ = opt.assetDir;
    captions_ = opt.captions;
    presented_ = opt.presented;
    painter_.emplace(ren_.get(), GAME_FONT_PATH, assetDir_, captions_);
    dev_.attachWindow(win_.get(), !opt.windowed);
    // Detaches on each return below, while the window still exists: locals of run are destroyed
    // before the session's members.
    struct Detach {
        platform::SdlDevice& d;
        ~Detach() { d.attachWindow(nullptr, true); }
    } detach{dev_};

    // At least 1, as realUs divides by it.
    freq_ = std::max<Uint64>(SDL_GetPerformanceFrequency(), 1);
    start_ = SDL_GetPerformanceCounter();
    // Starts real time level with the loop's clock, so a loop that has already run is not taken
    // for one that lags.
    base_ = rt_.loop.nowUs();
    gate_.force();

    SDL_Event ev;
    for (;;) {
        // the system's events are read once a frame (each read costs far more than handling
        // a mouse report), then taken one by one
        SDL_PumpEvents();
        while (!quit_ && !dev_.exitRequested() &&
               SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            handle(ev);
        // Tested before quit_, so the device's exit code wins when both are set.
        if (dev_.exitRequested()) return dev_.exitCode();
        if (quit_) return 0;

        int64_t now = realUs();
        if (now - rt_.loop.nowUs() > kMaxCatchUpUs) {
            // After a stall of 5 s the lag is 5,000,000 us: base_ drops by 4,750,000 and the loop
            // advances 250,000. Lowering base_ keeps the skipped time from coming back on the next
            // pass.
            base_ -= now - rt_.loop.nowUs() - kMaxCatchUpUs;
            now = rt_.loop.nowUs() + kMaxCatchUpUs;
        }
        int64_t frame = rt_.loop.frameCount();
        rt_.loop.advanceTo(now);
        // a held key reads like a sensor: once per displayed frame
        if (arrows_.any() && rt_.loop.frameCount() != frame) dev_.emitTilt(arrows_.tilt());
        // Game code run by the advance or the tilt may have asked to exit; no further frame is
        // drawn then.
        if (dev_.exitRequested()) return dev_.exitCode();

        // at most one present per displayed frame
        if (gate_.due(rt_.loop.frameCount())) {
            present();
            if (opt.firstFrameOnly) {
                std::puts("first frame presented");
                // Flushed at once so a program timing the launch through a pipe sees the line
                // without delay.
                std::fflush(stdout);
                return 0;
            }
        }

        // Sleep until the next displayed frame. Input that arrives meanwhile waits for it: a
        // mouse reports up to a thousand times a second, and waking for each report costs the
        // battery more than the game's whole work on it.
        int64_t wait = rt_.loop.nextFrameTimeUs() - realUs();
        // Rounded up to whole milliseconds, 16,200 us to 17, since rounding down would wake the
        // loop before the frame is due. One sleep lasts at most a second.
        if (wait > 0) SDL_Delay(static_cast<Uint32>(std::min<int64_t>((wait + 999) / 1000, 1000)));
    }
}

}  // namespace

int runWindow(rt::Runtime& rt, platform::SdlDevice& device, const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "video: %s\n", SDL_GetError());
        return 1;
    }
    // Declared after the start has succeeded and before the session, so it also covers the early
    // return below and runs after the window and renderer are destroyed.
    struct Quit {
        ~Quit() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
    } quit;
    // SDL reports success even with a driver that shows nothing, so the driver in use has to be
    // checked separately.
    if (invisibleDriver(SDL_GetCurrentVideoDriver(), SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        std::fprintf(stderr,
                     "gloamfen: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset or "
                     "unreachable); play a script without one: --headless --script FILE\n");
        return 1;
    }
    Session s(rt, device);
    return s.run(options);
}

}  // namespace app
