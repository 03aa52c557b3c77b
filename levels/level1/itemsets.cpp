// Level 1's seven item sets.
#include <string>

#include "levels/level1/clips.h"

namespace level1 {

using namespace levels;
using levels::ItemSet;

namespace {

// Eight sockets on "s27": the stone leaves the strip, the socket shows frame 2.
ItemSet stones() {
    static const int items[] = {3, 14, 12, 10, 9, 8, 15, 13};
    ItemSet s;
    s.check = "openstonefun";
    s.gate = ph(36);
    s.once = ph(45);
    for (int k = 1; k <= 8; ++k) {
        std::string name = "stone" + std::to_string(k);
        s.members.push_back({.clip = ("level1." + name),
                             .area = (name),
                             .item = items[k - 1],
                             .flag = ph(36 + k),
                             .accept = {now({act::set(ph(36 + k)), act::remove(16 + k), act::frame(2)})}});
    }
    s.completion = {now({act::remove(33), act::set(ph(45)), act::jump("s26"), act::ad()})};
    return s;
}

// The mirror drawer's two holders: one candle each; the drawer shows the mirror when both are in.
ItemSet holders() {
    ItemSet s;
    s.check = "drawerfun";
    s.once = ph(7);
    const char* area[] = {"left", "right"};
    for (int k = 0; k < 2; ++k)
        s.members.push_back({.clip = "level1.mirror",
                             .area = area[k],
                             .frame = 0,
                             .item = 5,
                             .flag = ph(5 + k),
                             .charge = "candlecount",
                             .accept = {now({act::add("candlecount", -1), act::remove(14 + k), act::set(ph(5 + k)),
                                             act::frame(area[k], 2), act::clearHeld(5)})}});
    s.completion = {now({act::set(ph(7)), act::frame(3)})};
    return s;
}

// The card door's eight slots on "s11": slot K takes card 20 + K.
ItemSet cardDoor() {
    ItemSet s;
    s.check = "cardfun";
    s.gate = ph(33);
    s.once = ph(31);
    for (int k = 1; k <= 8; ++k) {
        std::string slot = "r" + std::to_string(k);
        s.members.push_back({.clip = "level1.carddoor",
                             .area = slot,
                             .item = 20 + k,
                             .flag = ph(22 + k),
                             .accept = {now({act::remove(4 + k), act::set(ph(22 + k)), act::frame(slot, 2)})}});
    }
    s.completion = {now({act::set(ph(31)), act::jump("s12")})};
    return s;
}

// The candles of a room, lit with item 58, which stays in the strip.
ItemSet candles(const std::vector<std::pair<std::string, const char*>>& clips, int firstFlag, bool clearAtPress,
                std::string check, int once, int request, const char* room) {
    ItemSet s;
    s.check = check;
    s.once = ph(once);
    for (size_t i = 0; i < clips.size(); ++i) {
        int flag = firstFlag + static_cast<int>(i);
        bool atPress = clearAtPress || i == 0;
        std::vector<Act> press = {act::iconHide(58), act::lockView(), act::frame(2), act::fillnull()};
        std::vector<Act> lit = {act::iconShow(58), act::iconUnmark(58), act::set(ph(flag)), act::unlockView(),
                                act::frame(3)};
        (atPress ? press : lit).push_back(act::clearHeld(58));
        s.members.push_back({.clip = (clips[i].first),
                             .area = clips[i].second,
                             .item = 58,
                             .flag = ph(flag),
                             .accept = {now(press), after(300, lit)}});
    }
    s.completion = {now({act::set(ph(once)), act::remove(request), act::jump(room), act::ad()})};
    return s;
}

ItemSet pg4Candles() {
    std::vector<std::pair<std::string, const char*>> clips = {{"level1.ycandle", "ycan"}};
    for (int k = 2; k <= 8; ++k) clips.push_back({"level1.pcandle" + std::to_string(k), "pcan1"});
    // candle 1 clears h58 at the press, the others at their lit step
    return candles(clips, 61, false, "candlelight", 69, 40, "pg4");
}

ItemSet pg5Candles() {
    std::vector<std::pair<std::string, const char*>> clips;
    for (int k = 1; k <= 7; ++k) clips.push_back({"level1.rcandle" + std::to_string(k), "rcan"});
    return candles(clips, 70, true, "candlelight1", 77, 39, "pg5");
}

// A cauldron's ingredients on its spot `ghit`: item, member flag, removal request, frame.
struct Ingredient {
    int item, flag, request, frame;
};

ItemSet cauldron(const char* clip, const std::vector<Ingredient>& rows, int gate, const char* once, std::string check) {
    ItemSet s;
    s.check = check;
    s.gate = ph(gate);
    s.once = {once, 0};
    s.oneTarget = true;
    s.checkDelayMs = -1;
    for (auto& r : rows)
        s.members.push_back({.clip = clip,
                             .area = "ghit",
                             .frame = 2,
                             .item = r.item,
                             .flag = ph(r.flag),
                             .accept = {now({act::set(ph(r.flag)), act::remove(r.request), act::frame(r.frame),
                                             act::clearHeld(r.item)})}});
    return s;
}

// Part one: every press with the recipe read goes back to frame 2 after 300 ms, whose step
// tests the completion; completing brews (frame 9) and 700 ms later offers item 34.
ItemSet potOne() {
    ItemSet s =
        cauldron("level1.pot",
                 {{32, 47, 26, 3}, {33, 48, 27, 4}, {20, 49, 28, 5}, {30, 50, 29, 6}, {31, 51, 30, 7}, {11, 52, 31, 8}},
                 53, "app", "potfun");
    // a late step of an earlier press leaves a completed cauldron alone
    s.afterPress = {after(300, {act::frame(2)}, !levels::FlagRef("app"))};
    s.completion = {now({act::unwire("ghit"), act::remove(32), act::lockView(), act::frame(9)}),
                    after(700, {act::unlockView(), act::frame(10)})};
    return s;
}

// Part two: each accepted ingredient goes back to frame 2 after 300 ms and tests the completion.
ItemSet potTwo() {
    ItemSet s = cauldron("level1.pot2",
                         {{65, 97, 52, 3},
                          {66, 98, 53, 4},
                          {67, 99, 54, 5},
                          {76, 100, 55, 6},
                          {73, 101, 56, 7},
                          {74, 102, 57, 8},
                          {77, 103, 58, 9}},
                         92, "app1", "pot2fun");
    for (auto& m : s.members)
        m.accept.push_back(after(300, {act::frame(2), act::op("pot2fun")}, !levels::FlagRef("app1")));
    s.completion = {now({act::remove(59), act::frame(10)})};
    return s;
}

}  // namespace

const std::vector<ItemSet>& itemSets() {
    static const std::vector<ItemSet> sets = {stones(),     holders(), cardDoor(), pg4Candles(),
                                              pg5Candles(), potOne(),  potTwo()};
    return sets;
}

}  // namespace level1
