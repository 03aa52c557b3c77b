#pragma once
#include "platform/ads.h"
#include "platform/browser.h"
#include "platform/device.h"
#include "platform/sound.h"
#include "platform/store.h"

namespace shell {

// The platform services the shell talks to; owned by whoever assembles the game.
struct Services {
    platform::Sound* sound = nullptr;
    platform::Device* device = nullptr;
    platform::Browser* browser = nullptr;
    platform::Store* store = nullptr;
    platform::Ads* ads = nullptr;
};

}  // namespace shell
