#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/harness.h"

namespace play {

// Random play on virtual time: taps, presses, releases, drags, pointer moves, tilts and back
// keys on what hit testing reaches on the stage at that moment (each press lands where a
// finger on that object would, so the run gets deep into a level), with a random wait after
// each. After every action it checks what the harness can read: the strip (no item in two
// slots, no empty slot before a taken one, a taken slot holds an item, every held item's icon
// shown but for a moment while a chain runs, while an item panel is open, while the monkey's
// press drags it, or where a level hides it on purpose: see hiddenIcons) and that no fault
// was reported (the runtime's, or a remote level's stop).
//
// The monkey stays where it started (its home: the title, the level select, or one level):
// it presses the options button and the panel's ways out only now and then, never the exit
// dialog's yes, and when it finds itself elsewhere (the level left or completed) it goes back
// as the game does, by a screen change of the root (for a level: the level chosen, then the
// level screen).
// The same seed makes the same run: the game's own random source is drawn from it too.
class Monkey {
public:
    struct Options {
        uint64_t seed = 1;
        int actions = 100;
        // Never pressed (dotted name endings): the exit dialog's yes would end the game.
        std::vector<std::string> never = {"gamesClose_mc.yes_btn"};
        // Pressed only once in so many times they are picked: the options panel's ways out
        // leave home, and the panel itself would take a good share of the presses in a level.
        std::vector<std::pair<std::string, int>> seldom = {
            {"options", 4}, {"optionsPanel.menuBtn", 25}, {"optionsPanel.levelSelectBtn", 25}};
        // How long a held item's icon may stay hidden while the game is busy (a chain showing
        // the item in use hides it for a moment), in virtual time.
        double iconGraceMs = 3000;
        // Held items whose icons a level keeps hidden for longer on purpose, each while its
        // flags say so: the level's own outcome, not a fault.
        struct HiddenIcon {
            int level;
            int item;
            std::vector<std::string> whileSet;  // all of these flags set
            std::vector<std::string> unless;    // and none of these
            std::string why;
        };
        std::vector<HiddenIcon> hiddenIcons = {
            {1,
             59,
             {"ph93"},
             {"n77"},
             "level 1: item 59 has cut the wood in panel 10 and panel 10 was closed before item 77 was "
             "taken: icon 59 stays hidden until panel 10 closes once item 77 has been taken"},
            {4,
             14,
             {"pr3"},
             {},
             "level 4: item 14 taken after the cabinet's lock was solved stays in the strip for good, its "
             "icon hidden after each close of panel 6 but on the toy's middle frames"},
        };
        // Runs after every action and its checks, before the wait (tests break things here).
        std::function<void(Harness&, int action)> afterAction;
        // What the monkey reads the game's state through; empty: the harness's dump.
        std::function<nlohmann::json(Harness&)> view;
    };

    struct Report {
        int actions = 0;       // actions made
        double virtualMs = 0;  // virtual time they took, waits included
        int reentries = 0;     // times the monkey went back home
        std::string problem;   // the first broken invariant or fault; empty when none
        // What it did, as script lines (returns home as comments); a long run keeps the latest
        // 2000 or more.
        std::vector<std::string> script;
        // The hidden icons it let pass as their levels' own outcome (their `why`), once each.
        std::set<std::string> excused;
        bool ok() const { return problem.empty(); }
        // The last `n` lines of the script, one a line.
        std::string tail(size_t n = 40) const;
    };

    Monkey(Harness& h, Options o);
    Report run();

private:
    struct Dice;

    bool atHome() const;
    void goHome();
    std::vector<rt::ObjPtr> candidates(bool hover) const;
    // A dotted name `tap` finds one of them by, pressable there; empty when none is.
    std::string pickTarget(const std::vector<rt::ObjPtr>& from);
    std::string pickFrom(std::vector<rt::ObjPtr> pool);
    std::string nameFor(const rt::ObjPtr& o) const;
    bool matches(const rt::ObjPtr& o, const std::string& ending) const;
    bool never(const rt::ObjPtr& o) const;
    void act();
    // A press that stays down; it notes what hit testing reached and the drag it started.
    void pressDown(const std::string& name);
    // The item whose icon that press reached, while the drag the press started still runs
    // (a drag tool hides its icon while its proxy follows the pointer); 0 for none.
    int draggedItem() const;
    void pause();
    bool check(const char* when);
    // The row that lets this held item's icon stay hidden now, or nullptr.
    const Options::HiddenIcon* excuse(const nlohmann::json& state, int item) const;
    void line(std::string s);

    Harness& h_;
    Options o_;
    std::string homeScreen_;
    int homeLevel_ = 0;
    size_t faultsSeen_ = 0;
    std::string remoteError_;
    std::set<std::string> pressed_;      // paths of what was pressed (or dragged) so far
    std::map<int, double> hiddenSince_;  // by item: when its icon was first seen hidden while held
    struct Press {
        rt::ObjPtr on;                                 // what hit testing reached
        std::weak_ptr<const rt::DisplayObject> drags;  // what the stage began to drag at it
    } press_;
    Report report_;
    Dice* dice_ = nullptr;
};

// What is wrong with a dump's "strip" (empty when nothing is): an item in two slots, an empty
// slot before a taken one, a slot taken with no item or an item in a slot not taken.
// `hiddenHeld` gets the items in the strip whose icons are hidden while no item panel is open
// (a panel hides its own item's icon, and an item used in it may stay hidden until it closes),
// but for "dragItem", the item whose drag runs (its icon hidden while its proxy is dragged).
std::string stripProblem(const nlohmann::json& strip, std::vector<int>* hiddenHeld = nullptr);

}  // namespace play
