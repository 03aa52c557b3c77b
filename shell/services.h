#pragma once
#include "platform/browser.h"
#include "platform/device.h"
#include "platform/sound.h"

namespace shell {

// The platform services the shell talks to; owned by whoever assembles the game.
struct Services {
    platform::Sound* sound = nullptr;
    platform::Device* device = nullptr;
    platform::Browser* browser = nullptr;
};

}  // namespace shell
