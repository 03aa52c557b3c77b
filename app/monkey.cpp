/*
 * Plays the game at random from a seed and stops at the first broken rule. Each round returns to
 * the starting screen if the game has left it, performs one action, checks the state, lets some
 * time pass and checks again. Actions are written down as script lines with the same rounded
 * numbers that were used, so the tail of a report can be replayed. One generator makes the choices
 * and another feeds the game's own draws, so adding, removing or reordering a draw changes what a
 * given seed does.
 */
#include "app/monkey.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

#include "levels/common/scene.h"
#include "levels/common/strip.h"
#include "nature/randomNumber.h"

namespace play {

// The monkey's own draws, from a generator a seed fixes, so a seed makes the same run everywhere.
struct Monkey::Dice {
    nature::SplitMix64 gen;
    uint64_t next() { return gen.next(); }
    double unit() { return gen.unit(); }
    // The remainder gives 0 to n - 1, and an empty range gives 0 without using up a draw.
    int below(int n) { return n > 0 ? static_cast<int>(next() % static_cast<uint64_t>(n)) : 0; }
    size_t below(size_t n) { return n > 0 ? static_cast<size_t>(next() % n) : 0; }
    double between(double a, double b) { return a + (b - a) * unit(); }
    // Takes one element of a non-empty pool out, at random.
    template <class T>
    T takeOut(std::vector<T>& pool) {
        // The last element fills the gap, which is quick but changes the order of the pool. An
        // empty pool would be indexed out of range, so callers test for that first.
        size_t i = below(pool.size());
        T v = std::move(pool[i]);
        pool[i] = std::move(pool.back());
        pool.pop_back();
        return v;
    }
};

namespace {
std::string fixed(double v, int places) {
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", places, v);
    return b;
}

// A number as the script line prints it, so a replay of the line does the same.
double rounded(double v, int places) { return std::stod(fixed(v, places)); }

// The match must begin at a name boundary: "gate.key" ends with "key" and with "gate.key", but not
// with "ey".
bool endsWithName(const std::string& path, const std::string& ending) {
    if (ending.size() > path.size()) return false;
    size_t at = path.size() - ending.size();
    return path.compare(at, ending.size(), ending) == 0 && (at == 0 || path[at - 1] == '.');
}

// Click-like listeners make a thing pressable. Hover listeners count just when the caller is
// choosing where to move the pointer.
bool pressable(const rt::DisplayObject& o, bool hover) {
    if (o.buttonMode()) return true;
    for (rt::Ev e : {rt::Ev::Down, rt::Ev::Up, rt::Ev::Click})
        if (o.hasListeners(e)) return true;
    if (hover)
        for (rt::Ev e : {rt::Ev::Over, rt::Ev::Out, rt::Ev::Move})
            if (o.hasListeners(e)) return true;
    return false;
}

// Parents are listed before their children, and a hidden object removes its whole subtree. An
// unnamed object is left out, but its children are still visited.
void shownNamed(const rt::ObjPtr& o, bool hover, bool onlyPressable, std::vector<rt::ObjPtr>& out) {
    if (!o->visible()) return;
    if (!o->name().empty() && (!onlyPressable || pressable(*o, hover))) out.push_back(o);
    for (auto& c : o->children()) shownNamed(c, hover, onlyPressable, out);
}
}  // namespace

// Returns the first broken rule as text, or an empty string. Held items must fill the slots from
// the first without a gap and without repeats. Items held without a visible icon are no error
// here; they go to hiddenHeld for the caller to time.
std::string stripProblem(const nlohmann::json& strip, std::vector<int>* hiddenHeld) {
    const auto& slots = strip.at("slots");
    const auto& taken = strip.at("taken");
    std::set<int> icons;
    for (auto& n : strip.at("icons")) icons.insert(n.get<int>());
    int inPanel = strip.value("panelItem", 0), dragged = strip.value("dragItem", 0);
    std::map<int, size_t> where;
    // Numbered from 1, with 0 for none so far. Empty slots at the end are fine: items 5, 0, 7 fail
    // with slot 2 empty before slot 3, while 5, 7, 0 pass.
    size_t firstEmpty = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        int item = slots[i].get<int>();
        bool isTaken = i < taken.size() && taken[i].get<bool>();
        std::string slot = "slot " + std::to_string(i + 1);
        if (isTaken && item == 0) return slot + " is taken but holds no item";
        if (!isTaken && item != 0) return slot + " holds item " + std::to_string(item) + " but is not taken";
        if (!isTaken) {
            if (!firstEmpty) firstEmpty = i + 1;
            continue;
        }
        if (firstEmpty)
            return "slot " + std::to_string(firstEmpty) + " is empty before " + slot + " (item " +
                   std::to_string(item) + ")";
        if (auto it = where.find(item); it != where.end())
            return "item " + std::to_string(item) + " is in slots " + std::to_string(it->second) + " and " +
                   std::to_string(i + 1);
        where[item] = i + 1;
        // While a panel is open no item is reported as hidden, whichever item the panel shows;
        // otherwise the one under the finger is excused.
        if (hiddenHeld && !icons.count(item) && !inPanel && item != dragged) hiddenHeld->push_back(item);
    }
    return {};
}

