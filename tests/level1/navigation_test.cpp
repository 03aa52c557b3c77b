// Hotspots, room arrows and the back button of level 1, tapped through hit testing.
#include "support.h"

namespace {

using l1::Play;

struct Gate {
    int ph = 0;  // 0: none
    bool on = false;
};

// Every navigation row: room, hotspot, gate flag, the view it opens (nullptr: nothing happens).
struct NavCase {
    const char* room;
    int hit;
    Gate gate;
    const char* opens;
};

const NavCase kNavCases[] = {
    {"pg1", 1, {2, false}, "s4"},
    {"pg1", 1, {2, true}, nullptr},
    {"pg1", 2, {}, "s2"},
    {"pg1", 3, {}, "s3"},
    {"pg2", 1, {}, "s18"},
    {"pg2", 2, {}, "s5"},
    {"pg2", 3, {}, "s25"},
    {"pg2", 4, {}, "s12"},
    {"pg2", 5, {}, "s10"},
    {"pg2", 6, {}, "s7"},
    {"pg2", 7, {}, "s29"},
    {"pg3", 1, {}, "s26"},
    {"pg3", 2, {}, "s19"},
    {"pg3", 3, {}, "s30"},
    {"pg3", 4, {}, "s22"},
    {"pg3", 5, {}, "s15"},
    {"pg3", 6, {}, "s6"},
    {"pg3", 7, {}, "s32"},
    {"pg3", 8, {}, "s20"},
    {"pg3", 9, {}, "s21"},
    {"pg3", 10, {}, "s21"},
    {"pg3", 11, {}, "s17"},
    {"pg3", 12, {}, "s24"},
    {"pg3", 13, {}, "s23"},
    {"pg3", 14, {}, "s32"},
    {"pg3", 15, {}, "s31"},
    // before the eight candles of "pg4" are lit only hit1, hit3 and hit4 react
    {"pg4", 1, {69, false}, "s35"},
    {"pg4", 3, {69, false}, "s34"},
    {"pg4", 4, {69, false}, "s33"},
    {"pg4", 2, {69, false}, nullptr},
    {"pg4", 5, {69, false}, nullptr},
    {"pg4", 6, {69, false}, nullptr},
    {"pg4", 7, {69, false}, nullptr},
    {"pg4", 8, {69, false}, nullptr},
    {"pg4", 9, {69, false}, nullptr},
    {"pg4", 10, {69, false}, nullptr},
    {"pg4", 11, {69, false}, nullptr},
    {"pg4", 14, {69, false}, nullptr},
    {"pg4", 15, {69, false}, nullptr},
    {"pg4", 1, {69, true}, "s35"},
    {"pg4", 2, {69, true}, "s52"},
    {"pg4", 3, {69, true}, "s34"},
    {"pg4", 4, {69, true}, "s33"},
    {"pg4", 5, {69, true}, "s56"},
    {"pg4", 6, {69, true}, "s47"},
    {"pg4", 7, {69, true}, "s55"},
    {"pg4", 8, {69, true}, "s59"},
    {"pg4", 9, {69, true}, "s61"},
    {"pg4", 10, {69, true}, "s61"},
    {"pg4", 11, {69, true}, "s60"},
    {"pg4", 14, {69, true}, "s57"},
    {"pg4", 15, {69, true}, "s54"},
    {"pg5", 1, {77, false}, "s37"},
    {"pg5", 3, {77, false}, "s36"},
    {"pg5", 2, {77, false}, nullptr},
    {"pg5", 4, {77, false}, nullptr},
    {"pg5", 5, {77, false}, nullptr},
    {"pg5", 6, {77, false}, nullptr},
    {"pg5", 1, {77, true}, nullptr},
    {"pg5", 2, {77, true}, "s49"},
    {"pg5", 3, {77, true}, "s38"},
    {"pg5", 4, {77, true}, "s58"},
    {"pg5", 5, {77, true}, "s46"},
    {"pg5", 6, {77, true}, "s43"},
};

TEST(Level1Navigation, EveryHotspotOpensItsViewAndBackLeadsToItsRoom) {
    Play p;
    for (const NavCase& c : kNavCases) {
        SCOPED_TRACE(std::string(c.room) + " hit" + std::to_string(c.hit) +
                     (c.gate.ph ? " ph" + std::to_string(c.gate.ph) + "=" + std::to_string(c.gate.on) : ""));
        if (c.gate.ph) p.ph(c.gate.ph) = c.gate.on;
        p.go(c.room);
        EXPECT_FALSE(p.backShown());
        ASSERT_TRUE(p.tap("hit" + std::to_string(c.hit)));
        if (!c.opens) {
            EXPECT_EQ(p.view(), c.room);
            continue;
        }
        EXPECT_EQ(p.view(), c.opens);
        ASSERT_TRUE(p.backShown());
        ASSERT_TRUE(p.tap("back_btn"));
        EXPECT_EQ(p.view(), c.room);
        if (c.gate.ph) p.ph(c.gate.ph) = false;
    }
}

// Action hotspots: opened from their room by its hotspot, then the action and back.
struct ActionCase {
    const char* room;
    int hit;
    int gate;  // ph flag the room needs, 0 none
    const char* view;
    const char* name;
    const char* opens;
};

const ActionCase kActionCases[] = {
    {"pg2", 2, 0, "s5", "hits51", "s16"},    {"pg2", 2, 0, "s5", "hits52", "s13"},
    {"pg2", 4, 0, "s12", "hits28", "s11"},   {"pg2", 6, 0, "s7", "hits7", "s8"},
    {"pg3", 1, 0, "s26", "hits26", "s27"},   {"pg3", 5, 0, "s15", "hits15", "s14"},
    {"pg4", 1, 69, "s35", "hits35", "s45"},  {"pg4", 2, 69, "s52", "hits52", "s51"},
    {"pg4", 6, 69, "s47", "hits47", "s48"},  {"pg4", 9, 69, "s61", "hhit9", "s39"},
    {"pg4", 10, 69, "s61", "hhit10", "s40"}, {"pg4", 9, 69, "s61", "hhit11", "s41"},
    {"pg4", 9, 69, "s61", "hhit12", "s42"},  {"pg5", 2, 77, "s49", "hits49", "s50"},
    {"pg5", 6, 77, "s43", "hits43", "s44"},
};

TEST(Level1Navigation, ActionHotspotsOpenDeeperViewsWithTheRoomAsBack) {
    Play p;
    for (const ActionCase& c : kActionCases) {
        SCOPED_TRACE(std::string(c.view) + " " + c.name);
        if (c.gate) p.ph(c.gate) = true;
        p.go(c.room);
        ASSERT_TRUE(p.tap("hit" + std::to_string(c.hit)));
        ASSERT_EQ(p.view(), c.view);
        ASSERT_TRUE(p.tap(c.name));
        EXPECT_EQ(p.view(), c.opens);
        EXPECT_TRUE(p.backShown());
        ASSERT_TRUE(p.tap("back_btn"));
        EXPECT_EQ(p.view(), c.room);
    }
}

// An action hotspot whose lock is done: hidden on entry, or shown and doing nothing.
struct DoneCase {
    const char* room;
    int hit;
    int gate;  // ph flag for the room, 0 none
    int done;  // ph flag that makes the hotspot inert
    const char* view;
    const char* name;
    bool hidden;
};

const DoneCase kDoneCases[] = {
    {"pg2", 2, 0, 11, "s5", "hits52", true},   {"pg2", 6, 0, 9, "s7", "hits7", true},
    {"pg3", 1, 0, 45, "s26", "hits26", true},  {"pg3", 5, 0, 13, "s15", "hits15", true},
    {"pg2", 4, 0, 31, "s12", "hits28", false}, {"pg4", 2, 69, 88, "s52", "hits52", true},
    {"pg4", 6, 69, 84, "s47", "hits47", true}, {"pg5", 2, 77, 86, "s49", "hits49", true},
    {"pg5", 6, 77, 82, "s43", "hits43", true},
};

TEST(Level1Navigation, ActionHotspotsOfDoneLocksDoNothing) {
    for (const DoneCase& c : kDoneCases) {
        SCOPED_TRACE(std::string(c.view) + " " + c.name);
        Play p;
        if (c.gate) p.ph(c.gate) = true;
        p.ph(c.done) = true;
        p.go(c.room);
        ASSERT_TRUE(p.tap("hit" + std::to_string(c.hit)));
        ASSERT_EQ(p.view(), c.view);
        if (c.hidden) {
            EXPECT_EQ(p.h.findShown(c.name), nullptr);
        } else {
            ASSERT_TRUE(p.tap(c.name));
            EXPECT_EQ(p.view(), c.view);
        }
    }
}

TEST(Level1Navigation, ActionHotspotsAreWiredOnlyByTheOpeningPress) {
    Play p;
    // hits35 waits for the candles of "pg4"
    p.go("pg4");
    ASSERT_TRUE(p.tap("hit1"));
    ASSERT_TRUE(p.tap("hits35"));
    EXPECT_EQ(p.view(), "s35");
    // a view that a clip opens has its action hotspots unwired
    p.go("pg2");
    ASSERT_TRUE(p.tap("hit1"));
    ASSERT_TRUE(p.tap("back_btn"));
    p.go("s5");
    ASSERT_TRUE(p.tap("hits51"));
    EXPECT_EQ(p.view(), "s5");
    // the dial lock of "s13" solved: back on "s5" with hits52 hidden and hits51 unwired
    ASSERT_TRUE(p.tap("back_btn"));
    ASSERT_TRUE(p.tap("hit2"));
    ASSERT_TRUE(p.tap("hits52"));
    ASSERT_EQ(p.view(), "s13");
    p.ph(11) = true;
    p.go("s5");
    EXPECT_EQ(p.h.findShown("hits52"), nullptr);
    ASSERT_TRUE(p.tap("hits51"));
    EXPECT_EQ(p.view(), "s5");
    // the back destination survived the deeper view and the lock's return
    ASSERT_TRUE(p.tap("back_btn"));
    EXPECT_EQ(p.view(), "pg2");
    // opened again from "pg2", hits51 works and hits52 stays hidden
    ASSERT_TRUE(p.tap("hit2"));
    EXPECT_EQ(p.h.findShown("hits52"), nullptr);
    ASSERT_TRUE(p.tap("hits51"));
    EXPECT_EQ(p.view(), "s16");
    EXPECT_TRUE(p.ph(12));  // the clue of "s16"
}

TEST(Level1Navigation, GateHoleOpensTheWayToPg2) {
    Play p;
    ASSERT_TRUE(p.tap("ph2hit"));  // not wired before ph2
    EXPECT_EQ(p.view(), "pg1");
    ASSERT_TRUE(p.tap("hit2"));
    // item 4 used on the gate hole: ph2, and 300 ms later the level goes to "pg1"
    p.ph(2) = true;
    p.go("pg1");
    ASSERT_TRUE(p.tap("hit1"));
    EXPECT_EQ(p.view(), "pg1");
    ASSERT_TRUE(p.tap("ph2hit"));
    EXPECT_EQ(p.view(), "pg2");
}

TEST(Level1Navigation, CandlesLitRewireTheShownRoom) {
    Play p;
    p.go("pg4");
    ASSERT_TRUE(p.tap("hit2"));
    EXPECT_EQ(p.view(), "pg4");
    // the eighth candle jumps to the room already shown: its entry runs again
    p.ph(69) = true;
    p.go("pg4");
    ASSERT_TRUE(p.tap("hit2"));
    EXPECT_EQ(p.view(), "s52");
}

struct ArrowCase {
    const char* room;
    const char* arrow;
    int gate;
    const char* to;
};

TEST(Level1Navigation, RoomArrows) {
    const ArrowCase cases[] = {
        {"pg1", "ph2hit", 0, nullptr},  {"pg1", "ph2hit", 2, "pg2"},   {"pg2", "pre_btn", 0, "pg1"},
        {"pg2", "next_btn", 0, "pg3"},  {"pg3", "prev_btn", 0, "pg2"}, {"pg4", "backbut", 0, "pg5"},
        {"pg5", "back_btn1", 0, "pg4"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " " + c.arrow);
        Play p;
        if (c.gate) p.ph(c.gate) = true;
        p.go(c.room);
        ASSERT_TRUE(p.tap(c.arrow));
        EXPECT_EQ(p.view(), c.to ? c.to : c.room);
        EXPECT_FALSE(p.backShown());
    }
}

TEST(Level1Navigation, LateJumpIntoACloseUpGetsAWorkingBackButton) {
    Play p;
    p.go("pg3");
    ASSERT_TRUE(p.tap("hit2"));
    ASSERT_TRUE(p.tap("back_btn"));
    ASSERT_EQ(p.view(), "pg3");
    // a chain started on "s32" fires after the player went back to the room
    p.go("s32");
    ASSERT_TRUE(p.backShown());
    ASSERT_TRUE(p.tap("back_btn"));
    EXPECT_EQ(p.view(), "pg3");
    // a chain that hid the button, then jumped between close-ups: it stays hidden
    ASSERT_TRUE(p.tap("hit5"));
    p.s->backButton().hide();
    p.go("s14");
    EXPECT_FALSE(p.backShown());
    p.s->backButton().show();
    ASSERT_TRUE(p.tap("back_btn"));
    EXPECT_EQ(p.view(), "pg3");
}

TEST(Level1Navigation, S53AndS62AlwaysLeadBackToPg4) {
    for (const char* v : {"s53", "s62"}) {
        SCOPED_TRACE(v);
        Play p;
        p.ph(77) = true;
        p.go("pg5");
        ASSERT_TRUE(p.tap("hit4"));  // back destination "pg5"
        p.go(v);
        ASSERT_TRUE(p.tap("back_btn"));
        EXPECT_EQ(p.view(), "pg4");
    }
}

TEST(Level1Navigation, CluesAreSetByEnteringTheirViews) {
    Play p;
    const std::pair<const char*, int> clues[] = {{"s9", 33},  {"s16", 12}, {"s39", 78},
                                                 {"s40", 79}, {"s41", 80}, {"s42", 81}};
    for (auto& [v, ph] : clues) {
        EXPECT_FALSE(p.ph(ph));
        p.go(v);
        EXPECT_TRUE(p.ph(ph)) << v;
    }
}

}  // namespace
