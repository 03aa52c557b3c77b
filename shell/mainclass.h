#pragma once
#include <array>
#include <functional>
#include <string>

#include "runtime/runtime.h"
#include "shell/contract.h"
#include "shell/services.h"
#include "shell/settings.h"

namespace shell {

// The application root: its frames are the screens.
class Mainclass : public rt::Clip, public Contract {
public:
    static constexpr int kLevels = 13;       // levels with clocks
    static constexpr int kStoredLevels = 17;  // levels with stored score and time

    // Services and settings must be given before the root is made.
    static void configure(Services s, Settings settings);

    void onCreate() override;
    // Display set-up once the root is on the stage.
    void addedToStage();

    // Contract
    rt::ClipPtr bgClip() const override { return bgClip_; }
    rt::ObjPtr options() override { return child("options"); }
    rt::ObjPtr ophide() override { return child("ophide"); }
    void interAdFun() override;
    int& tId(int n) override;
    void timerFunc(int n) override;
    void scoreFunc(int n) override;
    void incFunc() override;
    void gotoScreen(const std::string& label) override;
    void addToRoot(rt::ObjPtr child) override;
    rt::Loop& loop() override;

    // Fields
    int lev = 10;
    bool pauseSoundVar = false;
    bool soundVar = false;
    int selectCnt = 12;
    std::array<long long, kStoredLevels + 1> timeCount{};
    std::array<long long, kStoredLevels + 1> gameScore{};

    std::string screen() const { return currentLabel(); }
    // Told of every screen entry (scripted play prints these).
    std::function<void(const std::string&)> onScreen;

    // Handlers, public for tests
    void playfun();
    void nextfunc();
    void againfunc();
    void onActivate();
    void onDeactivate();
    void removeEventFun();
    void initFun2();
    void handleKeys();
    void yesFunclose1();
    void noFunclose1();
    void optionsFunc();
    void startFunc();
    void final_refresh();

    const Settings& settings() const { return settings_; }
    Services& services() { return services_; }

private:
    void enterPreloader();
    void enterTitle();
    void enterLevelSelect();
    void enterLevelScreen();
    void enterLevelComplete();
    void enterFinal();
    void entered(const std::string& label);
    void playMusic();

    Services services_;
    Settings settings_;
    std::array<int, kLevels + 1> tId_{};
    rt::ClipPtr bgClip_ = std::make_shared<rt::Clip>();
    bool displaySetUp_ = false;
    bool displayPending_ = false;
};

// The preloader on frame 1: counts up to 100 at most one per displayed frame, then lets
// the root play on to the title screen 1000 ms later.
class PreloaderClass : public rt::Clip {
public:
    // Loaded and total bytes of the application's content; installed content is all there.
    static std::function<std::pair<double, double>()>& progress();
    void onCreate() override;
    int count = 0;
    int percent = 0;
    bool done = false;

private:
    uint64_t frameId_ = 0;
};

void registerShellClasses(rt::Registry& reg);

}  // namespace shell
