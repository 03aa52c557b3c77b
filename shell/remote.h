#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/fetch.h"
#include "platform/lua_sandbox.h"
#include "platform/package.h"
#include "runtime/clip.h"
#include "shell/mainclass.h"

namespace shell {

// A level made from a verified package: its layout through the same library code as the
// built-in levels, its script in a sandbox that reaches only the shell contract under the
// level's own number and the level's own clips.
class RemoteScene : public rt::Clip {
public:
    // Builds the scene of level `lev` from a verified package; nullptr with a message when
    // its layout is unusable. Nothing runs yet.
    static std::shared_ptr<RemoteScene> build(const platform::Package& pkg, int lev, std::string* err);
    // Runs the script's top level (after the scene is shown).
    void startScript();

    int level() const { return lev_; }
    platform::LuaSandbox& sandbox() { return *box_; }
    // Messages of the script (errors, print lines); the game logs them.
    std::vector<std::string> log;
    const char* kind() const override { return "remote level"; }

private:
    void bind();
    void call(platform::LuaFunction fn);
    rt::ObjPtr at(const std::string& path);
    void note(const std::string& m);

    int lev_ = 0;
    std::string script_;
    std::unique_ptr<platform::LuaSandbox> box_;
    rt::Scope scope_;
};

// Starts levels 10 to 13: fetch the package, verify it, build it, show it. A result that
// arrives after the level screen was left is dropped.
class RemoteLevels {
public:
    RemoteLevels(Mainclass& root, platform::Fetch& fetch, const platform::PublicKey& key);
    ~RemoteLevels();

    void start(int lev);
    std::shared_ptr<RemoteScene> current() const { return scene_.lock(); }
    // Why the latest start showed nothing (empty when it showed its level).
    const std::string& lastError() const { return error_; }

private:
    void onBytesComplete(int lev, int visit, platform::FetchResult r);
    void onChildComplete(int visit, const std::shared_ptr<RemoteScene>& scene);
    void fail(const std::string& why);

    Mainclass& root_;
    platform::Fetch& fetch_;
    platform::PublicKey key_;
    uint64_t pending_ = 0;
    std::weak_ptr<RemoteScene> scene_;
    std::string error_;
};

}  // namespace shell
