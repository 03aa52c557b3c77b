// Level 1's tables: views, navigation, room arrows, room set-ups, entry steps and removals.
#include "levels/level1/level1.h"

namespace level1 {

using levels::ViewKind;
constexpr auto Room = ViewKind::Room;
constexpr auto Close = ViewKind::CloseUp;

namespace {

// These names are the keys the other tables use, so a view renamed here must be renamed in the
// navigation, action, arrow, restore, entry, set-up and game rows. The numbers are not continuous:
// there is no s1 or s28. Rooms pg1 to pg3 make up part one, pg4 and pg5 part two. The one Passage,
// skippage2, does not stay on screen, as its entry jumps on to pg4.
const levels::ViewDef kViews[] = {
    {"pg1", Room},  {"pg2", Room},  {"pg3", Room},  {"s2", Close},  {"s3", Close},  {"s4", Close},
    {"s5", Close},  {"s6", Close},  {"s7", Close},  {"s8", Close},  {"s9", Close},  {"s10", Close},
    {"s11", Close}, {"s12", Close}, {"s13", Close}, {"s14", Close}, {"s15", Close}, {"s16", Close},
    {"s17", Close}, {"s18", Close}, {"s19", Close}, {"s20", Close}, {"s21", Close}, {"s22", Close},
    {"s23", Close}, {"s24", Close}, {"s25", Close}, {"s26", Close}, {"s27", Close}, {"s29", Close},
    {"s30", Close}, {"s31", Close}, {"s32", Close}, {"pg4", Room},  {"pg5", Room},  {"s33", Close},
    {"s34", Close}, {"s35", Close}, {"s36", Close}, {"s37", Close}, {"s38", Close}, {"s39", Close},
    {"s40", Close}, {"s41", Close}, {"s42", Close}, {"s43", Close}, {"s44", Close}, {"s45", Close},
    {"s46", Close}, {"s47", Close}, {"s48", Close}, {"s49", Close}, {"s50", Close}, {"s51", Close},
    {"s52", Close}, {"s53", Close}, {"s54", Close}, {"s55", Close}, {"s56", Close}, {"s57", Close},
    {"s58", Close}, {"s59", Close}, {"s60", Close}, {"s61", Close}, {"s62", Close}, {"skippage2", ViewKind::Passage},
};

// The same five rooms as in kViews. A new room also needs a row in kRoomSetups, because onScene
// wires hotspots, page buttons and arrows only through those rows.
const levels::RoomDef kRooms[] = {
    {"pg1", "fun1", "startfun1"}, {"pg2", "fun2", "startfun2"}, {"pg3", "fun3", "startfun3"},
    {"pg4", "fun4", "startfun4"}, {"pg5", "fun5", "startfun5"},
};

// room, hotspot, wired while, press condition, opens, action hotspots wired after the jump
const levels::NavRow kNav[] = {
    {"pg1", 1, {}, !ph(2), "s4"},
    {"pg1", 2, {}, {}, "s2"},
    {"pg1", 3, {}, {}, "s3"},

    {"pg2", 1, {}, {}, "s18"},
    {"pg2", 2, {}, {}, "s5", {{"hits51"}, {"hits52", !ph(11)}}},
    {"pg2", 3, {}, {}, "s25"},
    {"pg2", 4, {}, {}, "s12", {{"hits28"}}},
    {"pg2", 5, {}, {}, "s10"},
    {"pg2", 6, {}, {}, "s7", {{"hits7", !ph(9)}}},
    {"pg2", 7, {}, {}, "s29"},

    {"pg3", 1, {}, {}, "s26", {{"hits26", !ph(45)}}},
    {"pg3", 2, {}, {}, "s19"},
    {"pg3", 3, {}, {}, "s30"},
    {"pg3", 4, {}, {}, "s22"},
    {"pg3", 5, {}, {}, "s15", {{"hits15"}}},
    {"pg3", 6, {}, {}, "s6"},
    {"pg3", 7, {}, {}, "s32"},
    {"pg3", 8, {}, {}, "s20"},
    {"pg3", 9, {}, {}, "s21"},
    {"pg3", 10, {}, {}, "s21"},
    {"pg3", 11, {}, {}, "s17"},
    {"pg3", 12, {}, {}, "s24"},
    {"pg3", 13, {}, {}, "s23"},
    {"pg3", 14, {}, {}, "s32"},
    {"pg3", 15, {}, {}, "s31"},

    {"pg4", 1, {}, {}, "s35", {{"hits35", ph(69)}}},
    {"pg4", 2, ph(69), {}, "s52", {{"hits52"}}},
    {"pg4", 3, {}, {}, "s34"},
    {"pg4", 4, {}, {}, "s33"},
    {"pg4", 5, ph(69), {}, "s56"},
    {"pg4", 6, ph(69), {}, "s47", {{"hits47"}}},
    {"pg4", 7, ph(69), {}, "s55"},
    {"pg4", 8, ph(69), {}, "s59"},
    {"pg4", 9, ph(69), {}, "s61", {{"hhit9"}, {"hhit10"}, {"hhit11"}, {"hhit12"}}},
    {"pg4", 10, ph(69), {}, "s61", {{"hhit9"}, {"hhit10"}, {"hhit11"}, {"hhit12"}}},
    {"pg4", 11, ph(69), {}, "s60"},
    {"pg4", 14, ph(69), {}, "s57"},
    {"pg4", 15, ph(69), {}, "s54"},

    {"pg5", 1, {}, !ph(77), "s37"},
    {"pg5", 2, ph(77), {}, "s49", {{"hits49"}}},
    {"pg5", 3, {}, !ph(77), "s36"},
    {"pg5", 3, {}, ph(77), "s38"},
    {"pg5", 4, ph(77), {}, "s58"},
    {"pg5", 5, ph(77), {}, "s46"},
    {"pg5", 6, ph(77), {}, "s43", {{"hits43"}}},
};

// view, hotspot, handler, press condition, opens, back, hidden on entry while
const levels::ActionRow kActions[] = {
    {"s5", "hits51", "hits51func", {}, "s16", "pg2"},
    {"s5", "hits52", "hits52func", {}, "s13", "pg2", ph(11)},
    {"s12", "hits28", "hits28func", !ph(31), "s11", "pg2"},
    {"s7", "hits7", "hits7func", {}, "s8", "pg2", ph(9)},
    {"s26", "hits26", "hits26func", {}, "s27", "pg3", ph(45)},
    {"s15", "hits15", "hits15func", !ph(13), "s14", "pg3", ph(13)},
    {"s35", "hits35", "hits35func", {}, "s45", "pg4"},
    {"s52", "hits52", "hits52funct", {}, "s51", "pg4", ph(88)},
    {"s47", "hits47", "hits47func", {}, "s48", "pg4", ph(84)},
    {"s61", "hhit9", "hhit9func", {}, "s39", "pg4"},
    {"s61", "hhit10", "hhit10func", {}, "s40", "pg4"},
    {"s61", "hhit11", "hhit11func", {}, "s41", "pg4"},
    {"s61", "hhit12", "hhit12func", {}, "s42", "pg4"},
    {"s49", "hits49", "hits49func", {}, "s50", "pg5", ph(86)},
    {"s43", "hits43", "hits43func", {}, "s44", "pg5", ph(82)},
};

// arrow, room, leads to, handler, re-marks the selection, wired while
const levels::ArrowRow kArrows[] = {
    {"ph2hit", "pg1", "pg2", "ph2hitfunc", false, ph(2)}, {"pre_btn", "pg2", "pg1", "prefunc", true},
    {"next_btn", "pg2", "pg3", "nextfunc", true},         {"prev_btn", "pg3", "pg2", "prevfunc", true},
    {"backbut", "pg4", "pg5", "backfunc1", true},         {"back_btn1", "pg5", "pg4", "backfunc2", true},
};

// The two rooms with a first branch are where the parts begin, and their icon ranges, 1 to 36 and
// 57 to 77, are the strip's two item ranges. The row of pg5 sets no options but is still needed:
// without it initfunction would return early and no callback would wire the room.
const RoomSetup kRoomSetups[] = {
    {.room = "pg1", .n = 1, .hideOphide = true, .firstBranch = true, .startClock = true, .firstFrom = 1, .firstTo = 36},
    {.room = "pg2", .n = 2, .hideLabel = true, .iconsFrom = 1, .iconsTo = 36},
    {.room = "pg3", .n = 3, .hideLabel = true},
    {.room = "pg4", .n = 4, .firstBranch = true, .firstFrom = 57, .firstTo = 77},
    {.room = "pg5", .n = 5},
};

// A row either sets a flag or fixes the way back. No navigation or action row opens s53 or s62, so
// none gives them a back destination, and the entry forces pg4. The views s39 to s42, opened by
// the four hotspots of s61, set ph78 to ph81 in the same order.
const EntryRow kEntries[] = {
    {"s9", {"ph", 33}},  {"s16", {"ph", 12}}, {"s39", {"ph", 78}}, {"s40", {"ph", 79}},
    {"s41", {"ph", 80}}, {"s42", {"ph", 81}}, {"s53", {}, "pg4"},  {"s62", {}, "pg4"},
};

// Each of these views is opened by an action row that hides its hotspot while a flag is set, such
// as hits7 on s7, which opens s8 unless ph9 is set. The symbol must exist in the layout; the name
// is the one the built clip gets.
const GameSlot kGames[] = {
    {"s8", "puzzle", "level1.puzzle", 540, 300}, {"s13", "puzz", "level1.puzz", 540, 300},
    {"s14", "puz", "level1.puz", 540, 300},      {"s44", "puzzl", "level1.puzzl", 540, 300},
    {"s48", "pu", "level1.pu", 540, 300},        {"s50", "puzzlenum", "level1.puzzlenum", 540, 300},
};

// Removal requests mi1..mi59 in row order: item, requests, extra condition (cleared too?)
const levels::RemovalRow kRemovals[] = {
    {1, {1}},
    {4, {2}},
    {7, {3}, {"ph", 9}},
    {16, {4}},
    {21, {5}},
    {22, {6}},
    {23, {7}},
    {24, {8}},
    {25, {9}},
    {26, {10}},
    {27, {11}},
    {28, {12}},
    {17, {13}},
    {5, {14, 15}},
    {6, {16}},
    {3, {17}},
    {14, {18}},
    {12, {19}},
    {10, {20}},
    {9, {21}},
    {8, {22}},
    {15, {23}},
    {13, {24}},
    {2, {25}},
    {32, {26}},
    {33, {27}},
    {20, {28}},
    {30, {29}},
    {31, {30}},
    {11, {31}},
    {29, {32}},
    {18, {33}},
    {19, {34}},
    {34, {35}, {"ph", 95}, true},
    {36, {36}},
    {35, {37}},
    {57, {38}},
    {58, {39, 40}, {"ph", 84}},
    {61, {41}},
    {68, {42}},
    {62, {43}},
    {63, {44}},
    {59, {45, 46}},
    {71, {47}},
    {64, {48}},
    {69, {49}},
    {70, {50}},
    {72, {51}},
    {65, {52}},
    {66, {53}},
    {67, {54}},
    {76, {55}},
    {73, {56}},
    {74, {57}},
    {77, {58}},
    {60, {59}},
};

}  // namespace

// This and the functions below return spans over static tables, so row pointers kept by callbacks
// and by the list of running games stay valid.
std::span<const levels::ViewDef> viewTable() { return kViews; }
std::span<const levels::RoomDef> roomTable() { return kRooms; }
// A hotspot may have two rows if their conditions exclude each other: on pg5, hotspot 3 opens s36
// until ph77 is set and s38 from then on.
std::span<const levels::NavRow> navTable() { return kNav; }
// A hotspot here must also be listed in the navigation row that opens its view. Hotspot 6 of pg2
// opens s7 and wires hits7 while ph9 is unset, and the row here then leads from s7 to s8, with pg2
// as the way back.
std::span<const levels::ActionRow> actionTable() { return kActions; }
// Only ph2hit has a condition: it leads from pg1 to pg2 once ph2 is set, while hotspot 1 of pg1
// opens s4 only until then.
std::span<const levels::ArrowRow> arrowTable() { return kArrows; }
// Request numbers run from 1 to 59, each used once, and panel rows name them as plain numbers, so
// renumbering a row means changing those too. Items 5, 58 and 59 have two requests each. Item 34
// is the only one whose extra condition, ph95, is marked to be cleared.
std::span<const levels::RemovalRow> removalTable() { return kRemovals; }
std::span<const RoomSetup> roomSetups() { return kRoomSetups; }
std::span<const EntryRow> entryTable() { return kEntries; }
std::span<const GameSlot> gameTable() { return kGames; }

}  // namespace level1
