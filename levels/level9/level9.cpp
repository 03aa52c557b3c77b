// Level 9 on the template with its parameters: one room and the close-ups "zoom1" to "zoom40"
// with a back stack, items taken by a click, the alpha selection mark, two counter items of
// three pieces each, eight item panels that slide up from below (two of them tilt boxes, one a
// cap fed with oil), twenty use rules, and a completion that ends on the final screen. Where a
// clip has several frame rows, the last that holds decides.
#include <string>

#include "levels/template/template.h"

namespace level9 {

using namespace levels;
namespace R = levels::restore;

namespace {

// ---- flags ----

const FlagFamily th{"th", {{1, 26}}};   // taken (items 16 to 19 have none: the pieces' flags stand for them)
const FlagFamily g{"g", {{17, 19}}};    // pieces of counter item 17 taken
const FlagFamily gv{"gv", {{18, 20}}};  // pieces of counter item 16 taken
const FlagFamily fr{"fr", {{1, 5}}};    // once guards of the removals a take makes, and of `freefun1`
const FlagFamily use{"use", {{1, 21}, {30, 30}, {32, 32}, {34, 34}}};
const FlagFamily open{"open", {{1, 5}, {7, 10}, {20, 21}, {24, 25}}};
const FlagFamily l{"l", {{3, 6}}};  // rubbings done
const FlagRef gvarr{"gvarr"}, gvvarr{"gvvarr"};
const FlagRef panelvar1{"panelvar1"}, cl3{"cl3"}, cl4{"cl4"};

const std::string gcout = "gcout", gvcout = "gvcout", roundg = "roundg";

// ---- views ----

// the close-ups whose back leads elsewhere than the room
const std::vector<ViewDef> kViews = {
    {.label = "zoom3", .parent = "zoom4"},   {.label = "zoom7", .parent = "zoom5"},
    {.label = "zoom10", .parent = "zoom5"},  {.label = "zoom12", .parent = "zoom11"},
    {.label = "zoom20", .parent = "zoom5"},  {.label = "zoom26", .parent = "zoom5"},
    {.label = "zoom27", .parent = "zoom26"}, {.label = "zoom33", .parent = "zoom31"},
    {.label = "zoom38", .parent = "zoom37"},
};

const std::vector<RoomDef> kRooms = {{.label = "bg1", .startfun = "hitfun"}};

// hotspot, the view it opens
const std::vector<NavRow> kNav = {
    {.hit = 1, .opens = "zoom1"},   {.hit = 2, .opens = "zoom2"},   {.hit = 3, .opens = "zoom4"},
    {.hit = 4, .opens = "zoom5"},   {.hit = 5, .opens = "zoom5"},   {.hit = 6, .opens = "zoom8"},
    {.hit = 7, .opens = "zoom11"},  {.hit = 8, .opens = "zoom13"},  {.hit = 9, .opens = "zoom18"},
    {.hit = 10, .opens = "zoom21"}, {.hit = 11, .opens = "zoom24"}, {.hit = 12, .opens = "zoom29"},
    {.hit = 13, .opens = "zoom31"}, {.hit = 14, .opens = "zoom34"}, {.hit = 15, .opens = "zoom35"},
    {.hit = 16, .opens = "zoom36"}, {.hit = 17, .opens = "zoom37"}, {.hit = 18, .opens = "zoom40"},
    {.hit = 19, .opens = "zoom6"},
};

// a carved mark of "zoom34" turned: once all three are, the card there can be taken
ActionRow mark(const std::string& name, int flag, const std::string& handler) {
    return {.view = "zoom34",
            .name = name,
            .handler = handler,
            .acts = {act::set(open(flag)), act::frame(name, 2), act::op("zsssmarks")}};
}

// the action hotspots of the views (those hidden by what is done are hidden by the restore)
const std::vector<ActionRow> kActions = {
    {.view = "zoom4", .name = "zss1", .handler = "zsssfun1", .opens = "zoom3"},
    {.view = "zoom5", .name = "zss2", .handler = "zsssfun2", .opens = "zoom7"},
    {.view = "zoom5", .name = "zss3", .handler = "zsssfun3", .opens = "zoom10"},
    {.view = "zoom5", .name = "zss4", .handler = "zsssfun4", .opens = "zoom26"},
    {.view = "zoom5", .name = "zss6", .handler = "zsssfun6", .opens = "zoom20"},
    {.view = "zoom26", .name = "zss7", .handler = "zsssfun7", .opens = "zoom27"},
    {.view = "zoom37", .name = "zss8", .handler = "zsssfun8", .opens = "zoom38"},
    mark("ic1", 8, "zsss1"),
    mark("ic2", 9, "zsss2"),
    mark("ic3", 10, "zsss3"),
};

// ---- view restore ----
// What each view's entry step does beyond the back button, the back stack, the level start and
// the wiring of its hotspots, in the order of the level's table.
const Cond kSpots{use(14), use(15)};

void places79(std::vector<ViewRestore>& rows, const std::string& view) {
    for (int k = 7; k <= 9; ++k) rows.push_back({view, R::frame("place" + std::to_string(k), 32, use(k))});
}

void baral(std::vector<ViewRestore>& rows, const std::string& view) {
    rows.push_back({view, R::frame("baral", 2, use(1))});
    rows.push_back({view, R::frame("baral", 6, use(30))});
    rows.push_back({view, R::frame("baral", 9, use(10))});
}

std::vector<ViewRestore> restoreRows() {
    std::vector<ViewRestore> r = {
        // the room: copies, containers, places, the door, the oil rack
        {"bg1", R::copy("thing20")},
        {"bg1", R::hide("thin1", th(1))},
        {"bg1", R::hide("thin2", th(2))},
        {"bg1", R::hide("thin3", th(3))},
        {"bg1", R::copy("thing6")},
        {"bg1", R::copy("thing23")},
        {"bg1", R::copy("thing24")},
        {"bg1", R::copy("thing15")},
        {"bg1", R::frame("cu.cub", 2, open(4))},
        {"bg1", R::frame("cu.cub", 3, th(7))},
        {"bg1", R::frame("table.cu1", 2, open(1))},
        {"bg1", R::frame("table.cu1", 3, th(10))},
        {"bg1", R::frame("table.cu2", 2, open(5))},
        {"bg1", R::frame("mushroom1", 2, open(3))},
        {"bg1", R::frame("cu.cup", 2, open(2))},
        {"bg1", R::frame("cu.cup", 3, th(12))},
        {"bg1", R::frame("place1", 5, use(1))},
    };
    baral(r, "bg1");
    for (const ViewRestore& v : std::vector<ViewRestore>{
             {"bg1", R::frame("place2", 2, use(2))},
             {"bg1", R::frame("place3", 2, open(7))},
             {"bg1", R::frame("place3", 3, use(3))},
             {"bg1", R::frame("place4", 12, use(4))},
             {"bg1", R::frame("place5", 3, use(5))},
             {"bg1", R::frame("place6", 5, use(6))},
         })
        r.push_back(v);
    for (int k = 7; k <= 9; ++k) {
        r.push_back({"bg1", R::hide("b" + std::to_string(k - 6), use(k))});
        r.push_back({"bg1", R::frame("place" + std::to_string(k), 32, use(k))});
    }
    for (const ViewRestore& v : std::vector<ViewRestore>{
             {"bg1", R::frame("ic1", 2, open(8))},
             {"bg1", R::frame("ic2", 2, open(9))},
             {"bg1", R::frame("ic3", 2, open(10))},
             {"bg1", R::copy("thing26")},
             {"bg1", R::frame("place11", 2, use(11))},
             {"bg1", R::frame("place11", 4, use(34))},
             {"bg1", R::frame("place12", 10, use(12))},
             {"bg1", R::frame("place12", 13, use(13))},
             {"bg1", R::alpha("place13.i1", 1, use(14))},
             {"bg1", R::alpha("place13.i2", 1, use(15))},
             {"bg1", R::frame("place13", 2, kSpots)},
             {"bg1", R::frame("table.cu2", 3, th(22))},
             {"bg1", R::frame("fdoor", 10, use(21))},
             {"bg1", R::frame("fdoor", 17, l(6))},
             {"bg1", R::hide("app.thinv18", gv(18))},
             {"bg1", R::hide("app.thinv19", gv(19))},
             {"bg1", R::hide("app.thinv20", gv(20))},

             {"zoom1", R::pickup("thing6")},
             {"zoom1", R::frame("place1", 5, use(1))},

             {"zoom2", R::frame("place2", 2, use(2))},

             {"zoom4", R::hide("zss1", open(4))},
             {"zoom4", R::frame("cub", 2, open(4))},
             {"zoom4", R::hide("zss1", th(7))},
             {"zoom4", R::frame("cub", 3, th(7))},

             {"zoom5", R::pickup("thing20")},
             {"zoom5", R::hide("zss3", open(1))},
             {"zoom5", R::frame("table.cu1", 2, open(1))},
             {"zoom5", R::frame("table.cu2", 2, open(5))},
             {"zoom5", R::frame("cup", 2, open(2))},
             {"zoom5", R::frame("cup", 3, th(12))},
             {"zoom5", R::frame("place4", 12, use(4))},
             {"zoom5", R::frame("place5", 3, use(5))},
             {"zoom5", R::frame("table.cu2", 3, th(22))},
             {"zoom5", R::hide("zss3", th(10))},
             {"zoom5", R::frame("table.cu1", 3, th(10))},

             {"zoom6", R::pickup("thing23")},
             {"zoom6", R::pickup("thing24")},

             {"zoom7", R::frame("place5", 3, use(5))},

             {"zoom8", R::pickup("thing1")},
             {"zoom8", R::pickup("thing2")},
             {"zoom8", R::pickup("thing3")},
             {"zoom8", R::frame("place6", 5, use(6))},

             {"zoom11", R::copy("thing1")},
             {"zoom11", R::copy("thing2")},
             {"zoom11", R::copy("thing3")},
             {"zoom11", R::copy("thing23")},
             {"zoom11", R::pickup("thing24")},
             {"zoom11", R::frame("place6", 5, use(6))},

             {"zoom12", R::set(use(32))},

             {"zoom13", R::frame("mushroom", 2, open(3))},

             {"zoom18", R::frame("place3", 2, open(7))},
             {"zoom18", R::frame("place3", 3, use(3))},

             {"zoom20", R::frame("place4", 12, use(4))},

             {"zoom21", R::piece("app.thing18", 16)},
             {"zoom21", R::piece("app.thing19", 16)},
             {"zoom21", R::piece("app.thing20", 16)},
         })
        r.push_back(v);
    places79(r, "zoom24");
    for (const ViewRestore& v : std::vector<ViewRestore>{
             {"zoom26", R::hide("zss7", open(2))},
             {"zoom26", R::frame("cup", 2, open(2))},
             {"zoom26", R::hide("zss7", th(12))},
             {"zoom26", R::frame("cup", 3, th(12))},

             {"zoom29", R::pickup("thing15")},
         })
        r.push_back(v);
    places79(r, "zoom31");
    baral(r, "zoom31");
    for (const ViewRestore& v : std::vector<ViewRestore>{
             {"zoom33", R::pickup("thing13")},

             {"zoom34", R::hide("thing26", th(26))},
             {"zoom34", R::frame("ic1", 2, open(8))},
             {"zoom34", R::frame("ic2", 2, open(9))},
             {"zoom34", R::frame("ic3", 2, open(10))},
             {"zoom34", R::pickup("thing26", allOn(open, 8, 10))},

             {"zoom35", R::frame("place11", 2, use(11))},
             {"zoom35", R::frame("place11", 4, use(34))},
             {"zoom35", R::frame("cu1", 2, open(1))},
             {"zoom35", R::frame("cu1", 3, th(10))},

             {"zoom36", R::useTarget("hitstobj12")},
             {"zoom36", R::frame("place12", 35, use(12))},
             {"zoom36", R::hide("hitstobj12", use(13))},
             {"zoom36", R::frame("place12", 38, use(13))},

             {"zoom37", R::alpha("place13.i1", 1, use(14))},
             {"zoom37", R::alpha("place13.i2", 1, use(15))},
             {"zoom37", R::frame("place13", 2, kSpots)},

             {"zoom38", R::alpha("place13.i1", 1, use(14))},
             {"zoom38", R::hide("place13.hitstobj13", use(14))},
             {"zoom38", R::alpha("place13.i2", 1, use(15))},
             {"zoom38", R::hide("place13.hitstobj14", use(15))},
             {"zoom38", R::frame("place13", 2, kSpots)},

             {"zoom40", R::frame("mushroom", 2, open(3))},
             {"zoom40", R::frame("place1", 5, use(1))},
             {"zoom40", R::frame("place2", 2, use(2))},
             {"zoom40", R::copy("thing6")},
         })
        r.push_back(v);
    places79(r, "zoom40");
    for (const ViewRestore& v : std::vector<ViewRestore>{
             {"zoom40", R::frame("fdoor", 10, use(21))},
             {"zoom40", R::frame("fdoor", 17, l(6))},
             {"zoom40", R::hide("b1", use(7))},
             {"zoom40", R::hide("b2", use(8))},
             {"zoom40", R::hide("b3", use(9))},
             {"zoom40", R::frame("cu.cub", 2, open(4))},
             {"zoom40", R::frame("cu.cub", 3, th(7))},
             {"zoom40", R::hide("app.thing18", gv(18))},
             {"zoom40", R::hide("app.thing19", gv(19))},
             {"zoom40", R::hide("app.thing20", gv(20))},
         })
        r.push_back(v);
    baral(r, "zoom40");
    return r;
}

// ---- the strip: what a take uses up, and the counter items' pieces ----
// Taking a box's content uses up the box; piece 19 comes out of the rusted tin, which goes.
const std::vector<TakenRule> kTaken = {
    {.item = 9, .when = !fr(1), .acts = {act::set(fr(1)), act::removeItem(4)}},
    {.item = 21, .when = !fr(2), .acts = {act::set(fr(2)), act::removeItem(20)}},
    {.item = 4, .when = !fr(3), .acts = {act::set(fr(3)), act::removeItem(22)}},
    {.item = 17, .when = counter(gcout, Cmp::Eq, 3), .acts = {act::set(gvarr)}},
    {.item = 17, .when = {g(19), !fr(4)}, .acts = {act::set(fr(4)), act::removeItem(23)}},
    {.item = 16, .when = counter(gvcout, Cmp::Eq, 3), .acts = {act::set(gvvarr)}},
};

StripParams strip() {
    return {.strip = "storagedevice",
            .slots = 30,
            .pages = 6,
            .iconPrefix = "stobj",
            .items = {{1, 26}},
            .nextBlock = "nhit",
            .prevBlock = "phit",
            .nextRule = NextRule::OffOnStep,
            .disabledAlpha = 0.58,
            .startAlpha = 0.58,
            .pickupPrefix = "thing",
            .takenFamily = "th",
            .compaction = Compaction::Never,
            .taken = kTaken,
            .counters = {{.item = 17,
                          .counter = gcout,
                          .piecePrefix = "thing",
                          .firstPiece = 17,
                          .pieces = {g(17), g(18), g(19)},
                          .handler = "addfun1",
                          .iconText = "txt1"},
                         {.item = 16,
                          .counter = gvcout,
                          .piecePrefix = "thing",
                          .firstPiece = 18,
                          .pieces = {gv(18), gv(19), gv(20)},
                          .handler = "addfun2",
                          .iconText = "txt2"}}};
}

// The alpha mark; a use attempt ends the selection; no held flags.
SelectionParams selection() {
    SelectionParams p;
    p.mark = SelectionParams::Mark::Alpha;
    p.markAlpha = 0.4;
    p.attemptDrops = true;
    p.heldFamily = "";
    return p;
}

// ---- use rules ----

// item, target, guard, effects in order (removals among them), interstitial
UseRule use_(int item, int target, Cond guard, std::vector<Act> effects, bool ad = false) {
    return {.item = item, .target = target, .guard = std::move(guard), .effects = std::move(effects), .ad = ad};
}

// a charge of the star shards on socket k (7 to 9): the count falls, the socket lights
UseRule shard(int k) {
    return use_(
        17, k, gvarr,
        {act::add(gcout, -1), act::set(use(k)), act::play("place" + std::to_string(k), 2), act::op("placesfun")});
}

// a stone on hollow 13 or 14 of the pedestal
UseRule stone(int item, int spot) {
    int flag = spot == 13 ? 14 : 15;
    std::string pic = spot == 13 ? "place13.i1" : "place13.i2";
    return use_(item, spot, {},
                {act::hide("place13.hitstobj" + std::to_string(spot)), act::set(use(flag)), act::alpha(pic, 1),
                 act::removeItem(item), act::op(item == 14 ? "spotsfun1" : "spotsfun")});
}

// the charcoal on parchment k (1 to 3): lent to the panel's rubbing
UseRule charcoal(int panel, bool ad) {
    std::string pn = "panel" + std::to_string(panel) + "_mc.";
    int target = 15 + panel;
    return use_(8, target, {},
                {act::iconHide(8), act::set(use(target)), act::frame(pn + "pla" + std::to_string(panel), 2),
                 act::hide(pn + "hitstobj" + std::to_string(target)), act::op(ad ? "rubbedfun1" : "rubbedfun")});
}

// one pass of the cap over oil: its frames 2, 3, 4 at 0, 200, 400 ms, the count of passes, at
// four the cap goes on
const Chain kCapPass = {now({act::frame(2)}), after(200, {act::frame(3)}),
                        after(200, {act::frame(4), act::add(roundg, 1)}),
                        after(0, {act::frame(5)}, counter(roundg, Cmp::Eq, 4))};

const std::vector<UseRule> kUses = {
    use_(12, 1, {}, {act::removeItem(12), act::set(use(1)), act::frame("place1", 2)}, true),
    use_(6, 2, {}, {act::removeItem(6), act::set(use(2)), act::frame("place2", 2)}),
    use_(9, 3, {}, {act::removeItem(9), act::set(use(3)), act::frame("place3", 3)}),
    use_(25, 4, {}, {act::set(use(4)), act::frame("place4", 2)}),
    use_(21, 5, {}, {act::removeItem(21), act::set(use(5)), act::frame("place5", 2)}),
    use_(24, 6, {}, {act::removeItem(24), act::set(use(6)), act::frame("place6", 2)}),
    shard(7),
    shard(8),
    shard(9),
    use_(15, 9, shown("zoom31"), {act::removeItem(15), act::set(use(30)), act::frame("baral", 3)}),
    use_(25, 10, {}, {act::removeItem(25), act::set(use(10)), act::frame("baral", 7)}, true),
    use_(26, 11, {}, {act::removeItem(26), act::set(use(11)), act::frame("place11", 2)}),
    use_(10, 12, {}, {act::removeItem(10), act::set(use(12)), act::frame("place12", 35)}),
    use_(11, 12, use(12), {act::hide("hitstobj12"), act::removeItem(11), act::set(use(13)), act::frame("place12", 36)},
         true),
    stone(13, 13),
    stone(13, 14),
    stone(14, 13),
    stone(14, 14),
    charcoal(1, false),
    charcoal(2, true),
    charcoal(3, true),
    use_(16, 19, gvvarr, {act::runOn("panel6_mc.cap", kCapPass), act::add(gvcout, -1), act::op("capfun")}),
    use_(5, 20, {}, {act::set(use(20)), act::frame("fdoor", 2)}),
    use_(7, 20, use(20), {act::set(use(21)), act::removeItem(7), act::removeItem(5), act::frame("fdoor", 10)}, true),
};

// ---- the scene's own operations ----

const std::vector<RuleOp> kOps = {
    // the third mark turned: the card of "zoom34" can be taken
    {"zsssmarks", {{allOn(open, 8, 10), {act::pickup("thing26")}}}},
    // the third socket lit: the shards are spent
    {"placesfun", {{allOn(use, 7, 9), {act::removeItem(17), act::ad()}}}},
    // both hollows filled: the pedestal opens (an interstitial when the white stone fills it)
    {"spotsfun", {{kSpots, {act::frame("place13", 2)}}}},
    {"spotsfun1", {{kSpots, {act::frame("place13", 2), act::ad()}}}},
    // the third parchment rubbed: the charcoal is spent (an interstitial, but for the first)
    {"rubbedfun", {{allOn(use, 16, 18), {act::removeItem(8)}}}},
    {"rubbedfun1", {{allOn(use, 16, 18), {act::removeItem(8), act::ad()}}}},
    // the third charge of oil: the cap takes no more
    {"capfun",
     {{counter(gvcout, Cmp::Eq, 0), {act::hide("panel6_mc.hitstobj19"), act::removeItem(16), act::set(use(19))}}}},
    // a parchment rubbed: the charcoal back in view unless the third use spent it
    {"rubfun", {{!allOn(use, 16, 18), {act::iconShow(8), act::iconUnmark(8), act::ad()}}}},
    // the desk's lock solved: the three parchments go, once
    {"freefun1", {{{open(1), !fr(5)}, {act::set(fr(5)), act::removeItem(1), act::removeItem(2), act::removeItem(3)}}}},
};

// ---- item panels ----

// The icon's picture at the close shows what its panel has shown.
Rule picture(int item, int frame, Cond when) {
    std::string path = "storagedevice.stobj" + std::to_string(item) + ".obj" + std::to_string(item);
    return {std::move(when), {act::frame(path, frame)}};
}

const std::vector<PanelRow> kPanels = {
    {.panel = 1, .item = 1, .close = {picture(1, 10, l(3))}},
    {.panel = 2, .item = 2, .close = {picture(2, 10, l(4))}},
    {.panel = 3, .item = 3, .close = {picture(3, 10, l(5))}},
    {.panel = 4, .item = 4, .close = {picture(4, 2, open(20))}},
    // once the amulet case is open, its icon selects the amulet
    {.panel = 5, .item = 5, .when = !open(21), .close = {picture(5, 2, open(21))}},
    {.panel = 6, .item = 23},
    {.panel = 9, .item = 20, .restore = {R::set(cl3)}, .close = {{{}, {act::clear(cl3)}}, picture(20, 10, open(24))}},
    {.panel = 10, .item = 22, .restore = {R::set(cl4)}, .close = {{{}, {act::clear(cl4)}}, picture(22, 5, open(25))}},
};

PanelParams panels() {
    return {.panel = "panel{n}_mc",
            .close = "close{n}_mc",
            .cover = "panel_stop_mc",
            .placeMarker = "panelplace",
            .motion = PanelParams::Motion::Slide,
            .from = rt::Point{580, 1500},
            .slideMs = 500,
            .openFlag = panelvar1,
            .ophide = true,
            .closeShowsIcon = true,
            .dropsSelection = true};
}

// The tilt handler: while panel 9 or 10 is open, every reading of 0.6 or more steps its box on.
minigames::TiltOpener::Row tilt() {
    return {.handler = "updateHandler",
            .atLeast = 0.6,
            .mode = minigames::TiltOpener::Mode::Stepping,
            .steps = {{.open = {panelvar1, cl3}, .clip = "panel9_mc.box3"},
                      {.open = {panelvar1, cl4}, .clip = "panel10_mc.box4"}}};
}

// ---- clips ----

// a click spot of a clip
PressArea spot(std::string area, int frame, std::vector<Act> acts, std::string handler) {
    PressArea p = press(std::move(area), frame, std::move(acts));
    p.control = Control::Action;
    p.handler = std::move(handler);
    return p;
}

// frames from .. to-1 each showing the next `ms` later
void timed(ClipDef& c, int from, int to, double ms) { frameByFrame(c, from, to, ms); }

ClipDef clip(std::string symbol) { return {.symbol = std::move(symbol), .ownsSteps = true}; }

void addPlaces(ClipBook& b) {
    // the wall lever: pulled, the hatch opens and the view moves under it
    ClipDef place1 = clip("level9.place1");
    place1.frames = {
        step(1, {R::useTarget("hitstobj1")}), step(2, {now({act::lockView()}), after(300, {act::frame(3)})}),
        step(3, {after(300, {act::frame(4)})}), step(4, {now({act::unlockView()}), after(300, {act::jump("zoom31")})})};
    b.clips.push_back(place1);
    b.clips.push_back({.symbol = "level9.place2", .frames = {step(1, {R::useTarget("hitstobj2")})}, .ownsSteps = true});
    // the cabinet: opened by its handle, the casket by the small key
    b.clips.push_back({.symbol = "level9.place3",
                       .frames = {step(2, {R::useTarget("hitstobj3")}), step(3, {R::pickup("thing25")})},
                       .areas = {spot("zs1", 1, {act::set(open(7)), act::frame(2)}, "zsssfun61")},
                       .ownsSteps = true});
    // the winch: wound with the crank, a niche with a shard
    ClipDef place4 = clip("level9.place4");
    place4.frames = {step(1, {R::useTarget("hitstobj4")}),
                     step(2, {now({act::lockView()}), after(200, {act::frame(3)})})};
    timed(place4, 3, 12, 200);
    place4.frames.push_back(step(12, {R::piece("thing17", 17)}, {now({act::unlockView()})}));
    b.clips.push_back(place4);
    // the music box: its gear fitted, it opens on the charcoal
    ClipDef place5 = clip("level9.place5");
    place5.frames = {step(1, {R::useTarget("hitstobj5")}), step(2, {after(300, {act::frame(3)})}),
                     step(3, {R::pickup("thing8")})};
    b.clips.push_back(place5);
    // the stone face: its eye fitted, it turns aside from a gap
    ClipDef place6 = clip("level9.place6");
    place6.frames = {step(1, {R::useTarget("hitstobj6")}),
                     step(2, {now({act::lockView()}), after(300, {act::frame(3)})}),
                     step(3, {after(300, {act::frame(4)})}), step(4, {after(300, {act::frame(5)})}),
                     step(5, {now({act::unlockView()})})};
    place6.areas = {spot("zss5", 5, {act::jump("zoom12")}, "zsssfun5")};
    b.clips.push_back(place6);
    // the sockets: a shard set in, one glows for its frames, then stands lit
    for (int k = 7; k <= 9; ++k) {
        ClipDef s = clip("level9.place" + std::to_string(k));
        s.frames = {step(1, {R::useTarget("hitstobj" + std::to_string(k))}), step(2, {now({act::lockView()})}),
                    step(32, {now({act::stop(), act::unlockView()})})};
        b.clips.push_back(s);
    }
    // the card machine: the card in, its knob turned, a tray with the little key
    ClipDef place11 = clip("level9.place11");
    place11.frames = {step(1, {R::useTarget("hitstobj11")}), step(3, {after(200, {act::frame(4)})}),
                      step(4, {R::pickup("thing11")})};
    place11.areas = {spot("icc1", 2, {act::set(use(34)), act::frame(3)}, "zsssc1")};
    b.clips.push_back(place11);
    // the clockwork ticks round frames 2 to 34 until the wedge stops it; the little key opens it
    ClipDef place12 = clip("level9.place12");
    place12.frames = {step(34, {now({act::play(2)})}), step(35, {now({act::stop()})}),
                      step(36, {after(300, {act::frame(37)})}), step(37, {after(300, {act::frame(38)})}),
                      step(38, {R::pickup("thing14")})};
    b.clips.push_back(place12);
    b.clips.push_back(
        {.symbol = "level9.place13",
         .frames = {step(1, {R::useTarget("hitstobj13"), R::useTarget("hitstobj14")}), step(2, {R::pickup("thing5")})},
         .ownsSteps = true});
    // the cask: the tap fitted, it drains; wound with the crank, it swings aside from a passage
    ClipDef cask = clip("level9.baral");
    cask.frames = {step(2, {R::useTarget("hitstobj9")})};
    timed(cask, 3, 6, 200);
    cask.frames.push_back(step(6, {R::useTarget("hitstobj10")}));
    cask.frames.push_back(step(7, {now({act::lockView()}), after(200, {act::frame(8)})}));
    cask.frames.push_back(step(8, {after(200, {act::frame(9)})}));
    cask.frames.push_back(step(9, {R::copy("thing13")}, {now({act::unlockView()})}));
    cask.areas = {spot("zss78", 9, {act::jump("zoom33")}, "zsssfun78")};
    b.clips.push_back(cask);
}

void addContainers(ClipBook& b) {
    b.clips.push_back({.symbol = "level9.cub", .frames = {step(2, {R::pickup("thing7")})}, .ownsSteps = true});
    b.clips.push_back({.symbol = "level9.cup", .frames = {step(2, {R::pickup("thing12")})}, .ownsSteps = true});
    b.clips.push_back({.symbol = "level9.cu1", .frames = {step(2, {R::pickup("thing10")})}, .ownsSteps = true});
    // the lower drawer pulled out closes the upper one if it shows its wedge (without taking it)
    b.clips.push_back(
        {.symbol = "level9.cu2",
         .frames = {step(2, {R::pickup("thing22")}, {now({act::set(open(5))})})},
         .areas = {spot("zs", 1, {act::run({after(0, {act::frame("^.cu1", 3)}, onFrame("^.cu1", 2))}), act::frame(2)},
                        "zsssfun6")},
         .ownsSteps = true});
    b.clips.push_back(
        {.symbol = "level9.mushroom1", .frames = {step(2, {R::piece("thing18", 17)})}, .ownsSteps = true});
}

// the copies on further views: what they picture of a taken item goes; the room's clockwork
// offers its stone
void addCopies(ClipBook& b) {
    auto copy = [&b](std::string symbol, int frame, std::string item) {
        b.clips.push_back(
            {.symbol = std::move(symbol), .frames = {step(frame, {R::copy(std::move(item))})}, .ownsSteps = true});
    };
    copy("level9.place3c", 3, "thing25");
    copy("level9.cubc", 2, "thing7");
    copy("level9.cupc", 2, "thing12");
    copy("level9.cu2c", 2, "thing22");
    copy("level9.place13c", 2, "thing5");
    copy("level9.baralc", 9, "thing13");
    b.clips.push_back({.symbol = "level9.place12c", .frames = {step(13, {R::pickup("thing14")})}, .ownsSteps = true});
}

void addPanelClips(ClipBook& b) {
    for (int k = 1; k <= 3; ++k)
        b.clips.push_back({.symbol = "level9.panel" + std::to_string(k),
                           .frames = {step(1, {R::useTarget("hitstobj" + std::to_string(15 + k))})}});
    b.clips.push_back({.symbol = "level9.panel6", .frames = {step(1, {R::useTarget("hitstobj19")})}});
    // the cap: each pass ends on frame 4, the fourth goes on to frame 5 and the shard
    b.clips.push_back({.symbol = "level9.cap",
                       .frames = {step(5, {after(200, {act::frame(6)})}), step(6, {R::piece("thing19", 17)})}});
    // the little chest: its lid lifted, a small key
    b.clips.push_back({.symbol = "level9.box1",
                       .frames = {step(3, {R::pickup("thing9")}, {now({act::set(open(20))})})},
                       .areas = {spot("zss47", 1, {act::frame(3)}, "zsssfun47")}});
    // the amulet case: opened
    b.clips.push_back({.symbol = "level9.box2",
                       .frames = {step(2, {now({act::set(open(21))})})},
                       .areas = {spot("zss49", 1, {act::frame(2)}, "zsssfun49")}});
    // the puzzle box: one click opens it, or a tilt steps it open
    b.clips.push_back({.symbol = "level9.box3",
                       .frames = {step(10, {R::pickup("thing21")}, {now({act::set(open(24))})})},
                       .areas = {spot("zss52", 1, {act::frame(10)}, "zsssfun52")}});
    // the tilting box: a click loosens its catch, a second opens it; or a tilt steps it open
    // (one handler for the catch: the second click's replaces the first's)
    b.clips.push_back(
        {.symbol = "level9.box4",
         .frames = {step(5, {R::pickup("thing4")}, {now({act::set(open(25))})})},
         .areas = {spot("zss53", 1, {act::frame(2)}, "zsssfun53"), spot("zss53", 2, {act::frame(5)}, "zsssfun53")}});
}

// The way out, behind the opened door: one click, and the completion.
void addExit(ClipBook& b, const std::string& symbol) {
    b.clips.push_back({.symbol = symbol,
                       .areas = {spot("zss33", 1, {act::frame(33), act::op("exitfun")}, "zsssfun33")},
                       .ownsSteps = true});
}

ClipBook makeBook() {
    ClipBook b;
    addPlaces(b);
    addExit(b, "level9.exit");
    addExit(b, "level9.exitroom");
    addContainers(b);
    addCopies(b);
    addPanelClips(b);
    return b;
}

// ---- mini-games ----

using minigames::DialLock;
using minigames::HeldRubbing;
using minigames::Outlives;
using minigames::TileSwap;
using minigames::ToolRubbing;

// The locks are armed 100 ms after they are made and stop at the solve; the follow-up comes
// 300 ms later, also once their view has been left.
DialLock::Row lock(std::string symbol, std::string prefix, int frames, std::vector<int> target, Cond gate,
                   FlagRef solved, std::vector<Act> followUp) {
    DialLock::Row r;
    r.symbol = std::move(symbol);
    r.prefix = std::move(prefix);
    r.dials = 3;
    r.frames = frames;
    r.target = std::move(target);
    r.mode = DialLock::Mode::C;
    r.outcome.gate = std::move(gate);
    r.outcome.solvedFlag = std::move(solved);
    r.outcome.solveDelayMs = 300;
    r.outcome.followUp = std::move(followUp);
    r.outcome.outlives = Outlives::FollowUp;
    return r;
}

std::vector<DialLock::Row> locks() {
    DialLock::Row mushroom = lock("level9.sol3", "c", 5, {5, 5, 5}, use(32), open(3), {act::frame("/mushroom", 2)});
    mushroom.outcome.latch = true;
    mushroom.steps = {step(2, {R::piece("thing18", 17)})};
    return {
        lock("level9.sol1", "s", 3, {3, 2, 1}, {l(3), l(4), l(5)}, open(1), {act::op("freefun1"), act::jump("zoom5")}),
        lock("level9.sol2", "n", 4, {3, 4, 2}, allOn(use, 7, 9), open(2), {act::jump("zoom26")}), mushroom};
}

// The door's picture: tiles 1, 4, 5 and 8 show sky, any of the four on any of them.
TileSwap::Row picture() {
    TileSwap::Row r;
    r.symbol = "level9.sol4";
    r.prefix = "r";
    r.tiles = 20;
    r.pieces = 20;
    r.shuffled = true;
    r.startAtArming = true;
    r.armDelayMs = 1;
    for (int k = 1; k <= 20; ++k)
        r.target.push_back(k == 1 || k == 4 || k == 5 || k == 8 ? std::vector<int>{} : std::vector<int>{k});
    r.outcome.gate = use(2);
    r.outcome.solvedFlag = open(4);
    r.outcome.solveDelayMs = 300;
    r.outcome.followUp = {act::jump("zoom4")};
    r.outcome.outlives = Outlives::FollowUp;
    return r;
}

// The count's windows: the frame each shows; the first counted move past the last finishes
// 10 ms later.
ToolRubbing::Row counting(std::vector<ToolRubbing::Step> windows, int finalFrame) {
    return {.counting = ToolRubbing::Counting::Touching,
            .area = "hit",
            .steps = std::move(windows),
            .finish = ToolRubbing::Finish::AfterLastStep,
            .finalDelayMs = 10,
            .finalFrame = finalFrame};
}

// A parchment rubbed with the charcoal lent to it: the charcoal comes back unless all three
// have been started (the third use spent it), with an interstitial.
HeldRubbing::Row parchment(int k, int from) {
    return {.symbol = "level9.sol" + std::to_string(4 + k),
            .tool = "item1",
            .armFrame = 2,
            .flag = l(2 + k),
            .countFrom = from,
            .rubbing = counting(
                {{20, 29, 3}, {30, 39, 4}, {40, 49, 5}, {50, 59, 6}, {60, 69, 7}, {70, 79, 8}, {80, 84, 9}}, 10),
            .finish = {act::op("rubfun")}};
}

// The great door: the amulet opens it over frames 2 to 9 (the back button away meanwhile), the
// brush readies its inner door for scrubbing; scrubbed, it is open, and it hides the back button.
HeldRubbing::Row door(std::string symbol) {
    HeldRubbing::Row r{
        .symbol = std::move(symbol),
        .tool = "item1",
        .armFrame = 10,
        .flag = l(6),
        .rubbing =
            counting({{70, 79, 11}, {80, 89, 12}, {90, 99, 13}, {100, 109, 14}, {110, 119, 15}, {120, 125, 17}}, 17),
        .finish = {act::hide("hit"), act::ad()}};
    r.frames = {step(1, {R::useTarget("hitstobj20")}),
                step(2, {now({act::hide("/back_btn")}), after(200, {act::frame(3)})})};
    for (int f = 3; f < 9; ++f) r.frames.push_back(step(f, {after(200, {act::frame(f + 1)})}));
    r.frames.push_back(step(9, {R::useTarget("hitstobj20")}, {now({act::show("/back_btn")})}));
    // open: its scrubbing spot gone once done, the back button away
    r.frames.push_back(step(17, {R::hide("hit", l(6))}, {now({act::hide("/back_btn")})}));
    return r;
}

// ---- the template's parameters ----

// Hotspots, icons, page buttons, the back button and what a game moves (dials, tiles, a tool)
// answer a press; action hotspots, pick-ups, use targets and close controls a click.
Controls controls() {
    Controls c;
    c.action = rt::Ev::Click;
    c.pickup = rt::Ev::Click;
    c.area = rt::Ev::Click;
    c.panelClose = rt::Ev::Click;
    return c;
}

// The exit clip's click: the options button goes and clock 9 stops; 100, 1800 and 1000 ms later
// the final screen. Nothing is stored and no interstitial asked for.
Chain finish() {
    return {now({act::hideOptions(), act::scoreFunc(9)}), after(100, {}), after(1800, {}),
            after(1000, {act::screen("scorepage")})};
}

}  // namespace

const TemplateTables& tables() {
    static const TemplateTables tables = {
        .level = 9,
        .hotspots = 19,
        .items = 26,
        .views = kViews,
        .nav = kNav,
        .actions = kActions,
        .restore = restoreRows(),
        .uses = kUses,
        .panels = kPanels,
        .ops = kOps,
        .clips = makeBook(),
        .flags = {g, gv, fr, use, open, l, single(gvarr), single(gvvarr), single(cl3), single(cl4)},
        .counters = {gcout, gvcout, {roundg, 1}},
        .locks = locks(),
        .swaps = {picture()},
        .held = {parchment(1, 1), parchment(2, 18), parchment(3, 18), door("level9.fdoor"), door("level9.fdoorroom")},
        .tilts = {tilt()},
        .completion = "exitfun",
        .rooms = kRooms,
        .controls = controls(),
        .backButton = "back_btn",
        .backHandler = "backfun",
        .backByEntry = true,
        .viewLock = ViewLock{.by = ViewLock::By::Blocker, .blocker = "panel_stop_mc", .counted = true},
        .strip = strip(),
        .selection = selection(),
        .panelParams = panels(),
        .useParams = {.prefix = "hitstobj", .maxTarget = 20},
        .start = {.hides = {"panel_stop_mc"}, .ophideOnce = true, .pageButtonsOff = true, .delayMs = 100},
        .finish = finish(),
    };
    return tables;
}

}  // namespace level9
