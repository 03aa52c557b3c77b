// The monkey on every screen worth playing: random input on what is pressable, on virtual
// time, with the strip and the fault report checked after every action. The seeds of each
// home together play at least ten minutes of virtual time; longer runs are bench/monkey.sh.
#include <fstream>
#include <iterator>

#include "../remote/server.h"
#include "../shell/fixtures.h"
#include "app/monkey.h"
#include "app/script.h"
#include "levels/common/scene.h"
#include "levels/common/strip.h"
#include "nature/randomNumber.h"

namespace {

constexpr double kTenMinutes = 10 * 60 * 1000.0;

std::string package(int n) {
    std::ifstream in(std::string(GAME_LEVELSERVER_DIR) + "/games/gloamfen/level" + std::to_string(n) + ".glpk",
                     std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The game as the `monkey` command plays it (house ads drawn, packages fetched for real,
// virtual time held while a fetch is in flight), its levels 10 to 13 served on loopback.
struct Game {
    testnet::Server server;
    fixtures::TempDir record;
    std::unique_ptr<play::Harness> h;

    explicit Game(bool launched = true) {
        for (int n = 10; n <= 13; ++n) {
            std::string body = package(n);
            EXPECT_FALSE(body.empty()) << "no sample package of level " << n;
            server.route("/games/gloamfen/level" + std::to_string(n) + ".glpk", {200, body});
        }
        auto settings = shell::Settings::defaults();
        settings.levelServer = server.base();
        auto o = play::scriptedRun(GAME_ASSET_DIR, settings, record.path.string());
        o.onFault = [](const std::string&) {};  // the monkey reports them
        h = std::make_unique<play::Harness>(o);
        if (launched) h->toTitle();
    }
    // Into level n through the level select, by taps.
    void enter(int n) {
        fixtures::enterLevel(*h, n);
        h->wait(1000);
        ASSERT_EQ(h->screen(), "addlevel");
        ASSERT_TRUE(h->remote().lastError().empty()) << h->remote().lastError();
    }
};

play::Monkey::Report monkey(play::Harness& h, uint64_t seed, int actions, play::Monkey::Options o = {}) {
    o.seed = seed;
    o.actions = actions;
    return play::Monkey(h, o).run();
}

// Where a run starts and stays: a screen of the shell (level 0), or a level.
struct Home {
    std::string what;
    int level;
    std::string screen;
};

void PrintTo(const Home& h, std::ostream* os) { *os << h.what; }

std::vector<Home> homes() {
    std::vector<Home> out = {{"title", 0, "playPage"}, {"levelSelect", 0, "levelpage"}};
    for (int n = 1; n <= 12; ++n) out.push_back({"level" + std::to_string(n), n, "addlevel"});
    return out;
}

class MonkeyHome : public ::testing::TestWithParam<Home> {};

// Seeds chosen once; each run starts from a fresh game at its home. Levels 2 to 9 take part
// once they are built; 10 to 12 are the sample packages.
TEST_P(MonkeyHome, PlaysTenMinutesWithNoFault) {
    const Home& home = GetParam();
    double played = 0;
    for (uint64_t seed : {1, 2, 3, 4}) {
        Game g;
        play::Harness& h = *g.h;
        bool builtIn = home.level >= 1 && home.level <= 9;
        if (builtIn && !h.rt().registry.has(home.what)) GTEST_SKIP() << home.what << " is not built yet";
        if (home.level) {
            g.enter(home.level);
        } else if (home.screen == "levelpage") {
            ASSERT_TRUE(h.tap("play_btn"));
        }
        ASSERT_EQ(h.screen(), home.screen);
        bool shown = builtIn ? h.root().bgClip()->parent() != nullptr : !home.level || h.remote().current();
        ASSERT_TRUE(shown) << home.what << " is not shown";
        auto r = monkey(h, seed, 250);
        ASSERT_TRUE(r.ok()) << "seed " << seed << ": " << r.problem << "\nits last actions:\n" << r.tail();
        EXPECT_EQ(r.actions, 250);
        played += r.virtualMs;
    }
    EXPECT_GE(played, kTenMinutes);
}

INSTANTIATE_TEST_SUITE_P(Monkey, MonkeyHome, ::testing::ValuesIn(homes()),
                         [](const auto& info) { return info.param.what; });

// The strip of the level scene shown now (nullptr when there is none).
levels::Strip* currentStrip() {
    auto* scene = levels::LevelScene::current();
    return scene ? scene->parts().strip : nullptr;
}

// Level n's road (its playthrough script) up to and with its first line `upTo`, shots left
// out (no renderer here); empty when the road has no such line.
std::string roadUpTo(int level, const std::string& upTo) {
    std::ifstream road(GAME_ASSET_DIR "/../tests/scripts/level" + std::to_string(level) + "-playthrough.play");
    std::string part;
    for (std::string l; std::getline(road, l);) {
        if (l.rfind("shot ", 0) != 0) part += l + "\n";
        if (l == upTo) return part;
    }
    return {};
}

// A fresh game played along level n's road up to that line.
void playRoad(Game& g, int level, const std::string& upTo) {
    std::string part = roadUpTo(level, upTo);
    ASSERT_FALSE(part.empty()) << "level " << level << "'s road has no line '" << upTo << "'";
    std::istringstream script(part);
    std::ostringstream out, err;
    ASSERT_EQ(play::runScript(*g.h, script, out, err), 0) << upTo << ": " << err.str();
}

// Random play alone rarely solves a puzzle: to get into the later rooms, the monkey also starts
// from points on a level's road.
struct RoadPoints {
    int level;
    uint64_t firstSeed;
    std::vector<std::string> upTo;
};

void PrintTo(const RoadPoints& r, std::ostream* os) { *os << "level" << r.level; }

class MonkeyRoad : public ::testing::TestWithParam<RoadPoints> {};

TEST_P(MonkeyRoad, PlaysFromPointsOnTheRoad) {
    const RoadPoints& road = GetParam();
    uint64_t seed = road.firstSeed;
    for (const std::string& upTo : road.upTo) {
        Game g(false);
        playRoad(g, road.level, upTo);
        if (HasFatalFailure()) return;
        auto r = monkey(*g.h, ++seed, 250);
        EXPECT_TRUE(r.ok()) << "from '" << upTo << "', seed " << seed << ": " << r.problem << "\nits last actions:\n"
                            << r.tail();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Monkey, MonkeyRoad,
    ::testing::Values(
        RoadPoints{1, 30, {"expect view pg2", "expect view pg3", "expect view pg4", "expect view pg5"}},
        RoadPoints{
            2,
            40,
            {"# the gem tablet and the last two gems, all four set in the tablet",
             "# the oil in the flask: the green drops; the ember in the lamp: the soot",
             "# the rod stirs the paste jar in twenty moves: the iron key", "# the picture lock opens the way out"}},
        RoadPoints{4,
                   50,
                   {"# the box's lid: every tile turned, then swapped into the clock face; the crowbar",
                    "# the towel wipes the stain from the right: two spots, then the third, then the last",
                    "# the left hand: the silver ring, the gold ring, the ruby, the thumb, the little finger",
                    "# the bag tilted open in its panel: the left half; the bag goes",
                    "# the rusty tin tapped, then scrubbed with the wire brush: twenty moves; the exit key"}},
        RoadPoints{5,
                   50,
                   {"# the rod struck against the sphere; back: the wire brush is handed out",
                    "# the upper drawer's lock: moon, sun; the tin box",
                    "# salt, seed pod, amber and herb into the cauldron: the exit key"}},
        RoadPoints{6,
                   60,
                   {"# the crank in the press: it turns behind the blocker, then zooms out behind it",
                    "# oil on the cabinet's lock: it opens; its drawer's handle gives the lens",
                    "# the three marbles on the track's cup, each once the track stands: the bookmark",
                    "# the gear in the gearbox: the door key"}},
        RoadPoints{7,
                   70,
                   {"# a look at the star chart: the nine dials' code",
                    "# the three dials: 1 2 3; the small cupboard opens on the sealed pouch",
                    "# the altar: each socket takes its gem once it glows; the last raises the crystal orb",
                    "# the orb in the stand's cradle, a touch: the stand's drawer opens on the door key"}},
        RoadPoints{8,
                   80,
                   {"# the sewing box gives the tiny key and goes",
                    "# the crate's bottle wiped with the cloth, uncorked with the corkscrew: the elixir",
                    "# the cauldron lit with the matches; moonflower, elixir, silver dust, then the rest",
                    "# the carved board: the egg, then the potion; the door key"}}),
    [](const auto& info) { return "level" + std::to_string(info.param.level); });

// A drag tool hides its icon while its proxy follows the pointer, for as long as the finger
// stays down. From this point on level 2's road the run holds a press on the rod's icon
// longer than the icon's grace time; the invariant takes no offence at that.
TEST(Monkey, AToolsIconMayStayHiddenWhileItsDragRuns) {
    Game g(false);
    playRoad(g, 2, "# the rod stirs the paste jar in twenty moves: the iron key");
    if (HasFatalFailure()) return;
    play::Monkey::Options o;
    auto r = monkey(*g.h, 3, 400, o);
    EXPECT_TRUE(r.ok()) << r.problem << "\nits last actions:\n" << r.tail();
    // the run still holds the rod that long (else pick another seed)
    double held = -1, longest = 0;
    for (const std::string& l : r.script) {
        if (l == "down obj16") held = 0;
        else if (held >= 0 && l.rfind("wait ", 0) == 0) longest = std::max(longest, held += std::stod(l.substr(5)));
        else if (l.rfind("frames ", 0) != 0 && l.rfind("move ", 0) != 0) held = -1;
    }
    EXPECT_GT(longest, o.iconGraceMs);
}

// Level 1: once item 59 has cut the wood, closing panel 10 before taking item 77 leaves icon 59
// hidden until panel 10 closes with item 77 taken, as the level's rules have it. The run that
// found it, then play with panel 10 out of reach: the monkey lets exactly that case pass.
TEST(Monkey, Level1sIcon59HiddenAfterTheWoodIsThatLevelsOwnOutcome) {
    std::ifstream road(GAME_ASSET_DIR "/../tests/scripts/level1-playthrough.play");
    std::string part;
    int kept = 0;
    for (std::string l; kept < 481 && std::getline(road, l);)
        if (l.rfind("shot ", 0) != 0 && l.find_first_not_of(" \t") != std::string::npos) {
            part += l + "\n";
            ++kept;
        }
    part +=
        "down prev_inv\ntap prev_inv\ntap obj60\nkey back\ntap next_inv\ntap close9\ntap obj68\nwait 390\n"
        "drag prev_inv 546.2 362.3\ntap obj59\ndown close8\nframes 1\nwait 137\nframes 2\ntap options\nwait 679\n"
        "tap adClose\ntap closeOp\ntap obj60\nwait 417\ndown next_inv\ndrag close9 804.3 214.0\n"
        "drag obj68 1130.0 496.0\ndrag prev_inv 192.9 648.6\ntap next_inv\ntap prev_inv\ntap no_btn\ntap close8\n"
        "tap obj60\nframes 3\ndown close9\nwait 128\nwait 428\ntap obj71\nframes 3\ntap wood\ntap close10\nwait 5000\n";
    Game g(false);
    std::istringstream script(part);
    std::ostringstream out, err;
    ASSERT_EQ(play::runScript(*g.h, script, out, err), 0) << err.str();
    auto j = g.h->dump();
    ASSERT_EQ(j["strip"]["slots"][0], 59);
    ASSERT_EQ(j["strip"]["panelItem"], 0);
    for (auto& icon : j["strip"]["icons"]) ASSERT_NE(icon, 59);

    play::Monkey::Options o;
    o.never.push_back("obj71");  // panel 10 stays closed
    auto r = monkey(*g.h, 5, 60, o);
    EXPECT_TRUE(r.ok()) << r.problem << "\nits last actions:\n" << r.tail();
    EXPECT_GT(r.virtualMs, 3 * o.iconGraceMs);
    ASSERT_EQ(r.excused.size(), 1u);
    EXPECT_NE(r.excused.begin()->find("item 59 has cut the wood"), std::string::npos) << *r.excused.begin();

    // only that case: with any of its conditions gone, the hidden icon is caught
    const std::vector<std::function<void(nlohmann::json&)>> otherwise = {
        [](nlohmann::json& s) { s["flags"].erase(std::find(s["flags"].begin(), s["flags"].end(), "ph93")); },
        [](nlohmann::json& s) { s["flags"].push_back("n77"); },
        [](nlohmann::json& s) { s["lev"] = 2; },
    };
    for (size_t k = 0; k < otherwise.size(); ++k) {
        o.view = [&](play::Harness& hh) {
            auto state = hh.dump();
            otherwise[k](state);
            return state;
        };
        r = monkey(*g.h, 5, 60, o);
        EXPECT_NE(r.problem.find("item 59 is held but its icon has been hidden for"), std::string::npos)
            << k << ": " << r.problem;
    }
}

// Level 4: the toy taken after the cabinet's lock was solved stays in the strip for good, its
// icon hidden after the close of its panel, as the level's rules have it; the monkey lets that
// case pass, and only while the lock is solved.
TEST(Monkey, Level4sToyTakenAfterItsLockStaysHiddenByTheLevelsRules) {
    Game g(false);
    playRoad(g, 4, "# the lever turns the right hand: the matches; the matches melt the pot's seal: the toy");
    if (HasFatalFailure()) return;
    // the cabinet's lock first, then the toy, its panel opened and closed
    std::istringstream lines(
        "tap level4.hit11\ntap hita5\ntap puzz3.r1\ntap puzz3.r1\ntap puzz3.r3\nwait 200\ntap backbtn\n"
        "tap level4.hit9\ntap obj18\ntap hand1.hits6\nwait 600\ntap hand1.thing19\ntap backbtn\n"
        "tap level4.hit10\ntap obj19\ntap pot.hits7\nwait 800\ntap pot.thing14\ntap backbtn\n"
        "tap obj14\nwait 500\ntap close6_mc\nwait 500\n");
    for (std::string l; std::getline(lines, l);) {
        std::istringstream one(l + "\n");
        std::ostringstream out, err;
        ASSERT_EQ(play::runScript(*g.h, one, out, err), 0) << l << ": " << err.str();
        if (g.h->houseAds && g.h->houseAds->overlayShown()) {
            ASSERT_TRUE(g.h->tap("adClose"));
        }
    }
    auto j = g.h->dump();
    ASSERT_NE(std::find(j["strip"]["slots"].begin(), j["strip"]["slots"].end(), 14), j["strip"]["slots"].end());
    for (auto& icon : j["strip"]["icons"]) ASSERT_NE(icon, 14);

    play::Monkey::Options o;
    o.never.push_back("obj14");  // its panel stays closed
    auto r = monkey(*g.h, 7, 60, o);
    EXPECT_TRUE(r.ok()) << r.problem << "\nits last actions:\n" << r.tail();
    EXPECT_GT(r.virtualMs, 3 * o.iconGraceMs);
    ASSERT_EQ(r.excused.size(), 1u);
    EXPECT_NE(r.excused.begin()->find("level 4: item 14"), std::string::npos) << *r.excused.begin();
    o.view = [](play::Harness& hh) {
        auto state = hh.dump();
        state["flags"].erase(std::find(state["flags"].begin(), state["flags"].end(), "pr3"));
        return state;
    };
    r = monkey(*g.h, 8, 60, o);
    EXPECT_NE(r.problem.find("item 14 is held but its icon has been hidden for"), std::string::npos) << r.problem;
}

// With no drag running, a drag tool's hidden icon is still caught.
TEST(Monkey, AToolsIconHiddenWithNoDragIsCaught) {
    Game g(false);
    playRoad(g, 2, "# the rod stirs the paste jar in twenty moves: the iron key");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(fixtures::need(currentStrip(), "level 2's strip")->holds(16));
    play::Monkey::Options o;
    o.afterAction = [](play::Harness&, int) {
        auto* s = currentStrip();
        if (s && s->holds(16)) s->icon(16)->setVisible(false);
    };
    auto r = monkey(*g.h, 1, 200, o);
    EXPECT_NE(r.problem.find("item 16 is held but its icon has been hidden for"), std::string::npos) << r.problem;
}

TEST(Monkey, TheSameSeedPlaysTheSameRun) {
    std::vector<std::string> runs[2];
    for (auto& run : runs) {
        Game g;
        g.enter(1);
        auto r = monkey(*g.h, 7, 120);
        ASSERT_TRUE(r.ok()) << r.problem;
        run = r.script;
        run.push_back(g.h->dump().dump());
    }
    EXPECT_EQ(runs[0], runs[1]);
}

// One pointer, as on the phone: no press while the finger is still down.
TEST(Monkey, PressesAgainOnlyOnceTheFingerHasLifted) {
    Game g;
    g.enter(2);
    auto r = monkey(*g.h, 4, 400);
    ASSERT_TRUE(r.ok()) << r.problem;
    bool down = false;
    int pressesWhileDown = 0, lifts = 0;
    for (const std::string& l : r.script) {
        bool press = l.rfind("down ", 0) == 0 || l.rfind("tap ", 0) == 0 || l.rfind("drag ", 0) == 0;
        if (press && down) ++pressesWhileDown;
        if (l == "up" && down) ++lifts;
        if (press) down = l.rfind("down ", 0) == 0;
        else if (l == "up") down = false;
    }
    EXPECT_EQ(pressesWhileDown, 0);
    EXPECT_GT(lifts, 0);
}

TEST(Monkey, StaysInItsLevelAndGoesBackWhenItLeaves) {
    Game g;
    g.enter(1);
    play::Monkey::Options o;
    o.afterAction = [](play::Harness& h, int action) {
        if (action == 3) h.root().gotoScreen("levelpage");  // as the options panel's way out does
    };
    auto r = monkey(*g.h, 5, 6, o);
    ASSERT_TRUE(r.ok()) << r.problem;
    EXPECT_EQ(r.reentries, 1);
    EXPECT_EQ(g.h->screen(), "addlevel");
    EXPECT_EQ(g.h->root().lev, 1);
    EXPECT_NE(std::find(r.script.begin(), r.script.end(), "# back to addlevel (level 1)"), r.script.end());
}

TEST(Monkey, ReportsAFaultOfTheGame) {
    Game g;
    g.enter(1);
    play::Monkey::Options o;
    o.afterAction = [](play::Harness& h, int action) {
        if (action == 2) h.rt().fault("a name the layout never holds");
    };
    auto r = monkey(*g.h, 5, 20, o);
    EXPECT_EQ(r.actions, 2);
    EXPECT_NE(r.problem.find("fault: a name the layout never holds"), std::string::npos) << r.problem;
}

// The strip broken on purpose once an item is held, through what the level core lets code do,
// or (a compaction that leaves a hole) through the view the monkey reads.
struct Breakage {
    const char* what;
    std::function<void(levels::Strip&, int item)> game;
    std::function<void(nlohmann::json& strip)> view;
    const char* expected;
};

TEST(Monkey, ItsInvariantsCatchABrokenStrip) {
    const Breakage cases[] = {
        {"a compaction that copies an item on and leaves it in its slot",
         [](levels::Strip& s, int item) { s.placeobj(item, s.getfreespace()); }, nullptr, "item 1 is in slots 1 and 2"},
        {"a slot taken and left empty", [](levels::Strip& s, int) { s.getfreespace(); }, nullptr,
         "is taken but holds no item"},
        {"a held item's icon hidden for good", [](levels::Strip& s, int item) { s.icon(item)->setVisible(false); },
         nullptr, "its icon has been hidden for"},
        {"a compaction that leaves a hole (in the view)", nullptr,
         [](nlohmann::json& strip) {
             for (const char* k : {"slots", "taken"}) {
                 auto& a = strip[k];
                 a.insert(a.begin(), k == std::string("slots") ? nlohmann::json(0) : nlohmann::json(false));
                 a.erase(a.end() - 1);
             }
         },
         "slot 1 is empty before slot 2"},
    };
    for (const Breakage& c : cases) {
        Game g;
        g.enter(1);
        play::Harness& h = *g.h;
        ASSERT_TRUE(h.tap("hit2"));  // the room with item 1
        ASSERT_TRUE(h.tap("object1"));
        ASSERT_EQ(fixtures::need(currentStrip(), "level 1's strip")->objectId(1), 1) << c.what;
        play::Monkey::Options o;
        bool broken = false;
        o.afterAction = [&](play::Harness&, int) {
            auto* s = currentStrip();  // the monkey may have gone back into a new scene
            if (c.game && s && s->objectId(1)) c.game(*s, s->objectId(1));
            broken = true;
        };
        if (c.view)
            o.view = [&](play::Harness& hh) {
                auto j = hh.dump();
                if (broken && j.contains("strip")) c.view(j["strip"]);
                return j;
            };
        auto r = monkey(h, 11, 200, o);
        EXPECT_NE(r.problem.find(c.expected), std::string::npos) << c.what << ": " << r.problem;
    }
}

TEST(Monkey, TheStripInvariantsOnTheirOwn) {
    struct Case {
        const char* slots;
        const char* taken;
        const char* icons;
        const char* expected;  // empty: nothing wrong
    } cases[] = {
        {"[3,5,0]", "[true,true,false]", "[3,5]", ""},
        {"[0,0,0]", "[false,false,false]", "[]", ""},
        {"[3,3,0]", "[true,true,false]", "[3]", "item 3 is in slots 1 and 2"},
        {"[0,5,0]", "[false,true,false]", "[5]", "slot 1 is empty before slot 2 (item 5)"},
        {"[3,0,0]", "[true,true,false]", "[3]", "slot 2 is taken but holds no item"},
        {"[3,4,0]", "[true,false,false]", "[3,4]", "slot 2 holds item 4 but is not taken"},
    };
    for (auto& c : cases) {
        nlohmann::json s = {{"slots", nlohmann::json::parse(c.slots)},
                            {"taken", nlohmann::json::parse(c.taken)},
                            {"icons", nlohmann::json::parse(c.icons)}};
        EXPECT_EQ(play::stripProblem(s), c.expected) << c.slots;
    }
    // held items with hidden icons, but none while an item panel is open (it hides its own
    // item's icon, and one used in it)
    nlohmann::json s = {{"slots", {3, 5, 7}}, {"taken", {true, true, true}}, {"icons", {5, 9}}, {"panelItem", 0}};
    std::vector<int> hidden;
    EXPECT_EQ(play::stripProblem(s, &hidden), "");
    EXPECT_EQ(hidden, (std::vector<int>{3, 7}));
    s["panelItem"] = 7;
    hidden.clear();
    EXPECT_EQ(play::stripProblem(s, &hidden), "");
    EXPECT_TRUE(hidden.empty());
    // nor the item whose drag runs (its icon hidden while its proxy is dragged), only that one
    s["panelItem"] = 0;
    s["dragItem"] = 7;
    hidden.clear();
    EXPECT_EQ(play::stripProblem(s, &hidden), "");
    EXPECT_EQ(hidden, std::vector<int>{3});
}

// The command plays the same as the driver and names what it found.
TEST(Monkey, TheScriptCommand) {
    Game g;
    g.enter(1);
    std::istringstream script("monkey 3 40\nexpect screen addlevel\n");
    std::ostringstream out, err;
    EXPECT_EQ(play::runScript(*g.h, script, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("monkey 3: 40 actions in "), std::string::npos) << out.str();
    for (const char* bad : {"monkey 3", "monkey -1 4", "monkey 3 x", "monkey 1 99999999999"}) {
        std::istringstream s(bad);
        std::ostringstream o2, e2;
        EXPECT_NE(play::runScript(*g.h, s, o2, e2), 0) << bad;
        EXPECT_NE(e2.str().find("unknown command or bad arguments"), std::string::npos) << bad << e2.str();
    }
}

// `seed N`: from there the game's own draws follow N as they do in a monkey run of N; the
// harness puts the source back when it goes.
TEST(Monkey, TheSeedCommand) {
    auto& source = nature::randomNumber::source();
    const auto saved = source;
    source = play::Harness::gameDraws(12);
    const std::vector<int> deal = nature::randomNumber::generateRandom(1, 9);
    source = [] { return 0.0; };
    {
        play::Harness h;
        std::istringstream script("seed 12\n");
        std::ostringstream out, err;
        ASSERT_EQ(play::runScript(h, script, out, err), 0) << err.str();
        EXPECT_EQ(nature::randomNumber::generateRandom(1, 9), deal);
        for (const char* bad : {"seed", "seed -3", "seed x", "seed 1 2"}) {
            std::istringstream s(bad);
            std::ostringstream o2, e2;
            EXPECT_NE(play::runScript(h, s, o2, e2), 0) << bad;
            EXPECT_NE(e2.str().find("unknown command or bad arguments"), std::string::npos) << bad << e2.str();
        }
    }
    EXPECT_EQ(nature::randomNumber::generateRandom(1, 3), (std::vector<int>{1, 2, 3}));
    source = saved;
}

}  // namespace
