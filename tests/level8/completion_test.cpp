// Level 8's completion, from the door key turned in the way out: the door opens 500 ms later and
// its last frame runs the level's own completion: the strip goes and an interstitial is asked for
// at once; 100 ms later the options button goes, the record is written (level 8's seconds, not yet
// its score) and the score is set; 2800 ms later the level-complete screen. An options panel
// opened in the first 100 ms is not left open there.
#include <string>

#include "road.h"

namespace {

using l8::Road;

// The road up to the way out with the door key held, as the playthrough leaves it.
void toTheDoor(Road& r) {
    l8::toLevelEight(r);
    auto* s = r.scene();
    ASSERT_TRUE(s);
    for (int n = 1; n <= 27; ++n) s->flag("h", n) = true;
    s->flag("h", 18) = true;
    auto key = std::make_shared<rt::Clip>();
    key->setName("sobj28_mc");
    ASSERT_TRUE(s->strip().addfun(*key));
    r.hit(1);
    r.view("s10");
    r.wait(1000);
}

int interstitials(Road& r) { return r.h.ads.count("show interstitial") + r.h.ads.count("cache interstitial"); }

TEST(Level8Completion, TheStepsComeInTheirOrderAndTheRecordHoldsTheSecondsAlone) {
    Road r;
    toTheDoor(r);
    ASSERT_TRUE(r.ok()) << r.why;
    auto& root = r.h.root();
    auto& store = *r.h.store;
    int ads = interstitials(r);
    r.use(28, "hitstobj17");
    EXPECT_FALSE(r.scene()->child("bck_btn")->visible());
    r.wait(499);
    EXPECT_TRUE(r.scene()->child("storagedevice")->visible());
    r.h.wait(1);
    // finalfun
    for (const char* gone : {"next_inv", "prev_inv", "gnd2", "storagedevice", "time_txt", "walk_mc"})
        EXPECT_FALSE(r.scene()->child(gone)->visible()) << gone;
    EXPECT_EQ(interstitials(r), ads + 1);
    EXPECT_TRUE(root.options()->visible());
    EXPECT_FALSE(store.get("timeCount8").has_value());
    EXPECT_EQ(root.gameScore[8], 0);
    r.h.wait(99);
    EXPECT_TRUE(root.options()->visible());
    r.h.wait(1);
    EXPECT_FALSE(root.options()->visible());
    ASSERT_TRUE(store.get("timeCount8").has_value());
    EXPECT_GT(*store.get("timeCount8"), 0);
    EXPECT_FALSE(store.get("gameScore8").has_value());
    EXPECT_GT(root.gameScore[8], 0);
    EXPECT_FALSE(r.scene()->child("bck_btn")->visible());
    r.h.wait(2799);
    EXPECT_EQ(r.h.screen(), "addlevel");
    r.h.wait(1);
    EXPECT_EQ(r.h.screen(), "escapepage");
    EXPECT_EQ(interstitials(r), ads + 1);
    r.expectCompleted(8);
}

// The options button still answers in the completion's first 100 ms; the panel it opens goes with
// the level screen, and the level-complete screen's controls answer.
TEST(Level8Completion, AnOptionsPanelOpenedInTheFirstHundredMsIsNotLeftOpen) {
    Road r;
    toTheDoor(r);
    ASSERT_TRUE(r.ok()) << r.why;
    auto& root = r.h.root();
    r.use(28, "hitstobj17");
    r.wait(550);
    r.tap("options");
    r.closeAd();
    ASSERT_TRUE(r.ok()) << r.why;
    EXPECT_TRUE(root.child("stopPanel")->visible());
    EXPECT_FALSE(root.loop().intervalActive(root.tId(8)));  // the clock paused
    r.wait(3000);
    r.screen("escapepage");
    ASSERT_TRUE(r.ok()) << r.why;
    EXPECT_EQ(r.h.findShown("optionsPanel"), nullptr);
    EXPECT_EQ(r.h.findShown("stopPanel"), nullptr);
    r.tap("nextbtnn");
    r.screen("levelpage");
    EXPECT_TRUE(r.ok()) << r.why;
}

}  // namespace
