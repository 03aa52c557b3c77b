#pragma once
// Reading a lock's code off what a player sees: the captions and texts shown, and the colours
// a clue names, as the frames of the lock's dials that show them.
#include <regex>
#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/runtime.h"

namespace fixtures {

// The captions and texts of every shown object under `o` (itself included).
inline void shownWords(const rt::DisplayObject& o, std::vector<std::string>& out) {
    if (!o.visible()) return;
    if (!o.look().caption.empty()) out.push_back(o.look().caption);
    if (auto* t = dynamic_cast<const rt::TextField*>(&o); t && !t->text().empty()) out.push_back(t->text());
    for (auto& c : o.children()) shownWords(*c, out);
}

// The first shown caption or text under `o` that names `what`, or empty.
inline std::string shownClue(const rt::DisplayObject& o, const std::string& what) {
    std::vector<std::string> words;
    shownWords(o, words);
    for (auto& w : words)
        if (w.find(what) != std::string::npos) return w;
    return {};
}

// The code a clue gives after `what` ("tall box yellow · red · blue"): the frames on which a dial
// of `dial` (a layout symbol whose frames are captioned with colours) shows those colours, as
// many as `dials`. Empty when the clue does not name them.
inline std::vector<int> codeIn(const std::string& clue, const std::string& what, const rt::Symbol& dial, int dials) {
    size_t at = clue.find(what);
    if (at == std::string::npos) return {};
    std::string rest = clue.substr(at + what.size());
    std::vector<int> code;
    static const std::regex word("[a-z]+");
    for (std::sregex_iterator it(rest.begin(), rest.end(), word), end; it != end && int(code.size()) < dials; ++it)
        for (auto& [frame, look] : dial.frameLooks)
            if (look.caption == it->str()) code.push_back(frame);
    return int(code.size()) == dials ? code : std::vector<int>{};
}

}  // namespace fixtures
