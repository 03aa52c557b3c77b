/*
 * Turns removal requests into items leaving the strip: a request is only a set flag, so one that
 * arrives before the rest of its row's condition waits in the scene's state until a later pass
 * finds the row complete.
 */
#include "levels/common/removal.h"

namespace levels {

Removals::Removals(LevelScene& scene, Strip& strip, std::span<const RemovalRow> rows, std::string family)
    : scene_(scene), strip_(strip), rows_(rows), family_(std::move(family)) {
    scene.addOp("moveinventory", [this](const OpCall&) { moveinventory(); });
    scene.addOp("removal", [this](const OpCall& c) { request(c.arg); });
}

void Removals::moveinventory() {
    for (const RemovalRow& r : rows_) {
        // A row whose first request is 0 never fires; a 0 in the second place is skipped.
        bool ready = r.requests[0] != 0;
        for (int k : r.requests)
            if (ready && k && !scene_.flagSet(family_, k)) ready = false;
        if (!ready || (!r.also.none() && !scene_.flagSet(r.also))) continue;
        strip_.removeItem(r.item);
        // Clearing inside the walk means a later row sharing a request no longer sees it in this
        // pass.
        for (int k : r.requests)
            if (k) scene_.flag(family_, k) = false;
        if (r.clearAlso) scene_.flag(r.also) = false;
    }
}

void Removals::request(int k) {
    scene_.flag(family_, k) = true;
    moveinventory();
}

}  // namespace levels
