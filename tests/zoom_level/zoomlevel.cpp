#include "tests/zoom_level/zoomlevel.h"

namespace zoomlevel {

using namespace levels;
namespace R = levels::restore;

namespace {

const FlagFamily use{"use", {{1, 12}}};
const FlagFamily fr{"fr", {{1, 3}}};
const FlagFamily cl{"cl", {{1, 1}}};
const FlagRef ready{"ready"};

ClipBook clipBook() {
    ClipBook b;
    b.wins = Wins::Last;
    auto& c = b.clips;
    c.push_back({.symbol = "zoomlevel.shelf",
                 .frames = {step(1, {R::pickup("thing2"), R::pickup("thing3"), R::pickup("thing4"), R::pickup("thing5"),
                                     R::pickup("thing6")})}});
    // runs behind the blocker, then zooms out behind it
    c.push_back({.symbol = "zoomlevel.press",
                 .frames = {step(1, {R::useTarget("hitstobj1")}), step(2, {now({act::show("/stop_mc")})}),
                            step(9, {now({act::hide("/stop_mc")})}),
                            step(10, {now({act::stop(), act::op("pbackfunction1")})})}});
    c.push_back({.symbol = "zoomlevel.chest",
                 .frames = {step(2, {R::pickup("thing1"), R::pickup("thing7"), R::pickup("thing8"), R::pickup("thing9"),
                                     R::pickup("thing11")})},
                 .areas = {{.area = "zs1", .control = Control::Action, .chain = {now({act::next()})}}}});
    c.push_back({.symbol = "zoomlevel.jar", .frames = {step(1, {R::pickup("thing12")})}});
    // shows the safe and moves the view onto it
    c.push_back({.symbol = "zoomlevel.lift",
                 .frames = {step(1, {R::useTarget("hitstobj4")}), step(2, {now({act::show("/stop_mc")})}),
                            step(18, {now({act::stop(), act::show("/baseImage.safe"), act::op("zoomfun")})})}});
    // the clock's hands run while the room stays locked; the long hand unlocks it
    c.push_back({.symbol = "zoomlevel.clock",
                 .areas = {{.area = "zs1",
                            .control = Control::Action,
                            .chain = {now({act::hide("zs1"), act::op("pbackfunction2")})}}}});
    c.push_back({.symbol = "zoomlevel.hand", .frames = {step(12, {now({act::stop()})})}});
    c.push_back({.symbol = "zoomlevel.lasthand", .frames = {step(20, {now({act::stop(), act::op("pfun1")})})}});
    // zooms out on its way
    c.push_back({.symbol = "zoomlevel.lever",
                 .frames = {step(30, {now({act::op("pbackfunction1")})}), step(40, {now({act::stop()})})},
                 .areas = {{.area = "zs1", .control = Control::Action, .chain = {now({act::playOn()})}}}});
    c.push_back({.symbol = "zoomlevel.cupboard", .frames = {step(1, {R::useTarget("hitstobj6")})}});
    // the exit: its frame 2 starts the completion; back on frame 1 it stops
    c.push_back(
        {.symbol = "zoomlevel.door",
         .frames = {step(1, {R::useTarget("hitstobj8")}, {now({act::stop()})}),
                    step(2, {now({act::op("hideOptions")}), after(400, {act::op("tweeningFunc"), act::op("scoreFunc6"),
                                                                        act::op("incFunc"), act::ad()})})}});
    c.push_back({.symbol = "zoomlevel.panel1", .frames = {step(1, {R::useTarget("hitstobj3")})}});
    c.push_back({.symbol = "zoomlevel.lid",
                 .frames = {step(3, {R::pickup("thing10")})},
                 .areas = {{.area = "zs1", .frame = 0, .control = Control::Action, .chain = {now({act::next()})}}}});
    return b;
}

// Twelve tiles of six pairs; 400 ms after the solve the tray below them opens. A board of
// the picture: nothing of it dies with a view.
minigames::MemoryGame::Row pairs() {
    minigames::MemoryGame::Row r;
    r.symbol = "zoomlevel.pairs";
    r.prefix = "s";
    r.tiles = 12;
    r.missDelayMs = 300;
    r.outcome.solveDelayMs = 400;
    r.outcome.followUp = {act::frame("/baseImage.tray", 2)};
    r.outcome.outlives = minigames::Outlives::Everything;
    return r;
}

ZoomTables makeTables() {
    return {
        .level = 6,
        .scene = "zoomlevel",
        .hotspots = 9,
        .items = 12,
        // hotspot 2 zooms closer once the press has run, hotspot 8 once the lift has; a press on
        // the chest's hotspot marks it
        .zooms = {{.hit = 1, .factor = 3},
                  {.hit = 2, .factor = 4, .when = use(1)},
                  {.hit = 2, .factor = 3},
                  {.hit = 3, .factor = 4, .press = {act::set(cl(1))}},
                  {.hit = 4, .factor = 4},
                  {.hit = 5, .factor = 3},
                  {.hit = 6, .factor = 5},
                  {.hit = 7, .factor = 3},
                  {.hit = 8, .factor = 6, .when = use(4)},
                  {.hit = 8, .factor = 4},
                  {.hit = 9, .factor = 4}},
        // the safe's hotspot only once the cupboard is open
        .afterZoomOut = {{.when = !use(6), .acts = {act::hide("hit8")}}},
        .locked = LockedZoomOut{.op = "pbackfunction2",
                                .acts = {act::play("baseImage.clock.s1", 2), act::play("baseImage.clock.s2", 2)}},
        .onto = ZoomOnto{.op = "zoomfun", .hit = 8, .factor = 6},
        .frame2 = {act::hide("hit8")},
        // the safe waits out of sight; a step started after the level start finds it done
        .afterStart = {act::hide("baseImage.safe"), act::run({after(0, {act::set(ready)}, FlagRef("gamestart"))})},
        // the first bead starts a step a second later
        .taken = {{.item = 12, .when = !fr(2), .acts = {act::set(fr(2)), act::run({after(1000, {act::set(fr(3))})})}}},
        .uses = {{.item = 2,
                  .target = 1,
                  .consume = Consume::Last,
                  .effects = {act::play("baseImage.press", 2), act::set(use(1))},
                  .ad = true},
                 {.item = 11,
                  .target = 3,
                  .consume = Consume::Last,
                  .effects = {act::frame("panel1.lid", 3), act::set(use(3))}},
                 {.item = 6,
                  .target = 4,
                  .consume = Consume::Last,
                  .effects = {act::play("baseImage.lift", 2), act::set(use(4))},
                  .ad = true},
                 {.item = 9,
                  .target = 6,
                  .consume = Consume::Last,
                  .effects = {act::frame("baseImage.cupboard", 2), act::set(use(6)), act::show("hit8")}},
                 {.item = 7,
                  .target = 8,
                  .consume = Consume::Last,
                  .effects = {act::hide("pback_btn"), act::play("baseImage.door", 2)},
                  .ad = true}},
        // item 1's box: shown again at the close until its coin is out; the first close after
        // that uses it up
        .panels = {{.panel = 1,
                    .item = 1,
                    .close = {{.when = !th(10), .acts = {act::iconShow(1)}},
                              {.when = {th(10), !fr(1)}, .acts = {act::set(fr(1)), act::removeItem(1)}}}}},
        .clips = clipBook(),
        .flags = {use, fr, cl, single(ready)},
        .memories = {pairs()},
    };
}

}  // namespace

const ZoomTables& tables() {
    static const ZoomTables t = makeTables();
    return t;
}

void registerLevel(rt::Registry& reg) { registerZoomLevel(reg, tables()); }

std::string layoutFile() { return ZOOM_LAYOUT; }

}  // namespace zoomlevel
