#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/browser.h"
#include "platform/device.h"
#include "platform/fetch.h"
#include "platform/package.h"
#include "platform/sound.h"
#include "platform/store.h"
#include "shell/game.h"
#include "shell/remote.h"

namespace play {

// The whole game on virtual time with test doubles, driven by instance names through
// hit testing, as a finger would.
class Harness {
public:
    struct Options {
        std::string assetDir = GAME_ASSET_DIR;
        shell::Settings settings = shell::Settings::defaults();
        std::function<void(rt::Registry&)> registerMore;
        // Faults in our own data; tests make them failures, scripts log them.
        std::function<void(const std::string&)> onFault;
        // Where the stored record lives; empty keeps it in memory.
        std::string dataDir;
        // Draw our house ads above the game (as the desktop game does) instead of recording them.
        bool houseAds = false;
        // Fetch level packages over the network (libcurl) instead of through `fetch`.
        bool realFetch = false;
        // With realFetch, virtual time does not pass a fetch in flight (scripted play): a
        // request returns once its result is on its way to the loop, so the result arrives
        // at the virtual time it was asked for, however long the network takes (at most the
        // fetch's own time limit).
        bool fetchHoldsTime = false;
        platform::FetchLimits fetchLimits;
        // The key packages are checked against; unset: the build's key.
        std::optional<platform::PublicKey> packageKey;
        // Displayed frames a second of virtual time.
        int fps = 30;
    };
    Harness();
    explicit Harness(Options o);
    ~Harness();

    platform::FakeSound sound;
    platform::FakeDevice device;
    platform::FakeBrowser browser;
    platform::FakeAds ads;
    std::unique_ptr<platform::Store> store;
    std::unique_ptr<platform::HouseAds> houseAds;
    platform::FakeFetch fetch;
    std::unique_ptr<platform::CurlFetch> curl;
    std::unique_ptr<platform::Fetch> heldCurl;

    shell::Game& game() { return *game_; }
    rt::Runtime& rt() { return game_->runtime(); }
    shell::Mainclass& root() { return game_->root(); }

    void frames(int n) { rt().loop.frames(n); }
    void wait(double ms) { rt().loop.advance(ms); }
    // Runs what is due now (work deferred to the next turn).
    void settle() { rt().loop.advance(0); }

    // Topmost shown object whose dotted path ends with `name` (nullptr if none).
    rt::ObjPtr findShown(const std::string& name) const;
    // Where a finger would press that object: the centre of its bounds, which must be on
    // the stage and where hit testing reaches the object (or one of its children). False
    // with the reason otherwise.
    bool pressPoint(const std::string& name, rt::Point& at, std::string* err = nullptr) const;
    // Pointer down and up at that point, through hit testing; nothing happens when there
    // is no such point.
    bool tap(const std::string& name, std::string* err = nullptr);
    bool down(const std::string& name, std::string* err = nullptr);
    void up();
    void move(double x, double y);
    // Run after every move the harness makes (a benchmark paces a drag's moves into frames).
    std::function<void()> afterMove;
    // The pointer moved to a point in a straight line of small moves, as a mouse makes them
    // (none longer than kGlideStep on either axis).
    static constexpr double kGlideStep = 4;
    void glide(double x, double y);
    // Pointer down on the object, glided to the point, and up.
    bool drag(const std::string& name, double x, double y, std::string* err = nullptr);
    // A drag from a point: pressed there, moved to (x, y) in small steps, released.
    void dragFrom(rt::Point at, double x, double y);
    void tapAt(double x, double y);

    void backKey() { device.emit(platform::Device::Event::BackKey); }
    void tilt(double x, double y, double z) { device.emitTilt({x, y, z}); }
    void activate() { device.emit(platform::Device::Event::Activate); }
    void deactivate() { device.emit(platform::Device::Event::Deactivate); }

    std::string screen() const;
    // Label of the current level scene's frame (empty without a scene).
    std::string view() const;
    nlohmann::json dump() const;

    // From launch to the title screen.
    void toTitle();

    // The game's own random draws (the tile shuffles) follow `seed` from now on, as they do in
    // a monkey run of that seed; the harness puts the source it found back when it goes.
    void seed(uint64_t seed);
    static std::function<double()> gameDraws(uint64_t seed);

    std::vector<std::string> faults;

    shell::RemoteLevels& remote() { return *remote_; }

private:
    std::unique_ptr<shell::Game> game_;
    std::unique_ptr<shell::RemoteLevels> remote_;
    std::optional<std::function<double()>> unseeded_;
};

}  // namespace play
