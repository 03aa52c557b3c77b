#include "levels/common/scene.h"

namespace levels {

void LevelScene::declareFlags(const std::string& family, int lo, int hi) {
    Family f;
    f.lo = lo;
    f.hi = hi;
    f.v = std::make_unique<bool[]>(static_cast<size_t>(hi - lo + 1));
    families_[family] = std::move(f);
}

void LevelScene::declareFlag(const std::string& name) { singles_[name] = false; }

bool& LevelScene::flag(const std::string& family, int n) {
    auto it = families_.find(family);
    if (it != families_.end() && n >= it->second.lo && n <= it->second.hi) return it->second.v[static_cast<size_t>(n - it->second.lo)];
    rt::Runtime::current().fault("no flag " + family + std::to_string(n) + " in " + name());
    sink_ = false;
    return sink_;
}

bool LevelScene::flagSet(const std::string& family, int n) const {
    auto it = families_.find(family);
    return it != families_.end() && n >= it->second.lo && n <= it->second.hi && it->second.v[static_cast<size_t>(n - it->second.lo)];
}

bool& LevelScene::flag(const std::string& name) {
    auto s = singles_.find(name);
    if (s != singles_.end()) return s->second;
    rt::Runtime::current().fault("no flag " + name + " in " + this->name());
    sink_ = false;
    return sink_;
}

std::vector<std::string> LevelScene::setFlags() const {
    std::vector<std::string> out;
    for (auto& [fam, f] : families_)
        for (int n = f.lo; n <= f.hi; ++n)
            if (f.v[static_cast<size_t>(n - f.lo)]) out.push_back(fam + std::to_string(n));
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
    if (f == currentFrame()) rerunStep();
    else gotoAndStop(f);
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
