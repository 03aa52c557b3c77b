// The layouts of the frame-view scenes of levels 2 and 3, as the runtime reads them: each view
// by its label and frame, the names the levels' code looks up on the frames it looks there, the
// frames of the clips the code steps through, the captions a player reads, and every control a
// player taps reachable by a tap through hit testing, clear of the others, the strip and the
// banner. The names are written down here from the levels' own tables, apart from the layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace {

// A path "a@2/b/c": child a of the scene on the view's frame, then b of a shown on a's frame 2,
// then c of b on b's frame 1. A leading '!' marks a control that a player taps.
struct Step {
    std::string name;
    // A step written without '@' keeps this default, so "dust/hit1" asks for dust on its first
    // frame.
    int frame = 1;
};

// One table entry after parsing. The steps lead from a starting symbol or clip down to the named
// object. With no steps at all, follow and reach return their starting point.
struct Path {
    std::vector<Step> steps;
    bool tapped = false;
    // The entry as written, mark included, kept so that an overlap message can name the other
    // control.
    std::string text;
};

// Splits an entry at '/' and each piece at '@'. "!circle@2/hitf2" gives tapped = true and the
// steps {circle, 2} and {hitf2, 1}. A '!' counts only as the very first character, which is why
// under() moves it to the front of a joined path.
Path parse(const std::string& s) {
    Path p;
    p.text = s;
    std::string rest = s;
    if (!rest.empty() && rest[0] == '!') {
        p.tapped = true;
        rest = rest.substr(1);
    }
    std::stringstream ss(rest);
    std::string seg;
    while (std::getline(ss, seg, '/')) {
        Step st;
        auto at = seg.find('@');
        // Without an '@', find returns npos and substr(0, npos) takes the whole piece as the name.
        st.name = seg.substr(0, at);
        // The text after '@' has to start with a number, since std::stoi throws on anything else
        // and the test would end there.
        if (at != std::string::npos) st.frame = std::stoi(seg.substr(at + 1));
        p.steps.push_back(st);
    }
    return p;
}

// "hit1..20" -> hit1, hit2, ... hit20, each with the same prefix and suffix around the number
// A path inside a child: "!x" under "p" is "!p/x", "@2/x" under "p" is "p@2/x".
std::string under(const std::string& parent, const std::string& path) {
    // The mark is taken off before the join and put back in front of the parent. under("pan1_mc",
    // "!@2/thing20") gives "!pan1_mc@2/thing20", which puts the panel itself on frame 2, while
    // "!hita9" becomes "!pan1_mc/hita9".
    bool tap = path[0] == '!';
    std::string rest = tap ? path.substr(1) : path;
    return (tap ? "!" : "") + parent + (rest[0] == '@' ? "" : "/") + rest;
}

// Two controls in one clip on different frames of it are never shown together.
bool apart(const Path& a, const Path& b) {
    // Walks the part that both paths share. "circle/hitf1" and "circle@2/hitf2" agree on the name
    // circle but want frames 1 and 2, so they are apart. "draw1@2/thing12" and "draw2@2/thing18"
    // already differ in the first name: two separate clips can show at once, so those are not
    // apart.
    for (size_t i = 0; i < a.steps.size() && i < b.steps.size(); ++i) {
        if (a.steps[i].name != b.steps[i].name) return false;
        if (a.steps[i].frame != b.steps[i].frame) return true;
    }
    // Reached when one path leads to an ancestor of the other or both are the same. These do show
    // together, so an overlap between them counts.
    return false;
}

// Both ends are included: family("puza1/r", 1, 3) gives puza1/r1, puza1/r2 and puza1/r3. If from
// is greater than to, the list is empty.
std::vector<std::string> family(const std::string& head, int from, int to, const std::string& tail = "") {
    std::vector<std::string> out;
    for (int n = from; n <= to; ++n) out.push_back(head + std::to_string(n) + tail);
    return out;
}

// One labelled frame of a scene. checkNames looks up all the names on that frame, marked or not,
// while checkTaps taps only the marked ones. An empty list is valid: the view then still has to
// hold the names common to all views.
struct View {
    std::string label;
    int frame;
    std::vector<std::string> names;
};

// An expected frame count for the clip that a path leads to, starting from the frame of the given
// view. The same clip name may stand for different symbols in different views, so the view is part
// of the key.
struct Frames {
    std::string view;
    std::string path;
    int frames;
    bool exact;  // the count is the clip's own; otherwise the highest frame that is named
};

// A panel's names are relative to the panel; under() puts the panel's name in front before they
// are looked up or tapped.
struct Panel {
    std::string name;
    double x, y;  // where it opens
    std::vector<std::string> names;
};

// The expected layout of one level, shared by all the checks. Its name serves as the JSON file
// name, as the library key of the scene symbol and as the name from which the clip is made.
struct Level {
    std::string name;
    int frames;
    std::vector<View> views;
    std::vector<std::string> everyView;  // on every frame of the scene
    std::vector<std::string> strip;      // inside `inventory`
    // Names that must be absent from the strip. They sit one past the end of the numbered
    // families, so a strip with an extra member fails as well as one with a member missing.
    std::vector<std::string> notInStrip;
    std::vector<Panel> panels;
    std::vector<Frames> clipFrames;
};

