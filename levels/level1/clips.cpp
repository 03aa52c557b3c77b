// Level 1's timeline clips: the rows of the clips its view restore and its item sets stand on.
#include "levels/level1/clips.h"

#include <string>

namespace level1 {

using namespace levels;
namespace R = levels::restore;

namespace {

void partOne(ClipBook& b) {
    // the room background of "pg1": frame 1 before the key lock opens, frame 3 after
    b.clips.push_back({"level1.BG1",
                       {{3,
                         {R::frame("gate", 3, ph(2)), R::hide("candle1", ph(3)), R::hide("candle2", ph(4)),
                          R::frame("draw1", 4, ph(7)), R::frame("draw1", 2, ph(6)), R::frame("draw1", 3, ph(5)),
                          R::copy("draw1.object7")}}},
                       {}});
    // BG1's drawer chest copy: given its frame by BG1, sets its inner drawers on frame 4
    b.clips.push_back({"level1.chest1", {{4, {R::frame("draw2", 2, ph(13)), R::frame("draw3", 2, ph(14))}}}, {}});
    b.clips.push_back({"level1.draw2copy", {{2, {R::copy("object18")}}}, {}});
    b.clips.push_back({"level1.draw3copy", {{2, {R::copy("object19")}}}, {}});
    // BG1's cauldron copy: frame 3 shows item 34 until taken
    b.clips.push_back({"level1.bgpot", {{3, {R::copy("object34")}}}, {}});

    // key lock on "s3": item 1 opens it; items 2 and 3 on every frame, item 4 on frame 3
    b.clips.push_back(
        {"level1.gatenum",
         {{1, {R::pickup("object2"), R::pickup("object3")}},
          {2, {R::pickup("object2"), R::pickup("object3")}},
          {3, {R::pickup("object2"), R::pickup("object3"), R::pickup("object4")}}},
         {{.area = "keyone",
           .item = 1,
           .done = ph(1),
           .chain = {now({act::remove(1), act::frame(2)}), after(300, {act::set(ph(1)), act::frame(3)})}}}});

    // crystal drawer and frog drawer on "s15"
    b.clips.push_back({"level1.puzdraw", {{2, {R::pickup("object18")}}}, {}});
    b.clips.push_back({"level1.draw3",
                       {{2, {R::pickup("object19")}}},
                       {{.area = "frg", .done = ph(14), .chain = {now({act::set(ph(14)), act::frame(2)})}}}});

    // the cat on "s21" and its copy on "pg3"
    b.clips.push_back(
        {"level1.cat",
         {{1, {R::frame("", 4, levels::FlagRef("pr1")), R::frame("", 2, ph(34)), R::frame("", 2, ph(35))}},
          {2, {}, {now({act::set(ph(35))})}},
          {4, {R::pickup("object31")}, {now({act::set({"pr1", 0})})}}},
         {{.area = "cat",
           .item = 6,
           .done = ph(34),
           .chain = {now({act::set(ph(34)), act::remove(16), act::frame(2)})}},
          {.area = "fork", .frame = 2, .chain = {now({act::frame(4)})}}}});
    b.clips.push_back({"level1.cat1", {{4, {R::copy("object31")}}}, {}});

    // the figure (on "s22"): item 17; its chain ends on "s32", where a copy offers item 30
    b.clips.push_back({"level1.figure",
                       {{1, {R::frame("", 3, ph(32))}}},
                       {{.area = "her",
                         .item = 17,
                         .done = ph(32),
                         .chain = {now({act::remove(13), act::frame(2)}), after(300, {act::set(ph(32)), act::frame(3)}),
                                   after(300, {act::jump("s32")})}}}});
    b.clips.push_back({"level1.figurecopy", {{1, {R::frame("", 3, ph(32))}}, {3, {R::pickup("object30")}}}, {}});
    b.clips.push_back({"level1.figurecopy2", {{1, {R::frame("", 3, ph(32))}}, {3, {R::copy("object30")}}}, {}});

    // the stone board on "s26" and its copy on "s30"
    std::vector<Restore> pictures;
    for (int k = 1; k <= 8; ++k) pictures.push_back(R::frame(("stone" + std::to_string(k)), 2, ph(36 + k)));
    b.clips.push_back({"level1.berows", {{1, pictures}, {2, {R::pickup("object32"), R::pickup("object33")}}}, {}});
    b.clips.push_back({"level1.berowscopy", {{1, pictures}, {2, {R::copy("object32"), R::copy("object33")}}}, {}});

    // the mirror drawer (on "s10"): its holders are an item set; frame 3 shows the mirror
    std::vector<Restore> holders = {R::frame("left", 2, ph(5)), R::frame("right", 2, ph(6)), R::pickup("object7")};
    std::vector<Restore> first = {R::frame("", 3, ph(7))};
    first.insert(first.end(), holders.begin(), holders.end());
    b.clips.push_back({"level1.mirror",
                       {{1, first}, {3, holders}},
                       {{.area = "mirror", .frame = 3, .stays = true, .chain = {now({act::jump("s9")})}}}});

    // the card door on "s11": every filled slot on frame 2
    std::vector<Restore> slots;
    for (int k = 1; k <= 8; ++k) slots.push_back(R::frame(("r" + std::to_string(k)), 2, ph(22 + k)));
    b.clips.push_back({"level1.carddoor", {{1, slots}}, {}});

    // the stone sockets on "s27" (their presses are the stone set's)
    for (int k = 1; k <= 8; ++k) b.clips.push_back({"level1.stone" + std::to_string(k), {}, {}});

    // the part-one cauldron (working on "s30"): frame 2 runs the completion test
    b.clips.push_back(
        {"level1.pot",
         {{1, {R::frame("", 2, ph(46))}}, {2, {}, {now({act::op("potfun")})}}, {10, {R::pickup("object34")}}},
         {{.area = "poison",
           .item = 2,
           .done = ph(46),
           .chain = {now({act::remove(25), act::set(ph(46)), act::frame(2)})}}}});
    // its copies on "pg3" and "s32"
    b.clips.push_back({"level1.potcopy", {{1, {R::frame("", 2, ph(46))}}, {10, {R::copy("object34")}}}, {}});
}

void partTwo(ClipBook& b) {
    // the candles of "pg4" (on "s34") and of "pg5" (on "s37"): lit from the flags
    b.clips.push_back({"level1.ycandle", {{1, {R::frame("", 3, ph(61))}}}, {}});
    for (int k = 2; k <= 8; ++k)
        b.clips.push_back({"level1.pcandle" + std::to_string(k), {{1, {R::frame("", 3, ph(60 + k))}}}, {}});
    for (int k = 1; k <= 7; ++k)
        b.clips.push_back({"level1.rcandle" + std::to_string(k), {{1, {R::frame("", 3, ph(69 + k))}}}, {}});

    // the part-two cauldron (on "s55", its twin on "s58")
    b.clips.push_back(
        {"level1.pot2",
         {{1, {R::frame("", 10, Cond(allOn("ph", 97, 103))), R::frame("", 2, ph(96))}}, {10, {R::pickup("object75")}}},
         {{.area = "poison",
           .item = 72,
           .done = ph(96),
           .chain = {now({act::remove(51), act::set(ph(96)), act::frame(2)})}}}});

    // the cupboard chain on "s51": item 64 opens it, then the level shows "s52"
    b.clips.push_back(
        {"level1.berowc",
         {},
         {{.area = "chain",
           .item = 64,
           .done = ph(88),
           .chain = {now({act::set(ph(88)), act::remove(48), act::frame(2)}), after(300, {act::jump("s52")})}}}});
}

// The inner clips of the item panels: the items they offer on their frames.
void panelInners(ClipBook& b) {
    for (const char* plain : {"level1.b1", "level1.book", "level1.dice", "level1.spell"})
        b.clips.push_back({plain, {}, {}});
    b.clips.push_back({"level1.frog", {{2, {R::pickup("object20")}}}, {}});
    b.clips.push_back({"level1.bag", {{2, {R::pickup("object58")}}}, {}});
    b.clips.push_back({"level1.hat", {{2, {R::pickup("object64")}}}, {}});
    b.clips.push_back({"level1.egg", {{2, {R::pickup("object70")}}}, {}});
    b.clips.push_back({"level1.wood", {{3, {R::pickup("object77")}}}, {}});
    // the card box: card 20+k on frame k+1; a spot armed for a taken card answers again on
    // every arrival at its frame
    ClipDef card{"level1.card", {}, {}};
    for (int k = 1; k <= 8; ++k) {
        FrameStep fs{k + 1, {R::pickup(("object" + std::to_string(20 + k)))}, {}};
        if (k <= 7) fs.chain.push_back(now({act::op("armCardSpots")}));
        card.frames.push_back(fs);
    }
    b.clips.push_back(card);
}

}  // namespace

void addOwnClips(ClipBook& book) {
    partOne(book);
    partTwo(book);
    panelInners(book);
}

const ClipBook& clipBook() {
    static const ClipBook book = [] {
        ClipBook b;
        addOwnClips(b);
        addPartOneClips(b);
        addPartTwoClips(b);
        for (const levels::ItemSet& s : itemSets()) levels::addItemSet(b, s);
        return b;
    }();
    return book;
}

}  // namespace level1
