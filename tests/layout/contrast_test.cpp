// Every caption a player reads stands out from what it is drawn on: at least 4.5:1 against its
// look's fill, or against the plate under the caption of a look without a fill, in every built
// layout. The layouts are the build's own (its layout folder), so a level is covered as soon as
// it is built.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/ink.h"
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
    std::set<std::string> layouts;
    int captions = 0;
    for (const auto& e : std::filesystem::directory_iterator(GAME_LAYOUT_DIR)) {
        if (e.path().extension() != ".json") continue;
        layouts.insert(e.path().stem().string());
        rt::Library lib;
        ASSERT_NO_THROW(lib.loadFile(e.path().string())) << e.path();
        for (auto& [name, sym] : lib.all())
            eachCaption(*sym, e.path().stem().string() + ": " + name, [&](const std::string& path, const rt::Look& l) {
                // a picture's colours are not known here
                if (l.caption.find_first_not_of(" \n") == std::string::npos || !l.image.empty()) return;
                ++captions;
                double c = ink::captionContrast(l);
                EXPECT_GE(c, ink::kMinContrast) << path << " \"" << l.caption << "\": " << c << ":1";
            });
    }
    for (const char* built : {"shell", "level1", "level2", "level3"}) EXPECT_TRUE(layouts.count(built)) << built;
    EXPECT_GT(captions, 500);
}

}  // namespace
