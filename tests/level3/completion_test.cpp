// Level 3's way out: the door's last chain returns to the room, whose entry then completes the
// level: the open door on the room, no hotspot left, the shell's calls in their order, and the
// level-complete screen 500 ms later.
#include "../shell/recorder.h"
#include "support.h"

namespace {

using l3::Play;

using Recorder = fixtures::TemplateRecorder;

// The room shows the open door and none of its fifteen hotspots.
bool roomDone(Play& p) {
    auto* s = levels::TemplateScene::current();
    if (!s || s->currentLabel() != "bg1" || p.frame("door") != 2) return false;
    for (int n = 1; n <= 15; ++n)
        if (s->child("hit" + std::to_string(n))->visible()) return false;
    return true;
}

TEST(Level3Completion, TheDoorsChainReachesTheRoomWhichCompletesTheLevel) {
    Play p;
    p.wait(3000);
    p.give({11, 15});
    p.hit(15);
    p.use(11, "hits14");
    p.wait(900);
    p.use(15, "hits15");
    p.wait(2200);
    ASSERT_EQ(p.frame("door"), 18);
    EXPECT_TRUE(p.flagSet("open", 21));
    EXPECT_EQ(p.view(), "z25");
    EXPECT_TRUE(p.h.root().options()->visible());
    int ads = p.ads();
    Recorder rec(p.h.root());
    rec.watched = [&p] { return roomDone(p); };
    double t0 = p.h.rt().loop.now() + 300;
    rec.armed = true;
    p.wait(300);
    rec.armed = false;
    ASSERT_EQ(p.view(), "bg1");
    EXPECT_TRUE(roomDone(p));
    EXPECT_FALSE(p.h.root().options()->visible());
    ASSERT_EQ(rec.names(), (std::vector<std::string>{"incFunc", "scoreFunc3", "delay", "interAdFun"}));
    for (auto& c : rec.calls) {
        EXPECT_TRUE(c.watched) << c.name;  // door and hotspots first
        EXPECT_FALSE(c.optionsShown) << c.name;
        EXPECT_DOUBLE_EQ(c.at, t0) << c.name;
    }
    EXPECT_GT(p.h.root().gameScore[3], 0);
    EXPECT_EQ(p.ads(), ads + 1);
    // nothing on the room answers any more
    EXPECT_FALSE(p.h.findShown("level3.hit1"));
    p.wait(499);
    EXPECT_EQ(p.h.screen(), "addlevel");
    p.wait(1);
    EXPECT_EQ(p.h.screen(), "escapepage");
    EXPECT_EQ(rec.names().back(), "gotoScreen escapepage");
    EXPECT_DOUBLE_EQ(rec.calls.back().at, t0 + 500);
}

// Before the door is open the room is entered as usual: nothing of the completion runs.
TEST(Level3Completion, TheRoomCompletesNothingBeforeTheDoorIsOpen) {
    Play p;
    p.give({11});
    p.hit(15);
    p.use(11, "hits14");
    p.wait(900);
    p.back();
    p.wait(1000);
    EXPECT_EQ(p.h.screen(), "addlevel");
    EXPECT_TRUE(p.h.root().options()->visible());
    EXPECT_EQ(p.frame("door"), 1);
    for (int n = 1; n <= 15; ++n) EXPECT_TRUE(p.shown("hit" + std::to_string(n))) << n;
    EXPECT_EQ(p.h.root().gameScore[3], 0);
}

}  // namespace
