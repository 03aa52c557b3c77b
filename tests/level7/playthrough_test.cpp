// Level 7 from the title screen to the level-complete screen by its intended road, tapped through
// hit testing on virtual time, with the milestones checked on the way.
#include "road.h"

namespace {

using l7::Road;

// Built by joining adjacent string literals, so GAME_ASSET_DIR must itself be a string literal;
// the path steps out of the asset directory.
const char* kScript = GAME_ASSET_DIR "/../tests/scripts/level7-playthrough.play";

void start(Road& r) {
    fixtures::toLevel(r, 7);
    r.comment("the scene's frame 2, and the level start 0 ms after it");
    r.frames(2);
    r.view("room");
    r.check(!r.shown("stop_mc") && r.shown("hit6"), "the room open");
    r.shot("level7-room.png");
}

// The bell pull leaves the close-up by itself, so there is no back() between it and zoomTo(6).
void sewingTable(Road& r) {
    r.comment("the sewing table: the lamp oil, and the sewing box opened on the brass crank");
    r.zoomTo(1);
    r.tap("thing10");
    r.tap("box.zs1");
    r.tap("thing11");
    r.comment("the bell pull: the view zooms out on its way, and the dumbwaiter comes down in the room");
    r.tap("bell.zs1");
    // At 30 frames a second the bell starts the dumbwaiter about 700 ms after the tap, so at 900
    // ms it is moving; its 69 frames from 2 to 71 take another 2300 ms, which the 2400 ms wait
    // below covers.
    r.wait(900);
    r.view("room");
    r.check(r.frameOf("baseImage.topv") > 1, "the dumbwaiter on its way");
    r.shot("level7-dumbwaiter.png");
    r.wait(2400);
    r.check(r.frameOf("baseImage.topv") == 71, "the dumbwaiter's hatch open");
    r.zoomTo(6);
    r.tap("thing12");
    r.back();
    r.check(r.holds(10) && r.holds(11) && r.holds(12), "items 10, 11 and 12");
}

void nineDials(Road& r) {
    r.comment("a look at the star chart: the nine dials' code");
    r.zoomTo(3);
    r.check(r.flag("cl", 2), "the nine dials' gate (cl2)");
    r.shot("level7-chart.png");
    r.back();
    r.comment("the crank in the iron chest raises its nine dials: 4 3 3 3 4 5 5 5 3; it opens on the kindling");
    r.zoomTo(8);
    r.use(11, "hitstobj6");
    r.wait(100);
    r.shot("level7-nine-dials.png");
    // Each number is a count of taps, not a digit: a dial starts at 1, so a 4 takes three taps and
    // a 3 takes two.
    r.dials("witchsol2", {3, 2, 2, 2, 3, 4, 4, 4, 2});
    r.wait(500);
    r.check(r.frameOf("baseImage.cup2") == 3, "the chest open");
    r.tap("thing8");
    r.back();
}

void stoveAndLamp(Road& r) {
    r.comment("the kindling in the stove: the fire boils the kettle, which leaves a jar of hot water");
    r.zoomTo(2);
    r.use(8, "hitstobj2");
    r.wait(1300);
    r.check(r.frameOf("baseImage.place2") == 30 && r.frameOf("baseImage.place22") == 7,
            "the stove at its embers, the kettle boiled");
    r.tap("thing6");
    r.back();
    r.comment("the hot water melts the basin's ice on a lamp; oil in it lights it, the room waits while it flares");
    r.zoomTo(9);
    r.use(6, "hitstobj3");
    r.use(10, "hitstobj4");
    // 200 ms falls inside the lamp's frames 2 to 38, when the blocker is up; the 1200 ms after it
    // passes frame 40, so the back button answers again.
    r.wait(200);
    r.check(r.shown("stop_mc"), "the room locked while the lamp flares");
    r.wait(1200);
    r.check(!r.shown("stop_mc") && r.flag("cl", 1), "the lamp lit: the three dials' gate (cl1)");
    r.shot("level7-lamp.png");
    r.back();
}

void pouch(Road& r) {
    r.comment("the three dials: 1 2 3; the small cupboard opens on the sealed pouch");
    r.zoomTo(4);
    r.dials("witchsol1", {0, 1, 2});
    r.wait(500);
    r.check(r.frameOf("baseImage.cup1") == 2, "the cupboard open");
    r.tap("thing1");
    r.back();
    r.comment("the pouch in its panel: the silver knife cuts its seal, and it opens on the four gems");
    r.select(1);
    r.wait(500);
    r.use(12, "hitstobj1");
    r.wait(400);
    r.check(r.frameOf("storagedevice.stobj1.obj1") == 4, "the pouch's icon open");
    r.shot("level7-pouch.png");
    for (const char* t : {"thing2", "thing3", "thing4", "thing5"}) r.tap(t);
    // Taking the last gem removes the way to the dumbwaiter, so the knife must have been fetched
    // before this.
    r.check(r.flag("fr", 3) && !r.shown("hit6"), "the sockets woken (fr3), the dumbwaiter's hotspot gone");
    r.tap("close1");
    r.wait(500);
    r.check(!r.holds(1) && r.flag("fr", 1), "the pouch used up (fr1)");
}

void sockets(Road& r) {
    r.comment("the altar: each socket takes its gem once it glows; the last raises the crystal orb");
    r.zoomTo(5);
    // The sockets wake one second apart from the last gem taken, and each needs 38 frames more to
    // reach its frame 40; the fourth is ready about 4270 ms after that gem, well before its turn
    // in the loop.
    r.wait(3000);
    r.shot("level7-altar.png");
    for (int k = 0; k < 4; ++k) {
        r.use(2 + k, "hitstobj1" + std::to_string(1 + k));
        // Longer than a socket takes to reach its check, so each of the first three finds gems
        // missing and goes dark, and only the fourth offers the orb. Shorter gaps can leave
        // several orbs on offer.
        r.wait(1200);
    }
    r.check(r.frameOf("baseImage.place11") == 140 && r.frameOf("baseImage.place14") == 144,
            "the first three sockets dark, the last with the orb");
    r.tap("place14.thing7");
    r.back();
}

void wayOut(Road& r) {
    r.comment("the orb in the stand's cradle, a touch: the stand's drawer opens on the door key");
    r.zoomTo(11);
    r.use(7, "hitstobj5");
    r.tap("place5.pla.zs1");
    r.wait(300);
    r.tap("thing9");
    r.back();
    r.comment(
        "the door key in the way out: the back button goes at once and the view stays; the end 900 ms after the door "
        "stands open");
    r.zoomTo(7);
    r.use(9, "hitstobj7");
    r.check(!r.shown("pback_btn") && r.frameOf("baseImage.place7") == 2, "the back button hidden, the door opening");
    // From frame 2, 26 displayed frames bring the door to 28; the 899 ms and 1 ms waits below then
    // pin the screen change to exactly 900 ms.
    r.frames(26);
    r.check(r.frameOf("baseImage.place7") == 28 && !r.h.root().options()->visible(),
            "the door open, the options hidden");
    r.view("hit7");
    r.wait(899);
    r.check(!r.shown("pback_btn"), "the back button still hidden");
    r.view("hit7");
    r.screen("addlevel");
    r.wait(1);
    r.screen("escapepage");
    r.shot("level7-escapepage.png");
}

// The steps run in one fixed order because each uses what earlier ones collected: the crank frees
// the kindling, the kindling gives the hot water, and that with the oil lights the lamp.
TEST(Level7Playthrough, FromTheTitleToTheLevelCompleteScreen) {
    Road r;
    start(r);
    sewingTable(r);
    nineDials(r);
    stoveAndLamp(r);
    pouch(r);
    sockets(r);
    wayOut(r);
    // The helpers assert nothing themselves; their failed checks surface here, with the reason and
    // the script so far.
    ASSERT_TRUE(r.ok()) << r.why << "\n" << r.text();
    EXPECT_TRUE(r.h.faults.empty());
    EXPECT_EQ(r.h.ads.count("show interstitial") + r.h.ads.count("cache interstitial"), 7)
        << "the nine dials, the three dials, the knife, the green gem, the orb, the door key and the completion";
    r.expectScoredThenRecorded(7);
    // Every command is kept as a script line, so changing a tap or a wait above also changes the
    // text checked here.
    r.expectScript(kScript,
                   "# Level 7 from the title screen to the level-complete screen by its intended road.\n"
                   "# Written from the road of tests/level7/playthrough_test.cpp (GAME_WRITE_SCRIPTS=1).\n");
}

}  // namespace
