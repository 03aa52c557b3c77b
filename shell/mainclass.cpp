/*
 * Runs the game as one clip whose labelled frames are screens: landing on a frame calls its entry
 * step, which stops the clip, wires the buttons and reports the screen. configure must run before
 * the root is made, because onCreate copies what it parked. A level picked on the select screen
 * goes into lev; startFunc then builds its scene under a scope of its own, and discardScene ends
 * that scope on the title, select, level-complete and final screens. Clocks, scores and the unlock
 * counter live in the root and reach the store through incFunc and a delayed flush. The preloader
 * and the more-games panel are separate clips that drive themselves with loop callbacks.
 */
#include "shell/mainclass.h"

#include <algorithm>
#include <cmath>

#include "runtime/names.h"
#include "runtime/runtime.h"

namespace shell {

namespace {
// Does not own the root; whoever made the root keeps it alive.
Contract* g_root = nullptr;
// Parked by configure until onCreate copies them, so a later configure does not change a root that
// already exists.
Services g_services;
Settings g_settings = Settings::defaults();

// The exit dialog's place when open, and the y below the 680-high stage where it waits once it has
// faded out.
constexpr double kDialogX = 540.6, kDialogY = 315.05, kParkedY = 1500;

// Entry steps and every call from a level run in the shell's own scope, so what they
// register outlives the level scene that may have triggered them.
// Stored values are plain numbers: keep them within what the fields can hold.
long long stored(double v) {
    // Twelve values of this size add up to 1.2e16, well inside a long long, so the totals on the
    // final screen cannot overflow.
    constexpr double kMax = 1e15;
    // The negated test also catches NaN, which fails every comparison: it comes out as -1e15
    // instead of reaching a cast that is undefined for it.
    if (!(v > -kMax)) return static_cast<long long>(-kMax);
    if (!(v < kMax)) return static_cast<long long>(kMax);
    return static_cast<long long>(v);
}

template <class F>
auto inRoot(F f) {
    // The callable is copied into the wrapper, which may outlive the caller; the guard holds the
    // root scope until the call returns.
    return [f](auto&&... args) {
        rt::ScopeGuard g(rt::Scope::root());
        f(args...);
    };
}
}  // namespace

Contract* root() { return g_root; }
void setRoot(Contract* c) { g_root = c; }

void Contract::startClock(int n) {
    // A reference into the clock table, so the new id written below is the one that scoreFunc and
    // optionsFunc later clear.
    int& id = tId(n);
    rt::Loop& l = loop();
    if (id && l.intervalActive(id)) return;  // a clock never has more than one interval
    id = l.setInterval(
        1000, [this, n] { timerFunc(n); }, rt::Scope::root());
}

void Mainclass::configure(Services s, Settings settings) {
    g_services = s;
    g_settings = std::move(settings);
}

rt::Loop& Mainclass::loop() { return rt::Runtime::current().loop; }

void Mainclass::onCreate() {
    rt::ScopeGuard g(rt::Scope::root());
    services_ = g_services;
    settings_ = g_settings;
    setRoot(this);
    // 1. entry steps of the screens
    addFrameScript(1, inRoot([this] { enterPreloader(); }));
    addFrameScript("playPage", inRoot([this] { enterTitle(); }));
    addFrameScript("levelpage", inRoot([this] { enterLevelSelect(); }));
    addFrameScript("addlevel", inRoot([this] { enterLevelScreen(); }));
    addFrameScript("escapepage", inRoot([this] { enterLevelComplete(); }));
    addFrameScript("scorepage", inRoot([this] { enterFinal(); }));
    // 2. the ad unit ids are in settings_
    // 3.
    child("stopPanel")->setVisible(false);
    // 4. display set-up, now or once on the stage
    if (onStage()) initFun2();
    else displayPending_ = true;
    // 5.
    if (services_.device) services_.device->setKeepAwake(true);
    // 6.
    if (services_.device) {
        services_.device->on(platform::Device::Event::BackKey, "handleKeys", [this] { handleKeys(); });
        // heard on every screen, so music never starts in the background
        services_.device->on(platform::Device::Event::Activate, "activeState", [this] { active_ = true; });
        // These listeners have a key of their own, apart from "onActivate" and "onDeactivate", so
        // active_ is still kept up to date after removeEventFun has taken those two off.
        services_.device->on(platform::Device::Event::Deactivate, "activeState", [this] {
            active_ = false;
            flushRecord();  // a phone may end an application in the background
        });
    }
    // 7. the banner, 728 x 90 at the bottom centre
    if (services_.ads) {
        auto& st = rt::Runtime::current().stage;
        // Centred and flush with the bottom edge: on a 1180 by 680 stage this gives x = (1180 -
        // 728) / 2 = 226 and y = 680 - 90 = 590.
        services_.ads->showBanner(settings_.bannerUnit, 728, 90, (st.width() - 728) / 2, st.height() - 90);
    }
    // 8. remote level addresses
    for (int n = 10; n <= kLevels; ++n)
        URLArray[static_cast<size_t>(n)] =
            settings_.levelServer + "/games/gloamfen/level" + std::to_string(n) + settings_.packageExtension;
    // 9. the stored record
    readRecord();
}

void Mainclass::addedToStage() {
    if (displayPending_) {
        // Cleared first, so leaving the stage and coming back does not ask for the set-up again.
        displayPending_ = false;
        initFun2();
    }
}

void Mainclass::initFun2() {
    if (displaySetUp_) return;
    // Set before the device is looked at, so later calls do nothing even when there was no device.
    displaySetUp_ = true;
    if (!services_.device) return;
    services_.device->setKeepAwake(true);
    services_.device->setExactFit();
    services_.device->setFullScreen(true);
}

void Mainclass::entered(const std::string& label) {
    // Entry steps call this last, so a listener finds the screen already wired.
    if (onScreen) onScreen(label);
}

void Mainclass::wireLinks(bool rate, bool more) {
    if (rate)
        child("Rate_mc")->on(rt::Ev::Click, "ratefun2", [this](rt::Event&) {
            if (services_.browser) services_.browser->open(settings_.storePage);
        });
    if (more)
        child("more_btn")->on(rt::Ev::Click, "decorefun", [this](rt::Event&) {
            if (services_.browser) services_.browser->open(settings_.developerPage);
        });
}

// ---- screens ----

void Mainclass::enterPreloader() { stop(); }

void Mainclass::enterTitle() {
    stop();
    // The options panel can lead here straight from a running level, whose scene has to end before
    // the title shows.
    discardScene();
    child("stopPanel")->setVisible(false);
    child("play_btn")->on(rt::Ev::Down, "playfun", [this](rt::Event&) { playfun(); });
    playMusic();
    if (services_.device) {
        // Heard from the title screen until the final screen, where removeEventFun takes both off.
        services_.device->on(platform::Device::Event::Activate, "onActivate", [this] { onActivate(); });
        services_.device->on(platform::Device::Event::Deactivate, "onDeactivate", [this] { onDeactivate(); });
    }
    wireLinks(true, false);
    entered("playPage");
}

rt::ClipPtr Mainclass::strip() { return child<rt::Clip>("coml")->child<rt::Clip>("comlevel"); }

void Mainclass::setArrows(int page) {
    // The names run against the page numbers: "nextlevel" leads to the page before and "prevlevel"
    // to the page after, so the first is hidden on page 1 and the second on the last page.
    child("nextlevel")->setVisible(page != 1);
    child("prevlevel")->setVisible(page != kPages);
}

void Mainclass::enterLevelSelect() {
    stop();
    discardScene();
    wireLinks(false, true);
    // Two levels share a page: levels 5 and 6 give (5 + 1) / 2 = 3 and (6 + 1) / 2 = 3. Anything
    // below 1 falls to page 1 and anything above 14 to page 7.
    int page = lev >= 1 && lev <= 14 ? (lev + 1) / 2 : (lev < 1 ? 1 : kPages);
    auto s = strip();
    // Placed exactly on a page position, because the arrow handlers recognise the current page by
    // comparing x for equality.
    s->setPos(pagePlace(page), kStripY);
    setArrows(page);
    for (const char* a : {"nextlevel", "prevlevel"}) child(a)->setButtonMode(true);
    child("nextlevel")->on(rt::Ev::Down, "nextfunction", [this](rt::Event&) { nextfunction(); });
    child("prevlevel")->on(rt::Ev::Down, "prevlevelfun", [this](rt::Event&) { prevlevelfun(); });
    // Only unlocked levels get frame 2 and a handler: with selectCnt at 12, "levl1" to "levl12"
    // answer a press and later buttons stay as they are.
    for (int n = 1; n <= selectCnt; ++n) {
        auto b = rt::clipOf(s->find("levl" + std::to_string(n)));
        if (!b) continue;  // no button past the last level
        b->gotoAndStop(2);
        b->setButtonMode(true);
        b->on(rt::Ev::Down, "levelSelected", [this](rt::Event& e) { levelSelected(*e.currentTarget); });
    }
    entered("levelpage");
}

void Mainclass::enterLevelScreen() {
    stop();
    // Moves the visit number on, so a remote load begun during an earlier visit can be told apart
    // from this one.
    ++visit_;
    // The scene is made in a later loop step, not inside this entry step; startFunc checks the
    // label again because the screen may have changed by then.
    loop().delay(0, [this] { startFunc(); });
    options()->setVisible(true);
    child("stopPanel")->setVisible(false);
    ophide()->setVisible(false);
    options()->setButtonMode(true);
    options()->on(rt::Ev::Click, "optionsFunc", [this](rt::Event&) { optionsFunc(); });
    entered("addlevel");
}

void Mainclass::enterLevelComplete() {
    stop();
    discardScene();
    videoAdFun();
    child("nextbtnn")->on(rt::Ev::Down, "nextfunc", [this](rt::Event&) { nextfunc(); });
    // lev is checked before it is used as an index; a level without a stored score shows 0.
    long long score = lev >= 1 && lev <= kStoredLevels ? gameScore[static_cast<size_t>(lev)] : 0;
    child<rt::TextField>("levelscore_txt")->setText(std::to_string(score));
    wireLinks(true, true);
    entered("escapepage");
}

void Mainclass::enterFinal() {
    stop();
    discardScene();
    videoAdFun();
    // Must come before the texts below, which are built from the totals it computes.
    totalScrCalculation();
    auto pad = [](long long v) {
        std::string s = std::to_string(v);
        return s.size() < 2 ? "0" + s : s;
    };
    // An overall time of 125 s gives 125 / 60 = 2 and 125 % 60 = 5, shown as "02:05". Padding only
    // adds a zero to a single digit, so 100 minutes or more keep all their digits.
    mint = pad(overallTime / 60);
    sec = pad(overallTime % 60);
    child<rt::TextField>("totaltime_mc")->setText(mint + ":" + sec);
    totalscr_mc = overallScore;
    child<rt::TextField>("totalscore_mc")->setText(std::to_string(totalscr_mc));
    child("Again_btn")->on(rt::Ev::Down, "againfunc", [this](rt::Event&) { againfunc(); });
    // From here until the title screen is entered again, coming back to the foreground does not
    // restart the music.
    removeEventFun();
    wireLinks(true, true);
    entered("scorepage");
}

// ---- level select and level start ----

void Mainclass::nextfunction() {
    auto s = strip();
    for (int p = 2; p <= kPages; ++p) {
        // Between two pages x matches no page position, so a press during the slide does nothing.
        // At rest on page 3, x is -2000 and the strip slides to page 2 at -1000.
        if (s->x() != pagePlace(p)) continue;
        rt::TweenSpec t;
        t.durationMs = 1000;
        t.to = {{rt::Prop::X, pagePlace(p - 1)}, {rt::Prop::Y, kStripY}};
        loop().tween(s, std::move(t), rt::Scope::root());
        // The arrows change at once to suit the page being slid to, not when the slide ends.
        setArrows(p - 1);
        return;
    }
}

void Mainclass::prevlevelfun() {
    auto s = strip();
    // The mirror of nextfunction: it stops short of the last page, which has no page after it.
    // From page 1 the strip goes from 60 to -1000.
    for (int p = 1; p < kPages; ++p) {
        if (s->x() != pagePlace(p)) continue;
        rt::TweenSpec t;
        t.durationMs = 1000;
        t.to = {{rt::Prop::X, pagePlace(p + 1)}, {rt::Prop::Y, kStripY}};
        loop().tween(s, std::move(t), rt::Scope::root());
        setArrows(p + 1);
        return;
    }
}

void Mainclass::levelSelected(const rt::DisplayObject& button) {
    auto n = rt::numberAfter(button.name(), "levl", 1, 99);
    // A name without a usable number, or a level still locked, leaves both lev and the screen
    // unchanged.
    if (!n || *n > selectCnt) return;
    // Set before the screen changes, since startFunc reads it to choose the scene.
    lev = *n;
    gotoAndStop("addlevel");
}

void Mainclass::startFunc() {
    // The call was deferred, so the player may have left the level screen already; a scene made
    // now would appear on another screen.
    if (currentLabel() != "addlevel") return;
    ophide()->setVisible(false);
    child("stopPanel")->setVisible(false);
    // Levels 1 to 9 are made here from the registry or library; from 10 on, the onRemoteLevel hook
    // is told instead.
    if (lev < 10) {
        auto& r = rt::Runtime::current();
        std::string cls = sceneOf ? sceneOf(lev) : "level" + std::to_string(lev);
        // A level below 1 is turned away before readLevel is asked, so no layout is looked up for
        // it.
        if (lev < 1 || (readLevel && !readLevel(cls))) return;    // a damaged layout: the cover stays
        if (!r.registry.has(cls) && !r.library.has(cls)) return;  // nothing to show: the cover stays
        sceneScope_ = rt::Scope::make(cls);
        rt::ObjPtr scene;
        {
            // Whatever the scene registers while it is being made falls under its own scope, so
            // discardScene can end it all together.
            rt::ScopeGuard g(sceneScope_);
            scene = r.make(cls, cls);
        }
        auto clip = rt::clipOf(scene);
        if (!clip) return;
        child("loader_mc")->setVisible(false);
        // Set before the scene is added, so bgClip() already gives the new scene when it reaches
        // the container.
        bgClip_ = clip;
        child("cont_mc")->addChild(clip);
    } else {
        // Made before the hook is told, so the loader can already take it from sceneScope() for
        // its own work.
        sceneScope_ = rt::Scope::make("level" + std::to_string(lev));
        if (onRemoteLevel) onRemoteLevel(lev);
    }
}

void Mainclass::showRemoteScene(rt::ObjPtr scene) {
    // A remote scene may arrive after the player has left; it is then dropped. This test cannot
    // tell two visits to the level screen apart, which is what levelScreenVisit is for.
    if (currentLabel() != "addlevel" || !scene) return;
    child("loader_mc")->setVisible(false);
    child("cont_mc")->addChild(std::move(scene));
}

void Mainclass::discardScene() {
    if (sceneScope_.valid()) sceneScope_.discard();
    // Emptied so that a second call, as when going from one screen without a level to another,
    // finds nothing to discard.
    sceneScope_ = {};
    // Counts leaving as well as entering, so a remote load still under way is stale at once, not
    // only when the next level opens.
    ++visit_;
    // Needs no null check: bgClip_ starts as an empty clip and is only ever replaced by a scene
    // that was found to be a clip.
    if (bgClip_->parent()) bgClip_->removeFromParent();
}

// ---- clocks, scores and the stored record ----

int& Mainclass::tId(int n) {
    // Gives callers with a level outside 1 to 13 a valid reference all the same. It is zeroed on
    // each such call, so they read "no clock" and what they write is not kept.
    static int sink = 0;
    if (n < 1 || n > kLevels) {
        sink = 0;
        return sink;
    }
    return tId_[static_cast<size_t>(n)];
}

void Mainclass::timerFunc(int n) {
    // The interval fires every 1000 ms, so the count is in whole seconds.
    if (n >= 1 && n <= kLevels) ++timeCount[static_cast<size_t>(n)];
}

void Mainclass::scoreFunc(int n) {
    rt::ScopeGuard g(rt::Scope::root());
    if (n < 1 || n > kLevels) return;
    if (n == 10 || n == 11) incFunc();
    auto i = static_cast<size_t>(n);
    loop().clearInterval(tId_[i]);
    // the clock is stopped: closing the options panel must not start it again
    if (n == lev) pauseNote = false;
    double secs = static_cast<double>(timeCount[i]);
    // Faster is better: 40 s gives 50000 / 40 * 100 = 125000, and 80 s gives 62500.
    double score = 50000.0 / secs * 100.0;
    // A clock that never ticked divides by zero and gives infinity, which cannot be cast to an
    // integer; such a level scores 0.
    gameScore[i] = std::isfinite(score) ? static_cast<long long>(std::trunc(score)) : 0;
}

std::optional<int> Mainclass::storedCounter() const {
    auto v = services_.store ? services_.store->get("selectCnt") : std::nullopt;
    // a counter the level select cannot show would lock every level, or open none it holds
    if (!v || !(*v >= 1 && *v <= kPages * 2)) return std::nullopt;
    // The range was checked as a double, so the cast cannot overflow; a fraction is cut off, 12.7
    // giving 12.
    return static_cast<int>(*v);
}

void Mainclass::readRecord() {
    auto* st = services_.store;
    if (!st) return;
    // Without a usable stored counter the default of 12 stays, and levels without a stored value
    // keep what memory holds.
    if (auto c = storedCounter()) selectCnt = *c;
    for (int n = 1; n <= kStoredLevels; ++n)
        if (auto v = st->get("gameScore" + std::to_string(n))) gameScore[static_cast<size_t>(n)] = stored(*v);
    for (int n = 1; n <= kStoredLevels; ++n)
        if (auto v = st->get("timeCount" + std::to_string(n))) timeCount[static_cast<size_t>(n)] = stored(*v);
}

void Mainclass::incFunc() {
    auto* st = services_.store;
    if (!st) return;
    if (selectCnt < 18) {
        if (auto c = storedCounter()) selectCnt = *c;
        // The counter is only raised here: with 12 stored, finishing level 12 makes it 13, while
        // finishing level 5 leaves it at 12.
        if (selectCnt < lev + 1) selectCnt = lev + 1;
        st->set("selectCnt", selectCnt);
    }
    auto keep = [&](const std::string& base, std::array<long long, kStoredLevels + 1>& mem) {
        for (int n = 1; n <= kStoredLevels; ++n) {
            auto& m = mem[static_cast<size_t>(n)];
            // A level with no score or time yet gets no key in the store, so a later real value
            // can still be the first one written.
            if (m <= 0) continue;
            std::string key = base + std::to_string(n);
            // a stored value comes back into memory and stays in the store as it is
            if (auto v = st->get(key)) m = stored(*v);
            else st->set(key, static_cast<double>(m));
        }
    };
    keep("gameScore", gameScore);
    keep("timeCount", timeCount);
    saveRecordSoon();
}

// A write costs the disk's time, not the script's or the frame's: however often the record
// changes within a frame, it is written once, at the next one.
void Mainclass::saveRecordSoon() {
    if (savePending_) return;
    savePending_ = true;
    // Tied to the root scope, so the write still happens if the level that caused it is discarded
    // first.
    loop().delay(
        0, [this] { flushRecord(); }, rt::Scope::root());
}

void Mainclass::flushRecord() {
    if (!savePending_) return;
    // When a direct call has written the record early, the delayed call finds the flag down and
    // does not write again.
    savePending_ = false;
    if (services_.store) services_.store->flush();
}

void Mainclass::final_refresh() {
    auto* st = services_.store;
    if (!st) return;
    for (int n = 1; n <= kStoredLevels; ++n) {
        if (auto v = st->get("gameScore" + std::to_string(n))) gameScore[static_cast<size_t>(n)] = stored(*v);
        if (auto v = st->get("timeCount" + std::to_string(n))) timeCount[static_cast<size_t>(n)] = stored(*v);
    }
}

void Mainclass::totalScrCalculation() {
    // Started from zero each time, so repeated visits to the final screen do not add up. Only
    // levels 1 to 12 count, though more have room in the arrays.
    overallScore = 0;
    overallTime = 0;
    for (size_t n = 1; n <= 12; ++n) {
        overallScore += gameScore[n];
        overallTime += timeCount[n];
    }
}

// ---- handlers ----

void Mainclass::playfun() { gotoAndStop("levelpage"); }
void Mainclass::nextfunc() { gotoAndStop("levelpage"); }

void Mainclass::againfunc() {
    final_refresh();
    gotoAndStop("playPage");
}

void Mainclass::playMusic() {
    if (!services_.sound) return;
    // Stops every sound even when muted or in the background; startMusic then decides on its own
    // whether music may begin.
    services_.sound->stopAll();
    startMusic();
}

// The music starts only while the game is in the foreground and not muted.
void Mainclass::startMusic() {
    if (services_.sound && active_ && !pauseSoundVar) services_.sound->playMusic();
}

void Mainclass::onActivate() {
    // Set here too, so that startMusic does not depend on the "activeState" listener having run
    // first.
    active_ = true;
    startMusic();
}

void Mainclass::onDeactivate() {
    active_ = false;
    if (services_.sound) services_.sound->stopAll();
}

void Mainclass::removeEventFun() {
    if (!services_.device) return;
    services_.device->off(platform::Device::Event::Activate, "onActivate");
    services_.device->off(platform::Device::Event::Deactivate, "onDeactivate");
}

void Mainclass::handleKeys() {
    rt::ScopeGuard g(rt::Scope::root());
    // an ad over the screen takes the key first, as on the phone
    if (services_.ads && services_.ads->closeShown()) return;
    auto dlg = child("gamesClose_mc");
    // A fade begun by noFunclose1 may still be running, and its end would hide and park the dialog
    // that is being opened.
    loop().killTweensOf(dlg.get());
    // An earlier fade leaves the dialog at alpha 0, where making it visible would show nothing.
    dlg->setAlpha(1);
    dlg->setVisible(true);
    dlg->setPos(kDialogX, kDialogY);
    auto* d = dynamic_cast<rt::Clip*>(dlg.get());
    if (!d) return;
    d->child("yes_btn")->on(rt::Ev::Down, "yesFunclose1", [this](rt::Event&) { yesFunclose1(); });
    d->child("no_btn")->on(rt::Ev::Down, "noFunclose1", [this](rt::Event&) { noFunclose1(); });
}

void Mainclass::yesFunclose1() {
    // Comes before the exit, since a write still waiting for the next frame would be lost with the
    // application.
    flushRecord();
    if (services_.sound) services_.sound->stopAll();
    if (services_.device) services_.device->exitApp(0);
}

void Mainclass::noFunclose1() {
    auto dlg = child("gamesClose_mc");
    rt::TweenSpec t;
    t.durationMs = 700;
    t.to = {{rt::Prop::Alpha, 0.0}};
    // Holds the dialog itself, so it is still there to be hidden and parked when the 700 ms are
    // over.
    t.onComplete = [dlg] {
        dlg->setVisible(false);
        dlg->setY(kParkedY);
    };
    loop().tween(dlg, std::move(t), rt::Scope::root());
}

// ---- options panel ----

void Mainclass::optionsFunc() {
    rt::ScopeGuard g(rt::Scope::root());
    std::string noted = currentLabel();
    interAdFunMain();
    // Shown for as long as the options panel is open; each of the three ways out, closing, menu
    // and level select, hides it again.
    child("stopPanel")->setVisible(true);
    auto p = panel();
    rt::TweenSpec t;
    t.durationMs = 500;
    t.to = {{rt::Prop::X, 592.0}, {rt::Prop::Y, 340.15}};
    loop().tween(p, std::move(t));
    p->child("closeOp")->on(rt::Ev::Click, "closeOptionsPanel", [this](rt::Event&) { closeOptionsPanel(); });
    if (lev >= 1 && lev <= kLevels) {
        int& id = tId_[static_cast<size_t>(lev)];
        // Only a clock that was really running is noted, so closing the panel after a level has
        // been scored does not start its clock again. Resuming begins a fresh 1000 ms interval, so
        // the part of a second already run is not counted.
        if (id && loop().intervalActive(id)) {
            loop().clearInterval(id);
            pauseNote = true;
        } else {
            pauseNote = false;
        }
    }
    if (noted == "addlevel") {
        p->child("menuBtn")->setButtonMode(true);
        p->child("menuBtn")->on(rt::Ev::Click, "menuFunc", [this](rt::Event&) { menuFunc(); });
    }
    auto snd = p->child<rt::Clip>("sound");
    snd->setButtonMode(true);
    snd->on(rt::Ev::Click, "muteFunc", [this](rt::Event&) { muteFunc(); });
    p->child("walk_mc")->on(rt::Ev::Click, "walkFun", [this](rt::Event&) { walkFun(); });
    p->child("levelSelectBtn")->setButtonMode(true);
    p->child("levelSelectBtn")->on(rt::Ev::Click, "optionsLevSel", [this](rt::Event&) { optionsLevSel(); });
    // Frame 1 is sound on and frame 2 is muted; the button is brought in line with soundVar at
    // each opening.
    snd->gotoAndStop(soundVar ? 2 : 1);
}

void Mainclass::closeOptionsPanel() {
    if (pauseNote) {
        // Runs only when optionsFunc stopped a clock, and continues the same timeCount from where
        // it stood.
        startClock(lev);
        pauseNote = false;
    }
    child("stopPanel")->setVisible(false);
    rt::TweenSpec t;
    t.durationMs = 500;
    t.to = {{rt::Prop::X, 592.0}, {rt::Prop::Y, -1500.0}};
    loop().tween(panel(), std::move(t), rt::Scope::root());
}

void Mainclass::menuFunc() {
    child("stopPanel")->setVisible(false);
    if (services_.sound) services_.sound->stopAll();
    gotoAndStop("playPage");
}

void Mainclass::optionsLevSel() {
    child("stopPanel")->setVisible(false);
    // No clock needs stopping here: optionsFunc stopped it when the panel opened, and the level
    // select discards the scene.
    gotoAndStop("levelpage");
}

void Mainclass::muteFunc() {
    auto snd = panel()->child<rt::Clip>("sound");
    // The button's frame decides which way to switch, so it has to agree with soundVar;
    // optionsFunc sees to that.
    if (snd->currentFrame() == 1) {
        pauseSoundVar = true;
        snd->gotoAndStop(2);
        if (services_.sound) services_.sound->stopAll();
        soundVar = true;
    } else {
        // Must be cleared before startMusic, which refuses to play while it is set.
        pauseSoundVar = false;
        snd->gotoAndStop(1);
        startMusic();
        soundVar = false;
    }
}

void Mainclass::walkFun() {
    if (lev >= 1 && lev <= 12 && services_.browser)
        services_.browser->open(settings_.walkthrough[static_cast<size_t>(lev)]);
}

// ---- advertisements ----

void Mainclass::interAdFunMain() {
    auto* a = services_.ads;
    if (!a) return;
    // An ad that is not ready is only fetched for a later call; nothing is shown this time.
    if (a->interstitialReady()) a->showInterstitial();
    else a->cacheInterstitial(settings_.interstitialUnit);
}

void Mainclass::videoAdFun() {
    auto* a = services_.ads;
    if (!a) return;
    if (a->videoReady()) a->showVideo();
    else a->cacheVideo(settings_.videoUnit);
}

// ---- contract ----

void Mainclass::gotoScreen(const std::string& label) {
    // A level may call this under its own scope, which the screen change is about to discard.
    rt::ScopeGuard g(rt::Scope::root());
    gotoAndStop(label);
}

void Mainclass::addToRoot(rt::ObjPtr c) { addChild(std::move(c)); }

// ---- preloader ----

std::function<std::pair<double, double>()>& PreloaderClass::progress() {
    // By default one of one is loaded, so percent is 100 from the first frame. Callers get a
    // reference and can put their own source in its place.
    static std::function<std::pair<double, double>()> p = [] { return std::pair<double, double>{1, 1}; };
    return p;
}

void PreloaderClass::onCreate() {
    // The frame callback lives in the root scope; holding the preloader weakly keeps it from
    // prolonging the clip's life.
    std::weak_ptr<PreloaderClass> weak = std::static_pointer_cast<PreloaderClass>(shared_from_this());
    frameId_ = rt::Runtime::current().loop.onFrame(
        [weak] {
            auto p = weak.lock();
            if (!p) return;
            auto [loaded, total] = progress()();
            p->percent = total > 0 ? static_cast<int>(std::lround(loaded / total * 100.0)) : 0;
            // One step a frame however fast loading goes: at 30 frames a second, reaching 100
            // takes at least about 3.3 s.
            if (p->percent > p->count) ++p->count;
            if (p->count == 100 && p->percent >= 100 && !p->done) {
                p->done = true;
                auto& loop = rt::Runtime::current().loop;
                loop.removeFrame(p->frameId_);
                // Holds the preloader firmly for this last second, so its parent can still be
                // found when the delay ends.
                loop.delay(1000, [p] {
                    // the root plays on from frame 2 and stops on the title screen
                    if (auto* r = dynamic_cast<rt::Clip*>(p->parent())) {
                        r->gotoAndPlay(2);
                        r->tick();
                    }
                });
            }
        },
        rt::Scope::root());
}

// ---- more-games panel ----

namespace {
// Grows the arrow to 1.2 and back for ever, 0.5 s a half with 0.2 s between; stops once
// the panel has left the stage with its screen. Holds neither the panel nor the arrow.
void pulse(const std::weak_ptr<rt::DisplayObject>& panel, const std::weak_ptr<rt::DisplayObject>& arrow, bool grow) {
    auto a = arrow.lock();
    if (!a || panel.expired()) return;
    rt::TweenSpec t;
    t.durationMs = 500;
    double s = grow ? 1.2 : 1.0;
    t.to = {{rt::Prop::ScaleX, s}, {rt::Prop::ScaleY, s}};
    // Each half starts the next from a timer, so the calls do not nest. A full cycle is 500 + 200
    // + 500 + 200 = 1400 ms.
    t.onComplete = [panel, arrow, grow] {
        rt::Runtime::current().loop.delay(
            200,
            [panel, arrow, grow] {
                auto p = panel.lock();
                if (p && p->onStage()) pulse(panel, arrow, !grow);
            },
            rt::Scope::root());
    };
    rt::Runtime::current().loop.tween(a, std::move(t), rt::Scope::root());
}
}  // namespace

void GamesPanel::onCreate() {
    rt::ScopeGuard g(rt::Scope::root());
    movePanVar = false;
    // Null when no root is set or the root is another kind of Contract; the links then stay empty
    // strings.
    auto* m = dynamic_cast<Mainclass*>(shell::root());
    if (m)
        for (size_t i = 1; i <= 17; ++i) linkArray[i] = m->settings().moreGames[i];
    child("up_mc")->on(rt::Ev::Down, "upFun", [this](rt::Event&) { upFun(); });
    child("down_mc")->on(rt::Ev::Down, "downFun", [this](rt::Event&) { downFun(); });
    for (const char* arrow : {"up_mc", "down_mc"}) pulse(weak_from_this(), child(arrow), true);
    // The list starts at its top, so there is nothing to scroll back to yet.
    child("down_mc")->setVisible(false);
    auto list = child<rt::Clip>("clip_mc");
    // Kept as the resting place that room() lets the list return to.
    startY_ = list->y();
    for (int i = 1; i <= 17; ++i)
        list->child("link" + std::to_string(i))->on(rt::Ev::Down, "linkAddFun", [this](rt::Event& e) {
            linkAddFun(*e.currentTarget);
        });
    child("close_mc")->on(rt::Ev::Down, "closeBtnFun", [this](rt::Event&) { closeBtnFun(); });
}

// The panel may leave with its screen before the scroll ends: the end holds it weakly.
void GamesPanel::scrollTo(double y) {
    // Blocks further scrolling until endPanFun runs at the end of the tween, so steps do not
    // overlap.
    movePanVar = true;
    rt::TweenSpec t;
    t.durationMs = 500;
    t.to = {{rt::Prop::Y, y}};
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    t.onComplete = [weak] {
        if (auto me = weak.lock()) static_cast<GamesPanel&>(*me).endPanFun();
    };
    rt::Runtime::current().loop.tween(child("clip_mc"), std::move(t), rt::Scope::root());
}

rt::Rect GamesPanel::window() {
    rt::Rect w = mask().value_or(look().box);
    auto head = child("head_mc");
    if (!head) return w;
    // Brings the heading's box into the panel's own coordinates, so it can be compared with the
    // mask.
    rt::Rect h = head->localMatrix().applyBox(head->localBounds());
    // With a mask from y 0 to 500 and a heading that ends at 60, the window starts at 60 and is
    // 440 high; a heading above the mask takes nothing away.
    double top = std::max(w.y, h.y + h.h);
    return {w.x, top, w.w, std::max(w.y + w.h - top, 0.0)};
}

// How far the list may still move up (its last row to the window's bottom) and down (its
// first row to the window's top, or back to where it started), so the window never scrolls
// past the rows.
std::pair<double, double> GamesPanel::room() {
    auto list = child("clip_mc");
    rt::Rect rows = list->localMatrix().applyBox(list->localBounds());
    rt::Rect win = window();
    // Rows that end at 900 in a window that ends at 500 leave 400 to move up; a negative result
    // becomes 0 below.
    double up = rows.y + rows.h - (win.y + win.h);
    double down = std::max(win.y - rows.y, startY_ - list->y());
    return {std::max(up, 0.0), std::max(down, 0.0)};
}

void GamesPanel::upFun() {
    double y = child("clip_mc")->y();
    double left = room().first;
    bool end = left <= 0;
    if (y > -1000 && !movePanVar && !end) {
        child("down_mc")->setVisible(true);
        // The last step is cut to what is left: with 400 to go, three presses move 162, 162 and
        // 76. The third sets end, which hides the up arrow at once.
        scrollTo(y - std::min(kStep, left));
        end = left <= kStep;
    }
    if (y < -900 || end) {
        child("down_mc")->setVisible(true);
        child("up_mc")->setVisible(false);
    }
}

void GamesPanel::downFun() {
    double y = child("clip_mc")->y();
    double left = room().second;
    bool end = left <= 0;
    if (y < 1030 && !movePanVar && !end) {
        child("up_mc")->setVisible(true);
        // The same cut as in upFun, so the list stops at the limit room() gives rather than a full
        // step beyond it.
        scrollTo(y + std::min(kStep, left));
        end = left <= kStep;
    }
    if (y > 1000 || end) {
        child("down_mc")->setVisible(false);
        child("up_mc")->setVisible(true);
    }
}

void GamesPanel::linkAddFun(const rt::DisplayObject& row) {
    auto n = rt::numberAfter(row.name(), "link", 1, 17);
    auto* m = dynamic_cast<Mainclass*>(shell::root());
    if (n && m && m->services().browser) m->services().browser->open(linkArray[static_cast<size_t>(*n)]);
}

void GamesPanel::closeBtnFun() {
    rt::TweenSpec t;
    t.durationMs = 700;
    t.to = {{rt::Prop::Y, 1500.0}};
    // The panel slides below the stage but is neither hidden nor removed from its parent.
    rt::Runtime::current().loop.tween(shared_from_this(), std::move(t), rt::Scope::root());
}

void registerShellClasses(rt::Registry& reg) {
    // The strings are the names under which the registry knows these classes, so they must match
    // the names used to ask for them.
    reg.add<Mainclass>("Mainclass");
    reg.add<PreloaderClass>("PreloaderClass");
    reg.add<GamesPanel>("GamesPanel");
}

}  // namespace shell
