/*
 * Turns a level's tables into a running scene. Three functions derive the parameters of the strip,
 * selection and panels, and the constructor hands them to the parts it joins. Scene set-up
 * declares flags and counters, registers operations and then installs navigation and views. After
 * that, entering "bg1" drives the level: hotspots are wired, one-time set-up runs behind the
 * gameStart flag, and the page buttons get their handlers. The ending runs as an operation whose
 * name the tables give.
 */
#include "levels/common/template.h"

#include <string>

#include "levels/common/completion.h"

namespace levels {

namespace {

const RoomDef kRoom[] = {{.label = "bg1", .fun = "callfn", .startfun = "gotoZoomShotFunc1"}};

NavTables navTables(const TemplateTables& t) {
    return {.rooms = kRoom,
            .nav = t.nav,
            .actions = t.actions,
            .hotspotPrefix = "hit",
            .maxHotspot = t.hotspots,
            .wiring = ActionWiring::OnEntry};
}

}  // namespace

StripParams templateStrip(int items) {
    return {.slots = 30,
            .items = {{1, items}},
            .nextRule = NextRule::LastPageOff,
            .steppedPages = {2, 3},
            .steppedAlpha = 0.58,
            .pickupPrefix = "thing",
            .takenFamily = "temp"};
}

// Panels count from 1 and the list from 0, so a row for panel 3 grows the list to three entries
// and fills index 2. Rows may come in any order; panels with no row keep a default entry, and a
// repeated panel takes its last row.
SelectionParams templateSelection(std::span<const PanelRow> panels) {
    SelectionParams p;
    p.heldFamily = "";
    for (const PanelRow& r : panels) {
        if (r.panel < 1) continue;
        if (p.panelItems.size() < static_cast<size_t>(r.panel)) p.panelItems.resize(static_cast<size_t>(r.panel));
        p.panelItems[static_cast<size_t>(r.panel - 1)] = r.item;
    }
    return p;
}

PanelParams templatePanels() {
    return {.prefix = "pan",
            .suffix = "_mc",
            .closePrefix = "close",
            .closeSuffix = "_mc",
            .cover = "wholepanel",
            .place = {575.8, 317.2},
            .motion = PanelParams::Motion::Slide,
            .parked = {633, 1265},
            .slideMs = 500,
            .openFlag = {"panelvar1", 0},
            .ophide = false,
            .closeShowsIcon = false};
}

// Members initialise in the order the class declares them, so a part that uses another, as sel_
// uses strip_, must stay declared after it.
TemplateScene::TemplateScene(const TemplateTables& t)
    : t_(t),
      stack_("bg1"),
      back_(*this, stack_, "backbtn", "backfun", {t.rewards.begin(), t.rewards.end()}),
      views_(*this, {t.views.begin(), t.views.end()}, &back_),
      strip_(*this, templateStrip(t.items)),
      sel_(*this, strip_, templateSelection(t.panels)),
      nav_(*this, views_, back_, navTables(t)),
      panels_(*this, templatePanels(), t.panels),
      uses_(*this, t.uses) {}

TemplateScene* TemplateScene::current() { return dynamic_cast<TemplateScene*>(LevelScene::current()); }

void TemplateScene::onScene() {
    declareFlag("gameStart");
    declareFlag("panelvar1");
    declareFlags("temp", 1, t_.items);
    for (const FlagDecl& f : t_.flags) {
        if (f.ranges.empty()) declareFlag(f.name);
        else declareFlags(f.name, f.ranges);
    }
    for (const char* c : t_.counters) declareCounter(c);
    controls().navigation = rt::Ev::Click;
    controls().panelClose = rt::Ev::Click;

    addOp(t_.completion, [this](const OpCall&) { completionSequence(); });
    addOp("tweeningFunc" + std::to_string(t_.level), [this](const OpCall&) { completionDelay(); });
    if (t_.clips) t_.clips->addOpsTo(*this);
    addRuleOps(*this, t_.ops);

    nav_.install();
    views_.onEntry("bg1", [this] {
        callfn();
        startFunc();
        strip_.wirePageButtons();
    });
    installViewRestore(*this, views_, t_.restore, Wins::Last);
    views_.install();
}

void TemplateScene::callfn() { nav_.wireHotspots("bg1"); }

void TemplateScene::startFunc() {
    auto* root = shell::root();
    if (root) root->ophide()->setVisible(false);
    // Later entries of "bg1" stop here: running setUp again would empty the slots and lose the
    // items held.
    if (flag("gameStart")) return;
    if (root) root->startClock(t_.level);
    child(templatePanels().cover)->setVisible(false);
    strip_.setUp();
    flag("gameStart") = true;
    wireDragTools();
    wireIcons();
}

void TemplateScene::wireIcons() {
    for (int n = 1; n <= t_.items; ++n) {
        // a drag tool's press starts its drag first, then selects the item
        for (const IconDrag& d : t_.drags) {
            if (d.item != n) continue;
            auto icon = strip_.icon(n);
            std::string name = d.op;
            icon->setButtonMode(true);
            // The handler outlives this loop, so it captures the name and item by value. A target
            // that is no clip reaches the operation as null.
            icon->on(controls().icon, name,
                     [this, name, n](rt::Event& e) { op(name, dynamic_cast<rt::Clip*>(e.currentTarget), n); });
        }
        strip_.wireIcon(n, "selectfn", [this](int item) { sel_.select(item); });
    }
}

void TemplateScene::completionSequence() {
    if (completed_) return;
    // Set before any step runs, so a repeated or nested call does nothing.
    completed_ = true;
    if (t_.completionHidesHotspots)
        for (int n = 1; n <= t_.hotspots; ++n)
            if (auto h = lookup("hit" + std::to_string(n))) h->setVisible(false);
    auto* root = shell::root();
    if (!root) return;
    root->options()->setVisible(false);
    root->incFunc();
    root->scoreFunc(t_.level);
    completionDelay();
    root->interAdFun();
}

// The qualified name is needed: unqualified, it would find this member, which takes no arguments.
void TemplateScene::completionDelay() { levels::completionDelay(*this, t_.completionMs, "escapepage"); }

}  // namespace levels
