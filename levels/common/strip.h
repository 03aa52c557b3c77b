#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "levels/common/scene.h"
#include "levels/common/script.h"

namespace levels {

// The next page button's rule. LastPageKeeps, LastPageOff: on the pages before the last, enabled
// exactly when the first slot of the following page holds an item; on the last page it keeps
// its look (level 1) or is off (levels 2 to 8). OffOnStep (level 9): a step forward onto page 1
// or 2 turns it off whatever later slots hold, and it comes on again only by a store on page 0
// that fills the first slot of page 1, by a removal (each pass of the compaction: off while
// that slot is empty, on once an item has moved up with it occupied, whatever page is shown),
// or by a step back (to page 0: on exactly when that slot is occupied; to page 1: on).
enum class NextRule { LastPageKeeps, LastPageOff, OffOnStep };

// When a pick-up compacts the strip: after its item is stored (levels 1 to 7), before the slot
// is handed out (level 8), or never (level 9: every removal compacts at once, so no hole stays).
enum class Compaction { AfterStore, BeforeAllocation, Never };

// One icon standing for several collected pieces, with a count that pick-ups raise and uses
// lower (a counter of the scene).
struct CounterItem {
    int item = 0;
    std::string counter{};
    std::string piecePrefix{};  // pieces "<prefix><k>", k from `firstPiece`
    int firstPiece = 1;
    std::vector<FlagRef> pieces{};  // the taken flag of piece k, from the first
    std::string handler{};          // the pieces' press handler key ("addcandle")
    // Where the count shows: a label of the scene over the icon while the pointer is over it
    // (label, its text field), or a text field of the icon itself, kept up to date.
    std::string label{}, labelText{}, iconText{};
    std::string one{}, many{};  // after the count: `one` for 1, else `many`
};

// A step of a pick-up between setting the taken flag and storing the item: for item `item`
// (0: every item; a counter item for its pieces) while `when` holds, `acts` run, paths from
// the scene. Every row that holds runs, in order (a container used up, a receptacle started).
struct TakenRule {
    int item = 0;
    Cond when{};
    std::vector<Act> acts{};
};

// What tells one level's inventory strip from another's. What levels share keeps its value
// here; what they give has none, and a field a level leaves out is a fault when the strip is
// made (check()).
struct StripParams {
    std::string strip{};  // child of the scene: "inventory"
    int slots = 0;        // "pos1".."pos<slots>" inside the strip
    int perPage = 5;
    int pages = 0;  // numbered from 0
    std::string slotPrefix = "pos";
    std::string iconPrefix{};                  // item icons "obj<N>" inside the strip
    std::vector<std::pair<int, int>> items{};  // the item numbers, as ranges
    rt::Point parked{0.45, -428.6};            // where the slots of earlier pages wait
    // page buttons and their blockers, children of the scene
    std::string next = "next_inv", prev = "prev_inv", nextBlock{}, prevBlock{};
    std::optional<NextRule> nextRule{};
    double enabledAlpha = 1, disabledAlpha = 0.5;
    double startAlpha = 0.5;  // both buttons' alpha at disablePageButtons
    // a next button found disabled right after a step forward onto one of these pages
    // shows this alpha
    std::vector<int> steppedPages{};
    double steppedAlpha = 0.58;
    // pick-up clips "<pickupPrefix><N><pickupSuffix>" set the taken flag "<takenFamily><N>"
    std::string pickupPrefix{};
    std::string pickupSuffix{};
    std::string takenFamily{};
    std::optional<Compaction> compaction{};
    std::vector<TakenRule> taken{};
    // A pick-up whose taken flag is already set (a second offer of the item) only hides the
    // clip: nothing is stored twice.
    bool takeOnce = false;
    // a carrier clip "<carrierPrefix><N>" per pick-up on the root, parked at x `carrierX`; none
    // when the prefix is empty
    std::string carrierPrefix{};
    double carrierX = -300;
    // An input blocker of the scene shown from the handing out of a slot until the icon stands
    // on it (the same turn: nothing can press in between); none when empty.
    std::string placingBlocker{};
    std::vector<CounterItem> counters{};
    // An operation of the scene run after every placing of an icon on a slot; none when empty.
    std::string afterPlacing{};
    // What is missing, empty when nothing.
    std::string check() const;
};

// The inventory strip: slots with `free` and `objectId`, item icons with `id` and `refid`,
// lowest-free-slot store, compaction, the next rule and paging. Slot k of page p shows on the
// base place of slot k - 5p; slots of earlier pages wait at the parked place.
class Strip {
public:
    Strip(LevelScene& scene, StripParams p);
    const StripParams& params() const { return p_; }
    int pages() const { return p_.pages; }
    bool isItem(int item) const;
    // The item a pick-up clip of this name takes ("<pickupPrefix><N><pickupSuffix>"), if any.
    std::optional<int> itemOfPickup(std::string_view name) const;

