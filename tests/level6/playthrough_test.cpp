// Level 6 from the title screen to the level-complete screen by its intended road, tapped through
// hit testing on virtual time, with the milestones checked on the way.
#include "road.h"

namespace {

using l6::Road;

const char* kScript = GAME_ASSET_DIR "/../tests/scripts/level6-playthrough.play";
// Kept in the script as a "seed 6" line, and the source of the tile shuffle, so it decides which
// taps tiles() makes. Another value changes the script text checked at the end.
constexpr uint64_t kSeed = 6;

void start(Road& r) {
    r.comment("the tile picture's shuffle follows the seed");
    // Set before the level is entered, because the shuffle is drawn while the scene is made; a
    // later seed would not fix the order of the tiles.
    r.seed(kSeed);
    fixtures::toLevel(r, 6);
    r.comment("the scene's frame 2, and the level start 0 ms after it");
    r.frames(2);
    r.view("room");
    r.check(!r.shown("hit14") && !r.shown("baseImage.puzx") && !r.shown("stop_mc"),
            "the book's hotspot and the tile picture hidden, the room open");
    r.shot("level6-room.png");
}

void casketAndCoin(Road& r) {
    r.comment("the chest: its lid lifted, the casket and the three marbles");
    r.zoomTo(1);
    r.tap("chest.zs1");
    for (const char* t : {"thing1", "thing11", "thing12", "thing13"}) r.tap(t);
    r.back();
    r.comment("the shelf: the crank handle");
    r.zoomTo(3);
    r.tap("thing2");
    r.back();
    r.check(r.holds(1) && r.holds(2) && r.holds(11) && r.holds(12) && r.holds(13), "items 1, 2, 11, 12 and 13");

    r.comment("the casket in its panel: three clasps, the coin; the casket goes at the close");
    r.select(1);
    r.wait(500);
    // Each tap steps the casket on by one frame, from 1 to 4, and the coin can be found only on
    // frame 4.
    for (int k = 0; k < 3; ++k) r.tap("casket.zs1");
    r.shot("level6-casket.png");
    r.tap("thing10");
    // The first close after the coin is out spends item 1 and sets fr1, so the coin is taken
    // before the panel is closed.
    r.tap("close1");
    r.wait(500);
    r.check(r.holds(10) && !r.holds(1) && r.flag("fr", 1), "the coin taken, the casket gone (fr1)");

    r.comment("the coin in the coin box: the iron key");
    r.zoomTo(4);
    r.use(10, "hitstobj2");
    r.wait(500);
    r.tap("thing9");
    r.back();
    r.comment("the iron key in the cupboard: it opens on the book, and the book's hotspot shows at once");
    r.zoomTo(5);
    r.use(9, "hitstobj6");
    r.check(r.shown("hit14") && r.flag("use", 6), "the book's hotspot over the zoom view (use6)");
    r.wait(1400);
    r.back();
}

void pressAndDials(Road& r) {
    r.comment("the crank in the press: it turns behind the blocker, then zooms out behind it");
    r.zoomTo(2);
    r.use(2, "hitstobj1");
    // The press runs to its frame 30 and then zooms out for 0.5 s: 500 ms is still inside the
    // turn, and 1000 ms more is past the zoom. The press zooms out by itself, so no back()
    // follows.
    r.wait(500);
    r.check(r.shown("stop_mc") && r.flag("use", 1), "the press turning behind the blocker (use1)");
    r.wait(1000);
    r.view("room");
    r.check(!r.shown("stop_mc") && r.shown("hit1"), "the room open again");

    r.comment("the clockwork stage wound: the room waits for the bell-ringer; the key-turner opens the plate");
    r.zoomTo(6);
    r.tap("we.zs1");
    // The bell-ringer holds the room until its frame 81, about 2.7 s at 30 frames a second, so
    // 2000 ms falls inside the lock and 3000 ms after it.
    r.wait(2000);
    r.check(r.shown("stop_mc") && !r.shown("hit1"), "the room locked while the figures play");
    r.shot("level6-clockwork.png");
    r.wait(1000);
    r.check(!r.shown("stop_mc") && r.shown("hit1") && r.shown("hit14"), "the room open once the bell-ringer stops");
    r.zoomTo(7);
    r.check(r.frameOf("baseImage.place8") == 2, "the brass plate open");
    r.shot("level6-plate.png");
    r.back();

    r.comment("the dials, closer now: 6 1 4 3 5 2; the drawer below opens on the oil can and the quill");
    r.zoomTo(2);
    r.shot("level6-dials.png");
    // Each dial starts on frame 1 and a tap adds one, so 5, 0, 3, 2, 4 and 1 taps give 6 1 4 3 5
    // 2. The lock reads its gate at the press, so the crank must have run first: the same
    // arrangement reached earlier opens nothing.
    r.dials("wisol1", {5, 0, 3, 2, 4, 1});
    r.wait(500);
    r.check(r.frameOf("baseImage.cup1") == 2, "the drawer open");
    r.tap("thing8");
    r.tap("thing20");
    r.back();
}

void lanternAndTiles(Road& r) {
    r.comment("oil on the cabinet's lock: it opens; its drawer's handle gives the lens");
    r.zoomTo(9);
    r.use(8, "hitstobj10");
    // The handle does nothing before the cabinet's frame 27, which takes about 870 ms at 30 frames
    // a second.
    r.wait(900);
    r.tap("place10.zs1");
    r.tap("thing6");
    r.back();
    r.comment("the lens in the lantern: the tile picture shows and the view moves onto it");
    r.zoomTo(8);
    r.use(6, "hitstobj4");
    r.wait(1600);
    r.view("hit8");
    r.check(r.shown("baseImage.puzx") && !r.shown("stop_mc") && r.shown("pback_btn"),
            "the tile picture in view, the view open");
    r.shot("level6-tiles.png");
    r.comment("the tiles in order: the view zooms out at once, the small drawer opens 500 ms later");
    r.tiles();
    // Covers the 500 ms delay and then the small drawer's run from frame 2 to frame 10.
    r.wait(900);
    r.view("room");
    r.check(r.frameOf("baseImage.clu") == 10, "the small drawer open");
    r.zoomTo(13);
    r.tap("thing5");
    r.back();
    r.comment("the winding key in the music box");
    r.zoomTo(11);
    r.use(5, "hitstobj5");
    r.wait(1100);
    r.back();
}

void trackAndBook(Road& r) {
    r.comment("the three marbles on the track's cup, each once the track stands: the bookmark");
    r.zoomTo(9);
    r.use(11, "hitstobj11");
    // A marble used while the track rolls is refused, so each wait outlasts its roll. The stops at
    // frames 5, 13 and 27 are 4, 8 and 14 frames apart, about 133, 267 and 467 ms at 30 frames a
    // second, against waits of 200, 400 and 600.
    r.wait(200);
    r.use(12, "hitstobj11");
    r.wait(400);
    r.use(13, "hitstobj11");
    r.wait(600);
    r.shot("level6-track.png");
    // Taking the bookmark moves the track from frame 27 to 28, and the first stone then plays it
    // on to 36.
    r.tap("pp.thing18");
    r.check(r.flag("fr", 2), "the bookmark taken (fr2)");
    r.back();
    r.comment("the bookmark and the quill in the book: the stones under the cupboard come free");
    r.zoomTo(14);
    r.use(18, "hitstobj7");
    r.use(20, "hitstobj7");
    r.wait(100);
    r.shot("level6-book.png");
    for (int n = 14; n <= 17; ++n) r.tap("baseImage.thing" + std::to_string(n));
    r.back();
    r.comment("the stones on their sockets in turn: the brass gear");
    r.zoomTo(9);
    r.use(14, "hitstobj12");
    r.wait(300);
    r.use(15, "hitstobj13");
    r.wait(300);
    // Stone 17 goes before 16 because each socket answers only from its own stop: hitstobj14 takes
    // 17 and runs to frame 50, where hitstobj15 takes 16.
    r.use(17, "hitstobj14");
    r.wait(300);
    r.use(16, "hitstobj15");
    r.wait(700);
    r.tap("pp.thing7");
    r.back();
}

void wayOut(Road& r) {
    r.comment("the gear in the gearbox: the door key");
    r.zoomTo(10);
    r.use(7, "hitstobj3");
    r.wait(700);
    r.tap("thing19");
    r.back();
    r.comment("the door key in the way out: the back button and the options go at once, the end 900 ms later");
    r.zoomTo(12);
    r.use(19, "hitstobj8");
    r.check(!r.shown("pback_btn") && !r.h.root().options()->visible(), "the back button and the options hidden");
    r.wait(899);
    r.screen("addlevel");
    r.wait(1);
    r.screen("escapepage");
    r.shot("level6-escapepage.png");
}

TEST(Level6Playthrough, FromTheTitleToTheLevelCompleteScreen) {
    Road r;
    // One Road carries items and flags through all the steps, so their order is fixed: the quill
    // from the dials' drawer, for example, is spent in the book two steps later.
    start(r);
    casketAndCoin(r);
    pressAndDials(r);
    lanternAndTiles(r);
    trackAndBook(r);
    wayOut(r);
    ASSERT_TRUE(r.ok()) << r.why << "\n" << r.text();
    EXPECT_TRUE(r.h.faults.empty());
    // every use in the road, and each solve, spent its item and asked what the rows ask
    EXPECT_EQ(r.h.ads.count("show interstitial") + r.h.ads.count("cache interstitial"), 6)
        << "the press, the dials, the lantern, the tiles, the way out and the completion";
    r.expectScoredThenRecorded(6);
    r.expectScript(kScript,
                   "# Level 6 from the title screen to the level-complete screen by its intended road.\n"
                   "# Written from the road of tests/level6/playthrough_test.cpp (GAME_WRITE_SCRIPTS=1).\n");
}

}  // namespace