// ---- static checks on the symbols ----

std::shared_ptr<const rt::Symbol> symbolOf(const rt::Library& lib, const rt::Placement& p) {
    // A symbol defined in the placement itself wins over the library name, which is looked up only
    // when there is no inline one.
    if (p.inlineSymbol) return p.inlineSymbol;
    return lib.get(p.symbol);
}

// The symbol reached by a path from the scene's frame, or null with a reason.
std::shared_ptr<const rt::Symbol> follow(const rt::Library& lib, const std::shared_ptr<const rt::Symbol>& scene,
                                         int frame, const Path& path, std::string& why) {
    auto sym = scene;
    // The frame on which the current symbol's children are looked up: the view's frame for the
    // scene, then the frame that each step asks for.
    int f = frame;
    for (auto& st : path.steps) {
        const rt::Placement* found = nullptr;
        // There is no break, so if several placements with this name are on the frame, the last
        // one in the list is taken.
        for (auto& c : sym->children)
            if (c.name == st.name && c.on(f)) found = &c;
        if (!found) {
            why = sym->name + " holds no " + st.name + " on its frame " + std::to_string(f);
            return nullptr;
        }
        sym = symbolOf(lib, *found);
        if (!sym) {
            why = st.name + " has no symbol";
            return nullptr;
        }
        // A path that asks for a frame past the clip's end fails even when nothing is looked up on
        // that frame. "draw4@3" is therefore a check that draw4 has at least three frames.
        if (st.frame > sym->frames) {
            why = st.name + " has " + std::to_string(sym->frames) + " frames, fewer than " + std::to_string(st.frame);
            return nullptr;
        }
        f = st.frame;
    }
    return sym;
}

// Each test gets a new fixture, and with it a runtime and library of its own. load() has to run
// first, because the checks read the library and the scene symbol it fills in.
class SceneLayout : public ::testing::Test {
protected:
    SceneLayout() {
        // Faults are only collected here; checkTaps looks at the list once it has gone through the
        // views and panels.
        r.onFault = [this](const std::string& m) { faults.push_back(m); };
    }

    // A failed ASSERT leaves only the helper it stands in, not the test that called it. That is
    // why the checks that use the scene symbol test it for null again before they read it.
    void load(const Level& lv) {
        ASSERT_NO_THROW(r.library.loadFile(std::string(GAME_LAYOUT_DIR) + "/" + lv.name + ".json"));
        scene = r.library.get(lv.name);
        ASSERT_NE(scene, nullptr) << lv.name;
    }

