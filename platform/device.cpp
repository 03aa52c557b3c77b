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

void Device::emit(Event e) {
    std::vector<L> copy;
    for (auto& l : ls_)
        if (l.e == e && l.scope.alive()) copy.push_back(l);
    for (auto& l : copy) {
        if (!listening(l.e, l.key)) continue;
        rt::ScopeGuard g(l.scope);
        l.fn();
    }
}

void Device::emitTilt(const Tilt& t) {
    std::vector<T> copy;
    for (auto& l : ts_)
        if (l.scope.alive()) copy.push_back(l);
    for (auto& l : copy) {
        rt::ScopeGuard g(l.scope);
        l.fn(t);
    }
}

}  // namespace platform
