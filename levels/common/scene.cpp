#include "levels/common/scene.h"

#include <algorithm>

namespace levels {

bool FlagTest::holds(const LevelScene& s) const {
    if (!family) return true;
    bool v = n ? s.flagSet(family, n) : s.flagSet(std::string(family));
    return v == is;
}

void LevelScene::declareFlags(const std::string& family, int lo, int hi) {
    Family f;
    f.lo = lo;
    f.hi = hi;
    f.v = std::make_unique<bool[]>(static_cast<size_t>(hi - lo + 1));
    families_[family] = std::move(f);
}

void LevelScene::declareFlags(const std::string& family, std::initializer_list<std::pair<int, int>> ranges) {
    if (ranges.size() == 0) return;
    int lo = ranges.begin()->first, hi = ranges.begin()->second;
    for (auto& [a, b] : ranges) {
        lo = std::min(lo, a);
        hi = std::max(hi, b);
    }
    declareFlags(family, lo, hi);
    Family& f = families_[family];
    f.in.assign(static_cast<size_t>(hi - lo + 1), false);
    for (auto& [a, b] : ranges)
        for (int n = a; n <= b; ++n) f.in[static_cast<size_t>(n - lo)] = true;
}

void LevelScene::declareFlag(const std::string& name) { singles_[name] = false; }

bool& LevelScene::flag(const std::string& family, int n) {
    auto it = families_.find(family);
    if (it != families_.end() && it->second.has(n)) return it->second.v[static_cast<size_t>(n - it->second.lo)];
    rt::Runtime::current().fault("no flag " + family + std::to_string(n) + " in " + name());
    sink_ = false;
    return sink_;
}

bool LevelScene::flagSet(const std::string& family, int n) const {
    auto it = families_.find(family);
    return it != families_.end() && it->second.has(n) && it->second.v[static_cast<size_t>(n - it->second.lo)];
}

bool LevelScene::hasFlag(const std::string& family, int n) const {
    auto it = families_.find(family);
    return it != families_.end() && it->second.has(n);
}

bool& LevelScene::flag(const std::string& name) {
    auto s = singles_.find(name);
    if (s != singles_.end()) return s->second;
    rt::Runtime::current().fault("no flag " + name + " in " + this->name());
    sink_ = false;
    return sink_;
}

bool LevelScene::flagSet(const std::string& name) const {
    auto s = singles_.find(name);
    return s != singles_.end() && s->second;
}

std::vector<std::string> LevelScene::setFlags() const {
    std::vector<std::string> out;
    for (auto& [fam, f] : families_)
        for (int n = f.lo; n <= f.hi; ++n)
            if (f.has(n) && f.v[static_cast<size_t>(n - f.lo)]) out.push_back(fam + std::to_string(n));
    for (auto& [k, v] : singles_)
        if (v) out.push_back(k);
    return out;
}

void LevelScene::jumpTo(const std::string& label) {
    int f = frameOf(label);
    if (!f) {
        rt::Runtime::current().fault("no view '" + label + "' in " + name());
        return;
    }
    if (f == currentFrame()) reenter();
    else gotoAndStop(f);
}

namespace {

// Runs the frame steps of `o` and everything in it, deepest first, as a new child's would run.
void rerunDeep(const rt::ObjPtr& o) {
    for (auto& c : std::vector<rt::ObjPtr>(o->children())) rerunDeep(c);
    if (auto c = std::dynamic_pointer_cast<rt::Clip>(o)) c->rerunStep();
}

}  // namespace

bool LevelScene::ofShownView(const rt::DisplayObject& child) const {
    const rt::Symbol* sym = symbol();
    if (!sym) return false;
    for (auto& p : sym->children) {
        if (p.name != child.name() || !p.on(currentFrame())) continue;
        for (int f = 1; f <= totalFrames(); ++f)
            if (!p.on(f)) return true;
    }
    return false;
}

void LevelScene::reenter() {
    auto keep = shared_from_this();
    for (auto& c : std::vector<rt::ObjPtr>(children()))
        if (c->parent() == this && ofShownView(*c)) rerunDeep(c);
    rerunStep();
}

void LevelScene::onCreate() {
    scope_ = rt::Scope::current();
    onScene();
}

LevelScene* LevelScene::current() {
    auto* r = shell::root();
    if (!r) return nullptr;
    return dynamic_cast<LevelScene*>(r->bgClip().get());
}

}  // namespace levels
