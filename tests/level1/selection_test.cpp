// Selection marks, held flags, removal requests and moveinventory.
#include "support.h"

namespace {

using l1::Play;

const rt::Glow kGlow{0xffffff, 1, 5, 5, 4, 1};
const rt::Glow kGlow1{0xffffff, 1, 7, 7, 5, 1};
const rt::Glow kGlowvar{0xffffcc, 2, 2, 2, 2, 2};

std::vector<rt::Glow> marks(const rt::ObjPtr& o) { return o->filters(); }

TEST(Level1Selection, MarksFollowTheLastPressedIconAndHeldFlagsStay) {
    Play p;
    p.pickAll({3, 4, 8});
    auto& st = p.strip();
    ASSERT_TRUE(p.tap("obj3"));
    ASSERT_TRUE(p.tap("obj4"));
    EXPECT_EQ(marks(p.icon(4)), std::vector<rt::Glow>{kGlow});
    EXPECT_EQ(marks(st.slot(2)), std::vector<rt::Glow>{kGlow1});
    EXPECT_TRUE(marks(p.icon(3)).empty());
    EXPECT_TRUE(marks(st.slot(1)).empty());
    EXPECT_TRUE(p.s->flag("h", 3));
    EXPECT_TRUE(p.s->flag("h", 4));
    EXPECT_EQ(p.s->selection().selected(), 4);
    // pressing the marked icon again does not toggle
    ASSERT_TRUE(p.tap("obj4"));
    EXPECT_EQ(marks(p.icon(4)), std::vector<rt::Glow>{kGlow});
    EXPECT_TRUE(p.s->flag("h", 4));
}

TEST(Level1Selection, RoomArrowsReMarkWithGlowvarAndOtherMovesLeaveTheMark) {
    Play p;
    p.ph(2) = true;
    p.go("pg1");
    p.pickAll({1, 2});
    auto& st = p.strip();
    ASSERT_TRUE(p.tap("obj2"));
    // ph2hit leaves the glow alone
    ASSERT_TRUE(p.tap("ph2hit"));
    EXPECT_EQ(marks(p.icon(2)), std::vector<rt::Glow>{kGlow});
    // hotspot and back button leave it
    ASSERT_TRUE(p.tap("hit2"));
    ASSERT_TRUE(p.tap("back_btn"));
    EXPECT_EQ(marks(p.icon(2)), std::vector<rt::Glow>{kGlow});
    // every other arrow: glowvar alone on the icon, the slot keeps glow1
    for (const char* arrow : {"next_btn", "prev_btn", "pre_btn"}) {
        ASSERT_TRUE(p.tap("obj2"));
        ASSERT_TRUE(p.tap(arrow));
        EXPECT_EQ(marks(p.icon(2)), std::vector<rt::Glow>{kGlowvar}) << arrow;
        EXPECT_EQ(marks(st.slot(2)), std::vector<rt::Glow>{kGlow1}) << arrow;
        EXPECT_TRUE(p.s->flag("h", 2));
    }
    EXPECT_EQ(p.view(), "pg1");
    // part two's arrows too
    p.go("pg4");
    ASSERT_TRUE(p.tap("obj1"));
    ASSERT_TRUE(p.tap("backbut"));
    EXPECT_EQ(marks(p.icon(1)), std::vector<rt::Glow>{kGlowvar});
    ASSERT_TRUE(p.tap("obj1"));
    ASSERT_TRUE(p.tap("back_btn1"));
    EXPECT_EQ(marks(p.icon(1)), std::vector<rt::Glow>{kGlowvar});
}

TEST(Level1Selection, AnArrowWithNothingSelectedOnlyJumps) {
    Play p;
    p.pick(1);
    p.go("pg2");
    ASSERT_TRUE(p.tap("next_btn"));
    EXPECT_EQ(p.view(), "pg3");
    EXPECT_TRUE(marks(p.icon(1)).empty());
}

// The strip keeps where its slots and icons are between clearings, while its children stay.
TEST(Level1Selection, ClearingFindsIconsRenamedOrAddedSinceTheLastClearing) {
    Play p;
    p.pickAll({3, 4});
    p.strip().clearMarks();
    auto old = p.icon(4);
    auto fresh = std::make_shared<rt::Clip>();
    fresh->setName(old->name());
    old->setName("old icon");
    old->parent()->addChildAt(fresh, 0);
    fresh->setFilters({kGlow});
    p.strip().clearMarks();
    EXPECT_TRUE(fresh->filters().empty());
}

TEST(Level1Selection, HeldFlagsSurviveViewsAndRemovalClearsEveryMark) {
    Play p;
    p.pickAll({1, 3, 4});
    ASSERT_TRUE(p.tap("obj3"));
    ASSERT_TRUE(p.tap("obj4"));
    for (const char* v : {"s2", "pg2", "s5", "pg3", "s27"}) p.go(v);
    EXPECT_TRUE(p.s->flag("h", 3));
    EXPECT_TRUE(p.s->flag("h", 4));
    EXPECT_FALSE(p.icon(4)->filters().empty());
    // removing another item clears the selected item's mark; its held flag stays
    p.request(1);
    p.s->moveinventory();
    EXPECT_FALSE(p.s->flag("mi", 1));
    for (int k = 1; k <= 25; ++k) EXPECT_TRUE(p.strip().slot(k)->filters().empty()) << k;
    for (int n : {3, 4}) EXPECT_TRUE(p.icon(n)->filters().empty()) << n;
    EXPECT_TRUE(p.s->flag("h", 4));
    // the removed item's held flag stays set too
    p.request(2);
    p.s->moveinventory();
    EXPECT_TRUE(p.s->flag("h", 4));
    EXPECT_FALSE(p.icon(4)->visible());
    EXPECT_EQ(p.slots(), std::vector<int>{3});
}

TEST(Level1Selection, PanelItemsSetTheirHeldFlagAndOpenTheirPanel) {
    Play p;
    p.pickAll({7, 16, 19, 29, 8});
    ASSERT_TRUE(p.tap("obj16"));
    EXPECT_TRUE(p.s->flag("h", 16));
    EXPECT_EQ(p.s->panels().openPanel(), 2);
    // with a panel open, a panel item is marked and opens nothing; another item is held
    ASSERT_TRUE(p.tap("obj19"));
    EXPECT_FALSE(p.s->flag("h", 19));
    EXPECT_EQ(p.s->panels().openPanel(), 2);
    EXPECT_EQ(marks(p.icon(19)), std::vector<rt::Glow>{kGlow});
    ASSERT_TRUE(p.tap("obj8"));
    EXPECT_TRUE(p.s->flag("h", 8));
    p.s->panels().close(2);
    ASSERT_TRUE(p.tap("obj29"));
    EXPECT_EQ(p.s->panels().openPanel(), 4);
}

// moveinventory: every request row removes its item once its condition holds.
struct RowCase {
    std::vector<int> requests;
    int item = 0;
    std::vector<int> extra{};  // ph flags the row also needs
    bool clearsExtra = false;
};

const RowCase kRows[] = {
    {{1}, 1},       {{2}, 4},
    {{3}, 7, {9}},  {{4}, 16},
    {{5}, 21},      {{6}, 22},
    {{7}, 23},      {{8}, 24},
    {{9}, 25},      {{10}, 26},
    {{11}, 27},     {{12}, 28},
    {{13}, 17},     {{14, 15}, 5},
    {{16}, 6},      {{17}, 3},
    {{18}, 14},     {{19}, 12},
    {{20}, 10},     {{21}, 9},
    {{22}, 8},      {{23}, 15},
    {{24}, 13},     {{25}, 2},
    {{26}, 32},     {{27}, 33},
    {{28}, 20},     {{29}, 30},
    {{30}, 31},     {{31}, 11},
    {{32}, 29},     {{33}, 18},
    {{34}, 19},     {{35}, 34, {95}, true},
    {{36}, 36},     {{37}, 35},
    {{38}, 57},     {{39, 40}, 58, {84}},
    {{41}, 61},     {{42}, 68},
    {{43}, 62},     {{44}, 63},
    {{45, 46}, 59}, {{47}, 71},
    {{48}, 64},     {{49}, 69},
    {{50}, 70},     {{51}, 72},
    {{52}, 65},     {{53}, 66},
    {{54}, 67},     {{55}, 76},
    {{56}, 73},     {{57}, 74},
    {{58}, 77},     {{59}, 60},
};

TEST(Level1Selection, EveryRemovalRowNeedsAllItsFlagsAndClearsThem) {
    for (const RowCase& r : kRows) {
        SCOPED_TRACE("item " + std::to_string(r.item));
        Play p;
        p.pickAll({r.item == 1 ? 2 : 1, r.item});
        // each flag alone is not enough when the row needs more than one
        std::vector<std::pair<const char*, int>> need;
        for (int k : r.requests) need.push_back({"mi", k});
        for (int ph : r.extra) need.push_back({"ph", ph});
        for (size_t i = 0; i + 1 < need.size(); ++i) {
            p.s->flag(need[i].first, need[i].second) = true;
            p.s->moveinventory();
            EXPECT_TRUE(p.strip().holds(r.item));
        }
        p.s->flag(need.back().first, need.back().second) = true;
        p.s->moveinventory();
        EXPECT_FALSE(p.strip().holds(r.item));
        EXPECT_FALSE(p.icon(r.item)->visible());
        EXPECT_EQ(p.slots().size(), 1u);
        for (int k : r.requests) EXPECT_FALSE(p.s->flag("mi", k));
        for (int ph : r.extra) EXPECT_EQ(p.ph(ph), !r.clearsExtra);
    }
}

TEST(Level1Selection, RequestsRunInRowOrderEachWithItsCompaction) {
    Play p;
    p.pickAll({8, 32, 20, 33, 9});
    p.request(28);  // item 20
    p.request(26);  // item 32
    p.request(27);  // item 33
    p.s->moveinventory();
    EXPECT_EQ(p.slots(), (std::vector<int>{8, 9}));
    // a request for an item no longer held only clears itself
    p.request(26);
    p.s->moveinventory();
    EXPECT_FALSE(p.s->flag("mi", 26));
    EXPECT_EQ(p.slots(), (std::vector<int>{8, 9}));
    // requests 39 and 40 wait for the dial lock's ph84
    p.pick(58);
    p.request(39);
    p.request(40);
    p.s->moveinventory();
    EXPECT_TRUE(p.strip().holds(58));
    EXPECT_TRUE(p.s->flag("mi", 39));
    p.ph(84) = true;
    p.s->moveinventory();
    EXPECT_FALSE(p.strip().holds(58));
    EXPECT_TRUE(p.ph(84));
}

}  // namespace