std::string Monkey::Report::tail(size_t n) const {
    std::string out;
    // Starts at the first line when there are fewer than n.
    for (size_t i = script.size() > n ? script.size() - n : 0; i < script.size(); ++i) out += script[i] + "\n";
    return out;
}

Monkey::Monkey(Harness& h, Options o) : h_(h), o_(std::move(o)) {}

void Monkey::line(std::string s) {
    auto& lines = report_.script;
    lines.push_back(std::move(s));
    constexpr std::ptrdiff_t kKeep = 2000;  // a long run keeps its latest lines only
    if (static_cast<std::ptrdiff_t>(lines.size()) > 2 * kKeep) lines.erase(lines.begin(), lines.end() - kKeep);
}

// The level number matters on the level screen alone, because there the same screen name stands
// for different levels.
bool Monkey::atHome() const {
    return h_.screen() == homeScreen_ && (homeScreen_ != "addlevel" || h_.root().lev == homeLevel_);
}

// Lifts the finger first so that no press or drag carries over into the screen being entered.
void Monkey::goHome() {
    if (h_.rt().stage.pointerIsDown()) {
        h_.up();
        line("up");
    }
    line("# back to " + homeScreen_ + (homeLevel_ ? " (level " + std::to_string(homeLevel_) + ")" : ""));
    // Set before the screen changes, so that the level number is in place when the screen is
    // entered.
    if (homeScreen_ == "addlevel") h_.root().lev = homeLevel_;
    h_.root().gotoScreen(homeScreen_);
    h_.settle();
    // The timings belong to the scene just left and must not count against the new one.
    hiddenSince_.clear();
    ++report_.reentries;
}

bool Monkey::matches(const rt::ObjPtr& o, const std::string& ending) const { return endsWithName(o->path(), ending); }

bool Monkey::never(const rt::ObjPtr& o) const {
    for (auto& e : o_.never)
        if (matches(o, e)) return true;
    return false;
}

std::vector<rt::ObjPtr> Monkey::candidates(bool hover) const {
    std::vector<rt::ObjPtr> out;
    for (auto& c : h_.rt().stage.root()->children()) shownNamed(c, hover, true, out);
    return out;
}

// The shortest dotted name that `tap` resolves to this very object, when a finger pressing
// it there would reach it; empty otherwise.
std::string Monkey::nameFor(const rt::ObjPtr& o) const {
    // The name grows from the inside out: "key", then "gate.key", then "hall.gate.key", until a
    // lookup finds this object and not a namesake. A longer name would lead to the same press
    // point, so if that point is blocked the search ends with no name.
    std::string name;
    for (const rt::DisplayObject* p = o.get(); p; p = p->parent()) {
        if (p->name().empty()) continue;
        name = name.empty() ? p->name() : p->name() + "." + name;
        if (h_.findShown(name) != o) continue;
        rt::Point at;
        return h_.pressPoint(name, at) ? name : std::string{};
    }
    return {};
}

