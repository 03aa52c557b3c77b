// The tilt opener in the desktop window: the arrow keys are the device's tilt there.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/window.h"
#include "platform/ads.h"
#include "platform/browser.h"
#include "platform/sound.h"
#include "platform/store.h"
#include "shell/game.h"
#include "tests/minigames/kinds_fixture.h"

namespace {

// The event is zeroed first, so only the type, the state and the scancode carry meaning; the key
// symbol stays unset.
SDL_Event keyEvent(Uint32 type, SDL_Scancode sc) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    return e;
}

TEST(Window, TheArrowKeysOpenThePouch) {
    // The hint must be set before SDL's video starts; the dummy driver then lets the window run on
    // a machine with no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    platform::SdlDevice device;
    platform::FakeSound sound;
    platform::FakeBrowser browser;
    platform::MemoryStore store;
    platform::FakeAds ads;
    shell::Game game({&sound, &device, &browser, &store, &ads}, shell::Settings::defaults(),
                     [](rt::Registry& r) { kinds::registerScene(r); });
    rt::Runtime& rt = game.runtime();
    // A runtime fault is turned into a test failure here, so it cannot pass unnoticed while the
    // window loop runs.
    rt.onFault = [](const std::string& m) { ADD_FAILURE() << "fault: " << m; };
    rt.library.loadFile(kinds::layoutFile());
    game.playAs(2, "kinds");
    game.root().lev = 2;
    game.root().gotoAndStop("addlevel");
    rt.loop.frames(1);
    kinds::Scene* scene = kinds::Scene::current();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->strip().addinventory(5));
    scene->selection().select(5);  // its panel slides in
    rt.loop.advance(500);
    rt::Point loosen = levels::resolve(*scene, "pan2_mc.bag.hity8")->stageBounds().centre();
    rt.stage.pointerDown(loosen);
    rt.stage.pointerUp(loosen);
    auto bag = std::dynamic_pointer_cast<rt::Clip>(levels::resolve(*scene, "pan2_mc.bag"));
    ASSERT_TRUE(bag);
    // The pouch has to be armed before the loop starts, as the key press is the only tilt this
    // test sends.
    ASSERT_EQ(bag->currentFrame(), 2);

    // The delay runs on the game's own loop, so the keys arrive once runWindow is pumping events.
    // SDL copies a pushed event, which is why locals will do.
    rt.loop.delay(50, [] {
        SDL_Event down = keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT), up = keyEvent(SDL_KEYUP, SDL_SCANCODE_LEFT);
        SDL_PushEvent(&down);
        SDL_PushEvent(&up);
    });
    // Leaving at 1300 ms gives the turn 1250 ms after the key press, more than the 1000 it takes.
    // The later exit uses code 99, so a run that misses this one fails the comparison with 0.
    rt.loop.delay(1300, [&] { device.exitApp(0); });
    rt.loop.delay(10000, [&] { device.exitApp(99); });  // never hang
    app::WindowOptions wo;
    wo.windowed = true;
    EXPECT_EQ(app::runWindow(rt, device, wo), 0);
    EXPECT_TRUE(scene->flagSet("accVar"));
    EXPECT_EQ(bag->currentFrame(), 3);
    EXPECT_TRUE(scene->flagSet("open", 26));
}

}  // namespace
