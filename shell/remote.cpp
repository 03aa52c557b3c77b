/*
 * Fetches a level as a package, verifies it, builds a scene from its layout and runs its Lua
 * script in a sandbox. Control passes from start to onBytesComplete to onChildComplete, and the
 * later steps compare the visit number taken at the start with the current one, so a result for a
 * level screen since left is dropped. build runs nothing; startScript has to follow it, as it
 * creates the sandbox that held callbacks are called through. A script failure travels back:
 * stopped posts onStop for a later turn, and onScriptStopped returns the game to the level select.
 */
#include "shell/remote.h"

#include <cstdio>

#include "runtime/runtime.h"

namespace shell {

namespace {
const char* const kScreens[] = {"playPage", "levelpage", "escapepage", "scorepage"};

// With base "level10", the names "level10" and "level10.door" pass; "level100" does not, because a
// '0' and not a '.' follows the prefix.
bool ownName(const std::string& name, const std::string& base) {
    return name == base ||
           (name.size() > base.size() && name.compare(0, base.size(), base) == 0 && name[base.size()] == '.');
}

// Tested before each character is added, so a line can run up to three bytes over, and the "... (N
// bytes)" tail comes on top.
constexpr size_t kLineBytes = 1000;  // of one message of a package, as logged
constexpr size_t kLogLines = 100;    // messages a level keeps

// A package's message as one line of the log: control characters, and bytes that are no
// UTF-8, escaped, so nothing a package prints can pass for a line of the game's own; a long
// message is cut.
std::string oneLine(const std::string& m) {
    std::string out;
    char hex[8];
    size_t i = 0;
    while (i < m.size() && out.size() < kLineBytes) {
        const auto c = static_cast<unsigned char>(m[i]);
        // The lead byte gives the length: 0xc3 >> 5 is 6, so two bytes; 0xe2 >> 4 is 14, so three.
        // A stray continuation byte such as 0x80 gets 0 and ends up escaped.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool whole = len > 0 && i + len <= m.size();
        for (size_t k = 1; whole && k < len; ++k) whole = (static_cast<unsigned char>(m[i + k]) >> 6) == 2;
        // These controls take two bytes in UTF-8, so the c >= 0x20 test below would let them
        // through.
        const bool c1 =
            whole && len == 2 && c == 0xc2 && static_cast<unsigned char>(m[i + 1]) < 0xa0;  // U+0080..U+009F
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (whole && !c1 && c >= 0x20 && c != 0x7f) out.append(m, i, len);
        else {
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
            // Step over this one byte whatever length it announced, so text after a broken
            // sequence survives: 0xe2 followed by 'A' becomes "\xe2A".
            len = 1;
        }
        i += len;
    }
    if (i < m.size()) out += "... (" + std::to_string(m.size()) + " bytes)";
    return out;
}

// A package may only place its own symbols: never the game's classes or screens.
bool checkSymbols(const rt::Symbol& s, const std::string& base, std::string* err) {
    // An inline symbol is checked through its own children, to any depth; the first foreign name
    // fills err and ends the whole walk.
    for (auto& p : s.children) {
        if (p.inlineSymbol) {
            if (!checkSymbols(*p.inlineSymbol, base, err)) return false;
        } else if (!ownName(p.symbol, base)) {
            *err = "child '" + p.name + "' uses symbol '" + p.symbol + "' from outside the package";
            return false;
        }
    }
    return true;
}
}  // namespace

std::shared_ptr<RemoteScene> RemoteScene::build(const platform::Package& pkg, int lev, std::string* err) {
    auto& r = rt::Runtime::current();
    const std::string base = "level" + std::to_string(lev);
    // Loaded into a library of its own first: a refused package leaves the runtime's shared
    // library untouched. adopt has to precede library.get below, which looks the symbol up in the
    // shared one.
    rt::Library lib;
    try {
        lib.loadText(pkg.layout, base + " package");
    } catch (const std::exception& e) {
        *err = e.what();
        return nullptr;
    }
    // The scene is made from the symbol named exactly base, so a package with only "level10.door"
    // is refused.
    if (!lib.has(base)) {
        *err = "package has no symbol '" + base + "'";
        return nullptr;
    }
    for (auto& [name, sym] : lib.all()) {
        if (!ownName(name, base)) {
            *err = "symbol '" + name + "' is outside the package's names";
            return nullptr;
        }
        if (!checkSymbols(*sym, base, err)) return nullptr;
    }
    r.library.adopt(lib);
    auto scene = std::make_shared<RemoteScene>();
    scene->setName(base);
    scene->lev_ = lev;
    scene->script_ = pkg.script;
    scene->scope_ = rt::Scope::current();
    scene->initFromSymbol(r.library.get(base));
    scene->buildFirstFrame();
    scene->activate();
    return scene;
}

void RemoteScene::note(const std::string& m) {
    // The oldest line makes room for the new one, so the log never grows past kLogLines.
    if (log.size() >= kLogLines) log.erase(log.begin());
    log.push_back(oneLine(m));
    // The text is an argument and not the format, so a '%' in a script's message stays plain text.
    std::fprintf(stderr, "level %d: %s\n", lev_, log.back().c_str());
}

// Walks child names from the scene down: "door.handle" finds door in the scene, then handle in
// door. The empty path is the scene itself, and the first part not found ends the walk with null.
rt::ObjPtr RemoteScene::at(const std::string& path) {
    if (path.empty()) return shared_from_this();
    rt::ObjPtr o = shared_from_this();
    size_t a = 0;
    for (;;) {
        size_t b = path.find('.', a);
        std::string part = path.substr(a, b == std::string::npos ? std::string::npos : b - a);
        o = o->find(part);
        if (!o || b == std::string::npos) return o;
        a = b + 1;
    }
}

platform::LuaSandbox::Limits RemoteScene::frameLimits() {
    platform::LuaSandbox::Limits l;
    // The two limits below count per displayed frame; the frame callback in startScript opens each
    // new allowance with newFrame.
    l.budgetPerFrame = true;
    l.instructions = 1'000'000;
    l.timeLimitMs = 50;
    return l;
}

void RemoteScene::stopped(const std::string& why) {
    // The flag is never cleared, so a scene posts at most one notice however many callbacks fail.
    if (stopped_) return;
    stopped_ = true;
    note("script stopped: " + why);
    // told on a later turn: the stop may be found deep inside a call of the script
    std::weak_ptr<RemoteScene> weak = std::static_pointer_cast<RemoteScene>(shared_from_this());
    rt::Runtime::current().loop.delay(
        0,
        [weak, why] {
            // The scene may be gone, or its onStop cleared by ~RemoteLevels, between the stop and
            // this turn; both are looked up only now.
            auto s = weak.lock();
            if (s && s->onStop) s->onStop(why);
        },
        rt::Scope::root());
}

// A script function the level holds for a pending delay or a listener. Its reference goes
// when the last holder lets go (the delay has run or is dropped, the listener is replaced or
// gone); all of them go with the sandbox when the level is discarded.
class RemoteScene::Held {
public:
    Held(std::weak_ptr<RemoteScene> scene, platform::LuaFunction fn) : scene_(std::move(scene)), fn_(fn) {}
    ~Held() {
        // Once the scene is being destroyed lock gives null, so a holder released during that time
        // does not touch box_.
        if (auto s = scene_.lock(); s && s->box_) s->box_->unref(fn_);
    }
    // A copy would release the same function reference twice; callbacks share one Held through a
    // shared_ptr instead.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    void call() const {
        if (auto s = scene_.lock()) s->call(fn_);
    }

private:
    std::weak_ptr<RemoteScene> scene_;
    platform::LuaFunction fn_;
};

