/*
 * Keeps two listener tables, one for plain events and one for tilt readings, and hands each
 * emitted event or reading to the functions registered for it.
 */
#include "platform/device.h"

namespace platform {

void Device::on(Event e, const std::string& key, std::function<void()> fn, rt::Scope s) {
    ls_.add(e, key, std::move(fn), s);
}

void Device::off(Event e, const std::string& key) { ls_.remove(e, key); }

bool Device::listening(Event e, const std::string& key) const { return ls_.has(e, key); }

void Device::onTilt(const std::string& key, std::function<void(const Tilt&)> fn, rt::Scope s) {
    // The table needs an event value, and tilt has just one kind, so Reading serves every call.
    ts_.add(AnyTilt::Reading, key, std::move(fn), s);
}

void Device::offTilt(const std::string& key) { ts_.remove(AnyTilt::Reading, key); }

size_t Device::tiltListeners() const { return ts_.count(AnyTilt::Reading); }

void Device::emit(Event e) {
    ls_.dispatch(e, [](std::function<void()>& fn) { fn(); });
}

void Device::emitTilt(const Tilt& t) {
    ts_.dispatch(AnyTilt::Reading, [&](std::function<void(const Tilt&)>& fn) { fn(t); });
}

}  // namespace platform
