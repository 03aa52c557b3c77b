#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "levels/common/clips.h"
#include "levels/common/scene.h"
#include "levels/common/script.h"
#include "runtime/runtime.h"

namespace minigames {

using levels::Act;
using levels::Cond;
using levels::FlagRef;

// Which pending steps of a game outlive its view. By default all die with it; a member may
// keep its follow-up (or everything) alive. Nothing outlives the level scene itself.
enum class Outlives { Nothing, FollowUp, Everything };

// What a solve needs and does; shared by every kind. The steps are acts of the level
// vocabulary, run for the game (paths from the game; "/" from the scene).
struct Outcome {
    Cond gate;                          // must hold for an arrangement to count
    std::optional<FlagRef> solvedFlag;  // none for some members
    bool flagAtSolve = false;           // write the solved flag at the solve, not in the follow-up
    bool latch = false;                 // arm nothing while the solved flag is set
    double solveDelayMs = -1;           // from the solve to the follow-up; every level gives its own
    std::vector<Act> atSolve;           // run at once at the solve
    std::vector<Act> followUp;          // run after the delay, after the solved flag is written
    Outlives outlives = Outlives::Nothing;
    // What is wrong with an outcome, empty when nothing.
    std::string check() const { return solveDelayMs < 0 ? "no solve delay" : std::string{}; }
};

// Base of the mini-game kinds: a clip in a view of a level scene with a scope of its own inside
// the scene's. Its pending steps check at their time that the game is still shown in its scene;
// one that finds the view left discards the game's scope, which drops every other pending step
// and press handler of it. Steps that outlive the view are registered in the scene's scope.
class MiniGame : public rt::Clip, public levels::ScopeOwner {
public:
    // The nearest level scene above this game; once dropped from its view, the scene it
    // stood in (while that lives); nullptr when it never stood in one.
    levels::LevelScene* scene() const;
    // Shown in its level scene, and neither discarded.
    bool inView() const;
    // Drops every pending step and handler of this game; a level may call it when it
    // drops the view itself.
    void leaveView() { scope_.discard(); }
    const rt::Scope& gameScope() const { return scope_; }
    rt::Scope ownScope() override;
    // The solve has started (and, for members that solve once, cannot start again).
    bool solved() const { return solved_; }
    bool armed() const { return armed_; }

    void onCreate() final;

protected:
    virtual void onGame() = 0;
    virtual const Outcome& outcome() const = 0;
    // Every input of the game stops answering (hand cursor off, handler off).
    virtual void unwireAll() = 0;

    // Runs fn after ms: with the game's scope and view check, or, when it outlives the
    // view, in the scene's scope. ms <= 0 runs it at once.
    void later(double ms, bool outlivesView, std::function<void(MiniGame&)> fn);
    // The same as a 0 ms delay: on the loop's next turn.
    void nextTurn(bool outlivesView, std::function<void(MiniGame&)> fn) { schedule(0, outlivesView, std::move(fn)); }
    // Hand cursor and press handler (the level's control of a game's inputs); onPress gets this game.
    void wire(rt::DisplayObject& o, std::function<void(MiniGame&)> onPress);
    static void unwire(rt::DisplayObject& o);
    // Arms the game: input k (from 1) answers a press with press(game, k).
    template <class Ptr, class F>
    void wireEach(const std::vector<Ptr>& inputs, F press) {
        armed_ = true;
        for (size_t i = 0; i < inputs.size(); ++i) {
            int k = static_cast<int>(i) + 1;
            wire(*inputs[i], [press, k](MiniGame& g) { press(g, k); });
        }
    }
    template <class Ptr>
    void unwireEach(const std::vector<Ptr>& inputs) {
        armed_ = false;
        for (auto& in : inputs) unwire(*in);
    }
    // The steps of frame f among `steps` (restore rows from the game, then a chain that dies
    // with its view), as a timeline clip runs them on arrival; false when one of them sent the
    // game on to another frame (what is left of frame f's steps is then skipped).
    bool runFrameSteps(const std::vector<levels::FrameStep>& steps, int f);
    bool gatesOpen() const;
    bool solvedFlagSet() const;
    // The solve: atSolve steps, inputs unwired if asked, follow-up scheduled, interstitial.
    void solve(bool unwireInputs);
    void run(const std::vector<Act>& acts);
    // The scope of the scene (what the level's own steps belong to).
    rt::Scope levelScope() const;
    void fault(const std::string& msg) const;

    bool armed_ = false;
    bool solved_ = false;

private:
    void followUp();
    void schedule(double ms, bool outlivesView, std::function<void(MiniGame&)> fn);

    rt::Scope scope_;
    rt::Scope made_;  // the scope current when the game was made
    mutable std::weak_ptr<rt::DisplayObject> scene_;
};

}  // namespace minigames
