#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "runtime/runtime.h"
#include "shell/mainclass.h"

namespace shell {

// The whole game assembled on one runtime: the shell's layout read, classes registered, the root
// made and put on the stage. A level's layout is read when the level first starts.
class Game {
public:
    static constexpr double kStageW = 1180, kStageH = 680;

    // Extra classes (levels, test doubles) are registered by `registerMore` before the root is made.
    Game(Services services, Settings settings, std::function<void(rt::Registry&)> registerMore = {}, int fps = 30);
    ~Game();

    rt::Runtime& runtime() { return *rt_; }
    Mainclass& root() { return *root_; }
    std::shared_ptr<Mainclass> rootPtr() { return root_; }
    // A level whose symbols the caller has put in the library itself (a test's stand-in level):
    // its layout file is never read.
    void ownLayout(const std::string& level) { levelLayouts_.insert(level); }
    // Level `level` played by a stand-in scene of the caller's (a test level) made by its own
    // name, whose symbols the caller has put in the library: no layout file is read for it,
    // and the shipped level of that number is not made.
    void playAs(int level, const std::string& scene);

private:
    bool readLevelLayout(const std::string& name);

    std::unique_ptr<rt::Runtime> rt_;
    std::shared_ptr<Mainclass> root_;
    std::string layoutDir_;
    std::set<std::string> levelLayouts_;  // level layouts read so far
    std::map<int, std::string> playedAs_;
};

// Reads the layout `name` (name.json in `dir`) into the library; throws with the reason.
void loadLayout(rt::Library& lib, const std::string& dir, const std::string& name);
// Registers every class the shipped game has (shell and levels).
void registerGameClasses(rt::Registry& reg);

}  // namespace shell
