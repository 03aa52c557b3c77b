/*
 * Turns layout JSON into symbols and symbols into display objects. Library::loadText checks size
 * and depth before parsing, builds new symbols in a staging map with totals held in one Reader,
 * checks nesting over the merged result and only then adds them, so a refused document changes
 * nothing. Runtime::construct makes an object from a registered class, a symbol or both; build and
 * make are its entrances, and make also activates clips. A global pointer names the current
 * Runtime; runtimes stack, each restoring the one before it when destroyed.
 */
#include "runtime/runtime.h"

#include "runtime/file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace rt {

namespace {
// The newest living Runtime, or null. Each one keeps its predecessor in prev_, so they must be
// destroyed in the reverse order of their making.
Runtime* g_current = nullptr;
using json = nlohmann::json;
using L = LayoutLimits;

// Messages carry no file name; loadText catches them and puts the origin in front.
[[noreturn]] void bad(const std::string& msg) { throw std::runtime_error(msg); }

// The deepest nesting of arrays and objects, read without building anything; stops counting
// past the limit.
int jsonDepth(const std::string& text) {
    // Brackets inside strings do not count: [{"a":"]"}] opens one array and one object and gives
    // 2. An escaped quote does not end a string. Malformed text only gets a count here; refusing
    // it is left to the parser, which runs afterwards.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > L::kJsonDepth) break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// Counts of one document, checked as they grow.
struct Reader {
    // One Reader serves a whole document, so many modest symbols together are held to the limit as
    // well. Callers add before they allocate or loop, so that the limit stops the work itself.
    size_t placements = 0;
    size_t frameWork = 0;
    void add(size_t& counter, size_t n, size_t limit, const std::string& what) {
        counter += n;
        if (counter > limit) bad("more than " + std::to_string(limit) + " " + what);
    }
};

using R = Ranges;

std::string quoted(const char* key) { return std::string("\"") + key + "\""; }

// A number of the data within [lo, hi], checked before it is converted to anything.
double number(const json& j, const char* key, double def, double lo, double hi) {
    // A missing key gives the default unchecked, so callers must pass defaults that are in range.
    if (!j.contains(key)) return def;
    const json& v = j.at(key);
    if (!v.is_number()) bad(quoted(key) + " must be a number");
    const double d = v.get<double>();
    if (!(d >= lo && d <= hi)) {
        char range[64];
        std::snprintf(range, sizeof range, "%g..%g", lo, hi);
        bad(quoted(key) + " must be within " + range);
    }
    return d;
}

// A whole number within [lo, hi] (a float with a whole value counts).
int integer(const json& v, const std::string& what, int lo, int hi) {
    // Anything but a number becomes NAN, which fails the range tests, so one condition refuses
    // wrong types, fractions and out-of-range values before the cast.
    const double d = v.is_number() ? v.get<double>() : NAN;
    if (!(d >= lo && d <= hi && std::floor(d) == d))
        bad(what + " must be a whole number " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(d);
}

int integer(const json& j, const char* key, int def, int lo, int hi) {
    return j.contains(key) ? integer(j.at(key), quoted(key), lo, hi) : def;
}

bool flag(const json& j, const char* key, bool def) {
    if (!j.contains(key)) return def;
    if (!j.at(key).is_boolean()) bad(quoted(key) + " must be true or false");
    return j.at(key).get<bool>();
}

std::string text(const json& j, const char* key, const std::string& def) {
    if (!j.contains(key)) return def;
    const json& v = j.at(key);
    if (!v.is_string()) bad(quoted(key) + " must be text");
    const auto& s = v.get_ref<const std::string&>();
    if (s.size() > L::kText) bad(quoted(key) + " longer than " + std::to_string(L::kText) + " bytes");
    return s;
}

uint32_t colour(const json& j, const char* key, uint32_t def) {
    if (!j.contains(key)) return def;
    const auto& v = j.at(key);
    if (v.is_number()) return static_cast<uint32_t>(integer(v, quoted(key), 0, static_cast<int>(R::kColour)));
    std::string s = text(j, key, "");
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    // Exactly six hex digits after the optional '#': "#ff8000" gives 0xff8000. They are checked
    // first because stoul alone would also take signs, leading spaces and trailing text.
    if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        bad("bad colour '" + v.get<std::string>() + "'");
    return static_cast<uint32_t>(std::stoul(s, nullptr, 16));
}

Look parseLook(const json& j) {
    if (!j.is_object()) bad("a look is not an object");
    Look l;
    std::string shape = text(j, "shape", "rect");
    // An unknown shape counts as a rectangle.
    l.shape = shape == "none" ? Look::Shape::None : shape == "ellipse" ? Look::Shape::Ellipse : Look::Shape::Rect;
    double w = number(j, "w", 0, 0, R::kSize), h = number(j, "h", 0, 0, R::kSize);
    // "centre" only moves the defaults: w 100 and h 40 put the corner at (-50, -20), while an x or
    // y in the data still wins.
    bool centre = text(j, "origin", "topleft") == "centre";
    l.box = {number(j, "x", centre ? -w / 2 : 0.0, -R::kCoord, R::kCoord),
             number(j, "y", centre ? -h / 2 : 0.0, -R::kCoord, R::kCoord), w, h};
    l.fill = colour(j, "fill", 0x808080);
    l.line = colour(j, "line", 0x202020);
    l.fillAlpha = number(j, "alpha", 1, 0, 1);
    l.outline = flag(j, "outline", l.shape == Look::Shape::None);
    l.caption = text(j, "caption", "");
    l.textSize = number(j, "textSize", 16, 1, R::kTextSize);
    l.textColor = colour(j, "textColor", 0x101010);
    l.image = text(j, "image", "");
    return l;
}

// A frame number in a span text: plain digits, 1..kFrames.
int spanFrame(const std::string& digits, const std::string& part) {
    // The length is checked before stoi, which would throw its own error on a number too big for
    // int.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        bad("bad frame span '" + part + "'");
    int f = std::stoi(digits);
    if (f < 1 || f > L::kFrames) bad("bad frame span '" + part + "'");
    return f;
}

// "3", "3-5", "1-2,7"
std::vector<std::pair<int, int>> parseSpans(const json& j) {
    std::vector<std::pair<int, int>> out;
    if (j.is_number()) {
        int f = integer(j, "a frame span", 1, L::kFrames);
        out.push_back({f, f});
        return out;
    }
    if (!j.is_string() || j.get_ref<const std::string&>().size() > L::kText) bad("bad frame span");
    std::stringstream ss(j.get<std::string>());
    std::string part;
    while (std::getline(ss, part, ',')) {
        if (out.size() == L::kSpans) bad("more than " + std::to_string(L::kSpans) + " ranges in a frame span");
        auto dash = part.find('-');
        // With no dash, substr(0, npos) is the whole part and the range is one frame: "1-2,7"
        // gives {1, 2} and {7, 7}. A missing side, as in "-3", leaves no digits and is refused.
        int a = spanFrame(part.substr(0, dash), part);
        int b = dash == std::string::npos ? a : spanFrame(part.substr(dash + 1), part);
        if (b < a) bad("bad frame span '" + part + "'");
        out.push_back({a, b});
    }
    return out;
}

// Recursive for inline symbols, which are named after parent and child; loadText's depth limit on
// the JSON bounds the recursion. References by name are left unresolved, since the target may come
// later or in another document.
std::shared_ptr<Symbol> parseSymbol(const std::string& name, const json& j, Reader& rd) {
    if (!j.is_object()) bad("symbol " + name + " is not an object");
    auto s = std::make_shared<Symbol>();
    s->name = name;
    s->kind = text(j, "kind", "clip");
    s->frames = integer(j, "frames", 1, 1, L::kFrames);
    // Counted before frameLabel takes memory for each frame.
    rd.add(rd.frameWork, static_cast<size_t>(s->frames), L::kFrameWork, "frames in one document");
    s->frameLabel.assign(static_cast<size_t>(s->frames), "");
    if (j.contains("labels")) {
        const json& labels = j.at("labels");
        if (!labels.is_object() || labels.size() > static_cast<size_t>(s->frames))
            bad("symbol " + name + ": more labels than frames");
        for (auto& [label, f] : labels.items()) {
            if (label.size() > L::kText) bad("symbol " + name + ": label longer than " + std::to_string(L::kText));
            int fr = integer(f, "symbol " + name + ": label " + label, 1, s->frames);
            // labels maps name to frame, frameLabel maps frame to name. Two labels on one frame
            // both stay in labels, while frameLabel keeps the last one read.
            s->labels[label] = fr;
            s->frameLabel[static_cast<size_t>(fr - 1)] = label;
        }
    }
    s->autoplay = flag(j, "play", false);
    if (j.contains("mask")) {
        const json& m = j.at("mask");
        if (!m.is_array() || m.size() != 4) bad("symbol " + name + ": mask needs x, y, w, h");
        // Wrapped as an object so that number() checks each side and names it in the message.
        json box = {{"x", m[0]}, {"y", m[1]}, {"w", m[2]}, {"h", m[3]}};
        s->mask = Rect{number(box, "x", 0, -R::kCoord, R::kCoord), number(box, "y", 0, -R::kCoord, R::kCoord),
                       number(box, "w", 0, 0, R::kSize), number(box, "h", 0, 0, R::kSize)};
    }
    if (j.contains("look")) s->look = parseLook(j.at("look"));
    if (j.contains("looks")) {
        for (auto& [span, lj] : j.at("looks").items()) {
            Look l = parseLook(lj);
            for (auto& [a, b] : parseSpans(json(span))) {
                if (b > s->frames) bad("symbol " + name + ": look span " + span + " past the last frame");
                // Each frame gets its own copy of the look, so a range is charged by its length:
                // "1-300" costs 300. Where ranges overlap, the one read later replaces the
                // earlier.
                rd.add(rd.frameWork, static_cast<size_t>(b - a + 1), L::kFrameWork, "frames in one document");
                for (int f = a; f <= b; ++f) s->frameLooks[f] = l;
            }
        }
    }
    if (s->kind == "text") {
        s->text = text(j, "text", "");
        s->textSize = number(j, "size", 24, 1, R::kTextSize);
        s->textColor = colour(j, "color", 0x000000);
        // A text field's box starts at its origin and replaces that of any "look"; the default
        // height follows the size, as in 24 * 1.4 = 33.6.
        double w = number(j, "w", 200, 0, R::kSize), h = number(j, "h", s->textSize * 1.4, 0, R::kSize);
        s->look.box = {0, 0, w, h};
        s->look.shape = Look::Shape::None;
        s->look.outline = false;
    }
    if (j.contains("children")) {
        const json& children = j.at("children");
        if (!children.is_array()) bad("symbol " + name + ": children must be a list");
        if (children.size() > L::kChildren)
            bad("symbol " + name + ": more than " + std::to_string(L::kChildren) + " children");
        rd.add(rd.placements, children.size(), L::kPlacements, "placed children in one document");
        for (auto& cj : children) {
            Placement p;
            if (!cj.is_object()) bad("symbol " + name + ": a child is not an object");
            p.name = text(cj, "name", "");
            if (!cj.contains("symbol")) bad("symbol " + name + ": child " + p.name + " has no symbol");
            const json& sj = cj.at("symbol");
            if (sj.is_string()) p.symbol = text(cj, "symbol", "");
            else p.inlineSymbol = parseSymbol(name + "." + p.name, sj, rd);
            if (cj.contains("on")) p.spans = parseSpans(cj.at("on"));
            // Remembers whether a position was given at all, since x and y of 0 alone cannot tell.
            p.hasPos = cj.contains("x") || cj.contains("y");
            p.x = number(cj, "x", 0, -R::kCoord, R::kCoord);
            p.y = number(cj, "y", 0, -R::kCoord, R::kCoord);
            // The default for both axes, which each axis may override: scale 2 with scaleY 0.5
            // gives sx 2 and sy 0.5.
            double sc = number(cj, "scale", 1, -R::kScale, R::kScale);
            p.sx = number(cj, "scaleX", sc, -R::kScale, R::kScale);
            p.sy = number(cj, "scaleY", sc, -R::kScale, R::kScale);
            p.rot = number(cj, "rotation", 0, -R::kRotation, R::kRotation);
            p.alpha = number(cj, "alpha", 1, 0, 1);
            p.visible = flag(cj, "visible", true);
            s->children.push_back(std::move(p));
        }
    }
    return s;
}

// How deep symbols sit inside each other from s down, through names that resolve; refused
// past the limit. Never recurses deeper than the limit. A symbol that holds itself ends the
// chain here (building it faults when the loop is on first frames).
class Nesting {
public:
    using Find = std::function<const Symbol*(const std::string&)>;
    explicit Nesting(Find find) : find_(std::move(find)) {}

    // Depth counts s itself as 1: if A holds B and B holds C, the results are C 1, B 2 and A 3. A
    // name that resolves to nothing counts as one level.
    int of(const Symbol& s) {
        // A known depth must be checked again, because the path above s may be longer this time.
        if (auto it = memo_.find(&s); it != memo_.end()) return within(it->second, s);
        if (std::find(path_.begin(), path_.end(), &s) != path_.end()) return 1;
        // Checked on the way down, so the recursion itself stops at the limit.
        within(1, s);
        path_.push_back(&s);
        int deepest = 0;
        for (auto& p : s.children) {
            const Symbol* c = p.inlineSymbol ? p.inlineSymbol.get() : find_(p.symbol);
            deepest = std::max(deepest, c ? of(*c) : 1);
        }
        path_.pop_back();
        return memo_[&s] = deepest + 1;
    }

private:
    // s, `depth` deep itself, below the current path
    int within(int depth, const Symbol& s) const {
        if (path_.size() + static_cast<size_t>(depth) > static_cast<size_t>(L::kNesting))
            bad("symbols nest deeper than " + std::to_string(L::kNesting) + " levels below '" +
                (path_.empty() ? s.name : path_.front()->name) + "'");
        return depth;
    }

    Find find_;
    std::map<const Symbol*, int> memo_;
    std::vector<const Symbol*> path_;
};
}  // namespace

void Library::loadText(const std::string& text, const std::string& origin) {
    try {
        // Both checks come ahead of the parser, so a text that is too large or too deep is never
        // built into a tree.
        if (text.size() > L::kBytes) bad("larger than " + std::to_string(L::kBytes) + " bytes");
        if (jsonDepth(text) > L::kJsonDepth) bad("nested deeper than " + std::to_string(L::kJsonDepth) + " levels");
    } catch (const std::exception& e) {
        throw std::runtime_error(origin + ": " + e.what());
    }
    json j;
    try {
        j = json::parse(text);
    } catch (const std::exception& e) {
        throw std::runtime_error(origin + ": " + e.what());
    }
    try {
        if (!j.is_object() || (!j.contains("symbols") && !j.contains("extend"))) bad("no \"symbols\" or \"extend\"");
        Reader rd;
        // Staging map: syms_ stays as it was until the last loop, so a refusal before that leaves
        // the library unchanged.
        std::map<std::string, std::shared_ptr<Symbol>> added;
        if (j.contains("symbols")) {
            const json& syms = j.at("symbols");
            if (!syms.is_object()) bad("\"symbols\" must be an object");
            if (syms.size() > L::kSymbols) bad("more than " + std::to_string(L::kSymbols) + " symbols");
            for (auto& [name, sj] : syms.items()) {
                if (name.size() > L::kText) bad("symbol name longer than " + std::to_string(L::kText) + " bytes");
                added[name] = parseSymbol(name, sj, rd);
            }
        }
        // "extend": more children for symbols loaded before (so one scene's layout can be
        // split over several files); they go above the symbol's own children
        if (j.contains("extend")) {
            const json& ext = j.at("extend");
            if (!ext.is_object()) bad("\"extend\" must be an object");
            if (ext.size() > L::kSymbols) bad("more than " + std::to_string(L::kSymbols) + " symbols");
            for (auto& [name, ej] : ext.items()) {
                // Looks only in syms_; a symbol defined in this same document does not count as
                // loaded before.
                auto it = syms_.find(name);
                if (it == syms_.end()) bad("extend: no symbol '" + name + "' loaded before");
                if (!ej.is_object() || !ej.contains("children")) bad("extend: '" + name + "' has no children");
                // Dressed up as a symbol so that parseSymbol applies the usual checks to the new
                // children and counts them in rd.
                json wrap = {{"frames", it->second->frames}, {"children", ej.at("children")}};
                auto more = parseSymbol(name, wrap, rd);
                // A copy, because get() and adopt() share symbols by pointer: whoever holds the
                // old one must not see it grow.
                auto copy = std::make_shared<Symbol>(*it->second);
                if (copy->children.size() + more->children.size() > L::kChildren)
                    bad("symbol " + name + ": more than " + std::to_string(L::kChildren) + " children");
                for (auto& p : more->children) copy->children.push_back(std::move(p));
                added[name] = copy;
            }
        }
        // nesting over the library as it would be, checked before anything is added
        Nesting nesting([&](const std::string& n) -> const Symbol* {
            if (auto it = added.find(n); it != added.end()) return it->second.get();
            auto it = syms_.find(n);
            return it == syms_.end() ? nullptr : it->second.get();
        });
        for (auto& [name, sym] : added) nesting.of(*sym);
        // Symbols already loaded are checked too, as one may reach a name that this document
        // replaces with something deeper.
        for (auto& [name, sym] : syms_)
            if (!added.count(name)) nesting.of(*sym);
        for (auto& [name, sym] : added) syms_[name] = sym;
    } catch (const std::exception& e) {
        throw std::runtime_error(origin + ": " + e.what());
    }
}

void Library::loadFile(const std::string& path) {
    FileRead f = readRegularFile(path, L::kBytes);
    if (f.result == FileRead::Result::Missing) throw std::runtime_error("cannot open " + path + ": " + f.why);
    if (f.result == FileRead::Result::Refused) throw std::runtime_error(path + ": " + f.why);
    loadText(f.bytes, path);
}

void Library::adopt(const Library& other) {
    // Names already here are replaced, and the symbols are shared with the other library, not
    // copied.
    for (auto& [name, sym] : other.syms_) syms_[name] = sym;
}

std::shared_ptr<const Symbol> Library::get(const std::string& name) const {
    auto it = syms_.find(name);
    return it == syms_.end() ? nullptr : it->second;
}

Runtime::Runtime(int fps, double w, double h) : loop(fps), stage(w, h), prev_(g_current) {
    g_current = this;
    // The loop calls frameHook first in each tick, then moves tweens, then runs callbacks, so
    // clips advance before followDrag.
    loop.frameHook = [this] { stage.tickClips(); };
    // after the frame's tweens, so a drag follows a parent they move
    loop.onFrame([this] { stage.followDrag(); }, Scope::root());
}

Runtime::~Runtime() {
    // drop the tree while this runtime is still current
    while (!stage.root()->children().empty()) stage.root()->removeChild(stage.root()->children().back().get());
    g_current = prev_;
}

Runtime& Runtime::current() {
    // For code that cannot go on without a runtime; currentOrNull leaves the check to the caller.
    if (!g_current) throw std::logic_error("no runtime");
    return *g_current;
}
Runtime* Runtime::currentOrNull() { return g_current; }

void Runtime::fault(const std::string& msg) {
    if (onFault) onFault(msg);
    else std::fprintf(stderr, "fault: %s\n", msg.c_str());
}

ObjPtr Runtime::construct(const std::string& cls, const std::shared_ptr<const Symbol>& sym, const std::string& inst) {
    // A factory registered under the class name decides the type even if there is a symbol; the
    // symbol then supplies mask, look or frames. With neither, the result is null.
    const Registry::Factory* f = cls.empty() ? nullptr : registry.get(cls);
    if (!f && !sym) return nullptr;
    // a symbol that holds itself on its first frame would be built for ever
    if (sym && std::find(building_.begin(), building_.end(), sym.get()) != building_.end()) {
        fault("symbol '" + sym->name + "' holds itself on its first frame");
        return nullptr;
    }
    // Pushes null when only a class is given; the test above runs only with a symbol, so null
    // never matches. Building pops the entry on every exit, exceptions included.
    building_.push_back(sym.get());
    struct Building {
        std::vector<const Symbol*>& v;
        ~Building() { v.pop_back(); }
    } building{building_};
    ObjPtr o;
    if (f) o = (*f)();
    else if (sym->kind == "text") o = std::make_shared<TextField>();
    else o = std::make_shared<Clip>();
    if (!o) return nullptr;
    o->setName(inst);
    if (sym && sym->mask) o->setMask(sym->mask);
    if (TextField* t = o->asText()) {
        if (sym) {
            t->setLook(sym->look);
            t->setText(sym->text);
            t->setSize(sym->textSize);
            t->setColor(sym->textColor);
        }
        return o;
    }
    if (Clip* c = o->asClip()) {
        std::shared_ptr<const Symbol> s = sym;
        // A clip class without a symbol still needs one to start from, so it gets an empty one
        // with its own name and one blank frame label.
        if (!s) {
            auto empty = std::make_shared<Symbol>();
            empty->name = cls;
            empty->frameLabel.assign(1, "");
            s = empty;
        }
        c->initFromSymbol(s);
        // sym is still on building_ here, which is how a symbol met again while its first frame is
        // built gets caught.
        c->buildFirstFrame();
    } else if (sym) {
        o->setLook(sym->look);
    }
    return o;
}

ObjPtr Runtime::build(const std::string& name, const std::string& inst) {
    // The name serves both as class and as symbol; either one is enough.
    return construct(name, library.get(name), inst);
}

ObjPtr Runtime::build(const std::shared_ptr<const Symbol>& sym, const std::string& inst) {
    return construct({}, sym, inst);
}

ObjPtr Runtime::make(const std::string& name, const std::string& inst) {
    ObjPtr o = build(name, inst);
    // Unlike build, also activates the result if it is a clip; null passes through.
    if (Clip* c = o ? o->asClip() : nullptr) c->activate();
    return o;
}

}  // namespace rt
