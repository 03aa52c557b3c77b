#pragma once
#include <string>

#include "platform/sound.h"

typedef struct _Mix_Music Mix_Music;

namespace platform {

// SDL_mixer music. With no audio device or no readable file it stays silent but keeps
// its state, so the game behaves the same with or without sound.
class SdlSound : public Sound {
public:
    explicit SdlSound(std::string musicPath);
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    void playMusic() override;
    void stopAll() override;
    bool musicPlaying() const override { return playing_; }

    bool audible() const { return music_ != nullptr; }
    // Why it is silent (empty when audible).
    const std::string& problem() const { return problem_; }

private:
    std::string path_;
    std::string problem_;
    bool audioInit_ = false, mixerOpen_ = false;
    Mix_Music* music_ = nullptr;
    bool playing_ = false;
};

}  // namespace platform
