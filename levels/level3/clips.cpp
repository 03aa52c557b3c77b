// Level 3's own clips: the boxes, the chest, the scroll, the orb, the spider, the pentagram with
// its markers, the candle and the exit on the close-ups; the clips of the two item panels; and the
// copies on the room, which only hide what has been taken.
//
// Which box holds what: the round box ("z22", opened by the lock the orb shows) the pentagram's
// five tokens, the tall box ("z15") the crank of the exit, the low box ("z17", opened by the
// lock the complete pentagram shows) the exit's key.
#include "levels/level3/level3.h"

namespace level3 {

using namespace levels;
namespace R = levels::restore;

namespace {

Step now(std::vector<Act> acts) { return Step{0, {}, std::move(acts)}; }
Step after(double ms, std::vector<Act> acts) { return Step{ms, {}, std::move(acts)}; }
// frames from+1 .. to, one every `ms`
Chain frames(int from, int to, double ms) {
    Chain c;
    for (int f = from + 1; f <= to; ++f) c.push_back(after(ms, {act::frame(f)}));
    return c;
}
// an animation that keeps the player in the view while it runs
Chain locked(Chain c) {
    c.insert(c.begin(), now({act::lockView()}));
    return c;
}
Act set(const char* family, int n) { return act::set({family, n}); }
// a press area of the clip that sends it to `frame` (or the scene to a view)
Target press(const char* area, int on, Act then) { return {.area = area, .frame = on, .chain = {now({then})}}; }

ClipDef box1() {
    // the painted box: open, it takes the way to its dials away and offers the book
    return {.symbol = "level3.box1", .frames = {{.frame = 2, .restore = {R::hide("/hita1"), R::pickup("thing12")}}}};
}

ClipDef box6() {
    // the chest: each lock turns only on the stage the one before it left
    return {.symbol = "level3.box6",
            .frames = {
                {.frame = 1, .restore = {R::target("hits1")}},
                {.frame = 2, .chain = locked(frames(2, 4, 200))},
                {.frame = 4, .restore = {R::target("hits2")}, .chain = {now({set("open", 1), act::unlockView()})}},
                {.frame = 5, .chain = locked(frames(5, 6, 300))},
                {.frame = 6, .restore = {R::target("hits3")}, .chain = {now({set("open", 2), act::unlockView()})}},
                {.frame = 7, .chain = locked(frames(7, 10, 200))},
                {.frame = 10, .restore = {R::pickup("thing2")}, .chain = {now({set("open", 3), act::unlockView()})}}}};
}

ClipDef box7() {
    return {.symbol = "level3.box7",
            .frames = {
                {.frame = 2, .chain = frames(2, 4, 200)},
                {.frame = 4, .restore = {R::pickup("thing14"), R::hide("/hits4")}, .chain = {now({set("open", 4)})}}}};
}

ClipDef spider() {
    return {.symbol = "level3.spider",
            .frames = {{.frame = 2, .chain = frames(2, 5, 200)}, {.frame = 5, .chain = {now({set("open", 18)})}}}};
}

ClipDef roll() {
    // the scroll: written on, three seals broken in turn (each tap two frames, the last one), inked
    return {.symbol = "level3.roll",
            .frames = {{.frame = 1, .restore = {R::target("hits5")}},
                       {.frame = 2, .chain = locked(frames(2, 5, 200))},
                       {.frame = 5, .chain = {now({set("open", 7), act::unlockView()})}},
                       {.frame = 6, .chain = frames(6, 7, 50)},
                       {.frame = 7, .chain = {now({set("open", 8)})}},
                       {.frame = 8, .chain = frames(8, 9, 50)},
                       {.frame = 9, .chain = {now({set("open", 9)})}},
                       {.frame = 10, .restore = {R::target("hits6")}, .chain = {now({set("open", 10)})}},
                       {.frame = 11, .chain = locked(frames(11, 13, 200))},
                       {.frame = 13,
                        .restore = {R::pickup("thing17")},
                        .chain = {now({set("open", 11), act::unlockView()})}}},
            .targets = {press("hit1", 5, act::frame(6)), press("hit2", 7, act::frame(8)),
                        press("hit3", 9, act::frame(10))}};
}

ClipDef ball() {
    return {.symbol = "level3.ball",
            .frames = {{.frame = 1, .restore = {R::target("hits7")}},
                       {.frame = 2, .chain = locked(frames(2, 5, 200))},
                       {.frame = 5, .chain = {now({set("open", 14), act::unlockView()})}}},
            .targets = {press("hitt", 5, act::jump("z14"))}};
}

// a box opened by its dial lock, offering what it holds
ClipDef box(const char* symbol, std::vector<Restore> offers) {
    return {.symbol = symbol, .frames = {{.frame = 2, .restore = std::move(offers)}}};
}

ClipDef circle() {
    // the pentagram: its places filled, the points touched with the stick, then the way on
    return {.symbol = "level3.circle",
            .frames = {{.frame = 2,
                        .restore = {R::hide("hit1", Cond{on("s", 1)}), R::hide("hit2", Cond{on("s", 2)}),
                                    R::hide("hit3", Cond{on("s", 3)}), R::hide("hit4", Cond{on("s", 4)})},
                        .chain = {now({set("open", 12)})}},
                       {.frame = 3, .chain = frames(3, 4, 80)},
                       {.frame = 4, .chain = {now({set("open", 13)})}}},
            .targets = {press("hitas", 4, act::jump("z21"))}};
}

// a point's marker: lit `ms` after it starts to kindle
ClipDef marker(const char* symbol, double ms) {
    return {.symbol = symbol, .frames = {{.frame = 2, .chain = frames(2, 3, ms)}}};
}

ClipDef candle() {
    return {.symbol = "level3.candle",
            .frames = {{.frame = 2, .chain = frames(2, 3, 200)},
                       {.frame = 3, .restore = {R::pickup("thing19")}, .chain = {now({set("open", 5)})}}}};
}

ClipDef door() {
    // the exit: the crank lifts the bars, the key opens it, and the room completes the level
    ClipDef d{
        .symbol = "level3.door",
        .frames = {{.frame = 1, .restore = {R::target("hits14")}},
                   {.frame = 2, .chain = locked(frames(2, 3, 200))},
                   {.frame = 3, .chain = frames(3, 4, 200)},
                   {.frame = 4, .chain = frames(4, 5, 200)},
                   {.frame = 5, .chain = frames(5, 6, 300)},
                   {.frame = 6, .restore = {R::target("hits15")}, .chain = {now({set("open", 15), act::unlockView()})}},
                   {.frame = 7, .chain = locked(frames(7, 8, 200))}}};
    for (int f = 8; f <= 17; ++f) d.frames.push_back({.frame = f, .chain = frames(f, f + 1, 200)});
    d.frames.push_back({.frame = 18, .chain = {now({set("open", 21)}), after(300, {act::jump("bg1")})}});
    return d;
}

// a pick-up clip that offers itself when it appears (the keys of the carved box's frame 2)
ClipDef offersItself(const char* symbol) {
    return {.symbol = symbol, .frames = {{.frame = 1, .restore = {R::pickup("")}}}};
}

// a copy on the room: on `frame` it hides what has been taken
ClipDef copy(const char* symbol, int frame, std::vector<Restore> hides) {
    return {.symbol = symbol, .frames = {{.frame = frame, .restore = std::move(hides)}}};
}

ClipBook makeBook() {
    ClipBook b;
    b.wins = Wins::Last;
    b.clips = {
        box1(),
        box6(),
        box7(),
        spider(),
        roll(),
        ball(),
        box("level3.box3", {R::pickup("thing11")}),
        box("level3.box4", {R::pickup("thing15")}),
        box("level3.box5",
            {R::pickup("thing6"), R::pickup("thing7"), R::pickup("thing8"), R::pickup("thing9"), R::pickup("thing10")}),
        circle(),
        marker("level3.marker400", 400),
        marker("level3.marker500", 500),
        marker("level3.marker700", 700),
        candle(),
        door(),
        offersItself("level3.thing3"),
        offersItself("level3.thing5"),
        // the pouch: untied, it offers the quill
        {.symbol = "level3.pan1",
         .frames = {{.frame = 2, .restore = {R::pickup("thing20")}, .chain = {now({set("open", 6)})}}},
         .targets = {press("hita9", 1, act::frame(2))}},
        // the tome: opened, its page gives the carved box's colours
        {.symbol = "level3.pan2",
         .targets = {{.area = "hity1", .stays = true, .chain = {now({act::frame(2, "book")})}}}},
        {.symbol = "level3.book", .frames = {{.frame = 2, .chain = {now({set("open", 17)})}}}},
        copy("level3.box1copy", 2, {R::copy("thing12")}),
        copy("level3.boxa2copy", 2, {R::copy("thing3"), R::copy("thing5")}),
        copy("level3.box3copy", 2, {R::copy("thing11")}),
        copy("level3.box4copy", 2, {R::copy("thing15")}),
        copy("level3.box6copy", 10, {R::copy("thing2")}),
        copy("level3.box7copy", 4, {R::copy("thing14")}),
        copy("level3.rollcopy", 13, {R::copy("thing17")}),
        copy("level3.candlecopy", 3, {R::copy("thing19")}),
    };
    return b;
}

}  // namespace

const ClipBook& clipBook() {
    static const ClipBook book = makeBook();
    return book;
}

}  // namespace level3
