// The captions and texts of the built layouts are for a player: what a thing is and its state, in
// words. None shows an instance, symbol or view name, a flag name, an item number or a "[n]".
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "levels/registry.h"
#include "runtime/runtime.h"

namespace {

// Names that only the code knows: "hit1", "back_btn", "level1.gate", "gamesPanel_mc", "pg4".
bool internalName(const std::string& n) {
    for (size_t i = 0; i < n.size(); ++i) {
        char c = n[i];
        // A capital counts only after the first letter, so "Gate" passes as an ordinary word while
        // "gamesPanel_mc" is caught at its P.
        if ((c >= '0' && c <= '9') || c == '_' || c == '.' || (i > 0 && c >= 'A' && c <= 'Z')) return true;
    }
    return false;
}

struct Names {
    std::set<std::string> internal;
    void add(const std::string& n) {
        // Plain lower-case names such as "door" are left out, since a caption may rightly use the
        // same word.
        if (internalName(n)) internal.insert(n);
    }
    void addSymbol(const rt::Symbol& s) {
        for (auto& [label, f] : s.labels) add(label);
        for (auto& c : s.children) {
            add(c.name);
            // An inline symbol is walked here through its parent; one referred to by name gives
            // only that name, and its own contents are gathered when the caller reaches it in the
            // library.
            if (c.inlineSymbol) addSymbol(*c.inlineSymbol);
            else add(c.symbol);
        }
    }
};

// What is wrong with a caption, or empty.
std::string fault(const std::string& caption, const std::set<std::string>& internal) {
    // The word boundaries let "(once ph69)" match but not "Level 3", where a space parts the
    // letters from the digit. Dots and underscores belong to a word, so "level1.gate" is looked up
    // whole.
    static const std::regex frame(R"(\[\d*\])"),
        flag(R"(\b(?:n|h|ph|pr|mi|cd|bu|w|app|temp|open|a|s|p|th|count|z|bg)\d+\b)"), item(R"(\bitem \d+)"),
        word(R"([A-Za-z0-9_.]+)");
    // The first match decides the answer: "hit1 → s4" is reported as a flag name because of s4,
    // before hit1 is looked up.
    if (std::regex_search(caption, frame)) return "a frame number";
    if (std::regex_search(caption, flag)) return "a flag name";
    if (std::regex_search(caption, item)) return "an item number";
    for (std::sregex_iterator it(caption.begin(), caption.end(), word), end; it != end; ++it) {
        // A full stop ending a sentence is taken as part of the word, so "level1.gate." must lose
        // it to match the set.
        std::string w = it->str();
        while (!w.empty() && w.back() == '.') w.pop_back();
        if (internal.count(w)) return "the name " + w;
    }
    return {};
}

// Calls f for each non-empty caption or text, with a path that says where it sits. Children that
// name a symbol are skipped, as the caller visits those by themselves.
void eachCaption(const rt::Symbol& s, const std::string& path,
                 const std::function<void(const std::string&, const std::string&)>& f) {
    if (!s.look.caption.empty()) f(path, s.look.caption);
    for (auto& [frame, l] : s.frameLooks)
        if (!l.caption.empty()) f(path + " frame " + std::to_string(frame), l.caption);
    if (!s.text.empty()) f(path, s.text);
    for (auto& c : s.children)
        if (c.inlineSymbol) eachCaption(*c.inlineSymbol, path + "." + (c.name.empty() ? "_" : c.name), f);
}

TEST(LayoutCaptions, TheCheckFindsWhatAPlayerShouldNotSee) {
    const std::set<std::string> internal = {"hit1", "s4", "back_btn", "level1.gate"};
    struct Case {
        const char* caption;
        bool bad;
    };
    for (const Case& c : std::vector<Case>{{"hit1 → s4", true},
                                           {"Gate hole\n(once ph69)", true},
                                           {"lid\n(temp21)", true},
                                           {"door [2]", true},
                                           {"candle\n(item 5)", true},
                                           {"◀ back_btn", true},
                                           {"see level1.gate.", true},
                                           {"door, open", false},
                                           {"Music off", false},
                                           {"Level 3, locked", false},
                                           {"the dice read 2 · 3 · 4 · 1", false}})
        EXPECT_EQ(!fault(c.caption, internal).empty(), c.bad) << c.caption;
}

class LayoutCaptionsOf : public ::testing::TestWithParam<std::string> {};

TEST_P(LayoutCaptionsOf, AreForAPlayer) {
    rt::Library lib;
    ASSERT_NO_THROW(lib.loadFile(std::string(GAME_LAYOUT_DIR) + "/" + GetParam() + ".json"));
    Names names;
    // All names are gathered before any caption is checked, because a caption may show the name of
    // a symbol that comes later.
    for (auto& [name, sym] : lib.all()) {
        names.add(name);
        names.addSymbol(*sym);
    }
    // With an empty set the name lookup could never fail, and the test would pass without checking
    // it.
    ASSERT_TRUE(names.internal.count("hit1") || names.internal.count("levl1")) << "the names were not gathered";
    int seen = 0;
    for (auto& [name, sym] : lib.all())
        eachCaption(*sym, name, [&](const std::string& path, const std::string& caption) {
            ++seen;
            std::string f = fault(caption, names.internal);
            EXPECT_TRUE(f.empty()) << path << " shows " << f << ": \"" << caption << "\"";
        });
    // Guards against a walk that finds hardly any captions and so passes.
    EXPECT_GT(seen, 20);
}

// The shell's and every built level's.
std::vector<std::string> layouts() {
    std::vector<std::string> out = {"shell"};
    // Level 2 becomes "level2", which the test loads as level2.json.
    for (int n : levels::builtLevels()) out.push_back("level" + std::to_string(n));
    return out;
}

INSTANTIATE_TEST_SUITE_P(Built, LayoutCaptionsOf, ::testing::ValuesIn(layouts()));

}  // namespace
