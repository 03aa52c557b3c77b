// Level 6 on the pan-and-zoom scene: one room picture and fourteen hotspots, twenty items
// (3 and 4 never offered), the use table, the clips of the room, the dial lock over the drawer
// and the tile swap under the lantern's glass. Where each clip lies and which hotspot's zoom
// frames it is the layout's (levels/level6/layout/room.lay).
#include <string>

#include "levels/template/zoomscene.h"

namespace level6 {

using namespace levels;
using minigames::DialLock;
using minigames::Outlives;
using minigames::TileSwap;
namespace R = levels::restore;

namespace {

// ---- flags ----

const FlagFamily use{"use", {{1, 1}, {4, 4}, {6, 6}}};  // a use rule on that target has run
const FlagFamily fr{"fr", {{1, 2}}};                    // once guards: item 1 removed, item 18's rule

// ---- paths ----

const std::string kPp = "baseImage.place10.pp";  // the marble track
const std::string kBlocker = "/stop_mc";

// ---- the use table, in its order: effects, then the item removed, then the interstitial ----

UseRule rule(int item, int target, std::vector<Act> effects, bool ad = false, Cond guard = {}) {
    return {.item = item,
            .target = target,
            .guard = std::move(guard),
            .consume = Consume::Last,
            .effects = std::move(effects),
            .ad = ad};
}

// A marble on the track's cup, once the lens is taken and only while the track stands still:
// a marble used while it still rolls to its stop would be spent for no stop.
UseRule marble(int item) { return rule(item, 11, {act::playOn(kPp)}, false, {th(6), !playing(kPp)}); }

const std::vector<UseRule> kUses = {
    rule(2, 1, {act::play("baseImage.place1", 2), act::set(use(1))}, true),
    rule(10, 2, {act::play("baseImage.place2", 2)}),
    rule(7, 3, {act::play("baseImage.place3", 2)}),
    rule(6, 4, {act::play("baseImage.place4", 2), act::set(use(4))}, true),
    rule(5, 5, {act::play("baseImage.place5", 2)}),
    rule(9, 6, {act::play("baseImage.place6", 2), act::set(use(6)), act::show("hit14")}),
    rule(18, 7, {act::next("baseImage.place6.book")}),
    rule(20, 7, {act::next("baseImage.place6.book")}),
    rule(19, 8, {act::hide("pback_btn"), act::play("baseImage.place9", 2)}, true),
    rule(8, 10, {act::play("baseImage.place10", 2)}),
    marble(11),
    marble(12),
    marble(13),
    rule(14, 12, {act::playOn(kPp)}),
    rule(15, 13, {act::playOn(kPp)}),
    rule(17, 14, {act::playOn(kPp)}),
    rule(16, 15, {act::playOn(kPp)}),
};

// ---- clips ----

// A stop of a clip: it stands there, with what the stop wires or offers.
FrameStep stopAt(int frame, std::vector<Restore> restore = {}, std::vector<Act> acts = {}) {
    acts.insert(acts.begin(), act::stop());
    return step(frame, std::move(restore), {now(std::move(acts))});
}

ClipBook clipBook() {
    ClipBook b;
    b.wins = Wins::Last;
    auto& c = b.clips;
    // the press: behind the blocker from its frame 2 to 29, then a zoom out behind it
    c.push_back({.symbol = "level6.press",
                 .frames = {stopAt(1, {R::useTarget("hitstobj1")}), step(2, {now({act::show(kBlocker)})}),
                            step(29, {now({act::hide(kBlocker)})}), stopAt(30, {}, {act::op("pbackfunction1")})}});
    c.push_back({.symbol = "level6.coinbox",
                 .frames = {stopAt(1, {R::useTarget("hitstobj2")}), stopAt(13, {R::pickup("thing9")})}});
    c.push_back({.symbol = "level6.gearbox",
                 .frames = {stopAt(1, {R::useTarget("hitstobj3")}), stopAt(19, {R::pickup("thing19")})}});
    // the lantern: behind the blocker from its frame 2; at 18 the picture shows, the glass lets
    // presses through and the view moves onto the picture
    c.push_back({.symbol = "level6.lantern",
                 .frames = {stopAt(1, {R::useTarget("hitstobj4")}), step(2, {now({act::show(kBlocker)})}),
                            stopAt(18, {}, {act::show("/baseImage.puzx"), act::inert("li"), act::op("zoomfun")})}});
    // the music box; the carved bird in it is no pick-up
    c.push_back({.symbol = "level6.musicbox", .frames = {stopAt(1, {R::useTarget("hitstobj5")}), stopAt(32)}});
    c.push_back({.symbol = "level6.cupboard", .frames = {stopAt(1, {R::useTarget("hitstobj6")}), stopAt(40)}});
    // the book takes the bookmark and the quill, one frame each; 100 ms after the second it lies
    // open and the stones under the cupboard become pick-ups (the level's `adde`)
    c.push_back({.symbol = "level6.book",
                 .frames = {stopAt(1, {R::useTarget("hitstobj7")}), stopAt(2, {R::useTarget("hitstobj7")}),
                            step(3, {R::useTarget("hitstobj7")}, {now({act::stop()}), after(100, {act::frame(4)})}),
                            stopAt(4, {R::pickup("/baseImage.thing14"), R::pickup("/baseImage.thing15"),
                                       R::pickup("/baseImage.thing16"), R::pickup("/baseImage.thing17")})}});
    // the way out: its frame 2 hides the options, 400 ms later the completion; it plays on and
    // stops when it comes round to frame 1
    c.push_back(
        {.symbol = "level6.door",
         .frames = {stopAt(1, {R::useTarget("hitstobj8")}),
                    step(2, {now({act::op("hideOptions")}), after(400, {act::op("tweeningFunc"), act::op("scoreFunc6"),
                                                                        act::op("incFunc"), act::ad()})})}});
    // the cabinet: open at 27, where a click on the drawer's handle shows 28 and the lens
    c.push_back({.symbol = "level6.cabinet",
                 .frames = {stopAt(1, {R::useTarget("hitstobj10")}), stopAt(27), stopAt(28, {R::pickup("thing6")})},
                 .areas = {{.area = "zs1", .frame = 27, .control = Control::Action, .chain = {now({act::next()})}}}});
    // the marble track's stops: three marbles on the cup, the bookmark, then a socket a stone
    c.push_back({.symbol = "level6.track",
                 .frames = {stopAt(1, {R::useTarget("hitstobj11")}), stopAt(5, {R::useTarget("hitstobj11")}),
                            stopAt(13, {R::useTarget("hitstobj11")}), stopAt(27, {R::pickup("thing18")}),
                            stopAt(28, {R::useTarget("hitstobj12")}), stopAt(36, {R::useTarget("hitstobj13")}),
                            stopAt(43, {R::useTarget("hitstobj14")}), stopAt(50, {R::useTarget("hitstobj15")}),
                            stopAt(69, {R::pickup("thing7")})}});
    // the clockwork stage: wound once, its figures play and the room stays locked until the
    // bell-ringer, the longest of them, stops
    c.push_back({.symbol = "level6.clock",
                 .areas = {{.area = "zs1",
                            .control = Control::Action,
                            .chain = {now({act::hide("zs1"), act::op("pbackfunction2")})}}}});
    c.push_back({.symbol = "level6.figure", .frames = {stopAt(40)}});
    c.push_back({.symbol = "level6.turner", .frames = {stopAt(25, {}, {act::frame("/baseImage.place8", 2)})}});
    c.push_back({.symbol = "level6.ringer", .frames = {stopAt(81, {}, {act::op("pfun1")})}});
    // the casket in item 1's panel: a click a clasp, and the icon's picture follows
    c.push_back({.symbol = "level6.casket",
                 .frames = {step(2, {now({act::frame("/storagedevice.stobj1.obj1", 2)})}),
                            step(3, {now({act::frame("/storagedevice.stobj1.obj1", 3)})}),
                            stopAt(4, {R::pickup("thing10")}, {act::frame("/storagedevice.stobj1.obj1", 4)})},
                 .areas = {{.area = "zs1", .frame = 0, .control = Control::Action, .chain = {now({act::next()})}}}});
    // the chest: a click on its lid opens it on four items
    c.push_back(
        {.symbol = "level6.chest",
         .frames = {stopAt(2, {R::pickup("thing1"), R::pickup("thing11"), R::pickup("thing12"), R::pickup("thing13")})},
         .areas = {{.area = "zs1", .control = Control::Action, .chain = {now({act::next()})}}}});
    c.push_back({.symbol = "level6.shelf", .frames = {stopAt(1, {R::pickup("thing2")})}});
    // the drawer under the dials, sent to its frame 2 by their solve
    c.push_back({.symbol = "level6.cup", .frames = {stopAt(2, {R::pickup("thing8"), R::pickup("thing20")})}});
    // the small drawer, played from its frame 2 by the tile picture's solve
    c.push_back({.symbol = "level6.drawer", .frames = {stopAt(10, {R::pickup("thing5")})}});
    // the niche: never played, so its items come only from the marble track
    c.push_back({.symbol = "level6.niche",
                 .frames = {stopAt(1), stopAt(10, {R::pickup("thing18")}), stopAt(35, {R::pickup("thing7")})}});
    return b;
}

// ---- the boards ----

// The six dials over the drawer: mode C (armed 100 ms after the scene is made, unwired at the
// solve), only once the press has run; the drawer opens 500 ms after the solve.
DialLock::Row dials() {
    DialLock::Row r;
    r.symbol = "level6.wisol1";
    r.prefix = "s";
    r.dials = 6;
    r.frames = 6;
    r.target = {6, 1, 4, 3, 5, 2};
    r.mode = DialLock::Mode::C;
    r.outcome.gate = use(1);
    r.outcome.solveDelayMs = 500;
    r.outcome.followUp = {act::frame("/baseImage.cup1", 2)};
    r.outcome.outlives = Outlives::Everything;  // a board of the picture is never dropped
    return r;
}

// The nine tiles under the glass, shuffled when the scene is made, answering at once and
// tested after every press; the solve zooms out at once and the small drawer plays 500 ms later.
TileSwap::Row tiles() {
    TileSwap::Row r;
    r.symbol = "level6.wisol2";
    r.prefix = "s";
    r.tiles = 9;
    r.pieces = 9;
    r.shuffled = true;
    for (int k = 1; k <= 9; ++k) r.target.push_back({k});
    r.outcome.solveDelayMs = 500;
    r.outcome.atSolve = {act::op("pbackfunction1")};
    r.outcome.followUp = {act::play("/baseImage.clu", 2)};
    r.outcome.outlives = Outlives::Everything;
    return r;
}

ZoomTables makeTables() {
    return {
        .level = 6,
        .hotspots = 14,
        .items = 20,
        .zooms = {{.hit = 1, .factor = 7},
                  {.hit = 2, .factor = 8, .when = use(1)},
                  {.hit = 2, .factor = 3},
                  {.hit = 3, .factor = 6},
                  {.hit = 4, .factor = 8},
                  {.hit = 5, .factor = 4},
                  {.hit = 6, .factor = 3},
                  {.hit = 7, .factor = 9},
                  {.hit = 8, .factor = 11, .when = use(4)},
                  {.hit = 8, .factor = 6},
                  {.hit = 9, .factor = 5},
                  {.hit = 10, .factor = 5},
                  {.hit = 11, .factor = 8},
                  {.hit = 12, .factor = 8},
                  {.hit = 13, .factor = 10},
                  {.hit = 14, .factor = 8}},
        // the book's hotspot only once the cupboard is unlocked
        .afterZoomOut = {{.when = !use(6), .acts = {act::hide("hit14")}}},
        .locked = LockedZoomOut{.op = "pbackfunction2",
                                .acts = {act::play("baseImage.we.s1", 2), act::play("baseImage.we.s2", 2),
                                         act::play("baseImage.we.s3", 2), act::play("baseImage.we.s4", 2),
                                         act::play("baseImage.we.s5", 2)}},
        .onto = ZoomOnto{.op = "zoomfun", .hit = 8, .factor = 11},
        .frame2 = {act::hide("hit14")},
        .afterStart = {act::hide("baseImage.puzx")},
        // the bookmark, the first time: the marble track moves on to its first socket
        .taken = {{.item = 18, .when = !fr(2), .acts = {act::set(fr(2)), act::playOn(kPp)}}},
        .uses = kUses,
        // the casket's panel: its icon back at the close until the coin is out; the first close
        // after that uses the casket up
        .panels = {{.panel = 1,
                    .item = 1,
                    .close = {{.when = !th(10), .acts = {act::iconShow(1)}},
                              {.when = {th(10), !fr(1)}, .acts = {act::set(fr(1)), act::removeItem(1)}}}}},
        .clips = clipBook(),
        .flags = {use, fr},
        .locks = {dials()},
        .swaps = {tiles()},
    };
}

}  // namespace

const ZoomTables& tables() {
    static const ZoomTables t = makeTables();
    return t;
}

}  // namespace level6
