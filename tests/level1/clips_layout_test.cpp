// The layout data holds every name the clip rows, the view restore and the panels look up, on
// the frames where they look; the panel cover lies over every view's clips and under the strip.
#include <set>

#include "clips_support.h"

namespace {

using l1::Clips;

// Frame 0 stands for any frame: the first child of that name is returned whatever frames it is on.
// Otherwise the child must also be on the given frame. Null means no match.
const rt::Placement* placed(const rt::Symbol& s, const std::string& name, int frame) {
    for (auto& c : s.children)
        if (c.name == name && (frame == 0 || c.on(frame))) return &c;
    return nullptr;
}

// Gives the first step of a dotted path: "a.b.c" gives "a". A path without a dot comes back whole,
// since find then returns npos. Only this step can be looked up among a symbol's own children.
std::string head(const std::string& path) { return path.substr(0, path.find('.')); }

TEST(Level1ClipsLayout, EveryRowNamesWhatItsSymbolHolds) {
    Clips p;
    auto& lib = p.h.rt().library;
    for (auto& def : level1::clipBook().clips) {
        SCOPED_TRACE(def.symbol);
        auto sym = lib.get(def.symbol);
        ASSERT_TRUE(sym);
        EXPECT_TRUE(p.h.rt().registry.has(def.symbol));
        for (auto& fs : def.frames) {
            EXPECT_LE(fs.frame, sym->frames);
            for (auto& r : fs.restore)
                if (!r.path.empty()) {
                    EXPECT_TRUE(placed(*sym, head(r.path), fs.frame)) << r.path << " on frame " << fs.frame;
                }
        }
        for (auto& t : def.areas)
            if (!t.area.empty()) {
                EXPECT_TRUE(placed(*sym, head(t.area), t.frame)) << t.area << " on frame " << t.frame;
            }
    }
    auto scene = lib.get("level1");
    // labels.at throws on a view the scene has no label for, so a mistyped view fails the test
    // too.
    for (auto& v : level1::restoreTable())
        EXPECT_TRUE(placed(*scene, head(v.r.path), scene->labels.at(v.view))) << v.view << " " << v.r.path;
    for (auto& r : level1::panelTable()) {
        std::string name = "panel" + std::to_string(r.panel) + "_mc";
        auto* pl = placed(*scene, name, 0);
        ASSERT_TRUE(pl) << name;
        // The lookup above used frame 0, which proves nothing about frames, so the empty span list
        // is checked on its own.
        EXPECT_TRUE(pl->spans.empty()) << name << " stands over every view";
        auto sym = lib.get(pl->symbol);
        ASSERT_TRUE(sym) << name;
        EXPECT_TRUE(placed(*sym, r.inner, 1)) << name;
        EXPECT_TRUE(placed(*sym, "close" + std::to_string(r.panel), 1)) << name;
        EXPECT_TRUE(level1::clipBook().find(lib.get(placed(*sym, r.inner, 1)->symbol)->name))
            << r.inner << " has a clip row";
    }
}

TEST(Level1ClipsLayout, TheCoverLiesOverTheViewsAndUnderTheStripAndThePanels) {
    Clips p;
    auto scene = p.h.rt().library.get("level1");
    const std::set<std::string> over = {"panel_mc1", "inventory", "prev_inv", "next_inv",
                                        "prev_hit",  "next_hit",  "name_mc",  "invent_mc"};
    // If no child has the cover's name this stays 0, and the loop below then tests every child
    // from the bottom.
    size_t cover = 0;
    for (size_t i = 0; i < scene->children.size(); ++i)
        if (scene->children[i].name == "panel_mc1") cover = i;
    // Later children lie over earlier ones, so everything from the cover's index on must be a
    // control or a panel.
    for (size_t i = cover; i < scene->children.size(); ++i) {
        const std::string& n = scene->children[i].name;
        // Matches names like "panel1_mc". The cover, "panel_mc1", ends differently and so has its
        // own entry in the set.
        bool panel = n.starts_with("panel") && n.ends_with("_mc");
        EXPECT_TRUE(over.count(n) || panel) << n << " lies over the panel cover";
    }
    // open a panel on every view: nothing of the view takes a press
    p.pick(7);
    for (auto& v : level1::viewTable()) {
        if (v.kind == levels::ViewKind::Passage) continue;
        p.go(v.label);
        p.select(7);
        // Samples every 40 units: 27 columns (20 to 1060) by 17 rows (20 to 660), 459 points on
        // each view.
        for (double x = 20; x < 1080; x += 40)
            for (double y = 20; y < 680; y += 40) {
                auto hit = p.h.rt().stage.hitTest({x, y});
                if (!hit || !p.s->contains(hit.get())) continue;
                // the scene's child that holds what was hit
                const rt::DisplayObject* top = hit.get();
                while (top->parent() != p.s) top = top->parent();
                // The open panel is matched by identity, not by name, so another panel taking the
                // press would fail.
                bool allowed = over.count(top->name()) || top == p.s->panels().panel(1).get();
                EXPECT_TRUE(allowed) << v.label << ": " << hit->path() << " at " << x << "," << y;
            }
        ASSERT_TRUE(p.tap("close1"));
    }
}

TEST(Level1ClipsLayout, TappableClipsStayOutOfTheBannerAndOffTheStrip) {
    Clips p;
    const rt::Rect banner{226, 590, 728, 90};
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const rt::ObjPtr&, const std::string&)> walk = [&](const rt::ObjPtr& o,
                                                                          const std::string& view) {
        for (auto& c : o->children()) {
            // Skipping here drops the whole subtree, so nothing inside a hidden clip or the strip
            // is tested.
            if (!c->visible() || c->name() == "inventory") continue;
            // The three named buttons are exempt from the bounds checks, but their children are
            // still walked.
            if (c->buttonMode() && c->name() != "back_btn" && c->name() != "next_inv" && c->name() != "prev_inv") {
                auto b = c->stageBounds();
                EXPECT_FALSE(b.overlaps(banner)) << view << " " << c->path();
                EXPECT_LT(b.x + b.w, 1088) << view << " " << c->path();
            }
            walk(c, view);
        }
    };
    for (auto& v : level1::viewTable()) {
        if (v.kind == levels::ViewKind::Passage) continue;
        p.go(v.label);
        walk(p.s->shared_from_this(), v.label);
    }
}

}  // namespace
