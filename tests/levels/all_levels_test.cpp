// Every built-in level, from the one list: each row's own check, every flag and counter its rows
// name declared, every view, operation and item one its scene has, every mini-game symbol and
// every path placed in its built layout, each with the row that names it. A level added to the
// list is checked here without a line of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shell/fixtures.h"
#include "levels/common/census.h"
#include "levels/registry.h"
#include "levels/template/template.h"

namespace {

class AllLevels : public ::testing::TestWithParam<int> {};

TEST_P(AllLevels, EveryNameItsRowsUseIsOneItsSceneAndLayoutHold) {
    play::Harness h{fixtures::strict()};
    fixtures::enterLevel(h, GetParam());
    auto* s = fixtures::need(levels::LevelScene::current(), "the scene of level " + std::to_string(GetParam()));
    for (auto& why : levels::problems(*s, h.rt().library)) ADD_FAILURE() << why;
}

INSTANTIATE_TEST_SUITE_P(Built, AllLevels,
                         ::testing::ValuesIn(levels::builtLevels().begin(), levels::builtLevels().end()),
                         [](const ::testing::TestParamInfo<int>& i) { return "level" + std::to_string(i.param); });

// A misspelt label, flag, path, frame or mini-game in a template level's rows: a copy of level 2's tables with one
// mistake, made in place of level 2, faults or fails the check, naming the row.
struct Mistake {
    const char* what;
    void (*make)(levels::TemplateTables&);
    const char* message;  // found among the faults and the check's problems
};

const Mistake kMistakes[] = {
    {"view label", [](levels::TemplateTables& t) { t.restore[13].view = "z33"; },
     "restore row 14 of z33 (p1): no view 'z33'"},
    {"flag",
     [](levels::TemplateTables& t) {
         t.uses[0].once = {"aa", 1};
     },
     "use rule of item 1 on target 1: flag aa1 is not declared"},
    {"path", [](levels::TemplateTables& t) { t.restore[0].r.path = "dust.hit66"; },
     "restore row 1 of z2 (dust.hit66): no dust.hit66"},
    {"frame", [](levels::TemplateTables& t) { t.uses[0].effects[1] = levels::act::frame("mirror", 9); },
     "use rule of item 1 on target 1: no mirror (level2.mirror has 3 frames, not 9)"},
    {"clip asked whether it plays",
     [](levels::TemplateTables& t) { t.uses[0].guard.all.push_back(levels::playing("mirrror")); },
     "use rule of item 1 on target 1: no mirrror"},
    {"mini-game", [](levels::TemplateTables& t) { t.locks[0].symbol = "level2.puzz"; },
     "dial lock level2.puzz: the layout has no symbol level2.puzz"},
};

TEST(AllLevels, AMistakeInARowIsNamedWithItsRow) {
    for (const Mistake& m : kMistakes) {
        SCOPED_TRACE(m.what);
        std::vector<std::string> found;
        static levels::TemplateTables copy;
        {
            play::Harness first{fixtures::strict()};
            fixtures::enterLevel(first, 2);
            copy = fixtures::need(levels::TemplateScene::current(), "level 2")->tables();
        }
        m.make(copy);
        play::Harness::Options o;
        o.onFault = [&](const std::string& f) { found.push_back(f); };
        o.registerMore = [](rt::Registry& r) { levels::registerTemplateLevel(r, copy); };
        play::Harness h{o};
        fixtures::enterLevel(h, 2);
        auto* s = fixtures::need(levels::LevelScene::current(), "the changed level 2");
        for (auto& why : levels::problems(*s, h.rt().library)) found.push_back(why);
        bool named = false;
        for (auto& f : found) named = named || f.find(m.message) != std::string::npos;
        EXPECT_TRUE(named) << "no \"" << m.message << "\" among " << found.size() << " faults and problems"
                           << (found.empty() ? "" : ", the first: " + found.front());
    }
}

}  // namespace
