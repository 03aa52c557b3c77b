/*
 * Builds the plain row values a level's tables are made of; nothing here touches a scene, and the
 * chains take effect when the script code runs them.
 */
#include "levels/common/rows.h"

namespace levels {

Chain frames(int from, int to, double ms) {
    Chain c;
    // frames(3, 6, 40) gives three steps, to frames 4, 5 and 6, each 40 ms after the last; when
    // `to` is not above `from` the chain is empty.
    for (int f = from + 1; f <= to; ++f) c.push_back(after(ms, {act::frame(f)}));
    return c;
}

Chain locked(Chain c) {
    // The added step has no delay, so the lock is on before the chain's first wait begins.
    c.insert(c.begin(), now({act::lockView()}));
    return c;
}

FrameStep step(int frame, std::vector<Restore> restore, Chain chain) {
    return {.frame = frame, .restore = std::move(restore), .chain = std::move(chain)};
}

FrameStep step(int frame, Chain chain) { return {.frame = frame, .chain = std::move(chain)}; }

void frameByFrame(ClipDef& clip, int from, int to, double ms) {
    // With from 3 and to 6 this adds steps on frames 3, 4 and 5; frame 6 gets none, so the run
    // ends there.
    for (int f = from; f < to; ++f) clip.frames.push_back(step(f, {after(ms, {act::frame(f + 1)})}));
}

PressArea press(std::string area, int frame, std::vector<Act> acts) {
    return {.area = std::move(area), .frame = frame, .chain = {now(std::move(acts))}};
}

PressArea take(std::string area, int frame, int item, Cond done, Chain chain) {
    return {.area = std::move(area), .frame = frame, .item = item, .done = std::move(done), .chain = std::move(chain)};
}

ItemSet byRules(std::string check, std::vector<FlagRef> members, FlagRef once, std::vector<Act> completion) {
    ItemSet set;
    set.check = std::move(check);
    for (FlagRef& f : members) set.members.push_back({.flag = std::move(f)});
    set.once = std::move(once);
    set.checkDelayMs = -1;
    set.completion = {now(std::move(completion))};
    return set;
}

}  // namespace levels
