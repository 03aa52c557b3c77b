#pragma once
#include <string>
#include <vector>

#include "levels/common/clips.h"

namespace levels {

// A group of uses that completes together: items put on several targets, several items put
// into one target, or the charges of a counter item spent on several targets. Each member is
// accepted once and records itself in its member flag; after each acceptance the set's check
// runs (by name, as an operation of the scene), and once every member flag is set the completion
// runs once, guarded by `once`.
struct ItemSet {
    struct Member {
        std::string clip{};    // symbol of the clip that holds the press area; none when
                               // a use rule accepts the member and runs the check
        std::string area{};    // press area, a child of that clip ("" the clip itself)
        int frame = 1;         // the clip's frame on which the area answers (0: every)
        int item = 0;          // the item in use it takes
        FlagRef flag{};        // member flag: accepted
        std::string charge{};  // the counter of a counter item whose charges it spends:
                               // it answers only while the count is above 0
        Chain accept{};        // the acceptance: acts at the press, then delayed steps
    };

    std::string check{};  // name of the completion test ("openstonefun")
    std::vector<Member> members{};
    Cond gate{};     // every member also needs these
    FlagRef once{};  // set by the completion, which runs only while it is unset
    // The check runs this long after the last step of a member's acceptance; negative: the
    // members' chains (or the clip's frame steps) call it themselves.
    double checkDelayMs = 300;
    // One press area for every member (`clip`/`area`/`frame` of the first member): a press
    // that passes the gate accepts every member whose item is held, in row order, then runs
    // `afterPress`.
    bool oneTarget = false;
    Chain afterPress{};
    // Run by the check on the clip that called it (null when called from elsewhere), after
    // `once` has been set.
    Chain completion{};
};

// Every member flag set.
bool complete(const ItemSet& set, const LevelScene& scene);
// Adds the members' press areas to the clip rows of `book` (a clip row is made for a
// symbol that has none) and the set's check to the book's operations.
void addItemSet(ClipBook& book, const ItemSet& set);

}  // namespace levels
