#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/scope.h"

namespace rt {

// Handlers keyed by an event and a name, each in a scope: the listeners of display objects and
// of the device.
//
// Adding a key that is attached keeps that one attachment and gives it the new handler; a key
// removed (or whose scope is gone) and added again is a new attachment. A dispatch runs the
// attachments there when it began, each with the handler it has when its turn comes; one
// attached during it (a new key, or a key removed and added again) first runs at the next
// event; one removed, or whose scope is gone, is skipped.
template <class Event, class Fn>
class Listeners {
public:
    void add(Event e, const std::string& key, Fn fn, Scope s) {
        std::erase_if(list_, [](const Entry& l) { return !l.scope.alive(); });
        for (auto& l : list_)
            if (l.ev == e && l.key == key) {
                l.fn = std::move(fn);
                l.scope = s;
                return;
            }
        list_.push_back({e, key, std::move(fn), s, ++serial_});
    }
    void remove(Event e, const std::string& key) {
        std::erase_if(list_, [&](const Entry& l) { return l.ev == e && l.key == key; });
    }
    bool has(Event e, const std::string& key) const {
        return std::any_of(list_.begin(), list_.end(),
                           [&](const Entry& l) { return l.ev == e && l.key == key && l.scope.alive(); });
    }
    // True when the event has any attachment, live or not: cheaper than count().
    bool any(Event e) const {
        return std::any_of(list_.begin(), list_.end(), [&](const Entry& l) { return l.ev == e; });
    }
    size_t count(Event e) const {
        return static_cast<size_t>(
            std::count_if(list_.begin(), list_.end(), [&](const Entry& l) { return l.ev == e && l.scope.alive(); }));
    }
    // Runs call(handler) for each attachment of the event, under the attachment's scope. The
    // handler is a copy: it may remove or replace itself.
    template <class Call>
    void dispatch(Event e, Call&& call) {
        std::vector<uint64_t> ids;
        for (auto& l : list_)
            if (l.ev == e && l.scope.alive()) ids.push_back(l.id);
        for (uint64_t id : ids) {
            auto it = std::find_if(list_.begin(), list_.end(), [&](const Entry& l) { return l.id == id; });
            if (it == list_.end() || !it->scope.alive()) continue;
            Fn fn = it->fn;
            ScopeGuard g(it->scope);
            call(fn);
        }
    }

private:
    struct Entry {
        Event ev;
        std::string key;
        Fn fn;
        Scope scope;
        uint64_t id;
    };
    std::vector<Entry> list_;
    uint64_t serial_ = 0;
};

}  // namespace rt