void RemoteScene::call(platform::LuaFunction fn) {
    // After the sandbox has failed, delays and listeners still waiting do nothing.
    if (!box_ || box_->failed()) return;
    std::string err;
    // A call can return false without the sandbox having failed; only a failed sandbox ends the
    // level.
    if (!box_->callRef(fn, &err) && box_->failed()) stopped(err);
}

void RemoteScene::startScript(const platform::LuaSandbox::Limits& limits) {
    box_ = std::make_unique<platform::LuaSandbox>(limits);
    // The log and the bound functions must be in place before load, which runs the script's top
    // level and may use them at once.
    box_->setLog([this](const std::string& m) { note(m); });
    bind();
    rt::ScopeGuard g(scope_);
    std::weak_ptr<RemoteScene> weak = std::static_pointer_cast<RemoteScene>(shared_from_this());
    // The weak pointer keeps the loop from holding a discarded level alive. box_ needs no check
    // here: it is set above and never reset.
    rt::Runtime::current().loop.onFrame([weak] {
        if (auto s = weak.lock()) s->box_->newFrame();
    });
    std::string err;
    // Unlike in call, any failure here stops the level, as the script never got through its top
    // level.
    if (!box_->load("level" + std::to_string(lev_), script_, &err)) stopped(err);
}

