#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/window.h"
#include "platform/sdl_device.h"
#include "runtime/runtime.h"

namespace {

TEST(Input, PressesMapWithTheScaleTheStageIsDrawnWith) {
    struct Case {
        const char* what;
        int outW, outH, winW, winH;
        double x, y;  // window units
        double sx, sy;
    } cases[] = {
        {"same size", 1180, 680, 1180, 680, 590, 340, 590, 340},
        {"twice as wide: x halves only", 2360, 680, 2360, 680, 1180, 340, 590, 340},
        {"narrow and tall", 590, 1360, 590, 1360, 100, 100, 200, 50},
        {"full screen, far corner", 1920, 1080, 1920, 1080, 1920, 1080, 1180, 680},
        {"high density: twice the pixels of the window units", 2360, 1360, 1180, 680, 590, 340, 590, 340},
        {"no output size yet: unchanged", 0, 0, 1180, 680, 10, 10, 10, 10},
    };
    for (const Case& c : cases) {
        auto v = app::input::View::of(c.outW, c.outH, c.winW, c.winH, 1180, 680);
        rt::Point p = v.toStage(c.x, c.y);
        EXPECT_DOUBLE_EQ(p.x, c.sx) << c.what;
        EXPECT_DOUBLE_EQ(p.y, c.sy) << c.what;
        // and the stage point is drawn where the window point is
        if (c.outW > 0) {
            EXPECT_NEAR(p.x * v.drawX / v.pixelX, c.x, 1e-9) << c.what;
            EXPECT_NEAR(p.y * v.drawY / v.pixelY, c.y, 1e-9) << c.what;
        }
    }
}

TEST(Input, ArrowKeysReadAsTilt) {
    struct Case {
        app::input::Arrows keys;
        double x, y;
    } cases[] = {
        {{}, 0, 0},
        {{true, false, false, false}, -0.6, 0},
        {{false, true, false, false}, 0.6, 0},
        {{false, false, true, false}, 0, -0.6},
        {{false, false, false, true}, 0, 0.6},
        {{true, true, false, true}, 0, 0.6},  // opposite keys cancel
    };
    for (const Case& c : cases) {
        platform::Tilt t = c.keys.tilt();
        EXPECT_DOUBLE_EQ(t.x, c.x);
        EXPECT_DOUBLE_EQ(t.y, c.y);
    }
}

TEST(NoDisplay, OnlyAnUnaskedInvisibleDriverCounts) {
    struct Case {
        const char* driver;
        const char* asked;
        bool invisible;
    } cases[] = {
        {"x11", nullptr, false},      {"wayland", "wayland", false},     {"KMSDRM", nullptr, false},
        {"offscreen", nullptr, true}, {"dummy", nullptr, true},          {"offscreen", "x11", true},
        {"dummy", "dummy", false},    {"offscreen", "OFFSCREEN", false}, {nullptr, nullptr, true},  // no driver at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::invisibleDriver(c.driver, c.asked), c.invisible)
            << (c.driver ? c.driver : "null") << " asked " << (c.asked ? c.asked : "null");
}

// Puts an environment variable back as it was.
struct EnvRestore {
    std::string name;
    std::optional<std::string> old;
    explicit EnvRestore(const char* n) : name(n) {
        if (const char* v = std::getenv(n)) old = v;
        ::unsetenv(n);
    }
    ~EnvRestore() {
        if (old) ::setenv(name.c_str(), old->c_str(), 1);
    }
};

TEST(NoDisplay, TheWindowSaysSoAndFails) {
    EnvRestore display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    bool invisible = app::invisibleDriver(SDL_GetCurrentVideoDriver(), nullptr);
    std::string found = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!invisible) GTEST_SKIP() << "this machine has a display without DISPLAY: " << found;

    rt::Runtime rt(30, 1180, 680);
    platform::SdlDevice dev;
    rt.loop.delay(2000, [&] { dev.exitApp(99); });  // never hang
    app::WindowOptions wo;
    wo.windowed = true;
    testing::internal::CaptureStderr();
    int code = app::runWindow(rt, dev, wo);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(said.find("no display"), std::string::npos) << said;
}

SDL_Event keyEvent(Uint32 type, SDL_Scancode sc) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    return e;
}

