// Level 2's view restore: what the entry step of each view does beyond the back stack, the
// back button and the action hotspots, in the order of the views' table. Where one clip has
// several frame rows, the last that holds decides.
#include "levels/level2/level2.h"

namespace level2 {

using namespace levels;
namespace R = levels::restore;

namespace {

Cond when(Term t) { return Cond{t}; }
Cond open(int n) { return when(on("open", n)); }
Cond pr(int n) { return when(on("pr", n)); }
Cond s(int n) { return when(on("s", n)); }

const ViewRestore kRestore[] = {
    // the dust: its spots as the sweep has cleared them
    {"z2", R::hide("dust.hit6", s(1))},
    {"z2", R::hide("dust.hit5", s(6))},
    {"z2", R::hide("dust.hit4", s(7))},
    {"z2", R::hide("dust.hit3", s(7))},
    {"z2", R::hide("dust.hit2", s(8))},
    {"z2", R::hide("dust.hit1", s(8))},
    {"z2", R::frame("dust", 5, s(8))},

    {"z3", R::set({"p", 1})},

    {"z4", R::frame("circle", 2, open(4))},
    {"z4", R::frame("circle", 3, open(12))},
    {"z4", R::frame("circle", 4, open(13))},
    {"z4", R::frame("circle", 5, open(15))},

    {"z5", R::target("hits1")},
    {"z5", R::hide("hits1", open(40))},
    {"z5", R::frame("mirror", 3, open(40))},

    {"z6", R::set({"p", 2})},

    // the drawer shows closed again, its handle offered again
    {"z7", R::frame("draw4.fish.f1", 2, pr(1))},
    {"z7", R::frame("draw4.fish.f2", 1, pr(1))},
    {"z7", R::frame("draw4.fish.f3", 3, pr(1))},
    {"z7", R::show("hitd1", pr(1))},
    {"z7", R::hide("hita3", open(33))},
    {"z7", R::show("hitd1", open(33))},

    {"z9", R::pickup("thing17")},
    {"z9", R::pickup("thing10")},
    {"z9", R::target("hits2")},
    {"z9", R::hide("hits2", open(17))},
    {"z9", R::frame("cave", 6, open(17))},

    {"z10", R::set({"p", 3})},

    {"z11", R::frame("draw1", 2, pr(2))},
    {"z11", R::frame("draw2", 2, open(3))},

    {"z14", R::frame("pot", 4, open(18))},
    {"z14", R::show("backbtn", open(18))},
    {"z14", R::frame("pot", 19, when(on("a", 30)))},
    {"z14", R::frame("pot", 19, open(31))},

    {"z15", R::pickup("thing23")},

    {"z16", R::frame("stone", 2, open(2))},

    {"z17", R::pickup("thing22")},

    {"z18", R::target("hits8")},
    {"z18", R::hide("hits8", open(9))},
    {"z18", R::frame("box3", 7, open(9))},

    {"z19", R::pickup("thing5")},

    {"z21", R::target("hits12")},
    {"z21", R::hide("hits12", open(23))},
    {"z21", R::frame("draw6", 2, open(23))},

    // "z22" never restores its drawer

    {"z23", R::frame("draw5.tri.t1", 2, pr(3))},
    {"z23", R::frame("draw5.tri.t2", 1, pr(3))},
    {"z23", R::frame("draw5.tri.t3", 3, pr(3))},
    {"z23", R::show("hitd2", pr(3))},

    {"z24", R::pickup("thing19")},

    {"z26", R::pickup("thing20")},

    {"z29", R::frame("box", 2, pr(5))},
    {"z29", R::frame("box", 2, open(36))},
    {"z29", R::frame("box", 3, open(14))},

    // the way out: the door opens and the level completes
    {"z32", R::frame("door", 2, pr(4))},
    {"z32", R::op("ffn", pr(4))},
    {"z32", R::frame("draw2", 2, open(3))},
    {"z32", R::frame("draw1", 2, pr(2))},

    // the room: display copies of what the close-ups hold
    {"bg1", R::copy("thing17")},
    {"bg1", R::copy("thing10")},
    {"bg1", R::copy("thing20")},
    {"bg1", R::copy("thing19")},
    {"bg1", R::copy("thing22")},
    {"bg1", R::copy("thing23")},
    {"bg1", R::copy("thing5")},
    {"bg1", R::frame("draw4", 3, pr(1))},
    {"bg1", R::frame("draw4", 3, when(on("temp", 8)))},
    {"bg1", R::frame("draw1", 2, pr(2))},
    {"bg1", R::frame("draw5", 3, pr(3))},
    {"bg1", R::hide("dust.hit6", s(1))},
    {"bg1", R::hide("dust.hit5", s(6))},
    {"bg1", R::hide("dust.hit4", s(7))},
    {"bg1", R::hide("dust.hit3", s(7))},
    {"bg1", R::hide("dust.hit2", s(8))},
    {"bg1", R::hide("dust.hit1", s(8))},
    {"bg1", R::frame("dust", 5, s(8))},
    {"bg1", R::frame("stone", 2, open(2))},
    {"bg1", R::frame("draw2", 2, open(3))},
    {"bg1", R::frame("box3", 6, open(9))},
    {"bg1", R::frame("circle", 3, open(12))},
    {"bg1", R::frame("circle", 4, open(13))},
    {"bg1", R::frame("circle", 6, open(15))},
    {"bg1", R::frame("mirror", 3, open(40))},
    {"bg1", R::frame("cave", 6, open(17))},
    {"bg1", R::frame("draw6", 2, open(23))},
    {"bg1", R::frame("box", 2, pr(5))},
    {"bg1", R::frame("box", 3, open(36))},
    {"bg1", R::frame("box", 4, open(14))},
    {"bg1", R::frame("draw3", 3, when(on("temp", 14)))},
    {"bg1", R::frame("pot", 4, Cond{on("open", 18), off("open", 31)})},
    {"bg1", R::frame("pot", 19, when(on("a", 30)))},
    {"bg1", R::frame("pot", 19, open(31))},
    {"bg1", R::hide("circle.thing24", when(on("temp", 24)))},
};

}  // namespace

std::span<const ViewRestore> restoreTable() { return kRestore; }

}  // namespace level2
