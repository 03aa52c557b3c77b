/*
 * Gives the mini-game kinds their link to the level scene, their timed steps, their press handlers
 * and the course of a solve. onCreate picks the scopes before onGame runs, since wiring and delays
 * register in them. Work tied to the view sits in the game's own scope and ends once the view is
 * found left; work that outlives the view goes to the scene's scope and holds the game alive. A
 * solve runs its immediate steps, then arranges followUp, and both reach the level through run.
 */
#include "minigames/minigame.h"

#include "shell/contract.h"

namespace minigames {

namespace {
const std::string kPress = "minigame.press";
}

void MiniGame::onCreate() {
    made_ = rt::Scope::current();
    auto* s = scene();
    scope_ = s ? s->innerScope("minigame " + name()) : made_.child("minigame " + name());
    onGame();
}

levels::LevelScene* MiniGame::scene() const {
    for (auto* p = parent(); p; p = p->parent())
        if (auto* s = dynamic_cast<levels::LevelScene*>(p)) {
            scene_ = s->weak_from_this();
            return s;
        }
    // Once detached, the game falls back on the scene remembered by an earlier call. The pointer
    // owns nothing, and it is null when that scene is gone.
    return static_cast<levels::LevelScene*>(scene_.lock().get());
}

bool MiniGame::inView() const {
    if (!scope_.alive()) return false;
    // within its scene's tree (not on the stage: the scene's first view is made before the
    // scene joins the stage); a game its view dropped has no parent there
    for (auto* p = parent(); p; p = p->parent())
        if (auto* s = dynamic_cast<levels::LevelScene*>(p)) return !s->scope().valid() || s->scope().alive();
    return false;
}

rt::Scope MiniGame::ownScope() {
    if (!inView()) leaveView();
    return scope_;
}

rt::Scope MiniGame::levelScope() const {
    auto* s = scene();
    if (s && s->scope().valid()) return s->scope();
    return made_.valid() ? made_ : rt::Scope::current();
}

void MiniGame::fault(const std::string& msg) const {
    if (auto* r = rt::Runtime::currentOrNull()) r->fault(name() + ": " + msg);
}

void MiniGame::later(double ms, bool outlivesView, std::function<void(MiniGame&)> fn) {
    // Runs before the caller's next statement, unlike nextTurn, which goes through the loop even
    // for 0 ms.
    if (ms <= 0) {
        rt::ScopeGuard g(levelScope());
        fn(*this);
        return;
    }
    schedule(ms, outlivesView, std::move(fn));
}

void MiniGame::schedule(double ms, bool outlivesView, std::function<void(MiniGame&)> fn) {
    auto* r = rt::Runtime::currentOrNull();
    if (!r) return;
    if (outlivesView) {
        // the game may be dropped from its view meanwhile: hold it, and what holds it up to its
        // scene (a follow-up may act on its host)
        std::vector<rt::ObjPtr> held{shared_from_this()};
        // The walk stops below the scene, so the step holds the hosts but not the scene itself.
        for (auto* p = parent(); p && !dynamic_cast<levels::LevelScene*>(p); p = p->parent())
            held.push_back(p->shared_from_this());
        rt::Scope level = levelScope();
        r->loop.delay(
            ms,
            [held, level, fn] {
                rt::ScopeGuard g(level);
                fn(static_cast<MiniGame&>(*held.front()));
            },
            level);
        return;
    }
    // The weak pointer lets a dropped game be destroyed before its delay ends; the step then does
    // nothing.
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    r->loop.delay(
        ms,
        [weak, fn] {
            auto o = weak.lock();
            if (!o) return;
            auto& game = static_cast<MiniGame&>(*o);
            if (!game.inView()) {
                game.leaveView();
                return;
            }
            rt::ScopeGuard g(game.levelScope());
            fn(game);
        },
        scope_);
}

void MiniGame::wire(rt::DisplayObject& o, std::function<void(MiniGame&)> onPress) {
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    auto* s = scene();
    o.setButtonMode(true);
    o.on(
        s ? s->controls().game : rt::Ev::Down, kPress,
        [weak, onPress](rt::Event&) {
            auto g = weak.lock();
            if (!g) return;
            auto& game = static_cast<MiniGame&>(*g);
            rt::ScopeGuard guard(game.levelScope());
            onPress(game);
        },
        scope_);
}

// Being static, this cannot ask the scene which event wire used, so it clears the handler under
// both.
void MiniGame::unwire(rt::DisplayObject& o) {
    o.setButtonMode(false);
    o.off(rt::Ev::Down, kPress);
    o.off(rt::Ev::Click, kPress);
}

bool MiniGame::runFrameSteps(const std::vector<levels::FrameStep>& steps, int f) {
    levels::LevelScene* s = scene();
    if (!s) return false;
    auto self = std::static_pointer_cast<rt::Clip>(shared_from_this());
    for (const levels::FrameStep& fs : steps) {
        if (fs.frame != f) continue;
        if (levels::applyRestore(*s, *this, fs.restore)) return false;
        levels::runChain(*s, self, fs.chain);
        // A chain may have moved the clip: if a step of frame 3 jumps to 5, the remaining steps of
        // 3 are skipped and false tells the caller.
        if (currentFrame() != f) return false;
    }
    return true;
}

bool MiniGame::gatesOpen() const {
    auto* s = scene();
    return s && outcome().gate.holds(*s, const_cast<MiniGame*>(this));
}

bool MiniGame::solvedFlagSet() const {
    auto* s = scene();
    return s && outcome().solvedFlag && s->flagSet(*outcome().solvedFlag);
}

void MiniGame::solve(bool unwireInputs) {
    solved_ = true;
    const Outcome& o = outcome();
    auto* s = scene();
    {
        rt::ScopeGuard g(levelScope());
        // Written ahead of atSolve, so those steps already see the flag.
        if (s && o.solvedFlag && o.flagAtSolve) s->flag(*o.solvedFlag) = true;
        run(o.atSolve);
    }
    if (unwireInputs) unwireAll();
    // With a delay of 0 followUp runs right here, ahead of the interstitial. FollowUp and
    // Everything are treated alike at this point.
    later(o.solveDelayMs, o.outlives != Outlives::Nothing, [](MiniGame& g) { g.followUp(); });
    if (auto* root = shell::root()) root->interAdFun();
}

void MiniGame::followUp() {
    const Outcome& o = outcome();
    auto* s = scene();
    if (!s) {
        fault("follow-up with no level scene");
        return;
    }
    // The flag goes first because the steps may depend on it, as an item removal that requires the
    // solved flag does.
    if (o.solvedFlag && !o.flagAtSolve) s->flag(*o.solvedFlag) = true;
    run(o.followUp);
}

void MiniGame::run(const std::vector<Act>& acts) {
    // Tested ahead of the scene, so an empty list raises no fault when there is no scene.
    if (acts.empty()) return;
    auto* s = scene();
    if (!s) {
        fault("steps with no level scene");
        return;
    }
    auto keep = s->shared_from_this();  // a jump may drop this game
    auto self = shared_from_this();
    levels::runActs(*s, this, acts);
}

}  // namespace minigames