namespace {

using l1::Play;

// A use target's press area on the shown view, as a clip would hold it.
rt::ObjPtr area(Play& p, const std::string& name) {
    auto a = std::make_shared<rt::Clip>();
    a->setName(name);
    rt::Look l;
    l.box = {400, 300, 100, 100};
    a->setLook(l);
    p.s->addChild(a);
    return a;
}

TEST(Level1Selection, AUseTargetTakesAnyHeldItemOnceItsGateHolds) {
    Play p;
    p.pickAll({3, 4});
    p.go("s27");
    auto socket = area(p, "stone1");
    auto& sel = p.s->selection();
    int uses = 0;
    sel.wireTarget(socket, 3, levels::FlagRef("ph", 36), "stone1func", [&] {
        ++uses;
        levels::Selection::unwireTarget(socket, "stone1func");
        p.s->requestRemoval(17);
    });
    ASSERT_TRUE(p.tap("stone1"));
    ASSERT_TRUE(p.tap("obj3"));
    ASSERT_TRUE(p.tap("obj4"));  // item 3 passed over for item 4 is still held
    ASSERT_TRUE(p.tap("stone1"));
    EXPECT_EQ(uses, 0);  // the gate is shut
    p.ph(36) = true;
    ASSERT_TRUE(p.tap("stone1"));
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(p.slots(), std::vector<int>{4});
    EXPECT_TRUE(p.icon(4)->filters().empty());
    ASSERT_TRUE(p.tap("stone1"));
    EXPECT_EQ(uses, 1);
}

TEST(Level1Selection, AToolKeptUseGivesTheIconBackUnheld) {
    Play p;
    p.pickAll({17, 18});
    ASSERT_TRUE(p.tap("obj18"));
    auto& sel = p.s->selection();
    sel.lend(18);
    EXPECT_FALSE(p.icon(18)->visible());
    EXPECT_TRUE(p.strip().slot(2)->filters().empty());
    sel.giveBack(18);
    EXPECT_TRUE(p.icon(18)->visible());
    EXPECT_TRUE(p.icon(18)->filters().empty());
    EXPECT_FALSE(p.s->flag("h", 18));
    EXPECT_EQ(p.strip().refid(18), 2);
}

}  // namespace
