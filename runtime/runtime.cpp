#include "runtime/runtime.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace rt {

namespace {
Runtime* g_current = nullptr;
using json = nlohmann::json;
constexpr int kMaxFrames = 100000;

uint32_t colour(const json& j, const char* key, uint32_t def) {
    if (!j.contains(key)) return def;
    const auto& v = j.at(key);
    if (v.is_number_unsigned() || v.is_number_integer()) return v.get<uint32_t>();
    std::string s = v.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if (s.size() != 6) throw std::runtime_error("bad colour '" + v.get<std::string>() + "'");
    return static_cast<uint32_t>(std::stoul(s, nullptr, 16));
}

Look parseLook(const json& j) {
    Look l;
    std::string shape = j.value("shape", "rect");
    l.shape = shape == "none" ? Look::Shape::None : shape == "ellipse" ? Look::Shape::Ellipse : Look::Shape::Rect;
    double w = j.value("w", 0.0), h = j.value("h", 0.0);
    bool centre = j.value("origin", "topleft") == "centre";
    l.box = {j.value("x", centre ? -w / 2 : 0.0), j.value("y", centre ? -h / 2 : 0.0), w, h};
    l.fill = colour(j, "fill", 0x808080);
    l.line = colour(j, "line", 0x202020);
    l.fillAlpha = j.value("alpha", 1.0);
    l.outline = j.value("outline", l.shape == Look::Shape::None);
    l.caption = j.value("caption", "");
    l.textSize = j.value("textSize", 16.0);
    l.textColor = colour(j, "textColor", 0x101010);
    l.image = j.value("image", "");
    return l;
}

// "3", "3-5", "1-2,7"
std::vector<std::pair<int, int>> parseSpans(const json& j) {
    std::vector<std::pair<int, int>> out;
    if (j.is_number_integer()) {
        int f = j.get<int>();
        out.push_back({f, f});
        return out;
    }
    std::stringstream ss(j.get<std::string>());
    std::string part;
    while (std::getline(ss, part, ',')) {
        auto dash = part.find('-');
        int a = std::stoi(part.substr(0, dash));
        int b = dash == std::string::npos ? a : std::stoi(part.substr(dash + 1));
        if (a < 1 || b < a) throw std::runtime_error("bad frame span '" + part + "'");
        out.push_back({a, b});
    }
    return out;
}

std::shared_ptr<Symbol> parseSymbol(const std::string& name, const json& j) {
    auto s = std::make_shared<Symbol>();
    s->name = name;
    s->kind = j.value("kind", "clip");
    s->frames = j.value("frames", 1);
    if (s->frames < 1 || s->frames > kMaxFrames)
        throw std::runtime_error("symbol " + name + ": frames must be 1.." + std::to_string(kMaxFrames));
    s->frameLabel.assign(static_cast<size_t>(s->frames), "");
    if (j.contains("labels")) {
        for (auto& [label, f] : j.at("labels").items()) {
            int fr = f.get<int>();
            if (fr < 1 || fr > s->frames)
                throw std::runtime_error("symbol " + name + ": label " + label + " out of range");
            s->labels[label] = fr;
            s->frameLabel[static_cast<size_t>(fr - 1)] = label;
        }
    }
    s->autoplay = j.value("play", false);
    if (j.contains("mask")) {
        auto m = j.at("mask").get<std::vector<double>>();
        if (m.size() != 4) throw std::runtime_error("symbol " + name + ": mask needs x, y, w, h");
        s->mask = Rect{m[0], m[1], m[2], m[3]};
    }
    if (j.contains("look")) s->look = parseLook(j.at("look"));
    if (j.contains("looks")) {
        for (auto& [span, lj] : j.at("looks").items()) {
            Look l = parseLook(lj);
            for (auto& [a, b] : parseSpans(json(span))) {
                if (b > s->frames)
                    throw std::runtime_error("symbol " + name + ": look span " + span + " past the last frame");
                for (int f = a; f <= b; ++f) s->frameLooks[f] = l;
            }
        }
    }
    if (s->kind == "text") {
        s->text = j.value("text", "");
        s->textSize = j.value("size", 24.0);
        s->textColor = colour(j, "color", 0x000000);
        double w = j.value("w", 200.0), h = j.value("h", s->textSize * 1.4);
        s->look.box = {0, 0, w, h};
        s->look.shape = Look::Shape::None;
        s->look.outline = false;
    }
    if (j.contains("children")) {
        for (auto& cj : j.at("children")) {
            Placement p;
            p.name = cj.value("name", "");
            if (!cj.contains("symbol"))
                throw std::runtime_error("symbol " + name + ": child " + p.name + " has no symbol");
            const json& sj = cj.at("symbol");
            if (sj.is_string()) p.symbol = sj.get<std::string>();
            else p.inlineSymbol = parseSymbol(name + "." + p.name, sj);
            if (cj.contains("on")) p.spans = parseSpans(cj.at("on"));
            p.hasPos = cj.contains("x") || cj.contains("y");
            p.x = cj.value("x", 0.0);
            p.y = cj.value("y", 0.0);
            double sc = cj.value("scale", 1.0);
            p.sx = cj.value("scaleX", sc);
            p.sy = cj.value("scaleY", sc);
            p.rot = cj.value("rotation", 0.0);
            p.alpha = cj.value("alpha", 1.0);
            p.visible = cj.value("visible", true);
            s->children.push_back(std::move(p));
        }
    }
    return s;
}
}  // namespace

