// Level 1's view restore: what the entry step of each view does to its clips. The room
// set-ups, page buttons, room arrows, action hotspots and clue flags are in tables.cpp.
#include "levels/level1/clips.h"

namespace level1 {

using namespace levels;
namespace R = levels::restore;

namespace {

// True only when all of ph47 to ph52 are set. It has to stay above kRestore, because objects in
// one source file are initialised from top to bottom and the rows copy it.
const Cond kAllSix = allOn("ph", 47, 52);

// An item seen in several views needs a row in each. Object 9 is a pickup on s20 and a copy on
// pg3, and both go by n9; without the copy row it would still show in the room after being taken.
// A dotted name reaches into a clip, as BG1.pot is the pot inside BG1. Where a clip has two
// stages, the row with the higher frame stands first, as cat 4 before cat 2; follow that when
// adding one.
const ViewRestore kRestore[] = {
    // part one
    {"pg1", R::frame("BG1", 3, ph(1))},
    {"pg1", R::copy("BG1.object1")},
    {"pg1", R::copy("BG1.object2")},
    {"pg1", R::copy("BG1.object3")},
    {"pg1", R::frame("BG1.pot", 3, kAllSix)},
    {"pg1", R::frame("BG1.pot", 2, ph(46))},

    {"pg2", R::hide("candle1", ph(3))},
    {"pg2", R::hide("candle2", ph(4))},
    {"pg2", R::copy("object8")},
    {"pg2", R::copy("object14")},
    {"pg2", R::copy("object15")},

    {"pg3", R::copy("object9")},
    {"pg3", R::copy("object10")},
    {"pg3", R::copy("object12")},
    {"pg3", R::copy("object13")},
    {"pg3", R::copy("object36")},
    {"pg3", R::frame("pot", 10, kAllSix)},
    {"pg3", R::frame("cat1", 4, levels::FlagRef("pr1"))},
    {"pg3", R::frame("cat1", 2, ph(35))},

    {"s2", R::pickup("object1")},
    {"s2", R::hide("gate1", ph(2))},
    {"s3", R::frame("gatenum", 3, ph(1))},
    {"s5", R::piece("candle1")},
    {"s5", R::piece("candle2")},
    {"s12", R::pickup("object15")},
    {"s15", R::frame("puzdraw", 2, ph(13))},
    {"s15", R::frame("draw3", 2, ph(14))},
    {"s18", R::pickup("object8")},
    {"s19", R::pickup("object6")},
    {"s20", R::pickup("object9")},
    {"s21", R::pickup("object10")},
    {"s21", R::frame("cat", 4, levels::FlagRef("pr1"))},
    {"s21", R::frame("cat", 2, ph(35))},
    {"s23", R::pickup("object12")},
    {"s24", R::pickup("object13")},
    {"s25", R::pickup("object14")},
    {"s26", R::frame("berows", 2, ph(45))},
    {"s27", R::frame("stone1", 2, ph(37))},
    {"s27", R::frame("stone2", 2, ph(38))},
    {"s27", R::frame("stone3", 2, ph(39))},
    {"s27", R::frame("stone4", 2, ph(40))},
    {"s27", R::frame("stone5", 2, ph(41))},
    {"s27", R::frame("stone6", 2, ph(42))},
    {"s27", R::frame("stone7", 2, ph(43))},
    {"s27", R::frame("stone8", 2, ph(44))},
    {"s30", R::copy("object10")},
    {"s30", R::copy("object36")},
    {"s30", R::frame("berows", 2, ph(45))},
    {"s30", R::frame("pot", 10, kAllSix)},
    {"s31", R::pickup("object36")},
    {"s32", R::copy("object10")},
    {"s32", R::frame("pot", 10, kAllSix)},

    // part two
    {"s33", R::pickup("object57")},
    {"s35", R::copy("object61")},
    {"s38", R::pickup("object59")},
    {"s45", R::pickup("object61")},
    {"s51", R::frame("berowc", 2, ph(88))},
    {"s53", R::pickup("object65")},
    {"s53", R::pickup("object66")},
    {"s53", R::pickup("object67")},
    {"s53", R::pickup("object68")},
    {"s53", R::pickup("object69")},
    {"s54", R::pickup("object71")},
    {"s56", R::pickup("object73")},
    {"s59", R::copy("object57")},
    {"s59", R::copy("object61")},
    {"s60", R::pickup("object72")},
    {"s60", R::copy("object61")},
    {"s62", R::pickup("object76")},
};

}  // namespace

// Read twice: onScene installs the rows as entry steps, and the census goes through them. The
// clips named here belong to the view in the first field, so a renamed view must be changed in
// these rows as well as in kViews.
std::span<const ViewRestore> restoreTable() { return kRestore; }

}  // namespace level1
