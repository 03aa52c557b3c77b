// Every view's entry and every panel's opening brings its clips to what the flags imply, as the
// level's tables write it (where two frame rows of one clip hold, the later wins); the level
// start on every entry of the first room; both hotspots of one close-up, popped by one back.
#include <string>
#include <vector>

#include "support.h"

namespace {

using l8::Play;

// One row: set the flags, enter the view, compare the clips. Rows may hold flags that play could
// not reach, such as h18 without h27, to pin down what the tables do with them: the board then
// stays on frame 1, while both flags together give frame 5.
struct EntryCase {
    const char* view;
    // A name starting with h and a number means that item was used, t that it was taken; c and
    // bvar names are flags of their own.
    std::vector<const char*> flags;
    // "clip=3" wants that frame, a bare name wants the clip shown and "!" wants it hidden. Dots
    // lead into a child, as in "gbox1_mc.aobj23_mc".
    std::vector<std::string> wants;
};

// The rooms s1 and s2 hold small copies of what the close-ups show, with frame numbers of their
// own, so both are listed. The fed birds, for example, are frame 3 of bid_mc in s1 but frame 4 of
// birds_mc in s7.
TEST(Level8Restore, EveryViewsEntryFollowsTheFlags) {
    const std::vector<EntryCase> cases = {
        {"s1",
         {},
         {"gbox1_mc=1", "btable3_mc=1", "bid_mc=1", "heat_mc=1", "eboard1_mc=1", "aobj30_mc", "aobj10_mc", "aobj14_mc",
          "aobj8_mc", "aobj33_mc", "aobj6_mc", "aobj22_mc"}},
        {"s1",
         {"t30", "t10", "t14", "t8", "t33", "t6", "t22"},
         {"!aobj30_mc", "!aobj10_mc", "!aobj14_mc", "!aobj8_mc", "!aobj33_mc", "!aobj6_mc", "!aobj22_mc"}},
        {"s1", {"h22"}, {"gbox1_mc=4", "gbox1_mc.aobj23_mc"}},
        {"s1", {"h22", "t23"}, {"gbox1_mc=4", "!gbox1_mc.aobj23_mc"}},
        {"s1", {"h26", "t1"}, {"btable3_mc=3", "!btable3_mc.aobj1_mc"}},
        {"s1", {"h1", "h2"}, {"bid_mc=1"}},
        {"s1", {"h1", "h2", "h3"}, {"bid_mc=3", "bid_mc.aobj27_mc"}},
        {"s1", {"h1", "h2", "h3", "t27"}, {"!bid_mc.aobj27_mc"}},
        {"s1", {"h32"}, {"heat_mc=2"}},
        {"s1", {"c4"}, {"heat_mc=1"}},
        {"s1", {"h32", "c4", "t18"}, {"heat_mc=3", "!heat_mc.aobj18_mc"}},
        {"s1", {"h27"}, {"eboard1_mc=3"}},
        {"s1", {"h18"}, {"eboard1_mc=1"}},
        {"s1", {"h27", "h18", "t28"}, {"eboard1_mc=5", "!eboard1_mc.aobj28_mc"}},

        {"s2",
         {},
         {"han_mc=1", "bgcub=1", "clr1_mc=1", "head_mc=1", "pillow_mc=1", "bgb=1", "bdoor_mc=1", "aobj12_mc"}},
        {"s2", {"h25", "t3"}, {"han_mc=3", "!han_mc.aobj3_mc"}},
        {"s2", {"h16"}, {"shofa_mc.head1_mc=3", "shofa_mc.head1_mc.aobj24_mc"}},
        {"s2", {"h16", "t24"}, {"!shofa_mc.head1_mc.aobj24_mc"}},
        {"s2", {"h9", "t21"}, {"clr1_mc=4", "!clr1_mc.aobj21_mc"}},
        {"s2",
         {"t17", "t29", "t31", "t4", "t5", "t11", "t13", "t12"},
         {"!aobj17_mc", "!aobj29_mc", "!bgcub.aobj31_mc", "!aobj4_mc", "!aobj5_mc", "!aobj11_mc", "!aobj13_mc",
          "!aobj12_mc"}},
        {"s2", {"h8"}, {"bgcub=2"}},
        // the later row wins: the locker open shows frame 3, the picture of its case until taken
        {"s2", {"h8", "bvar2"}, {"bgcub=3", "bgcub.bgcup"}},
        {"s2", {"h8", "bvar2", "t15"}, {"bgcub=3", "!bgcub.bgcup"}},
        {"s2", {"h24", "t25"}, {"head_mc=3", "!head_mc.aobj25_mc"}},
        {"s2", {"bvar", "bvar1", "h7"}, {"pillow_mc=2", "bgb=2", "bdoor_mc=2"}},

        {"s3", {}, {"bdoor_mc=1", "bdoor_mc.hitstobj8", "bgsobj11_mc"}},
        {"s3", {"h7"}, {"bdoor_mc=2", "bdoor_mc.bdoor2_mc"}},
        {"s3", {"h7", "bvar3"}, {"bdoor_mc=3", "bdoor_mc.sobj9_mc"}},
        {"s3", {"h7", "bvar3", "t9", "t11"}, {"bdoor_mc=3", "!bdoor_mc.sobj9_mc", "!bgsobj11_mc"}},
        {"s4", {}, {"dtable_mc=1", "sobj8_mc", "hitstobj5"}},
        {"s4", {"t8", "h26"}, {"!sobj8_mc", "dtable_mc=3", "!hitstobj5", "dtable_mc.sobj1_mc"}},
        {"s4", {"h26", "t1"}, {"!dtable_mc.sobj1_mc"}},
        {"s5", {}, {"btable_mc=1", "sobj31_mc", "sobj17_mc", "sobj29_mc", "sobj5_mc", "hitstobj2"}},
        {"s5", {"h8"}, {"btable_mc=2", "btable_mc.locker_mc"}},
        {"s5", {"h8", "bvar2"}, {"btable_mc=3", "btable_mc.sobj15_mc"}},
        {"s5",
         {"t31", "t17", "t29", "t5", "h8", "bvar2", "t15"},
         {"!sobj31_mc", "!sobj17_mc", "!sobj29_mc", "!sobj5_mc", "!btable_mc.sobj15_mc"}},
        {"s6", {"h25", "t4"}, {"had_mc=3", "had_mc.sobj3_mc", "!sobj4_mc"}},
        {"s7", {"t30", "h1", "h3"}, {"!sobj30_mc", "birds_mc=1"}},
        {"s7", {"h1", "h2", "h3"}, {"birds_mc=4", "birds_mc.sobj27_mc"}},
        {"s8", {"h27"}, {"eboard_mc=3", "hitstobj16"}},
        {"s8", {"h27", "h18"}, {"eboard_mc=5", "!hitstobj16", "eboard_mc.sobj28_mc"}},
        {"s9", {"h32"}, {"fpot_mc=2", "fpot_mc.hitstobj12"}},
        {"s9", {"h32", "c4", "t22"}, {"fpot_mc=3", "fpot_mc.sobj18_mc", "!sobj22_mc"}},
        {"s10", {}, {"fdoor_mc=1", "hitstobj17"}},
        {"s11",
         {"h22", "t6", "t10", "t33"},
         {"gbox_mc=4", "!hitstobj1", "gbox_mc.sobj23_mc", "!sobj6_mc", "!sobj10_mc", "!sobj33_mc"}},
        {"s12", {"h9", "t5"}, {"clr_mc=4", "clr_mc.sobj21_mc", "!bgsobj5_mc"}},
        {"s13", {"t11"}, {"!sobj11_mc"}},
        {"s14",
         {"h16", "bvar", "bvar1", "t12"},
         {"head_mc=3", "head_mc.sobj24_mc", "pillows_mc=2", "pillows1_mc=2", "!sobj12_mc"}},
        {"s15", {"t14"}, {"!sobj14_mc"}},
        {"s16", {"t13", "h24", "t25"}, {"!sobj13_mc", "head_mc=3", "!head_mc.sobj25_mc"}},
    };
    for (const EntryCase& c : cases) {
        // A new level for each row, so that flags set by one row cannot reach the next.
        Play p;
        // The flags must be set before the view is entered, because the entry is what brings the
        // clips to them. The level already stands in s1 by now, so the s1 rows test a second
        // entry.
        for (const char* f : c.flags) p.set({f});
        p.go(c.view);
        // Names the row in a failure by its view and flags, for example "s2 h8 bvar2 t15".
        std::string context = std::string(c.view);
        for (const char* f : c.flags) context += std::string(" ") + f;
        fixtures::expectState(c.wants, context, p.s);
    }
}

// One row of the panel test. The same flags decide both the clips inside the open panel and the
// frame its icon shows in the strip afterwards.
struct PanelCase {
    int item;  // whose icon opens the panel
    const char* panel;
    std::vector<const char*> flags;
    // Paths start at the panel, so "=2" with no name before it means the frame of the panel clip
    // itself, as in the pan3_mc rows.
    std::vector<std::string> wants;  // in the panel
    int iconFrame;                   // the item's icon after the close
};

// Follows each panel through a whole round: opened from its icon, read, closed by its own button,
// then read again once it has gone. The garment bag shows why the icon has a column of its own:
// with h12 alone its icon ends on frame 3, and with t20 as well on frame 2.
TEST(Level8Restore, EveryPanelsOpeningAndCloseFollowTheFlags) {
    const std::vector<PanelCase> cases = {
        {31, "pan_mc", {}, {"sobj26_mc"}, 2},
        {15, "pan1_mc", {}, {"rbox_mc=1", "hitstobj4"}, 1},
        {15, "pan1_mc", {"h30"}, {"rbox_mc=2", "rbox_mc.sobj16_mc"}, 2},
        {11, "pan2_mc", {}, {"mud_mc=1", "hitstobj6"}, 1},
        {11, "pan2_mc", {"h29"}, {"mud_mc=2", "mud_mc.mudi_mc"}, 2},
        {11, "pan2_mc", {"h29", "c2"}, {"mud_mc=3", "mud_mc.sobj2_mc"}, 3},
        {23, "pan3_mc", {}, {"=1", "hitstobj7", "wdress_mc.sobj7_mc"}, 1},
        {23, "pan3_mc", {"h12"}, {"=2", "sobj20_mc"}, 3},
        {23, "pan3_mc", {"h12", "t20"}, {"=2", "!sobj20_mc"}, 2},
        {13, "pan4_mc", {}, {"mbox1_mc=1"}, 1},
        {13, "pan4_mc", {"c3"}, {"mbox1_mc=4", "mbox1_mc.sobj32_mc"}, 4},
        {17, "pan5_mc", {}, {"bottle_mc=1", "hitstobj3"}, 1},
        {17, "pan5_mc", {"h14"}, {"bottle_mc=4"}, 2},
        {17, "pan5_mc", {"h14", "h10"}, {"bottle_mc=7", "bottle_mc.sobj19_mc"}, 3},
        {33, "pan6_mc", {}, {}, 2},
    };
    for (const PanelCase& c : cases) {
        Play p;
        // The item must be in the strip, as its icon is what opens the panel. Setting a flag such
        // as t20 afterwards writes only the flag and puts nothing in the strip.
        p.give({c.item});
        for (const char* f : c.flags) p.set({f});
        std::string context = "panel of item " + std::to_string(c.item);
        for (const char* f : c.flags) context += std::string(" ") + f;
        p.openPanel(c.item);
        // Kept for the whole round, as the same clip is measured again after the close.
        auto pan = p.at(c.panel);
        EXPECT_DOUBLE_EQ(pan->y(), 330) << context;
        fixtures::expectState(c.wants, context, pan.get());
        // Compares in both directions: the recipe card must set c5, and no other panel may.
        EXPECT_EQ(p.s->flagSet("c5"), c.item == 33) << context;
        // The digit in the panel's name picks its close button: "pan1_mc" gives "1" and so
        // "close1_mc". "pan_mc" has no digit there and needs its own case. Only one character is
        // read, so a panel numbered 10 or above would get the wrong button.
        p.tap(std::string(c.panel) == "pan_mc" ? "close_mc" : "close" + std::string(c.panel).substr(3, 1) + "_mc");
        EXPECT_EQ(p.icon(c.item)->currentFrame(), c.iconFrame) << context;
        // The icon is hidden while its panel is open, so this shows that the close brought it
        // back.
        EXPECT_TRUE(p.icon(c.item)->visible()) << context;
        // The icon is right as soon as the button is tapped, but the panel's place is checked only
        // after 500 ms, when it must have left y 330 for 1500.
        p.wait(500);
        EXPECT_DOUBLE_EQ(pan->y(), 1500) << context;
    }
}

// Every entry of the hall hides the input blocker and the panel cover again; only the first
// starts the clock, empties the strip and hides `ophide`.
TEST(Level8Restore, TheHallsEveryEntryHidesTheBlockersAndOnlyTheFirstStartsTheLevel) {
    Play p;
    // The id of the level's running interval. It must not be zero, and it is kept so that a
    // restarted clock would show as a different id.
    int interval = p.h.root().tId(8);
    EXPECT_NE(interval, 0);
    EXPECT_FALSE(p.h.root().ophide()->visible());
    // The strip is empty at the start, so both page buttons are dimmed and the blockers over them
    // are shown.
    EXPECT_DOUBLE_EQ(p.at("next_inv")->alpha(), 0.58);
    EXPECT_DOUBLE_EQ(p.at("prev_inv")->alpha(), 0.58);
    EXPECT_TRUE(p.at("nexthit")->visible());
    EXPECT_TRUE(p.at("prevhit")->visible());
    // Gives the second entry something to lose: if the hall started the level again, these two
    // items would be gone from the strip.
    p.give({8, 30});
    p.tap("forw_btn");
    // The blockers and ophide are shown by hand while the parlour is up. Otherwise they could be
    // hidden already, and the checks after the entry would prove nothing.
    p.at("stopAction_mc")->setVisible(true);
    p.at("panelStop_mc")->setVisible(true);
    p.h.root().ophide()->setVisible(true);
    p.go("s1");
    EXPECT_FALSE(p.at("stopAction_mc")->visible());
    EXPECT_FALSE(p.at("panelStop_mc")->visible());
    // Still shown, because only the level's start hides it; the two blockers above were hidden by
    // the same entry.
    EXPECT_TRUE(p.h.root().ophide()->visible());
    EXPECT_EQ(p.h.root().tId(8), interval);
    EXPECT_EQ(p.slots(), (std::vector<int>{8, 30}));
}

// The two hotspots of the chest and of the cauldron open one close-up each; each entry pushes
// its room once, and one press of the back button pops it.
TEST(Level8Restore, TwoHotspotsOfOneCloseUpPushItsRoomOnceEach) {
    // One level serves all four hotspots, so a room left on the stack by one would turn up in the
    // check of the next.
    Play p;
    for (int hit : {6, 7, 8, 9}) {
        p.hit(hit);
        // Hotspots 6 and 7 lead to the chest (s11), 8 and 9 to the cauldron (s9).
        EXPECT_EQ(p.view(), hit < 8 ? "s11" : "s9") << hit;
        // The whole stack is compared, so a room pushed twice would fail as {"s1", "s1"} even
        // though the view itself is right.
        EXPECT_EQ(p.s->backStack().stack(), std::vector<std::string>{"s1"}) << hit;
        EXPECT_TRUE(p.shown("bck_btn"));
        p.back();
        EXPECT_EQ(p.view(), "s1") << hit;
        EXPECT_TRUE(p.s->backStack().stack().empty()) << hit;
    }
    // The same from the other room: the stack must hold s2 alone, which also shows that the arrow
    // between the rooms pushes nothing, and back must return to the parlour and not to s1.
    p.tap("forw_btn");
    p.hit(15);
    EXPECT_EQ(p.s->backStack().stack(), std::vector<std::string>{"s2"});
    p.back();
    EXPECT_EQ(p.view(), "s2");
}

}  // namespace
