// Every view's entry brings its clips to what the flags imply, as the level's table writes it:
// where two frame rows of one clip hold, the later wins (the cupboard door, the desk's upper
// drawer, the cask, the pedestal).
#include <string>
#include <vector>

#include "support.h"

namespace {

using l9::Play;

// One row of the table: flags set on a fresh level, a view then entered, and the clips looked at
// afterwards. A clip that the row does not mention is not checked.
struct EntryCase {
    const char* view;
    // Set before the view is entered; an empty list stands for a level in which nothing has been
    // done yet.
    std::vector<const char*> flags;
    // A bare name wants the clip shown, "!" wants it hidden, and "=" gives its frame. "@" gives a
    // value such as 0.3 for an empty hollow of the pedestal and 1 for a filled one. Names depend
    // on the view: the desk's upper drawer is table.cu1 in the room but cu1 in zoom35.
    std::vector<std::string> wants;
};

// The states are forced by flags rather than played, so a row can hold an item as taken without
// the step that leads to it, as zoom4 does with th7 and no open4.
TEST(Level9Restore, EveryViewsEntryFollowsTheFlags) {
    // Neighbouring rows often add one flag to show which rule wins: the cask stands on frame 2
    // with use1, on 6 with use30 added and on 9 with use10 added, while th13 keeps frame 9 and
    // hides the stone. The prefix matters as much as the number: th20 hides the puzzle box on the
    // desk, gv20 a flask on the rack.
    const std::vector<EntryCase> cases = {
        {"bg1", {}, {"thing20",     "thin1",       "thin2",       "thin3",      "thing6",      "thing23",
                     "thing24",     "thing15",     "cu.cub=1",    "cu.cup=1",   "table.cu1=1", "table.cu2=1",
                     "mushroom1=1", "place1=1",    "baral=1",     "place2=1",   "place3=1",    "place4=1",
                     "place5=1",    "place6=1",    "b1",          "b2",         "b3",          "place7=1",
                     "ic1=1",       "thing26",     "place11=1",   "place12=1",  "place13=1",   "place13.i1@0.3",
                     "fdoor=1",     "app.thinv18", "app.thinv19", "app.thinv20"}},
        {"bg1",
         {"th20", "th1", "th2", "th3", "th6", "th23", "th24", "th15", "th26"},
         {"!thing20", "!thin1", "!thin2", "!thin3", "!thing6", "!thing23", "!thing24", "!thing15", "!thing26"}},
        // later wins: opened, then emptied
        {"bg1", {"open4"}, {"cu.cub=2", "cu.cub.thing7"}},
        {"bg1", {"open4", "th7"}, {"cu.cub=3"}},
        {"bg1", {"open1"}, {"table.cu1=2"}},
        {"bg1", {"open1", "th10"}, {"table.cu1=3"}},
        {"bg1", {"open5"}, {"table.cu2=2", "table.cu2.thing22"}},
        {"bg1", {"open5", "th22"}, {"table.cu2=3"}},
        {"bg1", {"open3"}, {"mushroom1=2", "mushroom1.thing18"}},
        {"bg1", {"open3", "g18"}, {"mushroom1=2", "!mushroom1.thing18"}},
        {"bg1", {"open2", "th12"}, {"cu.cup=3"}},
        {"bg1", {"use1"}, {"place1=5", "baral=2"}},
        {"bg1", {"use1", "use30"}, {"baral=6"}},
        {"bg1", {"use1", "use30", "use10"}, {"baral=9", "baral.thing13"}},
        {"bg1", {"use1", "use30", "use10", "th13"}, {"baral=9", "!baral.thing13"}},
        {"bg1",
         {"use2", "open7", "use4", "use5", "use6"},
         {"place2=2", "place3=2", "place4=12", "place5=3", "place6=5"}},
        {"bg1", {"open7", "use3"}, {"place3=3", "place3.thing25"}},
        {"bg1", {"open7", "use3", "th25"}, {"!place3.thing25"}},
        {"bg1", {"use7", "use9"}, {"!b1", "b2", "!b3", "place7=32", "place8=1", "place9=32"}},
        {"bg1", {"open8", "open10"}, {"ic1=2", "ic2=1", "ic3=2"}},
        {"bg1", {"use11"}, {"place11=2"}},
        {"bg1", {"use11", "use34"}, {"place11=4"}},
        {"bg1", {"use12"}, {"place12=10"}},
        {"bg1", {"use12", "use13"}, {"place12=13", "place12.thing14"}},
        {"bg1", {"use12", "use13", "th14"}, {"place12=13", "!place12.thing14"}},
        {"bg1", {"use14"}, {"place13.i1@1", "place13.i2@0.3", "place13=1"}},
        {"bg1", {"use14", "use15"}, {"place13.i1@1", "place13.i2@1", "place13=2", "place13.thing5"}},
        {"bg1", {"use21"}, {"fdoor=10"}},
        {"bg1", {"use21", "l6"}, {"fdoor=17"}},
        {"bg1", {"gv18", "gv20"}, {"!app.thinv18", "app.thinv19", "!app.thinv20"}},

        {"zoom1", {}, {"thing6", "place1=1", "place1.hitstobj1"}},
        {"zoom1", {"th6", "use1"}, {"!thing6", "place1=5"}},
        {"zoom2", {"use2"}, {"place2=2"}},
        {"zoom4", {}, {"zss1", "cub=1"}},
        {"zoom4", {"open4"}, {"!zss1", "cub=2", "cub.thing7"}},
        {"zoom4", {"th7"}, {"!zss1", "cub=3"}},
        {"zoom5",
         {},
         {"thing20", "zss2", "zss3", "zss4", "zss6", "table.cu1=1", "table.cu2=1", "cup=1", "place4=1", "place5=1"}},
        {"zoom5", {"open1"}, {"!zss3", "table.cu1=2", "table.cu1.thing10"}},
        {"zoom5", {"open1", "th10"}, {"!zss3", "table.cu1=3"}},
        {"zoom5",
         {"th20", "open5", "open2", "use4", "use5"},
         {"!thing20", "table.cu2=2", "cup=2", "place4=12", "place5=3"}},
        {"zoom5", {"open5", "th22", "open2", "th12"}, {"table.cu2=3", "cup=3"}},
        {"zoom6", {"th24"}, {"thing23", "!thing24"}},
        {"zoom7", {"use5"}, {"place5=3", "place5.thing8"}},
        {"zoom8", {"th2", "use6"}, {"thing1", "!thing2", "thing3", "place6=5", "place6.zss5"}},
        {"zoom11", {}, {"thing1", "thing2", "thing3", "thing23", "thing24", "place6=1"}},
        {"zoom11",
         {"th1", "th3", "th23", "th24", "use6"},
         {"!thing1", "thing2", "!thing3", "!thing23", "!thing24", "place6=5"}},
        {"zoom13", {"open3"}, {"mushroom=2"}},
        {"zoom18", {"open7"}, {"place3=2", "place3.hitstobj3"}},
        {"zoom18", {"open7", "use3"}, {"place3=3", "place3.thing25"}},
        {"zoom20", {"use4"}, {"place4=12", "place4.thing17"}},
        {"zoom20", {"use4", "g17"}, {"!place4.thing17"}},
        {"zoom21", {"gv19"}, {"app.thing18", "!app.thing19", "app.thing20"}},
        {"zoom24", {"use8"}, {"place7=1", "place8=32", "place9=1"}},
        {"zoom26", {}, {"zss7", "cup=1"}},
        {"zoom26", {"open2"}, {"!zss7", "cup=2", "cup.thing12"}},
        {"zoom26", {"open2", "th12"}, {"!zss7", "cup=3"}},
        {"zoom29", {"th15"}, {"!thing15"}},
        {"zoom31", {}, {"baral=1", "place7=1"}},
        {"zoom31", {"use1", "use9"}, {"baral=2", "baral.hitstobj9", "place9=32"}},
        {"zoom31", {"use1", "use30"}, {"baral=6", "baral.hitstobj10"}},
        {"zoom31", {"use1", "use30", "use10"}, {"baral=9", "baral.zss78"}},
        {"zoom33", {"th13"}, {"!thing13"}},
        {"zoom34", {}, {"thing26", "ic1=1", "ic2=1", "ic3=1"}},
        {"zoom34", {"open9", "th26"}, {"!thing26", "ic2=2"}},
        {"zoom35", {"use11", "open1"}, {"place11=2", "place11.icc1", "cu1=2", "cu1.thing10"}},
        {"zoom35", {"use11", "use34", "open1", "th10"}, {"place11=4", "place11.thing11", "cu1=3"}},
        {"zoom36", {}, {"hitstobj12"}},
        {"zoom36", {"use12"}, {"hitstobj12", "place12=35"}},
        {"zoom36", {"use12", "use13"}, {"!hitstobj12", "place12=38", "place12.thing14"}},
        {"zoom37", {"use15"}, {"place13.i1@0.3", "place13.i2@1", "place13=1"}},
        {"zoom37", {"use14", "use15", "th5"}, {"place13=2", "!place13.thing5"}},
        {"zoom38", {"use14"}, {"place13.i1@1", "!place13.hitstobj13", "place13.hitstobj14", "place13=1"}},
        {"zoom38", {"use14", "use15"}, {"place13=2", "place13.thing5"}},
        {"zoom40",
         {},
         {"mushroom=1", "place1=1", "place2=1", "thing6", "place7=1", "fdoor=1", "b1", "b2", "b3", "cu.cub=1",
          "app.thing18", "app.thing19", "app.thing20", "baral=1"}},
        {"zoom40",
         {"open3", "use1", "use2", "th6", "use7", "use8", "use9", "open4", "gv18", "gv19", "gv20", "use30"},
         {"mushroom=2", "place1=5", "place2=2", "!thing6", "place7=32", "place8=32", "place9=32", "!b1", "!b2", "!b3",
          "cu.cub=2", "!app.thing18", "!app.thing19", "!app.thing20", "baral=6"}},
        {"zoom40", {"open4", "th7", "use21"}, {"cu.cub=3", "fdoor=10"}},
        {"zoom40", {"use21", "l6"}, {"fdoor=17"}},
    };
    for (const EntryCase& c : cases) {
        // A new level for each row: no flag is cleared in this loop, so a shared level would carry
        // open4 from one row into the next.
        Play p;
        // Set before go, because the entry's reading of the flags is what is tested; a flag set
        // afterwards would come too late for it.
        for (const char* f : c.flags) p.set({f});
        // A new Play already stands in the room, so a "bg1" row enters it a second time, and that
        // entry must bring the clips up to date as well.
        p.go(c.view);
        // Many rows share a view, so the flags are joined to its label, as in "zoom5 open1 th10",
        // to let a failure tell which row it came from.
        std::string name = std::string(c.view);
        for (const char* f : c.flags) name += std::string(" ") + f;
        fixtures::expectState(c.wants, name, p.s);
        EXPECT_TRUE(p.h.faults.empty()) << name;
    }
}

// The pieces of the oil rack and the shard of the winch are taken by their counter items; the
// room's clockwork offers its stone as "zoom36" does, and a stone taken on one is gone on the
// other.
TEST(Level9Restore, WhatTheCopiesOfferAndWhatTheyHide) {
    Play p;
    // Opens zoom21, where the flasks are app.thing18 to app.thing20; the room has copies of its
    // own, app.thinv18 to app.thinv20.
    p.hit(10);
    p.tap("app.thing20");
    EXPECT_TRUE(p.flag("gv", 20));
    // th20 belongs to the puzzle box on the desk: if the flask set it, the box would be hidden
    // there without having been taken.
    EXPECT_FALSE(p.flag("th", 20));
    EXPECT_EQ(p.count("gvcout"), 1);
    EXPECT_TRUE(p.strip().holds(16));
    p.back();
    // Back enters the room again, and that entry hides the room's copy because gv20 is now set.
    EXPECT_FALSE(p.shown("app.thinv20"));
    p.set({"use12", "use13"});
    // Entered again so that the new flags take effect: the room's clockwork goes to frame 13,
    // which offers the stone for the next tap.
    p.go("bg1");
    p.tap("place12.thing14");
    EXPECT_TRUE(p.strip().holds(14));
    p.go("zoom36");
    // With use12 and use13 alone zoom36 would offer the stone; the pick-up made in the room has to
    // hide it here, a case the table above has no row for.
    EXPECT_FALSE(p.shown("place12.thing14"));
}

}  // namespace