    void checkViews(const Level& lv) {
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->frames, lv.frames);
        std::map<std::string, int> want;
        for (auto& v : lv.views) want[v.label] = v.frame;
        // Compares the whole map, so an extra label in the layout fails just as a missing or
        // misplaced one does.
        EXPECT_EQ(scene->labels, want);
    }

    // Works on symbols alone through follow(), with no clip created. View names are looked up on
    // the view's own frame, the contents of the strip and the panels on frame 1 of the scene.
    void checkNames(const Level& lv) {
        ASSERT_NE(scene, nullptr);
        for (auto& v : lv.views) {
            std::vector<std::string> names = v.names;
            names.insert(names.end(), lv.everyView.begin(), lv.everyView.end());
            // A panel has to be placed on each view's frame, not just in the room, so its name
            // joins the list for every view.
            for (auto& p : lv.panels) names.push_back(p.name);
            for (auto& n : names) {
                std::string why;
                EXPECT_TRUE(follow(r.library, scene, v.frame, parse(n), why)) << v.label << " " << n << ": " << why;
            }
            std::string why;
            // Tested in both directions: the button has to be found on each close-up and has to be
            // missing on "bg1". The reason text is not used, since absence is a valid result here.
            bool back = follow(r.library, scene, v.frame, parse("backbtn"), why) != nullptr;
            EXPECT_EQ(back, v.label != "bg1") << v.label << ": the back button is on the close-ups only";
        }
        for (auto& n : lv.strip) {
            std::string why;
            EXPECT_TRUE(follow(r.library, scene, 1, parse("inventory/" + n), why)) << n << ": " << why;
        }
        for (auto& n : lv.notInStrip) {
            std::string why;
            EXPECT_FALSE(follow(r.library, scene, 1, parse("inventory/" + n), why)) << n;
        }
        for (auto& p : lv.panels)
            for (auto& n : p.names) {
                std::string why;
                EXPECT_TRUE(follow(r.library, scene, 1, parse(under(p.name, n)), why))
                    << p.name << " " << n << ": " << why;
            }
    }

    void checkFrames(const Level& lv) {
        ASSERT_NE(scene, nullptr);
        for (auto& c : lv.clipFrames) {
            auto view = scene->labels.find(c.view);
            // Has to stop the check, because view->second below would read past the end of the
            // map.
            ASSERT_NE(view, scene->labels.end()) << c.view;
            std::string why;
            auto sym = follow(r.library, scene, view->second, parse(c.path), why);
            ASSERT_TRUE(sym) << c.view << " " << c.path << ": " << why;
            // An exact entry fails on a clip that is too long as well as too short. The other kind
            // accepts extra frames, since the number is only the highest frame known to be used.
            if (c.exact) EXPECT_EQ(sym->frames, c.frames) << c.view << " " << c.path;
            else EXPECT_GE(sym->frames, c.frames) << c.view << " " << c.path;
        }
    }

    // ---- captions ----

    static std::vector<std::string> words(const std::string& s) {
        // Cuts text into lower-case runs of letters, digits and underscores: "Try pan1_mc, now"
        // gives try, pan1_mc and now. Keeping '_' inside a word lets an instance name such as
        // pan1_mc be matched whole.
        std::vector<std::string> out;
        std::string w;
        // The added space ends the last word, which would otherwise never be stored.
        for (char ch : s + " ") {
            // The character functions of the C library need a value in the unsigned char range; a
            // negative char would be undefined behaviour.
            unsigned char u = static_cast<unsigned char>(ch);
            if (std::isalnum(u) || ch == '_') {
                w += static_cast<char>(std::tolower(u));
            } else if (!w.empty()) {
                out.push_back(w);
                w.clear();
            }
        }
        return out;
    }

    // Expects a word already in lower case, as words() returns it. A word matches if it is one of
    // the heads followed by digits alone: "open2" and "s12" match, while "open", "a" and "spot1"
    // do not.
    static bool flagLike(const std::string& w) {
        for (const char* head : {"temp", "open", "pr", "a", "s", "p", "th", "count", "z", "bg"}) {
            std::string h = head;
            // The word must be longer than the head. Otherwise all_of would run over an empty
            // range and return true, and the plain words "a" and "open" would be refused.
            if (w.size() > h.size() && w.compare(0, h.size(), h) == 0 &&
                std::all_of(w.begin() + static_cast<long>(h.size()), w.end(), [](char c) { return std::isdigit(c); }))
                return true;
        }
        return w == "accvar" || w == "dummy" || w == "gamestart" || w == "panelvar1";
    }

    // Gathers the texts and the instance names from the whole library first and compares them
    // afterwards, because a caption in one symbol may show a name that is used in another.
    void checkCaptions() {
        std::set<std::string> names;
        std::vector<std::pair<std::string, std::string>> texts;  // symbol, caption or text
        std::function<void(const rt::Symbol&)> walk = [&](const rt::Symbol& s) {
            texts.push_back({s.name, s.look.caption});
            // A caption can also be set for single frames, so these looks are gathered next to the
            // symbol's own.
            for (auto& [f, l] : s.frameLooks) texts.push_back({s.name, l.caption});
            if (s.kind == "text") texts.push_back({s.name, s.text});
            for (auto& c : s.children) {
                if (!c.name.empty()) names.insert(c.name);
                // Inline symbols are reached through the placement that holds them, so their
                // captions and names are gathered by recursion.
                if (c.inlineSymbol) walk(*c.inlineSymbol);
            }
        };
        for (auto& [n, s] : r.library.all()) walk(*s);
        // Names are lowered to match what words() returns; a placement named "BG1" would be found
        // in the caption text "bg1".
        std::set<std::string> lowered;
        for (auto& n : names) {
            std::string l;
            for (char ch : n) l += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            lowered.insert(l);
        }
        for (auto& [sym, t] : texts) {
            EXPECT_EQ(t.find('['), std::string::npos) << sym << ": " << t;
            for (auto& w : words(t)) {
                // Whole words are compared, and ordinary words are not excused. Level 2 has a clip
                // named mirror, so a caption with the word "Mirror" fails, while "mirrored"
                // passes.
                EXPECT_FALSE(lowered.count(w)) << sym << " shows the name " << w << ": " << t;
                EXPECT_FALSE(flagLike(w)) << sym << " shows " << w << ": " << t;
            }
        }
    }

    // ---- taps through hit testing ----

    // Shows the objects of a path on their frames; the last one, or null with a reason.
    rt::ObjPtr reach(const rt::ClipPtr& from, const Path& p, std::string& why) {
        // Changes the live clips and does not put them back. After "!circle@3/hitf3" the circle
        // stays on frame 3 until a later path asks for another frame, so the order of a view's
        // list decides what is on show at each tap.
        rt::ObjPtr o = from;
        for (auto& st : p.steps) {
            auto next = o->find(st.name);
            if (!next) {
                why = "no " + st.name + " in " + o->path();
                return nullptr;
            }
            next->setVisible(true);
            // The frame is set before the next step is looked up, because that child may exist on
            // this frame only. Objects that are not clips have no frame to set, and a clip already
            // on the right frame is left alone.
            if (auto c = std::dynamic_pointer_cast<rt::Clip>(next); c && c->currentFrame() != st.frame)
                c->gotoAndStop(st.frame);
            o = next;
        }
        return o;
    }

    // A control already checked in the same call, with its bounds as they were at that moment.
    struct Tap {
        Path path;
        rt::Rect box;
    };

    // Each tapped control is what a tap at its centre reaches, and no two that show together
    // overlap.
    void tapAll(const rt::ClipPtr& from, const std::string& where, const std::vector<std::string>& names,
                const std::vector<rt::Rect>& keepOut) {
        // Each control is compared with those before it, so every pair is looked at once.
        std::vector<Tap> taps;
        for (auto& n : names) {
            Path p = parse(n);
            // Unmarked names are skipped before reach(), so they neither show an object nor move a
            // clip to another frame.
            if (!p.tapped) continue;
            std::string why;
            auto o = reach(from, p, why);
            // Ends this list only, since the object is needed for the rest of the loop body;
            // checkTaps goes on to the next view or panel.
            ASSERT_TRUE(o) << where << " " << n << ": " << why;
            rt::Rect b = o->stageBounds();
            ASSERT_FALSE(b.empty()) << where << " " << n;
            // The very same object has to come back. A parent, a child or something lying on top
            // of the control all count as failures, even if their bounds contain the point.
            auto hit = r.stage.hitTest(b.centre());
            EXPECT_EQ(hit.get(), o.get())
                << where << " " << n << ": a tap reaches " << (hit ? hit->path() : std::string("nothing"));
            // The edges are included: a control whose right side lies exactly at the stage width
            // still passes.
            EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= r.stage.width() && b.y + b.h <= r.stage.height())
                << where << " " << n << " leaves the stage";
            for (auto& k : keepOut) EXPECT_FALSE(b.overlaps(k)) << where << " " << n << " under something kept clear";
            // Earlier boxes stay in the list after their clip has changed frame. On "z4", hitf1
            // and hitf2 may therefore share a place, as apart() finds circle on frames 1 and 2.
            for (auto& t : taps)
                EXPECT_FALSE(b.overlaps(t.box) && !apart(p, t.path))
                    << where << " " << n << " overlaps " << t.path.text;
            taps.push_back({p, b});
        }
    }

    // What a view's code moves on entry, and the places that are then to be kept clear of taps.
    using Moves = std::function<std::vector<rt::Rect>(const rt::ClipPtr& scene, const std::string& view)>;

    // Plays through the level on one live scene clip: first the views in table order, then the
    // panels over "bg1". A state that one list leaves in a clip is not reset here, except as far
    // as changing the scene's frame does it.
    void checkTaps(const Level& lv, const Moves& moves = {}) {
        auto s = r.make<rt::Clip>(lv.name);
        ASSERT_TRUE(s);
        // The clip has to be on the stage, as both the stage bounds and the hit test work in stage
        // coordinates.
        r.stage.root()->addChild(s);
        // Covers x from 226 to 954 and y from 590 to 680 on the stage.
        const rt::Rect banner{226, 590, 728, 90};
        for (auto& v : lv.views) {
            SCOPED_TRACE(v.label);
            s->gotoAndStop(v.label);
            auto cover = s->find("wholepanel");
            ASSERT_TRUE(cover);
            // Done again after each change of view, before the first tap of that view is tested.
            cover->setVisible(false);  // the level start hides it
            auto strip = s->find("inventory"), prev = s->find("prev_inv"), next = s->find("next_inv");
            ASSERT_TRUE(strip && prev && next);
            // Starts with the area between the two arrows and grows by the first five slots. The
            // union is one rectangle, so the gaps between slots are kept clear too.
            rt::Rect column = prev->stageBounds().united(next->stageBounds());
            for (int k = 1; k <= 5; ++k) {
                auto slot = strip->find("pos" + std::to_string(k));
                ASSERT_TRUE(slot) << k;
                column = column.united(slot->stageBounds());
            }
            std::vector<rt::Rect> keepOut = {column, banner};
            // An empty std::function throws when called, and a level with nothing to move passes
            // none. The call comes before tapAll so that the taps meet the moved objects.
            if (moves)
                for (auto& k : moves(s, v.label)) keepOut.push_back(k);
            std::vector<std::string> names = v.names;
            // The button is not in the views' own lists. Adding it last means that it is compared
            // with all the other controls of the close-up.
            if (v.label != "bg1") names.push_back("!backbtn");
            tapAll(s, v.label, names, keepOut);
        }
        // each panel where it opens, over the room
        s->gotoAndStop("bg1");
        for (auto& p : lv.panels) {
            SCOPED_TRACE(p.name);
            auto panel = s->find(p.name);
            ASSERT_TRUE(panel);
            // Each panel is tested at its opening position, because bounds and hits depend on
            // where it stands. Only the banner is kept clear here; a panel may overlap the strip.
            panel->setPos(p.x, p.y);
            std::vector<std::string> names;
            for (auto& n : p.names) names.push_back(under(p.name, n));
            tapAll(s, p.name, names, {banner});
            // Moved away before the next panel is placed, so that two panels do not lie at the
            // opening position together.
            panel->setPos(633, 1265);
        }
        // The message is evaluated only on failure, and then the list has at least one entry for
        // front() to return.
        EXPECT_TRUE(faults.empty()) << faults.front();
    }

    rt::Runtime r;
    std::vector<std::string> faults;
    std::shared_ptr<const rt::Symbol> scene;
};

