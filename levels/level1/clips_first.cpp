// Level 1, part one: the clips beside the item sets, each a row of the clip book.
#include <initializer_list>
#include <string>

#include "levels/level1/clips.h"

namespace level1 {

using namespace levels;

namespace {

// The crystal socket: item 18 shown in use, kept in the strip; the socket answers again.
// Copy A leaves the icon and its slot's mark; copy B hides the icon until the 300 ms step
// and clears every mark at the press.
void crystalSocket(levels::ClipBook& book, const std::string& symbol, bool hidesIcon) {
    std::vector<levels::Act> press = {act::set(ph(36)), act::clearHeld(18)};
    if (hidesIcon) {
        press.push_back(act::iconHide(18));
        press.push_back(act::fillnull());
    }
    press.push_back(act::frame(2));
    auto& c = book.clip(symbol);
    c.areas = {take("crystal1", 1, 18, {},
                    {{0, {}, press},
                     {300, {}, {act::lockView(), act::iconShow(18), act::iconUnmark(18), act::frame(3)}},
                     {700, {}, {act::unlockView(), act::frame(1)}}})};
}

// The scene still shows a view of part one (part two's views follow on the timeline).
const levels::Term kPartOne = levels::shownIn("pg1", "s32");

// The drawer chest copies: the mirror drawer's state seen from elsewhere, with the crystal
// drawer and the frog drawer inside.
std::vector<Restore> chestRows() {
    return {restore::frame("", 4, ph(7)), restore::frame("", 2, ph(6)),       restore::frame("", 3, ph(5)),
            restore::copy("object7"),     restore::frame("draw2", 2, ph(13)), restore::frame("draw3", 2, ph(14))};
}

}  // namespace

void addPartOneClips(levels::ClipBook& book) {
    // gate hole on "s4": item 4 opens the way to "pg2", then the room is shown again
    book.clip("level1.gatehole").areas = {
        take("hole1", 1, 4, ph(2),
             {{0, {}, {act::remove(2), act::set(ph(2)), act::frame(2)}}, {300, {}, {act::jump("pg1")}}})};

    crystalSocket(book, "level1.crystalA", false);
    crystalSocket(book, "level1.crystalB", true);

    // smoke: four puffs, one press each; the third sets the gate of the dial lock on "s13"
    {
        auto& c = book.clip("level1.smoke");
        c.areas = {take("smoke1", 1, 0, {}, {{0, {}, {act::frame(2)}}}),
                   take("smoke2", 2, 0, {}, {{0, {}, {act::frame(3)}}}),
                   take("smoke3", 3, 0, {}, {{0, {}, {act::set(ph(10)), act::frame(4)}}}),
                   take("smoke4", 4, 0, {}, {{0, {}, {act::frame(1)}}})};
    }

    // box lid on "s7": the tile swap's start arrangement until it is solved, then item 16
    {
        auto& c = book.clip("level1.boxlid");
        c.frames = {step(1, {restore::frame("", 2, ph(9)), restore::frame("s2", 2), restore::frame("s3", 3),
                             restore::frame("s4", 4), restore::frame("s5", 5)}),
                    step(2, {restore::pickup("object16")})};
    }

    // compartment on "s5" (item 17) and the card door's inside on "s12" (item 29)
    book.clip("level1.compartment").frames = {step(1, {restore::frame("", 2, ph(11))}),
                                              step(2, {restore::pickup("object17")})};
    book.clip("level1.cardinside").frames = {step(1, {restore::frame("", 2, ph(31))}),
                                             step(2, {restore::pickup("object29")})};

    // drawer chest copies (their inner drawers are the copies of BG1's drawer chest)
    for (const char* s : {"level1.chestA", "level1.chestB"}) {
        auto& c = book.clip(s);
        c.frames = {step(1, chestRows()), step(2, chestRows()), step(3, chestRows()), step(4, chestRows())};
    }
    // the frog drawer copy that follows the flag itself
    book.clip("level1.frogcopy").frames = {step(1, {restore::frame("", 2, ph(14))}),
                                           step(2, {restore::copy("object19")})};

    // the stone board's second copy: stones in place, then items 32 and 33 until taken
    {
        std::vector<Restore> first = {restore::frame("", 2, ph(45))};
        static const char* const stones[] = {"stone1", "stone2", "stone3", "stone4",
                                             "stone5", "stone6", "stone7", "stone8"};
        for (int k = 0; k < 8; ++k) first.push_back(restore::frame(stones[k], 2, ph(37 + k)));
        book.clip("level1.berows2").frames = {step(1, first),
                                              step(2, {restore::copy("object32"), restore::copy("object33")})};
    }

    // mixer: item 34 in, the handle turned, item 35 out
    {
        auto& c = book.clip("level1.mixer");
        c.frames = {step(1, {restore::frame("", 2, ph(55))}), step(2, {restore::frame("", 3, ph(56))}),
                    step(3, {restore::pickup("object35")})};
        c.areas = {
            take("mix", 1, 34, ph(55), {{0, {}, {act::set(ph(95)), act::remove(35), act::set(ph(55)), act::frame(2)}}}),
            take("mixhand", 2, 0, ph(56), {{0, {}, {act::set(ph(56)), act::frame(3)}}})};
    }
    book.clip("level1.mixercopy").frames = {step(1, {restore::frame("", 2, ph(55))}),
                                            step(2, {restore::frame("", 3, ph(56))}),
                                            step(3, {restore::copy("object35")})};

    // witch scene: the jar filled brings the witch; item 36 on her ends in fire
    {
        auto& c = book.clip("level1.witch");
        c.frames = {
            step(1, {restore::frame("", 4, ph(58)), restore::copy("object6"), restore::frame("jar1", 3, ph(57))}),
            step(4, {restore::frame("", 6, ph(59))})};
        c.areas = {take("jar1.jar", 1, 35, ph(57),
                        {{0, {}, {act::remove(37), act::frame("jar1", 2)}},
                         {300, {}, {act::set(ph(57)), act::frame("jar1", 3)}},
                         {300, {ph(57), !ph(58)}, {act::lockView(), act::frame(2)}},
                         {700, {}, {act::set(ph(58)), act::frame(3)}},
                         {600, {}, {act::unlockView(), act::frame(4)}}}),
                   take("witch", 4, 36, ph(59),
                        {{0, {}, {act::remove(36), act::set(ph(59)), act::frame(5)}},
                         {500, {}, {act::frame(6)}},
                         // the fire's result is shown on "s32", unless the part-one exit door has
                         // led the scene on into part two meanwhile
                         {300, kPartOne, {act::jump("s32")}}})};
    }

    // part-one exit door: opens by itself once the witch is gone, then on to part two. Only a
    // scene still in part one is sent on: a door made again while the first one opens (its
    // view left and entered within 300 ms) would otherwise start part two a second time,
    // emptying the strip of the new part.
    {
        auto& c = book.clip("level1.exit1");
        c.frames = {step(1, {},
                         {{0, {ph(59), !ph(105)}, {act::frame(2)}},
                          {300, {}, {act::set(ph(105)), act::frame(3)}},
                          {100, kPartOne, {act::jump("skippage2")}}})};
    }

    // item 11's holder and the copy of item 4
    book.clip("level1.holder11").frames = {step(1, {restore::pickup("object11")})};
    book.clip("level1.copy4").frames = {step(1, {restore::copy("object4")})};
}

}  // namespace level1