    // Set-up: the slots' current places become their base places, every slot empty, hover
    // label hidden. Both page buttons start disabled (call once when the scene is made).
    void setUp();
    void disablePageButtons();
    // Hand cursor, zoomin on pointer over, `select` on press (key `handler`, e.g. "inventobj3func").
    void wireIcon(int item, const std::string& handler, std::function<void(int)> select);
    // Press handlers of the page buttons (attaching again changes nothing).
    void wirePageButtons();

    // Pick-up clip "object<N>": hidden at once, taken flag set, the taken rules, item stored,
    // compaction. With no empty slot nothing happens: the clip stays offered. False when
    // nothing was taken.
    bool addfun(rt::DisplayObject& clip);
    // Wires a pick-up clip (hand cursor, press: addfun) and hides it while its item is taken.
    void wirePickup(const rt::ObjPtr& clip);
    // A display copy: never wired, hidden while its item is taken.
    void hideCopy(const rt::ObjPtr& clip);
    // Counter piece "candle<k>": count up, its taken flag, hidden, the taken rules, the counter
    // item stored unless already held, compaction. With no room for the item nothing happens.
    // `item`: the counter item the piece belongs to, where pieces of several counter items (or
    // pick-ups) share their names; 0: the one whose piece prefix the name has.
    bool addpiece(rt::DisplayObject& clip, int item = 0);
    void wirePiece(const rt::ObjPtr& clip, int item = 0);
    // The count of the (first) counter item.
    int& count();
    // A counter changed: the icon that shows it shows the new count.
    void countChanged(const std::string& counter);

    // Store (`addinventory`): carrier, lowest empty slot, placing. False (nothing stored,
    // nothing changed) when no slot is empty or the item is unknown.
    bool addinventory(int item);
    // An item handed out with no pick-up (a reward): stored, then compaction. False (nothing
    // changed) with a full strip, or when the item is held already.
    bool store(int item);
    // The lowest empty slot, now marked occupied; slots + 1 when every slot is taken.
    int getfreespace();
    // Binds icon and slot and moves the icon onto the slot's current place.
    void placeobj(int item, int slot);
    // Item removal: only while the item sits in the slot its icon names (operation
    // "removeItem", argument the item).
    void removeItem(int item);
    // Compaction (`move_inv`): 25 passes, each moving the lowest hole one slot on; then checkout.
    void move_inv();
    // The next rule.
    void checkout();
    void movenext_inv();
    void moveprev_inv();
    // Back to page 0 on the recorded base places, `prev` disabled.
    void toFirstPage();
    // Every slot and icon loses its mark.
    void clearMarks();
    // The icon loses its mark.
    void unmark(int item);
    void zoomin(rt::DisplayObject& icon);
    void zoomout();

    bool holds(int item) const;
    bool full() const;
    int heldCount() const;
    int page() const { return page_; }
    bool isFree(int slot) const;
    int objectId(int slot) const;
    int refid(int item) const;
    int id(int item) const;
    rt::Point basePlace(int slot) const;
    bool nextEnabled();
    bool prevEnabled();

    rt::ClipPtr strip();
    rt::ObjPtr slot(int k);
    rt::ClipPtr icon(int item);

private:
    bool validSlot(int k) const { return k >= 1 && k <= p_.slots; }
    void setNext(bool on);
    void setPrev(bool on);
    void layOut(int offset);
    void moveSlot(int k, rt::Point at);
    // What follows a store at a pick-up: compaction (its next rule included), or the next rule.
    void afterStore();
    // The first slot of page 1.
    int secondPageSlot() const { return p_.perPage + 1; }
    // The item of a pick-up clip, by its name; a fault names a clip that takes none.
    std::optional<int> pickupItem(const rt::DisplayObject& clip) const;
    // The counter item a piece belongs to, and the piece's number.
    const CounterItem* pieceOf(const rt::DisplayObject& clip, int item, int& k) const;
    std::string countText(const CounterItem& c);
    void runTaken(int item);

    LevelScene& scene_;
    StripParams p_;
    int maxItem_ = 0;
    std::vector<int> free_, objectId_;  // by slot
    std::vector<rt::Point> base_;       // by slot
    std::vector<int> id_, refid_;       // by item
    int page_ = 0;
    // The slots and icons by number as the strip's children name them, kept while its
    // children stay as they were (every removal and pick clears the marks of all of them).
    struct Marked {
        const rt::DisplayObject* strip = nullptr;
        uint64_t stamp = 0;
        std::vector<rt::DisplayObject*> slots, icons;
    } marked_;
    const Marked& marked(const rt::Clip& strip);
    rt::ObjPtr slotIn(rt::Clip& strip, int k);
    rt::ClipPtr iconIn(rt::Clip& strip, int item);
};

}  // namespace levels
