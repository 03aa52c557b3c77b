/*
 * Reports to a level's census what mini-game rows name: symbols, child paths, flags, conditions,
 * acts and chains, along with the verdict of each row's check(). It reads rows alone, so no game
 * has to be made. Each overload labels its row with at() and then passes names relative to a Base:
 * the game's symbol, a clip of the scene, or the scene itself. Boards of pressed tiles go through
 * tiles(), and kinds with an Outcome end in outcome().
 */
#include "minigames/census.h"

namespace minigames {

using levels::Base;

namespace {

// Neither symbol nor path is set, so names given with this base are read from the scene itself.
const Base kScene{};

// The acts of an outcome are read from the game's own clip, so a path in them is relative to the
// symbol. A row without a solved flag reports none.
void outcome(levels::Census& c, const Outcome& o, const Base& game) {
    c.cond(o.gate, game);
    if (o.solvedFlag) c.flag(*o.solvedFlag);
    c.acts(o.atSolve, game);
    c.acts(o.followUp, game);
}

// A board of tiles prefix1..prefixT that a player presses.
template <class Row>
void tiles(levels::Census& c, const std::string& kind, const Row& r, const std::string& problem) {
    c.at(kind + " " + r.symbol);
    c.problem(problem);
    c.symbol(r.symbol);
    Base game{.symbol = r.symbol};
    // Tile names count from 1: prefix "t" with 3 tiles gives t1, t2 and t3.
    for (int k = 1; k <= r.tiles; ++k) c.path(game, 0, r.prefix + std::to_string(k), true);
    outcome(c, r.outcome, game);
}

// Joins two path parts with a dot and lets an empty part drop out: "box" and "d1" give "box.d1",
// while "" and "d1" give "d1" with no leading dot.
std::string under(const std::string& parent, const std::string& child) {
    return parent.empty() ? child : child.empty() ? parent : parent + "." + child;
}

}  // namespace

void census(levels::Census& c, const DialLock::Row& r) {
    c.at("dial lock " + r.symbol);
    // The walk goes on after a bad row, so the loops below must cope with any counts, such as zero
    // dials.
    c.problem(DialLock::check(r));
    c.symbol(r.symbol);
    Base game{.symbol = r.symbol};
    // The last argument is true for the parts the player presses: the dials themselves when the
    // row has no buttons, otherwise the buttons reported next.
    for (int k = 1; k <= r.dials; ++k)
        c.path(game, 0, under(r.container, r.prefix + std::to_string(k)), r.buttons.empty());
    for (const std::string& b : r.buttons) c.path(game, 0, under(r.container, b), true);
    outcome(c, r.outcome, game);
    for (const levels::FrameStep& fs : r.steps) {
        // A fresh label, so that the restore rows and chain of this step are told apart from those
        // of the lock's other frames.
        c.at("dial lock " + r.symbol + " frame " + std::to_string(fs.frame));
        c.restore(fs.restore, game, fs.frame);
        c.chain(fs.chain, game);
    }
}

void census(levels::Census& c, const TileSwap::Row& r) { tiles(c, "tile swap", r, TileSwap::check(r)); }

void census(levels::Census& c, const MemoryGame::Row& r) { tiles(c, "memory game", r, MemoryGame::check(r)); }

void census(levels::Census& c, const SlidePicture::Row& r) {
    c.at("slide picture " + r.symbol);
    c.problem(SlidePicture::check(r));
    c.symbol(r.symbol);
    if (!r.piece.empty()) c.symbol(r.piece);
    Base game{.symbol = r.symbol};
    for (int k = 1; k <= r.cells; ++k) {
        std::string cell = r.prefix + std::to_string(k);
        c.path(game, 0, cell, true);
        // The touching part is a child of its cell: prefix "c" and hit "h" give "c1.h" for the
        // first cell.
        if (!r.hit.empty()) c.path(game, 0, cell + "." + r.hit);
    }
    outcome(c, r.outcome, game);
}

void census(levels::Census& c, const DragTool::Row& r) {
    c.at("drag tool " + r.press + " of item " + std::to_string(r.item));
    c.problem(DragTool::check(r));
    c.item(r.item);
    for (const DragUse& u : r.uses) {
        c.at("drag tool " + r.press + " with " + u.proxy);
        c.cond(u.when, kScene);
        c.path(kScene, 0, u.proxy);
        // An empty hit means the whole proxy, whose path was just given. An unset one is a row
        // error that check() already reports.
        if (u.hit && !u.hit->empty()) c.path(kScene, 0, u.proxy + "." + *u.hit);
        // The variant holds one kind at a time, so one branch at most runs. Spots, hidden parts
        // and areas are looked up inside the target clip, which itself is a path from the scene.
        if (auto* s = std::get_if<Sweep::Row>(&u.tests)) {
            Base target{.path = s->target};
            c.path(kScene, 0, s->target);
            for (const Sweep::Step& st : s->steps) {
                c.path(target, 0, st.spot);
                for (const std::string& h : st.hides) c.path(target, 0, h);
                c.flag(st.flag);
            }
            c.flag(s->latch);
        } else if (auto* t = std::get_if<ToolRubbing::Row>(&u.tests)) {
            Base target{.path = t->target};
            c.path(kScene, 0, t->target);
            if (!t->progress.empty()) c.path(target, 0, t->progress);
            if (t->counting == ToolRubbing::Counting::Touching) c.path(target, 0, t->area);
            c.counter(t->counter);
            if (t->solved) c.flag(*t->solved);
            for (const std::string& n : t->noGo) c.path(target, 0, n);
        } else if (auto* o = std::get_if<Touches::Row>(&u.tests)) {
            // This t hides the pointer t of the branch above, which is still in scope here and
            // null.
            for (const Touches::Touch& t : o->touches) {
                c.path(kScene, 0, t.spot);
                c.cond(t.when, kScene);
                c.acts(t.acts, kScene);
                c.chain(t.then, kScene);
            }
            if (o->useUpWhen) c.cond(*o->useUpWhen, kScene);
        }
    }
}

void census(levels::Census& c, const TiltOpener::Row& r) {
    c.at("tilt opener " + r.handler);
    c.problem(TiltOpener::check(r));
    // Only the Once mode has its clip, latch and opening chain reported. The stepped clips below
    // are walked in either case, and their paths start from the scene.
    if (r.mode == TiltOpener::Mode::Once) {
        Base clip{.path = r.clip};
        c.path(kScene, 0, r.clip);
        c.flag(r.latch);
        if (!r.turn.child.empty()) c.path(clip, 0, r.turn.child);
        c.chain(r.afterOpen, clip);
    }
    for (const TiltOpener::Stepped& s : r.steps) {
        c.cond(s.open, kScene);
        c.path(kScene, 0, s.clip);
    }
}

void census(levels::Census& c, const FingerRubbing::Row& r) {
    c.at("finger rubbing " + r.symbol);
    c.problem(FingerRubbing::check(r));
}

void census(levels::Census& c, const HeldRubbing::Row& r) {
    c.at("held rubbing " + r.symbol);
    c.problem(HeldRubbing::check(r));
    c.symbol(r.symbol);
    Base game{.symbol = r.symbol};
    c.frameOf(game, "", r.armFrame);
    c.frameOf(game, "", r.rubbing.finalFrame);
    // The tool and the rubbed area are asked for on the arming frame, not on frame 0 as parts of
    // the other games are.
    c.path(game, r.armFrame, r.tool, true);
    c.path(game, r.armFrame, r.rubbing.area);
    c.flag(r.flag);
    for (const ToolRubbing::Step& s : r.rubbing.steps) c.frameOf(game, "", s.frame);
    c.acts(r.finish, game);
    for (const levels::FrameStep& fs : r.frames) {
        c.at("held rubbing " + r.symbol + " frame " + std::to_string(fs.frame));
        c.frameOf(game, "", fs.frame);
        c.restore(fs.restore, game, fs.frame);
        c.chain(fs.chain, game);
    }
}

}  // namespace minigames