// Joins lists in order and keeps duplicates. It takes the first list by value, so the tables can
// chain temporaries without changing an operand.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Expects names without a mark. parse() removes a single '!', so a second one would stay in the
// name and the lookup would fail.
std::vector<std::string> tapped(const std::vector<std::string>& v) {
    std::vector<std::string> out;
    for (auto& s : v) out.push_back("!" + s);
    return out;
}

// ---- level 2 ----

const Level& level2() {
    // Built once, on the first call, and shared by reference by the tests of this level.
    static const Level lv = [] {
        Level l;
        l.name = "level2";
        l.frames = 28;
        // The number in a label is not its frame. Labels skip z12, z20, z25 and z28, so z11 is
        // frame 11 but z13 is frame 12, and z32 ends at frame 28. Each frame has one label, which
        // makes 28 views.
        l.views = {
            {"bg1", 1,
             tapped(family("hit", 1, 20)) +
                 std::vector<std::string>{"thing17",
                                          "thing10",
                                          "thing20",
                                          "thing19",
                                          "thing22",
                                          "thing23",
                                          "thing5",
                                          "draw4",
                                          "draw1",
                                          "draw5",
                                          "dust",
                                          "stone",
                                          "draw2",
                                          "box3",
                                          "circle",
                                          "mirror",
                                          "cave",
                                          "draw6",
                                          "box",
                                          "draw3",
                                          "pot",
                                          "circle/thing24",
                                          "circle@6/thing1",
                                          "draw2@2/thing18",
                                          "stone@2/thing4",
                                          "box3@6/thing16",
                                          "pot@19/thing15",
                                          "box@4/thing9",
                                          "draw4@3",
                                          "draw3@3",
                                          "draw5@3"} +
                 family("dust/hit", 1, 6)},
            {"z2", 2,
             std::vector<std::string>{"dust", "!dust@5/hita1", "stick", "stick/hit"} + family("dust/hit", 1, 6)},
            {"z3", 3, {}},
            {"z4",
             4,
             {"circle", "!circle/hitf1", "!circle@2/hitf2", "!circle@3/hitf3", "!circle@4/hitf4", "!circle/thing24",
              "circle@2/thing24", "circle@3/thing24", "circle@4/thing24", "circle@5/thing24", "!circle@5/thing1"}},
            {"z5", 5, {"!hits1", "mirror", "!mirror@3/hita2"}},
            {"z6", 6, {}},
            {"z7",
             7,
             {"!hita3", "!hitd1", "draw4", "draw4/fish", "draw4/fish/f1", "draw4/fish/f2", "draw4/fish/f3",
              "!draw4@2/thing8"}},
            {"z8", 8, std::vector<std::string>{"puza1"} + tapped(family("puza1/r", 1, 3))},
            {"z9", 9, {"!thing17", "!thing10", "!hits2", "cave", "!cave@6/hita4"}},
            {"z10", 10, {}},
            {"z11", 11, {"!hita5", "!hita6", "draw1", "draw2", "!draw1@2/thing12", "!draw2@2/thing18"}},
            {"z13", 12, std::vector<std::string>{"puzb1"} + tapped(family("puzb1/r", 1, 3))},
            {"z14", 13, {"pot", "!pot/hits10", "!pot@4/hits13", "!pot@4/thing21", "!pot@19/thing15"}},
            {"z15", 14, {"!thing23"}},
            {"z16", 15, {"!hita7", "stone", "!stone@2/thing4"}},
            {"z17", 16, {"!thing22"}},
            {"z18", 17, {"!hits8", "box3", "!box3@7/thing16"}},
            {"z19", 18, {"!thing5"}},
            {"z21", 19, {"!hits12", "draw6", "!draw6@2/hitd3", "!draw6@3/thing7"}},
            {"z22", 20, {"!hita8", "draw3", "!draw3@2/thing14"}},
            {"z23",
             21,
             {"!hita9", "!hitd2", "draw5", "draw5/tri", "draw5/tri/t1", "draw5/tri/t2", "draw5/tri/t3",
              "!draw5@2/thing3"}},
            {"z24", 22, {"!thing19"}},
            {"z26", 23, {"!thing20"}},
            {"z27", 24, std::vector<std::string>{"puzc1"} + tapped(family("puzc1/r", 1, 3))},
            {"z29", 25, {"!hita10", "box", "!box@2/st", "!box@3/thing9"}},
            {"z30", 26, {"puze1", "puze1/r1", "puze1/r2", "!puze1/r3", "!puze1/r4"}},
            {"z31", 27, std::vector<std::string>{"puzd1", "puzd1/puzzle"} + tapped(family("puzd1/puzzle/r", 1, 16))},
            {"z32", 28, {"!hita11", "door", "draw1", "draw2", "!draw1@2/thing12", "!draw2@2/thing18"}},
        };
        l.everyView = {"inventory", "next_inv", "prev_inv", "next_hit", "prev_hit", "wholepanel"};
        // The entry obj14@2 looks up no child; it makes sure that obj14 has a second frame, while
        // obj14/r1 to r4 are looked up on its first.
        l.strip =
            family("pos", 1, 30) + family("obj", 1, 25) + family("obj14/r", 1, 4) + std::vector<std::string>{"obj14@2"};
        l.notInStrip = {"obj26", "pos31"};
        // Within a panel, entries for one clip go up in frame order, so the clip is stepped
        // forward as the taps are tested. Unmarked entries such as r1 to r4 only have to exist.
        l.panels = {
            {"pan1_mc", 575.8, 317.2,
             std::vector<std::string>{"!close1_mc"} + tapped(family("hits", 3, 6)) + family("r", 1, 4)},
            {"pan2_mc",
             575.8,
             317.2,
             {"!close2_mc", "bottle", "!bottle/hity1", "!bottle@2/hits7", "!bottle@4/thing11"}},
            {"pan3_mc",
             575.8,
             317.2,
             {"!close3_mc", "bottle1", "!bottle1/hity2", "!bottle1@2/hits9", "!bottle1@7/thing2"}},
            {"pan4_mc",
             575.8,
             317.2,
             {"!close4_mc", "cap", "!cap/hity4", "!cap@5/thing6", "cap/loader_mc", "cap/stick1", "cap/stick1/hit",
              "cap/hit2", "cap/hit3", "cap/hit5", "cap@2/loader_mc", "cap@4/loader_mc", "cap@4/stick1", "cap@4/hit3"}},
            {"pan5_mc", 575.8, 317.2, {"!close5_mc", "plate", "!plate/hits18"}},
            {"pan6_mc",
             575.8,
             317.2,
             {"!close6_mc", "bag", "!bag/hity8", "!bag@2/hit8", "bag@2/bag1", "!bag@3/thing25"}},
        };
        // Room and close-up entries for one name are independent. "box" has exactly 3 frames on
        // "z29" but needs at least 4 on "bg1", so both can hold only if the two placements use
        // different symbols. The same goes for "circle", with exactly 5 on "z4" and at least 6 on
        // "bg1".
        l.clipFrames = {
            {"z2", "dust", 5, false},
            {"z4", "circle", 5, true},
            {"z5", "mirror", 3, false},
            {"z7", "draw4", 2, false},
            {"z7", "draw4/fish/f1", 3, false},
            {"z9", "cave", 6, false},
            {"z11", "draw1", 2, false},
            {"z11", "draw2", 2, false},
            {"z14", "pot", 19, true},
            {"z16", "stone", 2, false},
            {"z18", "box3", 7, false},
            {"z21", "draw6", 3, false},
            {"z22", "draw3", 2, false},
            {"z23", "draw5", 2, false},
            {"z23", "draw5/tri/t1", 3, false},
            {"z29", "box", 3, true},
            {"z32", "door", 2, false},
            {"z8", "puza1/r1", 3, true},
            {"z13", "puzb1/r3", 3, true},
            {"z27", "puzc1/r2", 3, true},
            {"z30", "puze1/r1", 4, true},
            {"z30", "puze1/r2", 4, true},
            {"z31", "puzd1/puzzle/r16", 16, true},
            {"bg1", "pot", 19, false},
            {"bg1", "circle", 6, false},
            {"bg1", "box", 4, false},
            {"bg1", "box3", 6, false},
            {"bg1", "dust", 5, false},
            {"bg1", "cave", 6, false},
            {"bg1", "mirror", 3, false},
            {"bg1", "draw6", 2, false},
            {"bg1", "draw1", 2, false},
            {"bg1", "inventory/obj14", 2, true},
            {"bg1", "inventory/obj4", 3, false},
            {"bg1", "inventory/obj23", 3, false},
            {"bg1", "inventory/obj24", 4, false},
            {"bg1", "inventory/obj15", 2, false},
            {"bg1", "inventory/obj8", 3, false},
            {"bg1", "pan1_mc", 2, false},
            {"bg1", "pan2_mc/bottle", 4, false},
            {"bg1", "pan3_mc/bottle1", 7, false},
            {"bg1", "pan4_mc/cap", 5, false},
            {"bg1", "pan4_mc/cap/loader_mc", 9, false},
            {"bg1", "pan5_mc/plate", 6, false},
            {"bg1", "pan6_mc/bag", 3, false},
        };
        return l;
    }();
    return lv;
}

