/*
 * Starts the game: the shell layout and the classes go into the runtime first, because making the
 * root object looks both up by name. Level layouts are read later, through a hook on the root
 * object, and merged into the same library. A name once settled is not looked for on disk again.
 */
#include "shell/game.h"

#include <filesystem>
#include <stdexcept>

namespace shell {

void loadLayout(rt::Library& lib, const std::string& dir, const std::string& name) {
    lib.loadFile(dir + "/" + name + ".json");
}

void registerGameClasses(rt::Registry& reg) { registerShellClasses(reg); }

Game::Game(Services services, Settings settings, std::function<void(rt::Registry&)> registerMore, int fps)
    : rt_(std::make_unique<rt::Runtime>(fps, kStageW, kStageH)), layoutDir_(settings.layoutDir) {
    loadLayout(rt_->library, layoutDir_, "shell");
    registerGameClasses(rt_->registry);
    // Runs after the built-in classes, so a registration under the same name replaces theirs.
    if (registerMore) registerMore(rt_->registry);
    Mainclass::configure(services, std::move(settings));
    root_ = std::dynamic_pointer_cast<Mainclass>(rt_->make("Mainclass", "root"));
    if (!root_) throw std::runtime_error("layout data has no Mainclass");
    root_->readLevel = [this](const std::string& name) { return readLevelLayout(name); };
    root_->sceneOf = [this](int lev) {
        // After playAs(3, "bonus") level 3 gives "bonus"; without it, "level3".
        auto it = playedAs_.find(lev);
        return it != playedAs_.end() ? it->second : "level" + std::to_string(lev);
    };
    rt_->stage.root()->addChild(root_);
    root_->addedToStage();
}

void Game::playAs(int level, const std::string& scene) {
    playedAs_[level] = scene;
    // Counts as read already, so no file is looked for under this name.
    levelLayouts_.insert(scene);
}

// A level without a layout file has none (not built yet); a damaged one is a fault, and nothing
// of it is kept.
bool Game::readLevelLayout(const std::string& name) {
    if (levelLayouts_.count(name)) return true;
    const std::string path = layoutDir_ + "/" + name + ".json";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        levelLayouts_.insert(name);
        return true;
    }
    rt::Library lib;
    try {
        lib.loadFile(path);
    } catch (const std::exception& e) {
        rt_->fault("cannot read the layout of " + name + ": " + e.what());
        // The name is not recorded, so the next call tries the file again.
        return false;
    }
    rt_->library.adopt(lib);
    levelLayouts_.insert(name);
    return true;
}

Game::~Game() {
    root_->flushRecord();  // a completion just before leaving is kept
    // If another root has been set since, it stays.
    if (shell::root() == static_cast<Contract*>(root_.get())) setRoot(nullptr);
    root_->readLevel = nullptr;
    root_.reset();
}

}  // namespace shell