void RemoteScene::bind() {
    using platform::LuaArgs;
    using platform::LuaValue;
    auto& box = *box_;
    std::weak_ptr<RemoteScene> weak = std::static_pointer_cast<RemoteScene>(shared_from_this());
    // clip and obj resolve argument 0 from the scene downward and throw LuaError on a miss, so the
    // functions below use the result without a null check.
    auto clip = [this](LuaArgs& a) -> std::shared_ptr<rt::Clip> {
        auto o = rt::clipOf(at(a.string(0)));
        if (!o) throw platform::LuaError("no clip '" + a.string(0) + "'");
        return o;
    };
    auto obj = [this](LuaArgs& a) -> rt::ObjPtr {
        auto o = at(a.string(0));
        if (!o) throw platform::LuaError("no object '" + a.string(0) + "'");
        return o;
    };
    // The argument's type decides: the string "3" is looked up as a frame label, the number 3 is
    // taken as the frame itself. A 0 from frameOf means there is no such label.
    auto frameArg = [](LuaArgs& a, size_t i, rt::Clip& c) {
        if (std::holds_alternative<std::string>(a[i])) {
            int f = c.frameOf(a.string(i));
            if (!f) throw platform::LuaError("no frame label '" + a.string(i) + "'");
            return f;
        }
        return static_cast<int>(a.integer(i));
    };
    // its own clips
    box.setFunction("level", "gotoAndStop", [=, this](LuaArgs& a) -> LuaValue {
        auto c = clip(a);
        c->gotoAndStop(frameArg(a, 1, *c));
        return {};
    });
    box.setFunction("level", "gotoAndPlay", [=, this](LuaArgs& a) -> LuaValue {
        auto c = clip(a);
        c->gotoAndPlay(frameArg(a, 1, *c));
        return {};
    });
    box.setFunction("level", "stop", [=, this](LuaArgs& a) -> LuaValue {
        clip(a)->stop();
        return {};
    });
    box.setFunction("level", "frame",
                    [=, this](LuaArgs& a) -> LuaValue { return std::int64_t{clip(a)->currentFrame()}; });
    box.setFunction("level", "label", [=, this](LuaArgs& a) -> LuaValue { return clip(a)->currentLabel(); });
    box.setFunction("level", "setVisible", [=, this](LuaArgs& a) -> LuaValue {
        obj(a)->setVisible(a.boolean(1));
        return {};
    });
    box.setFunction("level", "visible", [=, this](LuaArgs& a) -> LuaValue { return obj(a)->visible(); });
    box.setFunction("level", "setText", [=, this](LuaArgs& a) -> LuaValue {
        auto t = std::dynamic_pointer_cast<rt::TextField>(obj(a));
        if (!t) throw platform::LuaError("'" + a.string(0) + "' is not a text field");
        t->setText(a.string(1));
        return {};
    });
    box.setFunction("level", "setPos", [=, this](LuaArgs& a) -> LuaValue {
        obj(a)->setPos(a.number(1), a.number(2));
        return {};
    });
    // Makes the Lua function for one event kind; onPress and onClick differ only in ev.
    auto listen = [=, this](rt::Ev ev) {
        return [=, this](LuaArgs& a) -> LuaValue {
            // The object is resolved before the function is taken, so a bad path throws while no
            // reference is held yet.
            auto o = obj(a);
            auto held = std::make_shared<Held>(weak, a.takeFunction(1));
            o->setButtonMode(true);
            o->on(
                ev, "script", [held](rt::Event&) { held->call(); }, scope_);
            return {};
        };
    };
    box.setFunction("level", "onPress", listen(rt::Ev::Down));
    box.setFunction("level", "onClick", listen(rt::Ev::Click));
    box.setFunction("level", "delay", [=, this](LuaArgs& a) -> LuaValue {
        double ms = a.number(0);
        // Written as a negated range so that NaN, which fails every comparison, is refused as
        // well. The upper bound is one hour in milliseconds.
        if (!(ms >= 0 && ms <= 3.6e6)) throw platform::LuaError("delay out of range");
        auto held = std::make_shared<Held>(weak, a.takeFunction(1));
        rt::Runtime::current().loop.delay(
            ms, [held] { held->call(); }, scope_);
        return {};
    });
    // the shell contract under the level's own number
    int n = lev_;
    box.setFunction("shell", "level", [n](LuaArgs&) -> LuaValue { return std::int64_t{n}; });
    // The script's arguments are ignored here and in score: n was copied from lev_, so a script
    // cannot name another level.
    box.setFunction("shell", "startClock", [n](LuaArgs&) -> LuaValue {
        if (auto* r = root()) r->startClock(n);
        return {};
    });
    box.setFunction("shell", "score", [n](LuaArgs&) -> LuaValue {
        if (auto* r = root()) r->scoreFunc(n);
        return {};
    });
    box.setFunction("shell", "inc", [](LuaArgs&) -> LuaValue {
        if (auto* r = root()) r->incFunc();
        return {};
    });
    box.setFunction("shell", "interstitial", [](LuaArgs&) -> LuaValue {
        if (auto* r = root()) r->interAdFun();
        return {};
    });
    box.setFunction("shell", "setOptionsVisible", [](LuaArgs& a) -> LuaValue {
        if (auto* r = root()) r->options()->setVisible(a.boolean(0));
        return {};
    });
    box.setFunction("shell", "setOphide", [](LuaArgs& a) -> LuaValue {
        if (auto* r = root()) r->ophide()->setVisible(a.boolean(0));
        return {};
    });
    box.setFunction("shell", "gotoScreen", [](LuaArgs& a) -> LuaValue {
        std::string label = a.string(0);
        bool ok = false;
        // Compared whole and with case: "playPage" passes, "playpage" throws.
        for (auto* s : kScreens) ok = ok || label == s;
        if (!ok) throw platform::LuaError("no screen '" + label + "'");
        if (auto* r = root()) r->gotoScreen(label);
        return {};
    });
}

