#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/runtime.h"
#include "shell/mainclass.h"

namespace shell {

// The whole game assembled on one runtime: layout data loaded, classes registered,
// the root made and put on the stage.
class Game {
public:
    static constexpr double kStageW = 1180, kStageH = 680;

    // Extra classes (levels, test doubles) are registered by `registerMore` before the root is made.
    Game(Services services, Settings settings, std::function<void(rt::Registry&)> registerMore = {}, int fps = 30);
    ~Game();

    rt::Runtime& runtime() { return *rt_; }
    Mainclass& root() { return *root_; }
    std::shared_ptr<Mainclass> rootPtr() { return root_; }

private:
    std::unique_ptr<rt::Runtime> rt_;
    std::shared_ptr<Mainclass> root_;
};

// Loads every layout file (*.json) of a directory into the library.
void loadLayouts(rt::Library& lib, const std::string& dir);
// Registers every class the shipped game has (shell and levels).
void registerGameClasses(rt::Registry& reg);

}  // namespace shell
