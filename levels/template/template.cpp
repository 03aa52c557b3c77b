/*
 * Turns one TemplateTables into a playable scene. Registration builds the level's clip book once
 * and gives the registry factories that point back into the tables, so scenes read shared rows.
 * The constructor links the parts to one another; onScene then declares flags and operations,
 * creates the drag tools and tilt openers, and installs what each view's entry does. Entering the
 * first room leads to startFunc, where the gameStart flag parts the one-time set-up from what
 * repeats. The completion operation ends the level, guarded by its own flag.
 */
#include "levels/template/template.h"

#include <map>
#include <string>

#include "levels/common/census.h"
#include "levels/common/completion.h"
#include "minigames/census.h"

namespace levels {

namespace {

const std::string kRoom = "bg1";

// The result is never empty, which the constructor and onScene rely on when they take
// rooms_.front() unchecked.
std::vector<RoomDef> roomsOf(const TemplateTables& t) {
    if (!t.rooms.empty()) return t.rooms;
    return {{.label = kRoom, .fun = "callfn", .startfun = "gotoZoomShotFunc1"}};
}

// The rows, each on its room (left out: the first).
std::vector<NavRow> onRoom(const std::vector<NavRow>& rows, const std::string& first) {
    // Filled in on a copy, since the level's tables are const and serve every scene made from
    // them.
    std::vector<NavRow> out = rows;
    for (NavRow& r : out)
        if (r.room.empty()) r.room = first;
    return out;
}

NavTables navTables(const TemplateTables& t, const std::vector<RoomDef>& rooms, const std::vector<NavRow>& nav) {
    return {.rooms = rooms,
            .nav = nav,
            .actions = t.actions,
            .arrows = t.arrows,
            .hotspotPrefix = "hit",
            .maxHotspot = t.hotspots,
            .wiring = ActionWiring::OnEntry};
}

// Panel k for the item at k - 1.
std::vector<int> panelItems(const std::vector<PanelRow>& panels) {
    std::vector<int> items;
    for (const PanelRow& r : panels) {
        // Panels count from 1; a lower number would index before the start of the list.
        if (r.panel < 1) continue;
        // Grows only when needed, so rows may come in any order. A single row for panel 3 with
        // item 7 gives {0, 0, 7}: panels without a row hold 0, and a second row for the same panel
        // replaces the first.
        if (items.size() < static_cast<size_t>(r.panel)) items.resize(static_cast<size_t>(r.panel));
        items[static_cast<size_t>(r.panel - 1)] = r.item;
    }
    return items;
}

SelectionParams selectionOf(const TemplateTables& t) {
    if (!t.selection) return templateSelection(t.panels);
    // A copy again, because panelItems is overwritten next whatever the level put there.
    SelectionParams p = *t.selection;
    p.panelItems = panelItems(t.panels);
    return p;
}

// Navigation hotspots and close controls answer a click, everything else a press.
Controls templateControls() {
    Controls c;
    c.navigation = rt::Ev::Click;
    c.panelClose = rt::Ev::Click;
    return c;
}

// What a level's tables make once: its clip book with the clips its kinds add.
struct Made {
    ClipBook book;
};

// Keyed by the tables' address, so asking twice for the same tables returns the same book and
// doesn't append the rubbing clips again. Entries are not erased, which keeps the book pointer in
// the scene factory good for later scenes.
const Made& madeOf(const TemplateTables& t) {
    static std::map<const TemplateTables*, std::unique_ptr<Made>> made;
    auto& m = made[&t];
    if (!m) {
        m = std::make_unique<Made>();
        m->book = t.clips;
        // Overrides the rule in the level's own book, so that every template level resolves its
        // clip rows the same way.
        m->book.wins = Wins::Last;
        for (const minigames::FingerRubbing::Row& r : t.rubbed)
            m->book.clips.push_back(minigames::FingerRubbing::clip(r));
    }
    return *m;
}

}  // namespace

void registerTemplateLevel(rt::Registry& reg, const TemplateTables& t) {
    const Made& m = madeOf(t);
    const TemplateTables* tp = &t;
    const ClipBook* book = &m.book;
    // Level 4 without a scene name is added as "level4". The factory runs later, so it captures
    // pointers to the tables and the static book, not to locals of this function.
    reg.add(t.scene.empty() ? "level" + std::to_string(t.level) : t.scene,
            [tp, book] { return std::make_shared<TemplateScene>(*tp, *book); });
    registerClips(reg, m.book);
    // Each factory refers to its row inside the table's vector. Adding to or replacing that vector
    // after registration would leave the reference dangling; the same holds for the three loops
    // below.
    for (const minigames::DialLock::Row& row : t.locks)
        reg.add(row.symbol, [&row] { return std::make_shared<minigames::DialLock>(row); });
    for (const minigames::TileSwap::Row& row : t.swaps)
        reg.add(row.symbol, [&row] { return std::make_shared<minigames::TileSwap>(row); });
    for (const minigames::SlidePicture::Row& row : t.slides)
        reg.add(row.symbol, [&row] { return std::make_shared<minigames::SlidePicture>(row); });
    for (const minigames::HeldRubbing::Row& row : t.held)
        reg.add(row.symbol, [&row] { return std::make_shared<minigames::HeldRubbing>(row); });
}

// The single item range starts at 1 and ends at `items`, the same numbers for which onScene
// declares taken flags and wireIcons wires icons.
StripParams templateStrip(int items) {
    return {.strip = "inventory",
            .slots = 30,
            .pages = 5,
            .iconPrefix = "obj",
            .items = {{1, items}},
            .nextBlock = "next_hit",
            .prevBlock = "prev_hit",
            .nextRule = NextRule::LastPageOff,
            .steppedPages = {2, 3},
            .steppedAlpha = 0.58,
            .pickupPrefix = "thing",
            .takenFamily = "temp",
            .compaction = Compaction::AfterStore};
}

SelectionParams templateSelection(const std::vector<PanelRow>& panels) {
    SelectionParams p;
    p.mark = SelectionParams::Mark::Glow;
    p.attemptDrops = false;
    p.heldFamily = "";
    p.panelItems = panelItems(panels);
    return p;
}

PanelParams templatePanels() {
    return {.panel = "pan{n}_mc",
            .close = "close{n}_mc",
            .cover = "wholepanel",
            .placeMarker = "panelplace",  // where the template's layout puts it
            .motion = PanelParams::Motion::Slide,
            .slideMs = 500,
            .openFlag = "panelvar1",
            .ophide = false,
            .closeShowsIcon = false};
}

// Members are built in the order the class declares them, and later ones use earlier ones:
// navRows_ and stack_ read rooms_, back_ takes stack_, views_ takes back_, and sel_ takes strip_.
// Moving a field in the header can hand over an object that isn't built yet.
TemplateScene::TemplateScene(const TemplateTables& t, const ClipBook& book)
    : t_(t),
      book_(book),
      rooms_(roomsOf(t)),
      navRows_(onRoom(t.nav, rooms_.front().label)),
      stack_(rooms_.front().label),
      back_(*this, stack_, t.backButton, t.backHandler, t.rewards),
      views_(*this, {}, &back_),
      strip_(*this, t.strip.value_or(templateStrip(t.items))),
      sel_(*this, strip_, selectionOf(t)),
      nav_(*this, views_, back_, navTables(t, rooms_, navRows_)),
      panels_(*this, t.panelParams.value_or(templatePanels()), t.panels),
      uses_(*this, t.uses, t.useParams) {
    // before the layout makes the children: the clips there wire their controls as they come
    controls() = t.controls.value_or(templateControls());
    if (t.viewLock) viewLock() = *t.viewLock;
    back_.setByEntry(t.backByEntry);
}

TemplateScene* TemplateScene::current() { return dynamic_cast<TemplateScene*>(LevelScene::current()); }

// The tool stays owned by drags_, which onScene fills; before that, every item gives nullptr.
const minigames::DragTool* TemplateScene::dragTool(int item) const {
    for (auto& d : drags_)
        if (d->item() == item) return d.get();
    return nullptr;
}

// Works in two passes: each non-empty frame label becomes a room or close-up, then the level's
// rows override by label.
std::vector<ViewDef> TemplateScene::viewsOfLayout() const {
    std::vector<ViewDef> out;
    const rt::Symbol* sym = symbol();
    if (!sym) return out;
    for (const std::string& label : sym->frameLabel)
        if (!label.empty()) out.push_back({.label = label, .kind = isRoom(label) ? ViewKind::Room : ViewKind::CloseUp});
    for (const ViewDef& v : t_.views) {
        bool found = false;
        for (ViewDef& o : out)
            if (o.label == v.label) {
                // The whole definition is replaced, not merged, so a row must carry its kind and
                // parent itself.
                o = v;
                found = true;
            }
        if (!found) rt::Runtime::current().fault("no frame labelled '" + v.label + "' for a view of " + name());
    }
    return out;
}

void TemplateScene::onScene() {
    views_.define(viewsOfLayout());
    declareFlag("gameStart");
    const PanelParams& pp = panels_.params();
    // A numbered flag is a range of one: with n = 3, first and last are both 3, and only that flag
    // of the family is declared.
    if (pp.openFlag.n) declareFlags(pp.openFlag.family, pp.openFlag.n, pp.openFlag.n);
    else declareFlag(pp.openFlag.family);
    if (!pp.openCount.empty()) declareCounter(pp.openCount);
    // The family name is read from the strip, since a level may bring its own strip parameters.
    declareFlags(strip_.params().takenFamily, 1, t_.items);
    for (const FlagFamily& f : t_.flags) declare(f);
    for (const CounterDef& c : t_.counters) declareCounter(c.name, c.start);

    if (t_.completion.empty()) rt::Runtime::current().fault("no completion operation named for " + name());
    else addOp(t_.completion, [this](const OpCall&) { completionSequence(); });
    addOp("tweeningFunc" + std::to_string(t_.level), [this](const OpCall&) { completionDelay(); });
    book_.addOpsTo(*this);
    addRuleOps(*this, t_.ops);
    // Drag tools and tilt openers must exist before the first room is entered: startFunc wires and
    // arms them only once, so later ones would stay idle.
    for (const minigames::DragTool::Row& r : t_.drags)
        drags_.push_back(std::make_unique<minigames::DragTool>(*this, r));
    for (const minigames::TiltOpener::Row& r : t_.tilts)
        tilts_.push_back(std::make_unique<minigames::TiltOpener>(*this, r));

    nav_.install();
    for (const RoomDef& r : rooms_) {
        std::string room = r.label;
        bool first = room == rooms_.front().label;
        // Every room rewires its hotspots and arrows on each entry; only the first goes on to the
        // level start. `room` and `first` are captured by value because they end with this loop
        // pass.
        views_.onEntry(room, [this, room, first] {
            nav_.wireHotspots(room);
            nav_.wireArrows(room);
            if (!first) return;
            // With a delay, startFunc runs after the page buttons are wired below; without one,
            // before. Each entry queues its own call, and gameStart keeps the set-up from
            // repeating.
            if (t_.start.delayMs > 0)
                rt::Runtime::current().loop.delay(
                    t_.start.delayMs, [this] { startFunc(); }, scope());
            else startFunc();
            strip_.wirePageButtons();
        });
    }
    // Uses the same last-row rule that madeOf sets on the clip book.
    installViewRestore(*this, views_, t_.restore, Wins::Last);
    views_.install();
}

// Strip, panel and navigation data come from the built members, so defaults filled in for the
// level are covered as well as what its tables spell out.
void TemplateScene::census(Census& c) const {
    c.views(views_.all(), back_.name());
    c.navigation(nav_.tables());
    c.viewRestore(t_.restore);
    c.uses(t_.uses);
    c.panels(t_.panels, panels_.params());
    c.strip(strip_.params());
    c.rewards(t_.rewards);
    c.ruleOps(t_.ops);
    c.clips(book_);
    c.at("the completion");
    if (!t_.completion.empty()) c.op(t_.completion);
    c.chain(t_.finish, {});
    c.at("the level start");
    for (const std::string& h : t_.start.hides) c.path({}, 0, h);
    for (const auto& r : t_.locks) minigames::census(c, r);
    for (const auto& r : t_.swaps) minigames::census(c, r);
    for (const auto& r : t_.slides) minigames::census(c, r);
    for (const auto& r : t_.rubbed) minigames::census(c, r);
    for (const auto& r : t_.held) minigames::census(c, r);
    for (const auto& r : t_.drags) minigames::census(c, r);
    for (const auto& r : t_.tilts) minigames::census(c, r);
}

bool TemplateScene::isRoom(const std::string& label) const {
    for (const RoomDef& r : rooms_)
        if (r.label == label) return true;
    return false;
}

// Rewires hotspots only; arrows are left to the room's entry.
void TemplateScene::callfn() { nav_.wireHotspots(rooms_.front().label); }

void TemplateScene::startFunc() {
    auto* root = shell::root();
    for (const std::string& h : t_.start.hides) hideChild(h);
    // The two ophide lines exclude each other: this one, above the gameStart test, acts on every
    // entry, the one below it on the first only.
    if (root && !t_.start.ophideOnce) root->ophide()->setVisible(false);
    if (flag("gameStart")) return;
    if (root) root->startClock(t_.level);
    if (root && t_.start.ophideOnce) root->ophide()->setVisible(false);
    hideChild(panels_.params().cover);
    if (t_.start.pageButtonsOff) strip_.disablePageButtons();
    // The strip is set up before its icons get their presses in wireIcons.
    strip_.setUp();
    flag("gameStart") = true;
    wireIcons();
    // An opener with an armOp is left alone here, since that operation is what arms it.
    for (auto& t : tilts_)
        if (t->row().armOp.empty()) t->arm();
}

void TemplateScene::wireIcons() {
    // a drag tool's press starts its drag first, then selects the item
    for (auto& d : drags_) d->wire();
    for (int n = 1; n <= t_.items; ++n) strip_.wireIcon(n, "selectfn", [this](int item) { sel_.select(item); });
}

void TemplateScene::completionSequence() {
    if (completed_) return;
    // Set before anything runs, so a finish chain that calls the completion operation again
    // returns at once.
    completed_ = true;
    // A level's own chain replaces everything below, including the hotspot hiding and the shell
    // calls.
    if (!t_.finish.empty()) {
        runChain(*this, nullptr, t_.finish);
        return;
    }
    if (t_.completionHidesHotspots)
        for (int n = 1; n <= t_.hotspots; ++n)
            if (auto h = lookup("hit" + std::to_string(n))) h->setVisible(false);
    auto* root = shell::root();
    // Without a shell root the sequence ends here, and the completion delay isn't started.
    if (!root) return;
    root->options()->setVisible(false);
    root->incFunc();
    root->scoreFunc(t_.level);
    completionDelay();
    root->interAdFun();
}

// The qualifier is needed: inside the class, the plain name finds this member and hides the free
// function.
void TemplateScene::completionDelay() { levels::completionDelay(*this, t_.completionMs, "escapepage"); }

}  // namespace levels
