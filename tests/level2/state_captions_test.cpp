// What the room's copies and the panels' headings say follows the state a player has brought
// about: a drawer emptied does not read as still holding something, a flask uncorked is not
// called corked, a jar stirred is not asked to be stirred.
#include <regex>

#include "../shell/clues.h"
#include "support.h"

namespace {

using l2::Play;

bool says(const rt::DisplayObject& o, const std::string& pattern) {
    std::vector<std::string> words;
    fixtures::shownWords(o, words);
    for (auto& w : words)
        if (std::regex_search(w, std::regex(pattern))) return true;
    return false;
}

// The carp drawer and the triangle drawer, unlocked: the room's copy shows what each still holds
// until it is taken.
TEST(Level2StateCaptions, AnUnlockedDrawersRoomCopyShowsItsItemOnlyUntilTaken) {
    struct Case {
        int lock, hit, item;
        const char* handle;
        const char* drawer;
    } cases[] = {{1, 5, 8, "hitd1", "draw4"}, {3, 16, 3, "hitd2", "draw5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawer);
        Play p;
        p.flag("pr", c.lock) = true;
        p.hit(c.hit);
        p.back();
        const std::string thing = std::string(c.drawer) + ".thing" + std::to_string(c.item);
        EXPECT_EQ(p.frame(c.drawer), 3);
        EXPECT_TRUE(p.shown(thing));
        p.hit(c.hit);
        p.tap(c.handle);
        p.tap("thing" + std::to_string(c.item));
        ASSERT_TRUE(p.strip().holds(c.item));
        p.back();
        EXPECT_EQ(p.frame(c.drawer), 3);
        EXPECT_FALSE(p.shown(thing));
        EXPECT_FALSE(says(*p.at(c.drawer), "unlocked|inside|full")) << "the emptied drawer's copy";
    }
}

TEST(Level2StateCaptions, TheFlaskUncorkedAndTheJarStirredAreNotToldOtherwise) {
    Play p;
    p.give({4, 24, 16});
    p.tap("obj4");
    p.h.wait(500);
    p.tap("hity1");
    EXPECT_FALSE(says(*p.at("pan2_mc"), "\\bcorked\\b|Corked")) << "the uncorked flask's panel";
    p.tap("close2_mc");
    p.h.wait(500);

    p.tap("obj24");
    p.h.wait(500);
    p.tap("hity4");
    ASSERT_TRUE(p.down("obj16"));
    rt::Point c = p.centre("pan4_mc.cap");
    for (int i = 0; i < 20; ++i) p.h.move(c.x - 100 + (i % 2) * 20, c.y - 60);
    p.h.up();
    p.h.wait(300);
    ASSERT_TRUE(p.flag("open", 21));
    EXPECT_FALSE(says(*p.at("pan4_mc"), "[Ss]tir it|stir the")) << "the stirred jar's panel";
}

}  // namespace
