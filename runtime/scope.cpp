/*
 * Keeps cancellation as one flag per scope plus a link to its parent. Discarding marks a single
 * scope, and descendants notice when they walk up the chain. Guards swap the one current scope and
 * put the previous one back.
 */
#include "runtime/scope.h"

namespace rt {

namespace {
Scope& rootScope() {
    static Scope s = Scope::make("root");
    return s;
}
Scope& currentSlot() {
    static Scope s;
    return s;
}
}  // namespace

Scope Scope::make(std::string name) {
    Scope s;
    s.s_ = std::make_shared<State>();
    s.s_->name = std::move(name);
    return s;
}

Scope Scope::child(std::string name) const {
    Scope s = make(std::move(name));
    s.s_->parent = s_;
    return s;
}

bool Scope::alive() const {
    for (const State* p = s_.get(); p; p = p->parent.get())
        if (!p->alive) return false;
    // An empty scope has no state to walk, so it counts as not alive.
    return bool(s_);
}

void Scope::discard() {
    if (s_) s_->alive = false;
}

const std::string& Scope::name() const {
    static const std::string none;
    return s_ ? s_->name : none;
}

Scope Scope::current() {
    Scope& c = currentSlot();
    return c.valid() ? c : rootScope();
}

Scope Scope::root() { return rootScope(); }

ScopeGuard::ScopeGuard(const Scope& s) : prev_(currentSlot()) { currentSlot() = s; }
ScopeGuard::~ScopeGuard() { currentSlot() = prev_; }

}  // namespace rt
