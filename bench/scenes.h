#pragma once
// The scenes the benchmarks measure, reached by each level's playthrough script.
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/harness.h"
#include "app/script.h"
#include "levels/common/panels.h"
#include "levels/common/scene.h"
#include "levels/common/strip.h"

namespace bench {

// A point on a level's road: the road is played up to (not including) its first line that
// starts with `stopAt`, where the level must show `view`.
struct Spot {
    int level;
    const char* view;
    const char* stopAt;
};

// The busiest view of each built level: the view whose tree holds the most display objects
// and listeners anywhere on its road (level 1's "pg4"; the room "bg1" of levels 2 and 3;
// level 8's parlour "s2", with fifteen items held before its panels are opened),
// where the road leaves it at about its fullest. No clip is playing on any view 30 frames
// after any line of the roads, so playing clips do not decide it.
inline constexpr Spot kBusiest[] = {
    {1, "pg4", "# the cauldron of s55 gives item 75"},
    {2, "bg1", "# the picture lock opens the way out"},
    {3, "bg1", "# the low box's lock"},
    {8, "s2", "# the sewing box gives the tiny key and goes"},
};

// Where each level's heaviest frame is had: its busiest view while an item is held whose panel
// opens over it (level 3's room only early, while it holds the tome).
inline constexpr Spot kHeaviest[] = {
    kBusiest[0],
    kBusiest[1],
    {3, "bg1", "# the tome's page gives the carved box's colours"},
    kBusiest[3],
};

inline std::string roadFile(int level) {
    return std::string(GAME_SCRIPT_DIR) + "/level" + std::to_string(level) + "-playthrough.play";
}

// Shots are for the tests' eyes: the benchmarks skip them.
inline bool noShot(const rt::Stage&, const std::string&, std::string*) { return true; }

// Plays a level's road up to the spot; false with the reason when it stops early or ends
// elsewhere than on the spot's view.
inline bool playTo(play::Harness& h, const Spot& spot, std::string* err) {
    std::ifstream in(roadFile(spot.level));
    if (!in) {
        *err = "cannot read " + roadFile(spot.level);
        return false;
    }
    std::stringstream road;
    bool reached = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(spot.stopAt, 0) == 0) {
            reached = true;
            break;
        }
        road << line << "\n";
    }
    std::string where = "level " + std::to_string(spot.level) + " at '" + spot.stopAt + "': ";
    if (!reached) {
        *err = where + "no such line in " + roadFile(spot.level);
        return false;
    }
    std::ostringstream out, msg;
    if (play::runScript(h, road, out, msg, noShot) != 0) {
        *err = where + msg.str();
        return false;
    }
    if (h.view() != spot.view) {
        *err = where + "not on " + spot.view + " but on '" + h.view() + "'";
        return false;
    }
    return true;
}

inline play::Harness::Options withHouseAds() {
    play::Harness::Options o;
    o.houseAds = true;
    return o;
}

// The game on a spot of a level's road (nullptr with the reason when the road did not reach it).
inline std::unique_ptr<play::Harness> at(const Spot& spot, std::string* err) {
    auto h = std::make_unique<play::Harness>(withHouseAds());
    if (!playTo(*h, spot, err)) return nullptr;
    return h;
}

// The heaviest frame of a level: on its spot, the item panel of the first item held that
// has one opened over the view (the translucent cover, the view's outlines under it).
inline std::unique_ptr<play::Harness> panelOpen(const Spot& spot, std::string* err) {
    auto h = at(spot, err);
    if (!h) return nullptr;
    levels::LevelScene* scene = levels::LevelScene::current();
    levels::Strip* strip = scene ? scene->parts().strip : nullptr;
    levels::ItemPanels* panels = scene ? scene->parts().panels : nullptr;
    if (!strip || !panels) {
        *err = "level " + std::to_string(spot.level) + " has no strip or no item panels";
        return nullptr;
    }
    const levels::StripParams& p = strip->params();
    for (const levels::PanelRow& row : panels->rows()) {
        if (!strip->holds(row.item)) continue;
        std::string icon = p.iconPrefix + std::to_string(row.item);
        rt::Point point;
        // the icon's page of the strip, forwards then back
        for (int i = 0; i < p.pages && !h->pressPoint(icon, point); ++i) h->tap(p.next);
        for (int i = 0; i < 2 * p.pages && !h->pressPoint(icon, point); ++i) h->tap(p.prev);
        if (!h->tap(icon)) continue;
        h->wait(600);
        if (panels->isOpen()) return h;
    }
    *err = "no item panel could be opened on level " + std::to_string(spot.level) + "'s " + spot.view;
    return nullptr;
}

// One game at a time: a game on virtual time is the runtime's current one while it lives, so
// the benchmarks keep the last scene asked for and make another (after dropping the old) only
// when a different one is asked. Nullptr with the reason when it cannot be had.
inline play::Harness* scene(const std::string& key,
                            const std::function<std::unique_ptr<play::Harness>(std::string*)>& make, std::string* err) {
    static std::string heldKey, heldProblem;
    static std::unique_ptr<play::Harness> held;
    if (key != heldKey) {
        held.reset();
        heldProblem.clear();
        held = make(&heldProblem);
        heldKey = key;
    }
    if (!held) *err = heldProblem;
    return held.get();
}

}  // namespace bench
