// Level 2's own clips: the exit door and the socket panel of item 14.
#include "levels/level2/level2.h"

namespace level2 {

using namespace levels;
namespace R = levels::restore;

namespace {

ClipBook makeBook() {
    ClipBook b;
    b.wins = Wins::Last;
    // the exit: open, it keeps the player in the view
    b.clips.push_back({.symbol = "level2.door", .frames = {{.frame = 2, .chain = {{0, {}, {act::lockView()}}}}}});
    // item 14's tablet: four sockets; full, it sets the gate of the triangle lock
    b.clips.push_back(
        {.symbol = "level2.pan1",
         .frames = {{.frame = 1,
                     .restore = {R::target("hits3"), R::target("hits4"), R::target("hits5"), R::target("hits6"),
                                 R::hide("r1"), R::hide("r2"), R::hide("r3"), R::hide("r4")}},
                    {.frame = 2, .chain = {{0, {}, {act::set({"open", 5})}}}}}});
    return b;
}

}  // namespace

const ClipBook& clipBook() {
    static const ClipBook book = makeBook();
    return book;
}

}  // namespace level2
