#pragma once
// Level 1's flags, the one declaration its rows and its scene read.
#include <vector>

#include "levels/common/scene.h"

namespace level1 {

inline const levels::FlagFamily ph{"ph", {{1, 103}, {105, 105}}};  // state, solved and gate flags
inline const levels::FlagFamily taken{"n", {{1, 36}, {57, 77}}};   // taken flags
inline const levels::FlagFamily held{"h", {{1, 36}, {57, 77}}};    // held flags
inline const levels::FlagFamily requests{"mi", {{1, 59}}};         // removal requests
inline const levels::FlagFamily cards{"cd", {{1, 7}}};             // the card box's cards placed
inline const levels::FlagFamily armed{"bu", {{1, 7}}};             // its spots armed

// Every family and single flag of the scene.
inline std::vector<levels::FlagFamily> flagFamilies() {
    std::vector<levels::FlagFamily> out = {ph, taken, held, requests, cards, armed};
    for (const char* f : {"pr1", "app", "app1", "w1", "gamestart", "ini", "panel"}) out.push_back({f});
    return out;
}

}  // namespace level1
