#include "levels/level2/level2.h"

namespace level2 {

using namespace levels;

namespace {

const FlagDecl kFlags[] = {
    {"open", {{2, 5}, {7, 15}, {17, 19}, {21, 21}, {23, 26}, {31, 31}, {33, 33}, {36, 36}, {40, 40}}},
    {"pr", {{1, 5}}},                                         // the dial locks solved
    {"a", {{1, 8}, {10, 12}, {16, 17}, {19, 25}, {27, 30}}},  // once guards
    {"s", {{1, 1}, {6, 8}, {11, 11}}},                        // the sweep's steps and its end
    {"p", {{1, 3}}},                                          // the clue views seen
    {"th13"},                                                 // item 21 handed out
    {"accVar"},                                               // the pouch's tilt done
};

const char* const kCounters[] = {"count4"};  // the jar's stir

// Once the pot is lit, the back button hands out item 21 unless it was taken.
const BackReward kRewards[] = {{.when = {on("open", 18), off("temp", 21)}, .item = 21, .once = {"th13", 0}}};

TemplateTables makeTables() {
    return {.level = 2,
            .hotspots = 20,
            .items = 25,
            .views = viewTable(),
            .nav = navTable(),
            .actions = actionTable(),
            .restore = restoreTable(),
            .uses = useTable(),
            .panels = panelTable(),
            .rewards = kRewards,
            .ops = removalOps(),
            .clips = &clipBook(),
            .flags = kFlags,
            .counters = kCounters};
}

}  // namespace

const TemplateTables& tables() {
    static const TemplateTables t = makeTables();
    return t;
}

Level2* Level2::current() { return dynamic_cast<Level2*>(LevelScene::current()); }

void registerLevel2(rt::Registry& reg) {
    reg.add<Level2>("level2");
    registerClips(reg, clipBook());
    registerGames(reg);
}

}  // namespace level2
