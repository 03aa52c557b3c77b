/*
 * Turns tilt readings into clip changes in a scene. Once armed, directly or through the scene
 * operation, each reading goes to reading(), which either steps one clip or, a single time by its
 * latch, leads to open(), directly or at the end of a turn.
 */
#include "minigames/tiltopener.h"

namespace minigames {

TiltOpener::TiltOpener(levels::LevelScene& scene, Row row) : scene_(scene), row_(std::move(row)) {
    if (std::string why = check(row_); !why.empty()) {
        if (auto* r = rt::Runtime::currentOrNull()) r->fault("tilt opener " + row_.handler + ": " + why);
        // A bad row is reported and its operation is not registered, so the scene cannot arm it
        // that way.
        return;
    }
    if (!row_.armOp.empty()) scene_.addOp(row_.armOp, [this](const levels::OpCall&) { arm(); });
}

std::string TiltOpener::check(const Row& r) {
    if (r.handler.empty()) return "needs a handler key";
    // Equal limits are accepted and let exactly one value pass.
    if (r.atMost && *r.atMost < r.atLeast) return "a threshold no reading passes";
    if (r.mode == Mode::Once) {
        if (r.clip.empty()) return "needs its clip";
        if (r.latch.none()) return "needs a latch";
        if (r.openFrame < 1) return "needs an open frame";
        if (!r.turn.child.empty() && r.turn.ms < 0) return "a turn of negative time";
        if (!r.steps.empty()) return "steps belong to the stepping mode";
    } else {
        if (r.steps.empty()) return "needs the clips it steps";
        for (const Stepped& s : r.steps)
            if (s.clip.empty()) return "a step without its clip";
    }
    return {};
}

void TiltOpener::arm() {
    armed_ = true;
    std::weak_ptr<rt::DisplayObject> weak = scene_.weak_from_this();
    scene_.onTilt(row_.handler, [this, weak](double x, double, double) {
        if (auto keep = weak.lock()) reading(x);
    });
}

void TiltOpener::reading(double x) {
    if (!passes(x)) return;
    if (row_.mode == Mode::Stepping) {
        for (const Stepped& s : row_.steps) {
            if (!s.open.holds(scene_)) continue;
            if (auto c = rt::clipOf(levels::resolve(scene_, s.clip))) c->nextFrame();
            // The first entry that holds ends the search even when its clip is not found, so one
            // reading never steps two clips.
            return;
        }
        return;
    }
    if (scene_.flagSet(row_.latch)) return;
    // Set before the clip is looked up: if the clip is missing, the reading is still spent and
    // later ones do nothing.
    scene_.flag(row_.latch) = true;
    auto clip = rt::clipOf(levels::resolve(scene_, row_.clip));
    if (!clip) return;
    rt::ObjPtr part = row_.turn.child.empty() ? nullptr : levels::resolve(*clip, row_.turn.child);
    // A row without a turn and a child that cannot be found both open the clip at once.
    if (!part) {
        open(clip);
        return;
    }
    std::weak_ptr<rt::DisplayObject> weak = scene_.weak_from_this();
    rt::TweenSpec t;
    t.durationMs = row_.turn.ms;
    t.to = {{rt::Prop::Rotation, row_.turn.rotation}};
    // The callback keeps the clip alive until the turn ends, but holds the scene weakly and opens
    // nothing if the scene has gone.
    t.onComplete = [this, weak, clip] {
        if (auto keep = weak.lock()) open(clip);
    };
    rt::Runtime::current().loop.tween(part, t, scene_.scope().valid() ? scene_.scope() : rt::Scope::current());
}

void TiltOpener::open(const rt::ClipPtr& clip) {
    clip->gotoAndStop(row_.openFrame);
    levels::runChain(scene_, clip, row_.afterOpen);
}

}  // namespace minigames