RemoteLevels::RemoteLevels(Mainclass& root, platform::Fetch& fetch, const platform::PublicKey& key)
    : root_(root), fetch_(fetch), key_(key) {
    root_.onRemoteLevel = [this](int lev) { start(lev); };
}

// Takes back every place where this object left its own address: the root's hook, the fetch
// callback and the scene's onStop. The scene can outlive it, being held only weakly here, while
// root_ and fetch_ must still exist at this point.
RemoteLevels::~RemoteLevels() {
    root_.onRemoteLevel = nullptr;
    if (pending_) fetch_.cancel(pending_);
    if (auto s = scene_.lock()) s->onStop = nullptr;
}

void RemoteLevels::fail(const std::string& why) {
    // why can carry names or messages out of the package, so it is escaped like the script's own
    // lines.
    error_ = oneLine(why);
    std::fprintf(stderr, "remote level: %s\n", error_.c_str());
}

void RemoteLevels::start(int lev) {
    error_.clear();
    // At most one fetch is outstanding: a new start replaces the earlier one. Zero means none.
    if (pending_) fetch_.cancel(pending_);
    pending_ = 0;
    // Also keeps the index into URLArray below within the known levels.
    if (lev < 10 || lev > Mainclass::kLevels) {
        fail("no address for level " + std::to_string(lev));
        return;
    }
    int visit = root_.levelScreenVisit();
    rt::ScopeGuard g(root_.sceneScope());
    pending_ = fetch_.get(root_.URLArray[static_cast<size_t>(lev)], [this, lev, visit](platform::FetchResult r) {
        // Cleared first, so that a later start or the destructor does not cancel a fetch already
        // finished.
        pending_ = 0;
        onBytesComplete(lev, visit, std::move(r));
    });
}

void RemoteLevels::onBytesComplete(int lev, int visit, platform::FetchResult r) {
    // The visit number tells apart two visits to the same level, which lev alone could not.
    if (visit != root_.levelScreenVisit() || !root_.sceneScope().alive()) return;  // abandoned
    if (!r.ok) return fail("fetch failed: " + (r.error.empty() ? "status " + std::to_string(r.status) : r.error));
    platform::Package pkg;
    std::string err;
    if (!platform::verifyPackage(r.body, key_, &pkg, &err)) return fail("package refused: " + err);
    // A package can verify and still belong elsewhere: one for level 12 answering a request for 11
    // ends here, before its layout is read.
    if (pkg.level != lev) return fail("package is for level " + std::to_string(pkg.level));
    std::shared_ptr<RemoteScene> scene;
    {
        // build keeps the current scope for the script's listeners and delays, so the level
        // screen's scope has to be current during the call.
        rt::ScopeGuard g(root_.sceneScope());
        scene = RemoteScene::build(pkg, lev, &err);
    }
    if (!scene) return fail("package not loaded: " + err);
    onChildComplete(visit, scene);
}

void RemoteLevels::onChildComplete(int visit, const std::shared_ptr<RemoteScene>& scene) {
    if (visit != root_.levelScreenVisit()) return;
    root_.showRemoteScene(scene);
    scene_ = scene;
    int lev = scene->level();
    // Set before startScript, whose load may already fail. The captured visit lets a late notice
    // be recognised as belonging to an earlier screen.
    scene->onStop = [this, lev, visit](const std::string& why) { onScriptStopped(lev, visit, why); };
    scene->startScript(scriptLimits);
}

// A level whose script has stopped cannot go on: its clock stops and the game goes back to
// the level select, as if the player had left through the options panel.
void RemoteLevels::onScriptStopped(int lev, int visit, const std::string& why) {
    // The notice comes a turn or more after the stop, and the player may have left the level by
    // then.
    if (visit != root_.levelScreenVisit() || root_.currentLabel() != "addlevel") return;
    fail("level " + std::to_string(lev) + " stopped: " + why);
    // tId gives a reference to the level's timer id; zero means no clock to clear.
    if (int& id = root_.tId(lev); id) root_.loop().clearInterval(id);
    root_.optionsLevSel();
}

}  // namespace shell
