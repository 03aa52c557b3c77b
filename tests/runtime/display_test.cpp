/*
 * Checks the display tree through its public calls: what a setter stores, when the change counters
 * move, how children are found and reparented, and how positions pass between an object, its
 * parents and the stage. Geometry tests run tables of cases, in which Xf places an outer and an
 * inner object and expectRect compares the resulting bounds. Change tests read a counter, act and
 * read it again, so their steps depend on order. displayVersion() belongs to no single object,
 * which is why it is compared with an earlier reading and not with a fixed number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support.h"

using rttest::box;

namespace {

// Compares the four values within 1e-9 rather than exactly, since turned rectangles go through
// sine and cosine and pick up rounding. `what` names the table row when a check fails.
void expectRect(const rt::Rect& got, const rt::Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.w, want.w, 1e-9) << what;
    EXPECT_NEAR(got.h, want.h, 1e-9) << what;
}

// The defaults leave an object where it is, so a table row gives just the leading values it needs:
// {100, 50} only moves, while {100, 100, 1, 1, 90} moves and adds a quarter turn. Rotation is in
// degrees.
struct Xf {
    double x = 0, y = 0, sx = 1, sy = 1, rot = 0;
    void apply(rt::DisplayObject& o) const {
        o.setPos(x, y);
        o.setScaleX(sx);
        o.setScaleY(sy);
        o.setRotation(rot);
    }
};

}  // namespace

TEST(Display, PropertiesReadBackAndAlphaIsClamped) {
    rt::DisplayObject o;
    struct Case {
        rt::Prop p;
        double set, want;
    } cases[] = {
        {rt::Prop::X, 12.5, 12.5},    {rt::Prop::Y, -3, -3},        {rt::Prop::ScaleX, 2, 2},
        {rt::Prop::ScaleY, 0.5, 0.5}, {rt::Prop::Rotation, 90, 90}, {rt::Prop::Alpha, 0.5, 0.5},
        {rt::Prop::Alpha, 1.5, 1},    {rt::Prop::Alpha, -0.2, 0},
    };
    // One object serves the whole table, so the alpha rows run on from each other: 0.5 is kept,
    // 1.5 then reads back as 1 and -0.2 as 0.
    for (auto& c : cases) {
        o.setProp(c.p, c.set);
        EXPECT_DOUBLE_EQ(o.prop(c.p), c.want) << int(c.p) << " " << c.set;
    }
    o.setAlpha(7);
    EXPECT_EQ(o.alpha(), 1);
    o.setAlpha(-1);
    EXPECT_EQ(o.alpha(), 0);
}

TEST(Display, OnlyRealChangesBumpTheDisplayVersion) {
    auto o = box("o", 0, 0, 10, 10);
    uint64_t v = rt::displayVersion();
    // These four calls set what the box already has, at x 0, visible, opaque and without filters,
    // so the version must stay where it is.
    o->setX(0);
    o->setVisible(true);
    o->setAlpha(1);
    o->setFilters({});
    EXPECT_EQ(rt::displayVersion(), v);
    o->setX(1);
    EXPECT_GT(rt::displayVersion(), v);
    // Read again because setX has already raised the version; against the old reading the next
    // check would pass even if setVisible raised nothing.
    v = rt::displayVersion();
    o->setVisible(false);
    EXPECT_GT(rt::displayVersion(), v);
}

// What was found among an object's children may be kept while its stamp stays: every change of
// the children changes it, nothing else does, and no two objects share one.
TEST(Display, TheChildrenStampChangesWithTheChildrenOnly) {
    auto parent = box("p", 0, 0, 10, 10), a = box("a", 0, 0, 1, 1), b = box("b", 0, 0, 1, 1);
    EXPECT_NE(parent->childrenStamp(), a->childrenStamp());
    struct Step {
        const char* what;
        std::function<void()> change;
        bool changes;
    } steps[] = {
        {"add", [&] { parent->addChild(a); }, true},
        {"add another", [&] { parent->addChild(b); }, true},
        {"move among siblings", [&] { parent->addChildAt(b, 0); }, true},
        {"rename a child", [&] { a->setName("a2"); }, true},
        {"move a child", [&] { a->setX(5); }, false},
        {"hide a child", [&] { a->setVisible(false); }, false},
        {"add a grandchild", [&] { a->addChild(box("g", 0, 0, 1, 1)); }, false},
        {"remove", [&] { parent->removeChild(a.get()); }, true},
        {"remove a set", [&] { parent->removeChildren({b.get()}); }, true},
        {"remove what is not there", [&] { parent->removeChild(a.get()); }, false},
    };
    // The steps build on one another, so their order matters: the last one removes a child that an
    // earlier step already took out. A rename counts as a change because a lookup by name under
    // the parent can then give another answer.
    for (auto& st : steps) {
        uint64_t before = parent->childrenStamp();
        st.change();
        EXPECT_EQ(parent->childrenStamp() != before, st.changes) << st.what;
    }
}

TEST(Display, NumberedChildrenAreThoseANameLookupFinds) {
    auto parent = box("p", 0, 0, 10, 10);
    std::vector<rt::ObjPtr> kids;
    for (const char* n : {"hit2", "hit0", "hit07", "hit2", "hit", "hitx", "hit9", "spot3", "hit10"}) {
        kids.push_back(box(n, 0, 0, 1, 1));
        parent->addChild(kids.back());
    }
    // Slot n holds the child called "hit" plus n, or null: here slots 0, 2 and 9 are filled and
    // the other seven are null.
    std::vector<rt::DisplayObject*> got = parent->numberedChildren("hit", 9);
    ASSERT_EQ(got.size(), 10u);
    for (int n = 0; n <= 9; ++n) {
        rt::ObjPtr byName = parent->find("hit" + std::to_string(n));
        EXPECT_EQ(got[static_cast<size_t>(n)], byName.get()) << n;  // the first "hit2", no "hit07", none past 9
    }
    // A last number of -1 still gives one slot, holding null, rather than an empty list.
    EXPECT_EQ(parent->numberedChildren("hit", -1), std::vector<rt::DisplayObject*>{nullptr});
}

// A text field holds what layout data may: longer texts are cut where a character begins.
TEST(Display, ATextIsHeldToTheLayoutsLength) {
    rt::TextField t;
    t.setText(std::string(250000, 'x'));
    EXPECT_EQ(t.text(), std::string(rt::LayoutLimits::kText, 'x'));
    std::string euros;
    while (euros.size() < 6000) euros += "\xe2\x82\xac";
    // The euro sign takes three bytes in UTF-8 and the limit counts bytes, so it can fall inside a
    // character. Dividing by 3 and multiplying again rounds down to whole ones: a limit of 100
    // would keep 99 bytes, or 33 signs.
    t.setText(euros);
    EXPECT_EQ(t.text(), euros.substr(0, rt::LayoutLimits::kText / 3 * 3));
    t.setText("short");
    EXPECT_EQ(t.text(), "short");
}

TEST(Display, GlowFiltersAreAList) {
    rt::DisplayObject o;
    rt::Glow a{0xff0000, 0.8, 10, 12, 3, 2};
    rt::Glow b{0x00ff00, 1, 4, 4, 1, 1};
    o.setFilters({a, b});
    ASSERT_EQ(o.filters().size(), 2u);
    EXPECT_EQ(o.filters()[0], a);
    EXPECT_EQ(o.filters()[1], b);
    uint64_t v = rt::displayVersion();
    // The list is compared by content, so an equal one built anew is no change.
    o.setFilters({a, b});
    EXPECT_EQ(rt::displayVersion(), v);
    o.setFilters({});
    EXPECT_TRUE(o.filters().empty());
}

TEST(Display, StageBoundsThroughNestedTransforms) {
    const double s = std::sqrt(50.0);  // half diagonal of a 10x10 square
    struct Case {
        const char* what;
        Xf outer, inner;
        rt::Rect look, want;
    } cases[] = {
        {"translate", {100, 50}, {10, 20}, {0, 0, 30, 40}, {110, 70, 30, 40}},
        {"parent scale", {100, 0, 2, 2}, {10, 0}, {0, 0, 30, 40}, {120, 0, 60, 80}},
        {"uneven scale", {0, 0, 1, 3}, {0, 0, 2, 1}, {0, 0, 10, 10}, {0, 0, 20, 30}},
        {"parent rotation 90", {100, 100, 1, 1, 90}, {10, 0}, {0, 0, 30, 40}, {60, 110, 40, 30}},
        {"rotation 45", {0, 0}, {0, 0, 1, 1, 45}, {0, 0, 10, 10}, {-s, 0, 2 * s, 2 * s}},
        {"flip", {100, 0, -1, 1}, {0, 0}, {0, 0, 30, 10}, {70, 0, 30, 10}},
        {"scale and rotation", {50, 50, 2, 2, 180}, {5, 5}, {0, 0, 10, 10}, {20, 20, 20, 20}},
        {"centred look", {200, 200}, {0, 0, 2, 2}, {-5, -5, 10, 10}, {190, 190, 20, 20}},
    };
    // In "parent rotation 90" the look spans x 10..40 and y 0..40 in the outer. A quarter turn
    // takes (x, y) to (-y, x), which after the move by (100, 100) gives x 60..100 and y 110..140.
    for (auto& c : cases) {
        rt::Runtime r;
        auto outer = std::make_shared<rt::DisplayObject>();
        auto inner = box("inner", 0, 0, 0, 0);
        rt::Look l;
        l.shape = rt::Look::Shape::Rect;
        l.box = c.look;
        inner->setLook(l);
        c.outer.apply(*outer);
        c.inner.apply(*inner);
        outer->addChild(inner);
        r.stage.root()->addChild(outer);
        expectRect(inner->stageBounds(), c.want, c.what);
        // the parent's bounds hold the child's
        expectRect(outer->stageBounds(), c.want, std::string(c.what) + " (parent)");
    }
}

TEST(Display, ParentBoundsUniteItsChildren) {
    auto p = box("p", 100, 100, 10, 10);
    p->addChild(box("a", -20, 0, 10, 10));
    p->addChild(box("b", 30, 40, 10, 10));
    // The parent's own 0..10 square joins a at x -20..-10 and b at x 30..40, y 40..50, giving x
    // -20..40 and y 0..50.
    expectRect(p->localBounds(), {-20, 0, 60, 50}, "local");
    expectRect(p->stageBounds(), {80, 100, 60, 50}, "stage");
}

TEST(Display, LocalGlobalConversionRoundTrips) {
    rt::Runtime r;
    auto outer = std::make_shared<rt::DisplayObject>();
    auto inner = std::make_shared<rt::DisplayObject>();
    // Scale comes first, then rotation, then the move. Local (5, 0) is (15, 0) in the outer, (30,
    // 0) scaled, (0, 30) turned and (100, 80) on the stage.
    Xf{100, 50, 2, 2, 90}.apply(*outer);
    Xf{10, 0, 1, 0.5}.apply(*inner);
    outer->addChild(inner);
    r.stage.root()->addChild(outer);
    struct Case {
        rt::Point local, global;
    } cases[] = {
        // inner (lx,ly) -> outer (10+lx, ly/2) -> stage (100 - ly, 70 + 2*lx)
        {{0, 0}, {100, 70}},
        {{5, 0}, {100, 80}},
        {{0, 20}, {80, 70}},
        {{-10, -4}, {104, 50}},
    };
    for (auto& c : cases) {
        rt::Point g = inner->localToGlobal(c.local);
        EXPECT_NEAR(g.x, c.global.x, 1e-9);
        EXPECT_NEAR(g.y, c.global.y, 1e-9);
        rt::Point l = inner->globalToLocal(c.global);
        EXPECT_NEAR(l.x, c.local.x, 1e-9);
        EXPECT_NEAR(l.y, c.local.y, 1e-9);
        // one parent at a time: up through the outer's coordinates, down from the stage's
        rt::Point up = outer->stageMatrix().apply(inner->matrixTo(outer.get()).apply(c.local));
        EXPECT_NEAR(up.x, c.global.x, 1e-9);
        EXPECT_NEAR(up.y, c.global.y, 1e-9);
        rt::Point down = inner->parentToLocal(outer->parentToLocal(c.global));
        EXPECT_NEAR(down.x, c.local.x, 1e-9);
        EXPECT_NEAR(down.y, c.local.y, 1e-9);
    }
}

TEST(Display, TouchTestsAreStageBoundingBoxOverlaps) {
    struct Case {
        const char* what;
        rt::Rect a, b;
        bool hiddenA, nestB, want;
    } cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, false, false, true},
        {"apart", {0, 0, 10, 10}, {20, 0, 10, 10}, false, false, false},
        {"edges only meet", {0, 0, 10, 10}, {10, 0, 10, 10}, false, false, false},
        {"hidden still touches", {0, 0, 10, 10}, {5, 5, 10, 10}, true, false, true},
        // b sits at local (5,5) inside a parent at (100,100): far from a on the stage
        {"nested apart", {0, 0, 10, 10}, {5, 5, 10, 10}, false, true, false},
        {"nested meets", {100, 100, 10, 10}, {5, 5, 10, 10}, false, true, true},
    };
    for (auto& c : cases) {
        rt::Runtime r;
        auto a = box("a", c.a.x, c.a.y, c.a.w, c.a.h);
        auto b = box("b", c.b.x, c.b.y, c.b.w, c.b.h);
        a->setVisible(!c.hiddenA);
        r.stage.root()->addChild(a);
        if (c.nestB) {
            auto holder = std::make_shared<rt::DisplayObject>();
            // Puts b at 105..115 on the stage. Comparing the boxes in their parents' coordinates
            // would make "nested apart" overlap at 5..10.
            holder->setPos(100, 100);
            holder->addChild(b);
            r.stage.root()->addChild(holder);
        } else {
            r.stage.root()->addChild(b);
        }
        EXPECT_EQ(a->hitTestObject(*b), c.want) << c.what;
        EXPECT_EQ(b->hitTestObject(*a), c.want) << c.what;
    }
}

TEST(Display, TreeEditsKeepOneParent) {
    auto a = box("a", 0, 0, 1, 1), b = box("b", 0, 0, 1, 1), c = box("c", 0, 0, 1, 1);
    a->addChild(c);
    b->addChild(c);  // moves
    EXPECT_EQ(c->parent(), b.get());
    EXPECT_TRUE(a->children().empty());
    b->addChild(box("d", 0, 0, 1, 1));
    b->addChildAt(box("e", 0, 0, 1, 1), 0);
    EXPECT_EQ(rttest::childNames(*b), (std::vector<std::string>{"e", "c", "d"}));
    b->addChild(b);  // itself: ignored
    EXPECT_EQ(b->children().size(), 3u);
    c->removeFromParent();
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_EQ(rttest::childNames(*b), (std::vector<std::string>{"e", "d"}));
    a->addChild(b);
    // findDeep goes below the direct children and find does not, so the two agree from b, where d
    // is a direct child, and differ from a.
    EXPECT_EQ(b->findDeep("d"), b->find("d"));
    EXPECT_EQ(a->findDeep("d").get(), b->children()[1].get());
    EXPECT_EQ(a->find("d"), nullptr);
    EXPECT_EQ(b->children()[1]->path(), "a.b.d");
}
