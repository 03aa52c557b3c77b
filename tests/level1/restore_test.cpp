// The view restore, walked from its table: for every view, entered once with no flag set and
// once with every flag its rows read (and every item taken), the clips show what the rows say.
#include <map>
#include <set>

#include "clips_support.h"

namespace {

using l1::Clips;
using levels::Restore;

// The flags a row's condition needs set.
void setFlags(levels::LevelScene& s, const levels::Cond& w) {
    for (auto& c : w.all) {
        if (c.kind != levels::Term::Kind::Flag || c.name.empty() || !c.is) continue;
        if (c.lo == 0) s.flag(c.name) = true;
        else
            for (int k = c.lo; k <= (c.hi ? c.hi : c.lo); ++k) s.flag(c.name, k) = true;
    }
}

int itemOf(const std::string& path) {
    auto dot = path.rfind('.');
    return std::stoi(path.substr((dot == std::string::npos ? 0 : dot + 1) + 6));
}

std::map<std::string, std::vector<Restore>> byView() {
    std::map<std::string, std::vector<Restore>> out;
    for (auto& v : level1::restoreTable()) out[v.view].push_back(v.r);
    return out;
}

TEST(Level1Restore, EveryViewOfTheTableShowsWhatItsFlagsImply) {
    for (auto& [view, rows] : byView()) {
        SCOPED_TRACE(view);
        {
            // nothing set: pick-ups offered and wired, copies and hidden clips shown, clips on frame 1
            Clips p;
            p.go(view);
            for (auto& r : rows) {
                SCOPED_TRACE(r.path);
                auto o = p.at(r.path);
                ASSERT_TRUE(o);
                switch (r.kind) {
                    case Restore::Kind::Pickup:
                    case Restore::Kind::Piece:
                        EXPECT_TRUE(p.shown(r.path));
                        EXPECT_TRUE(o->buttonMode());
                        EXPECT_TRUE(o->hasListeners(rt::Ev::Down));
                        break;
                    case Restore::Kind::Copy:
                        EXPECT_TRUE(o->visible());
                        EXPECT_FALSE(o->hasListeners(rt::Ev::Down));
                        EXPECT_FALSE(o->mouseEnabled());
                        break;
                    case Restore::Kind::Hide: EXPECT_TRUE(o->visible()); break;
                    case Restore::Kind::Show:
                    case Restore::Kind::UseTarget: break;  // level 1 has no use table
                    case Restore::Kind::Set:
                    case Restore::Kind::Op:     // nor rows that set flags or run operations
                    case Restore::Kind::Place:  // nor rows that move a clip or set its alpha
                    case Restore::Kind::Alpha: break;
                    case Restore::Kind::Frame: EXPECT_EQ(p.frame(r.path), 1); break;
                }
            }
        }
        {
            // every flag the rows read set and every item taken
            Clips p;
            std::set<std::string> groups;
            for (auto& r : rows) {
                setFlags(*p.s, r.when);
                if (r.kind == Restore::Kind::Pickup || r.kind == Restore::Kind::Copy) p.n(itemOf(r.path)) = true;
                if (r.kind == Restore::Kind::Piece) p.ph(2 + (r.path[6] - '0')) = true;  // candle<k>: ph<2+k>
            }
            p.go(view);
            for (auto& r : rows) {
                SCOPED_TRACE(r.path);
                auto o = p.at(r.path);
                ASSERT_TRUE(o);
                switch (r.kind) {
                    case Restore::Kind::Pickup:
                    case Restore::Kind::Copy:
                    case Restore::Kind::Piece:
                    case Restore::Kind::Hide: EXPECT_FALSE(o->visible()); break;
                    case Restore::Kind::Show: EXPECT_TRUE(o->visible()); break;
                    case Restore::Kind::UseTarget:
                    case Restore::Kind::Set:
                    case Restore::Kind::Op:
                    case Restore::Kind::Place:
                    case Restore::Kind::Alpha: break;
                    case Restore::Kind::Frame:
                        // the first row of a path's rows wins when all hold
                        if (groups.insert(r.path).second) {
                            EXPECT_EQ(p.frame(r.path), r.frame);
                        }
                        break;
                }
            }
            EXPECT_TRUE(p.h.faults.empty());
        }
    }
}

TEST(Level1Restore, APickUpTakenOnACloseUpHidesItsCopiesFromTheNextEntryOn) {
    Clips p;
    p.go("pg2");
    EXPECT_TRUE(p.obj("object8")->visible());
    p.go("s18");
    p.press("object8");
    EXPECT_TRUE(p.held(8));
    EXPECT_FALSE(p.obj("object8")->visible());
    p.go("pg2");
    EXPECT_FALSE(p.obj("object8")->visible());
    // item 10 has copies on three views
    p.go("s21");
    p.press("object10");
    for (const char* v : {"pg3", "s30", "s32"}) {
        p.go(v);
        EXPECT_FALSE(p.obj("object10")->visible()) << v;
    }
}

TEST(Level1Restore, TheCatShowsFrameFourOncePr1IsSetAndItsCopyFollows) {
    Clips p;
    p.ph(34) = p.ph(35) = true;
    p.go("s21");
    EXPECT_EQ(p.frame("cat"), 2);
    p.go("pg3");
    EXPECT_EQ(p.frame("cat1"), 2);
    p.s->flag("pr1") = true;
    p.go("s21");
    EXPECT_EQ(p.frame("cat"), 4);
    EXPECT_TRUE(p.shown("cat.object31"));
    p.go("pg3");
    EXPECT_EQ(p.frame("cat1"), 4);
    EXPECT_TRUE(p.shown("cat1.object31"));
}

TEST(Level1Restore, TheDrawerChestShowsTheLatestStateOfItsHolders) {
    Clips p;
    p.ph(1) = true;  // BG1 on its frame 3 holds the chest copy
    struct Case {
        bool ph5, ph6, ph7;
        int frame;
    };
    for (const Case& c : {Case{false, false, false, 1}, Case{true, false, false, 3}, Case{false, true, false, 2},
                          Case{true, true, false, 2}, Case{true, true, true, 4}}) {
        p.ph(5) = c.ph5;
        p.ph(6) = c.ph6;
        p.ph(7) = c.ph7;
        p.go("pg2");
        p.go("pg1");
        EXPECT_EQ(p.frame("BG1.draw1"), c.frame) << c.ph5 << c.ph6 << c.ph7;
    }
    // on its frame 4 the chest copy sets its inner drawers
    p.ph(13) = p.ph(14) = true;
    p.go("pg2");
    p.go("pg1");
    EXPECT_EQ(p.frame("BG1.draw1.draw2"), 2);
    EXPECT_EQ(p.frame("BG1.draw1.draw3"), 2);
}

}  // namespace
