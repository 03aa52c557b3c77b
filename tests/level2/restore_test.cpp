// Level 2's view restore, written down from the level's view table and room-view restore: flags
// set, a view entered, what its clips show. The views' children are made anew on each entry.
#include "support.h"

namespace {

using l2::Play;

struct Expect {
    const char* path;
    int frame = 0;   // 0: the frame is not looked at
    int shown = -1;  // 1 shown, 0 hidden, -1 not looked at
};

struct Case {
    const char* view;
    std::vector<const char*> flags;  // "open4", "pr1", "a30", "temp8", "s1"
    std::vector<Expect> expect;
};

// "open4" -> family "open", 4
std::pair<std::string, int> split(const std::string& f) {
    size_t i = f.find_first_of("0123456789");
    return {f.substr(0, i), std::stoi(f.substr(i))};
}

const Case kCases[] = {
    // the room
    {"bg1",
     {},
     {{"draw4", 1}, {"dust", 1}, {"circle", 1}, {"pot", 1}, {"box", 1}, {"circle.thing24", 0, 1}, {"thing17", 0, 1}}},
    {"bg1", {"pr1"}, {{"draw4", 3}}},
    {"bg1", {"temp8"}, {{"draw4", 3}}},
    {"bg1", {"pr2"}, {{"draw1", 2}}},
    {"bg1", {"pr3"}, {{"draw5", 3}}},
    {"bg1", {"s1"}, {{"dust.hit6", 0, 0}, {"dust.hit5", 0, 1}, {"dust", 1}}},
    {"bg1", {"s1", "s6", "s7"}, {{"dust.hit3", 0, 0}, {"dust.hit4", 0, 0}, {"dust.hit2", 0, 1}}},
    {"bg1", {"s8"}, {{"dust", 5}}},
    {"bg1", {"open2"}, {{"stone", 2}}},
    {"bg1", {"open3"}, {{"draw2", 2}}},
    {"bg1", {"open9"}, {{"box3", 6}}},
    {"bg1", {"open4"}, {{"circle", 1}}},  // the room's copy has no row for the first stage
    {"bg1", {"open12"}, {{"circle", 3}}},
    {"bg1", {"open13"}, {{"circle", 4}}},
    {"bg1", {"open12", "open13", "open15"}, {{"circle", 6}}},
    {"bg1", {"open40"}, {{"mirror", 3}}},
    {"bg1", {"open17"}, {{"cave", 6}}},
    {"bg1", {"open23"}, {{"draw6", 2}}},
    {"bg1", {"pr5"}, {{"box", 2}}},
    {"bg1", {"open36"}, {{"box", 3}}},
    {"bg1", {"pr5", "open36", "open14"}, {{"box", 4}}},
    {"bg1", {"temp14"}, {{"draw3", 3}}},
    {"bg1", {"open18"}, {{"pot", 4}}},
    {"bg1", {"open18", "open31"}, {{"pot", 19}}},
    {"bg1", {"a30"}, {{"pot", 19}}},
    {"bg1", {"temp24"}, {{"circle.thing24", 0, 0}}},
    {"bg1",
     {"temp17", "temp10", "temp20", "temp19", "temp22", "temp23", "temp5"},
     {{"thing17", 0, 0},
      {"thing10", 0, 0},
      {"thing20", 0, 0},
      {"thing19", 0, 0},
      {"thing22", 0, 0},
      {"thing23", 0, 0},
      {"thing5", 0, 0}}},

    // the dust
    {"z2", {"s1"}, {{"dust.hit6", 0, 0}, {"dust.hit5", 0, 1}}},
    {"z2", {"s1", "s6"}, {{"dust.hit5", 0, 0}, {"dust.hit4", 0, 1}}},
    {"z2", {"s1", "s6", "s7"}, {{"dust.hit4", 0, 0}, {"dust.hit3", 0, 0}, {"dust.hit2", 0, 1}, {"dust", 1}}},
    {"z2", {"s1", "s6", "s7", "s8"}, {{"dust", 5}}},
    // the ring: the last stage that is set decides, whatever else is
    {"z4", {}, {{"circle", 1}}},
    {"z4", {"open4"}, {{"circle", 2}}},
    {"z4", {"open12"}, {{"circle", 3}}},
    {"z4", {"open13"}, {{"circle", 4}}},
    {"z4", {"open15", "open4"}, {{"circle", 5}}},
    {"z4", {"open4", "open13"}, {{"circle", 4}}},
    // the mirror
    {"z5", {}, {{"hits1", 0, 1}, {"mirror", 1}}},
    {"z5", {"open40"}, {{"hits1", 0, 0}, {"mirror", 3}}},
    // the carp drawer: closed again at every visit, its handle offered again
    {"z7", {}, {{"hitd1", 0, 0}, {"hita3", 0, 1}, {"draw4", 1}, {"draw4.fish.f1", 1}, {"draw4.fish.f3", 1}}},
    {"z7",
     {"pr1"},
     {{"hitd1", 0, 1},
      {"hita3", 0, 0},
      {"draw4", 1},
      {"draw4.fish.f1", 2},
      {"draw4.fish.f2", 1},
      {"draw4.fish.f3", 3}}},
    {"z7", {"pr1", "open33"}, {{"hitd1", 0, 1}, {"hita3", 0, 0}, {"draw4", 1}}},
    // the grotto
    {"z9", {}, {{"hits2", 0, 1}, {"cave", 1}, {"thing17", 0, 1}, {"thing10", 0, 1}}},
    {"z9", {"open17", "temp10"}, {{"hits2", 0, 0}, {"cave", 6}, {"thing10", 0, 0}, {"thing17", 0, 1}}},
    // the two drawers
    {"z11", {}, {{"hita5", 0, 1}, {"hita6", 0, 1}, {"draw1", 1}, {"draw2", 1}}},
    {"z11", {"pr2", "open3"}, {{"hita5", 0, 0}, {"hita6", 0, 1}, {"draw1", 2}, {"draw2", 2}}},
    // the pot
    {"z14", {}, {{"pot", 1}}},
    {"z14", {"open18"}, {{"pot", 4}, {"backbtn", 0, 1}}},
    {"z14", {"open18", "a30"}, {{"pot", 19}}},
    {"z14", {"open18", "open31"}, {{"pot", 19}}},
    {"z14", {"a30"}, {{"pot", 19}}},
    {"z15", {"temp23"}, {{"thing23", 0, 0}}},
    // the slab: its hotspot stays
    {"z16", {"open2"}, {{"stone", 2}, {"hita7", 0, 1}}},
    {"z17", {"temp22"}, {{"thing22", 0, 0}}},
    {"z18", {}, {{"hits8", 0, 1}, {"box3", 1}}},
    {"z18", {"open9"}, {{"hits8", 0, 0}, {"box3", 7}}},
    {"z19", {"temp5"}, {{"thing5", 0, 0}}},
    {"z21", {}, {{"hits12", 0, 1}, {"draw6", 1}}},
    {"z21", {"open23"}, {{"hits12", 0, 0}, {"draw6", 2}}},
    // the small drawer is never restored
    {"z22", {"temp14"}, {{"draw3", 1}, {"hita8", 0, 1}}},
    // the triangle drawer, like the carp drawer
    {"z23", {}, {{"hitd2", 0, 0}, {"hita9", 0, 1}, {"draw5", 1}}},
    {"z23",
     {"pr3"},
     {{"hitd2", 0, 1}, {"hita9", 0, 0}, {"draw5", 1}, {"draw5.tri.t1", 2}, {"draw5.tri.t2", 1}, {"draw5.tri.t3", 3}}},
    {"z24", {"temp19"}, {{"thing19", 0, 0}}},
    {"z26", {"temp20"}, {{"thing20", 0, 0}}},
    // the casket
    {"z29", {}, {{"hita10", 0, 1}, {"box", 1}}},
    {"z29", {"pr5"}, {{"hita10", 0, 0}, {"box", 2}}},
    {"z29", {"open36"}, {{"hita10", 0, 1}, {"box", 2}}},
    {"z29", {"pr5", "open14"}, {{"box", 3}}},
    {"z29", {"open14", "open36"}, {{"box", 3}}},
    // the way out, before the picture lock
    {"z32", {}, {{"hita11", 0, 1}, {"door", 1}, {"draw1", 1}, {"draw2", 1}}},
    {"z32", {"open3", "pr2"}, {{"door", 1}, {"draw1", 2}, {"draw2", 2}}},
};

TEST(Level2Restore, EveryViewShowsWhatItsFlagsImply) {
    for (const Case& c : kCases) {
        std::string flags;
        for (auto* f : c.flags) flags += std::string(" ") + f;
        SCOPED_TRACE(std::string(c.view) + ":" + flags);
        Play p;
        for (auto* f : c.flags) {
            auto [family, n] = split(f);
            p.flag(family, n) = true;
        }
        // through another view, so that every child of the view is made anew
        p.go(std::string(c.view) == "z2" ? "z4" : "z2");
        p.go(c.view);
        for (const Expect& e : c.expect) {
            SCOPED_TRACE(e.path);
            if (e.frame) {
                EXPECT_EQ(p.frame(e.path), e.frame);
            }
            if (e.shown >= 0) {
                EXPECT_EQ(p.shown(e.path), e.shown == 1);
            }
        }
        EXPECT_TRUE(p.h.faults.empty());
    }
}

TEST(Level2Restore, TheClueViewsSetTheirFlagsForGood) {
    Play p;
    for (auto [view, n] : {std::pair{"z3", 1}, {"z6", 2}, {"z10", 3}}) {
        EXPECT_FALSE(p.flag("p", n)) << view;
        p.go(view);
        EXPECT_TRUE(p.flag("p", n)) << view;
        p.back();
        EXPECT_TRUE(p.flag("p", n)) << view;
    }
}

TEST(Level2Restore, APickUpTakenOnItsViewStaysHiddenThereAndOnTheRoom) {
    Play p;
    p.hit(6);
    p.tap("thing10");
    EXPECT_TRUE(p.flag("temp", 10));
    EXPECT_TRUE(p.strip().holds(10));
    EXPECT_FALSE(p.shown("thing10"));
    p.back();
    EXPECT_FALSE(p.shown("thing10"));  // its copy on the room
    EXPECT_TRUE(p.shown("thing17"));
    EXPECT_FALSE(p.at("thing17")->mouseEnabled());  // a copy takes no press
    p.hit(6);
    EXPECT_FALSE(p.shown("thing10"));
    EXPECT_TRUE(p.shown("thing17"));
}

// Written down from the level's action hotspot table: view, flags, hotspot, then the view, or
// the clip sent to its opened frame with the hotspot hidden.
TEST(Level2Restore, EachActionHotspotAnswersAPress) {
    struct Row {
        const char* view;
        const char* flag;
        const char* hotspot;
        const char* leadsTo;
        const char* opens;
    };
    const Row rows[] = {
        {"z7", nullptr, "hita3", "z8", nullptr},     {"z7", "pr1", "hitd1", nullptr, "draw4"},
        {"z11", nullptr, "hita5", "z13", nullptr},   {"z11", nullptr, "hita6", nullptr, "draw2"},
        {"z16", nullptr, "hita7", nullptr, "stone"}, {"z22", nullptr, "hita8", nullptr, "draw3"},
        {"z23", nullptr, "hita9", "z27", nullptr},   {"z23", "pr3", "hitd2", nullptr, "draw5"},
        {"z29", nullptr, "hita10", "z30", nullptr},  {"z32", nullptr, "hita11", "z31", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.hotspot);
        Play p;
        if (r.flag) p.flag(split(r.flag).first, split(r.flag).second) = true;
        p.go(r.view);
        ASSERT_TRUE(p.h.down(r.hotspot));  // a press
        p.h.settle();
        if (r.leadsTo) {
            EXPECT_EQ(p.view(), r.leadsTo);
            EXPECT_EQ(p.stack(), (std::vector<std::string>{"bg1", "bg1"}));
        } else {
            EXPECT_EQ(p.view(), r.view);
            EXPECT_EQ(p.frame(r.opens), 2);
            EXPECT_FALSE(p.shown(r.hotspot));
        }
        p.h.up();
    }
}

}  // namespace
