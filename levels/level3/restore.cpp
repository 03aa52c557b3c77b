// Level 3's view restore: what the entry step of each view does beyond the back stack, the
// back button and the action hotspots, in the order of the level's table. Where one clip has
// several frame rows, the last that holds decides.
#include "levels/level3/level3.h"

namespace level3 {

using namespace levels;
namespace R = levels::restore;

namespace {

// Wraps one "open" flag as a row's condition. These flags record how far a clip has got: the chest
// sets open 1 on reaching frame 4, so `open(1)` below puts "box6" straight back on frame 4 instead
// of replaying the turn of the lock.
Cond open(int n) { return Cond{on("open", n)}; }
// Holds once dial lock n is solved, numbered as in the lock rows: 2 is "puzb", so `pr(2)` opens
// both "box2" on "z4" and its copy "boxa2" in the room.
Cond pr(int n) { return Cond{on("pr", n)}; }
// Place k of the pentagram, 1 to 5, is filled. The once guards of the five token uses double as
// this record: k = 1 reads a 10 and k = 5 reads a 14. A k of 6 would read a 15, the guard of the
// crank on the door.
Cond placed(int k) { return Cond{on("a", 9 + k)}; }
// Exact opposite of `placed`, so on "z19" one row of each show/hide pair holds whatever the state.
Cond empty(int k) { return Cond{off("a", 9 + k)}; }
// point k touched, the pentagram not yet complete
Cond touched(int k) { return Cond{on("s", k), off("open", 13)}; }

// Rows for one clip run from the earliest stage to the latest, because earlier flags stay set:
// with open 1 and 2 both on, "box6" gets frame 4, then 6, and rests on 6. Swapping those rows
// would show the older stage. Two views also set a flag just by being entered: "z1" sets open 18,
// the gate of "puza" and "puzc", and "z21" sets open 19, the gate of "puzd". On "z19" the touched
// markers go to frame 3, already lit, since frame 2 would start their kindling delay again.
const ViewRestore kRestore[] = {
    // the room: copies of what the close-ups show, and the way out at the end
    {"bg1", R::frame("box1", 2, pr(1))},
    {"bg1", R::frame("boxa2", 2, pr(2))},
    {"bg1", R::frame("box3", 2, pr(3))},
    {"bg1", R::frame("box4", 2, pr(4))},
    {"bg1", R::frame("box5", 2, pr(5))},
    {"bg1", R::copy("thing1")},
    {"bg1", R::copy("thing18")},
    {"bg1", R::copy("thing13")},
    {"bg1", R::frame("box6", 4, open(1))},
    {"bg1", R::frame("box6", 6, open(2))},
    {"bg1", R::frame("box6", 10, open(3))},
    {"bg1", R::frame("box7", 4, open(4))},
    {"bg1", R::frame("candle", 3, open(5))},
    {"bg1", R::frame("roll", 5, open(7))},
    {"bg1", R::frame("roll", 7, open(8))},
    {"bg1", R::frame("roll", 9, open(9))},
    {"bg1", R::frame("roll", 10, open(10))},
    {"bg1", R::frame("roll", 13, open(11))},
    {"bg1", R::frame("circle", 2, open(12))},
    {"bg1", R::hide("circle.r1", empty(1))},
    {"bg1", R::hide("circle.r2", empty(2))},
    {"bg1", R::hide("circle.r3", empty(3))},
    {"bg1", R::hide("circle.r4", empty(4))},
    {"bg1", R::hide("circle.r5", empty(5))},
    {"bg1", R::frame("circle.e1", 2, touched(1))},
    {"bg1", R::frame("circle.e2", 2, touched(2))},
    {"bg1", R::frame("circle.e3", 2, touched(3))},
    {"bg1", R::frame("circle.e4", 2, touched(4))},
    {"bg1", R::frame("circle", 4, open(13))},
    {"bg1", R::frame("ball", 5, open(14))},
    {"bg1", R::frame("door", 2, open(21))},
    {"bg1", R::op("ffn", open(21))},

    {"z1", R::set({"open", 18})},

    {"z2", R::frame("box1", 2, pr(1))},

    {"z4", R::frame("box2", 2, pr(2))},

    {"z5", R::pickup("thing18")},

    {"z6", R::frame("box6", 4, open(1))},
    {"z6", R::frame("box6", 6, open(2))},
    {"z6", R::frame("box6", 10, open(3))},

    {"z7", R::target("hits4")},
    {"z7", R::hide("hits4", open(4))},
    {"z7", R::frame("box7", 4, open(4))},
    {"z7", R::hide("hits4", Cond{on("a", 4)})},

    // the spider itself starts over at every visit
    {"z8", R::target("spider.hits8")},
    {"z8", R::hide("spider.hits8", pr(3))},

    {"z10", R::pickup("thing1")},

    {"z11", R::frame("roll", 5, open(7))},
    {"z11", R::frame("roll", 7, open(8))},
    {"z11", R::frame("roll", 9, open(9))},
    {"z11", R::frame("roll", 10, open(10))},
    {"z11", R::frame("roll", 13, open(11))},

    {"z13", R::frame("ball", 5, open(14))},

    {"z15", R::pickup("thing13")},
    {"z15", R::frame("box3", 2, pr(3))},

    {"z17", R::frame("box4", 2, pr(4))},

    {"z19", R::target("circle.hits9")},
    {"z19", R::target("circle.hits10")},
    {"z19", R::target("circle.hits11")},
    {"z19", R::target("circle.hits12")},
    {"z19", R::target("circle.hits13")},
    {"z19", R::show("circle.r1", placed(1))},
    {"z19", R::hide("circle.r1", empty(1))},
    {"z19", R::show("circle.r2", placed(2))},
    {"z19", R::hide("circle.r2", empty(2))},
    {"z19", R::show("circle.r3", placed(3))},
    {"z19", R::hide("circle.r3", empty(3))},
    {"z19", R::show("circle.r4", placed(4))},
    {"z19", R::hide("circle.r4", empty(4))},
    {"z19", R::show("circle.r5", placed(5))},
    {"z19", R::hide("circle.r5", empty(5))},
    {"z19", R::frame("circle", 2, open(12))},
    {"z19", R::frame("circle", 4, open(13))},
    {"z19", R::frame("circle.e1", 3, touched(1))},
    {"z19", R::frame("circle.e2", 3, touched(2))},
    {"z19", R::frame("circle.e3", 3, touched(3))},
    {"z19", R::frame("circle.e4", 3, touched(4))},
    {"z19", R::place("circle.hit1", kParked, Cond{on("s", 1)})},
    {"z19", R::place("circle.hit2", kParked, Cond{on("s", 2)})},
    {"z19", R::place("circle.hit3", kParked, Cond{on("s", 3)})},
    {"z19", R::place("circle.hit4", kParked, Cond{on("s", 4)})},

    {"z20", R::frame("candle", 3, open(5))},

    {"z21", R::set({"open", 19})},

    {"z22", R::frame("box5", 2, pr(5))},

    {"z25", R::frame("door", 6, open(15))},
    {"z25", R::copy("thing1")},
    {"z25", R::copy("thing18")},
};

}  // namespace

// The span views the array above without copying it, and stays valid for the whole run. The rows
// are built by function calls at start-up, so another file's static initialiser should not read
// them.
std::span<const ViewRestore> restoreTable() { return kRestore; }

}  // namespace level3
