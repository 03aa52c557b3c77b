#pragma once
#include <initializer_list>
#include <vector>
// The one header a level's rows are written with: the script vocabulary (conditions, acts,
// chains), every kind of row of the core, and the helpers that every level's rows share. A
// level writes its rows with these and nothing of its own.
#include <string>
#include <vector>

#include "levels/common/clips.h"
#include "levels/common/cond.h"
#include "levels/common/itemset.h"
#include "levels/common/navigation.h"
#include "levels/common/panels.h"
#include "levels/common/removal.h"
#include "levels/common/script.h"
#include "levels/common/uses.h"
#include "levels/common/views.h"

namespace levels {

// Row lists one after the other, as one table.
template <class T>
std::vector<T> join(std::initializer_list<std::vector<T>> parts) {
    std::vector<T> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// ---- chains ----

// A step at once.
inline Step now(std::vector<Act> acts) { return {0, {}, std::move(acts)}; }
// A step `ms` after the one before it (or the start); while `when` fails it ends the chain.
inline Step after(double ms, std::vector<Act> acts, Cond when = {}) { return {ms, std::move(when), std::move(acts)}; }
// Frames from+1 .. to of the clip, one every `ms`, as one chain started on frame `from`.
Chain frames(int from, int to, double ms);
// The chain with the view locked first (the back button hidden, or the blocker shown).
Chain locked(Chain c);

// ---- clip rows ----

// What a clip does on every arrival at `frame`: restore rows, then a chain.
FrameStep step(int frame, std::vector<Restore> restore, Chain chain = {});
FrameStep step(int frame, Chain chain);
// Frames from .. to-1 of the clip, each sent on to the next `ms` after its own arrival (every
// arrival starts its own step, so a clip sent back to one of them goes on from there).
void frameByFrame(ClipDef& clip, int from, int to, double ms);
// A press area of the clip, on `frame`, that needs no item.
PressArea press(std::string area, int frame, std::vector<Act> acts);
// A press area that takes `item` (while it is in use), on `frame`, until `done` holds.
PressArea take(std::string area, int frame, int item, Cond done, Chain chain);

// ---- item sets ----

// An item set whose members use rules accept (each rule sets its member flag and runs the
// check `check`); complete, once `once` is set (none: every time), it runs `completion`.
ItemSet byRules(std::string check, std::vector<FlagRef> members, FlagRef once, std::vector<Act> completion);

}  // namespace levels
