#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "runtime/runtime.h"
#include "shell/contract.h"
#include "shell/services.h"
#include "shell/settings.h"

namespace shell {

// The application root: its frames are the screens.
class Mainclass : public rt::Clip, public Contract {
public:
    static constexpr int kLevels = 13;        // levels with clocks
    static constexpr int kStoredLevels = 17;  // levels with a stored score and time
    static constexpr int kPages = 7;
    static constexpr double kStripY = -24.9;
    static double pagePlace(int page) { return page == 1 ? 60 : -1000.0 * (page - 1); }

    // Services and settings must be given before the root is made.
    static void configure(Services s, Settings settings);

    void onCreate() override;
    // Display set-up once the root is on the stage.
    void addedToStage();

    // Contract
    rt::ClipPtr bgClip() const override { return bgClip_; }
    rt::ObjPtr options() override { return child("options"); }
    rt::ObjPtr ophide() override { return child("ophide"); }
    void interAdFun() override { interAdFunMain(); }
    int& tId(int n) override;
    void timerFunc(int n) override;
    void scoreFunc(int n) override;
    void incFunc() override;
    void gotoScreen(const std::string& label) override;
    void addToRoot(rt::ObjPtr child) override;
    rt::Loop& loop() override;
    void onTilt(const std::string& key, std::function<void(double, double, double)> fn, rt::Scope s) override {
        if (services_.device)
            services_.device->onTilt(
                key, [fn](const platform::Tilt& t) { fn(t.x, t.y, t.z); }, s);
    }

    // Fields
    int lev = 10;
    bool pauseSoundVar = false;
    bool soundVar = false;
    int selectCnt = 12;
    std::array<long long, kStoredLevels + 1> timeCount{};
    std::array<long long, kStoredLevels + 1> gameScore{};
    long long overallScore = 0, overallTime = 0, totalscr_mc = 0;
    std::string mint, sec;
    std::array<std::string, kLevels + 1> URLArray{};
    // the latest opening of the options panel paused a running clock
    bool pauseNote = false;

    // Told of every screen entry (scripted play prints these).
    std::function<void(const std::string&)> onScreen;
    // Told when a remote level is to be started (the remote level loader hooks in here).
    std::function<void(int lev)> onRemoteLevel;
    // Asked before a built-in level's scene is made by its class name, so that its layout is
    // read; false when the layout is there but cannot be read.
    std::function<bool(const std::string& cls)> readLevel;
    // The class name of a built-in level's scene; "level<N>" when unset.
    std::function<std::string(int lev)> sceneOf;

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
    void nextfunction();
    void prevlevelfun();
    void levelSelected(const rt::DisplayObject& button);
    void startFunc();
    void final_refresh();
    // Writes the record now if a write is waiting (leaving the game, going to the background).
    void flushRecord();
    void totalScrCalculation();
    void optionsFunc();
    void closeOptionsPanel();
    void menuFunc();
    void optionsLevSel();
    void muteFunc();
    void walkFun();
    void interAdFunMain();
    void videoAdFun();

    // The level scene's scope: discarded when the level screen is left.
    const rt::Scope& sceneScope() const { return sceneScope_; }
    // Shows a remote level's scene in the container (kept out of bgClip).
    void showRemoteScene(rt::ObjPtr scene);
    // Counts level screen entries: a remote load started under another one is stale.
    int levelScreenVisit() const { return visit_; }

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
    void startMusic();
    void discardScene();
    void readRecord();
    // The record reaches the disk once per displayed frame at most, with the latest values.
    void saveRecordSoon();
    // The stored unlock counter, if it holds one the level select can show.
    std::optional<int> storedCounter() const;
    void wireLinks(bool rate, bool more);
    void setArrows(int page);
    rt::ClipPtr strip();
    rt::ClipPtr panel() { return child<rt::Clip>("optionsPanel"); }

    Services services_;
    Settings settings_;
    std::array<int, kLevels + 1> tId_{};
    rt::ClipPtr bgClip_ = std::make_shared<rt::Clip>();
    rt::Scope sceneScope_;
    int visit_ = 0;
    bool displaySetUp_ = false;
    bool displayPending_ = false;
    bool active_ = true;  // the application is in the foreground
    bool savePending_ = false;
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

// The more-games panel: a scrolling list of links to the maker's other games.
class GamesPanel : public rt::Clip {
public:
    static constexpr double kStep = 162;
    void onCreate() override;
    void upFun();
    void downFun();
    void endPanFun() { movePanVar = false; }
    void linkAddFun(const rt::DisplayObject& row);
    void closeBtnFun();
    bool movePanVar = false;
    std::array<std::string, 18> linkArray{};

    // Where the list's rows are seen and pressed: the panel's mask below its heading.
    rt::Rect window();

private:
    void scrollTo(double y);
    std::pair<double, double> room();
    double startY_ = 0;
};

void registerShellClasses(rt::Registry& reg);

}  // namespace shell
