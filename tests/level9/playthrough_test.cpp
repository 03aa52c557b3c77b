// Level 9 from the title screen to the final screen by its intended road, tapped, tilted and
// rubbed through hit testing on virtual time, with the milestones checked on the way; then back
// to the title. A fresh record stays empty: level 9 stores nothing.
#include "road.h"

namespace {

using l9::Road;

// The macro must expand to a string literal, as it is joined to the rest at compile time; the path
// climbs out of the asset directory and goes down into tests/scripts.
const char* kScript = GAME_ASSET_DIR "/../tests/scripts/level9-playthrough.play";

void lampAndPicture(Road& r) {
    r.comment("the bulb into the old lamp: the cupboard's picture can be seen");
    r.hit(1);
    r.view("zoom1");
    r.take({"thing6"});
    r.back();
    r.hit(2);
    r.use(6, "place2.hitstobj2");
    r.check(r.used(2), "the lamp lit (use2)");
    r.back();

    r.comment("the brass tap from the dusty corner");
    r.hit(12);
    r.take({"thing15"});
    r.back();

    r.comment("the cupboard's picture put right: the left door opens on the scrubbing brush");
    r.hit(3);
    r.view("zoom4");
    r.tap("zss1");
    r.view("zoom3");
    r.frames(1);
    // The tiles are read as the seed shuffled them, and each tested one is swapped into place. No
    // back is pressed afterwards: the solved picture leads to zoom4 by itself within the 300 ms.
    r.solvePicture("sol4");
    r.wait(300);
    r.check(r.flag("open", 4), "the picture solved (open4)");
    r.view("zoom4");
    r.take({"cub.thing7"});
    r.back();
}

void shelfAndMushroom(Road& r) {
    r.comment("the basket: a rusted tin and a glass eye");
    r.hit(19);
    r.take({"thing23", "thing24"});
    r.back();

    r.comment("the shelf: three parchments; the eye into the stone face, which turns from a gap");
    r.hit(6);
    r.view("zoom8");
    r.take({"thing1", "thing2", "thing3"});
    r.use(24, "place6.hitstobj6");
    r.wait(900);
    r.tap("place6.zss5");
    r.view("zoom12");
    r.check(r.used(32), "the mushroom's clue seen (use32)");
    // zoom12 was entered from zoom8, but its parent is zoom11, so this back lands on the shelf's
    // side and a second one is needed to reach the room.
    r.back();
    r.view("zoom11");
    r.back();

    r.comment("the stone mushroom's dials to five, five, five: a star shard");
    r.hit(8);
    r.view("zoom13");
    r.wait(100);
    // These are steps, not the numbers to show: each dial stands at one, and 1 + 4 = 5.
    r.turn("mushroom.c", {4, 4, 4});
    r.wait(300);
    r.check(r.flag("open", 3), "the mushroom open (open3)");
    r.take({"mushroom.thing18"});
    r.back();

    r.comment("the marks turned: a punched card for the machine, whose knob gives a little key");
    r.hit(14);
    // The order matters: thing26 cannot be taken until ic1, ic2 and ic3 have each been turned.
    r.take({"ic1", "ic2", "ic3", "thing26"});
    r.back();
    r.hit(15);
    r.use(26, "place11.hitstobj11");
    r.tap("place11.icc1");
    r.wait(200);
    r.take({"place11.thing11"});
    r.back();
}

// Ends in zoom5, not in the room: the next leg, parchments, presses the desk's lock there without
// going through a hotspot first.
void boxes(Road& r) {
    r.comment("the writing desk: a puzzle box, and the tilting box from its lower drawer");
    r.hit(4);
    r.view("zoom5");
    r.take({"thing20"});
    r.tap("table.cu2.zs");
    r.take({"table.cu2.thing22"});

    r.comment("the puzzle box opened by a press: a brass gear (the box is used up)");
    // openPanel takes the number of the item in the strip, closePanel that of the panel it shows:
    // item 20 opens panel9_mc, item 22 panel10_mc and item 4 panel4_mc.
    r.openPanel(20);
    r.tap("panel9_mc.box3.zss52");
    r.take({"panel9_mc.box3.thing21"});
    r.closePanel(9);

    r.comment("the tilting box tilted open: a little chest, opened for a small key");
    r.openPanel(22);
    for (int k = 0; k < 4; ++k) r.tilt(0.8, 0, 0);
    r.check(r.flag("open", 25), "the tilting box open (open25)");
    r.take({"panel10_mc.box4.thing4"});
    r.closePanel(10);
    r.openPanel(4);
    r.tap("panel4_mc.box.zss47");
    // Taking a box's content removes the box: thing4 took item 22 out of the strip, and thing9 now
    // takes out item 4. The empty strip checked at the great door relies on this.
    r.take({"panel4_mc.box.thing9"});
    r.closePanel(4);

    r.comment("the gear into the music box: the charcoal");
    r.tap("zss2");
    r.view("zoom7");
    r.use(21, "place5.hitstobj5");
    r.wait(300);
    r.take({"place5.thing8"});
    r.back();
    r.view("zoom5");
}

void parchments(Road& r) {
    r.comment("the three parchments rubbed with the charcoal: the desk lock's numbers");
    const int moves[] = {84, 67, 67};
    // For k = 2, item 8 goes on panel2_mc.hitstobj17, then 67 moves over panel2_mc.pla2.hit must
    // set flag l4. The charcoal has to outlast the first two parchments.
    for (int k = 1; k <= 3; ++k) {
        std::string pn = "panel" + std::to_string(k) + "_mc";
        r.openPanel(k);
        r.use(8, pn + ".hitstobj" + std::to_string(15 + k));
        r.rub(pn + ".pla" + std::to_string(k) + ".item1", pn + ".pla" + std::to_string(k) + ".hit", moves[k - 1]);
        r.wait(10);
        r.check(r.flag("l", 2 + k), "parchment " + std::to_string(k) + " rubbed");
        r.closePanel(k);
    }
    r.check(!r.holds(8), "the charcoal spent");

    r.comment("the desk's lock: three, two, one; the parchments go, the upper drawer opens");
    r.tap("zss3");
    r.view("zoom10");
    r.wait(100);
    // Steps from one again: 1 + 2 = 3 and 1 + 1 = 2; the third dial already shows its one and so
    // has no entry.
    r.turn("sol1.s", {2, 1});
    r.wait(300);
    r.view("zoom5");
    r.check(!r.holds(1) && !r.holds(2) && !r.holds(3), "the parchments gone");
    r.take({"table.cu1.thing10"});
    r.back();
}

void shards(Road& r) {
    r.comment("the cabinet opened, its casket by the small key: a crank, which winds the winch");
    r.hit(9);
    r.tap("place3.zs1");
    r.use(9, "place3.hitstobj3");
    r.take({"place3.thing25"});
    r.back();
    r.hit(4);
    r.tap("zss6");
    r.view("zoom20");
    // The crank is not spent here: stones needs the same item 25 again at the cask.
    r.use(25, "place4.hitstobj4");
    r.wait(2000);
    r.take({"place4.thing17"});
    r.back();
    r.back();

    r.comment("oil from the rack, three times on the rusted tin's cap: the third shard");
    r.hit(10);
    r.take({"app.thing18", "app.thing19", "app.thing20"});
    r.back();
    r.openPanel(23);
    for (int k = 0; k < 3; ++k) {
        r.use(16, "panel6_mc.hitstobj19");
        r.wait(600);
    }
    // Piece 19 also removes the tin, item 23. With piece 18 from the mushroom and 17 from the
    // winch it brings the count to three, which sets gvarr.
    r.take({"panel6_mc.cap.thing19"});
    r.closePanel(6);
    r.check(r.flag("gvarr") && !r.holds(23), "three shards, the tin gone");

    r.comment("the shards in the three sockets: the cupboard lock's numbers");
    r.hit(11);
    r.view("zoom24");
    for (int k = 7; k <= 9; ++k) {
        r.use(17, "place" + std::to_string(k) + ".hitstobj" + std::to_string(k));
        r.wait(1100);
    }
    r.check(!r.holds(17), "the shards spent");
    r.back();

    r.comment("the cupboard's dial lock: three, four, two; the right door opens on an iron handle");
    r.hit(4);
    r.tap("zss4");
    r.view("zoom26");
    r.tap("zss7");
    r.view("zoom27");
    r.wait(100);
    // From one on each dial: 1 + 2 = 3, 1 + 3 = 4, 1 + 1 = 2.
    r.turn("sol2.n", {2, 3, 1});
    r.wait(300);
    r.view("zoom26");
    r.take({"cup.thing12"});
    r.back();
    r.back();
}

void stones(Road& r) {
    r.comment("the handle into the wall lever: the hatch opens, and the view goes under it");
    r.hit(1);
    r.use(12, "place1.hitstobj1");
    r.wait(900);
    r.view("zoom31");

    r.comment("the tap into the cask, then the crank: a passage behind it, and a grey stone");
    r.use(15, "baral.hitstobj9");
    r.wait(600);
    r.use(25, "baral.hitstobj10");
    r.wait(400);
    r.tap("baral.zss78");
    r.view("zoom33");
    r.take({"thing13"});
    r.back();
    r.back();

    r.comment("the wedge stops the clockwork, the little key opens it: a white stone");
    r.hit(16);
    // Both items go on the same target, the wedge first: it leaves hitstobj12 in place for the
    // key, after which the target is hidden.
    r.use(10, "hitstobj12");
    r.use(11, "hitstobj12");
    r.wait(600);
    r.take({"place12.thing14"});
    r.back();

    r.comment("the two stones into the pedestal's hollows: the amulet case");
    r.hit(17);
    r.tap("zss8");
    r.view("zoom38");
    r.use(13, "place13.hitstobj13");
    r.use(14, "place13.hitstobj14");
    r.take({"place13.thing5"});
    r.back();
    r.back();
    r.openPanel(5);
    r.tap("panel5_mc.box.zss49");
    r.closePanel(5);
}

void exit(Road& r) {
    r.comment("the great door: the amulet opens it, the brush scrubs its inner door free");
    r.hit(18);
    r.view("zoom40");
    r.use(5, "fdoor.hitstobj20");
    r.wait(1400);
    r.use(7, "fdoor.hitstobj20");
    // An item picked up on the road but never spent would show here, whichever leg it came from.
    r.check(r.held() == 0, "nothing left in the strip");
    r.rub("fdoor.item1", "fdoor.hit", 125);
    r.wait(10);
    r.check(r.flag("l", 6), "the inner door scrubbed (l6)");

    r.comment("the way out: 2900 ms later the final screen; then back to the title");
    r.tap("fdoor.exitdoor.zss33");
    // One millisecond short on purpose: the two screen checks together fix the change at exactly
    // 2900 ms, since an earlier one fails the first and a later one the second.
    r.wait(2899);
    r.screen("addlevel");
    r.wait(1);
    r.screen("scorepage");
    r.tap("Again_btn");
    r.screen("playPage");
}

// The legs hand items on, so their order is fixed: the crank from shards turns the cask in stones,
// and the brush from lampAndPicture is kept until exit.
void playThrough(Road& r) {
    l9::toLevelNine(r);
    // The taps that solve the picture depend on its shuffle, so the seed is set before the
    // cupboard is reached; otherwise the recorded script could differ from run to run.
    r.seed(9);  // the picture's order
    r.shot("level9-bg1.png");
    lampAndPicture(r);
    shelfAndMushroom(r);
    boxes(r);
    parchments(r);
    shards(r);
    stones(r);
    exit(r);
}

TEST(Level9Playthrough, FromTheTitleToTheFinalScreen) {
    Road r;
    playThrough(r);
    ASSERT_TRUE(r.ok()) << r.why;
    EXPECT_TRUE(r.h.faults.empty());
    auto& root = r.h.root();
    EXPECT_GT(root.gameScore[9], 0);
    EXPECT_GT(root.timeCount[9], 0);
    // nothing stored: level 9 calls no incFunc
    auto* record = dynamic_cast<platform::MemoryStore*>(r.h.store.get());
    // The cast gives null for a store of another type; stopping here keeps the next lines from
    // dereferencing it.
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->values().empty());
    EXPECT_EQ(record->flushes(), 0);
}

// The script plays the same road; GAME_WRITE_SCRIPTS=1 writes it from this road.
TEST(Level9Playthrough, TheScriptPlaysTheSameRoad) {
    Road r;
    playThrough(r);
    ASSERT_TRUE(r.ok()) << r.why;
    r.expectScript(kScript,
                   "# Level 9 from the title screen to the final screen by its intended road.\n"
                   "# Written from the road of tests/level9/playthrough_test.cpp (GAME_WRITE_SCRIPTS=1).\n");
}

}  // namespace
