/*
 * Builds a playable game around fake devices and lets callers press, drag and inspect it by object
 * name. A name is split at its dots and looked up in the display tree, the object found is turned
 * into a stage point, and the pointer events go in at that point, so a covered or off-stage object
 * refuses the press. Time moves when the caller advances the loop, not by itself. dump() gathers
 * the game's state and what the fakes recorded into one JSON value, which the monkey's checks read
 * too.
 */
#include "app/harness.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "package_key.h"

#include "levels/common/panels.h"
#include "levels/common/scene.h"
#include "levels/common/strip.h"
#include "levels/registry.h"
#include "nature/randomNumber.h"

namespace play {

namespace {
// Matches the parts from last to first while climbing from the object towards the root. Unnamed
// ancestors are skipped, so "gate.key" fits a key inside an unnamed group inside gate, but a named
// object in between breaks the match.
bool pathEndsWith(const rt::DisplayObject& o, const std::vector<std::string>& parts) {
    const rt::DisplayObject* p = &o;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        while (p && p->name().empty()) p = p->parent();
        if (!p || p->name() != *it) return false;
        p = p->parent();
    }
    return true;
}

// Cuts at each dot and keeps empty pieces. The result has at least one element even without a dot,
// which is what lets collect() call parts.back().
std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    size_t a = 0;
    for (;;) {
        size_t b = s.find('.', a);
        out.push_back(s.substr(a, b == std::string::npos ? std::string::npos : b - a));
        if (b == std::string::npos) break;
        a = b + 1;
    }
    return out;
}

// Real fetches whose requests hold virtual time until their results are posted to the loop.
class TimeHoldingFetch : public platform::Fetch {
public:
    // The wait is capped a second beyond both of the fetch's own limits together: 20000 ms in
    // total and 5000 ms to connect would give 26000 ms.
    TimeHoldingFetch(platform::CurlFetch& inner, const platform::FetchLimits& limits)
        : inner_(inner), limitMs_(limits.totalTimeoutMs + limits.connectTimeoutMs + 1000) {}
    uint64_t get(const std::string& url, std::function<void(platform::FetchResult)> done) override {
        uint64_t id = inner_.get(url, std::move(done));
        // This deadline is in real time, since virtual time stands still while the caller is
        // blocked here. The count covers all transfers of the inner fetch, so an earlier one still
        // running prolongs the wait too. When the deadline passes, the id is returned anyway and
        // the transfer is left to the inner fetch.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs_);
        while (inner_.transfersRunning() > 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return id;
    }
    void cancel(uint64_t id) override { inner_.cancel(id); }

private:
    platform::CurlFetch& inner_;
    long limitMs_;
};

// The strip as a player sees it: the item of each slot (0 for none), whether each slot is
// taken, the items whose icons are shown, and the item whose panel is open (its icon is
// hidden meanwhile; 0 for none).
nlohmann::json stripState(levels::Strip& st, const levels::ItemPanels* panels) {
    nlohmann::json slots = nlohmann::json::array(), taken = nlohmann::json::array(), icons = nlohmann::json::array();
    // Slots are numbered from 1, so JSON index 0 is slot 1.
    for (int k = 1; k <= st.params().slots; ++k) {
        slots.push_back(st.objectId(k));
        taken.push_back(!st.isFree(k));
    }
    // Items come as ranges with both ends included: a pair (3, 5) asks for icons 3, 4 and 5.
    for (auto& [a, b] : st.params().items)
        for (int n = a; n <= b; ++n)
            if (auto ic = st.icon(n); ic && ic->visible()) icons.push_back(n);
    const levels::PanelRow* open = panels && panels->isOpen() ? panels->row(panels->openPanel()) : nullptr;
    return {{"slots", slots}, {"taken", taken}, {"icons", icons}, {"panelItem", open ? open->item : 0}};
}

// Depth first, parents before children. A hidden object ends the search of its whole subtree, and
// a match nested inside another match replaces it.
void collect(const rt::ObjPtr& o, const std::vector<std::string>& parts, rt::ObjPtr& best) {
    if (!o->visible()) return;
    if (o->name() == parts.back() && pathEndsWith(*o, parts)) best = o;  // later in draw order = higher
    for (auto& c : o->children()) collect(c, parts, best);
}
}  // namespace