void Library::loadText(const std::string& text, const std::string& origin) {
    json j;
    try {
        j = json::parse(text);
    } catch (const std::exception& e) {
        throw std::runtime_error(origin + ": " + e.what());
    }
    try {
        if (j.contains("symbols"))
            for (auto& [name, sj] : j.at("symbols").items()) syms_[name] = parseSymbol(name, sj);
        // "extend": more children for symbols loaded before (so one scene's layout can be
        // split over several files); they go above the symbol's own children
        if (j.contains("extend")) {
            for (auto& [name, ej] : j.at("extend").items()) {
                auto it = syms_.find(name);
                if (it == syms_.end()) throw std::runtime_error("extend: no symbol '" + name + "' loaded before");
                json wrap = {{"frames", it->second->frames}, {"children", ej.at("children")}};
                auto more = parseSymbol(name, wrap);
                auto copy = std::make_shared<Symbol>(*it->second);
                for (auto& p : more->children) copy->children.push_back(std::move(p));
                it->second = copy;
            }
        }
        if (!j.contains("symbols") && !j.contains("extend")) throw std::runtime_error("no \"symbols\" or \"extend\"");
    } catch (const std::exception& e) {
        throw std::runtime_error(origin + ": " + e.what());
    }
}

void Library::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    loadText(ss.str(), path);
}

void Library::adopt(const Library& other) {
    for (auto& [name, sym] : other.syms_) syms_[name] = sym;
}

std::shared_ptr<const Symbol> Library::get(const std::string& name) const {
    auto it = syms_.find(name);
    return it == syms_.end() ? nullptr : it->second;
}

Runtime::Runtime(int fps, double w, double h) : loop(fps), stage(w, h), prev_(g_current) {
    g_current = this;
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
    if (!g_current) throw std::logic_error("no runtime");
    return *g_current;
}
Runtime* Runtime::currentOrNull() { return g_current; }

void Runtime::fault(const std::string& msg) {
    if (onFault) onFault(msg);
    else std::fprintf(stderr, "fault: %s\n", msg.c_str());
}

ObjPtr Runtime::construct(const std::string& cls, const std::shared_ptr<const Symbol>& sym, const std::string& inst) {
    const Registry::Factory* f = cls.empty() ? nullptr : registry.get(cls);
    if (!f && !sym) return nullptr;
    // a symbol that holds itself on its first frame would be built for ever
    if (sym && std::find(building_.begin(), building_.end(), sym.get()) != building_.end()) {
        fault("symbol '" + sym->name + "' holds itself on its first frame");
        return nullptr;
    }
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
    if (auto t = std::dynamic_pointer_cast<TextField>(o)) {
        if (sym) {
            t->setLook(sym->look);
            t->setText(sym->text);
            t->setSize(sym->textSize);
            t->setColor(sym->textColor);
        }
        return o;
    }
    if (auto c = std::dynamic_pointer_cast<Clip>(o)) {
        std::shared_ptr<const Symbol> s = sym;
        if (!s) {
            auto empty = std::make_shared<Symbol>();
            empty->name = cls;
            empty->frameLabel.assign(1, "");
            s = empty;
        }
        c->initFromSymbol(s);
        c->buildFirstFrame();
    } else if (sym) {
        o->setLook(sym->look);
    }
    return o;
}

ObjPtr Runtime::build(const std::string& name, const std::string& inst) {
    return construct(name, library.get(name), inst);
}

ObjPtr Runtime::build(const std::shared_ptr<const Symbol>& sym, const std::string& inst) {
    return construct({}, sym, inst);
}

ObjPtr Runtime::make(const std::string& name, const std::string& inst) {
    ObjPtr o = build(name, inst);
    if (auto c = std::dynamic_pointer_cast<Clip>(o)) c->activate();
    return o;
}

}  // namespace rt
