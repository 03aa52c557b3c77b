// Level 2's views, navigation hotspots and action hotspots.
#include "levels/level2/level2.h"

namespace level2 {

using namespace levels;

namespace {

// Lays out how the player moves through the level. The room's hotspots lead to close-ups, and some
// close-ups lead one step deeper through action hotspots, as "z7" does to "z8". Other action
// hotspots open no view but change a clip in place. The `pr` flags link the two kinds: once one is
// set, the way deeper goes and, in "z7" and "z23", a drawer handle takes its place.
constexpr auto Room = ViewKind::Room;

// The number is the position in this list, not the digits of the name: "z12" and "z20" are absent,
// so "z13" is 12 and "z32" is 28. Take the number from the row when adding or looking up a view.
const ViewDef kViews[] = {
    {"bg1", 1, Room}, {"z2", 2},   {"z3", 3},   {"z4", 4},   {"z5", 5},   {"z6", 6},   {"z7", 7},
    {"z8", 8},        {"z9", 9},   {"z10", 10}, {"z11", 11}, {"z13", 12}, {"z14", 13}, {"z15", 14},
    {"z16", 15},      {"z17", 16}, {"z18", 17}, {"z19", 18}, {"z21", 19}, {"z22", 20}, {"z23", 21},
    {"z24", 22},      {"z26", 23}, {"z27", 24}, {"z29", 25}, {"z30", 26}, {"z31", 27}, {"z32", 28},
};

// "z1" is none of the views: its hotspot leads nowhere.
const NavRow kNav[] = {
    {.room = "bg1", .hit = 1, .opens = "z1"},   {.room = "bg1", .hit = 2, .opens = "z2"},
    {.room = "bg1", .hit = 3, .opens = "z4"},   {.room = "bg1", .hit = 4, .opens = "z5"},
    {.room = "bg1", .hit = 5, .opens = "z7"},   {.room = "bg1", .hit = 6, .opens = "z9"},
    {.room = "bg1", .hit = 7, .opens = "z11"},  {.room = "bg1", .hit = 8, .opens = "z14"},
    {.room = "bg1", .hit = 9, .opens = "z15"},  {.room = "bg1", .hit = 10, .opens = "z16"},
    {.room = "bg1", .hit = 11, .opens = "z17"}, {.room = "bg1", .hit = 12, .opens = "z18"},
    {.room = "bg1", .hit = 13, .opens = "z19"}, {.room = "bg1", .hit = 14, .opens = "z21"},
    {.room = "bg1", .hit = 15, .opens = "z22"}, {.room = "bg1", .hit = 16, .opens = "z23"},
    {.room = "bg1", .hit = 17, .opens = "z24"}, {.room = "bg1", .hit = 18, .opens = "z29"},
    {.room = "bg1", .hit = 19, .opens = "z32"}, {.room = "bg1", .hit = 20, .opens = "z26"},
};

// Used as `hiddenWhile`, this withdraws a jump for good once the flag is on: with pr 1 set, "z7"
// no longer offers `hita3`.
constexpr Term solved(int n) { return on("pr", n); }
// The counterpart for handles: `hitd1` stays hidden until pr 1 is on, so it and `hita3` swap on
// the same flag.
constexpr Term unsolved(int n) { return off("pr", n); }

// view, hotspot, shown (hidden while the opposite holds), press: a jump, or the hotspot hides
// itself and sends its drawer or stone to the opened frame
const ActionRow kActions[] = {
    {.view = "z7", .name = "hita3", .opens = "z8", .hiddenWhile = solved(1)},
    {.view = "z7", .name = "hitd1", .hiddenWhile = unsolved(1), .acts = {act::hide("hitd1"), act::frame(2, "draw4")}},
    {.view = "z11", .name = "hita5", .opens = "z13", .hiddenWhile = solved(2)},
    {.view = "z11", .name = "hita6", .acts = {act::hide("hita6"), act::frame(2, "draw2")}},
    {.view = "z16", .name = "hita7", .acts = {act::hide("hita7"), act::frame(2, "stone")}},
    {.view = "z22", .name = "hita8", .acts = {act::hide("hita8"), act::frame(2, "draw3")}},
    {.view = "z23", .name = "hita9", .opens = "z27", .hiddenWhile = solved(3)},
    {.view = "z23", .name = "hitd2", .hiddenWhile = unsolved(3), .acts = {act::hide("hitd2"), act::frame(2, "draw5")}},
    {.view = "z29", .name = "hita10", .opens = "z30", .hiddenWhile = solved(5)},
    {.view = "z32", .name = "hita11", .opens = "z31", .hiddenWhile = solved(4)},
};

}  // namespace

// "z3", "z6" and "z10" are listed here although neither the navigation nor the action rows open
// them.
std::span<const ViewDef> viewTable() { return kViews; }
// Hotspot numbers follow the room's clips, not the views: hit 19 opens "z32" and hit 20 opens
// "z26".
std::span<const NavRow> navTable() { return kNav; }
// A row has either `opens` or `acts`. Those without `hiddenWhile`, such as `hita6`, depend on no
// flag here and go away through their own press.
std::span<const ActionRow> actionTable() { return kActions; }

}  // namespace level2
