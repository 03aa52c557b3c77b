#pragma once
// Small helpers for writing level 1's clip rows.
#include <utility>
#include <vector>

#include "levels/common/clips.h"

namespace level1::rows {

inline levels::FlagRef ph(int n) { return {"ph", n}; }
inline levels::Cond ifPh(int n) { return levels::on("ph", n); }

// A press area: item 0 is an action hotspot or a view-opening area.
inline levels::Target target(const char* area, int frame, int item, levels::Cond done, levels::Chain chain) {
    levels::Target t;
    t.area = area;
    t.frame = frame;
    t.item = item;
    t.done = std::move(done);
    t.chain = std::move(chain);
    return t;
}

inline levels::FrameStep step(int frame, std::vector<levels::Restore> rows, levels::Chain chain = {}) {
    return levels::FrameStep{frame, std::move(rows), std::move(chain)};
}

}  // namespace level1::rows
