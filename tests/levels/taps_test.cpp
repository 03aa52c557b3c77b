// Every control a player taps in a level of the frame-view template, as its rows name it: on
// each view it shows on, a tap at its centre reaches it through hit testing; it lies on the
// stage, clear of the strip's page of slots, the page buttons and the banner, and clear of every
// control shown with it (two on different frames of one clip never show together). Where a
// view's restore rows move something, that place is kept clear of taps too. A level added to the
// list is checked without a line of its own.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../shell/fixtures.h"
#include "levels/common/census.h"
#include "levels/registry.h"
#include "levels/template/template.h"
#include "runtime/runtime.h"

namespace {

// A control: children from the scene down, each on the frame it is sent to (0: as built).
struct Part {
    std::string name;
    int frame = 0;
};

struct Control {
    std::vector<Part> parts;
    std::string row;
    std::string text() const {
        std::string out;
        for (const Part& p : parts)
            out += (out.empty() ? "" : ".") + p.name + (p.frame > 1 ? "@" + std::to_string(p.frame) : std::string{});
        return out;
    }
};

std::vector<Part> split(const std::string& path) {
    std::vector<Part> out;
    size_t a = 0;
    while (a <= path.size()) {
        size_t b = path.find('.', a);
        std::string part = path.substr(a, b == std::string::npos ? std::string::npos : b - a);
        if (!part.empty()) out.push_back({part});
        if (b == std::string::npos) break;
        a = b + 1;
    }
    return out;
}

// What the check needs of a level, read from its running scene.
struct Level {
    std::string scene, cover;
    std::vector<levels::ViewDef> views;
    std::vector<std::string> clear;           // from the scene: a page of slots and the page buttons
    std::map<std::string, rt::Point> panels;  // each panel where it opens
    std::vector<levels::Mention> tapped;
    std::vector<levels::ViewRestore> moves;  // restore rows that place something on a view
};

Level read(int n) {
    Level lv;
    play::Harness h{fixtures::strict()};
    fixtures::enterLevel(h, n);
    auto* s = levels::TemplateScene::current();
    if (!s) return lv;
    lv.scene = s->name();
    lv.views = s->views().all();
    const levels::StripParams& sp = s->strip().params();
    for (int k = 1; k <= sp.perPage; ++k) lv.clear.push_back(sp.strip + "." + sp.slotPrefix + std::to_string(k));
    lv.clear.push_back(sp.next);
    lv.clear.push_back(sp.prev);
    lv.cover = s->panels().params().cover;
    for (const levels::PanelRow& r : s->panels().rows())
        lv.panels[s->panels().panel(r.panel)->name()] = s->panels().openPlace(r);
    levels::Census c;
    s->census(c);
    for (const levels::Mention& m : c.mentions())
        if (m.tapped) lv.tapped.push_back(m);
    for (const levels::ViewRestore& v : s->tables().restore)
        if (v.r.kind == levels::Restore::Kind::Place) lv.moves.push_back(v);
    return lv;
}

// The paths from the scene to the placements of `symbol` in `sym` shown on its frame `frame`
// (0: any), each part on the first frame of its parent that places it.
void placesOf(const rt::Library& lib, const rt::Symbol& sym, int frame, const std::string& symbol, std::vector<Part> at,
              std::vector<std::vector<Part>>& out) {
    for (const rt::Placement& p : sym.children) {
        if (frame && !p.on(frame)) continue;
        if (p.name.empty()) continue;
        std::vector<Part> here = at;
        if (!frame && !here.empty())
            for (int f = 1; f <= sym.frames; ++f)
                if (p.on(f)) {
                    here.back().frame = f == 1 ? 0 : f;
                    break;
                }
        here.push_back({p.name});
        if (p.symbol == symbol) out.push_back(here);
        const rt::Symbol* child = p.inlineSymbol ? p.inlineSymbol.get() : lib.get(p.symbol).get();
        if (child && here.size() < 6) placesOf(lib, *child, 0, symbol, here, out);
    }
}

class Taps {
public:
    explicit Taps(const Level& lv) : lv_(lv) {
        r_.onFault = [this](const std::string& m) { faults_.push_back(m); };
        r_.library.loadFile(std::string(GAME_LAYOUT_DIR) + "/" + lv.scene + ".json");
        sym_ = r_.library.get(lv.scene).get();
        scene_ = r_.make<rt::Clip>(lv.scene);
        if (scene_) r_.stage.root()->addChild(scene_);
    }