SDL_Event buttonEvent(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// A red square from (100, 100) to (200, 200) on the stage.
std::shared_ptr<rt::DisplayObject> addSpot(rt::Runtime& rt) {
    auto spot = std::make_shared<rt::DisplayObject>();
    rt::Look l;
    l.shape = rt::Look::Shape::Rect;
    l.box = {100, 100, 100, 100};
    l.fill = 0xff0000;
    spot->setLook(l);
    rt.stage.root()->addChild(spot);
    return spot;
}

// A real window on SDL's dummy video driver (no display): events pushed into SDL's queue
// reach the stage and the device, and the device's exit ends the loop with its code.
TEST(RunWindow, EventsReachTheGameAndExitEndsTheLoop) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    rt::Runtime rt(30, 1180, 680);
    rt.onFault = [](const std::string& m) { ADD_FAILURE() << m; };
    platform::SdlDevice dev;
    std::vector<std::string> log;

    auto spot = addSpot(rt);
    for (rt::Ev ev : {rt::Ev::Down, rt::Ev::Up, rt::Ev::Click})
        spot->on(ev, "t", [&log, ev](rt::Event& e) {
            log.push_back(std::string(rt::evName(ev)) + " " + std::to_string(int(e.stage.x)) + "," +
                          std::to_string(int(e.stage.y)));
        });
    dev.onTilt("t", [&](const platform::Tilt& t) { log.push_back("tilt " + std::to_string(t.x)); });
    dev.on(platform::Device::Event::BackKey, "t", [&] {
        log.push_back("back");
        dev.exitApp(7);
    });
    // once the window is up, feed it input
    rt.loop.delay(50, [] {
        SDL_Event evs[] = {
            buttonEvent(SDL_MOUSEBUTTONDOWN, 150, 160),
            buttonEvent(SDL_MOUSEBUTTONUP, 150, 160),
            buttonEvent(SDL_MOUSEBUTTONDOWN, 150, 160, SDL_BUTTON_RIGHT),
            keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT),
            keyEvent(SDL_KEYUP, SDL_SCANCODE_RIGHT),
            keyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE),
        };
        for (auto& e : evs) SDL_PushEvent(&e);
    });
    rt.loop.delay(10000, [&] { dev.exitApp(99); });  // never hang

    app::WindowOptions wo;
    wo.windowed = true;
    int code = app::runWindow(rt, dev, wo);
    EXPECT_EQ(code, 7);
    std::vector<std::string> want = {"down 150,160",  "up 150,160",    "click 150,160",
                                     "tilt 0.600000", "tilt 0.000000", "back"};
    // a held key also reads once per displayed frame; keep the changes only
    std::vector<std::string> got;
    for (auto& s : log)
        if (got.empty() || got.back() != s) got.push_back(s);
    EXPECT_EQ(got, want);
}

