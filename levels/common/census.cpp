/*
 * Walks a level's tables, notes the names they use as one flat list of mentions, then checks that
 * list against the running scene and against the layout library. A mention carries the row text
 * current when it was made, so at() has to come before the calls it describes. The table walkers,
 * such as navigation() and strip(), go down through restore(), rules() and chain() to cond() and
 * acts(), which sort the names into kinds through flag(), path(), item() and the like. The checks
 * read the finished list and give back messages, an empty result meaning that nothing was found
 * lacking; problems() at the end runs the whole way from filling to checking.
 */
#include "levels/common/census.h"

#include <set>

#include "levels/common/selection.h"

namespace levels {

namespace {

// Neither symbol nor path: names noted with this base are looked for from the scene's own symbol.
const Base kScene{};

// A leading '/' means from the scene's top, so the base is left out. Otherwise base path "p1" with
// "close" gives "p1.close", and an empty path gives the base path itself. The result is for
// messages; the search in placed() joins the parts on its own.
std::string joined(const Base& base, const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    if (base.path.empty()) return path;
    return path.empty() ? base.path : base.path + "." + path;
}

// "a.b.key" gives "key"; a path with no dot comes back whole.
std::string lastPart(const std::string& path) {
    auto dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

// With k = 3, "panel{n}" gives "panel3". Only the first {n} is replaced, and a pattern without one
// comes back unchanged.
std::string named(const std::string& pattern, int k) {
    std::string out = pattern;
    if (auto at = out.find("{n}"); at != std::string::npos) out.replace(at, 3, std::to_string(k));
    return out;
}

}  // namespace

// ---- mentions ----

Mention& Census::add(Mention::Kind k, std::string name) {
    // The row text is copied in, so a later at() does not change mentions already made. The
    // reference returned is good until the next add(), as the vector may move its elements when it
    // grows: callers fill in the other fields at once.
    Mention m;
    m.kind = k;
    m.name = std::move(name);
    m.row = row_;
    mentions_.push_back(std::move(m));
    return mentions_.back();
}

void Census::flag(const FlagRef& f) {
    // A row without a flag passes an empty reference, so callers need not test for it.
    if (f.none()) return;
    Mention& m = add(Mention::Kind::Flag, f.family);
    m.lo = m.hi = f.n;
}

// The whole range is one mention, opened up number by number in flagsAndCounters(). A lo of 0
// stands for the bare name there, so a numbered range has to start at 1 or more.
void Census::flags(const std::string& family, int lo, int hi) {
    if (family.empty()) return;
    Mention& m = add(Mention::Kind::Flag, family);
    m.lo = lo;
    m.hi = hi;
}

void Census::view(const std::string& label) {
    if (!label.empty()) add(Mention::Kind::View, label);
}

// Unlike view() and pickup(), this keeps an empty name, which would then be looked up as an
// operation; callers with an optional one test it first.
void Census::op(const std::string& name) { add(Mention::Kind::Op, name); }

void Census::counter(const std::string& name) { add(Mention::Kind::Counter, name); }

// An item has no name here: its number travels in lo.
void Census::item(int n) { add(Mention::Kind::Item, {}).lo = n; }

void Census::pickup(const std::string& name) {
    if (!name.empty()) add(Mention::Kind::Pickup, name);
}

// An empty path stands for the base itself. The frame is where the path's first name has to be
// placed, 0 for any frame; `to` goes into lo and is the least number of frames the clip reached
// must have, 0 asking only that it is there.
void Census::path(const Base& base, int frame, const std::string& path, bool tapped, int to) {
    Mention& m = add(Mention::Kind::Path, path);
    m.base = base;
    m.frame = frame;
    m.tapped = tapped;
    m.lo = to;
}

// No frame is set, so the clip may be placed on any frame of its parent; what counts is that it
// has at least `to` frames itself.
void Census::frameOf(const Base& base, const std::string& path, int to) {
    Mention& m = add(Mention::Kind::Path, path);
    m.base = base;
    m.lo = to;
}

// The view's label is kept rather than a frame number, since the layout that turns one into the
// other is known only in lacksInLayout().
void Census::onView(const std::string& view, const std::string& path, bool tapped, int to) {
    Mention& m = add(Mention::Kind::Path, path);
    m.view = view;
    m.tapped = tapped;
    m.lo = to;
}

void Census::symbol(const std::string& name) { add(Mention::Kind::Symbol, name); }

// An empty reason means no problem, so the result of a check() can be passed straight in.
void Census::problem(const std::string& why) {
    if (!why.empty()) problems_.push_back(row_ + ": " + why);
}

// ---- the vocabulary ----

void Census::cond(const Cond& c, const Base& base) {
    // Each term is noted whether or not it could hold in play: the census asks what is named, not
    // what is true.
    for (const Term& t : c.all) {
        switch (t.kind) {
            case Term::Kind::Flag:
                // A term with lo 0 names an unnumbered flag. A hi of 0 means a single number: lo
                // 4, hi 0 notes 4 to 4, while lo 4, hi 6 notes 4 to 6.
                if (t.lo == 0) flag(FlagRef(t.name));
                else flags(t.name, t.lo, t.hi ? t.hi : t.lo);
                break;
            case Term::Kind::Counter: counter(t.name); break;
            case Term::Kind::View:
                view(t.name);
                // The second label is optional; view() drops it when empty.
                view(t.to);
                break;
            case Term::Kind::Frame:
            case Term::Kind::Playing: path(base, 0, t.name); break;
            case Term::Kind::Held:
            case Term::Kind::Selected: item(t.lo); break;
            case Term::Kind::Panel: break;
        }
    }
}

// Paths are taken from `base`, so the caller has to pass the clip that the acts run on. An act
// without a path notes none through onPath, while Go and Play note the base itself.
void Census::acts(std::span<const Act> acts, const Base& base) {
    for (const Act& a : acts) {
        auto onPath = [&](bool tapped = false) {
            if (!a.path.empty()) path(base, 0, a.path, tapped);
        };
        switch (a.kind) {
            case Act::Kind::Set:
            case Act::Kind::Clear: flag(a.flag); break;
            case Act::Kind::Add: counter(a.name); break;
            case Act::Kind::Go:
            case Act::Kind::Play:
                // An act on an item moves the item's own clip, so its number is checked instead of
                // a path. Otherwise a.n is the frame gone to: going to frame 12 asks for a clip
                // with at least 12 frames.
                if (a.item) item(a.item);
                else frameOf(base, a.path, a.n);
                break;
            case Act::Kind::Show:
            case Act::Kind::Hide:
                if (a.item) item(a.item);
                else onPath();
                break;
            case Act::Kind::Unmark: item(a.item); break;
            case Act::Kind::Offer:
                onPath(true);
                // The clip's own name, without its parents, is what the strip has to know as a
                // pick-up: offering "box.key" notes "key".
                pickup(lastPart(a.path));
                break;
            case Act::Kind::Store:
                item(a.item);
                flag(a.flag);
                break;
            case Act::Kind::Alpha:
            case Act::Kind::Stop:
            case Act::Kind::PlayOn:
            case Act::Kind::Next:
            case Act::Kind::Inert:
            case Act::Kind::Tween:
            case Act::Kind::Unwire: onPath(); break;
            case Act::Kind::Jump: view(a.name); break;
            case Act::Kind::Op:
                op(a.name);
                // These two operations take an item number in n; for other operations n is not
                // read as one.
                if (a.name == "removeItem" || a.name == "clearHeld") item(a.n);
                break;
            case Act::Kind::Wire:
                // Wiring without an event is for a press, so the clip counts as tapped; with an
                // event it does not. The wired chain keeps the base of the act, not the clip
                // wired.
                onPath(!a.event);
                if (a.chain) chain(*a.chain, base);
                break;
            case Act::Kind::Run:
                if (a.path.empty()) {
                    if (a.chain) chain(*a.chain, base);
                    break;
                }
                // a chain run for another clip: its paths start there
                onPath();
                // From base path "a" a run for "b" walks the chain with base "a.b". When the base
                // is a symbol the path is noted and the chain is not walked.
                if (a.chain && base.symbol.empty())
                    chain(*a.chain, {.path = base.path.empty() ? a.path : base.path + "." + a.path});
                break;
            case Act::Kind::Ad:
            case Act::Kind::Lock:
            case Act::Kind::Unlock:
            case Act::Kind::HideOptions:
            case Act::Kind::Record:
            case Act::Kind::Score:
            case Act::Kind::Screen: break;
        }
    }
}

// Steps share one base: a chain does not move to another clip from step to step.
void Census::chain(const Chain& c, const Base& base) {
    for (const Step& s : c) {
        cond(s.when, base);
        acts(s.acts, base);
    }
}

void Census::rules(std::span<const Rule> rules, const Base& base) {
    for (const Rule& r : rules) {
        cond(r.when, base);
        acts(r.acts, base);
    }
}

void Census::restore(std::span<const Restore> rows, const Base& base, int frame, const std::string& onViewLabel) {
    for (const Restore& r : rows) {
        cond(r.when, base);
        // This local `at` hides the member of that name: it notes a path and leaves the row text
        // as the caller set it.
        auto at = [&](bool tapped, int to = 0) {
            if (r.path.empty() && !to && !tapped) return;  // a clip's own tapped row names the clip itself
            // The view's frame applies only to names placed directly in the scene. A path inside a
            // symbol or a panel, or one from the top, goes with the frame given instead.
            if (!onViewLabel.empty() && base.symbol.empty() && base.path.empty() && r.path.front() != '/')
                onView(onViewLabel, r.path, tapped, to);
            else path(base, frame, r.path, tapped, to);
        };
        switch (r.kind) {
            case Restore::Kind::Pickup:
                // A pick-up has to be both a clip in the layout and an item of the strip, so it
                // makes two mentions. An empty path notes the clip itself and no pick-up.
                at(true);
                pickup(lastPart(r.path));
                break;
            case Restore::Kind::Copy:
                at(false);
                pickup(lastPart(r.path));
                break;
            case Restore::Kind::Piece:
            case Restore::Kind::UseTarget: at(true); break;
            // The frame restored is also the least number of frames the clip must have.
            case Restore::Kind::Frame: at(false, r.frame); break;
            case Restore::Kind::Hide:
            case Restore::Kind::Show:
            case Restore::Kind::Place:
            case Restore::Kind::Alpha: at(false); break;
            case Restore::Kind::Set: flag(r.flag); break;
            case Restore::Kind::Op: op(r.path); break;
        }
    }
}

// ---- the core's rows ----

void Census::clip(const ClipDef& c) {
    // Paths in a clip's rows start at its symbol, wherever the scene places it, so one check
    // serves all its placements.
    Base base{.symbol = c.symbol};
    at("clip " + c.symbol);
    symbol(c.symbol);
    for (const FrameStep& fs : c.frames) {
        at("clip " + c.symbol + " frame " + std::to_string(fs.frame));
        // An empty path means the clip itself: a step on frame 20 needs a symbol of at least 20
        // frames.
        frameOf(base, "", fs.frame);
        // Restored names have to be placed on this very frame. The chain below gets no frame, as
        // its steps may name what another frame holds.
        restore(fs.restore, base, fs.frame);
        chain(fs.chain, base);
    }
    for (const PressArea& a : c.areas) {
        at("clip " + c.symbol + " press area " + (a.area.empty() ? "(itself)" : a.area));
        // Frame 0 ties the area to no frame; otherwise the clip has to reach that frame and the
        // area has to be placed on it.
        if (a.frame) frameOf(base, "", a.frame);
        path(base, a.frame, a.area, true);  // no area: the clip itself
        if (a.item) item(a.item);
        cond(a.gate, base);
        cond(a.done, base);
        chain(a.chain, base);
    }
}

void Census::clips(const ClipBook& book) {
    for (const ClipDef& c : book.clips) clip(c);
}

void Census::views(const std::vector<ViewDef>& views, const std::string& back) {
    for (const ViewDef& v : views) {
        at("view " + v.label);
        view(v.label);
        view(v.parent);
        // The back button is one name shared by the close-ups, so it is looked for on the frame of
        // each of them.
        if (!back.empty() && v.kind == ViewKind::CloseUp) onView(v.label, back, true);
    }
}

void Census::navigation(const NavTables& t) {
    for (const RoomDef& r : t.rooms) {
        at("room " + r.label);
        view(r.label);
    }
    for (const NavRow& n : t.nav) {
        at("hotspot " + t.hotspotPrefix + std::to_string(n.hit) + " of " + n.room);
        view(n.room);
        // The hotspot's name is built as prefix and number: prefix "hit" with number 4 would be
        // "hit4" on the room's frame.
        onView(n.room, t.hotspotPrefix + std::to_string(n.hit), true);
        cond(n.wired, kScene);
        cond(n.cond, kScene);
        view(n.opens);
        for (const NavWire& w : n.wires) {
            // These are looked for on the view that the hotspot opens, not in the room where it
            // lies.
            onView(n.opens, w.name, true);
            cond(w.when, kScene);
        }
    }
    for (const ActionRow& a : t.actions) {
        at("action hotspot " + a.name + " of " + a.view);
        view(a.view);
        onView(a.view, a.name, true);
        cond(a.cond, kScene);
        cond(a.hiddenWhile, kScene);
        view(a.opens);
        view(a.back);
        acts(a.acts, kScene);
    }
    for (const ArrowRow& a : t.arrows) {
        at("arrow " + a.name + " of " + a.room);
        view(a.room);
        view(a.to);
        onView(a.room, a.name, true);
        cond(a.wired, kScene);
    }
}

void Census::viewRestore(std::span<const ViewRestore> rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const ViewRestore& v = rows[i];
        // The label counts rows from 1 and shows the path, or the flag for a row without one, so
        // that a message can be traced to its row.
        at("restore row " + std::to_string(i + 1) + " of " + v.view + " (" +
           (v.r.path.empty() ? v.r.flag.text() : v.r.path) + ")");
        view(v.view);
        // Rows go in one at a time, as a span of one, because each has its own view and row text.
        restore(std::span<const Restore>(&v.r, 1), kScene, 0, v.view);
    }
}

void Census::uses(std::span<const UseRule> rules) {
    for (const UseRule& r : rules) {
        at("use rule of item " + std::to_string(r.item) + " on target " + std::to_string(r.target));
        item(r.item);
        cond(r.guard, kScene);
        // The flag is optional; flag() skips an empty reference.
        flag(r.once);
        acts(r.effects, kScene);
    }
}

void Census::panels(std::span<const PanelRow> rows, const PanelParams& p) {
    at("item panels");
    flag(p.openFlag);
    if (!p.cover.empty()) path(kScene, 0, p.cover);
    if (!p.placeMarker.empty()) path(kScene, 0, p.placeMarker);
    for (const PanelRow& r : rows) {
        // A name given in the row wins over the pattern; the close button below follows the same
        // rule.
        std::string pn = r.name.empty() ? named(p.panel, r.panel) : r.name;
        at("panel " + std::to_string(r.panel));
        Base panel{.path = pn};
        path(kScene, 0, pn);
        path(panel, 0, r.closeName.empty() ? named(p.close, r.panel) : r.closeName, true);
        item(r.item);
        if (!r.inner.empty()) path(panel, 0, r.inner, true);
        // Presses start from the inner clip when there is one: panel "p3" with inner "lid" gives
        // base "p3.lid".
        Base inner{.path = r.inner.empty() ? pn : pn + "." + r.inner};
        cond(r.done, kScene);
        chain(r.press, inner);
        for (auto& [frame, when] : r.iconFrames) cond(when, kScene);
        cond(r.removeWhen, kScene);
        rules(r.close, kScene);
        // Tested here because op() would note an empty name.
        if (!r.onClose.empty()) op(r.onClose);
        if (!r.onOpen.empty()) op(r.onOpen);
        restore(r.restore, panel, 0);
    }
}

void Census::strip(const StripParams& p) {
    at("strip " + p.strip);
    problem(p.check());
    Base strip{.path = p.strip};
    path(kScene, 0, p.strip);
    // Slots are numbered from 1 to p.slots, both ends included, and have to lie inside the strip.
    for (int k = 1; k <= p.slots; ++k) path(strip, 0, p.slotPrefix + std::to_string(k));
    for (auto& [lo, hi] : p.items) {
        // Both ends of an item range count: 3 to 5 notes the taken flags 3, 4 and 5 and an icon
        // for each.
        flags(p.takenFamily, lo, hi);
        for (int n = lo; n <= hi; ++n) path(strip, 0, p.iconPrefix + std::to_string(n));
    }
    for (const std::string& b : {p.next, p.prev, p.nextBlock, p.prevBlock})
        if (!b.empty()) path(kScene, 0, b);
    for (const CounterItem& c : p.counters) {
        at("counter item " + std::to_string(c.item));
        item(c.item);
        counter(c.counter);
        for (const FlagRef& f : c.pieces) flag(f);
        // The label lies in the scene, the icon's text below inside the strip. Without a labelText
        // the label clip itself is what has to be there.
        if (!c.label.empty()) path(kScene, 0, c.label + (c.labelText.empty() ? "" : "." + c.labelText));
        if (!c.iconText.empty()) path(strip, 0, p.iconPrefix + std::to_string(c.item) + "." + c.iconText);
    }
    for (const TakenRule& r : p.taken) {
        at("taken rule of item " + std::to_string(r.item));
        // Item 0 stands for a rule tied to no single item.
        if (r.item) item(r.item);
        cond(r.when, kScene);
        acts(r.acts, kScene);
    }
    if (!p.afterPlacing.empty()) {
        // Set again, since the loops above have left the text of their last row.
        at("strip " + p.strip);
        op(p.afterPlacing);
    }
}

void Census::rewards(std::span<const BackReward> rewards) {
    for (const BackReward& r : rewards) {
        at("back reward of item " + std::to_string(r.item));
        cond(r.when, kScene);
        item(r.item);
        flag(r.once);
    }
}

void Census::ruleOps(std::span<const RuleOp> ops) {
    for (const RuleOp& o : ops) {
        at("operation " + o.name);
        rules(o.rules, kScene);
    }
}

void Census::removals(std::span<const RemovalRow> rows, const std::string& family) {
    for (const RemovalRow& r : rows) {
        at("removal of item " + std::to_string(r.item));
        item(r.item);
        // A request of 0 is an empty place in the row; passed on, it would be checked as the
        // family's bare name.
        for (int k : r.requests)
            if (k) flags(family, k, k);
        flag(r.also);
    }
}

void Census::zoom(const ZoomParams& p) {
    at("the zoom views");
    problem(p.check());
    // Of the three, only the back button is noted as tapped.
    for (const std::string& name : {p.picture, p.back, p.blocker})
        if (!name.empty()) path({}, 0, name, name == p.back);
    for (int n = 1; n <= p.hotspots; ++n) path({}, 0, p.hotspotPrefix + std::to_string(n), true);
    auto hotspot = [&](int n) {
        // Numbers run from 1 to p.hotspots. The paths of those are already noted above, so a row
        // outside the range is recorded as a problem rather than as one more path.
        if (n < 1 || n > p.hotspots) problem("no hotspot " + p.hotspotPrefix + std::to_string(n));
    };
    for (const ZoomRow& r : p.rows) {
        at("zoom row of " + p.hotspotPrefix + std::to_string(r.hit));
        hotspot(r.hit);
        cond(r.when, {});
        acts(r.press, {});
    }
    at("after every zoom out");
    rules(p.afterOut, {});
    if (p.locked) {
        at("locked zoom out " + p.locked->op);
        acts(p.locked->acts, {});
    }
    if (p.onto) {
        at("zoom onto " + p.onto->op);
        hotspot(p.onto->hit);
    }
}

// ---- checks ----

namespace {

// Number 0 means an unnumbered flag: "door" with 0 stays "door", with 2 it gives "door2".
std::string flagText(const Mention& m, int n) { return n ? m.name + std::to_string(n) : m.name; }

void flagsAndCounters(const Census& c, const LevelScene& scene, std::vector<std::string>& out) {
    std::set<std::string> seen;
    auto once = [&](const std::string& s) {
        // The row is part of the text, so a flag missing in two rows is told twice, but once for
        // each row.
        if (seen.insert(s).second) out.push_back(s);
    };
    for (const Mention& m : c.mentions()) {
        if (m.kind == Mention::Kind::Flag) {
            if (m.lo == 0) {
                if (!scene.hasFlag(FlagRef(m.name))) once(m.row + ": flag " + m.name + " is not declared");
                continue;
            }
            // The range is tried number by number, so 2 to 4 with only 3 declared gives two
            // messages, for 2 and 4.
            for (int n = m.lo; n <= m.hi; ++n)
                if (!scene.hasFlag(m.name, n)) once(m.row + ": flag " + flagText(m, n) + " is not declared");
        } else if (m.kind == Mention::Kind::Counter && !scene.hasCounter(m.name)) {
            once(m.row + ": counter " + m.name + " is not declared");
        }
    }
}

}  // namespace

// Flags and counters alone: problems noted while the census was filled are left to lacksInScene().
std::vector<std::string> undeclared(const Census& c, const LevelScene& scene) {
    std::vector<std::string> out;
    flagsAndCounters(c, scene, out);
    return out;
}

std::vector<std::string> lacksInScene(const Census& c, const LevelScene& scene) {
    // Starts from what the walkers noted themselves, so those messages come first.
    std::vector<std::string> out = c.problems();
    flagsAndCounters(c, scene, out);
    // May be null. Item and pick-up mentions are then reported, as there is nothing that could
    // hold them.
    const Strip* strip = scene.parts().strip;
    for (const Mention& m : c.mentions()) {
        switch (m.kind) {
            case Mention::Kind::View:
                if (!scene.frameOf(m.name)) out.push_back(m.row + ": no view '" + m.name + "'");
                break;
            case Mention::Kind::Op:
                if (!scene.hasOp(m.name)) out.push_back(m.row + ": no operation '" + m.name + "'");
                break;
            case Mention::Kind::Item:
                if (!strip || !strip->isItem(m.lo)) out.push_back(m.row + ": no item " + std::to_string(m.lo));
                break;
            case Mention::Kind::Pickup: {
                if (!strip) {
                    out.push_back(m.row + ": a pick-up '" + m.name + "' with no strip");
                    break;
                }
                if (!strip->itemOfPickup(m.name))
                    out.push_back(m.row + ": '" + m.name + "' names no item of the strip");
                break;
            }
            default: break;
        }
    }
    return out;
}

namespace {

// "a.b" gives "a" and "b". An empty path gives no parts, which reach() takes as the starting
// symbol itself.
std::vector<std::string> parts(const std::string& path) {
    std::vector<std::string> out;
    size_t a = 0;
    while (a < path.size()) {
        size_t b = path.find('.', a);
        out.push_back(path.substr(a, b == std::string::npos ? std::string::npos : b - a));
        if (b == std::string::npos) break;
        a = b + 1;
    }
    return out;
}

// The symbol that parts[i..] reach from `sym` (the first of them on frame `on`, 0 any), with at
// least `frames` frames, trying every placement of a name (one name may stand for other clips on
// other frames); nullptr with the reason of the last miss.
const rt::Symbol* reach(const rt::Library& lib, const rt::Symbol& sym, const std::vector<std::string>& ps, size_t i,
                        int on, int frames, std::string& why) {
    // The frame count is asked of the last symbol only, not of those passed on the way.
    if (i == ps.size()) {
        if (sym.frames >= frames) return &sym;
        why = sym.name + " has " + std::to_string(sym.frames) + " frames, not " + std::to_string(frames);
        return nullptr;
    }
    const std::string& part = ps[i];
    // Whatever follows "^" is accepted unchecked, the frame count included.
    if (part == "^") return &sym;  // what holds it is the running game's, not the layout's to say
    bool any = false;
    for (const rt::Placement& p : sym.children) {
        // With `on` 3, a placement of the right name that is absent from frame 3 does not count;
        // with 0, the name alone decides.
        if (p.name != part || (on && !p.on(on))) continue;
        any = true;
        // A placement may carry its own symbol; otherwise the library is asked by name.
        const rt::Symbol* child = p.inlineSymbol ? p.inlineSymbol.get() : lib.get(p.symbol).get();
        if (!child) {
            why = part + " of " + sym.name + " has no symbol " + p.symbol;
            continue;
        }
        // Deeper names may be on any frame, since the frame asked for belongs to the first symbol.
        // A miss goes on to the next placement of the same name.
        if (auto found = reach(lib, *child, ps, i + 1, 0, frames, why)) return found;
    }
    // When some placement had the name, the reason from further down is kept, as it says more.
    if (!any) why = sym.name + " places no " + part + (on ? " on its frame " + std::to_string(on) : std::string{});
    return nullptr;
}

}  // namespace

// Gives the symbol found, or nullptr with the reason in `why`, which may be null and is not
// written on success.
const rt::Symbol* placed(const rt::Library& lib, const std::string& scene, const Base& base, int frame,
                         const std::string& path, int frames, std::string* why) {
    std::string reason;
    auto done = [&](const rt::Symbol* s) {
        if (!s && why) *why = reason;
        return s;
    };
    auto sceneSym = lib.get(scene);
    if (!sceneSym) {
        reason = "no scene symbol " + scene;
        return done(nullptr);
    }
    // Counted from the scene's top, so the base and the frame are both ignored.
    if (!path.empty() && path.front() == '/')
        return done(reach(lib, *sceneSym, parts(path.substr(1)), 0, 0, frames, reason));
    const rt::Symbol* from = sceneSym.get();
    if (!base.symbol.empty()) {
        from = lib.get(base.symbol).get();
        if (!from) {
            reason = "no symbol " + base.symbol;
            return done(nullptr);
        }
    }
    // Base and path are searched as one list of parts, so a base name that stands for several
    // clips passes if one of them holds the path. The frame is not used here.
    if (!base.path.empty()) {
        // the path from every placement the base may be
        std::vector<std::string> ps = parts(base.path);
        for (const std::string& p : parts(path)) ps.push_back(p);
        return done(reach(lib, *from, ps, 0, 0, frames, reason));
    }
    return done(reach(lib, *from, parts(path), 0, frame, frames, reason));
}

std::vector<std::string> lacksInLayout(const Census& c, const rt::Library& lib, const std::string& scene) {
    std::vector<std::string> out;
    auto sceneSym = lib.get(scene);
    for (const Mention& m : c.mentions()) {
        if (m.kind == Mention::Kind::Symbol) {
            if (!lib.has(m.name)) out.push_back(m.row + ": the layout has no symbol " + m.name);
            continue;
        }
        if (m.kind != Mention::Kind::Path) continue;
        int frame = m.frame;
        if (!m.view.empty()) {
            // The label decides the frame. A label not found is reported and skipped, as a frame
            // of 0 would let the name pass on any view.
            frame = 0;
            if (sceneSym)
                if (auto it = sceneSym->labels.find(m.view); it != sceneSym->labels.end()) frame = it->second;
            if (!frame) {
                out.push_back(m.row + ": no view '" + m.view + "' for " + m.name);
                continue;
            }
        }
        std::string why;
        std::string what = joined(m.base, m.name);
        // An empty path on an empty base means the starting symbol, so the message names that.
        if (what.empty()) what = m.base.symbol.empty() ? scene : m.base.symbol;
        // For a path, lo is the least number of frames, not a flag number.
        if (!placed(lib, scene, m.base, frame, m.name, m.lo, &why))
            out.push_back(m.row + ": no " + what + " (" + why + ")");
    }
    return out;
}

std::vector<std::string> problems(const LevelScene& scene, const rt::Library& lib) {
    Census c;
    scene.census(c);
    std::vector<std::string> out = lacksInScene(c, scene);
    // The scene's name is also the name of its symbol in the layout.
    for (auto& why : lacksInLayout(c, lib, scene.name())) out.push_back(why);
    // An empty census would pass both checks with nothing tried, so it counts as a problem itself.
    if (c.mentions().empty()) out.push_back(scene.name() + " names nothing");
    return out;
}

}  // namespace levels
