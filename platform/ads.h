#pragma once
#include <string>
#include <vector>

#include "runtime/display.h"

namespace platform {

// The ad network client: a banner, and interstitial and video units that are either ready
// (then shown) or asked for into the cache. Nothing waits for an advertisement.
class Ads {
public:
    virtual ~Ads() = default;
    virtual void showBanner(const std::string& unit, double w, double h, double x, double y) = 0;
    virtual bool interstitialReady() = 0;
    virtual void showInterstitial() = 0;
    virtual void cacheInterstitial(const std::string& unit) = 0;
    virtual bool videoReady() = 0;
    virtual void showVideo() = 0;
    virtual void cacheVideo(const std::string& unit) = 0;
    // Closes the interstitial or video that covers the screen, as the device's back key
    // does; false when none does.
    virtual bool closeShown() = 0;
};

// Test double: records every call as one line; readiness is set by the test, or comes
// from `inner` when it forwards to a real client.
class FakeAds : public Ads {
public:
    void showBanner(const std::string& unit, double w, double h, double x, double y) override;
    bool interstitialReady() override { return inner ? inner->interstitialReady() : interReady; }
    void showInterstitial() override;
    void cacheInterstitial(const std::string& unit) override;
    bool videoReady() override { return inner ? inner->videoReady() : vidReady; }
    void showVideo() override;
    void cacheVideo(const std::string& unit) override;
    bool closeShown() override;
    int count(const std::string& prefix) const;

    bool interReady = false, vidReady = false;
    // a cache makes the unit ready on the next request (as a real network would, later)
    bool cacheMakesReady = false;
    std::vector<std::string> calls;
    Ads* inner = nullptr;
};

// Our own house-ad client: draws placeholder ads into an overlay layer above the game.
// A cache request makes the unit ready after a short load delay.
class HouseAds : public Ads {
public:
    // `layer` is added above the game by the caller and holds every ad object.
    explicit HouseAds(rt::ObjPtr layer, double stageW, double stageH, double loadDelayMs = 2000);
    void showBanner(const std::string& unit, double w, double h, double x, double y) override;
    bool interstitialReady() override { return interReady_; }
    void showInterstitial() override;
    void cacheInterstitial(const std::string& unit) override;
    bool videoReady() override { return videoReady_; }
    void showVideo() override;
    void cacheVideo(const std::string& unit) override;
    bool closeShown() override;
    bool overlayShown() const;

private:
    void showOverlay(const std::string& caption);
    rt::ObjPtr layer_, overlay_;
    double w_, h_, delay_;
    bool interReady_ = false, videoReady_ = false;
    bool interLoading_ = false, videoLoading_ = false;
};

}  // namespace platform