// An empty result means that nothing in the list could be pressed. The fresh half falls back to
// the full list when it finds nothing.
std::string Monkey::pickTarget(const std::vector<rt::ObjPtr>& from) {
    // half the time something not pressed yet, when there is such a thing: new things lead on
    if (dice_->below(2) == 0) {
        std::vector<rt::ObjPtr> fresh;
        for (auto& o : from)
            if (!pressed_.count(o->path())) fresh.push_back(o);
        if (auto name = pickFrom(std::move(fresh)); !name.empty()) return name;
    }
    return pickFrom(from);
}

std::string Monkey::pickFrom(std::vector<rt::ObjPtr> pool) {
    // The pool is a copy and each try removes an element, so no object is tried twice; the cap
    // bounds the cost of the lookups on a crowded screen.
    for (int tries = 0; tries < 16 && !pool.empty(); ++tries) {
        rt::ObjPtr o = dice_->takeOut(pool);
        if (never(o)) continue;
        bool skip = false;
        // Odds of 4 let the object through one time in four. Once one entry has said no, later
        // entries use up no draw.
        for (auto& [ending, odds] : o_.seldom)
            if (matches(o, ending)) skip = skip || dice_->below(odds) != 0;
        if (skip) continue;
        // the object itself, or a part of it (a press there reaches it too)
        std::vector<rt::ObjPtr> parts{o};
        std::vector<rt::ObjPtr> inside;
        for (auto& c : o->children()) shownNamed(c, false, false, inside);
        // Up to three random descendants serve as fallbacks when the object's own centre is
        // covered or off the stage.
        for (int k = 0; k < 3 && !inside.empty(); ++k) parts.push_back(dice_->takeOut(inside));
        for (auto& p : parts) {
            if (p != o && never(p)) continue;
            std::string name = nameFor(p);
            if (name.empty()) continue;
            // The object is marked, not the part that was pressed, so it stops counting as fresh
            // either way.
            pressed_.insert(o->path());
            return name;
        }
    }
    return {};
}

// One action: choose it by a draw from 0 to 99, perform it, log it, then run what is due at once.
// The log line must describe exactly what was done or a replay would drift.
void Monkey::act() {
    Dice& d = *dice_;
    const rt::Stage& st = h_.rt().stage;
    auto randomPoint = [&] {
        // Braces evaluate x before y; a plain function call would leave the order of the two draws
        // to the compiler.
        return rt::Point{rounded(d.between(0, st.width()), 1), rounded(d.between(0, st.height()), 1)};
    };
    // where a drag ends or the pointer goes: another pressable thing, or anywhere
    auto somewhere = [&](bool hover) {
        // Half the draws aim at the centre of a pressable thing. One that lies off the stage falls
        // through to a random point.
        if (d.below(2) == 0) {
            auto all = candidates(hover);
            if (!all.empty()) {
                auto c = all[d.below(all.size())]->stageBounds().centre();
                if (c.x >= 0 && c.y >= 0 && c.x < st.width() && c.y < st.height())
                    return rt::Point{rounded(c.x, 1), rounded(c.y, 1)};
            }
        }
        return randomPoint();
    };
    auto moveTo = [&](rt::Point p) {
        h_.move(p.x, p.y);
        line("move " + fixed(p.x, 1) + " " + fixed(p.y, 1));
    };

    int r = d.below(100);
    if (st.pointerIsDown()) {
        // a finger on the glass: mostly lift it or move it, sometimes something else
        if (r < 45) {
            h_.up();
            line("up");
            h_.settle();
            return;
        }
        if (r < 75) {
            moveTo(somewhere(true));
            h_.settle();
            return;
        }
        // Drawn afresh, because the first number is known to be 75 or more here and would rule out
        // the presses. Below 70 a press follows, so the finger lifts first; from 70 up the action
        // happens with the finger still down.
        r = d.below(100);
        if (r < 70) {
            // one pointer: a press elsewhere comes after the finger has lifted
            h_.up();
            line("up");
            h_.settle();
        }
    }
    std::string t;
    // The target is picked inside the condition, so the tap, down and drag branches below run with
    // a name that has just been found pressable. Numbers of 70 and over skip the search and its
    // draws.
    if (r < 70 && (t = pickTarget(candidates(false))).empty()) {
        moveTo(randomPoint());  // nothing to press
    } else if (r < 45) {
        h_.tap(t);
        line("tap " + t);
    } else if (r < 55) {
        pressDown(t);
        line("down " + t);
    } else if (r < 70) {
        rt::Point to = somewhere(false);
        h_.drag(t, to.x, to.y);
        line("drag " + t + " " + fixed(to.x, 1) + " " + fixed(to.y, 1));
    } else if (r < 80) {
        moveTo(somewhere(true));
    } else if (r < 84) {
        moveTo(randomPoint());
    } else if (r < 92) {
        // Separate declarators are evaluated in order, which fixes which draw goes to x, y and z.
        double x = rounded(d.between(-1.2, 1.2), 2), y = rounded(d.between(-1.2, 1.2), 2),
               z = rounded(d.between(-1.2, 1.2), 2);
        h_.tilt(x, y, z);
        line("tilt " + fixed(x, 2) + " " + fixed(y, 2) + " " + fixed(z, 2));
    } else if (r < 96) {
        h_.backKey();
        line("key back");
    } else {
        h_.up();  // a release with nothing pressed
        line("up");
    }
    h_.settle();
}

