#pragma once
#include <functional>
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
    // What a package's script may spend in one displayed frame.
    static platform::LuaSandbox::Limits frameLimits();

    // Builds the scene of level `lev` from a verified package; nullptr with a message when
    // its layout is unusable. Nothing runs yet.
    static std::shared_ptr<RemoteScene> build(const platform::Package& pkg, int lev, std::string* err);
    // Runs the script's top level (after the scene is shown); its budget starts afresh at
    // every displayed frame.
    void startScript(const platform::LuaSandbox::Limits& limits = frameLimits());
    // Told once, on a later turn of the loop, when the script has stopped (budget spent,
    // memory, an error): the level cannot go on.
    std::function<void(const std::string& why)> onStop;

    int level() const { return lev_; }
    platform::LuaSandbox& sandbox() { return *box_; }
    // The latest messages of the script (errors, print lines), each as the one line the game
    // logs it as (control characters escaped, cut past 1000 bytes).
    std::vector<std::string> log;
    const char* kind() const override { return "remote level"; }

private:
    class Held;
    void bind();
    void call(platform::LuaFunction fn);
    rt::ObjPtr at(const std::string& path);
    void note(const std::string& m);
    void stopped(const std::string& why);

    int lev_ = 0;
    std::string script_;
    std::unique_ptr<platform::LuaSandbox> box_;
    rt::Scope scope_;
    bool stopped_ = false;
};

// Starts levels 10 to 13: fetch the package, verify it, build it, show it. A result that
// arrives after the level screen was left is dropped.
class RemoteLevels {
public:
    RemoteLevels(Mainclass& root, platform::Fetch& fetch, const platform::PublicKey& key);
    ~RemoteLevels();

    void start(int lev);
    std::shared_ptr<RemoteScene> current() const { return scene_.lock(); }
    // Why the latest start showed nothing or its level stopped (empty while all is well).
    const std::string& lastError() const { return error_; }
    // What the scripts of the levels started from now on may spend per displayed frame.
    platform::LuaSandbox::Limits scriptLimits = RemoteScene::frameLimits();

private:
    void onBytesComplete(int lev, int visit, platform::FetchResult r);
    void onChildComplete(int visit, const std::shared_ptr<RemoteScene>& scene);
    void onScriptStopped(int lev, int visit, const std::string& why);
    void fail(const std::string& why);

    Mainclass& root_;
    platform::Fetch& fetch_;
    platform::PublicKey key_;
    uint64_t pending_ = 0;
    std::weak_ptr<RemoteScene> scene_;
    std::string error_;
};

}  // namespace shell