TEST_F(SceneLayout, Level2ViewsAreTheFramesOfItsTable) {
    load(level2());
    checkViews(level2());
}

TEST_F(SceneLayout, Level2HoldsEveryNameOnItsFrames) {
    // Names and frame counts share one load, as both checks only read the symbols.
    load(level2());
    checkNames(level2());
    checkFrames(level2());
}

TEST_F(SceneLayout, Level2CaptionsAreForAPlayer) {
    // Only this level's file is loaded into the test's library, so the names of another level do
    // not restrict these captions.
    load(level2());
    checkCaptions();
}

TEST_F(SceneLayout, Level2ControlsAreReachedByATap) {
    load(level2());
    // No moves are passed, so only the strip column and the banner are kept clear in the views.
    checkTaps(level2());
}

// ---- level 3 ----

const Level& level3() {
    static const Level lv = [] {
        Level l;
        l.name = "level3";
        l.frames = 25;
        // Up to z11 a label's frame is its number plus one, as "bg1" takes frame 1. There is no
        // z12, so from z13 on the number and the frame agree: z11 is frame 12 and z13 is frame 13.
        l.views = {
            {"bg1", 1,
             tapped(family("hit", 1, 15)) +
                 std::vector<std::string>{"box1",           "boxa2",          "box3",
                                          "box4",           "box5",           "box6",
                                          "box7",           "candle",         "roll",
                                          "circle",         "ball",           "door",
                                          "thing1",         "thing13",        "thing18",
                                          "box1@2/thing12", "boxa2@2/thing3", "boxa2@2/thing5",
                                          "box6@10/thing2", "box7@4/thing14", "roll@13/thing17",
                                          "ball@5",         "circle@4",       "candle@3/thing19",
                                          "door@2"} +
                 family("circle/r", 1, 5) + family("circle/e", 1, 4)},
            {"z1", 2, {}},
            {"z2", 3, {"box1", "!hita1", "!box1@2/thing12"}},
            {"z3", 4, std::vector<std::string>{"puza"} + tapped(family("puza/r", 1, 3))},
            {"z4", 5,
             std::vector<std::string>{"box2", "!box2@2/thing3", "!box2@2/thing5"} + tapped(family("box2/r", 1, 4))},
            {"z5", 6, {"!thing18"}},
            {"z6", 7, {"box6", "!box6/hits1", "!box6@4/hits2", "!box6@6/hits3", "!box6@10/thing2"}},
            {"z7", 8, {"box7", "!hits4", "!box7@4/thing14"}},
            {"z8", 9, {"spider", "!spider/hits8", "spider@5/hits8"}},
            {"z9", 10, {}},
            {"z10", 11, {"!thing1"}},
            {"z11",
             12,
             {"roll", "!roll/hits5", "!roll@5/hit1", "!roll@7/hit2", "!roll@9/hit3", "!roll@10/hits6",
              "!roll@13/thing17"}},
            {"z13", 13, {"ball", "!ball/hits7", "!ball@5/hitt"}},
            {"z14", 14, {}},
            {"z15", 15, {"box3", "!hita2", "!thing13", "box3@2"}},
            {"z16", 16, std::vector<std::string>{"puzc"} + tapped(family("puzc/r", 1, 3))},
            {"z17", 17, {"box4", "!hita3", "box4@2"}},
            {"z18", 18, std::vector<std::string>{"puzd"} + tapped(family("puzd/r", 1, 3))},
            {"z19", 19,
             std::vector<std::string>{"circle", "!hita5", "!circle@4/hitas", "stick1"} +
                 tapped(family("circle/hits", 9, 13)) + family("circle/r", 1, 5) + family("circle/hit", 1, 4) +
                 family("circle@2/hit", 1, 4) + family("circle/e", 1, 4)},
            {"z20", 20, {"candle", "candle/r1hit", "candle@3/r1hit", "!candle@3/thing19", "stick"}},
            {"z21", 21, {}},
            {"z22", 22, {"box5", "!hita4", "box5@2"}},
            {"z23", 23, std::vector<std::string>{"puze"} + tapped(family("puze/r", 1, 3))},
            {"z24", 24, {}},
            {"z25", 25, {"door", "!door/hits14", "!door@6/hits15", "thing1", "thing18"}},
        };
        l.everyView = {"inventory", "next_inv", "prev_inv", "next_hit", "prev_hit", "wholepanel"};
        l.strip = family("pos", 1, 30) + family("obj", 1, 20) + std::vector<std::string>{"obj1@2", "obj12@2"};
        l.notInStrip = {"obj21", "pos31"};
        // "!@2/thing20" moves the panel itself to frame 2, so it stands after the controls that
        // are tested on frame 1. The second panel opens at a different place from the first.
        l.panels = {
            {"pan1_mc", 575.8, 317.2, {"!close1_mc", "!hita9", "!@2/thing20"}},
            {"pan2_mc", 596.55, 360, {"!close2_mc", "!hity1", "book", "book@2"}},
        };
        // "door" has exactly 18 frames in its close-up, while the room's copy needs only 2; the
        // two entries are checked separately.
        l.clipFrames = {
            {"z25", "door", 18, true},
            {"z11", "roll", 13, true},
            {"z19", "circle", 4, true},
            {"z19", "circle/e1", 3, true},
            {"z19", "circle/e4", 3, true},
            {"z6", "box6", 10, false},
            {"z13", "ball", 5, false},
            {"z8", "spider", 5, false},
            {"z7", "box7", 4, false},
            {"z20", "candle", 3, false},
            {"z2", "box1", 2, false},
            {"z4", "box2", 2, false},
            {"z15", "box3", 2, false},
            {"z17", "box4", 2, false},
            {"z22", "box5", 2, false},
            {"z4", "box2/r1", 4, true},
            {"z3", "puza/r2", 3, true},
            {"z16", "puzc/r3", 3, true},
            {"z18", "puzd/r1", 3, true},
            {"z23", "puze/r2", 3, true},
            {"bg1", "box6", 10, false},
            {"bg1", "roll", 13, false},
            {"bg1", "ball", 5, false},
            {"bg1", "circle", 4, false},
            {"bg1", "candle", 3, false},
            {"bg1", "door", 2, false},
            {"bg1", "box7", 4, false},
            {"bg1", "circle/e2", 3, true},
            {"bg1", "pan1_mc", 2, false},
            {"bg1", "pan2_mc/book", 2, false},
            {"bg1", "inventory/obj1", 2, false},
            {"bg1", "inventory/obj12", 2, false},
        };
        return l;
    }();
    return lv;
}

