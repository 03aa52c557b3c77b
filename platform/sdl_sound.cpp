/*
 * Loops one WAV through an SDL audio device. The first call that needs sound loads the file and
 * opens the device; from then on SDL's audio thread pulls bytes through the callback while the
 * game thread only rewinds, pauses and resumes. The two threads share the track object, which must
 * outlive the device. Whether music was asked for is stored apart from whether a device exists.
 */
#include "platform/sdl_sound.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

// Shared with the audio thread; pos is only touched under the device lock.
struct SdlSound::Track {
    Uint8* data = nullptr;
    Uint32 len = 0;
    size_t pos = 0;
    Uint8 silence = 0;

    ~Track() {
        if (data) SDL_FreeWAV(data);
    }

    static void SDLCALL feed(void* user, Uint8* out, int n) {
        auto* t = static_cast<Track*>(user);
        // SDL holds the device lock during the callback, so this read and write of `pos` cannot
        // interleave with a rewind.
        t->pos = loopInto(t->data, t->len, t->pos, out, static_cast<size_t>(n), t->silence);
    }
};

// With a 10-byte track, pos 8 and n 5, it copies 2 bytes, wraps, copies 3 and returns 3. A request
// longer than the track goes round several times.
size_t SdlSound::loopInto(const uint8_t* track, size_t trackLen, size_t pos, uint8_t* out, size_t n, uint8_t silence) {
    if (!track || trackLen == 0) {
        std::memset(out, silence, n);
        return 0;
    }
    // Keeps the unsigned trackLen - pos below from wrapping round.
    if (pos >= trackLen) pos = 0;
    while (n > 0) {
        size_t part = std::min(n, trackLen - pos);
        std::memcpy(out, track + pos, part);
        out += part;
        n -= part;
        pos += part;
        if (pos == trackLen) pos = 0;
    }
    return pos;
}

SdlSound::SdlSound(std::string musicPath) : path_(std::move(musicPath)), track_(std::make_unique<Track>()) {}

void SdlSound::open() {
    if (tried_) return;
    // Set before trying, so a failure is reported once and not retried.
    tried_ = true;
    SDL_AudioSpec want;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem_ = std::string("no audio: ") + SDL_GetError();
    } else {
        audioInit_ = true;
        if (!SDL_LoadWAV(path_.c_str(), &want, &track_->data, &track_->len)) {
            problem_ = "music " + path_ + ": " + SDL_GetError();
        } else {
            // whole sample frames only, so the wrap lands on a frame
            Uint32 frame = (SDL_AUDIO_BITSIZE(want.format) / 8u) * want.channels;
            // 16-bit stereo has 4-byte frames, so 10 bytes are cut to 8.
            if (frame > 0) track_->len -= track_->len % frame;
            // SDL_LoadWAV has already filled in rate, format and channels.
            want.samples = 2048;
            want.callback = &Track::feed;
            want.userdata = track_.get();
            SDL_AudioSpec got;
            // no changes allowed: SDL converts the track's format to the device's
            device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
            if (device_ == 0) problem_ = std::string("no audio device: ") + SDL_GetError();
            else track_->silence = got.silence;
        }
    }
    if (!problem_.empty()) std::fprintf(stderr, "sound off (%s)\n", problem_.c_str());
}

SdlSound::~SdlSound() {
    // Closing first ends the callbacks, which still use the track freed next.
    if (device_) SDL_CloseAudioDevice(device_);
    track_.reset();
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::sounding() const { return device_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING; }

void SdlSound::playMusic() {
    // Set even if no device opens, so musicPlaying() answers the same without sound.
    playing_ = true;
    open();
    if (!device_) return;
    // always from the beginning
    SDL_LockAudioDevice(device_);
    // Unlocked, a callback under way could write its own position over this zero.
    track_->pos = 0;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
}

void SdlSound::stopAll() {
    playing_ = false;
    // Does not call open(): stopping before any music was played must not start audio.
    if (device_) SDL_PauseAudioDevice(device_, 1);
}

}  // namespace platform
