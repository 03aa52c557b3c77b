#pragma once

namespace platform {

// The one looping music track and a global stop.
class Sound {
public:
    virtual ~Sound() = default;
    // Plays the music from its beginning, looping endlessly.
    virtual void playMusic() = 0;
    virtual void stopAll() = 0;
    virtual bool musicPlaying() const = 0;
};

// Test double: records what was asked of it.
class FakeSound : public Sound {
public:
    void playMusic() override {
        playing = true;
        ++plays;
    }
    void stopAll() override {
        playing = false;
        ++stops;
    }
    bool musicPlaying() const override { return playing; }
    bool playing = false;
    int plays = 0;
    int stops = 0;
};

}  // namespace platform