// Presses by name and remembers what was hit and which drag this press began, so that
// draggedItem() can tell it from one already running.
void Monkey::pressDown(const std::string& name) {
    const rt::Stage& st = h_.rt().stage;
    rt::Point at;
    // Looked up before the press, since the press may move or hide what was there.
    rt::ObjPtr on = h_.pressPoint(name, at) ? st.hitTest(at) : nullptr;
    const rt::DisplayObject* before = st.dragging();
    h_.down(name);
    const rt::DisplayObject* after = st.dragging();
    // A weak pointer, so remembering the drag does not keep the object alive after the game has
    // dropped it.
    press_ = {on, after && after != before ? after->weak_from_this() : std::weak_ptr<const rt::DisplayObject>{}};
}

// Gives the item whose icon contains the object pressed, as long as the drag begun by that press
// is still the stage's current one; 0 otherwise.
int Monkey::draggedItem() const {
    const rt::Stage& st = h_.rt().stage;
    auto drags = press_.drags.lock();
    if (!drags || !st.pointerIsDown() || st.dragging() != drags.get()) return 0;
    auto* scene = dynamic_cast<levels::LevelScene*>(h_.root().bgClip().get());
    levels::Strip* strip = scene && scene->parent() ? scene->parts().strip : nullptr;
    if (!strip) return 0;
    for (int k = 1; k <= strip->params().slots; ++k)
        if (int item = strip->objectId(k); item && strip->icon(item)->contains(press_.on.get())) return item;
    return 0;
}

// Four times in ten it runs 1 to 3 frames, four times it waits 50 to 799 ms, and twice 1000 to
// 4999 ms, so both quick follow-ups and finished animations get played.
void Monkey::pause() {
    Dice& d = *dice_;
    int r = d.below(10);
    if (r < 4) {
        int n = 1 + d.below(3);
        h_.frames(n);
        line("frames " + std::to_string(n));
        return;
    }
    int ms = r < 8 ? 50 + d.below(750) : 1000 + d.below(4000);
    h_.wait(ms);
    line("wait " + std::to_string(ms));
}

