// Level 3's views, navigation hotspots and action hotspots.
#include "levels/level3/level3.h"

namespace level3 {

using namespace levels;

namespace {

constexpr auto Room = ViewKind::Room;

// "z9" and "z24" are frames that nothing leads to: they are no views of the level.
const ViewDef kViews[] = {
    {"bg1", 1, Room}, {"z1", 2},   {"z2", 3},   {"z3", 4},   {"z4", 5},   {"z5", 6},   {"z6", 7},   {"z7", 8},
    {"z8", 9},        {"z10", 11}, {"z11", 12}, {"z13", 13}, {"z14", 14}, {"z15", 15}, {"z16", 16}, {"z17", 17},
    {"z18", 18},      {"z19", 19}, {"z20", 20}, {"z21", 21}, {"z22", 22}, {"z23", 23}, {"z25", 25},
};

const NavRow kNav[] = {
    {.room = "bg1", .hit = 1, .opens = "z2"},   {.room = "bg1", .hit = 2, .opens = "z4"},
    {.room = "bg1", .hit = 3, .opens = "z5"},   {.room = "bg1", .hit = 4, .opens = "z6"},
    {.room = "bg1", .hit = 5, .opens = "z7"},   {.room = "bg1", .hit = 6, .opens = "z8"},
    {.room = "bg1", .hit = 7, .opens = "z10"},  {.room = "bg1", .hit = 8, .opens = "z11"},
    {.room = "bg1", .hit = 9, .opens = "z13"},  {.room = "bg1", .hit = 10, .opens = "z15"},
    {.room = "bg1", .hit = 11, .opens = "z17"}, {.room = "bg1", .hit = 12, .opens = "z19"},
    {.room = "bg1", .hit = 13, .opens = "z20"}, {.room = "bg1", .hit = 14, .opens = "z22"},
    {.room = "bg1", .hit = 15, .opens = "z25"},
};

// view, hotspot, the view it leads to, hidden while: a box's dials once its lock is solved;
// the gap of "z19" once the book has been taken
const ActionRow kActions[] = {
    {.view = "z2", .name = "hita1", .opens = "z3", .hiddenWhile = on("pr", 1)},
    {.view = "z15", .name = "hita2", .opens = "z16", .hiddenWhile = on("pr", 3)},
    {.view = "z17", .name = "hita3", .opens = "z18", .hiddenWhile = on("pr", 4)},
    {.view = "z22", .name = "hita4", .opens = "z23", .hiddenWhile = on("pr", 5)},
    {.view = "z19", .name = "hita5", .opens = "z1", .hiddenWhile = on("temp", 12)},
};

}  // namespace

std::span<const ViewDef> viewTable() { return kViews; }
std::span<const NavRow> navTable() { return kNav; }
std::span<const ActionRow> actionTable() { return kActions; }

}  // namespace level3
