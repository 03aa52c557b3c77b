#pragma once
#include <span>
#include <string>
#include <vector>

#include "levels/common/script.h"

namespace levels {

// When a matched rule consumes the used item (it leaves the strip): never, before its effects
// or after them.
enum class Consume { Never, First, Last };

// One row of a level's item-use table: the item used on the target, the rule's guard (and
// its once guard, false before and set first when the rule runs), what becomes of the item,
// the effects in order, and whether an interstitial is requested at the end.
struct UseRule {
    int item = 0;
    int target = 0;
    Cond guard{};
    FlagRef once{};
    Consume consume = Consume::Never;
    std::vector<Act> effects{};
    bool ad = false;
};

struct UseParams {
    std::string prefix = "hits";  // use targets "hits<T>"
    int maxTarget = 99;
};

// The use dispatch: a press on a use target tries every rule of the table in order for the
// selected item and the target's number; each whose guard holds runs. Then the selection's
// policy ends the attempt (Selection::endAttempt). With nothing selected nothing happens.
class UseTable {
public:
    UseTable(LevelScene& scene, std::span<const UseRule> rules, UseParams p = {});
    // Hand cursor on a use target; its press (or click, as the level's controls say) dispatches.
    void wire(const rt::ObjPtr& target);
    // The dispatch for target number `target`; true when a rule ran.
    bool dispatch(int target);
    std::span<const UseRule> rules() const { return rules_; }

private:
    LevelScene& scene_;
    std::span<const UseRule> rules_;
    UseParams p_;
};

}  // namespace levels
