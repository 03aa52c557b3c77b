#pragma once
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/runtime.h"
#include "shell/contract.h"

namespace levels {

class LevelScene;

// One flag of a scene, as table data: a member of a family (family "ph", n 9 for ph9) or,
// with n 0, a single flag by name ("w1", "pr1"). An empty family is no flag at all.
struct FlagRef {
    const char* family = nullptr;
    int n = 0;
    bool none() const { return family == nullptr; }
    std::string text() const { return none() ? std::string{} : n ? family + std::to_string(n) : std::string(family); }
};

// A condition on one flag: holds when the flag equals `is`; an empty test always holds.
struct FlagTest {
    const char* family = nullptr;
    int n = 0;
    bool is = true;
    bool holds(const LevelScene& s) const;
};

// Base of every level scene: a clip whose labelled frames are its views, with the level's
// Boolean flag families ("ph", "n", "h", "mi", ...), all false when the scene is made.
class LevelScene : public rt::Clip {
public:
    // Flag N of a family, e.g. flag("ph", 9) for ph9. Families and ranges are declared by the
    // level; an undeclared one is a fault in our own code (reported, and a stand-in returned).
    bool& flag(const std::string& family, int n);
    bool flagSet(const std::string& family, int n) const;
    void declareFlags(const std::string& family, int lo, int hi);
    // A family with gaps, e.g. n1..n36 and n57..n77: {{1, 36}, {57, 77}}.
    void declareFlags(const std::string& family, std::initializer_list<std::pair<int, int>> ranges);
    void declareFlag(const std::string& name);  // a single flag such as "w1" or "pr1"
    bool& flag(const std::string& name);        // single flags by name
    bool flagSet(const std::string& name) const;
    bool hasFlag(const std::string& family, int n) const;
    // Table forms: n 0 names a single flag.
    bool& flag(const FlagRef& f) { return f.n ? flag(f.family, f.n) : flag(std::string(f.family)); }
    bool flagSet(const FlagRef& f) const {
        return !f.none() && (f.n ? flagSet(f.family, f.n) : flagSet(std::string(f.family)));
    }
    // Every flag that is set, for dumps.
    std::vector<std::string> setFlags() const;

    // Jumps to a view by its label. A jump to the view already shown keeps its children but
    // applies again what an entry applies: their frame steps, then the view's entry step.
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
    // A child the shown view places and some other frame lacks (not one over every view).
    bool ofShownView(const rt::DisplayObject& child) const;
    void reenter();

    struct Family {
        int lo = 0, hi = -1;
        std::unique_ptr<bool[]> v;
        std::vector<bool> in;  // members of a family with gaps; empty when every number is one
        bool has(int n) const { return n >= lo && n <= hi && (in.empty() || in[static_cast<size_t>(n - lo)]); }
    };
    std::map<std::string, Family> families_;
    std::map<std::string, bool> singles_;
    rt::Scope scope_;
    bool sink_ = false;
};

}  // namespace levels
