// Level 4 from the title screen to the level-complete screen by its intended road, tapped,
// dragged and tilted through hit testing on virtual time, with the milestones checked on the way.
#include "games.h"
#include "road.h"

namespace {

using l4::Road;

const char* kScript = GAME_ASSET_DIR "/../tests/scripts/level4-playthrough.play";

void gardenAndTins(Road& r) {
    r.comment("the trowel on the window seat, the towel on the coat hook");
    r.hit(1);
    r.view("z1");
    r.tap("thing16");
    r.back();
    r.hit(5);
    r.view("z6");
    r.tap("thing17");
    r.back();
    r.check(r.holds(16) && r.holds(17), "items 16 and 17 held");

    r.comment("the trowel digs the flower bed: the tin box");
    r.hit(2);
    r.view("z2");
    r.use(16, "hits1");
    r.wait(600);
    r.check(r.open(9), "the bed dug (open9)");
    r.tap("grd.thing12");
    r.back();

    r.comment("the tin box prised open in its panel: the folded paper; the box goes");
    r.openPanel(12);
    r.tap("pan4_mc.tin.hity6");
    // The tin opens through a chain of steps: in the panel tests open6 is still unset 600 ms after
    // this press, so thing10 is pressed only after 800.
    r.wait(800);
    r.tap("pan4_mc.tin.thing10");
    r.closePanel(4);
    r.check(r.holds(10) && !r.holds(12), "the paper taken, the tin box gone (open6)");

    r.comment("the paper unfolded: the clock face of the box's lid");
    r.openPanel(10);
    r.tap("pan3_mc.paper.hity8");
    r.closePanel(3);
    r.check(r.open(5), "the paper unfolded (open5)");
}

void boxAndFloor(Road& r) {
    r.comment("the box's lid: every tile turned, then swapped into the clock face; the crowbar");
    r.hit(3);
    r.view("z3");
    // Seeded before the tap that enters z4, because the tiles are dealt from the game's draws on
    // entry. The same seed gives the same deal, so each run taps the same swaps and the recorded
    // script stays valid.
    r.seed(4);  // the lid's deal
    r.tap("box.hita1");
    r.view("z4");
    l4::turnTiles(r);
    // Only places 2, 4, 5, 6 and 8 are wanted, so there are five swaps at most: with piece 2 on
    // place 7, r7 is tapped, then r2 100 ms later. With no lid shown the road fails here instead
    // of following a null pointer.
    if (auto lid = l4::lidOf(*r.scene())) l4::arrangeTiles(r, *lid, l4::kClockFace);
    else r.fail("no tile swap on the lid");
    // In the lid tests pr7 is still unset 200 ms after the last swap and set at 400, so a shorter
    // wait could find the lid still on view.
    r.wait(400);
    r.view("z3");
    r.check(r.pr(7) && !r.holds(10), "the box open, the paper gone (pr7)");
    r.tap("box.thing5");
    r.back();

    r.comment("the crowbar lifts the floorboards: the ruby; the next back press gives the wire brush");
    r.hit(4);
    r.view("z5");
    r.drag(5, "flr.hits5");
    r.wait(500);
    r.check(r.open(24) && !r.holds(5), "the floor open, the crowbar gone (open24)");
    r.tap("flr.thing4");
    r.back();
    r.check(r.holds(20), "the wire brush given (th13)");
}

// Has to come before the drawers: the visits to z8 and z23 leave open26 and open25 set, and a
// drawer's lock whose dials are turned before its flag holds stays shut.
void wallAndWardrobe(Road& r) {
    r.comment("the towel wipes the stain from the right: two spots, then the third, then the last");
    r.hit(6);
    r.view("z7");
    r.drag(17, "blood.hit5");
    r.wait(200);
    r.drag(17, "blood.hit4");
    r.wait(200);
    r.drag(17, "blood.hit2");
    r.check(r.open(21) && !r.holds(17), "the wall wiped, the towel gone (open21)");
    r.tap("blood.hita2");
    r.view("z8");
    r.back();

    r.comment("the wardrobe opened: the lining behind the coats");
    r.hit(14);
    r.view("z22");
    r.tap("hita10");
    r.tap("dress.hita11");
    r.view("z23");
    r.back();
    r.check(r.open(26) && r.open(25), "both drawers' clues seen (open26, open25)");
}

void drawersAndHand(Road& r) {
    r.comment("the upper drawer: blue, red, yellow; the rings");
    r.hit(7);
    r.view("z9");
    r.tap("hita4");
    r.view("z10");
    // Presses per dial: r1 once, r2 twice, r3 not at all. The counts hold only for a freshly made
    // lock, whose dials start on frame 1. The flag and the return to z9 follow 200 ms after the
    // solve.
    r.turn("puzz1.r", {1, 2, 0});
    r.wait(200);
    r.view("z9");
    r.tap("draw1.thing2");
    r.tap("draw1.thing3");
    r.comment("the lower drawer: black, white; the envelope");
    r.tap("hita3");
    r.view("z11");
    r.turn("puzz2.r", {1, 0});
    r.wait(200);
    r.view("z9");
    r.tap("draw2.thing13");
    r.back();
    r.check(r.pr(1) && r.pr(2), "both drawers open (pr1, pr2)");

    r.comment("the left hand: the silver ring, the gold ring, the ruby, the thumb, the little finger");
    r.hit(8);
    r.view("z13");
    // Each use or press moves the hand to its next rest frame, where the next hotspot is: frame 4
    // has hits3, 7 has hits4, 10 has shit1, 12 has shit2 and 14 has thing18. The waits let it get
    // there before the next target is pressed.
    r.use(3, "hand.hits2");
    r.wait(400);
    r.use(2, "hand.hits3");
    r.wait(400);
    r.use(4, "hand.hits4");
    r.wait(400);
    r.tap("hand.shit1");
    r.wait(200);
    r.tap("hand.shit2");
    r.wait(200);
    r.check(r.open(15), "the hand open (open15)");
    r.tap("hand.thing18");
    r.back();

    r.comment("the lever turns the right hand: the matches; the matches melt the pot's seal: the toy");
    r.hit(9);
    r.view("z14");
    r.use(18, "hand1.hits6");
    r.wait(600);
    r.tap("hand1.thing19");
    r.back();
    r.hit(10);
    r.view("z15");
    r.use(19, "pot.hits7");
    r.wait(800);
    r.tap("pot.thing14");
    r.back();
    r.check(r.open(16) && r.open(17) && r.holds(14), "both hands and the pot open (open16, open17)");
}

// Needs item 14 in hand before the cabinet is unlocked: the lock's follow-up takes the toy away
// just once, so a toy picked up afterwards would stay for good and the count of one near the end
// would fail.
void cabinetPaintingDesk(Road& r) {
    r.comment("the toy wound and worked: its slip gives the cabinet's colours");
    r.openPanel(14);
    // All the presses fall in one opening of the panel. A close after r3 would hide item 14's
    // icon, and the panel could then not be opened again for r4.
    for (const char* press : {"r1", "r2", "r3"}) {
        r.tap(std::string("pan6_mc.toy.") + press);
        r.wait(200);
    }
    r.tap("pan6_mc.toy.r4");
    r.closePanel(6);
    r.check(r.open(8), "the toy's mouth open (open8)");

    r.comment("the cabinet: red, yellow, blue; the toy goes; the bottle of spirit");
    r.hit(11);
    r.view("z16");
    r.tap("hita5");
    r.view("z17");
    r.turn("puzz3.r", {2, 0, 1});
    r.wait(200);
    r.view("z16");
    r.check(r.pr(3) && !r.holds(14), "the cabinet open, the toy gone (pr3)");
    r.tap("draw3.draw33.hita7");
    r.tap("draw3.draw33.thing15");
    r.back();

    r.comment("the spirit washes the painting: the desk's colours behind it");
    r.hit(12);
    r.view("z18");
    r.use(15, "clue.hits8");
    r.wait(800);
    r.tap("clue.hita6");
    r.view("z19");
    r.back();

    r.comment("the desk: yellow, red, blue; the cloth bag");
    r.hit(13);
    r.view("z20");
    r.tap("hita7");
    r.view("z21");
    r.turn("puzz4.r", {0, 2, 1});
    r.wait(200);
    r.view("z20");
    r.tap("draw4.draw44.hita8");
    r.tap("draw4.draw44.thing1");
    r.back();
    r.check(r.pr(4) && r.holds(1), "the desk open, the bag held (pr4)");
}

void pictureAndExit(Road& r) {
    r.comment("the bag tilted open in its panel: the left half; the bag goes");
    r.openPanel(1);
    r.tilt(0.5, 0, -0.8);
    r.wait(2000);
    r.check(r.open(4), "the bag open (open4)");
    r.tap("pan2_mc.bag.thing8");
    r.closePanel(2);
    r.comment("the envelope torn open: the right half; the envelope goes");
    r.openPanel(13);
    r.tap("pan5_mc.letter.hity7");
    r.tap("pan5_mc.letter.thing7");
    r.closePanel(5);
    r.check(r.holds(8) && r.holds(7) && !r.holds(1) && !r.holds(13), "both halves held, bag and envelope gone");

    r.comment("the halves laid in the frame; the sliding picture put in order, nine cells in seven drags");
    r.hit(15);
    r.view("z24");
    r.use(8, "puz.hits9");
    r.use(7, "puz.hits10");
    r.check(r.open(20), "the picture in the frame (open20)");
    // The order is fixed, as a drag also shifts the pieces it passes. The first turns the top row
    // 6 3 7 into 3 7 6; before the last the row reads 3 1 2, and carrying the 3 to its end leaves
    // 1 2 3.
    for (auto [from, to] : l4::kPictureDrags)
        r.drag("puz.puzz6.c" + std::to_string(from), r.centre("puz.puzz6.c" + std::to_string(to)));
    r.check(r.pr(6), "the picture in order (pr6)");
    r.wait(400);
    r.check(r.open(29), "the frame open (open29)");
    r.tap("puz.thing6");
    r.back();

    r.comment("the small key unlocks the sideboard's drawer: the rusty tin");
    r.hit(18);
    r.view("z25");
    r.use(6, "draw5.draw55.hits12");
    r.tap("draw5.draw55.hita9");
    r.tap("draw5.draw55.thing11");
    r.back();

    r.comment("the rusty tin tapped, then scrubbed with the wire brush: twenty moves; the exit key");
    r.openPanel(11);
    r.tap("pan1_mc.cap.hity4");
    r.page(20);
    // The icon's centre is read after the strip has turned to the brush's page, since the drag
    // ends 80 to the left of that point.
    rt::Point icon = r.centre("obj20");
    r.drag("obj20", {icon.x - 80, icon.y});
    r.wait(50);
    r.check(r.open(2) && !r.holds(20), "the tin open, the brush gone (open2)");
    r.tap("pan1_mc.cap.thing9");
    r.closePanel(1);
    // This one count covers the whole road: an item that an earlier step failed to use up would
    // make it two or more.
    r.check(r.holds(9) && r.held() == 1, "only the exit key held");

    r.comment("the exit key: the door opens, the view beyond it completes the level");
    r.hit(17);
    r.view("z27");
    r.use(9, "hits11");
    r.wait(600);
    r.view("z28");
    r.check(r.held() == 0, "the strip empty");
    r.wait(500);
    r.screen("escapepage");
}

// The parts must run in this order, since the later ones use items and flags the earlier ones
// leave. Both tests play it, so the script is compared with the very road that is checked.
void playThrough(Road& r) {
    l4::toLevelFour(r);
    r.shot("level4-bg1.png");
    gardenAndTins(r);
    boxAndFloor(r);
    wallAndWardrobe(r);
    drawersAndHand(r);
    cabinetPaintingDesk(r);
    pictureAndExit(r);
}

TEST(Level4Playthrough, FromTheTitleToTheLevelCompleteScreen) {
    Road r;
    playThrough(r);
    ASSERT_TRUE(r.ok()) << r.why;
    r.expectCompleted(4);
}

// The script plays the same road; GAME_WRITE_SCRIPTS=1 writes it from this road.
TEST(Level4Playthrough, TheScriptPlaysTheSameRoad) {
    Road r;
    playThrough(r);
    // A failed road ends the test here, so its partial steps are never compared with the script or
    // written over it.
    ASSERT_TRUE(r.ok()) << r.why;
    r.expectScript(kScript,
                   "# Level 4 from the title screen to the level-complete screen by its intended road.\n"
                   "# Written from the road of tests/level4/playthrough_test.cpp (GAME_WRITE_SCRIPTS=1).\n");
}

}  // namespace