Harness::Harness() : Harness(Options{}) {}

// The order matters: the store must exist before its pointer goes into the services, the game
// before anything that uses its loop or root, and the fetch before the remote levels that hold on
// to it.
Harness::Harness(Options o) {
    if (o.dataDir.empty()) store = std::make_unique<platform::MemoryStore>();
    else store = std::make_unique<platform::FileStore>(o.dataDir, "Zevuz");
    auto adLayer = std::make_shared<rt::DisplayObject>();
    shell::Services s{&sound, &device, &browser, store.get(), &ads};
    if (o.houseAds) {
        houseAds = std::make_unique<platform::HouseAds>(adLayer, shell::Game::kStageW, shell::Game::kStageH);
        ads.inner = houseAds.get();
    }
    // Copied out of the options because the fault handler stays with the runtime after this
    // constructor's parameter is gone.
    auto onFault = o.onFault;
    auto reg = o.registerMore;
    game_ = std::make_unique<shell::Game>(
        s, o.settings,
        [this, onFault, reg](rt::Registry& r) {
            // Reached through current() because game_ is not assigned until the Game constructor
            // has returned.
            rt::Runtime::current().onFault = [this, onFault](const std::string& m) {
                faults.push_back(m);
                if (onFault) onFault(m);
                else std::fprintf(stderr, "fault: %s\n", m.c_str());
            };
            levels::registerAll(r);
            if (reg) reg(r);
        },
        o.fps);
    // Added after the game has built its own children, so the ads draw above them.
    if (o.houseAds) rt().stage.root()->addChild(adLayer);
    platform::Fetch* f = &fetch;
    if (o.realFetch) {
        curl = std::make_unique<platform::CurlFetch>(rt().loop, o.fetchLimits);
        f = curl.get();
        if (o.fetchHoldsTime) {
            heldCurl = std::make_unique<TimeHoldingFetch>(*curl, o.fetchLimits);
            f = heldCurl.get();
        }
    }
    remote_ = std::make_unique<shell::RemoteLevels>(root(), *f, o.packageKey.value_or(platform::kPackagePublicKey));
}

// The remote levels were built on the game's root, so they go before the game. The random source
// is put back last, and just if seed() had replaced it.
Harness::~Harness() {
    remote_.reset();
    game_.reset();
    if (unseeded_) nature::randomNumber::source() = *unseeded_;
}

// The constant makes the starting value differ from the plain seed that the monkey's own generator
// gets, so both can be driven by one number.
std::function<double()> Harness::gameDraws(uint64_t seed) {
    return nature::randomNumber::seeded(seed ^ 0x6a09e667f3bcc909ULL);
}

void Harness::seed(uint64_t seed) {
    // The source is saved on the first call alone; saving it again would keep a seeded stream as
    // the one to restore.
    if (!unseeded_) unseeded_ = nature::randomNumber::source();
    nature::randomNumber::source() = gameDraws(seed);
}

rt::ObjPtr Harness::findShown(const std::string& name) const {
    rt::ObjPtr best;
    auto parts = split(name);
    for (auto& c : game_->runtime().stage.root()->children()) collect(c, parts, best);
    return best;
}

bool Harness::pressPoint(const std::string& name, rt::Point& at, std::string* err) const {
    auto fail = [&](const std::string& m) {
        if (err) *err = m;
        return false;
    };
    auto o = findShown(name);
    if (!o) return fail("no shown object named '" + name + "'");
    const rt::Stage& st = game_->runtime().stage;
    // Written before the checks below, so a caller that gets false may still find a changed point
    // here.
    at = o->stageBounds().centre();
    char where[64];
    std::snprintf(where, sizeof where, "(%.1f, %.1f)", at.x, at.y);
    // The right and bottom edges are outside: on a stage 480 wide, x = 480 is off and x = 479.9 is
    // on.
    if (!(at.x >= 0 && at.y >= 0 && at.x < st.width() && at.y < st.height()))
        return fail("'" + name + "' is off the stage at " + where);
    rt::ObjPtr hit = st.hitTest(at);
    if (!hit) return fail("'" + name + "' at " + where + " takes no press");
    if (!o->contains(hit.get())) {
        std::string over = hit->path();
        return fail("'" + name + "' at " + where + " is covered by '" + (over.empty() ? hit->kind() : over) + "'");
    }
    return true;
}