    // What is wrong, each naming the view, the control and its row; `alter` changes a view's
    // layout as built, before its check.
    std::vector<std::string> check(const std::function<void(const std::string&, rt::Clip&)>& alter = {}) {
        if (!scene_ || !sym_) return {"no scene " + lv_.scene};
        const double w = r_.stage.width(), h = r_.stage.height();
        const rt::Rect banner{(w - 728) / 2, h - 90, 728, 90};
        const levels::ViewDef* room = nullptr;
        for (const levels::ViewDef& v : lv_.views) {
            if (!room && v.kind == levels::ViewKind::Room) room = &v;
            scene_->gotoAndStop(v.label);
            if (alter) alter(v.label, *scene_);
            if (auto cover = scene_->find(lv_.cover)) cover->setVisible(false);  // the level start hides it
            std::vector<rt::Rect> keepOut = {banner};
            for (const std::string& c : lv_.clear)
                if (auto o = at(c)) keepOut.push_back(o->stageBounds());
            for (const levels::ViewRestore& m : lv_.moves)
                if (m.view == v.label)
                    if (auto o = at(m.r.path)) {
                        o->setPos(m.r.at.x, m.r.at.y);
                        keepOut.push_back(o->stageBounds());
                    }
            tapAll(v.label, onView(v, false), keepOut);
        }
        // each panel where it opens, over the room
        if (!room) return {"no room among the views of " + lv_.scene};
        scene_->gotoAndStop(room->label);
        for (auto& [name, place] : lv_.panels) {
            auto panel = scene_->find(name);
            if (!panel) {
                out_.push_back("no panel " + name);
                continue;
            }
            rt::Point was{panel->x(), panel->y()};
            panel->setPos(place.x, place.y);
            std::vector<Control> controls;
            for (const levels::Mention& m : lv_.tapped)
                if (!m.base.path.empty() && split(m.base.path).front().name == name) {
                    auto parts = split(m.base.path);
                    for (const Part& p : split(m.name)) parts.push_back(p);
                    controls.push_back({parts, m.row});
                }
            for (const Control& c : onView(*room, true))
                if (c.parts.front().name == name) controls.push_back(c);
            tapAll(name, controls, {banner});
            panel->setPos(was.x, was.y);
        }
        for (const std::string& f : faults_) out_.push_back("fault: " + f);
        return out_;
    }

private:
    rt::ObjPtr at(const std::string& path) {
        rt::ObjPtr o = scene_;
        for (const Part& p : split(path))
            if (!(o = o->find(p.name))) return nullptr;
        return o;
    }

    // The controls of a view: what its rows name on it, and what the clips and mini-games shown
    // on it name inside them; those in the panels, which wait out of view, only `inPanels`.
    std::vector<Control> onView(const levels::ViewDef& v, bool inPanels) {
        int frame = scene_->frameOf(v.label);
        std::vector<Control> out;
        std::map<std::string, std::vector<std::vector<Part>>> places;
        for (const levels::Mention& m : lv_.tapped) {
            if (m.view == v.label) {
                out.push_back({split(m.name), m.row});
            } else if (!m.base.symbol.empty()) {
                if (!places.count(m.base.symbol))
                    placesOf(r_.library, *sym_, frame, m.base.symbol, {}, places[m.base.symbol]);
                for (std::vector<Part> parts : places[m.base.symbol]) {
                    if (lv_.panels.count(parts.front().name) != inPanels) continue;
                    parts.back().frame = m.frame;
                    for (const Part& p : split(m.name)) parts.push_back(p);
                    out.push_back({parts, m.row});
                }
            }
        }
        return out;
    }

    // Shows the parts of a control on their frames (a part that its parent places on another
    // frame only, on the first such frame); the last one, or nullptr with the reason.
    rt::ObjPtr reach(Control& c, std::string& why) {
        rt::ObjPtr o = scene_;
        for (size_t i = 0; i < c.parts.size(); ++i) {
            Part& p = c.parts[i];
            rt::ObjPtr next = o->find(p.name);
            auto parent = std::dynamic_pointer_cast<rt::Clip>(o);
            if (!next && i > 0 && parent)
                for (int f = 1; f <= parent->totalFrames() && !next; ++f) {
                    parent->gotoAndStop(f);
                    if ((next = o->find(p.name))) c.parts[i - 1].frame = f;
                }
            if (!next) {
                why = "no " + p.name + " in " + o->path();
                return nullptr;
            }
            next->setVisible(true);
            if (auto clip = std::dynamic_pointer_cast<rt::Clip>(next)) {
                if (p.frame && clip->currentFrame() != p.frame) clip->gotoAndStop(p.frame);
                p.frame = clip->currentFrame();
            }
            o = next;
        }
        return o;
    }

