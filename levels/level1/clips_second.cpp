// Level 1, part two: the clips beside the item sets, each a row of the clip book.
#include <string>

#include "levels/level1/clips.h"

namespace level1 {

using namespace levels;

namespace {

// A compartment that a solved dial lock opens on its frame 2, offering (or only showing) an
// item.
void compartment(levels::ClipBook& book, const std::string& symbol, int solved, const char* item, bool offered) {
    book.clip(symbol).frames = {step(1, {restore::frame("", 2, ph(solved))}),
                                step(2, {offered ? restore::pickup(item) : restore::copy(item)})};
}

// The part-two mixer (both twins): item 70 in, the handle, item 74 out.
void mixer(levels::ClipBook& book, const std::string& symbol) {
    auto& c = book.clip(symbol);
    c.frames = {step(1, {restore::frame("", 2, ph(90))}), step(2, {restore::frame("", 3, ph(91))}),
                step(3, {restore::pickup("object74")})};
    c.areas = {take("mixer", 1, 70, ph(90), {{0, {}, {act::remove(50), act::set(ph(90)), act::frame(2)}}}),
               take("mixhand", 2, 0, ph(91), {{0, {}, {act::set(ph(91)), act::frame(3)}}})};
}

}  // namespace

void addPartTwoClips(levels::ClipBook& book) {
    // dark overlays of the two rooms: lit once their candle set is complete; their children
    // show the candles lit so far and the items still lying there
    {
        std::vector<Restore> rows = {restore::frame("candle1", 3, ph(61))};
        static const char* const pcan[] = {"pcan1", "pcan2", "pcan3", "pcan4", "pcan5", "pcan6", "pcan7"};
        for (int k = 0; k < 7; ++k) rows.push_back(restore::frame(pcan[k], 3, ph(62 + k)));
        for (const char* o : {"object57", "object61", "object71", "object72", "object73"})
            rows.push_back(restore::copy(o));
        std::vector<Restore> first = {restore::frame("", 2, ph(69))};
        first.insert(first.end(), rows.begin(), rows.end());
        book.clip("level1.dark").frames = {step(1, first), step(2, rows)};
    }
    {
        std::vector<Restore> rows;
        static const char* const rcan[] = {"rcan1", "rcan2", "rcan3", "rcan4", "rcan5", "ocan1", "ocan2"};
        for (int k = 0; k < 7; ++k) rows.push_back(restore::frame(rcan[k], 3, ph(70 + k)));
        rows.push_back(restore::copy("object59"));
        std::vector<Restore> first = {restore::frame("", 2, ph(77))};
        first.insert(first.end(), rows.begin(), rows.end());
        book.clip("level1.dark2").frames = {step(1, first), step(2, rows)};
    }

    // crystal ball: item 58 shown in use and kept; copy A hides its icon and clears the marks
    // and the held flag, copy B leaves them
    book.clip("level1.cryballA").areas = {
        take("cryball", 1, 58, {},
             {{0, {}, {act::iconHide(58), act::clearHeld(58), act::fillnull(), act::frame(2)}},
              {300, {}, {act::frame(3)}},
              {600, {}, {act::set(ph(83)), act::iconShow(58), act::iconUnmark(58), act::frame(1)}}})};
    book.clip("level1.cryballB").areas = {
        take("cryball", 1, 58, {},
             {{0, {}, {act::frame(2)}}, {300, {}, {act::frame(3)}}, {600, {}, {act::set(ph(83)), act::frame(1)}}})};

    // the compartments of the three dial locks, and a copy of the second one's
    compartment(book, "level1.comp4", 82, "object60", true);
    compartment(book, "level1.comp5", 84, "object62", true);
    compartment(book, "level1.comp5copy", 84, "object62", false);
    compartment(book, "level1.comp6", 86, "object63", true);

    // the cupboard on "s52": open once its chain is off, its inside leads to "s53"
    {
        auto& c = book.clip("level1.cupboard");
        c.frames = {step(1, {restore::frame("", 2, ph(88))}),
                    step(2, {restore::copy("object68"), restore::copy("object69")})};
        c.areas = {take("openberow", 2, 0, {}, {{0, {}, {act::jump("s53")}}})};
    }
    // the cupboard chain's twin
    {
        auto& c = book.clip("level1.chain2");
        c.frames = {step(1, {restore::frame("", 2, ph(88))})};
        c.areas = {take("chain", 1, 64, ph(88),
                        {{0, {}, {act::set(ph(88)), act::remove(48), act::frame(2)}}, {300, {}, {act::jump("s52")}}})};
    }

    mixer(book, "level1.mixer2");
    mixer(book, "level1.mixer2b");

    // owl: item 59 on it opens its nail, which leads to "s62". Copy A hides the icon while it
    // plays and asks for the removal at its end; copy B asks at once and leaves the icon.
    {
        auto& c = book.clip("level1.owlA");
        c.frames = {step(1, {restore::frame("", 3, ph(94))}), step(3, {restore::copy("nail1.object76")})};
        c.areas = {take("owl", 1, 59, ph(94),
                        {{0, {}, {act::iconHide(59), act::clearHeld(59), act::frame(2)}},
                         {300, {}, {act::set(ph(94)), act::iconShow(59), act::remove(45), act::frame(3)}}}),
                   take("nail1", 3, 0, {}, {{0, {}, {act::jump("s62")}}})};
    }
    {
        auto& c = book.clip("level1.owlB");
        c.frames = {step(1, {restore::frame("", 3, ph(94))}), step(3, {restore::copy("object76")})};
        c.areas = {take("owl", 1, 59, ph(94),
                        {{0, {}, {act::remove(45), act::set(ph(94)), act::clearHeld(59), act::frame(2)}},
                         {300, {}, {act::frame(3)}}}),
                   take("nail1", 3, 0, {}, {{0, {}, {act::jump("s62")}}})};
    }

    book.clip("level1.copy59").frames = {step(1, {restore::copy("object59")})};

    // the exit door on "s59": item 75 opens it in three 300 ms steps; its last frame completes
    // the level (once per scene: the step tests and sets w1, and this frame is shown again on
    // every later entry of the view while w1 holds)
    {
        auto& c = book.clip("level1.door");
        c.frames = {step(1, {restore::frame("", 4, levels::FlagRef("w1"))}),
                    step(4, {}, {{0, {}, {act::op("completionStep")}}})};
        c.areas = {take("greendr", 1, 75, levels::FlagRef("w1"),
                        {{0, {}, {act::frame(2)}}, {300, {}, {act::frame(3)}}, {300, {}, {act::frame(4)}}})};
    }
}

}  // namespace level1
