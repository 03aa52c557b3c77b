// The layout data holds every name the level-1 code looks up, on the frames it looks there.
#include "support.h"

namespace {

using l1::Play;

// The frame is taken literally here, with no value that means any frame.
const rt::Placement* placed(const rt::Symbol& s, const std::string& name, int frame) {
    for (auto& c : s.children)
        if (c.name == name && c.on(frame)) return &c;
    return nullptr;
}

TEST(Level1Layout, EveryTableNameIsPlacedOnItsView) {
    Play p;
    auto sym = p.h.rt().library.get("level1");
    ASSERT_NE(sym, nullptr);
    // Gives 0 for a label the scene does not have. No view may have frame 0, so the first loop
    // below catches a missing label.
    auto frameOf = [&](const std::string& label) {
        auto it = sym->labels.find(label);
        return it == sym->labels.end() ? 0 : it->second;
    };
    EXPECT_EQ(sym->frames, 68);
    for (auto& v : level1::viewTable()) EXPECT_NE(frameOf(v.label), 0) << v.label;
    // Together with the loop above, this rules out labels in the layout that no view in the table
    // uses.
    EXPECT_EQ(sym->labels.size(), level1::viewTable().size());
    for (auto& r : level1::navTable())
        EXPECT_TRUE(placed(*sym, "hit" + std::to_string(r.hit), frameOf(r.room))) << r.room << " hit" << r.hit;
    for (auto& a : level1::actionTable()) EXPECT_TRUE(placed(*sym, a.name, frameOf(a.view))) << a.view << " " << a.name;
    for (auto& a : level1::arrowTable()) EXPECT_TRUE(placed(*sym, a.name, frameOf(a.room))) << a.room << " " << a.name;
    for (auto& v : level1::viewTable()) {
        bool close = v.kind == levels::ViewKind::CloseUp;
        // Checked both ways: a close-up must have the button placed, and any other kind of view
        // must not.
        EXPECT_EQ(placed(*sym, "back_btn", frameOf(v.label)) != nullptr, close) << v.label;
        for (const char* always :
             {"inventory", "next_inv", "prev_inv", "next_hit", "prev_hit", "name_mc", "invent_mc", "panel_mc1"})
            EXPECT_TRUE(placed(*sym, always, frameOf(v.label))) << v.label << " " << always;
    }
    auto strip = p.s->strip().strip()->symbol();
    for (int k = 1; k <= 25; ++k) EXPECT_TRUE(strip->holdsName("pos" + std::to_string(k))) << k;
    for (int n = 1; n <= 77; ++n) {
        // Numbers that are not items must have no icon in the strip, yet the "inobj" symbol is
        // required for all 77.
        EXPECT_EQ(strip->holdsName("obj" + std::to_string(n)), level1::isItem(n)) << n;
        EXPECT_TRUE(p.h.rt().library.has("inobj" + std::to_string(n))) << n;
    }
}

TEST(Level1Layout, TappableControlsStayOutOfTheBanner) {
    Play p;
    const rt::Rect banner{226, 590, 728, 90};
    std::vector<std::string> names = {"back_btn", "next_inv", "prev_inv"};
    for (auto& v : level1::viewTable()) {
        if (v.kind == levels::ViewKind::Passage) continue;
        // Entering "skippage2" leads on to "pg4", so that room is opened directly.
        p.go(v.label == std::string("skippage2") ? "pg4" : v.label);
        for (auto& c : p.s->children()) {
            // Only the scene's own named children are tested here, tappable or not; nested clips
            // are not walked.
            if (!c->visible() || c->name().empty()) continue;
            EXPECT_FALSE(c->stageBounds().overlaps(banner) && c->name() != "panel_mc1") << v.label << " " << c->name();
        }
    }
    // Icons sit inside the strip, out of reach of the loop above, so five are picked and tested
    // one by one.
    p.pickAll({1, 2, 3, 4, 5});
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(p.icon(n)->stageBounds().overlaps(banner));
}

TEST(Level1Layout, VisitingEveryViewInStrictModeRaisesNoFault) {
    Play p;
    p.pickAll({1, 5, 7, 16});
    // The first pass runs with the gates closed. The flags set at its end make the second pass
    // take the entry paths of solved locks and lit candles.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& v : level1::viewTable()) {
            p.go(v.label);
            if (v.kind == levels::ViewKind::CloseUp) {
                ASSERT_TRUE(p.backShown()) << v.label;
                EXPECT_TRUE(p.s->backButton().button()->hasListener(rt::Ev::Down, "backbutton")) << v.label;
            } else if (v.kind == levels::ViewKind::Room) {
                // Passage views are visited as well, but nothing is asserted about their back
                // button.
                EXPECT_FALSE(p.backShown()) << v.label;
            }
        }
        // second pass with every gate open
        for (int n : {2, 9, 11, 13, 31, 45, 69, 77, 82, 84, 86, 88}) p.ph(n) = true;
    }
    // Faults gather over both passes and are read once here, so a failure does not tell which view
    // raised it.
    EXPECT_TRUE(p.h.faults.empty());
}

TEST(Level1Layout, MiniGamesAppearOnlyOnTheirViewsOnceTheirSymbolsExist) {
    Play p;
    const auto games = level1::gameTable();
    // without their symbols the views show nothing and nothing faults
    for (auto& g : games) {
        p.go(g.view);
        // Holds whether or not a game's symbol is loaded: the object must exist exactly when the
        // library has the symbol.
        EXPECT_EQ(p.s->find(g.name) != nullptr, p.h.rt().library.has(g.symbol)) << g.name;
    }
    // with them, each is made on entry of its view, kept while the view is shown, dropped after
    for (auto& g : games)
        if (!p.h.rt().library.has(g.symbol))
            p.h.rt().library.loadText(std::string(R"({"symbols": {")") + g.symbol + R"(": {"frames": 2}}})");
    for (auto& g : games) {
        SCOPED_TRACE(g.name);
        // Leaves for a room first, so the game is made by a real entry of its view.
        p.go("pg1");
        p.go(g.view);
        auto o = std::dynamic_pointer_cast<rt::Clip>(p.s->find(g.name));
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->created());
        EXPECT_EQ(o->parent(), p.s);
        EXPECT_TRUE(p.backShown());
        p.go(g.view);
        // The same pointer, not just the same name: going to the view already shown must not make
        // the game anew and lose its state.
        EXPECT_EQ(p.s->find(g.name), o);
        p.go("s2");
        // "s2" has no game, so leaving for it must remove the object from the scene.
        EXPECT_EQ(p.s->find(g.name), nullptr);
    }
}

}  // namespace
