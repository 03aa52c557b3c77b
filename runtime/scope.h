#pragma once
#include <memory>
#include <string>
#include <vector>

namespace rt {

// A scope owns registrations (delays, intervals, tweens, listeners, tilt handlers).
// Discarding it cancels all of them at once. Copies share one state.
class Scope {
public:
    Scope() = default;
    static Scope make(std::string name);
    // A scope inside this one: discarding this one discards it too.
    Scope child(std::string name) const;

    bool alive() const;
    void discard();
    const std::string& name() const;
    bool valid() const { return bool(s_); }
    bool operator==(const Scope& o) const { return s_ == o.s_; }

    // The scope that registrations made now belong to: the scope of the callback
    // being run, or the root scope outside any callback.
    static Scope current();
    static Scope root();

private:
    struct State {
        bool alive = true;
        std::string name;
        std::shared_ptr<State> parent;
    };
    std::shared_ptr<State> s_;
    friend class ScopeGuard;
};

// Makes a scope current for the lifetime of the guard.
class ScopeGuard {
public:
    explicit ScopeGuard(const Scope& s);
    ~ScopeGuard();
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

private:
    Scope prev_;
};

}  // namespace rt
