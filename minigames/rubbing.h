#pragma once
#include <optional>
#include <string>
#include <vector>

#include "levels/common/clips.h"
#include "levels/common/script.h"
#include "minigames/dragtests.h"
#include "minigames/minigame.h"

// Rubbing: a target clip steps through its frames while the player rubs it, with a dragged
// tool (tool rubbing) or a finger (finger rubbing).
namespace minigames {

using levels::Cond;
using levels::FlagRef;

// Tool rubbing, driven by a drag tool (its proxy stands for the held tool item). Per move, in
// this order: the counting rule, one up on the rub counter; the steps the counter now meets;
// at the last step the solved flag and, after the final delay, the final effects (once);
// then the no-go test, which ends the drag like a release. So the move that finishes still
// counts when it also touches a no-go child. The counter is a counter of the scene, never set
// back, so it carries over from drag to drag. The final delay lives in the scene's scope.
class ToolRubbing : public DragTests {
public:
    enum class Counting {
        EveryMove,  // every move of the drag, wherever the pointer is
        Touching,   // a move only while the target's child `area` touches the tool
    };
    // The progress clip shows `frame` on a counted move that leaves the counter within
    // from..to (to 0: `from` alone).
    struct Step {
        int from = 0, to = 0;
        int frame = 0;
    };
    enum class Finish {
        AtLastCount,    // the counter meeting the last step finishes
        AfterLastStep,  // the first counted move past the last step's range finishes
    };
    struct Row {
        using Kind = ToolRubbing;
        std::string target{};    // the rubbed clip, from the scene
        std::string progress{};  // its child whose frames show the progress; empty: the target
        Counting counting = Counting::EveryMove;
        std::string area{};     // the target's child that must touch the tool, when counting by touch
        std::string counter{};  // a counter of the scene
        std::vector<Step> steps{};
        Finish finish = Finish::AtLastCount;
        std::optional<FlagRef> solved{};  // set at the last step
        double finalDelayMs = 0;
        // The final effects: the target to its final frame (0: none), the tool hidden, its item
        // used up (or given back: the icon shows again), an interstitial where asked.
        int finalFrame = 0;
        bool consume = true;
        bool ad = false;
        std::vector<std::string> noGo{};  // children of the target the tool must not touch
    };

    explicit ToolRubbing(Row row);
    static std::string check(const Row& r);
    // The frame a counted move that leaves the count at `count` shows (0: none, it lies between
    // the steps), and whether that move finishes the rubbing.
    static int frameAt(const Row& r, int count);
    static bool finishesAt(const Row& r, int count);
    const Row& row() const { return row_; }
    void moved(DragTool& tool) override;
    // The final effects are scheduled (or done).
    bool finishing() const { return finishing_; }

private:
    void finalEffects(DragTool& tool, rt::Clip& target);

    Row row_;
    bool finishing_ = false;
};

// Held rubbing: a game whose tool is its own child. Armed by the arrival at its arm frame (not
// while its flag is set), the tool answers the level's game control: the press takes it, and it
// follows the pointer with its centre on it, drawn above the game's other children, until the
// finish. A release does not drop it, and while held it takes no presses (what lies under it
// answers). Every pointer move of the stage while it is held is counted as a tool rubbing counts
// (`rubbing`: its steps, counting by touch, finish after the last step and its delay) on the
// game's own count, which starts at `countFrom`; the finish, once: the final frame, the flag,
// the tool let go and hidden, then the finish acts (paths from the game, "/" from the scene).
// A game made anew by its view's entry starts over; one that stays shown (in an item panel)
// keeps its frame, count and held tool for the level. Its pending steps and its frame steps'
// chains die with its view.
class HeldRubbing : public MiniGame {
public:
    struct Row {
        std::string symbol{};  // class and layout symbol name
        std::string tool{};    // the child held
        int armFrame = 0;
        FlagRef flag{};  // set at the finish; while set, nothing is armed
        int countFrom = 1;
        ToolRubbing::Row rubbing{};  // its steps, area, finish and delay; target and counter unused
        std::vector<Act> finish{};
        // Steps of the game's own frames, as a timeline clip's (restore rows from the game, then
        // a chain that dies with the view).
        std::vector<levels::FrameStep> frames{};
    };

    explicit HeldRubbing(Row row);
    static std::string check(const Row& r);
    const Row& row() const { return row_; }
    int count() const { return count_; }
    bool held() const { return held_; }

protected:
    void onGame() override;
    const Outcome& outcome() const override { return outcome_; }
    void unwireAll() override;

private:
    void arrived(int frame);
    void take();
    void moved();
    void letGo();
    void finish();

    Row row_;
    Outcome outcome_;
    bool bad_ = false;
    int count_ = 0;
    bool held_ = false;
    bool finishing_ = false;
};

// Finger rubbing: the target has a spot on each working frame; a press on the spot wires its
// moves, and every move over the pressed spot shows the next frame, at once or after the
// delay (each move its own delay, all leading to the same frame). The first working frame's
// spot is wired only while the gate holds as that frame is entered; a target on a view frame
// is made anew at every entry, so the gate is tested at every entry. The kind is written as
// the target's clip row (frame steps of the level vocabulary): delayed frames belong to the
// scene and outlive the view, a pressed spot answers only while its frame is shown.
class FingerRubbing {
public:
    struct Frame {
        int frame = 1;
        std::string spot{};                 // empty: a frame that rubbing does not move on
        std::vector<FlagRef> sets{};        // state flags set on entering it
        std::vector<std::string> offers{};  // pick-up clips offered on entering it
    };
    struct Row {
        std::string symbol{};  // the target's layout symbol and class
        std::vector<Frame> frames{};
        Cond gate{};  // of the first working frame
        double delayMs = 0;
    };

    static std::string check(const Row& r);
    // The target's clip row, for the level's clip book.
    static levels::ClipDef clip(const Row& r);
};

}  // namespace minigames