// Looks for new faults first, then remote errors, then the strip. The first finding is stored as
// the problem with the last script line, and false tells run() to stop.
bool Monkey::check(const char* when) {
    auto fail = [&](const std::string& what) {
        std::string last = report_.script.empty() ? std::string("start") : report_.script.back();
        report_.problem = "action " + std::to_string(report_.actions) + " (" + last + "), " + when + ": " + what;
        return false;
    };
    if (h_.faults.size() > faultsSeen_) return fail("fault: " + h_.faults[faultsSeen_]);
    const std::string& err = h_.remote().lastError();
    // An error that was already standing is not reported again; once it clears, the same text
    // counts as new.
    if (!err.empty() && err != remoteError_) return fail("remote level: " + err);
    remoteError_ = err;
    auto j = o_.view ? o_.view(h_) : h_.dump();
    if (!j.contains("strip")) {
        hiddenSince_.clear();
        return true;
    }
    // The dump knows nothing of a drag in progress, so the item is added here for stripProblem()
    // to excuse.
    if (int item = draggedItem()) j["strip"]["dragItem"] = item;
    std::vector<int> hidden;
    if (auto p = stripProblem(j["strip"], &hidden); !p.empty()) return fail("strip: " + p);
    double now = h_.rt().loop.now();
    // Rebuilt on each check from the items still hidden, so one whose icon came back, or that was
    // excused, starts again from zero.
    std::map<int, double> still;
    for (int item : hidden) {
        if (const auto* row = excuse(j, item)) {
            report_.excused.insert(row->why);
            continue;
        }
        auto it = hiddenSince_.find(item);
        // An item first seen hidden at 1000 ms and still hidden at 1600 ms has been so for 600 ms:
        // too long for a grace of 500, but allowed by one of 600, as the limit itself passes.
        double since = it == hiddenSince_.end() ? now : it->second;
        if (now - since > o_.iconGraceMs)
            return fail("strip: item " + std::to_string(item) + " is held but its icon has been hidden for " +
                        fixed(now - since, 0) + " ms");
        still[item] = since;
    }
    hiddenSince_ = std::move(still);
    return true;
}

// Returns the first row that fits the level and item, with all its required flags set and none of
// its excluding ones; null if there is none. The pointer refers into the options.
const Monkey::Options::HiddenIcon* Monkey::excuse(const nlohmann::json& state, int item) const {
    std::set<std::string> set;
    if (state.contains("flags"))
        for (auto& f : state.at("flags")) set.insert(f.get<std::string>());
    // Outside the level screen the level counts as 0, so rows for a numbered level do not apply
    // there.
    const int lev = state.value("screen", "") == "addlevel" ? state.value("lev", 0) : 0;
    for (const auto& row : o_.hiddenIcons) {
        bool holds = row.level == lev && row.item == item;
        for (auto& f : row.whileSet) holds = holds && set.count(f);
        for (auto& f : row.unless) holds = holds && !set.count(f);
        if (holds) return &row;
    }
    return nullptr;
}

// Clears what an earlier run left behind, so the same Monkey can run again. The screen it starts
// on becomes home. It ends after the set number of actions, at the first problem, or when the game
// asks to exit.
Monkey::Report Monkey::run() {
    report_ = {};
    pressed_.clear();
    press_ = {};
    Dice dice{{o_.seed}};
    dice_ = &dice;
    // the game's own draws (the tile shuffles) from a stream of their own, back as they were after
    auto& source = nature::randomNumber::source();
    struct Restore {
        std::function<double()>& source;
        std::function<double()> before;
        ~Restore() { source = before; }
    } restore{source, source};
    source = Harness::gameDraws(o_.seed);

    homeScreen_ = h_.screen();
    homeLevel_ = homeScreen_ == "addlevel" ? h_.root().lev : 0;
    // Faults and a remote error from before the run are taken as known and not blamed on it.
    faultsSeen_ = h_.faults.size();
    remoteError_ = h_.remote().lastError();
    hiddenSince_.clear();
    double start = h_.rt().loop.now();
    if (homeScreen_.empty()) {
        report_.problem = "no screen to play on yet (the preloader is still showing)";
        return report_;
    }
    for (int i = 0; i < o_.actions && !h_.device.exited; ++i) {
        if (!atHome()) {
            goHome();
            if (!check("after going back")) break;
        }
        // Set before the action, so a problem names the action that caused it, counted from 1.
        report_.actions = i + 1;
        act();
        if (!check("after it")) break;
        if (o_.afterAction) o_.afterAction(h_, i + 1);
        pause();
        // Checked again because timers and animations run during the pause, and a hidden icon may
        // outlast its grace there.
        if (!check("after the wait")) break;
    }
    if (h_.device.exited) line("# the game exited");
    report_.virtualMs = h_.rt().loop.now() - start;
    // The generator is a local of this call, so the pointer must not outlive it.
    dice_ = nullptr;
    return report_;
}

}  // namespace play