    // Two controls are never shown together when one clip on their way stands on another frame
    // for each.
    static bool apart(const Control& a, const Control& b) {
        for (size_t i = 0; i < a.parts.size() && i < b.parts.size(); ++i) {
            if (a.parts[i].name != b.parts[i].name) return false;
            if (a.parts[i].frame != b.parts[i].frame) return true;
        }
        return false;
    }

    void tapAll(const std::string& where, std::vector<Control> controls, const std::vector<rt::Rect>& keepOut) {
        struct Tapped {
            Control c;
            rt::Rect box;
        };
        std::vector<Tapped> done;
        std::set<std::string> seen;
        for (Control& c : controls) {
            std::string why;
            auto o = reach(c, why);
            if (!seen.insert(c.text()).second) continue;
            std::string what = where + " " + c.text() + " (" + c.row + ")";
            if (!o) {
                out_.push_back(what + ": " + why);
                continue;
            }
            rt::Rect b = o->stageBounds();
            if (b.empty()) {
                out_.push_back(what + " has no size");
                continue;
            }
            auto hit = r_.stage.hitTest(b.centre());
            if (hit != o) out_.push_back(what + ": a tap reaches " + (hit ? hit->path() : std::string("nothing")));
            if (b.x < 0 || b.y < 0 || b.x + b.w > r_.stage.width() || b.y + b.h > r_.stage.height())
                out_.push_back(what + " leaves the stage");
            for (const rt::Rect& k : keepOut)
                if (b.overlaps(k)) out_.push_back(what + " lies under what is kept clear of taps");
            for (const Tapped& t : done)
                if (b.overlaps(t.box) && !apart(c, t.c)) out_.push_back(what + " overlaps " + t.c.text());
            done.push_back({c, b});
        }
    }

    const Level& lv_;
    rt::Runtime r_;
    std::vector<std::string> faults_, out_;
    const rt::Symbol* sym_ = nullptr;
    rt::ClipPtr scene_;
};

class TemplateLevel : public ::testing::TestWithParam<int> {};

TEST_P(TemplateLevel, EveryControlIsReachedByATapClearOfTheOthers) {
    Level lv = read(GetParam());
    if (lv.scene.empty()) GTEST_SKIP() << "not a level of the template";
    for (const std::string& why : Taps(lv).check()) ADD_FAILURE() << why;
}

INSTANTIATE_TEST_SUITE_P(Built, TemplateLevel,
                         ::testing::ValuesIn(levels::builtLevels().begin(), levels::builtLevels().end()),
                         [](const ::testing::TestParamInfo<int>& i) { return "level" + std::to_string(i.param); });

// A control moved where a player cannot reach it, on level 2 as built: the check names it.
TEST(TemplateLevel, AControlOutOfReachIsNamed) {
    struct Case {
        const char* view;
        const char* moved;
        const char* onto;     // a child of the scene or a slot of the strip
        const char* control;  // the problem found, by the control and what is wrong with it
        const char* why;
    };
    const Case cases[] = {
        {"bg1", "hit2", "hit1", "bg1 hit2 (hotspot hit2 of bg1)", "overlaps hit1"},
        {"z9", "thing17", "hits2", "z9 hits2 (restore row", "a tap reaches thing17"},
        {"z5", "hits1", "pos1", "z5 hits1 (restore row", "lies under what is kept clear of taps"},
        {"z14", "pot", "pos2", "z14 pot.hits10 (", "lies under what is kept clear of taps"},
    };
    const Level lv = read(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        auto problems = Taps(lv).check([&](const std::string& view, rt::Clip& s) {
            if (view != c.view) return;
            rt::ObjPtr moved = s.find(c.moved), onto = s.find(c.onto);
            if (!onto)
                if (auto strip = s.find("inventory")) onto = strip->find(c.onto);
            ASSERT_TRUE(moved && onto);
            rt::Point to = onto->stageBounds().centre(), from = moved->stageBounds().centre();
            moved->setPos(moved->x() + to.x - from.x, moved->y() + to.y - from.y);  // the scene is unscaled
        });
        bool named = false;
        for (auto& p : problems) named = named || (p.starts_with(c.control) && p.find(c.why) != std::string::npos);
        EXPECT_TRUE(named) << "no \"" << c.control << " ... " << c.why << "\" among " << problems.size() << " problems"
                           << (problems.empty() ? "" : ", the first: " + problems.front());
    }
}

}  // namespace
