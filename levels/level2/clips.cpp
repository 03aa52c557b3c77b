// Level 2's own clips: what each frame of each clip does, the flags it sets and the items it
// offers; the clips inside the item panels and icon 14's marks; the room's display copies; and
// the item sets whose checks its use rules run. A chain started by a clip belongs to the scene:
// it goes on after the clip's view is left, and the frames it reaches still set their flags.
#include "levels/level2/level2.h"

#include "levels/common/itemset.h"
#include "minigames/rubbing.h"

namespace level2 {

using namespace levels;
namespace R = levels::restore;

namespace {

constexpr FlagRef a(int n) { return {"a", n}; }
constexpr FlagRef open(int n) { return {"open", n}; }

// Acts at once, on arrival at the frame.
Chain now(std::vector<Act> acts) { return {Step{0, {}, std::move(acts)}}; }
// The next frame of an animation chain, `ms` after arrival.
Chain later(double ms, int frame) { return {Step{ms, {}, {act::frame(frame)}}}; }
FrameStep step(int frame, std::vector<Restore> restore, Chain chain = {}) {
    return {.frame = frame, .restore = std::move(restore), .chain = std::move(chain)};
}
FrameStep step(int frame, Chain chain) { return {.frame = frame, .chain = std::move(chain)}; }
// A press area of the clip, wired on `frame`, that needs no item.
Target press(const char* area, int frame, std::vector<Act> acts) {
    return {.area = area, .frame = frame, .chain = now(std::move(acts))};
}
// Frames from..to-1 each step to the next, `ms` apart.
void chainFrames(ClipDef& c, int from, int to, double ms) {
    for (int f = from; f < to; ++f) c.frames.push_back(step(f, later(ms, f + 1)));
}

// An item set whose members are accepted by use rules, which run its check.
ItemSet byRules(const char* check, std::vector<FlagRef> flags, FlagRef once, std::vector<Act> completion) {
    ItemSet set;
    set.check = check;
    for (FlagRef f : flags) set.members.push_back({.flag = f});
    set.once = once;
    set.checkDelayMs = -1;
    set.completion = {Step{0, {}, std::move(completion)}};
    return set;
}

using minigames::FingerRubbing;

// The carved ring of "z4", rubbed clear spot by spot once the clue under the tile is seen; item
// 24 lies by it all along, item 1 once it shines.
const FingerRubbing::Row kCircle = {.symbol = "level2.circle",
                                    .frames = {{.frame = 1, .spot = "hitf1", .offers = {"thing24"}},
                                               {.frame = 2, .spot = "hitf2", .sets = {open(4)}, .offers = {"thing24"}},
                                               {.frame = 3, .spot = "hitf3", .sets = {open(12)}, .offers = {"thing24"}},
                                               {.frame = 4, .spot = "hitf4", .sets = {open(13)}, .offers = {"thing24"}},
                                               {.frame = 5, .sets = {open(15)}, .offers = {"thing1", "thing24"}}},
                                    .gate = on("p", 1)};

// The casket of "z29": unlocked, its lid rubbed loose 300 ms after a move; open, item 9.
const FingerRubbing::Row kBox = {
    .symbol = "level2.box",
    .frames = {{.frame = 2, .spot = "st", .sets = {open(36)}}, {.frame = 3, .sets = {open(14)}, .offers = {"thing9"}}},
    .delayMs = 300};

// The clips of the close-ups.
void addViewClips(ClipBook& b) {
    b.clips.push_back(FingerRubbing::clip(kCircle));
    b.clips.push_back(FingerRubbing::clip(kBox));

    // the swept floor: its loose tile leads to the clue under it
    b.clips.push_back({.symbol = "level2.dust", .targets = {press("hita1", 5, {act::jump("z3")})}});

    // the looking glass: item 1 swings it open, and the passage behind it shows
    b.clips.push_back({.symbol = "level2.mirror",
                       .frames = {step(2, later(200, 3)), step(3, now({act::set(open(40))}))},
                       .targets = {press("hita2", 3, {act::jump("z6")})}});

    // the grotto: item 1 opens it over four steps, the player kept in the view meanwhile
    {
        ClipDef c{.symbol = "level2.cave", .targets = {press("hita4", 6, {act::jump("z10")})}};
        c.frames.push_back(step(2, {Step{0, {}, {act::lockView()}}, Step{200, {}, {act::frame(3)}}}));
        chainFrames(c, 3, 6, 200);
        c.frames.push_back(step(6, now({act::set(open(17)), act::unlockView()})));
        b.clips.push_back(std::move(c));
    }

    // the drawers and the slab, each opened by a hotspot of its view or by its restore
    b.clips.push_back(
        {.symbol = "level2.draw4", .frames = {step(2, {R::pickup("thing8")}, now({act::set(open(33))}))}});
    b.clips.push_back({.symbol = "level2.draw1", .frames = {step(2, {R::pickup("thing12")})}});
    b.clips.push_back(
        {.symbol = "level2.draw2", .frames = {step(2, {R::pickup("thing18")}, now({act::set(open(3))}))}});
    b.clips.push_back({.symbol = "level2.stone", .frames = {step(2, {R::pickup("thing4")}, now({act::set(open(2))}))}});
    b.clips.push_back({.symbol = "level2.draw3", .frames = {step(2, {R::pickup("thing14")})}});
    b.clips.push_back({.symbol = "level2.draw5", .frames = {step(2, {R::pickup("thing3")})}});
    // unlocked by item 6, then pulled open
    b.clips.push_back({.symbol = "level2.draw6",
                       .frames = {step(2, now({act::set(open(23))})), step(3, {R::pickup("thing7")})},
                       .targets = {press("hitd3", 2, {act::frame(3)})}});

    // the iron chest: item 5 turns its key, five steps until it stands open
    {
        ClipDef c{.symbol = "level2.box3"};
        c.frames.push_back(step(2, {Step{0, {}, {act::lockView()}}, Step{200, {}, {act::frame(3)}}}));
        chainFrames(c, 3, 7, 200);
        c.frames.push_back(step(7, {R::pickup("thing16")}, now({act::set(open(9)), act::unlockView()})));
        b.clips.push_back(std::move(c));
    }

    // the cauldron: lit by item 12, then five ingredients in any order, each sinking in over
    // 200 ms; the last one thickens the brew. A step back to the lit frame after the brew is
    // done (an ingredient's step still pending) goes on to the brew again.
    {
        ClipDef c{.symbol = "level2.pot"};
        c.frames.push_back(step(1, {R::target("hits10")}));
        c.frames.push_back(step(2, now({act::lockView(), act::frame(3)})));
        c.frames.push_back(step(3, later(200, 4)));
        c.frames.push_back(step(4, {R::pickup("thing21"), R::hide("thing21", single("th13")), R::target("hits13")},
                                {Step{0, {}, {act::set(open(18)), act::unlockView()}}, Step{0, on("open", 31)},
                                 Step{50, {}, {act::frame(19)}}}));
        for (int f : {6, 8, 10, 13, 16}) c.frames.push_back(step(f, later(200, 4)));
        c.frames.push_back(step(18, later(200, 19)));
        c.frames.push_back(step(19, {R::pickup("thing15")}, now({act::set(open(31))})));
        b.clips.push_back(std::move(c));
    }
}

// The clips inside the item panels: they live as long as the scene and keep their frames.
void addPanelClips(ClipBook& b) {
    // item 14's tablet: four sockets; full, it sets the gate of the triangle lock
    b.clips.push_back(
        {.symbol = "level2.pan1",
         .frames = {step(1, {R::target("hits3"), R::target("hits4"), R::target("hits5"), R::target("hits6"),
                             R::hide("r1"), R::hide("r2"), R::hide("r3"), R::hide("r4")}),
                    step(2, now({act::set(open(5))}))}});
    // item 14's icon: a mark per filled socket, which the panel's close shows
    b.clips.push_back(
        {.symbol = "level2.obj14", .frames = {step(1, {R::hide("r1"), R::hide("r2"), R::hide("r3"), R::hide("r4")})}});

    // item 4's flask: uncorked, item 22 poured in, the drops inside
    b.clips.push_back({.symbol = "level2.bottle",
                       .frames = {step(2, {R::target("hits7")}, now({act::set(open(7))})), step(3, later(200, 4)),
                                  step(4, {R::pickup("thing11")}, now({act::set(open(8))}))},
                       .targets = {press("hity1", 1, {act::frame(2)})}});

    // item 23's lamp: opened, lit by item 21, burnt out over four steps
    {
        ClipDef c{.symbol = "level2.bottle1", .targets = {press("hity2", 1, {act::frame(2)})}};
        c.frames.push_back(step(2, {R::target("hits9")}, now({act::set(open(10))})));
        c.frames.push_back(step(3, later(400, 4)));
        chainFrames(c, 4, 7, 200);
        c.frames.push_back(step(7, {R::pickup("thing2")}, now({act::set(open(11))})));
        b.clips.push_back(std::move(c));
    }

    // item 24's jar: opened by a tap; stirred (the rod's rubbing sends it to frame 4), the key
    // shows in the paste
    b.clips.push_back({.symbol = "level2.cap",
                       .frames = {step(2, now({act::set(open(19))})), step(4, later(200, 5)),
                                  step(5, {R::pickup("thing6")}, now({act::set(open(21))}))},
                       .targets = {press("hity4", 1, {act::frame(2)})}});

    // item 8's pouch: untied by a tap, which arms the tilt; tilted (or tapped again), open
    b.clips.push_back({.symbol = "level2.bag",
                       .frames = {step(2, now({act::set(open(25)), act::op("armBag")})),
                                  step(3, {R::pickup("thing25")}, now({act::set(open(26))}))},
                       .targets = {press("hity8", 1, {act::frame(2)}), press("hit8", 2, {act::frame(3)})}});

    // item 15's dish: item 25 laid in, the picture forms over four steps
    {
        ClipDef c{.symbol = "level2.plate"};
        c.frames.push_back(step(1, {R::target("hits18")}));
        chainFrames(c, 2, 6, 200);
        c.frames.push_back(step(6, now({act::set(open(24))})));
        b.clips.push_back(std::move(c));
    }
}

// The room's display copies: what their frames hide of the items they show.
void addCopies(ClipBook& b) {
    b.clips.push_back({.symbol = "level2.circlecopy", .frames = {step(6, {R::copy("thing1"), R::copy("thing24")})}});
    b.clips.push_back({.symbol = "level2.draw2copy", .frames = {step(2, {R::copy("thing18")})}});
    b.clips.push_back({.symbol = "level2.stonecopy", .frames = {step(2, {R::copy("thing4")})}});
    b.clips.push_back({.symbol = "level2.box3copy", .frames = {step(6, {R::copy("thing16")})}});
    b.clips.push_back({.symbol = "level2.potcopy", .frames = {step(19, {R::copy("thing15")})}});
    b.clips.push_back({.symbol = "level2.boxcopy", .frames = {step(4, {R::copy("thing9")})}});
}

ClipBook makeBook() {
    ClipBook b;
    b.wins = Wins::Last;
    // the exit: open, it keeps the player in the view
    b.clips.push_back({.symbol = "level2.door", .frames = {step(2, now({act::lockView()}))}});
    addViewClips(b);
    addPanelClips(b);
    addCopies(b);

    // the mirror and the cave: item 1 leaves after both
    addItemSet(b, byRules("freefun", {a(1), a(2)}, {}, {act::removeItem(1), act::ad()}));
    // the four sockets, in any order
    addItemSet(b, byRules("freefun1", {a(3), a(4), a(5), a(6)}, {}, {act::frame(2, "pan1_mc"), act::ad()}));
    // the five ingredients of the lit pot, in any order
    addItemSet(b, byRules("playfn", {a(20), a(21), a(22), a(23), a(24)}, a(30), {act::frame(18, "pot"), act::ad()}));
    return b;
}

}  // namespace

const ClipBook& clipBook() {
    static const ClipBook book = makeBook();
    return book;
}

}  // namespace level2
