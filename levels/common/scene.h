#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "shell/contract.h"

namespace levels {

// Base of every level scene: a clip whose labelled frames are its views, with the level's
// Boolean flag families ("ph", "n", "h", "mi", ...), all false when the scene is made.
class LevelScene : public rt::Clip {
public:
    // Flag N of a family, e.g. flag("ph", 9) for ph9. Families and ranges are declared by the
    // level; an undeclared one is a fault in our own code (reported, and a stand-in returned).
    bool& flag(const std::string& family, int n);
    bool flagSet(const std::string& family, int n) const;
    void declareFlags(const std::string& family, int lo, int hi);
    void declareFlag(const std::string& name);  // a single flag such as "w1" or "pr1"
    bool& flag(const std::string& name);        // single flags by name
    // Every flag that is set, for dumps.
    std::vector<std::string> setFlags() const;

    // Jumps to a view by its label; the view's entry step runs also when it is already shown.
    void jumpTo(const std::string& label);

    // The scope the shell made the scene in: its pending steps die with it.
    const rt::Scope& scope() const { return scope_; }
    void onCreate() override;

    // The current scene, reached as the root's bgClip (nullptr when it is not a LevelScene).
    static LevelScene* current();

protected:
    // Called after the base has captured its scope; levels set themselves up here.
    virtual void onScene() {}

private:
    struct Family {
        int lo = 0, hi = -1;
        std::unique_ptr<bool[]> v;
    };
    std::map<std::string, Family> families_;
    std::map<std::string, bool> singles_;
    rt::Scope scope_;
    bool sink_ = false;
};

}  // namespace levels