// Of the three boxes that the last three dial locks open, the one opened after the pentagram
// (the low box) must not hold the pentagram's five tokens; each group lies in one box.
TEST_F(SceneLayout, Level3BoxesHoldTheirItemsOnceOpen) {
    load(level3());
    ASSERT_NE(scene, nullptr);
    struct Box {
        const char* name;
        // Passed to follow() as a frame number, not looked up by label; 15, 17 and 22 are the
        // frames of z15, z17 and z22 in the table above.
        int view;  // frame of its close-up
    };
    std::map<int, std::string> boxOf;  // item -> the box that offers it
    // Tries each of the seven items in each of the three boxes, on the box's frame 2. Most of
    // these 21 lookups are expected to fail, so a miss just moves on and its reason is dropped.
    for (Box b : {Box{"box3", 15}, Box{"box4", 17}, Box{"box5", 22}})
        for (int n : {6, 7, 8, 9, 10, 11, 15}) {
            std::string why;
            if (!follow(r.library, scene, b.view, parse(std::string(b.name) + "@2/thing" + std::to_string(n)), why))
                continue;
            EXPECT_FALSE(boxOf.count(n)) << n << " in two boxes";
            boxOf[n] = b.name;
        }
    // Stops here if an item was found in no box. The lookups below use operator[], which would
    // otherwise add the missing item to the map and compare a made-up value.
    ASSERT_EQ(boxOf.size(), 7u);
    // Items 6 to 10 have to share one box, and it may not be box4. With the inequalities that
    // follow, items 11 and 15 each take one of the remaining boxes: if 6 to 10 are in box3, then
    // 11 and 15 divide box4 and box5 between them.
    for (int n = 7; n <= 10; ++n) EXPECT_EQ(boxOf[n], boxOf[6]) << n;
    EXPECT_NE(boxOf[6], "box4");
    EXPECT_NE(boxOf[11], boxOf[6]);
    EXPECT_NE(boxOf[15], boxOf[6]);
    EXPECT_NE(boxOf[15], boxOf[11]);
}

