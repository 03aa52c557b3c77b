#include "platform/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

namespace platform {

SdlSound::SdlSound(std::string musicPath) : path_(std::move(musicPath)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem_ = std::string("no audio: ") + SDL_GetError();
    } else {
        audioInit_ = true;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
            problem_ = std::string("no audio device: ") + Mix_GetError();
        } else {
            mixerOpen_ = true;
            music_ = Mix_LoadMUS(path_.c_str());
            if (!music_) problem_ = "music " + path_ + ": " + Mix_GetError();
        }
    }
    if (!problem_.empty()) std::fprintf(stderr, "sound off (%s)\n", problem_.c_str());
}

SdlSound::~SdlSound() {
    if (mixerOpen_) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
    }
    if (music_) Mix_FreeMusic(music_);
    if (mixerOpen_) Mix_CloseAudio();
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::playMusic() {
    playing_ = true;
    if (!music_) return;
    // always from the beginning
    Mix_HaltMusic();
    if (Mix_PlayMusic(music_, -1) != 0) std::fprintf(stderr, "music: %s\n", Mix_GetError());
}

void SdlSound::stopAll() {
    playing_ = false;
    if (!mixerOpen_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
}

}  // namespace platform
