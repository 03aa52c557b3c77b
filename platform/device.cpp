#include "platform/device.h"

#include <algorithm>

namespace platform {

void Device::on(Event e, const std::string& key, std::function<void()> fn, rt::Scope s) {
    std::erase_if(ls_, [](const L& l) { return !l.scope.alive(); });
    for (auto& l : ls_)
        if (l.e == e && l.key == key) {
            l.fn = std::move(fn);
            l.scope = s;
            return;
        }
    ls_.push_back({e, key, std::move(fn), s});
}

void Device::off(Event e, const std::string& key) {
    std::erase_if(ls_, [&](const L& l) { return l.e == e && l.key == key; });
}

bool Device::listening(Event e, const std::string& key) const {
    return std::any_of(ls_.begin(), ls_.end(), [&](const L& l) { return l.e == e && l.key == key && l.scope.alive(); });
}

void Device::onTilt(const std::string& key, std::function<void(const Tilt&)> fn, rt::Scope s) {
    std::erase_if(ts_, [](const T& t) { return !t.scope.alive(); });
    for (auto& t : ts_)
        if (t.key == key) {
            t.fn = std::move(fn);
            t.scope = s;
            return;
        }
    ts_.push_back({key, std::move(fn), s});
}

void Device::offTilt(const std::string& key) {
    std::erase_if(ts_, [&](const T& t) { return t.key == key; });
}

size_t Device::tiltListeners() const {
    return static_cast<size_t>(std::count_if(ts_.begin(), ts_.end(), [](const T& t) { return t.scope.alive(); }));
}

// As on display objects: the keys attached when the event arrived, each run with the handler
// it has when its turn comes, skipped once removed.
void Device::emit(Event e) {
    std::vector<std::string> keys;
    for (auto& l : ls_)
        if (l.e == e && l.scope.alive()) keys.push_back(l.key);
    for (auto& key : keys) {
        auto it = std::find_if(ls_.begin(), ls_.end(),
                               [&](const L& l) { return l.e == e && l.key == key && l.scope.alive(); });
        if (it == ls_.end()) continue;
        auto fn = it->fn;
        rt::ScopeGuard g(it->scope);
        fn();
    }
}

void Device::emitTilt(const Tilt& t) {
    std::vector<std::string> keys;
    for (auto& l : ts_)
        if (l.scope.alive()) keys.push_back(l.key);
    for (auto& key : keys) {
        auto it = std::find_if(ts_.begin(), ts_.end(), [&](const T& l) { return l.key == key && l.scope.alive(); });
        if (it == ts_.end()) continue;
        auto fn = it->fn;
        rt::ScopeGuard g(it->scope);
        fn(t);
    }
}

}  // namespace platform
