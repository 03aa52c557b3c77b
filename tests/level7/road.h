#pragma once
// Level 7 played as the binary plays a script: taps through hit testing, virtual time, house
// ads closed, every command kept as a script line.
#include <initializer_list>
#include <string>

#include "../shell/road.h"
#include "levels/template/zoomscene.h"

namespace l7 {

struct Road : fixtures::Road<levels::ZoomScene> {
    // Onto a place and in full view of it (its zoom in takes 1000 ms); back out (500 ms).
    void zoomTo(int n) {
        tap("hit" + std::to_string(n));
        wait(1000);
        view("hit" + std::to_string(n));
    }
    void back() {
        tap("pback_btn");
        wait(500);
        view("room");
    }
    // The strip paged to the item's icon, which is pressed; then the target.
    void select(int item) {
        page(item);
        tap("stobj" + std::to_string(item));
    }
    void use(int item, const std::string& target) {
        select(item);
        tap(target);
    }
    // Presses on the dials of a lock, turns[k - 1] on dial k.
    void dials(const std::string& lock, std::initializer_list<int> turns) {
        int k = 1;
        for (int t : turns) {
            for (int i = 0; i < t; ++i) tap(lock + ".s" + std::to_string(k));
            ++k;
        }
    }
    int frameOf(const std::string& path) {
        auto c = scene() ? std::dynamic_pointer_cast<rt::Clip>(levels::resolve(*scene(), path)) : nullptr;
        return c ? c->currentFrame() : 0;
    }
    bool shown(const std::string& path) {
        auto o = scene() ? levels::resolve(*scene(), path) : nullptr;
        for (rt::DisplayObject* p = o.get(); p; p = p->parent())
            if (!p->visible()) return false;
        return o != nullptr;
    }
};

}  // namespace l7
