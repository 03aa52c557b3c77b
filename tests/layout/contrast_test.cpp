// Every caption a player reads stands out from what it is drawn on: at least 4.5:1 against its
// look's fill, or against the plate under the caption of a look without a fill, in the shell's
// layout and every built level's (levels/levels.cmake's list), so a level is covered as soon as
// it is built.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ink.h"
#include "levels/registry.h"
#include "runtime/runtime.h"

namespace {

namespace ink = app::ink;

rt::Look look(rt::Look::Shape shape, uint32_t fill, uint32_t textColor, double fillAlpha = 1) {
    rt::Look l;
    l.shape = shape;
    l.fill = fill;
    l.fillAlpha = fillAlpha;
    l.textColor = textColor;
    l.caption = "x";
    return l;
}

TEST(CaptionContrast, TheRuleMeasuresWhatACaptionStandsOn) {
    using S = rt::Look::Shape;
    EXPECT_DOUBLE_EQ(ink::contrast(0xffffff, 0x000000), 21);
    EXPECT_DOUBLE_EQ(ink::contrast(0x7a7a7a, 0x7a7a7a), 1);
    struct Case {
        const char* what;
        rt::Look l;
        bool readable;
    } cases[] = {
        {"white on an item's old amber", look(S::Rect, 0xc08a3a, 0xffffff), false},
        {"white on a darker amber", look(S::Rect, 0x976c2e, 0xffffff), true},
        {"dark on a pale token", look(S::Rect, 0xd0a040, 0x202020), true},
        {"white on a pale token", look(S::Rect, 0xd0a040, 0xffffff), false},
        {"light on a hotspot: a dark plate", look(S::None, 0, 0xe8dcff), true},
        {"dark on a hotspot: a light plate", look(S::None, 0, 0x202020), true},
        {"mid grey on a hotspot: no plate serves", look(S::None, 0, 0x808080), false},
        {"on a half-seen fill, whatever is beneath", look(S::Rect, 0x202028, 0x808080, 0.5), false},
        {"on a nearly opaque fill", look(S::Rect, 0x202028, 0xb0b0b0, 0.9), true},
    };
    for (const Case& c : cases) EXPECT_EQ(ink::captionContrast(c.l) >= ink::kMinContrast, c.readable) << c.what;
    EXPECT_EQ(ink::plateFor(0xe8dcff), 0x000000u);
    EXPECT_EQ(ink::plateFor(0x202020), 0xffffffu);
}

void eachCaption(const rt::Symbol& s, const std::string& path,
                 const std::function<void(const std::string&, const rt::Look&)>& f) {
    f(path, s.look);
    for (auto& [frame, l] : s.frameLooks) f(path + " frame " + std::to_string(frame), l);
    for (auto& c : s.children)
        if (c.inlineSymbol) eachCaption(*c.inlineSymbol, path + "." + (c.name.empty() ? "_" : c.name), f);
}

TEST(CaptionContrast, EveryCaptionOfEveryBuiltLayoutReadsClearly) {
    std::vector<std::string> layouts = {"shell"};
    for (int n : levels::builtLevels()) layouts.push_back("level" + std::to_string(n));
    ASSERT_GE(layouts.size(), 4u) << "the shell and levels 1 to 3 at least";
    int captions = 0;
    for (const std::string& name : layouts) {
        rt::Library lib;
        ASSERT_NO_THROW(lib.loadFile(std::string(GAME_LAYOUT_DIR) + "/" + name + ".json")) << name;
        for (auto& [symbol, sym] : lib.all())
            eachCaption(*sym, name + ": " + symbol, [&](const std::string& path, const rt::Look& l) {
                // a picture's colours are not known here
                if (l.caption.find_first_not_of(" \n") == std::string::npos || !l.image.empty()) return;
                ++captions;
                // a box of no size draws no caption at all (a frame look that names no look to start from)
                if (l.shape != rt::Look::Shape::None) {
                    EXPECT_FALSE(l.box.empty()) << path << " \"" << l.caption << "\" has no size";
                }
                double c = ink::captionContrast(l);
                EXPECT_GE(c, ink::kMinContrast) << path << " \"" << l.caption << "\": " << c << ":1";
            });
    }
    EXPECT_GT(captions, 500);
}

}  // namespace
