// Level 1's ten item panels and the card box of panel 2.
#include "levels/level1/clips.h"

#include "levels/common/strip.h"

namespace level1 {

using namespace levels;

namespace {

// A step that runs ms after the one before it. Panels 9 and 10 use 300, so frame 2 stays in view
// for a moment, and the stage flag is set only together with frame 3.
Step after(double ms, std::vector<Act> acts) { return Step{ms, {}, std::move(acts)}; }

// Needs panel2_mc in the scene, as the lookup goes straight through it to the card clip.
rt::ClipPtr cardBox(LevelScene& s) { return s.child<rt::Clip>("panel2_mc")->child<rt::Clip>("card"); }

// A press on spot k: stage flag ph<15+k>, the lower stage flags cleared, bu<k>, the next card.
void pressSpot(LevelScene& s, int k) {
    s.flag("ph", 15 + k) = true;
    // Keeps one stage flag at a time. Pressing spot 3 sets ph18, clears ph15 to ph17 and moves the
    // box to frame 5; for spot 1 only ph15 is cleared.
    for (int j = 15; j <= 14 + k; ++j) s.flag("ph", j) = false;
    s.flag("bu", k) = true;
    cardBox(s)->gotoAndStop(k + 2);
}

// At the close: the icon shows the box at its stage, with the picture of a card just taken
// hidden; once card 28 is taken the box leaves the strip.
void closeCardBox(LevelScene& s) {
    Strip& strip = *s.parts().strip;
    auto icon = strip.icon(16);
    // Searches from the highest stage down and stops at the first flag found: ph18 gives st 3 and
    // frame 5, the same frame pressSpot left the box on. With no stage flag set, the icon keeps
    // its frame.
    for (int st = 7; st >= 0; --st)
        if (s.flagSet("ph", 15 + st)) {
            icon->gotoAndStop(2 + st);
            break;
        }
    // Runs after the stage search so that it can override the frame. If card 23 is taken and bu3
    // is not set, the icon goes to frame 4 and its object23 is hidden. Setting bu3 then makes this
    // happen once per card.
    for (int k = 1; k <= 7; ++k)
        if (s.flagSet("n", 20 + k) && !s.flagSet("bu", k)) {
            icon->gotoAndStop(k + 1);
            icon->child("object" + std::to_string(20 + k))->setVisible(false);
            s.flag("bu", k) = true;
        }
    if (s.flagSet("n", 28)) {
        icon->setVisible(false);
        // Request 4 is the one the removal table lists for item 16, the card box.
        s.op("removal", nullptr, 4);
    }
}

// Wood: once item 77 is taken, item 71 leaves and item 59 is given back (it leaves too once
// the owl has had it).
void closeWood(LevelScene& s) {
    if (!s.flagSet("n", 77)) return;
    // Request 47 is the only one of item 71, while 46 is the second of the two listed for item 59;
    // the first, 45, is not made here.
    const Act acts[] = {act::iconHide(71), act::iconShow(59), act::remove(46), act::remove(47)};
    runActs(s, nullptr, acts);
}

// Removal numbers must agree with the removal table: panel 3 shows item 19 and asks for 34, the
// request of item 19. The flag a press sets is also the one iconFrames reads, so the strip icon
// keeps the panel's stage. Panel 2 has no iconFrames because closeCardBox picks its icon's frame.
const PanelRow kPanels[] = {
    {.panel = 1,
     .item = 7,
     .inner = "b1",
     .handler = "b1func",
     .press = {now({act::frame(2), act::set(ph(8))})},
     .iconFrames = {{2, ph(8)}}},
    {.panel = 2,
     .item = 16,
     .inner = "card",
     .handler = "cardfunc",
     .done = taken(21),
     .stopsAnswering = true,
     .press = {now({act::set(ph(15)), act::frame(2)})},
     .onClose = "closeCardBox",
     .onOpen = "armCardSpots"},
    {.panel = 3,
     .item = 19,
     .inner = "frog",
     .handler = "frogfunc",
     .press = {now({act::frame(2), act::set(ph(54))})},
     .iconFrames = {{2, ph(54)}},
     .removeWhen = taken(20),
     .removal = 34},
    {.panel = 4,
     .item = 29,
     .inner = "book",
     .handler = "bookfunc",
     .press = {now({act::frame(2), act::set(ph(53))})},
     .iconFrames = {{2, ph(53)}}},
    {.panel = 5,
     .item = 57,
     .inner = "bag",
     .handler = "bagfunc",
     .press = {now({act::frame(2), act::set(ph(60))})},
     .iconFrames = {{2, ph(60)}},
     .removeWhen = taken(58),
     .removal = 38},
    {.panel = 6,
     .item = 62,
     .inner = "dice",
     .handler = "dicefunc",
     .press = {now({act::frame(2), act::set(ph(85))})},
     .iconFrames = {{2, ph(85)}}},
    {.panel = 7,
     .item = 61,
     .inner = "hat",
     .handler = "hatfunc",
     .needs = 63,
     .stopsAnswering = true,
     .press = {now({act::iconHide(63), act::remove(44), act::frame(2), act::set(ph(87))})},
     .iconFrames = {{2, ph(87)}},
     .removeWhen = taken(64),
     .removal = 41},
    {.panel = 8,
     .item = 68,
     .inner = "egg",
     .handler = "eggfunc",
     .press = {now({act::frame(2), act::set(ph(89))})},
     .iconFrames = {{2, ph(89)}},
     .removeWhen = taken(70),
     .removal = 42},
    {.panel = 9,
     .item = 60,
     .inner = "spell",
     .handler = "spellfunc",
     .needs = 69,
     .press = {now({act::frame(2), act::remove(49), act::clearHeld(69)}),
               after(300, {act::frame(3), act::set(ph(92))})},
     .iconFrames = {{3, ph(92)}}},
    {.panel = 10,
     .item = 71,
     .inner = "wood",
     .handler = "woodfunc",
     .needs = 59,
     .stopsAnswering = true,
     .press = {now({act::clearHeld(59), act::frame(2), act::iconHide(59)}),
               after(300, {act::frame(3), act::set(ph(93))})},
     .iconFrames = {{3, ph(93)}},
     .onClose = "closeWood"},
};

}  // namespace

std::span<const PanelRow> panelTable() { return kPanels; }

PanelParams panelParams() {
    // Here {n} is the panel number, so panel 2 is the clip panel2_mc that cardBox looks up. The
    // cover panel_mc1 is a different clip from panel1_mc.
    return {.panel = "panel{n}_mc",
            .close = "close{n}",
            .cover = "panel_mc1",
            .place = rt::Point{570.55, 374.1},
            .motion = PanelParams::Motion::Fixed,
            .openFlag = "panel",
            .ophide = true,
            .closeShowsIcon = true};
}

namespace {

// Runs when panel 2 opens and after an item is placed in the strip, so a card taken while the box
// is open gets its spot too.
void armCardSpots(LevelScene& s) {
    auto box = cardBox(s);
    for (int k = 1; k <= 7; ++k) {
        if (!s.flagSet("n", 20 + k)) continue;
        // Set for each taken card, even when the box stands on another frame. With cards 21 and 23
        // taken and the box on frame 4, cd1 and cd3 are set but only the spot card3 is wired.
        s.flag("cd", k) = true;
        // the spot stands on the frame of its card only
        if (box->currentFrame() != k + 1) continue;
        auto spot = box->child("card" + std::to_string(k));
        spot->setButtonMode(true);
        LevelScene* scene = &s;
        spot->on(
            s.controls().area, "card" + std::to_string(k) + "func", [scene, k](rt::Event&) { pressSpot(*scene, k); },
            s.scope());
    }
}

}  // namespace

// The names are the strings used by the panel rows and, for armCardSpots, by stripParams; a rename
// has to reach those too.
void addPanelOps(LevelScene& scene) {
    scene.addOp("armCardSpots", [](const OpCall& c) { armCardSpots(c.scene); });
    scene.addOp("closeCardBox", [](const OpCall& c) { closeCardBox(c.scene); });
    scene.addOp("closeWood", [](const OpCall& c) { closeWood(c.scene); });
}

}  // namespace level1
