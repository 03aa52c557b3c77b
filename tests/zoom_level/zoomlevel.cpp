#include "tests/zoom_level/zoomlevel.h"

namespace zoomlevel {

using namespace levels;
namespace R = levels::restore;

namespace {

// Hotspot 2 zooms closer once the press has run, hotspot 8 once the lift has; a press on the
// chest's hotspot marks it.
const ZoomRow kZooms[] = {
    {.hit = 1, .factor = 3},
    {.hit = 2, .factor = 4, .when = on("use", 1)},
    {.hit = 2, .factor = 3},
    {.hit = 3, .factor = 4, .press = {act::set({"cl", 1})}},
    {.hit = 4, .factor = 4},
    {.hit = 5, .factor = 3},
    {.hit = 6, .factor = 5},
    {.hit = 7, .factor = 3},
    {.hit = 8, .factor = 6, .when = on("use", 4)},
    {.hit = 8, .factor = 4},
};

// The safe's hotspot only once the cupboard is open.
const Rule kAfterZoomOut[] = {{.when = off("use", 6), .acts = {act::hide("hit8")}}};

const UseRule kUses[] = {
    {.item = 2, .target = 1, .removal = Removal::Last, .effects = {act::play(2, "baseImage.press"), act::set({"use", 1})}, .ad = true},
    {.item = 11, .target = 3, .removal = Removal::Last, .effects = {act::frame(3, "panel1.lid"), act::set({"use", 3})}},
    {.item = 6, .target = 4, .removal = Removal::Last, .effects = {act::play(2, "baseImage.lift"), act::set({"use", 4})}, .ad = true},
    {.item = 9,
     .target = 6,
     .removal = Removal::Last,
     .effects = {act::frame(2, "baseImage.cupboard"), act::set({"use", 6}), act::show("hit8")}},
    {.item = 7, .target = 8, .removal = Removal::Last, .effects = {act::hide("pback_btn"), act::play(2, "baseImage.door")}, .ad = true},
};

// Item 1's box: shown again at the close until its coin is out; the first close after that
// uses it up.
const PanelRow kPanels[] = {
    {.panel = 1,
     .item = 1,
     .close = {{.when = off("th", 10), .acts = {act::iconShow(1)}},
               {.when = {on("th", 10), off("fr", 1)}, .acts = {act::set({"fr", 1}), act::removeItem(1)}}}},
};

const FlagDecl kFlags[] = {{"use", {{1, 12}}}, {"fr", {{1, 3}}}, {"cl", {{1, 1}}}, {"ready"}};

Chain now(std::vector<Act> acts) { return {{0, {}, std::move(acts)}}; }

ZoomTables makeTables() {
    return {.level = 6,
            .hotspots = 8,
            .items = 12,
            .zooms = kZooms,
            .afterZoomOut = kAfterZoomOut,
            .locked = LockedZoomOut{.op = "pbackfunction2",
                                    .acts = {act::play(2, "baseImage.clock.s1"), act::play(2, "baseImage.clock.s2")}},
            .onto = ZoomOnto{.op = "zoomfun", .hit = 8, .factor = 6},
            .frame2 = {act::hide("hit8")},
            // the safe waits out of sight; a step started after the level start finds it done
            .afterStart = {act::hide("baseImage.safe"), act::run({{0, single("gamestart"), {act::set({"ready", 0})}}})},
            // the first bead starts a step a second later
            .taken = {{.item = 12, .when = off("fr", 2), .acts = {act::set({"fr", 2}), act::run({{1000, {}, {act::set({"fr", 3})}}})}}},
            .uses = kUses,
            .panels = kPanels,
            .clips = &clipBook(),
            .flags = kFlags};
}

}  // namespace

const ZoomTables& tables() {
    static const ZoomTables t = makeTables();
    return t;
}

const ClipBook& clipBook() {
    static const ClipBook book = [] {
        ClipBook b;
        b.wins = Wins::Last;
        auto& c = b.clips;
        c.push_back({.symbol = "zoomlevel.shelf",
                     .frames = {{.frame = 1,
                                 .restore = {R::pickup("thing2"), R::pickup("thing3"), R::pickup("thing4"),
                                             R::pickup("thing5"), R::pickup("thing6")}}}});
        // runs behind the blocker, then zooms out behind it
        c.push_back({.symbol = "zoomlevel.press",
                     .frames = {{.frame = 1, .restore = {R::target("hitstobj1")}},
                                {.frame = 2, .chain = now({act::show("/stop_mc")})},
                                {.frame = 9, .chain = now({act::hide("/stop_mc")})},
                                {.frame = 10, .chain = now({act::stop(), act::op("pbackfunction1")})}}});
        c.push_back({.symbol = "zoomlevel.chest",
                     .frames = {{.frame = 2,
                                 .restore = {R::pickup("thing1"), R::pickup("thing7"), R::pickup("thing8"),
                                             R::pickup("thing9"), R::pickup("thing11")}}},
                     .targets = {{.area = "zs1", .control = Control::Action, .chain = now({act::next()})}}});
        c.push_back({.symbol = "zoomlevel.jar", .frames = {{.frame = 1, .restore = {R::pickup("thing12")}}}});
        // shows the safe and moves the view onto it
        c.push_back({.symbol = "zoomlevel.lift",
                     .frames = {{.frame = 1, .restore = {R::target("hitstobj4")}},
                                {.frame = 2, .chain = now({act::show("/stop_mc")})},
                                {.frame = 18, .chain = now({act::stop(), act::show("/baseImage.safe"), act::op("zoomfun")})}}});
        // the clock's hands run while the room stays locked; the long hand unlocks it
        c.push_back({.symbol = "zoomlevel.clock",
                     .targets = {{.area = "zs1",
                                  .control = Control::Action,
                                  .chain = now({act::hide("zs1"), act::op("pbackfunction2")})}}});
        c.push_back({.symbol = "zoomlevel.hand", .frames = {{.frame = 12, .chain = now({act::stop()})}}});
        c.push_back({.symbol = "zoomlevel.lasthand", .frames = {{.frame = 20, .chain = now({act::stop(), act::op("pfun1")})}}});
        // zooms out on its way
        c.push_back({.symbol = "zoomlevel.lever",
                     .frames = {{.frame = 30, .chain = now({act::op("pbackfunction1")})},
                                {.frame = 40, .chain = now({act::stop()})}},
                     .targets = {{.area = "zs1", .control = Control::Action, .chain = now({act::playOn()})}}});
        c.push_back({.symbol = "zoomlevel.cupboard", .frames = {{.frame = 1, .restore = {R::target("hitstobj6")}}}});
        // the exit: its frame 2 starts the completion; back on frame 1 it stops
        c.push_back({.symbol = "zoomlevel.door",
                     .frames = {{.frame = 1, .restore = {R::target("hitstobj8")}, .chain = now({act::stop()})},
                                {.frame = 2,
                                 .chain = {{0, {}, {act::op("hideOptions")}},
                                           {400,
                                            {},
                                            {act::op("tweeningFunc"), act::op("scoreFunc6"), act::op("incFunc"),
                                             act::ad()}}}}}});
        c.push_back({.symbol = "zoomlevel.panel1", .frames = {{.frame = 1, .restore = {R::target("hitstobj3")}}}});
        c.push_back({.symbol = "zoomlevel.lid",
                     .frames = {{.frame = 3, .restore = {R::pickup("thing10")}}},
                     .targets = {{.area = "zs1", .frame = 0, .control = Control::Action, .chain = now({act::next()})}}});
        return b;
    }();
    return book;
}

void registerLevel(rt::Registry& reg) {
    reg.add<ZoomLevel>("level6");
    registerClips(reg, clipBook());
}

std::string layoutFile() { return ZOOM_LAYOUT; }

}  // namespace zoomlevel