TEST_F(SceneLayout, Level3ViewsAreTheFramesOfItsTable) {
    load(level3());
    checkViews(level3());
}

TEST_F(SceneLayout, Level3HoldsEveryNameOnItsFrames) {
    load(level3());
    checkNames(level3());
    checkFrames(level3());
}

TEST_F(SceneLayout, Level3CaptionsAreForAPlayer) {
    load(level3());
    checkCaptions();
}

// The pentagram's touched points are moved out of the way on entry: where they go must not cover
// what is tapped there.
TEST_F(SceneLayout, Level3ControlsAreReachedByATap) {
    load(level3());
    // Runs once per view, after the scene is on that view's frame and before its controls are
    // tapped. For views other than z19 it adds nothing to the areas kept clear.
    checkTaps(level3(), [](const rt::ClipPtr& s, const std::string& view) {
        std::vector<rt::Rect> out;
        if (view != "z19") return out;
        auto circle = s->find("circle");
        // An ASSERT returns without a value and cannot be used in a lambda that returns a list, so
        // a failed EXPECT is followed by a plain return.
        EXPECT_TRUE(circle);
        if (!circle) return out;
        for (int k = 1; k <= 4; ++k) {
            auto spot = circle->find("hit" + std::to_string(k));
            EXPECT_TRUE(spot) << k;
            if (!spot) continue;
            // The position is in the circle's own coordinates, as the points are its children. The
            // bounds are read after the move, so it is the new place that is kept clear, in stage
            // coordinates like the other areas.
            spot->setPos(332.5, 64.85);
            out.push_back(spot->stageBounds());
        }
        return out;
    });
}

}  // namespace
