/*
 * Runs the inventory strip: it takes pick-ups and counter pieces into numbered slots, closes gaps
 * and pages through the slots. A pick-up passes from addfun through the taken rules to
 * addinventory, which claims a slot and places the icon, and afterStore then compacts or refreshes
 * the next button. The slot arrays and the item arrays mirror each other and must change together,
 * while page_ and base_ decide where the slots stand on screen. setUp has to record the slots'
 * places before the first page step, because paging moves the slots themselves.
 */
#include "levels/common/strip.h"

#include <algorithm>
#include <vector>

#include "runtime/names.h"

namespace levels {

std::string StripParams::check() const {
    if (strip.empty()) return "no strip";
    if (slots < 1) return "no slots";
    if (perPage < 1 || pages < 1) return "no pages";
    if (slotPrefix.empty() || iconPrefix.empty()) return "no slot or icon names";
    if (items.empty()) return "no items";
    if (nextBlock.empty() || prevBlock.empty()) return "no page blockers";
    if (!nextRule) return "no next rule";
    if (pickupPrefix.empty() || takenFamily.empty()) return "no pick-up names or taken flags";
    if (!compaction) return "no compaction rule";
    for (const CounterItem& c : counters)
        if (c.counter.empty() || c.piecePrefix.empty() || c.handler.empty())
            return "counter item " + std::to_string(c.item) + " lacks its counter, pieces or handler";
    return {};
}

Strip::Strip(LevelScene& scene, StripParams p) : scene_(scene), p_(std::move(p)) {
    scene.parts().strip = this;
    if (std::string why = p_.check(); !why.empty())
        rt::Runtime::current().fault("strip of " + scene.name() + ": " + why);
    // The arrays by item are indexed with the item number itself, so they reach the highest number
    // of the ranges: ranges 1 to 5 and 10 to 12 give maxItem_ 12 and 13 entries. Numbers in the
    // gaps have entries too, but isItem keeps them out.
    for (auto& [a, b] : p_.items) maxItem_ = std::max(maxItem_, b);
    // Slots count from 1, so entry 0 is spare. In free_ a 0 means the slot is empty and a 1 that
    // it is taken, the reverse of what the name suggests.
    free_.assign(static_cast<size_t>(p_.slots + 1), 0);
    objectId_.assign(static_cast<size_t>(p_.slots + 1), 0);
    base_.assign(static_cast<size_t>(p_.slots + 1), rt::Point{});
    id_.assign(static_cast<size_t>(maxItem_ + 1), 0);
    refid_.assign(static_cast<size_t>(maxItem_ + 1), 0);
    scene.addOp("removeItem", [this](const OpCall& c) { removeItem(c.arg); });
}

bool Strip::isItem(int item) const {
    for (auto& [a, b] : p_.items)
        if (item >= a && item <= b) return true;
    return false;
}

rt::ClipPtr Strip::strip() { return scene_.child<rt::Clip>(p_.strip); }
rt::ObjPtr Strip::slot(int k) {
    rt::ClipPtr s = strip();
    return slotIn(*s, k);
}

rt::ClipPtr Strip::icon(int item) {
    rt::ClipPtr s = strip();
    return iconIn(*s, item);
}

// A name the strip's children do not give is looked up as usual, faults and all.
rt::ObjPtr Strip::slotIn(rt::Clip& s, int k) {
    const Marked& m = marked(s);
    if (k >= 0 && static_cast<size_t>(k) < m.slots.size() && m.slots[static_cast<size_t>(k)])
        return m.slots[static_cast<size_t>(k)]->shared_from_this();
    return s.child(p_.slotPrefix + std::to_string(k));
}

rt::ClipPtr Strip::iconIn(rt::Clip& s, int item) {
    const Marked& m = marked(s);
    if (item >= 0 && static_cast<size_t>(item) < m.icons.size() && m.icons[static_cast<size_t>(item)])
        if (rt::ClipPtr c = rt::clipOf(m.icons[static_cast<size_t>(item)]->shared_from_this())) return c;
    return s.child<rt::Clip>(p_.iconPrefix + std::to_string(item));
}

const Strip::Marked& Strip::marked(const rt::Clip& s) {
    // each the first child of its name, as a lookup finds it; found again once the children change
    if (marked_.strip == &s && marked_.stamp == s.childrenStamp()) return marked_;
    int top = 0;
    for (auto& [a, b] : p_.items) top = std::max(top, b);
    // The pointers found here are good only for this strip clip and this children stamp; the test
    // above compares both before they are used again.
    marked_ = {&s, s.childrenStamp(), s.numberedChildren(p_.slotPrefix, p_.slots),
               s.numberedChildren(p_.iconPrefix, top)};
    return marked_;
}

// A number outside the strip counts as free, so a test for a page that would start past the last
// slot finds it empty and next goes off.
bool Strip::isFree(int k) const { return !validSlot(k) || free_[static_cast<size_t>(k)] == 0; }
int Strip::objectId(int k) const { return validSlot(k) ? objectId_[static_cast<size_t>(k)] : 0; }
int Strip::refid(int item) const { return isItem(item) ? refid_[static_cast<size_t>(item)] : 0; }
int Strip::id(int item) const { return isItem(item) ? id_[static_cast<size_t>(item)] : 0; }
rt::Point Strip::basePlace(int k) const { return validSlot(k) ? base_[static_cast<size_t>(k)] : rt::Point{}; }

bool Strip::holds(int item) const {
    int s = refid(item);
    // Both directions must agree. Removal clears the slot's entry but leaves the item's refid_
    // behind, so refid alone may name a slot the item has left.
    return validSlot(s) && objectId_[static_cast<size_t>(s)] == item;
}

bool Strip::full() const {
    for (int k = 1; k <= p_.slots; ++k)
        if (free_[static_cast<size_t>(k)] == 0) return false;
    return true;
}

int Strip::heldCount() const {
    int n = 0;
    for (int k = 1; k <= p_.slots; ++k) n += free_[static_cast<size_t>(k)] != 0;
    return n;
}

// ---- set-up and wiring ----

void Strip::setUp() {
    for (int k = 1; k <= p_.slots; ++k) {
        auto s = slot(k);
        // The only record of the slots' first-page places. Run after a page step, this would store
        // shifted or parked places as the base.
        base_[static_cast<size_t>(k)] = {s->x(), s->y()};
        free_[static_cast<size_t>(k)] = 0;
        objectId_[static_cast<size_t>(k)] = 0;
    }
    for (auto& c : p_.counters)
        if (!c.label.empty()) scene_.child(c.label)->setVisible(false);
}

void Strip::disablePageButtons() {
    setNext(false);
    setPrev(false);
    // Comes after setNext and setPrev, which have just written disabledAlpha; in the other order
    // the start alpha would be lost.
    scene_.child(p_.next)->setAlpha(p_.startAlpha);
    scene_.child(p_.prev)->setAlpha(p_.startAlpha);
}

void Strip::wireIcon(int item, const std::string& handler, std::function<void(int)> select) {
    if (!isItem(item)) {
        rt::Runtime::current().fault("item " + std::to_string(item) + " has no icon in " + p_.strip);
        return;
    }
    auto ic = icon(item);
    ic->setButtonMode(true);
    ic->on(rt::Ev::Over, "zoomin", [this](rt::Event& e) { zoomin(*e.currentTarget); });
    ic->on(scene_.controls().icon, handler, [select, item](rt::Event&) { select(item); });
}

void Strip::wirePageButtons() {
    auto n = scene_.child(p_.next), pr = scene_.child(p_.prev);
    n->setButtonMode(true);
    pr->setButtonMode(true);
    n->on(scene_.controls().page, "movenext_inv", [this](rt::Event&) { movenext_inv(); });
    pr->on(scene_.controls().page, "moveprev_inv", [this](rt::Event&) { moveprev_inv(); });
}

void Strip::setNext(bool on) {
    scene_.child(p_.next)->setAlpha(on ? p_.enabledAlpha : p_.disabledAlpha);
    // The blocker's visibility is the button's actual state, which nextEnabled reads back; the
    // alpha is only its look and may differ, as after disablePageButtons.
    scene_.child(p_.nextBlock)->setVisible(!on);
}

void Strip::setPrev(bool on) {
    scene_.child(p_.prev)->setAlpha(on ? p_.enabledAlpha : p_.disabledAlpha);
    scene_.child(p_.prevBlock)->setVisible(!on);
}

bool Strip::nextEnabled() { return !scene_.child(p_.nextBlock)->visible(); }
bool Strip::prevEnabled() { return !scene_.child(p_.prevBlock)->visible(); }

// ---- pick-ups ----

std::optional<int> Strip::itemOfPickup(std::string_view name) const {
    const std::string& suffix = p_.pickupSuffix;
    if (name.size() <= suffix.size() || name.substr(name.size() - suffix.size()) != suffix) return std::nullopt;
    // With the prefix "obj" and the suffix "_p", for example, "obj7_p" gives 7. The range ends at
    // the highest item, so isItem must still reject numbers that fall between two item ranges.
    auto n = rt::numberAfter(name.substr(0, name.size() - suffix.size()), p_.pickupPrefix, 1, std::max(maxItem_, 1));
    if (!n || !isItem(*n)) return std::nullopt;
    return n;
}

std::optional<int> Strip::pickupItem(const rt::DisplayObject& clip) const {
    auto n = itemOfPickup(clip.name());
    if (!n) rt::Runtime::current().fault("'" + clip.name() + "' names no item of " + p_.strip);
    return n;
}

bool Strip::addfun(rt::DisplayObject& clip) {
    auto n = pickupItem(clip);
    if (!n) return false;
    if (full()) return false;  // no room: the item stays where it is
    // Holds the clip for the whole call, since the acts run below can change the scene it belongs
    // to.
    auto keep = clip.shared_from_this();
    clip.setVisible(false);
    bool& taken = scene_.flag(p_.takenFamily, *n);
    // A second copy of an item already taken is hidden above but stores nothing and runs no rules.
    if (taken && p_.takeOnce) return false;
    // Set before the taken rules run, so their conditions already see the item as taken.
    taken = true;
    runTaken(*n);
    addinventory(*n);
    afterStore();
    return true;
}

void Strip::runTaken(int item) {
    // A rule for item 0 applies to whichever item was taken. Conditions are tested one by one, so
    // the acts of an earlier rule can decide whether a later one holds.
    for (const TakenRule& r : p_.taken)
        if ((r.item == 0 || r.item == item) && r.when.holds(scene_)) runActs(scene_, nullptr, r.acts);
}

void Strip::afterStore() {
    if (p_.compaction == Compaction::AfterStore) {
        move_inv();
    } else if (p_.nextRule == NextRule::OffOnStep) {
        // only on page 0: a later page's buttons are set by the steps
        if (page_ == 0 && !isFree(secondPageSlot())) setNext(true);
    } else {
        checkout();
    }
}

void Strip::wirePickup(const rt::ObjPtr& clip) {
    auto n = pickupItem(*clip);
    if (!n) return;
    clip->setButtonMode(true);
    clip->on(scene_.controls().pickup, "addfun", [this](rt::Event& e) { addfun(*e.currentTarget); });
    if (scene_.flagSet(p_.takenFamily, *n)) clip->setVisible(false);
}

void Strip::hideCopy(const rt::ObjPtr& clip) {
    auto n = pickupItem(*clip);
    if (n && scene_.flagSet(p_.takenFamily, *n)) clip->setVisible(false);
}

const CounterItem* Strip::pieceOf(const rt::DisplayObject& clip, int item, int& k) const {
    for (auto& c : p_.counters) {
        if (item && c.item != item) continue;
        // k is the piece's place counted from 1, whatever number its names start at: with
        // firstPiece 3 and four pieces, last is 6 and the piece numbered 5 gives k 3.
        int last = c.firstPiece + static_cast<int>(c.pieces.size()) - 1;
        if (auto n = rt::numberAfter(clip.name(), c.piecePrefix, c.firstPiece, last)) {
            k = *n - c.firstPiece + 1;
            return &c;
        }
    }
    rt::Runtime::current().fault("'" + clip.name() + "' is no counter piece of " +
                                 (item ? "item " + std::to_string(item) + " in " : std::string{}) + p_.strip);
    return nullptr;
}

int& Strip::count() {
    // The caller needs a reference even when there is no counter; it is zeroed on each such call,
    // so a value written to it does not carry over.
    static int none = 0;
    if (p_.counters.empty()) {
        rt::Runtime::current().fault(p_.strip + " has no counter item");
        return none = 0;
    }
    return scene_.counter(p_.counters.front().counter);
}

std::string Strip::countText(const CounterItem& c) {
    int n = scene_.counter(c.counter);
    // The singular ending goes with exactly 1; a count of 0 takes the other one.
    return std::to_string(n) + (n == 1 ? c.one : c.many);
}

void Strip::countChanged(const std::string& counter) {
    for (auto& c : p_.counters)
        if (c.counter == counter && !c.iconText.empty())
            icon(c.item)->child<rt::TextField>(c.iconText)->setText(countText(c));
}

bool Strip::addpiece(rt::DisplayObject& clip, int item) {
    int k = 0;
    const CounterItem* c = pieceOf(clip, item, k);
    if (!c) return false;
    bool held = holds(c->item);
    // A piece needs a free slot only while its item is not in the strip yet; later pieces just
    // raise the count, even with a full strip.
    if (!held && full()) return false;  // no room: the piece stays where it is
    auto keep = clip.shared_from_this();
    bool& taken = scene_.flag(c->pieces[static_cast<size_t>(k - 1)]);
    if (taken && p_.takeOnce) {
        clip.setVisible(false);
        return false;
    }
    ++scene_.counter(c->counter);
    taken = true;
    clip.setVisible(false);
    runTaken(c->item);
    // Asked again because the taken rules may have stored or removed the item since the first
    // test.
    held = holds(c->item);
    if (!held) addinventory(c->item);
    countChanged(c->counter);
    afterStore();
    return true;
}

void Strip::wirePiece(const rt::ObjPtr& clip, int item) {
    int k = 0;
    const CounterItem* c = pieceOf(*clip, item, k);
    if (!c) return;
    clip->setButtonMode(true);
    clip->on(scene_.controls().pickup, c->handler, [this, item](rt::Event& e) { addpiece(*e.currentTarget, item); });
    if (scene_.flagSet(c->pieces[static_cast<size_t>(k - 1)])) clip->setVisible(false);
}

// ---- store, removal, compaction ----

bool Strip::addinventory(int item) {
    if (!isItem(item)) return false;
    // Closing the gap first lets the new item go in behind those already held. This also comes
    // before the full test, which then sees the compacted strip.
    if (p_.compaction == Compaction::BeforeAllocation) move_inv();
    if (full()) return false;
    rt::ObjPtr carrier;
    if (!p_.carrierPrefix.empty()) {
        auto& r = rt::Runtime::current();
        std::string name = p_.carrierPrefix + std::to_string(item);
        carrier = r.make(name, name);
        if (!carrier) r.fault("no carrier clip '" + name + "' in the layout data");
        else if (auto* root = shell::root()) root->addToRoot(carrier);
    }
    // This call claims the slot as well as finding it, so placeobj must follow to give the claimed
    // slot its item.
    int s = getfreespace();
    if (!validSlot(s)) return false;
    if (!p_.placingBlocker.empty()) scene_.child(p_.placingBlocker)->setVisible(true);
    if (carrier && carrier->parent()) {
        // The carrier and the slot have different parents, so the slot's origin goes through
        // global coordinates into those of the carrier's parent.
        rt::Point at = carrier->parent()->globalToLocal(slot(s)->localToGlobal({0, 0}));
        carrier->setPos(at.x, at.y);
    }
    placeobj(item, s);
    if (carrier) carrier->setX(p_.carrierX);
    if (!p_.placingBlocker.empty()) scene_.child(p_.placingBlocker)->setVisible(false);
    return true;
}

bool Strip::store(int item) {
    // An item already held is refused, so repeating the call does not fill a second slot.
    if (holds(item) || !addinventory(item)) return false;
    move_inv();
    return true;
}

int Strip::getfreespace() {
    for (int k = 1; k <= p_.slots; ++k) {
        if (free_[static_cast<size_t>(k)] == 0) {
            free_[static_cast<size_t>(k)] = 1;
            return k;
        }
    }
    // One past the last slot means none was free; callers recognise it with validSlot.
    return p_.slots + 1;
}

void Strip::placeobj(int item, int s) {
    if (!isItem(item) || !validSlot(s)) return;
    id_[static_cast<size_t>(item)] = item;
    refid_[static_cast<size_t>(item)] = s;
    objectId_[static_cast<size_t>(s)] = item;
    auto sl = slot(s);
    auto ic = icon(item);
    // Takes the slot's present place, not its base: an item stored while another page shows lands
    // wherever paging has put that slot.
    ic->setPos(sl->x(), sl->y());
    ic->setVisible(true);
    if (!p_.afterPlacing.empty()) scene_.op(p_.afterPlacing, nullptr, item);
}

void Strip::removeItem(int item) {
    if (!holds(item)) return;
    icon(item)->setVisible(false);
    // The slot is emptied before move_inv, which looks for empty slots to close; the marks go
    // last, once the remaining icons have moved.
    int s = refid(item);
    free_[static_cast<size_t>(s)] = 0;
    objectId_[static_cast<size_t>(s)] = 0;
    move_inv();
    clearMarks();
}

// Each pass finds the lowest empty slot and moves the item directly behind it one place forward,
// so a gap travels towards the end. Slots holding 5, empty, 7, 8 become 5, 7, empty, 8 after one
// pass and 5, 7, 8, empty after two; the remaining passes change nothing.
void Strip::move_inv() {
    bool offOnStep = p_.nextRule == NextRule::OffOnStep;
    for (int pass = 0; pass < p_.slots; ++pass) {
        int e = 0;
        for (int k = 1; k <= p_.slots; ++k)
            if (free_[static_cast<size_t>(k)] == 0) {
                e = k;
                break;
            }
        // Besides ending the work on a packed strip, the test for the last slot keeps e + 1 inside
        // the arrays.
        if (e == 0 || e == p_.slots) continue;
        if (offOnStep && isFree(secondPageSlot())) setNext(false);
        int m = objectId_[static_cast<size_t>(e + 1)];
        if (m == 0) continue;
        free_[static_cast<size_t>(e)] = 1;
        objectId_[static_cast<size_t>(e)] = m;
        // The item's own record must follow it to the new slot, or holds would fail and the item
        // could no longer be removed.
        refid_[static_cast<size_t>(m)] = e;
        auto sl = slot(e);
        icon(m)->setPos(sl->x(), sl->y());
        free_[static_cast<size_t>(e + 1)] = 0;
        objectId_[static_cast<size_t>(e + 1)] = 0;
        if (offOnStep && !isFree(secondPageSlot())) setNext(true);
    }
    if (!offOnStep) checkout();
}

void Strip::checkout() {
    if (page_ >= pages() - 1) {
        if (p_.nextRule == NextRule::LastPageOff) setNext(false);
        return;
    }
    // The first slot of the following page: with 5 per page, page 0 looks at slot 6 and page 1 at
    // slot 11. Looking at that one slot is enough when the held items stand without gaps.
    int first = p_.perPage * page_ + p_.perPage + 1;
    setNext(!isFree(first));
}

// ---- paging ----

void Strip::moveSlot(int k, rt::Point at) {
    slot(k)->setPos(at.x, at.y);
    // The icon is not a child of its slot, so it has to be moved along with it.
    if (int m = objectId(k); m && !isFree(k)) icon(m)->setPos(at.x, at.y);
}

void Strip::layOut(int offset) {
    // Slots up to the offset are parked and the rest slide back to the first places: with offset
    // 5, slots 1 to 5 are parked, slot 6 stands at base 1 and slot 7 at base 2.
    for (int k = 1; k <= p_.slots; ++k) moveSlot(k, k <= offset ? p_.parked : base_[static_cast<size_t>(k - offset)]);
}

void Strip::movenext_inv() {
    bool stepped = page_ < pages() - 1;
    if (stepped) ++page_;
    layOut(p_.perPage * page_);
    if (p_.nextRule == NextRule::OffOnStep) {
        if (stepped && page_ <= 2) {
            setPrev(true);
            setNext(false);
        }
        return;
    }
    setPrev(true);
    checkout();
    // Must follow checkout, whose setNext has just written the usual disabled alpha; the special
    // alpha applies only when the step left next disabled.
    if (stepped && !nextEnabled())
        for (int pg : p_.steppedPages)
            if (pg == page_) scene_.child(p_.next)->setAlpha(p_.steppedAlpha);
}

void Strip::moveprev_inv() {
    if (page_ <= 0) return;
    // page_ still names the page being left, here and in the tests below; it is lowered only after
    // them, and checkout needs the lowered value.
    layOut(p_.perPage * (page_ - 1));
    if (p_.nextRule == NextRule::OffOnStep) {
        if (page_ == 1) {
            setPrev(false);
            setNext(!isFree(secondPageSlot()));
        } else if (page_ == 2) {
            setPrev(true);
            setNext(true);
        }
        --page_;
        return;
    }
    if (page_ == 1) setPrev(false);
    --page_;
    checkout();
}

void Strip::toFirstPage() {
    if (page_ == 0) return;
    layOut(0);
    // Reset before checkout, which reads page_ to decide whether a following page holds something.
    page_ = 0;
    setPrev(false);
    checkout();
}

// ---- marks and the hover label ----

void Strip::clearMarks() {
    // The strip is fetched once and passed on, instead of being looked up again for each slot and
    // icon. Icons of items not held are cleared too, so none shows an old mark when it is placed
    // later.
    rt::ClipPtr s = strip();
    for (int k = 1; k <= p_.slots; ++k) slotIn(*s, k)->setFilters({});
    for (auto& [a, b] : p_.items)
        for (int n = a; n <= b; ++n) iconIn(*s, n)->setFilters({});
}

void Strip::zoomin(rt::DisplayObject& ic) {
    ic.on(rt::Ev::Out, "zoomout", [this](rt::Event&) { zoomout(); });
    for (auto& c : p_.counters) {
        if (c.label.empty() || ic.name() != p_.iconPrefix + std::to_string(c.item)) continue;
        auto label = scene_.child<rt::Clip>(c.label);
        label->setVisible(true);
        // The text is made at hover time, so the label shows the present count without
        // countChanged having to update it.
        label->child<rt::TextField>(c.labelText)->setText(countText(c));
    }
}

void Strip::unmark(int item) {
    if (isItem(item)) icon(item)->setFilters({});
}

void Strip::zoomout() {
    // Hides the labels of all counters, so it need not know which icon the pointer left.
    for (auto& c : p_.counters)
        if (!c.label.empty()) scene_.child(c.label)->setVisible(false);
}

}  // namespace levels
