#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "levels/common/cond.h"
#include "levels/common/strip.h"

namespace levels {

// What tells one level's selection from another's. The policies have no default: one a level
// leaves out is a fault when the selection is made (check()).
struct SelectionParams {
    // The mark of the selected item: a glow on its icon and slot (levels 1 to 7), or its icon
    // at a lower alpha (levels 8 and 9).
    enum class Mark { Glow, Alpha };
    std::optional<Mark> mark{};
    double markAlpha = 0.4;
    // Whether the end of a use attempt drops the selection (and its mark; with the alpha mark
    // an item that was not used gets its full alpha back).
    std::optional<bool> attemptDrops{};
    std::optional<std::string> heldFamily{};  // held flags h<N>; empty: the level keeps none
    // Items whose icon opens an item panel: panel k for panelItems[k - 1].
    std::vector<int> panelItems;
    // The marks: `glow` on the icon, `glow1` on its slot, `glowvar` on the icon after a room change.
    rt::Glow glow{0xffffff, 1, 5, 5, 4, 1};
    rt::Glow glow1{0xffffff, 1, 7, 7, 5, 1};
    rt::Glow glowvar{0xffffcc, 2, 2, 2, 2, 2};
    // What is missing, empty when nothing.
    std::string check() const;
};

// The selected item (`dummyObjMc`, the icon pressed last) and its mark.
class Selection {
public:
    Selection(LevelScene& scene, Strip& strip, SelectionParams p);
    const SelectionParams& params() const { return p_; }
    // The family of held flags; empty when the level keeps none.
    const std::string& heldFamily() const { return held_; }

    // The icon's press (`inventobj<N>func`): marks clear, icon and slot marked, the item
    // selected; its held flag set, and a panel item's panel opened unless a panel is open.
    void select(int item);
    // Clears every mark.
    void fillnull();
    // Nothing selected any more; the selected icon's mark stays unless `unmarked`.
    void drop(bool unmarked = false);
    // The end of a use attempt (the use table's dispatch): by the policy, nothing, or the
    // selection dropped; with the alpha mark an item still in the strip gets its full alpha
    // back, whether a rule used it or not.
    void endAttempt();
    // The room arrows' re-mark: the selected icon's filters become glowvar alone.
    void remark();

    int selected() const { return selected_; }
    rt::ObjPtr dummyObjMc();
    // Panel number of an item, 0 when it opens none.
    int panelOf(int item) const;

    // Held-flag use target: a press on `area` runs `use` while `item` is in use and `gate`
    // holds; otherwise the press does nothing. Hand cursor on.
    void wireTarget(const rt::ObjPtr& area, int item, Cond gate, const std::string& handler, std::function<void()> use);
    // A target that has taken its item stops answering.
    static void unwireTarget(const rt::ObjPtr& area, const std::string& handler);
    // The held flag of the item is set.
    bool held(int item) const;
    // The item is in use for a target while it is in the strip: its held flag set, or, for a
    // level without held flags, it is the selected item.
    bool inUse(int item) const;
    // The icon's own mark off.
    void unmark(int item);
    // Tool-kept use: the icon is hidden and the marks cleared while the target plays; given
    // back, the icon shows again unmarked on its slot and its held flag is cleared.
    void lend(int item);
    void giveBack(int item);

private:
    LevelScene& scene_;
    Strip& strip_;
    SelectionParams p_;
    std::string held_;
    int selected_ = 0;
};

}  // namespace levels
