/*
 * Wires hotspots, action hotspots and arrows from table rows and carries out their presses as view
 * jumps and acts. Room entries wire a room's hotspots and arrows; action hotspots are wired after
 * a navigation press or on view entry, as the tables' wiring says. Hotspot and action presses test
 * their row's condition afresh, so a handler may be wired before its press leads anywhere.
 * Handlers keep pointers to this object and to table rows, so both must stay in place while the
 * handlers live.
 */
#include "levels/common/navigation.h"

#include <vector>

#include "runtime/names.h"

namespace levels {

Navigation::Navigation(LevelScene& scene, FrameViews& views, BackButton& back, NavTables tables,
                       std::function<void()> remark)
    : scene_(scene), views_(views), back_(back), t_(tables), remark_(std::move(remark)) {}

void Navigation::install() {
    // a row that leads to a label the scene lacks is a fault now, not at its press
    auto& r = rt::Runtime::current();
    for (const NavRow& row : t_.nav)
        if (!row.opens.empty() && !views_.find(row.opens))
            r.fault("hotspot " + row.room + " hit" + std::to_string(row.hit) + " of " + scene_.name() +
                    " opens no view '" + row.opens + "'");
    for (const ActionRow& a : t_.actions)
        if (!a.opens.empty() && !views_.find(a.opens))
            r.fault("action hotspot " + a.view + " " + a.name + " of " + scene_.name() + " opens no view '" + a.opens +
                    "'");
    for (const ArrowRow& a : t_.arrows)
        if (!views_.find(a.to))
            r.fault("arrow " + a.room + " " + a.name + " of " + scene_.name() + " leads to no view '" + a.to + "'");
    bool onEntry = t_.wiring == ActionWiring::OnEntry;
    for (const ActionRow& a : t_.actions) {
        // An entry step is needed only to hide or to wire: with AtPress wiring, a row without a
        // hiding test gets none.
        if (a.hiddenWhile.empty() && !onEntry) continue;
        const ActionRow* row = &a;
        views_.onEntry(a.view, [this, row, onEntry] {
            if (!row->hiddenWhile.empty() && row->hiddenWhile.holds(scene_)) scene_.child(row->name)->setVisible(false);
            else if (onEntry) wireRow(*row);
        });
    }
}

const RoomDef* Navigation::room(const std::string& label) const {
    for (auto& r : t_.rooms)
        if (label == r.label) return &r;
    return nullptr;
}

const ActionRow* Navigation::action(const std::string& view, const std::string& name) const {
    for (auto& a : t_.actions)
        if (view == a.view && name == a.name) return &a;
    return nullptr;
}

void Navigation::wireHotspots(const std::string& roomLabel) {
    const RoomDef* r = room(roomLabel);
    if (!r) {
        rt::Runtime::current().fault("no room '" + roomLabel + "' in the navigation table of " + scene_.name());
        return;
    }
    // the scene's hotspots by number in one pass; one the pass misses is looked up by name, for
    // its fault or stand-in
    const std::vector<rt::DisplayObject*> spots = scene_.numberedChildren(t_.hotspotPrefix, t_.maxHotspot);
    for (const NavRow& row : t_.nav) {
        if (r->label != row.room || !row.wired.holds(scene_)) continue;
        // Holds the object of a lookup by name, so that the raw pointer taken from it below stays
        // valid through this pass.
        rt::ObjPtr found;
        rt::DisplayObject* h =
            row.hit >= 0 && static_cast<size_t>(row.hit) < spots.size() ? spots[static_cast<size_t>(row.hit)] : nullptr;
        if (!h) {
            found = scene_.child(t_.hotspotPrefix + std::to_string(row.hit));
            h = found.get();
        }
        h->setButtonMode(true);
        // the room's row stays where it is while this lives: the tables are its own
        h->on(scene_.controls().navigation, r->startfun, [this, r](rt::Event& e) {
            // The number is read from the pressed object's name: with prefix "hit" and limit 99,
            // "hit7" selects hotspot 7.
            auto n = rt::numberAfter(e.currentTarget->name(), t_.hotspotPrefix, 1, t_.maxHotspot);
            if (n) pressHotspot(r->label, *n);
        });
    }
}

void Navigation::pressHotspot(const std::string& roomLabel, int n) {
    for (const NavRow& row : t_.nav) {
        // The first row that fits ends the search, even one that opens nothing, so row order
        // matters when conditions overlap.
        if (roomLabel != row.room || row.hit != n || !row.cond.holds(scene_)) continue;
        if (row.opens.empty()) return;  // a hotspot that leads nowhere does nothing
        std::string opens = row.opens;
        // The jump comes before the wiring below, whose tests and child lookups then see the scene
        // as the jump left it.
        scene_.jumpTo(opens);
        if (!back_.byEntry()) back_.show();
        back_.route().opened(roomLabel);
        if (t_.wiring == ActionWiring::AtPress)
            for (const NavWire& w : row.wires)
                if (w.when.holds(scene_)) wireAction(opens, w);
        return;
    }
}

void Navigation::wireAction(const std::string& view, const NavWire& w) {
    const ActionRow* row = action(view, w.name);
    if (!row) {
        rt::Runtime::current().fault("no action hotspot '" + w.name + "' of view '" + view + "' in the tables of " +
                                     scene_.name());
        return;
    }
    wireRow(*row);
}

void Navigation::wireRow(const ActionRow& row) {
    auto h = scene_.child(row.name);
    h->setButtonMode(true);
    const ActionRow* r = &row;
    // An empty handler gives a key made from the name, so "door" is wired under "doorfunc".
    h->on(scene_.controls().action, row.handler.empty() ? row.name + "func" : row.handler,
          [this, r](rt::Event&) { pressAction(*r); });
}

void Navigation::pressAction(const ActionRow& row) {
    if (!row.cond.holds(scene_)) return;
    // Keeps the scene alive until the acts have run, even if the jump or an act drops its last
    // other owner.
    auto keep = scene_.shared_from_this();
    if (!row.opens.empty()) {
        scene_.jumpTo(row.opens);
        if (!back_.byEntry()) back_.show();
        // A row without a back view leaves the route as it was.
        if (!row.back.empty()) back_.route().opened(row.back);
    }
    runActs(scene_, nullptr, row.acts);
}

void Navigation::wireArrows(const std::string& roomLabel) {
    for (const ArrowRow& a : t_.arrows) {
        if (roomLabel != a.room || !a.wired.holds(scene_)) continue;
        auto b = scene_.child(a.name);
        b->setButtonMode(true);
        const ArrowRow* row = &a;
        b->on(scene_.controls().arrow, a.handler, [this, row](rt::Event&) { pressArrow(*row); });
    }
}

void Navigation::pressArrow(const ArrowRow& row) {
    // The mark is renewed before the jump, while the old room is still shown; without a callback
    // the arrow just jumps.
    if (row.glow && remark_) remark_();
    scene_.jumpTo(row.to);
}

}  // namespace levels
