/*
 * Runs a sliding puzzle in which, outside a drag, the cells' current frames are the whole record
 * of where the pieces are. onGame checks the row, sets the start frames and wires the presses. A
 * press opens a drag, a pointer move can then shift one piece using the geometry cached by part(),
 * and the release closes the drag and tests the result. The three handlers share hole_: nonzero
 * means a drag is running, so press refuses to start another and the other two do nothing without
 * it.
 */
#include "minigames/slidepicture.h"

#include "levels/common/script.h"

namespace minigames {

// Returns the first problem as text, or an empty string for a usable row. The cell count is tested
// before the list lengths, so a negative count never reaches the comparison with n. With hole 10,
// start accepts 1..9 and target 0..9; repeated pieces are accepted.
std::string SlidePicture::check(const Row& r) {
    auto n = static_cast<size_t>(r.cells);
    if (r.prefix.empty() || r.hit.empty() || r.piece.empty()) return "needs its cells' prefix, their part and a piece";
    if (r.move.empty() || r.up.empty() || r.move == r.up) return "needs two handler keys of its own";
    if (r.cells < 2) return "needs at least two cells";
    if (r.hole < 2) return "needs a hole frame after the pieces";
    if (r.start.size() != n || r.target.size() != n)
        return "start and target need a piece for each of the " + std::to_string(r.cells) + " cells";
    for (int v : r.start)
        if (v < 1 || v >= r.hole)
            return "start piece " + std::to_string(v) + " outside 1.." + std::to_string(r.hole - 1);
    for (int v : r.target)
        if (v < 0 || v >= r.hole)
            return "target piece " + std::to_string(v) + " outside 1.." + std::to_string(r.hole - 1);
    return {};
}

int SlidePicture::cell(int k) const {
    if (k < 1 || k > static_cast<int>(cells_.size())) return 0;
    return cells_[static_cast<size_t>(k - 1)]->currentFrame();
}

// A cell on the hole frame fails unless its target is 0, because check keeps targets below that
// frame. So released puts the carried piece down before asking.
bool SlidePicture::arranged() const {
    for (size_t i = 0; i < cells_.size(); ++i)
        if (row_.target[i] && cells_[i]->currentFrame() != row_.target[i]) return false;
    return true;
}

void SlidePicture::onGame() {
    if (std::string why = check(row_); !why.empty()) {
        bad_ = true;
        fault("bad row: " + why);
        return;
    }
    for (int k = 1; k <= row_.cells; ++k) {
        auto c = child<rt::Clip>(row_.prefix + std::to_string(k));
        if (!c) {
            bad_ = true;
            fault("no cell " + row_.prefix + std::to_string(k));
            return;
        }
        if (c->totalFrames() < row_.hole)
            fault("cell " + c->name() + " has " + std::to_string(c->totalFrames()) + " frames, not " +
                  std::to_string(row_.hole));
        c->gotoAndStop(row_.start[static_cast<size_t>(k - 1)]);
        // Pushed in order, so cells_[k - 1] is cell k; press and hole_ depend on this.
        cells_.push_back(c);
    }
    wireEach(cells_, [](MiniGame& g, int k) { static_cast<SlidePicture&>(g).press(k); });
}

void SlidePicture::unwireAll() { unwireEach(cells_); }

void SlidePicture::press(int k) {
    if (!armed_ || hole_) return;  // one pointer: no second lift while a piece is carried
    auto& c = cells_[static_cast<size_t>(k - 1)];
    int p = c->currentFrame();
    if (p >= row_.hole) return;
    auto piece = rt::Runtime::current().make<rt::Clip>(row_.piece);
    if (!piece) {
        fault("no piece clip " + row_.piece);
        return;
    }
    // The drag state changes only once the piece clip exists, so after a failed make the cell
    // still shows its piece and can be pressed again.
    hole_ = k;
    carried_ = p;
    parts_.assign(cells_.size(), Part{});
    c->gotoAndStop(row_.hole);
    lifted_ = piece;
    addChild(piece);
    piece->gotoAndStop(p);
    piece->startDrag(true);
    // The handlers sit on the stage root, not on a cell, and hold the game weakly: an event after
    // its end does nothing.
    std::weak_ptr<rt::DisplayObject> weak = weak_from_this();
    auto handler = [weak](void (SlidePicture::*fn)()) {
        return [weak, fn](rt::Event&) {
            if (auto g = weak.lock()) (static_cast<SlidePicture&>(*g).*fn)();
        };
    };
    const rt::ObjPtr& root = rt::Runtime::current().stage.root();
    root->on(rt::Ev::Move, row_.move, handler(&SlidePicture::moved), gameScope());
    root->on(rt::Ev::Up, row_.up, handler(&SlidePicture::released), gameScope());
}

const SlidePicture::Part* SlidePicture::part(size_t i, const rt::Matrix& here) {
    Part& p = parts_[i];
    const rt::Clip& c = *cells_[i];
    // A new frame or child list means the part must be looked up again; a failed lookup is
    // remembered too. Clearing `at` forces the box below to be recomputed, which otherwise happens
    // only when the game itself has moved.
    if (p.frame != c.currentFrame() || p.children != c.childrenStamp()) {
        p.frame = c.currentFrame();
        p.children = c.childrenStamp();
        rt::ObjPtr o = levels::resolve(*cells_[i], row_.hit);
        p.found = o != nullptr;
        if (o) {
            p.toGame = o->matrixTo(this);
            p.bounds = o->localBounds();
        }
        p.at.reset();
    }
    if (!p.found) return nullptr;
    if (!p.at || !(*p.at == here)) {
        p.box = (here * p.toGame).applyBox(p.bounds);
        p.at = here;
    }
    return &p;
}

void SlidePicture::moved() {
    if (!hole_ || !lifted_) return;
    const rt::Rect held = lifted_->stageBounds();
    const rt::Matrix here = stageMatrix();  // the cells' parent's, found once for all of them
    for (size_t i = 0; i < cells_.size(); ++i) {
        auto& c = cells_[i];
        if (c->currentFrame() == row_.hole) continue;
        const Part* p = part(i, here);
        if (!p || !p->box.overlaps(held)) continue;
        // Copy the frame before overwriting it. With cells 1, 2, 3 and hole frame 4, lifting cell
        // 1 gives 4, 2, 3; touching cell 2 gives 2, 4, 3, touching cell 3 gives 2, 3, 4, and the
        // release leaves 2, 3, 1.
        cells_[static_cast<size_t>(hole_ - 1)]->gotoAndStop(c->currentFrame());
        c->gotoAndStop(row_.hole);
        hole_ = static_cast<int>(i) + 1;
        return;
    }
}

void SlidePicture::released() {
    if (!hole_) return;
    cells_[static_cast<size_t>(hole_ - 1)]->gotoAndStop(carried_);
    hole_ = 0;
    carried_ = 0;
    const rt::ObjPtr& root = rt::Runtime::current().stage.root();
    root->off(rt::Ev::Move, row_.move);
    root->off(rt::Ev::Up, row_.up);
    if (lifted_) {
        lifted_->stopDrag();
        removeChild(lifted_.get());
        lifted_.reset();
    }
    if (!solved_ && arranged() && gatesOpen()) solve(true);
}

}  // namespace minigames
