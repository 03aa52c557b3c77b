// Level 7 on the pan-and-zoom scene: one room picture and eleven hotspots, twelve items, the use
// table, the clips of the room, the four sockets of the altar (an item set), the three and the
// nine dials and the game of pairs. Where each clip lies and which hotspot's zoom frames it is
// the layout's (levels/level7/layout/room.lay).
#include <string>

#include "levels/template/zoomscene.h"

namespace level7 {

using namespace levels;
using minigames::DialLock;
using minigames::MemoryGame;
using minigames::Outlives;
namespace R = levels::restore;

namespace {

// ---- flags ----

const FlagFamily use{"use", {{1, 7}, {11, 14}}};  // a use rule on that target has run
const FlagFamily cl{"cl", {{1, 2}}};              // the gates of the three and the nine dials
const FlagFamily fr{"fr", {{1, 1}, {3, 3}}};      // once guards: item 1 removed, the sockets woken
const std::string kCoins = "coind";               // gems in the sockets

// ---- paths ----

const std::string kBlocker = "/stop_mc";
const std::string kLook = "/storagedevice.stobj1.obj1";  // the pouch's picture in its icon

std::string socket(int k) { return "baseImage.place" + std::to_string(k); }

// ---- the use table, in its order: effects, then the item removed, then the interstitial ----

UseRule rule(int item, int target, std::vector<Act> effects, bool ad = false) {
    effects.push_back(act::set(use(target)));
    return {.item = item, .target = target, .consume = Consume::Last, .effects = std::move(effects), .ad = ad};
}

// A gem in its socket: one more in, and the socket takes it.
UseRule gem(int item, int target, bool ad = false) {
    return rule(item, target, {act::add(kCoins, 1), act::play(socket(target), 111)}, ad);
}

const std::vector<UseRule> kUses = {
    rule(12, 1, {act::play("panel1.objj", 2), act::hide("panel1.hitstobj1")}, true),
    rule(8, 2, {act::play("baseImage.place2", 2)}),
    rule(6, 3, {act::frame("baseImage.place3", 2)}),
    rule(10, 4, {act::play("baseImage.place3.pla", 2)}),
    rule(7, 5, {act::frame("baseImage.place5.pla", 2)}, true),
    rule(11, 6, {act::frame("baseImage.cup2", 2)}),
    rule(9, 7, {act::hide("pback_btn"), act::play("baseImage.place7", 2)}, true),
    gem(2, 11),
    gem(3, 12),
    gem(4, 13, true),
    gem(5, 14),
};

// ---- clips ----

// A stop of a clip: it stands there, with what the stop wires or offers.
FrameStep stopAt(int frame, std::vector<Restore> restore = {}, std::vector<Act> acts = {}) {
    acts.insert(acts.begin(), act::stop());
    return step(frame, std::move(restore), {now(std::move(acts))});
}

// A socket of the altar: once woken it loops frames 2 to 110, its target live from frame 40 of
// the first pass; its gem plays it on from 111 to its check, where with all four gems in it
// plays on to the orb, else it goes dark for good.
ClipDef socketClip(int k, int check) {
    int orb = check + 4, last = check + 5;
    return {.symbol = "level7.socket" + std::to_string(k),
            .frames = {stopAt(1), step(40, {R::useTarget("hitstobj" + std::to_string(k))}),
                       step(110, {now({act::play(2)})}), step(check, {R::frame("", last, counter(kCoins, Cmp::Lt, 4))}),
                       stopAt(orb, {R::pickup("thing7")}), stopAt(last)}};
}

ClipBook clipBook() {
    ClipBook b;
    b.wins = Wins::Last;
    auto& c = b.clips;
    c.push_back({.symbol = "level7.room", .frames = {stopAt(1, {R::pickup("thing10")})}});
    // the sewing box: a click opens it on the crank
    c.push_back({.symbol = "level7.sewingbox",
                 .frames = {stopAt(1), stopAt(2, {R::pickup("thing11")})},
                 .areas = {{.area = "zs1", .control = Control::Action, .chain = {now({act::next()})}}}});
    // the bell pull: rung, it zooms the view out on its way and starts the dumbwaiter
    c.push_back({.symbol = "level7.bellpull",
                 .frames = {stopAt(1), step(11, {now({act::op("pbackfunction1")})}),
                            stopAt(23, {}, {act::play("/baseImage.topv", 2)})},
                 .areas = {{.area = "zs1", .control = Control::Action, .chain = {now({act::playOn()})}}}});
    c.push_back({.symbol = "level7.lift", .frames = {stopAt(1), stopAt(71, {R::pickup("thing12")})}});
    // the stove burns, heats the kettle, and the kettle sends it back to its embers
    c.push_back(
        {.symbol = "level7.stove",
         .frames = {stopAt(1, {R::useTarget("hitstobj2")}), stopAt(32, {}, {act::play("/baseImage.place22", 2)})}});
    c.push_back({.symbol = "level7.kettle",
                 .frames = {stopAt(1), stopAt(7, {R::pickup("thing6")}, {act::frame("/baseImage.place2", 30)})}});
    c.push_back({.symbol = "level7.basin", .frames = {stopAt(1, {R::useTarget("hitstobj3")})}});
    // the lamp: behind the blocker from its frame 2 to 39; lit, it opens the three dials' gate
    c.push_back({.symbol = "level7.lamp",
                 .frames = {stopAt(1, {R::useTarget("hitstobj4")}), step(2, {now({act::show(kBlocker)})}),
                            step(39, {now({act::hide(kBlocker)})}), stopAt(40, {}, {act::set(cl(1))})}});
    c.push_back({.symbol = "level7.stand", .frames = {stopAt(1), stopAt(2, {R::pickup("thing9")})}});
    // the cradle: the orb in it, a click, and the stand's drawer opens
    c.push_back({.symbol = "level7.cradle",
                 .frames = {stopAt(1, {R::useTarget("hitstobj5")}), stopAt(2), stopAt(8, {}, {act::frame("^", 2)})},
                 .areas = {{.area = "zs1", .frame = 2, .control = Control::Action, .chain = {now({act::playOn()})}}}});
    // the way out: at its frame 28 the score, then the record; 400 ms later the completion
    c.push_back(
        {.symbol = "level7.door",
         .frames = {stopAt(1, {R::useTarget("hitstobj7")}),
                    step(28, {now({act::stop(), act::op("hideOptions"), act::op("scoreFunc7"), act::op("incFunc")}),
                              after(400, {act::op("tweeningFunc"), act::ad()})})}});
    c.push_back({.symbol = "level7.chest",
                 .frames = {stopAt(1, {R::useTarget("hitstobj6")}), stopAt(3, {R::pickup("thing8")})}});
    // the cupboard of the three dials holds the pouch; the drawer by the pairs holds nothing
    c.push_back({.symbol = "level7.cupboard", .frames = {stopAt(1), stopAt(2, {R::pickup("thing1")})}});
    c.push_back({.symbol = "level7.drawer", .frames = {stopAt(1), stopAt(2)}});
    // item 1's panel, the pouch in it, and the pouch's picture in its icon, which hides the
    // gems already taken each time it arrives at its open frame
    c.push_back({.symbol = "level7.panel1", .frames = {stopAt(1, {R::useTarget("hitstobj1")})}});
    c.push_back(
        {.symbol = "level7.pouch",
         .frames = {stopAt(1),
                    stopAt(13, {R::pickup("thing2"), R::pickup("thing3"), R::pickup("thing4"), R::pickup("thing5")},
                           {act::frame(kLook, 4)})}});
    c.push_back({.symbol = "level7.look",
                 .frames = {stopAt(1),
                            stopAt(4, {R::copy("thing2"), R::copy("thing3"), R::copy("thing4"), R::copy("thing5")})}});
    c.push_back(socketClip(11, 135));
    c.push_back(socketClip(12, 138));
    c.push_back(socketClip(13, 139));
    c.push_back(socketClip(14, 140));
    return b;
}

// ---- the boards ----

// Both dial locks: mode C (armed 100 ms after they are made, unwired at the solve), their gate
// read at each press, their container opened 500 ms after the solve.
DialLock::Row dials(std::string symbol, int dials, int frames, std::vector<int> target, FlagRef gate,
                    std::string container, int frame) {
    DialLock::Row r;
    r.symbol = std::move(symbol);
    r.prefix = "s";
    r.dials = dials;
    r.frames = frames;
    r.target = std::move(target);
    r.mode = DialLock::Mode::C;
    r.outcome.gate = std::move(gate);
    r.outcome.solveDelayMs = 500;
    r.outcome.followUp = {act::frame(std::move(container), frame)};
    r.outcome.outlives = Outlives::Everything;  // a board of the picture is never dropped
    return r;
}

// The game of pairs: twelve tiles, 300 ms to see a miss; 400 ms after the solve the drawer.
MemoryGame::Row pairs() {
    MemoryGame::Row r;
    r.symbol = "level7.witchsol3";
    r.prefix = "s";
    r.tiles = 12;
    r.missDelayMs = 300;
    r.outcome.solveDelayMs = 400;
    r.outcome.followUp = {act::frame("/baseImage.cup3", 2)};
    r.outcome.outlives = Outlives::Everything;
    return r;
}

ZoomTables makeTables() {
    return {
        .level = 7,
        .hotspots = 11,
        .items = 12,
        // a look at the star chart is the nine dials' gate
        .zooms = {{.hit = 1, .factor = 4},
                  {.hit = 2, .factor = 6},
                  {.hit = 3, .factor = 8, .press = {act::set(cl(2))}},
                  {.hit = 4, .factor = 9},
                  {.hit = 5, .factor = 2},
                  {.hit = 6, .factor = 10},
                  {.hit = 7, .factor = 9},
                  {.hit = 8, .factor = 6},
                  {.hit = 9, .factor = 8},
                  {.hit = 10, .factor = 7},
                  {.hit = 11, .factor = 8}},
        // the dumbwaiter's hotspot goes once the four gems are out
        .afterZoomOut = {{.when = allOn(th, 2, 5), .acts = {act::hide("hit6")}}},
        // the last gem taken wakes the sockets, one a second
        .taken = {{.when = {!fr(3), allOn(th, 2, 5)},
                   .acts = {act::hide("hit6"), act::set(fr(3)), act::play(socket(11), 2),
                            act::run({after(1000, {act::play(socket(12), 2)}), after(1000, {act::play(socket(13), 2)}),
                                      after(1000, {act::play(socket(14), 2)})})}}},
        .uses = kUses,
        // the pouch's panel: its picture arrives again at its open frame; its icon back at the
        // close until the four gems are out; the first close after that uses it up
        .panels = {{.panel = 1,
                    .item = 1,
                    .close = {{.when = onFrame(kLook, 4), .acts = {act::frame(kLook, 1), act::frame(kLook, 4)}},
                              {.when = !allOn(th, 2, 5), .acts = {act::iconShow(1)}},
                              {.when = {!fr(1), allOn(th, 2, 5)}, .acts = {act::set(fr(1)), act::removeItem(1)}}}}},
        .clips = clipBook(),
        .flags = {use, cl, fr},
        .counters = {kCoins},
        .locks = {dials("level7.witchsol1", 3, 3, {1, 2, 3}, cl(1), "/baseImage.cup1", 2),
                  dials("level7.witchsol2", 9, 5, {4, 3, 3, 3, 4, 5, 5, 5, 3}, cl(2), "/baseImage.cup2", 3)},
        .memories = {pairs()},
    };
}

}  // namespace

const ZoomTables& tables() {
    static const ZoomTables t = makeTables();
    return t;
}

}  // namespace level7
