// Level 8 on the template with its parameters: two rooms and fourteen close-ups with a back
// stack, thirty-three items each taken by its own pick-up, the alpha selection mark, seven item
// panels that slide up from below, an ordered cauldron, and a completion of its own. Where a clip
// has several frame rows, the last that holds decides.
#include <string>

#include "levels/template/template.h"

namespace level8 {

using namespace levels;
namespace R = levels::restore;

namespace {

// ---- flags ----

const FlagFamily t{"t", {{1, 33}}};  // taken
const FlagFamily h{"h", {{1, 33}}};  // used on its target
const FlagRef c2{"c2"}, c3{"c3"}, c4{"c4"}, c5{"c5"};
const FlagRef bvar{"bvar"}, bvar1{"bvar1"}, bvar2{"bvar2"}, bvar3{"bvar3"};
const FlagRef p3{"p3"};

// ---- views ----

// the parent each close-up pushes on the back stack
const std::vector<ViewDef> kViews = {
    {.label = "s3", .parent = "s2"},  {.label = "s4", .parent = "s1"},  {.label = "s5", .parent = "s2"},
    {.label = "s6", .parent = "s2"},  {.label = "s7", .parent = "s1"},  {.label = "s8", .parent = "s1"},
    {.label = "s9", .parent = "s1"},  {.label = "s10", .parent = "s1"}, {.label = "s11", .parent = "s1"},
    {.label = "s12", .parent = "s2"}, {.label = "s13", .parent = "s2"}, {.label = "s14", .parent = "s2"},
    {.label = "s15", .parent = "s1"}, {.label = "s16", .parent = "s2"},
};

const std::vector<RoomDef> kRooms = {{.label = "s1", .startfun = "hitfun"}, {.label = "s2", .startfun = "hitfun1"}};

// hotspot, the view it opens
const std::vector<NavRow> kNav = {
    {.room = "s1", .hit = 1, .opens = "s10"},  {.room = "s1", .hit = 2, .opens = "s8"},
    {.room = "s1", .hit = 3, .opens = "s7"},   {.room = "s1", .hit = 4, .opens = "s15"},
    {.room = "s1", .hit = 5, .opens = "s4"},   {.room = "s1", .hit = 6, .opens = "s11"},
    {.room = "s1", .hit = 7, .opens = "s11"},  {.room = "s1", .hit = 8, .opens = "s9"},
    {.room = "s1", .hit = 9, .opens = "s9"},   {.room = "s2", .hit = 10, .opens = "s6"},
    {.room = "s2", .hit = 11, .opens = "s5"},  {.room = "s2", .hit = 12, .opens = "s12"},
    {.room = "s2", .hit = 13, .opens = "s13"}, {.room = "s2", .hit = 14, .opens = "s14"},
    {.room = "s2", .hit = 15, .opens = "s3"},  {.room = "s2", .hit = 16, .opens = "s16"},
};

const std::vector<ArrowRow> kArrows = {
    {.name = "forw_btn", .room = "s1", .to = "s2", .handler = "forwfun"},
    {.name = "prev_btn", .room = "s2", .to = "s1", .handler = "prevfun"},
};

// the pillows of the sofa: pushed aside once, and they stay so
const std::vector<ActionRow> kActions = {
    {.view = "s14", .name = "pillows_mc", .handler = "pillfun", .acts = {act::set(bvar), act::frame("pillows_mc", 2)}},
    {.view = "s14",
     .name = "pillows1_mc",
     .handler = "pillfun1",
     .acts = {act::set(bvar1), act::frame("pillows1_mc", 2)}},
};

// ---- view restore ----
// What each view's entry step does beyond the level start, the back stack and the wiring of its
// hotspots, arrows and pillows, in the order of the level's table.
const std::vector<ViewRestore> kRestore = {
    {"s1", R::hide("aobj30_mc", t(30))},
    {"s1", R::hide("aobj10_mc", t(10))},
    {"s1", R::hide("aobj14_mc", t(14))},
    {"s1", R::hide("aobj8_mc", t(8))},
    {"s1", R::hide("aobj33_mc", t(33))},
    {"s1", R::hide("aobj6_mc", t(6))},
    {"s1", R::hide("aobj22_mc", t(22))},
    {"s1", R::frame("gbox1_mc", 4, h(22))},
    {"s1", R::frame("btable3_mc", 3, h(26))},
    {"s1", R::frame("bid_mc", 3, allOn(h, 1, 3))},
    {"s1", R::frame("heat_mc", 2, Cond{h(32), !c4})},
    {"s1", R::frame("heat_mc", 3, Cond{h(32), c4})},
    {"s1", R::frame("eboard1_mc", 3, Cond{h(27), !h(18)})},
    {"s1", R::frame("eboard1_mc", 5, Cond{h(27), h(18)})},

    {"s2", R::frame("han_mc", 3, h(25))},
    {"s2", R::frame("shofa_mc.head1_mc", 3, h(16))},
    {"s2", R::frame("clr1_mc", 4, h(9))},
    {"s2", R::hide("aobj17_mc", t(17))},
    {"s2", R::hide("aobj29_mc", t(29))},
    {"s2", R::hide("bgcub.aobj31_mc", t(31))},
    {"s2", R::frame("bgcub", 2, h(8))},
    {"s2", R::frame("bgcub", 3, bvar2)},
    {"s2", R::hide("aobj4_mc", t(4))},
    {"s2", R::hide("aobj5_mc", t(5))},
    {"s2", R::hide("aobj11_mc", t(11))},
    {"s2", R::hide("aobj13_mc", t(13))},
    {"s2", R::frame("head_mc", 3, h(24))},
    {"s2", R::frame("pillow_mc", 2, bvar)},
    {"s2", R::frame("bgb", 2, bvar1)},
    {"s2", R::hide("aobj12_mc", t(12))},
    {"s2", R::frame("bdoor_mc", 2, h(7))},

    {"s3", R::frame("bdoor_mc", 2, h(7))},
    {"s3", R::frame("bdoor_mc", 3, bvar3)},
    {"s3", R::hide("bgsobj11_mc", t(11))},

    {"s4", R::frame("dtable_mc", 3, h(26))},
    {"s4", R::pickup("sobj8_mc")},
    {"s4", R::useTarget("hitstobj5")},

    {"s5", R::frame("btable_mc", 2, h(8))},
    {"s5", R::frame("btable_mc", 3, bvar2)},
    {"s5", R::pickup("sobj31_mc")},
    {"s5", R::pickup("sobj17_mc")},
    {"s5", R::pickup("sobj29_mc")},
    {"s5", R::pickup("sobj5_mc")},
    {"s5", R::useTarget("hitstobj2")},

    {"s6", R::frame("had_mc", 3, h(25))},
    {"s6", R::pickup("sobj4_mc")},

    {"s7", R::pickup("sobj30_mc")},
    {"s7", R::frame("birds_mc", 4, allOn(h, 1, 3))},

    {"s8", R::frame("eboard_mc", 3, Cond{h(27), !h(18)})},
    {"s8", R::frame("eboard_mc", 5, Cond{h(27), h(18)})},
    {"s8", R::useTarget("hitstobj16")},

    {"s9", R::frame("fpot_mc", 2, Cond{h(32), !c4})},
    {"s9", R::frame("fpot_mc", 3, Cond{h(32), c4})},
    {"s9", R::pickup("sobj22_mc")},
    {"s9", R::useTarget("hitstobj11")},

    {"s10", R::useTarget("hitstobj17")},

    {"s11", R::frame("gbox_mc", 4, h(22))},
    {"s11", R::pickup("sobj6_mc")},
    {"s11", R::pickup("sobj10_mc")},
    {"s11", R::pickup("sobj33_mc")},
    {"s11", R::useTarget("hitstobj1")},

    {"s12", R::frame("clr_mc", 4, h(9))},
    {"s12", R::hide("bgsobj5_mc", t(5))},

    {"s13", R::pickup("sobj11_mc")},

    {"s14", R::frame("head_mc", 3, h(16))},
    {"s14", R::frame("pillows_mc", 2, bvar)},
    {"s14", R::frame("pillows1_mc", 2, bvar1)},
    {"s14", R::pickup("sobj12_mc")},

    {"s15", R::pickup("sobj14_mc")},

    {"s16", R::pickup("sobj13_mc")},
    {"s16", R::frame("head_mc", 3, h(24))},
    {"s16", R::useTarget("hitstobj13")},
};

// ---- the take ----
// What a take uses up, between its taken flag and its store: a container whose product it is;
// the second of items 7 and 20 the garment bag.
const Cond kBagEmptied{t(7), t(20), h(12)};
const std::vector<TakenRule> kTaken = {
    {.item = 2, .acts = {act::removeItem(11)}},
    {.item = 16, .acts = {act::removeItem(15)}},
    {.item = 18, .acts = {act::removeItem(33)}},
    {.item = 19, .acts = {act::removeItem(17)}},
    {.item = 26, .acts = {act::removeItem(31)}},
    {.item = 32, .acts = {act::removeItem(13)}},
    {.item = 7, .when = kBagEmptied, .acts = {act::removeItem(23)}},
    {.item = 20, .when = kBagEmptied, .acts = {act::removeItem(23)}},
};

// ---- use rules ----

Act backfuns() { return act::op("backfuns"); }

// item, target, guard, effects after the item has left the strip, interstitial
UseRule use(int item, int target, Cond guard, std::vector<Act> effects, bool ad = false) {
    return {.item = item,
            .target = target,
            .guard = std::move(guard),
            .consume = Consume::First,
            .effects = std::move(effects),
            .ad = ad};
}

const std::vector<UseRule> kUses = {
    use(22, 1, {}, {act::hide("hitstobj1"), act::set(h(22)), backfuns(), act::frame("gbox_mc", 2)}),
    use(8, 2, {}, {act::set(h(8)), act::frame("btable_mc", 2)}, true),
    use(14, 3, {}, {act::set(h(14)), act::frame("pan5_mc.bottle_mc", 2)}, true),
    use(10, 3, h(14), {act::set(h(10)), act::hide("pan5_mc.hitstobj3"), act::play("pan5_mc.bottle_mc", 5)}, true),
    use(30, 4, {}, {act::set(h(30)), act::frame("pan1_mc.rbox_mc", 2)}, true),
    use(26, 5, {}, {act::hide("hitstobj5"), act::set(h(26)), backfuns(), act::frame("dtable_mc", 2)}),
    use(29, 6, {}, {act::set(h(29)), act::hide("pan2_mc.hitstobj6"), act::frame("pan2_mc.mud_mc", 2)}, true),
    use(12, 7, {}, {act::set(h(12)), act::frame("pan3_mc", 2)}),
    use(7, 8, {}, {act::set(h(7)), act::frame("bdoor_mc", 2)}, true),
    use(9, 9, {}, {act::set(h(9)), backfuns(), act::frame("clr_mc", 2)}),
    use(16, 10, {}, {act::set(h(16)), backfuns(), act::frame("head_mc", 2)}),
    use(32, 11, {}, {act::set(h(32)), act::frame("fpot_mc", 2)}),
    // the cauldron: 20, 19, 21 in this order once it is lit and the recipe has been read,
    // then 4, 5 and 6 in any order
    use(20, 12, {h(32), c5}, {act::set(h(20))}),
    use(19, 12, h(20), {act::set(h(19))}),
    use(21, 12, h(19), {act::set(h(21))}),
    use(4, 12, h(21), {act::set(h(4)), act::op("fpotcheck")}),
    use(5, 12, h(21), {act::set(h(5)), act::op("fpotcheck")}),
    use(6, 12, h(21), {act::set(h(6)), act::op("fpotcheck")}),
    use(24, 13, {}, {act::set(h(24)), backfuns(), act::frame("head_mc", 2)}, true),
    use(25, 14, {}, {act::set(h(25)), backfuns(), act::frame("had_mc", 2)}),
    // the birds: each fed shows them pecking; the third sings
    use(1, 15, {}, {act::set(h(1)), act::frame("birds_mc", 2), act::op("birdfun")}),
    use(2, 15, {}, {act::set(h(2)), act::frame("birds_mc", 2), act::op("birdfun")}),
    use(3, 15, {}, {act::set(h(3)), act::frame("birds_mc", 2), act::op("birdfun")}),
    use(27, 16, {}, {act::set(h(27)), backfuns(), act::frame("eboard_mc", 2)}),
    use(18, 16, h(27), {act::hide("hitstobj16"), act::set(h(18)), backfuns(), act::frame("eboard_mc", 4)}, true),
    use(28, 17, {}, {act::set(h(28)), backfuns(), act::frame("fdoor_mc", 2)}),
};

// ---- the scene's own operations ----

const std::vector<RuleOp> kOps = {
    // a reveal starts: the view cannot be left until it ends
    {"backfuns", {{{}, {act::hide("/stopAction_mc"), act::hide("/bck_btn")}}}},
    {"backfuns1", {{{}, {act::show("/bck_btn")}}}},
    // the cauldron brews: it shows the potion only while its view is shown
    {"fpotfun", {{{}, {act::set(c4)}}, {{shown("s9")}, {act::frame("/fpot_mc", 3)}}, {{}, {act::ad()}}}},
};

// ---- item panels ----

Cond both(Term a, Term b) { return Cond{std::move(a), std::move(b)}; }

const std::vector<PanelRow> kPanels = {
    // the sewing box: its tiny key taken uses it up
    {.panel = 7,
     .item = 31,
     .name = "pan_mc",
     .closeName = "close_mc",
     .iconFrames = {{2, {}}},
     .restore = {R::pickup("sobj26_mc")}},
    // the jewel case, opened with the brass key
    {.panel = 1, .item = 15, .iconFrames = {{2, h(30)}}, .restore = {R::frame("rbox_mc", 2, h(30))}},
    // the clay jar: the mud loosened with the trowel, then scraped out
    {.panel = 2,
     .item = 11,
     .iconFrames = {{2, both(h(29), !c2)}, {3, both(h(29), c2)}},
     .restore = {R::frame("mud_mc", 2, both(h(29), !c2)), R::frame("mud_mc", 3, both(h(29), c2))}},
    // the garment bag: cut open with the scissors, a flower inside and a handle on the dress
    {.panel = 3,
     .item = 23,
     .iconFrames = {{2, both(h(12), t(20))}, {3, both(h(12), !t(20))}},
     .restore = {R::pickup("wdress_mc.sobj7_mc"), R::frame("", 2, h(12))}},
    // the tin box: opened once by a press
    {.panel = 4,
     .item = 13,
     .inner = "mbox1_mc",
     .handler = "mboxfun",
     .control = Control::Action,
     .done = c3,
     .press = {now({act::set(c3), act::play("", 2), act::ad()})},
     .iconFrames = {{4, c3}},
     .restore = {R::frame("mbox1_mc", 4, c3)}},
    // the crate: its bottle wiped with the cloth, then uncorked
    {.panel = 5,
     .item = 17,
     .iconFrames = {{2, both(h(14), !h(10))}, {3, both(h(14), h(10))}},
     .restore = {R::frame("bottle_mc", 4, both(h(14), !h(10))), R::frame("bottle_mc", 7, both(h(14), h(10)))}},
    // the recipe card: read once, the cauldron takes its first ingredient
    {.panel = 6, .item = 33, .iconFrames = {{2, c5}}, .restore = {R::set(c5)}},
};

// ---- clips ----

// the last frame of a reveal: the back button back, the item offered
std::vector<Act> revealed() { return {act::op("backfuns1")}; }

// frames from .. to-1 each lock the view and step on to the next after `ms`
void reveal(ClipDef& c, int from, int to, double ms) {
    for (int f = from; f < to; ++f) c.frames.push_back(step(f, {now({backfuns()}), after(ms, {act::frame(f + 1)})}));
}

ClipDef revealClip(std::string symbol, int from, int to, double ms, std::vector<Restore> last) {
    ClipDef c{.symbol = std::move(symbol)};
    reveal(c, from, to, ms);
    c.frames.push_back(step(to, std::move(last), {now(revealed())}));
    return c;
}

// a copy on a room: on `frame` it hides the item's picture once the item is taken
ClipDef copy(std::string symbol, int frame, std::string picture, int item) {
    return {.symbol = std::move(symbol), .frames = {step(frame, {R::hide(std::move(picture), t(item))})}};
}

// a press area of a clip that answers a press (not a click, as use targets do)
PressArea handle(std::string area, int frame, std::vector<Act> acts) {
    PressArea p = press(std::move(area), frame, std::move(acts));
    p.control = Control::Action;
    return p;
}

ClipBook makeBook() {
    ClipBook b;
    // the dressing table's drawer, unlocked with the tiny key
    b.clips.push_back(revealClip("level8.dtable", 2, 3, 1000, {R::pickup("sobj1_mc"), R::hide("/hitstobj5")}));
    // the chest, forced with the crowbar
    b.clips.push_back(revealClip("level8.gbox", 2, 4, 300, {R::pickup("sobj23_mc"), R::hide("/hitstobj1")}));
    // the wall clock, wound with its key
    ClipDef clock = revealClip("level8.clr", 2, 4, 500, {R::pickup("sobj21_mc")});
    clock.frames.push_back(step(1, {R::useTarget("hitstobj9")}));
    b.clips.push_back(clock);
    // the bust on the sofa: the ruby in its eye
    ClipDef bust = revealClip("level8.bust", 2, 3, 500, {R::pickup("sobj24_mc")});
    bust.frames.push_back(step(1, {R::useTarget("hitstobj10")}));
    b.clips.push_back(bust);
    // the stone idol: the silver coin in its hand
    b.clips.push_back(revealClip("level8.idol", 2, 3, 500, {R::pickup("sobj25_mc")}));
    // the cupboard, opened with its key
    ClipDef cupboard = revealClip("level8.had", 2, 3, 500, {R::pickup("sobj3_mc")});
    cupboard.frames.push_back(step(1, {R::useTarget("hitstobj14")}));
    b.clips.push_back(cupboard);
    // the birds: each thing fed shows them pecking for 500 ms; the third has them sing, then fly
    // up from a golden egg
    b.clips.push_back({.symbol = "level8.birds",
                       .frames = {step(1, {R::useTarget("hitstobj15")}), step(2, {after(500, {act::frame(1)})}),
                                  step(3, {now({backfuns()}), after(500, {act::frame(4)})}),
                                  step(4, {R::pickup("sobj27_mc")}, {now(revealed())})}});
    // the carved board: the egg settles in its hollow, the potion makes it open
    ClipDef board{.symbol = "level8.eboard"};
    reveal(board, 2, 3, 500);
    board.frames.push_back(step(3, {now(revealed())}));
    reveal(board, 4, 5, 500);
    board.frames.push_back(step(5, {R::pickup("sobj28_mc"), R::hide("/hitstobj16")}, {now(revealed())}));
    b.clips.push_back(board);
    // the way out: unlocked, it swings open and the level is done; the back button stays away
    ClipDef door{.symbol = "level8.fdoor"};
    reveal(door, 2, 3, 500);
    door.frames.push_back(step(3, {now({act::op("finalfun")})}));
    b.clips.push_back(door);
    // the back door: a handle fitted, turned, open
    b.clips.push_back(
        {.symbol = "level8.bdoor",
         .frames = {step(1, {R::useTarget("hitstobj8")}), step(3, {R::pickup("sobj9_mc")}, {now({act::set(bvar3)})})},
         .areas = {handle("bdoor2_mc", 2, {act::frame(3)})}});
    // the table's locker, unlocked, opened by a press
    b.clips.push_back({.symbol = "level8.btable",
                       .frames = {step(3, {R::pickup("sobj15_mc")}, {now({act::set(bvar2)})})},
                       .areas = {handle("locker_mc", 2, {act::frame(3)})}});
    // the cauldron: lit, it takes the ingredients; brewed, it offers the potion
    b.clips.push_back({.symbol = "level8.fpot",
                       .frames = {step(2, {R::useTarget("hitstobj12")}), step(3, {R::pickup("sobj18_mc")})}});

    // the panels' contents
    b.clips.push_back({.symbol = "level8.pan1", .frames = {step(1, {R::useTarget("hitstobj4")})}});
    b.clips.push_back({.symbol = "level8.rbox", .frames = {step(2, {R::pickup("sobj16_mc")})}});
    b.clips.push_back({.symbol = "level8.pan2", .frames = {step(1, {R::useTarget("hitstobj6")})}});
    b.clips.push_back({.symbol = "level8.mud",
                       .frames = {step(3, {R::pickup("sobj2_mc")})},
                       .areas = {handle("mudi_mc", 2, {act::hide("mudi_mc"), act::set(c2), act::frame(3)})}});
    b.clips.push_back(
        {.symbol = "level8.pan3", .frames = {step(1, {R::useTarget("hitstobj7")}), step(2, {R::pickup("sobj20_mc")})}});
    b.clips.push_back({.symbol = "level8.mbox", .frames = {step(4, {R::pickup("sobj32_mc")}, {now({act::stop()})})}});
    b.clips.push_back({.symbol = "level8.pan5", .frames = {step(1, {R::useTarget("hitstobj3")})}});
    // the bottle: wiped in two steps, uncorked in three frames; once uncorked the wiping's
    // pending steps do nothing (they would send it back and take its elixir away)
    b.clips.push_back(
        {.symbol = "level8.bottle",
         .frames = {step(2, {after(300, {act::frame(3)}, !h(10))}), step(3, {after(100, {act::frame(4)}, !h(10))}),
                    step(7, {R::pickup("sobj19_mc")}, {now({act::stop()})})}});

    // the rooms' copies
    b.clips.push_back(copy("level8.gbox1", 4, "aobj23_mc", 23));
    b.clips.push_back(copy("level8.btable3", 3, "aobj1_mc", 1));
    b.clips.push_back(copy("level8.bid", 3, "aobj27_mc", 27));
    b.clips.push_back(copy("level8.heat", 3, "aobj18_mc", 18));
    b.clips.push_back(copy("level8.eboard1", 5, "aobj28_mc", 28));
    b.clips.push_back(copy("level8.han", 3, "aobj3_mc", 3));
    b.clips.push_back(copy("level8.bustcopy", 3, "aobj24_mc", 24));
    b.clips.push_back(copy("level8.clr1", 4, "aobj21_mc", 21));
    b.clips.push_back(copy("level8.idolcopy", 3, "aobj25_mc", 25));
    b.clips.push_back(copy("level8.bgcub", 3, "bgcup", 15));

    // the birds all fed; the cauldron's last three ingredients in, it brews for a second
    addItemSet(b, byRules("birdfun", {h(1), h(2), h(3)}, {}, {act::frame("/birds_mc", 3), act::ad()}));
    addItemSet(b, byRules("fpotcheck", {h(4), h(5), h(6)}, {}, {act::run({after(1000, {act::op("fpotfun")})})}));
    return b;
}

// ---- the template's parameters ----

// Use targets answer a click, every other control a press.
Controls controls() {
    Controls c;
    c.area = rt::Ev::Click;
    return c;
}

StripParams strip() {
    return {.strip = "storagedevice",
            .slots = 30,
            .pages = 5,
            .iconPrefix = "obj",
            .items = {{1, 33}},
            .nextBlock = "nexthit",
            .prevBlock = "prevhit",
            .nextRule = NextRule::LastPageOff,
            .startAlpha = 0.58,
            .steppedPages = {2, 3},
            .steppedAlpha = 0.58,
            .pickupPrefix = "sobj",
            .pickupSuffix = "_mc",
            .takenFamily = "t",
            .compaction = Compaction::BeforeAllocation,
            .taken = kTaken,
            .placingBlocker = "stopAction_mc"};
}

// The alpha mark; a use attempt ends the selection; no held flags (h<N> are the used flags).
SelectionParams selection() {
    SelectionParams p;
    p.mark = SelectionParams::Mark::Alpha;
    p.markAlpha = 0.4;
    p.attemptDrops = true;
    p.heldFamily = "";
    return p;
}

// A panel is put on its parked place below the screen, then slides up onto the layout's place.
PanelParams panels() {
    return {.panel = "pan{n}_mc",
            .close = "close{n}_mc",
            .cover = "panelStop_mc",
            .placeMarker = "panelplace",
            .motion = PanelParams::Motion::Slide,
            .from = rt::Point{580, 1500},
            .slideMs = 500,
            .openFlag = p3,
            .openCount = "pval",
            .ophide = true,
            .closeShowsIcon = true};
}

// `finalfun`: the strip and the page buttons go, an interstitial; 100 ms later the options
// button goes, the record, the score; 1800 ms and 1000 ms later the level-complete screen.
Chain finish() {
    return {now({act::hide("next_inv"), act::hide("prev_inv"), act::hide("gnd2"), act::hide("storagedevice"),
                 act::hide("time_txt"), act::hide("walk_mc"), act::ad()}),
            after(100, {act::hideOptions(), act::incFunc(), act::scoreFunc(8)}), after(1800, {}),
            after(1000, {act::screen("escapepage")})};
}

}  // namespace

const TemplateTables& tables() {
    static const TemplateTables tables = {
        .level = 8,
        .hotspots = 16,
        .items = 33,
        .views = kViews,
        .nav = kNav,
        .actions = kActions,
        .restore = kRestore,
        .uses = kUses,
        .panels = kPanels,
        .ops = kOps,
        .clips = makeBook(),
        .flags = {h, single(c2), single(c3), single(c4), single(c5), single(bvar), single(bvar1), single(bvar2),
                  single(bvar3)},
        .completion = "finalfun",
        .rooms = kRooms,
        .arrows = kArrows,
        .controls = controls(),
        .backButton = "bck_btn",
        .backHandler = "previousFrame",
        .strip = strip(),
        .selection = selection(),
        .panelParams = panels(),
        .useParams = {.prefix = "hitstobj", .maxTarget = 17},
        .start = {.hides = {"stopAction_mc", "panelStop_mc"}, .ophideOnce = true, .pageButtonsOff = true},
        .finish = finish(),
    };
    return tables;
}

}  // namespace level8
