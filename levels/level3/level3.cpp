#include "levels/level3/level3.h"

namespace level3 {

using namespace levels;

namespace {

const FlagDecl kFlags[] = {
    {"open", {{1, 15}, {17, 19}, {21, 21}}},
    {"pr", {{1, 5}}},                     // the dial locks solved
    {"a", {{1, 8}, {10, 17}, {21, 21}}},  // once guards
    {"s", {{1, 6}}},                      // the pentagram's points and places, the candle
};

TemplateTables makeTables() {
    return {.level = 3,
            .hotspots = 15,
            .items = 20,
            .views = viewTable(),
            .nav = navTable(),
            .actions = actionTable(),
            .restore = restoreTable(),
            .uses = useTable(),
            .panels = panelTable(),
            .ops = levelOps(),
            .clips = &clipBook(),
            .flags = kFlags,
            .completionHidesHotspots = true};
}

}  // namespace

const TemplateTables& tables() {
    static const TemplateTables t = makeTables();
    return t;
}

Level3::Level3()
    : TemplateScene(level3::tables()),
      candle_(candleTouch()),
      points_(pointTouches()),
      stick_(*this, stickRow(&candle_, &points_)) {}

Level3* Level3::current() { return dynamic_cast<Level3*>(LevelScene::current()); }

void Level3::onScene() {
    TemplateScene::onScene();
    // on the icon before the selection that the level start wires: a press starts the drag,
    // then selects the stick
    stick_.wire();
}

void registerLevel3(rt::Registry& reg) {
    reg.add<Level3>("level3");
    registerClips(reg, clipBook());
    for (const minigames::DialLock::Row& row : dialLocks())
        reg.add(row.symbol, [&row] { return std::make_shared<minigames::DialLock>(row); });
}

}  // namespace level3
