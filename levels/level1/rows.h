#pragma once
// Small helpers for writing level 1's clip rows.
#include <initializer_list>
#include <utility>
#include <vector>

#include "levels/common/clips.h"

namespace level1::rows {

inline levels::FlagRef ph(int n) { return {"ph", n}; }
inline levels::When ifPh(int n) { return levels::When{{levels::on("ph", n)}}; }
// All of up to four conditions.
inline levels::When all(std::initializer_list<levels::Cond> cs) {
    levels::When w;
    size_t i = 0;
    for (const levels::Cond& c : cs)
        if (i < w.all.size()) w.all[i++] = c;
    return w;
}

// A press area: item 0 is an action hotspot or a view-opening area.
inline levels::Target target(const char* area, int frame, int item, levels::When done, levels::Chain chain) {
    levels::Target t;
    t.area = area;
    t.frame = frame;
    t.item = item;
    t.done = done;
    t.chain = std::move(chain);
    return t;
}

inline levels::FrameStep step(int frame, std::vector<levels::Restore> rows, levels::Chain chain = {}) {
    return levels::FrameStep{frame, std::move(rows), std::move(chain)};
}

}  // namespace level1::rows
