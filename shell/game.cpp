#include "shell/game.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace shell {

void loadLayouts(rt::Library& lib, const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(fs::path(dir), ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    if (ec || files.empty()) throw std::runtime_error("no layout data in " + dir);
    std::sort(files.begin(), files.end());
    for (auto& f : files) lib.loadFile(f.string());
}

void registerGameClasses(rt::Registry& reg) { registerShellClasses(reg); }

Game::Game(Services services, Settings settings, std::function<void(rt::Registry&)> registerMore, int fps)
    : rt_(std::make_unique<rt::Runtime>(fps, kStageW, kStageH)) {
    loadLayouts(rt_->library, settings.layoutDir);
    registerGameClasses(rt_->registry);
    if (registerMore) registerMore(rt_->registry);
    Mainclass::configure(services, std::move(settings));
    root_ = std::dynamic_pointer_cast<Mainclass>(rt_->make("Mainclass", "root"));
    if (!root_) throw std::runtime_error("layout data has no Mainclass");
    rt_->stage.root()->addChild(root_);
    root_->addedToStage();
}

Game::~Game() {
    if (shell::root() == static_cast<Contract*>(root_.get())) setRoot(nullptr);
    root_.reset();
}

}  // namespace shell
