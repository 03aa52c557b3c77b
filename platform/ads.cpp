/*
 * Provides a recording ad client and one that draws its own ads on the display tree. FakeAds logs
 * a call, updates its flags and then passes the call on if inner is set. HouseAds takes a unit
 * from idle through loading to ready: a cache call starts a timer, the timer sets the ready flag,
 * and a show call spends that flag on an overlay. Interstitial and video have separate flags but
 * share the one overlay.
 */
#include "platform/ads.h"

#include "runtime/runtime.h"

namespace platform {

void FakeAds::showBanner(const std::string& unit, double w, double h, double x, double y) {
    calls.push_back("banner " + unit + " " + std::to_string(int(w)) + "x" + std::to_string(int(h)) + " at " +
                    std::to_string(int(x)) + "," + std::to_string(int(y)));
    if (inner) inner->showBanner(unit, w, h, x, y);
}
void FakeAds::showInterstitial() {
    calls.push_back("show interstitial");
    // With inner set, interstitialReady() asks inner instead, so this flag counts only without it.
    interReady = false;
    if (inner) inner->showInterstitial();
}
void FakeAds::cacheInterstitial(const std::string& unit) {
    calls.push_back("cache interstitial " + unit);
    if (cacheMakesReady) interReady = true;
    if (inner) inner->cacheInterstitial(unit);
}
void FakeAds::showVideo() {
    calls.push_back("show video");
    vidReady = false;
    if (inner) inner->showVideo();
}
void FakeAds::cacheVideo(const std::string& unit) {
    calls.push_back("cache video " + unit);
    if (cacheMakesReady) vidReady = true;
    if (inner) inner->cacheVideo(unit);
}
bool FakeAds::closeShown() {
    // Unlike the other calls, this one is logged only when inner really closed something.
    if (!inner || !inner->closeShown()) return false;
    calls.push_back("close shown ad");
    return true;
}
// rfind() from position 0 can match only at the start, so "cache" counts interstitial and video
// requests alike.
int FakeAds::count(const std::string& prefix) const {
    int n = 0;
    for (auto& c : calls)
        if (c.rfind(prefix, 0) == 0) ++n;
    return n;
}

HouseAds::HouseAds(rt::ObjPtr layer, double w, double h, double delayMs)
    : layer_(std::move(layer)), w_(w), h_(h), delay_(delayMs) {
    layer_->setName("ads");
}

void HouseAds::showBanner(const std::string& unit, double w, double h, double x, double y) {
    auto b = std::make_shared<rt::DisplayObject>();
    b->setName("adBanner");
    rt::Look l;
    l.shape = rt::Look::Shape::Rect;
    l.box = {0, 0, w, h};
    l.fill = 0xf2d16b;
    l.caption = "Advertisement (" + unit + ")";
    l.textSize = 18;
    b->setLook(l);
    b->setPos(x, y);
    layer_->addChild(b);
}

void HouseAds::showOverlay(const std::string& caption) {
    // Taking the old overlay off first keeps at most one in the layer.
    if (overlay_) overlay_->removeFromParent();
    overlay_ = std::make_shared<rt::DisplayObject>();
    overlay_->setName("adOverlay");
    rt::Look l;
    l.shape = rt::Look::Shape::Rect;
    l.box = {0, 0, w_, h_};
    l.fill = 0x303848;
    l.fillAlpha = 0.94;
    l.caption = caption;
    l.textSize = 32;
    l.textColor = 0xffffff;
    overlay_->setLook(l);
    auto close = std::make_shared<rt::DisplayObject>();
    close->setName("adClose");
    rt::Look c;
    c.shape = rt::Look::Shape::Rect;
    // The box is centred on the button's origin, so with w_ = 1000 it covers x 850 to 970.
    c.box = {-60, -30, 120, 60};
    c.fill = 0xe0e0e0;
    c.caption = "Close";
    c.textSize = 22;
    close->setLook(c);
    close->setPos(w_ - 90, 50);
    close->setButtonMode(true);
    // The overlay will own the button, so a strong pointer in the handler would make a cycle and
    // keep both alive.
    std::weak_ptr<rt::DisplayObject> weak = overlay_;
    close->on(
        rt::Ev::Click, "adClose",
        [weak](rt::Event&) {
            if (auto o = weak.lock()) o->removeFromParent();
        },
        rt::Scope::root());
    overlay_->addChild(close);
    layer_->addChild(overlay_);
}

// overlay_ stays set after a close, so having a parent is what tells that it is on screen.
bool HouseAds::overlayShown() const { return overlay_ && overlay_->parent(); }

bool HouseAds::closeShown() {
    if (!overlayShown()) return false;
    overlay_->removeFromParent();
    return true;
}

void HouseAds::showInterstitial() {
    if (!interReady_) return;
    interReady_ = false;
    showOverlay("Interstitial advertisement");
}

void HouseAds::cacheInterstitial(const std::string&) {
    // A request while loading or ready is ignored, so one unit has at most one timer running.
    if (interReady_ || interLoading_) return;
    interLoading_ = true;
    rt::Runtime::current().loop.delay(
        delay_,
        [this] {
            interLoading_ = false;
            interReady_ = true;
        },
        rt::Scope::root());
}

void HouseAds::showVideo() {
    if (!videoReady_) return;
    videoReady_ = false;
    showOverlay("Video advertisement");
}

void HouseAds::cacheVideo(const std::string&) {
    if (videoReady_ || videoLoading_) return;
    videoLoading_ = true;
    rt::Runtime::current().loop.delay(
        delay_,
        [this] {
            videoLoading_ = false;
            videoReady_ = true;
        },
        rt::Scope::root());
}

}  // namespace platform
