#include "minigames/minigame.h"

#include <sstream>

#include "shell/contract.h"

namespace minigames {

namespace {
const std::string kPress = "minigame.press";
}

Step Step::set(FlagRef f) {
    Step s;
    s.kind = Kind::SetFlag;
    s.flag = std::move(f);
    return s;
}

Step Step::operation(std::string name) {
    Step s;
    s.kind = Kind::Operation;
    s.name = std::move(name);
    return s;
}

Step Step::jump(std::string label) {
    Step s;
    s.kind = Kind::Jump;
    s.name = std::move(label);
    return s;
}

Step Step::clipFrame(std::string path, int frame, bool play) {
    Step s;
    s.kind = Kind::ClipFrame;
    s.name = std::move(path);
    s.frame = frame;
    s.play = play;
    return s;
}

Step Step::call(std::function<void(levels::LevelScene&, rt::Clip&)> fn) {
    Step s;
    s.kind = Kind::Call;
    s.fn = std::move(fn);
    return s;
}

void MiniGame::onCreate() {
    made_ = rt::Scope::current();
    scope_ = rt::Scope::make("minigame " + name());
    scene();
    onGame();
}

levels::LevelScene* MiniGame::scene() const {
    for (auto* p = parent(); p; p = p->parent())
        if (auto* s = dynamic_cast<levels::LevelScene*>(p)) {
            scene_ = s->weak_from_this();
            return s;
        }
    return dynamic_cast<levels::LevelScene*>(scene_.lock().get());
}

bool MiniGame::inView() const {
    if (!scope_.alive()) return false;
    if (!onStage()) return false;
    for (auto* p = parent(); p; p = p->parent())
        if (auto* s = dynamic_cast<levels::LevelScene*>(p)) return !s->scope().valid() || s->scope().alive();
    return false;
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
    if (ms <= 0) {
        rt::ScopeGuard g(levelScope());
        fn(*this);
        return;
    }
    auto* r = rt::Runtime::currentOrNull();
    if (!r) return;
    if (outlivesView) {
        // the game may be dropped from its view meanwhile: hold it
        auto self = std::static_pointer_cast<MiniGame>(shared_from_this());
        rt::Scope level = levelScope();
        r->loop.delay(
            ms,
            [self, level, fn] {
                rt::ScopeGuard g(level);
                fn(*self);
            },
            level);
        return;
    }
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
    o.setButtonMode(true);
    o.on(
        rt::Ev::Down, kPress,
        [weak, onPress](rt::Event&) {
            auto g = weak.lock();
            if (!g) return;
            auto& game = static_cast<MiniGame&>(*g);
            rt::ScopeGuard guard(game.levelScope());
            onPress(game);
        },
        scope_);
}

void MiniGame::unwire(rt::DisplayObject& o) {
    o.setButtonMode(false);
    o.off(rt::Ev::Down, kPress);
}

bool MiniGame::gatesOpen() const {
    auto* s = scene();
    if (!s) return false;
    for (auto& f : outcome().gates)
        if (!s->flag(f)) return false;
    return true;
}

bool MiniGame::solvedFlagSet() const {
    auto* s = scene();
    return s && outcome().solvedFlag && s->flag(*outcome().solvedFlag);
}

void MiniGame::solve(bool unwireInputs) {
    solved_ = true;
    const Outcome& o = outcome();
    auto* s = scene();
    {
        rt::ScopeGuard g(levelScope());
        if (s && o.solvedFlag && o.flagAtSolve) s->flag(*o.solvedFlag) = true;
        run(o.atSolve);
    }
    if (unwireInputs) unwireAll();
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
    if (o.solvedFlag && !o.flagAtSolve) s->flag(*o.solvedFlag) = true;
    run(o.followUp);
}

void MiniGame::run(const std::vector<Step>& steps) {
    if (steps.empty()) return;
    auto* s = scene();
    if (!s) {
        fault("steps with no level scene");
        return;
    }
    auto keep = s->shared_from_this();  // a jump may drop this game
    for (auto& st : steps) runStep(st, *s);
}

void MiniGame::runStep(const Step& st, levels::LevelScene& sc) {
    switch (st.kind) {
        case Step::Kind::SetFlag: sc.flag(st.flag) = true; break;
        case Step::Kind::Operation: {
            auto* ops = dynamic_cast<LevelOperations*>(&sc);
            if (!ops || !ops->levelOperation(st.name))
                fault("level " + sc.name() + " has no operation '" + st.name + "'");
            break;
        }
        case Step::Kind::Jump: sc.jumpTo(st.name); break;
        case Step::Kind::ClipFrame: {
            rt::ObjPtr o;
            if (st.name.empty()) {
                o = shared_from_this();
            } else {
                std::stringstream ss(st.name);
                std::string part;
                bool first = true;
                while (std::getline(ss, part, '.')) {
                    rt::ObjPtr from = first ? sc.shared_from_this() : o;
                    o = from ? (first ? from->findDeep(part) : from->find(part)) : nullptr;
                    first = false;
                }
            }
            auto c = std::dynamic_pointer_cast<rt::Clip>(o);
            if (!c) {
                fault("no clip '" + st.name + "' in " + sc.name());
                break;
            }
            if (st.play) c->gotoAndPlay(st.frame);
            else c->gotoAndStop(st.frame);
            break;
        }
        case Step::Kind::Call:
            if (st.fn) st.fn(sc, *this);
            break;
    }
}

}  // namespace minigames
