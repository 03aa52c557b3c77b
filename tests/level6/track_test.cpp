// The marble track in the cabinet and the book: the track's stops in order, uses before their
// time, and the book's two items in either order, through hit testing on virtual time.
#include "support.h"

namespace {

using l6::Play;

const std::string kTrack = "baseImage.place10.pp";

// The track has run on to a stop and stands there.
bool standsOn(Play& p, int frame) {
    auto track = p.clip(kTrack);
    return track->currentFrame() == frame && !track->playing();
}

TEST(Level6Track, ItsStopsComeInOrderTheBookmarkAndTheGearOnTheirs) {
    Play p;
    ASSERT_TRUE(p.s);
    p.pick({6, 12, 11, 13});
    p.zoomTo(9);
    EXPECT_TRUE(standsOn(p, 1));
    struct Row {
        int item;
        const char* target;
        int stop;
    };
    // the marbles in any order; the stones each on its own socket
    const Row rows[] = {{12, "hitstobj11", 5}, {11, "hitstobj11", 13}, {13, "hitstobj11", 27}};
    for (const Row& r : rows) {
        p.use(r.item, r.target);
        EXPECT_FALSE(p.holds(r.item));
        p.h.wait(1000);
        EXPECT_TRUE(standsOn(p, r.stop)) << "item " << r.item << ": frame " << p.frame(kTrack);
    }
    p.tap("pp.thing18");
    EXPECT_TRUE(p.holds(18));
    EXPECT_TRUE(standsOn(p, 28)) << "the bookmark's first pick-up moves it on by one";
    p.pick({14, 15, 16, 17});
    const Row stones[] = {
        {14, "hitstobj12", 36}, {15, "hitstobj13", 43}, {17, "hitstobj14", 50}, {16, "hitstobj15", 69}};
    for (const Row& r : stones) {
        p.use(r.item, r.target);
        p.h.wait(1000);
        EXPECT_TRUE(standsOn(p, r.stop)) << "item " << r.item << ": frame " << p.frame(kTrack);
    }
    p.tap("pp.thing7");
    EXPECT_TRUE(p.holds(7));
    EXPECT_TRUE(p.h.faults.empty());
}

TEST(Level6Track, AMarbleBeforeTheLensIsTakenStaysAndTheSameUseWorksAfter) {
    Play p;
    ASSERT_TRUE(p.s);
    p.pick({11});
    p.zoomTo(9);
    p.use(11, "hitstobj11");
    EXPECT_TRUE(p.holds(11));
    EXPECT_EQ(p.s->selection().selected(), 0) << "the selection is dropped";
    EXPECT_TRUE(standsOn(p, 1));
    p.pick({6});
    p.use(11, "hitstobj11");
    EXPECT_FALSE(p.holds(11));
    p.h.wait(1000);
    EXPECT_TRUE(standsOn(p, 5));
}

// A marble used while the track still rolls to its stop is refused: it stays, the selection
// goes, and the track's roll is not lengthened into the next stop (which would have spent the
// marble and left the track short of its bookmark for good).
TEST(Level6Track, AMarbleUsedWhileTheTrackRollsIsRefused) {
    Play p;
    ASSERT_TRUE(p.s);
    p.pick({6, 11, 12, 13});
    p.zoomTo(9);
    p.use(11, "hitstobj11");
    p.h.frames(1);
    ASSERT_TRUE(p.clip(kTrack)->playing());
    p.use(12, "hitstobj11");
    EXPECT_TRUE(p.holds(12));
    EXPECT_EQ(p.s->selection().selected(), 0);
    p.h.wait(1000);
    EXPECT_TRUE(standsOn(p, 5));
    // on its stop, the same use plays it on; so does the third marble after that
    p.use(12, "hitstobj11");
    p.h.wait(1000);
    p.use(13, "hitstobj11");
    p.h.wait(1000);
    EXPECT_TRUE(standsOn(p, 27));
    EXPECT_TRUE(p.shown(kTrack + ".thing18"));
}

// Each socket answers from its own stop: before it, a press does nothing at all and the stone
// stays selected.
TEST(Level6Track, ASocketBeforeItsStopDoesNothingAtAll) {
    Play p;
    ASSERT_TRUE(p.s);
    p.pick({14, 15, 17, 16});
    p.zoomTo(9);
    const std::pair<int, const char*> sockets[] = {
        {14, "hitstobj12"}, {15, "hitstobj13"}, {17, "hitstobj14"}, {16, "hitstobj15"}};
    for (auto [item, socket] : sockets) {
        p.select(item);
        p.tap(socket);
        EXPECT_TRUE(p.holds(item));
        EXPECT_EQ(p.s->selection().selected(), item) << socket;
        EXPECT_TRUE(standsOn(p, 1));
    }
}

// The book takes the bookmark and the quill one frame each, in either order; 100 ms after the
// second it lies open and the stones under the cupboard can be taken.
TEST(Level6Track, TheBookTakesTheBookmarkAndTheQuillInEitherOrder) {
    for (auto order : {std::pair{18, 20}, std::pair{20, 18}}) {
        SCOPED_TRACE(order.first);
        Play p;
        ASSERT_TRUE(p.s);
        p.pick({9, order.first, order.second});
        p.zoomTo(5);
        p.use(9, "hitstobj6");
        p.h.wait(1400);
        p.zoomTo(14);
        p.tap("baseImage.thing14");
        EXPECT_FALSE(p.holds(14)) << "the stones are no pick-ups yet";
        p.use(order.first, "hitstobj7");
        EXPECT_EQ(p.frame("baseImage.place6.book"), 2);
        p.use(order.second, "hitstobj7");
        EXPECT_EQ(p.frame("baseImage.place6.book"), 3);
        p.h.wait(99);
        EXPECT_EQ(p.frame("baseImage.place6.book"), 3);
        p.h.wait(1);
        EXPECT_EQ(p.frame("baseImage.place6.book"), 4);
        for (int n = 14; n <= 17; ++n) {
            p.tap("baseImage.thing" + std::to_string(n));
            EXPECT_TRUE(p.holds(n)) << n;
        }
    }
}

}  // namespace
