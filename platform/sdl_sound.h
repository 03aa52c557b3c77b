#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sound.h"

namespace platform {

// The music on SDL's own audio: the whole WAV in memory, fed to an audio device in a loop.
// With no audio device or no readable file it stays silent but keeps its state, so the game
// behaves the same with or without sound. The device is opened when first needed (the first
// playMusic() or question about it), not at launch: the first frame does not wait for it.
class SdlSound : public Sound {
public:
    explicit SdlSound(std::string musicPath);
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    void playMusic() override;
    void stopAll() override;
    bool musicPlaying() const override { return playing_; }

    bool audible() {
        open();
        return device_ != 0;
    }
    // The device is running the track (never while silent or stopped).
    bool sounding() const;
    // Why it is silent (empty when audible).
    const std::string& problem() {
        open();
        return problem_;
    }

    // Fills out[0..n) from the track, starting at byte pos and wrapping to its beginning at
    // the end; an empty track gives silence. Returns the position to go on from.
    static size_t loopInto(const uint8_t* track, size_t trackLen, size_t pos, uint8_t* out, size_t n, uint8_t silence);

private:
    struct Track;
    void open();

    std::string path_;
    std::string problem_;
    bool tried_ = false, audioInit_ = false;
    std::unique_ptr<Track> track_;
    uint32_t device_ = 0;  // SDL_AudioDeviceID
    bool playing_ = false;
};

}  // namespace platform