SDL_Event motionEvent(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// A mouse reports far more often than frames are shown: motion events that arrive one by one
// while the loop waits for its next frame move the dragged spot at once, and the window
// presents the result once per displayed frame, never once per event.
TEST(RunWindow, MotionEventsBetweenFramesArePresentedOncePerFrame) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    rt::Runtime rt(30, 1180, 680);
    rt.onFault = [](const std::string& m) { ADD_FAILURE() << m; };
    platform::SdlDevice dev;
    auto spot = addSpot(rt);
    spot->on(rt::Ev::Down, "t", [&](rt::Event&) { spot->startDrag(); });
    int moves = 0;
    rt.stage.root()->on(rt::Ev::Move, "t", [&](rt::Event&) { ++moves; });

    constexpr int kMoves = 100;
    std::vector<int64_t> presentedIn;  // the frame of each present
    std::atomic<bool> go{false}, fed{false};
    int64_t fedFrom = 0, fedUntil = 0;
    rt.loop.delay(100, [] {
        SDL_Event down = buttonEvent(SDL_MOUSEBUTTONDOWN, 150, 150);
        SDL_PushEvent(&down);
    });
    // right after a frame, the feeder starts; the loop notes the frame it ends in
    rt.loop.onFrame([&] {
        if (rt.loop.frameCount() == 10) {
            fedFrom = rt.loop.frameCount();
            go = true;
        }
        if (fed && !fedUntil) fedUntil = rt.loop.frameCount();
        if (fedUntil && rt.loop.frameCount() == fedUntil + 3) dev.exitApp(0);
    });
    rt.loop.delay(10000, [&] { dev.exitApp(99); });  // never hang
    std::thread feeder([&] {
        while (!go) std::this_thread::sleep_for(std::chrono::microseconds(200));
        for (int i = 1; i <= kMoves; ++i) {
            SDL_Event m = motionEvent(150 + i, 150);
            SDL_PushEvent(&m);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        fed = true;
    });

    app::WindowOptions wo;
    wo.windowed = true;
    wo.presented = [&] { presentedIn.push_back(rt.loop.frameCount()); };
    int code = app::runWindow(rt, dev, wo);
    go = true;
    feeder.join();
    ASSERT_EQ(code, 0);
    EXPECT_EQ(moves, kMoves);
    EXPECT_EQ(spot->x(), kMoves) << "the last move is where the spot stays";
    // after the window's first frames, no displayed frame is presented twice
    std::vector<int64_t> during;
    for (int64_t f : presentedIn)
        if (f >= fedFrom) during.push_back(f);
    ASSERT_FALSE(during.empty());
    EXPECT_TRUE(std::adjacent_find(during.begin(), during.end()) == during.end()) << "two presents in one frame";
    // the moves, fed within one frame or spread over a few, show in as many presents
    EXPECT_LE(static_cast<int64_t>(during.size()), fedUntil - fedFrom + 1);
}

TEST(RunWindow, FirstFrameOnlyEndsOnceAFrameIsShown) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    rt::Runtime rt(30, 1180, 680);
    platform::SdlDevice dev;
    rt.loop.delay(5000, [&] { dev.exitApp(99); });
    app::WindowOptions wo;
    wo.windowed = true;
    wo.firstFrameOnly = true;
    testing::internal::CaptureStdout();
    int code = app::runWindow(rt, dev, wo);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "first frame presented\n");
    EXPECT_EQ(code, 0);
    EXPECT_LT(rt.loop.nowUs(), 1000000) << "it did not wait for anything else";
}

// The window grows without a size event reaching the game (as full screen does with no
// window manager): a press still lands where the stage is drawn.
TEST(RunWindow, PressesFollowTheDrawnSizeWhenTheWindowChangesUnannounced) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    rt::Runtime rt(30, 1180, 680);
    platform::SdlDevice dev;
    std::vector<std::string> log;
    auto spot = addSpot(rt);
    spot->on(rt::Ev::Down, "t", [&log](rt::Event& e) {
        log.push_back("down " + std::to_string(int(e.stage.x)) + "," + std::to_string(int(e.stage.y)));
    });
    rt.loop.delay(50, [&] {
        ASSERT_NE(dev.window(), nullptr);
        SDL_SetWindowSize(dev.window(), 2360, 1360);
        SDL_FlushEvent(SDL_WINDOWEVENT);  // the size events never arrive
        SDL_Event down = buttonEvent(SDL_MOUSEBUTTONDOWN, 300, 320);
        SDL_PushEvent(&down);
    });
    Uint32 drawn = 0;
    rt.loop.delay(200, [&] {
        // what the window shows at that point
        SDL_Surface* s = SDL_GetWindowSurface(dev.window());
        if (s && s->w > 300 && s->h > 320) {
            Uint32 v = 0;
            std::memcpy(&v, static_cast<Uint8*>(s->pixels) + 320 * s->pitch + 300 * s->format->BytesPerPixel,
                        s->format->BytesPerPixel);
            Uint8 r, g, b;
            SDL_GetRGB(v, s->format, &r, &g, &b);
            drawn = (Uint32(r) << 16) | (Uint32(g) << 8) | b;
        }
        dev.exitApp(0);
    });
    rt.loop.delay(10000, [&] { dev.exitApp(99); });
    app::WindowOptions wo;
    wo.windowed = true;
    EXPECT_EQ(app::runWindow(rt, dev, wo), 0);
    EXPECT_EQ(log, std::vector<std::string>{"down 150,160"});
    EXPECT_EQ(drawn, 0xff0000u) << "the spot is drawn under the press";
}

}  // namespace
