/*
 * Ties a scene's labelled frames to their entry steps and gives the back button its press. install
 * puts enter on the frames of the views; entering a close-up informs the back route and wires the
 * button, and a later press asks that route for a view and jumps there. The two classes meet in
 * the BackRoute, which entries feed and presses read.
 */
#include "levels/common/views.h"

#include "levels/common/script.h"

namespace levels {

BackButton::BackButton(LevelScene& scene, BackRoute& route, std::string name, std::string handler,
                       std::vector<BackReward> rewards)
    : scene_(scene),
      route_(&route),
      name_(std::move(name)),
      handler_(std::move(handler)),
      rewards_(std::move(rewards)) {
    scene.parts().back = this;
}

rt::ObjPtr BackButton::button() { return scene_.child(name_); }

void BackButton::wire() {
    auto b = button();
    b->setButtonMode(true);
    b->on(scene_.controls().back, handler_, [this](rt::Event&) {
        if (byEntry_) button()->setAlpha(1);
        auto to = route_->back();
        // An empty route ends the press here, so no reward is tried either.
        if (!to) return;
        scene_.jumpTo(*to);
        reward();
    });
}

void BackButton::reward() {
    // A reward without a once flag is tried again at each press that jumps, as long as its
    // condition holds.
    for (const BackReward& r : rewards_) {
        if ((!r.once.none() && scene_.flagSet(r.once)) || !r.when.holds(scene_)) continue;
        // with no free slot nothing changes: the item is handed out at a later back press
        runActs(scene_, nullptr, std::vector<Act>{act::store(r.item, r.once)});
    }
}

void BackButton::show() { button()->setVisible(true); }
void BackButton::hide() { button()->setVisible(false); }

FrameViews::FrameViews(LevelScene& scene, std::vector<ViewDef> views, BackButton* back)
    : scene_(scene), views_(std::move(views)), back_(back) {
    scene.parts().views = this;
}

void FrameViews::onEntry(const std::string& label, rt::Fn step) {
    if (!find(label)) {
        rt::Runtime::current().fault("no view '" + label + "' in the view table of " + scene_.name());
        return;
    }
    steps_[label].push_back(std::move(step));
}

void FrameViews::onEveryEntry(rt::Fn step) { every_.push_back(std::move(step)); }

void FrameViews::install() {
    for (const ViewDef& v : views_) {
        int f = scene_.frameOf(v.label);
        if (!f) {
            rt::Runtime::current().fault("no frame labelled '" + v.label + "' for a view of " + scene_.name());
            continue;
        }
        // The step points into views_, so define must not replace the table once this has run.
        const ViewDef* def = &v;
        scene_.addFrameScript(f, [this, def] { enter(*def); });
    }
}

void FrameViews::enter(const ViewDef& v) {
    std::string label = v.label;
    scene_.dropHolds();
    // Loops over a copy, so a step may add another without upsetting the loop; the new one first
    // runs at the next entry.
    for (auto& s : std::vector<rt::Fn>(every_)) s();
    if (back_ && back_->byEntry()) {
        if (v.kind == ViewKind::CloseUp) back_->show();
        if (v.kind == ViewKind::Room) {
            back_->hide();
            back_->wire();
        }
    }
    if (v.kind == ViewKind::CloseUp && back_) {
        // Told before the view's own steps, so a step that calls force has the last word: on a
        // BackStack, parent "a" followed by force("b") leaves "b" to be popped before "a".
        back_->route().closeUpEntered(v);
        back_->wire();
    }
    auto it = steps_.find(label);
    if (it == steps_.end()) return;
    // a step may jump on to another view: what follows here still runs, as a frame step would
    for (auto& s : std::vector<rt::Fn>(it->second)) s();
}

// With duplicate labels the first view wins.
const ViewDef* FrameViews::find(const std::string& label) const {
    for (auto& v : views_)
        if (label == v.label) return &v;
    return nullptr;
}

bool FrameViews::isRoom(const std::string& label) const {
    auto* v = find(label);
    return v && v->kind == ViewKind::Room;
}

bool FrameViews::isCloseUp(const std::string& label) const {
    auto* v = find(label);
    return v && v->kind == ViewKind::CloseUp;
}

const ViewDef* FrameViews::shown() const {
    std::string here = scene_.frameLabel();
    return here.empty() ? nullptr : find(here);
}

}  // namespace levels
