#pragma once
#include <optional>
#include <string>
#include <vector>

#include "levels/common/scene.h"
#include "levels/common/script.h"

namespace minigames {

using levels::Chain;
using levels::Cond;
using levels::FlagRef;

// Tilt opener: a clip in an item panel opens when the device is tilted. The scene's tilt handler
// gets every accelerometer reading (in g) once armed, and is never detached; arming it again
// adds nothing. A reading passes when its x value is at least `atLeast` and, where the row names
// one, at most `atMost`.
// - Once: the first passing reading sets the latch, turns the turn's child by a tween and, at the
//   tween's end, shows the clip's open frame (then `afterOpen`, for the clip). The latch is set
//   before the turn, so readings during it start nothing. The tween belongs to the scene: closing
//   the panel does not stop it.
// - Stepping: every passing reading shows the next frame of the clip of the first entry whose
//   `open` holds (the level says whether that clip's panel is open); on its last frame it stays.
// A tap that opens the clip at once is a press area of the clip's own row (its open frame), so a
// later passing reading still sets the latch and turns the child where the clip shows it open.
class TiltOpener {
public:
    enum class Mode { Once, Stepping };
    struct Turn {
        std::string child{};  // of the clip; empty: no turn, the open frame at once
        double rotation = 0;
        double ms = 0;
    };
    struct Stepped {
        Cond open{};
        std::string clip{};  // from the scene
    };
    struct Row {
        std::string handler{};  // the tilt handler's key ("updateHandler")
        // The scene's operation that arms the handler (a clip's arming frame runs it); empty:
        // the level arms it itself (at its start).
        std::string armOp{};
        double atLeast = 0;
        std::optional<double> atMost{};
        Mode mode = Mode::Once;
        // once mode
        std::string clip{};  // from the scene
        FlagRef latch{};
        Turn turn{};
        int openFrame = 0;
        Chain afterOpen{};
        // stepping mode
        std::vector<Stepped> steps{};
    };

    TiltOpener(levels::LevelScene& scene, Row row);
    TiltOpener(const TiltOpener&) = delete;
    TiltOpener& operator=(const TiltOpener&) = delete;
    static std::string check(const Row& r);
    const Row& row() const { return row_; }

    void arm();
    bool armed() const { return armed_; }
    bool passes(double x) const { return x >= row_.atLeast && (!row_.atMost || x <= *row_.atMost); }

private:
    void reading(double x);
    void open(const rt::ClipPtr& clip);

    levels::LevelScene& scene_;
    Row row_;
    bool armed_ = false;
};

}  // namespace minigames
