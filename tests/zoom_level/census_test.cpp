// What the zoom scene's rows name, held against its scene and its layout as the all-levels check
// holds every level: the small level names nothing it lacks, and a mistake is named with its row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/common/census.h"
#include "tests/zoom_level/play.h"

namespace {

TEST(ZoomCensus, TheLevelNamesOnlyWhatItsSceneAndLayoutHold) {
    zoomlevel::Play p;
    ASSERT_TRUE(p.s);
    for (auto& why : levels::problems(*p.s, p.h.rt().library)) ADD_FAILURE() << why;
}

struct Mistake {
    const char* what;
    void (*make)(levels::ZoomTables&);
    const char* message;  // found among the faults and the check's problems
};

const Mistake kMistakes[] = {
    {"hotspot", [](levels::ZoomTables& t) { t.zooms[0].hit = 10; }, "zoom row of hit10: no hotspot hit10"},
    {"path", [](levels::ZoomTables& t) { t.frame2 = {levels::act::hide("hit88")}; }, "frame 2: no hit88"},
    {"flag",
     [](levels::ZoomTables& t) {
         t.zooms[1].when = levels::FlagRef{"zz", 1};
     },
     "zoom row of hit2: flag zz1 is not declared"},
    {"frame", [](levels::ZoomTables& t) { t.uses[3].effects[0] = levels::act::frame("baseImage.cupboard", 9); },
     "use rule of item 9 on target 6: no baseImage.cupboard"},
    {"board", [](levels::ZoomTables& t) { t.memories[0].prefix = "t"; }, "memory game zoomlevel.pairs: no t1"},
};

TEST(ZoomCensus, AMistakeInARowIsNamedWithItsRow) {
    for (const Mistake& m : kMistakes) {
        SCOPED_TRACE(m.what);
        static levels::ZoomTables copy;
        copy = zoomlevel::tables();
        m.make(copy);
        std::vector<std::string> found;
        play::Harness::Options o;
        o.onFault = [&](const std::string& f) { found.push_back(f); };
        o.registerMore = [](rt::Registry& r) { levels::registerZoomLevel(r, copy); };
        fixtures::LevelPlay<levels::ZoomScene> p(6, o, [](play::Harness& h) {
            h.rt().library.loadFile(zoomlevel::layoutFile());
            h.game().playAs(6, "zoomlevel");
        });
        for (auto& why : levels::problems(*p.s, p.h.rt().library)) found.push_back(why);
        bool named = false;
        for (auto& f : found) named = named || f.find(m.message) != std::string::npos;
        EXPECT_TRUE(named) << "no \"" << m.message << "\" among " << found.size() << " faults and problems"
                           << (found.empty() ? "" : ", the first: " + found.front());
    }
}

}  // namespace
