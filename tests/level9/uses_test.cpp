// Level 9's twenty use rules as one table: each row's flag and clip, whether the item stays in
// the strip or is consumed, and its interstitial exactly where the level asks for one; the uses
// no rule takes; the two clips that share target 9.
#include <string>
#include <vector>

#include "support.h"

namespace {

using l9::Play;

struct UseCase {
    const char* name;
    int item;
    const char* target;
    const char* view;  // where the target stands, or none when it is in a panel
    int panelItem;     // the item whose panel holds the target
    std::vector<const char*> flags;
    std::vector<std::string> wants;  // right after the use, paths from the scene
    bool kept;
    bool ad;
};

// The item held as the road would hold it: the counter items by their pieces.
void hold(Play& p, int item) {
    if (item == 17) p.piece(17, {17, 18, 19});
    else if (item == 16) p.piece(16, {18, 19, 20});
    else p.give({item});
}

void setUp(Play& p, const UseCase& c) {
    hold(p, c.item);
    if (c.item == 7) p.give({5});  // the amulet too: the second door rule takes both
    if (c.panelItem) p.give({c.panelItem});
    for (const char* f : c.flags) p.set({f});
    if (c.view) p.go(c.view);
    if (c.panelItem) p.openPanel(c.panelItem);
}

TEST(Level9Uses, EachRuleOfTheTable) {
    const std::vector<UseCase> cases = {
        {"1 lever", 12, "place1.hitstobj1", "zoom1", 0, {}, {"place1=2"}, false, true},
        {"2 bulb", 6, "place2.hitstobj2", "zoom2", 0, {}, {"place2=2"}, false, false},
        {"3 small key", 9, "place3.hitstobj3", "zoom18", 0, {"open7"}, {"place3=3", "place3.thing25"}, false, false},
        {"4 crank on the winch", 25, "place4.hitstobj4", "zoom20", 0, {}, {"place4=2", "panel_stop_mc"}, true, false},
        {"5 gear", 21, "place5.hitstobj5", "zoom7", 0, {}, {"place5=2"}, false, false},
        {"6 glass eye", 24, "place6.hitstobj6", "zoom8", 0, {}, {"place6=2", "panel_stop_mc"}, false, false},
        {"7 first shard", 17, "place7.hitstobj7", "zoom24", 0, {}, {"place7=2", "panel_stop_mc"}, true, false},
        {"7 second shard", 17, "place8.hitstobj8", "zoom24", 0, {"use9"}, {"place8=2", "place9=32"}, true, false},
        {"7 third shard", 17, "place9.hitstobj9", "zoom24", 0, {"use7", "use8"}, {"place9=2"}, false, true},
        {"8 tap", 15, "baral.hitstobj9", "zoom31", 0, {"use1"}, {"baral=3"}, false, false},
        {"9 crank on the cask", 25, "baral.hitstobj10", "zoom31", 0, {"use1", "use30"}, {"baral=7"}, false, true},
        {"10 card", 26, "place11.hitstobj11", "zoom35", 0, {}, {"place11=2", "place11.icc1"}, false, false},
        {"11 wedge", 10, "hitstobj12", "zoom36", 0, {}, {"place12=35", "hitstobj12"}, false, false},
        {"12 little key", 11, "hitstobj12", "zoom36", 0, {"use12"}, {"place12=36", "!hitstobj12"}, false, true},
        {"13 grey stone, left",
         13,
         "place13.hitstobj13",
         "zoom38",
         0,
         {},
         {"!place13.hitstobj13", "place13.i1@1", "place13=1"},
         false,
         false},
        {"13 grey stone, second",
         13,
         "place13.hitstobj14",
         "zoom38",
         0,
         {"use14"},
         {"place13.i2@1", "place13=2"},
         false,
         false},
        {"14 white stone, right",
         14,
         "place13.hitstobj14",
         "zoom38",
         0,
         {},
         {"!place13.hitstobj14", "place13.i2@1"},
         false,
         false},
        {"14 white stone, second",
         14,
         "place13.hitstobj13",
         "zoom38",
         0,
         {"use15"},
         {"place13.i1@1", "place13=2", "place13.thing5"},
         false,
         true},
        {"15 charcoal, first",
         8,
         "panel1_mc.hitstobj16",
         nullptr,
         1,
         {},
         {"panel1_mc.pla1=2", "!panel1_mc.hitstobj16"},
         true,
         false},
        {"15 charcoal, third",
         8,
         "panel1_mc.hitstobj16",
         nullptr,
         1,
         {"use17", "use18"},
         {"panel1_mc.pla1=2"},
         false,
         false},
        {"16 charcoal, first",
         8,
         "panel2_mc.hitstobj17",
         nullptr,
         2,
         {},
         {"panel2_mc.pla2=2", "!panel2_mc.hitstobj17"},
         true,
         false},
        {"16 charcoal, third",
         8,
         "panel2_mc.hitstobj17",
         nullptr,
         2,
         {"use16", "use18"},
         {"panel2_mc.pla2=2"},
         false,
         true},
        {"17 charcoal, third",
         8,
         "panel3_mc.hitstobj18",
         nullptr,
         3,
         {"use16", "use17"},
         {"panel3_mc.pla3=2", "!panel3_mc.hitstobj18"},
         false,
         true},
        {"18 oil, first",
         16,
         "panel6_mc.hitstobj19",
         nullptr,
         23,
         {},
         {"panel6_mc.cap=2", "panel6_mc.hitstobj19"},
         true,
         false},
        {"19 amulet", 5, "fdoor.hitstobj20", "zoom40", 0, {"open21"}, {"fdoor=2", "!back_btn"}, true, false},
        {"20 brush", 7, "fdoor.hitstobj20", "zoom40", 0, {"use20", "open21"}, {"fdoor=10"}, false, true},
    };
    for (const UseCase& c : cases) {
        Play p;
        setUp(p, c);
        int ads = p.ads();
        p.use(c.item, c.target);
        std::string name = c.name;
        EXPECT_EQ(p.strip().holds(c.item), c.kept) << name;
        if (c.kept) {
            EXPECT_DOUBLE_EQ(p.icon(c.item)->alpha(), 1) << name;
        }
        if (c.item == 7) {
            EXPECT_FALSE(p.strip().holds(5)) << name;
        }
        EXPECT_EQ(p.selected(), 0) << name;
        EXPECT_EQ(p.ads(), ads + (c.ad ? 1 : 0)) << name;
        fixtures::expectState(c.wants, name, p.s);
        EXPECT_TRUE(p.h.faults.empty()) << name;
    }
}

// The counter items' charges: the count falls with each and shows in the icon; the last spends
// the item (the shards with an interstitial; the oil hides the cap's rim).
TEST(Level9Uses, TheCountsFallWithEachCharge) {
    {
        Play p;
        p.piece(17, {17, 18, 19});
        p.go("zoom24");
        int ads = p.ads();
        for (int k = 7; k <= 9; ++k) {
            p.use(17, "place" + std::to_string(k) + ".hitstobj" + std::to_string(k));
            EXPECT_TRUE(p.flag("use", k));
            EXPECT_EQ(p.count("gcout"), 9 - k);
            EXPECT_EQ(p.icon(17)->child<rt::TextField>("txt1")->text(), std::to_string(9 - k));
            EXPECT_EQ(p.strip().holds(17), k < 9);
            p.wait(1100);  // the socket's glow: the blocker lies over the view
        }
        EXPECT_EQ(p.ads(), ads + 1);
    }
    {
        Play p;
        p.give({23});
        p.piece(16, {18, 19, 20});
        p.openPanel(23);
        for (int left = 2; left >= 0; --left) {
            p.use(16, "panel6_mc.hitstobj19");
            p.wait(600);
            EXPECT_EQ(p.count("gvcout"), left);
            EXPECT_EQ(p.strip().holds(16), left > 0);
            EXPECT_EQ(p.shown("panel6_mc.hitstobj19"), left > 0);
        }
        EXPECT_TRUE(p.flag("use", 19));
    }
}

// What no rule takes leaves everything as it was but the selection, the item in
// the strip at full alpha.
TEST(Level9Uses, WhatNoRuleTakes) {
    struct Refusal {
        const char* name;
        std::vector<int> held;
        const char* view;
        std::vector<const char*> flags;
        int item;
        const char* target;
        std::string unchanged;  // a clip still on its frame
    };
    const std::vector<Refusal> cases = {
        {"two shards only", {}, "zoom24", {}, 17, "place7.hitstobj7", "place7=1"},
        {"the little key before the wedge", {11}, "zoom36", {}, 11, "hitstobj12", "hitstobj12"},
        {"the brush before the amulet", {7}, "zoom40", {}, 7, "fdoor.hitstobj20", "fdoor=1"},
        {"the tap on the third socket", {15}, "zoom24", {}, 15, "place9.hitstobj9", "place9=1"},
        {"a wrong item", {6}, "zoom1", {}, 6, "place1.hitstobj1", "place1=1"},
    };
    for (const Refusal& c : cases) {
        Play p;
        if (c.item == 17) p.piece(17, {17, 18});
        for (int n : c.held) p.give({n});
        for (const char* f : c.flags) p.set({f});
        p.go(c.view);
        auto before = p.s->setFlags();
        int ads = p.ads();
        p.use(c.item, c.target);
        EXPECT_TRUE(p.strip().holds(c.item)) << c.name;
        EXPECT_DOUBLE_EQ(p.icon(c.item)->alpha(), 1) << c.name;
        EXPECT_EQ(p.selected(), 0) << c.name;
        EXPECT_EQ(p.s->setFlags(), before) << c.name;
        EXPECT_EQ(p.ads(), ads) << c.name;
        fixtures::expectState({c.unchanged}, c.name, p.s);
    }
}

// Target 9 stands on the third socket and on the cask: the shards on either are the third
// socket's use; the tap only on the cask's, and only under the hatch.
TEST(Level9Uses, TheTwoTargetsNumberedNine) {
    Play p;
    p.piece(17, {17, 18, 19});
    p.set({"use1"});
    p.go("zoom31");
    p.use(17, "baral.hitstobj9");
    EXPECT_TRUE(p.flag("use", 9));
    EXPECT_FALSE(p.flag("use", 30));
    EXPECT_EQ(p.frame("place9"), 2);
    EXPECT_EQ(p.frame("baral"), 2);
    p.wait(1100);
    p.give({15});
    p.use(15, "baral.hitstobj9");
    EXPECT_TRUE(p.flag("use", 30));
    EXPECT_FALSE(p.strip().holds(15));
}

}  // namespace
