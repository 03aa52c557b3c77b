#pragma once
// A level of the pan-and-zoom scene played as the binary plays a script (fixtures::Road): the
// moves every such road makes, onto a place and back, an item used on a target, the dials of a
// board turned, and what its completion leaves in the record.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "levels/template/zoomscene.h"
#include "road.h"

namespace fixtures {

struct ZoomRoad : Road<levels::ZoomScene> {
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
    // Presses on the dials of a board, turns[k - 1] on its dial k.
    void dials(const std::string& board, std::initializer_list<int> turns) {
        int k = 1;
        for (int t : turns) {
            for (int i = 0; i < t; ++i) tap(board + ".s" + std::to_string(k));
            ++k;
        }
    }
    // The clip at a path from the scene: its frame (0 when there is none), shown with
    // everything above it.
    int frameOf(const std::string& path) const {
        auto c = scene() ? std::dynamic_pointer_cast<rt::Clip>(levels::resolve(*scene(), path)) : nullptr;
        return c ? c->currentFrame() : 0;
    }
    bool shown(const std::string& path) const {
        auto o = scene() ? levels::resolve(*scene(), path) : nullptr;
        for (rt::DisplayObject* p = o.get(); p; p = p->parent())
            if (!p->visible()) return false;
        return o != nullptr;
    }
    // After level n's completion, whose exit works the score out before the record is
    // written: both stored at the first completion, the score shown.
    void expectScoredThenRecorded(int n) {
        auto& root = h.root();
        auto level = static_cast<size_t>(n);
        std::string k = std::to_string(n);
        EXPECT_GT(root.gameScore[level], 0);
        ASSERT_TRUE(h.store->get("gameScore" + k).has_value());
        EXPECT_EQ(*h.store->get("gameScore" + k), static_cast<double>(root.gameScore[level]));
        EXPECT_EQ(*h.store->get("timeCount" + k), static_cast<double>(root.timeCount[level]));
        EXPECT_EQ(root.child<rt::TextField>("levelscore_txt")->text(), std::to_string(root.gameScore[level]));
    }
};

}  // namespace fixtures