bool Harness::down(const std::string& name, std::string* err) {
    rt::Point at;
    if (!pressPoint(name, at, err)) return false;
    rt().stage.pointerDown(at);
    return true;
}

// Releases wherever the pointer was last, so a drag ends at its final move.
void Harness::up() { rt().stage.pointerUp(rt().stage.pointer()); }

bool Harness::tap(const std::string& name, std::string* err) {
    if (!down(name, err)) return false;
    up();
    return true;
}

void Harness::tapAt(double x, double y) {
    rt().stage.pointerDown({x, y});
    rt().stage.pointerUp({x, y});
}

void Harness::move(double x, double y) {
    rt().stage.pointerMove({x, y});
    if (afterMove) afterMove();
}

void Harness::glide(double x, double y) {
    // The longer axis sets the number of steps. From (0, 0) to (10, 3) the distance is 10, 10 / 4
    // rounds up to 3 steps, and each moves about 3.3 across and 1 down. A glide to the spot the
    // pointer is already on still sends one move. Points are worked out from the start, so
    // rounding errors do not add up.
    rt::Point a = rt().stage.pointer();
    double far = std::max(std::abs(x - a.x), std::abs(y - a.y));
    int steps = std::max(1, static_cast<int>(std::ceil(far / kGlideStep)));
    for (int i = 1; i <= steps; ++i) move(a.x + (x - a.x) * i / steps, a.y + (y - a.y) * i / steps);
}

bool Harness::drag(const std::string& name, double x, double y, std::string* err) {
    rt::Point at;
    if (!pressPoint(name, at, err)) return false;
    dragFrom(at, x, y);
    return true;
}

void Harness::dragFrom(rt::Point at, double x, double y) {
    rt().stage.pointerDown(at);
    glide(x, y);
    up();
}

std::string Harness::screen() const { return game_->root().currentLabel(); }

// A scene that has been taken off its parent counts as no scene, though the root may still hold
// it.
std::string Harness::view() const {
    auto s = game_->root().bgClip();
    if (!s || !s->parent()) return {};
    if (auto* scene = dynamic_cast<const levels::LevelScene*>(s.get())) return scene->viewName();
    return s->currentLabel();
}

nlohmann::json Harness::dump() const {
    auto& r = game_->root();
    nlohmann::json j;
    j["screen"] = screen();
    j["lev"] = r.lev;
    j["selectCnt"] = r.selectCnt;
    // Element 0 is left out of both arrays, so JSON index 0 is element 1.
    j["timeCount"] = std::vector<long long>(r.timeCount.begin() + 1, r.timeCount.end());
    j["gameScore"] = std::vector<long long>(r.gameScore.begin() + 1, r.gameScore.end());
    // what the final screen shows of the sums
    if (j["screen"] == "scorepage") {
        auto shown = [&](const char* name) {
            auto t = r.child<rt::TextField>(name);
            return t ? t->text() : std::string();
        };
        j["totals"] = {{"time", shown("totaltime_mc")}, {"score", shown("totalscore_mc")}};
    }
    j["view"] = view();
    // Flags, counters and the strip are absent, not empty, when there is no attached level scene;
    // the monkey takes a missing "strip" as nothing to check.
    if (auto* scene = dynamic_cast<levels::LevelScene*>(r.bgClip().get()); scene && scene->parent()) {
        j["flags"] = scene->setFlags();
        j["counters"] = scene->counters();
        if (auto* st = scene->parts().strip) j["strip"] = stripState(*st, scene->parts().panels);
    }
    j["music"] = {{"playing", sound.playing}, {"plays", sound.plays}, {"stops", sound.stops}};
    j["opened"] = browser.opened;
    j["ads"] = ads.calls;
    j["faults"] = faults;
    return j;
}

// Runs a fixed stretch of virtual time and does not look at the result; a caller that depends on
// the title should check screen().
void Harness::toTitle() {
    frames(100);
    wait(1000);
}

}  // namespace play
