#include "shell/mainclass.h"

#include <cmath>

#include "runtime/runtime.h"

namespace shell {

namespace {
Contract* g_root = nullptr;
Services g_services;
Settings g_settings = Settings::defaults();

constexpr double kDialogX = 540.6, kDialogY = 315.05, kParkedY = 1500;
}  // namespace

Contract* root() { return g_root; }
void setRoot(Contract* c) { g_root = c; }

void Contract::startClock(int n) {
    int& id = tId(n);
    rt::Loop& l = loop();
    if (id && l.intervalActive(id)) return;  // a clock never has more than one interval
    id = l.setInterval(1000, [this, n] { timerFunc(n); }, rt::Scope::root());
}

void Mainclass::configure(Services s, Settings settings) {
    g_services = s;
    g_settings = std::move(settings);
}

rt::Loop& Mainclass::loop() { return rt::Runtime::current().loop; }

void Mainclass::onCreate() {
    services_ = g_services;
    settings_ = g_settings;
    setRoot(this);
    // 1. entry steps of the screens
    addFrameScript(1, [this] { enterPreloader(); });
    addFrameScript("playPage", [this] { enterTitle(); });
    addFrameScript("levelpage", [this] { enterLevelSelect(); });
    addFrameScript("addlevel", [this] { enterLevelScreen(); });
    addFrameScript("escapepage", [this] { enterLevelComplete(); });
    addFrameScript("scorepage", [this] { enterFinal(); });
    // 2. ad unit ids come from settings_ (the ad client reads them there)
    // 3.
    child("stopPanel")->setVisible(false);
    // 4. display set-up, now or once on the stage
    if (onStage()) initFun2();
    else displayPending_ = true;
    // 5.
    if (services_.device) services_.device->setKeepAwake(true);
    // 6.
    if (services_.device)
        services_.device->on(platform::Device::Event::BackKey, "handleKeys", [this] { handleKeys(); }, rt::Scope::root());
    // 7. banner, 8. remote addresses, 9. stored record: filled in by their own services
}

void Mainclass::addedToStage() {
    if (displayPending_) {
        displayPending_ = false;
        initFun2();
    }
}

void Mainclass::initFun2() {
    if (displaySetUp_) return;
    displaySetUp_ = true;
    if (!services_.device) return;
    services_.device->setKeepAwake(true);
    services_.device->setExactFit();
    services_.device->setFullScreen(true);
}

void Mainclass::entered(const std::string& label) {
    if (onScreen) onScreen(label);
}

// ---- screens ----

void Mainclass::enterPreloader() {
    stop();
}

void Mainclass::enterTitle() {
    stop();
    child("stopPanel")->setVisible(false);
    child("play_btn")->on(rt::Ev::Down, "playfun", [this](rt::Event&) { playfun(); });
    playMusic();
    if (services_.device) {
        services_.device->on(platform::Device::Event::Activate, "onActivate", [this] { onActivate(); }, rt::Scope::root());
        services_.device->on(platform::Device::Event::Deactivate, "onDeactivate", [this] { onDeactivate(); }, rt::Scope::root());
    }
    child("Rate_mc")->on(rt::Ev::Click, "rate", [this](rt::Event&) {
        if (services_.browser) services_.browser->open(settings_.storePage);
    });
    entered("playPage");
}

void Mainclass::enterLevelSelect() {
    stop();
    child("more_btn")->on(rt::Ev::Click, "more", [this](rt::Event&) {
        if (services_.browser) services_.browser->open(settings_.developerPage);
    });
    entered("levelpage");
}

void Mainclass::enterLevelScreen() {
    stop();
    loop().delay(0, [this] { startFunc(); }, rt::Scope::root());
    options()->setVisible(true);
    child("stopPanel")->setVisible(false);
    ophide()->setVisible(false);
    options()->setButtonMode(true);
    options()->on(rt::Ev::Click, "optionsFunc", [this](rt::Event&) { optionsFunc(); });
    entered("addlevel");
}

void Mainclass::enterLevelComplete() {
    stop();
    child("nextbtnn")->on(rt::Ev::Down, "nextfunc", [this](rt::Event&) { nextfunc(); });
    long long score = lev >= 1 && lev <= kStoredLevels ? gameScore[static_cast<size_t>(lev)] : 0;
    child<rt::TextField>("levelscore_txt")->setText(std::to_string(score));
    child("Rate_mc")->on(rt::Ev::Click, "rate", [this](rt::Event&) {
        if (services_.browser) services_.browser->open(settings_.storePage);
    });
    child("more_btn")->on(rt::Ev::Click, "more", [this](rt::Event&) {
        if (services_.browser) services_.browser->open(settings_.developerPage);
    });
    entered("escapepage");
}

void Mainclass::enterFinal() {
    stop();
    long long secs = 0, score = 0;
    for (size_t n = 1; n <= 12; ++n) {
        secs += timeCount[n];
        score += gameScore[n];
    }
    long long mint = secs / 60, sec = secs % 60;
    child<rt::TextField>("totaltime_mc")->setText(std::to_string(mint) + ":" + (sec < 10 ? "0" : "") + std::to_string(sec));
    child<rt::TextField>("totalscore_mc")->setText(std::to_string(score));
    child("Again_btn")->on(rt::Ev::Down, "againfunc", [this](rt::Event&) { againfunc(); });
    removeEventFun();
    child("Rate_mc")->on(rt::Ev::Click, "rate", [this](rt::Event&) {
        if (services_.browser) services_.browser->open(settings_.storePage);
    });
    child("more_btn")->on(rt::Ev::Click, "more", [this](rt::Event&) {
        if (services_.browser) services_.browser->open(settings_.developerPage);
    });
    entered("scorepage");
}

// ---- handlers ----

void Mainclass::playfun() { gotoAndStop("levelpage"); }
void Mainclass::nextfunc() { gotoAndStop("levelpage"); }

void Mainclass::againfunc() {
    final_refresh();
    gotoAndStop("playPage");
}

void Mainclass::final_refresh() {}

void Mainclass::playMusic() {
    if (!services_.sound) return;
    services_.sound->stopAll();
    if (!pauseSoundVar) services_.sound->playMusic();
}

void Mainclass::onActivate() {
    if (services_.sound && !pauseSoundVar) services_.sound->playMusic();
}

void Mainclass::onDeactivate() {
    if (services_.sound) services_.sound->stopAll();
}

void Mainclass::removeEventFun() {
    if (!services_.device) return;
    services_.device->off(platform::Device::Event::Activate, "onActivate");
    services_.device->off(platform::Device::Event::Deactivate, "onDeactivate");
}

void Mainclass::handleKeys() {
    auto dlg = child("gamesClose_mc");
    auto* r = rt::Runtime::currentOrNull();
    if (r) r->loop.killTweensOf(dlg.get());
    dlg->setAlpha(1);
    dlg->setVisible(true);
    dlg->setPos(kDialogX, kDialogY);
    auto* d = dynamic_cast<rt::Clip*>(dlg.get());
    if (!d) return;
    d->child("yes_btn")->on(rt::Ev::Down, "yesFunclose1", [this](rt::Event&) { yesFunclose1(); }, rt::Scope::root());
    d->child("no_btn")->on(rt::Ev::Down, "noFunclose1", [this](rt::Event&) { noFunclose1(); }, rt::Scope::root());
}

void Mainclass::yesFunclose1() {
    if (services_.sound) services_.sound->stopAll();
    if (services_.device) services_.device->exitApp(0);
}

void Mainclass::noFunclose1() {
    auto dlg = child("gamesClose_mc");
    rt::TweenSpec t;
    t.durationMs = 700;
    t.to = {{rt::Prop::Alpha, 0.0}};
    t.onComplete = [dlg] {
        dlg->setVisible(false);
        dlg->setY(kParkedY);
    };
    loop().tween(dlg, std::move(t), rt::Scope::root());
}

void Mainclass::optionsFunc() {}

void Mainclass::startFunc() {}

// ---- contract ----

void Mainclass::interAdFun() {}

int& Mainclass::tId(int n) {
    static int sink = 0;
    if (n < 1 || n > kLevels) {
        sink = 0;
        return sink;
    }
    return tId_[static_cast<size_t>(n)];
}

void Mainclass::timerFunc(int n) {
    if (n >= 1 && n <= kLevels) ++timeCount[static_cast<size_t>(n)];
}

void Mainclass::scoreFunc(int n) {
    if (n < 1 || n > kLevels) return;
    loop().clearInterval(tId_[static_cast<size_t>(n)]);
    long long secs = timeCount[static_cast<size_t>(n)];
    // 50000 / seconds * 100 in double precision, the fraction dropped after the multiplication
    gameScore[static_cast<size_t>(n)] = secs == 0 ? 0 : static_cast<long long>(std::trunc(50000.0 / static_cast<double>(secs) * 100.0));
}

void Mainclass::incFunc() {}

void Mainclass::gotoScreen(const std::string& label) { gotoAndStop(label); }

void Mainclass::addToRoot(rt::ObjPtr c) { addChild(std::move(c)); }

// ---- preloader ----

std::function<std::pair<double, double>()>& PreloaderClass::progress() {
    static std::function<std::pair<double, double>()> p = [] { return std::pair<double, double>{1, 1}; };
    return p;
}

void PreloaderClass::onCreate() {
    auto self = std::static_pointer_cast<PreloaderClass>(shared_from_this());
    std::weak_ptr<PreloaderClass> weak = self;
    frameId_ = rt::Runtime::current().loop.onFrame([weak] {
        auto p = weak.lock();
        if (!p) return;
        auto [loaded, total] = progress()();
        p->percent = total > 0 ? static_cast<int>(std::lround(loaded / total * 100.0)) : 0;
        if (p->percent > p->count) ++p->count;
        if (p->count == 100 && p->percent >= 100 && !p->done) {
            p->done = true;
            auto& loop = rt::Runtime::current().loop;
            loop.removeFrame(p->frameId_);
            loop.delay(1000, [p] {
                // the root plays on from frame 2 and stops on the title screen
                if (auto* r = dynamic_cast<rt::Clip*>(p->parent())) {
                    r->gotoAndPlay(2);
                    r->tick();
                }
            }, rt::Scope::root());
        }
    }, rt::Scope::root());
}

void registerShellClasses(rt::Registry& reg) {
    reg.add<Mainclass>("Mainclass");
    reg.add<PreloaderClass>("PreloaderClass");
}

}  // namespace shell
