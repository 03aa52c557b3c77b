// The shell's built layout, as the runtime reads it, against its recorded shape
// (tests/layout/shell.shape): every symbol's frames, labels and looks frame by frame, and every
// child's frames, place and symbol. A change to its source or to the generator that changes what
// a player sees shows up here line by line; when it is meant, the new shape is copied over the
// record. The levels keep no record: what their rows name, what a player taps and what a caption
// says are checked against their rows for every level (tests/levels, tests/layout/captions_test),
// and a record only says that something changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "runtime/runtime.h"

namespace {

std::string num(double v) {
    if (v == 0) v = 0;  // no "-0"
    char b[32];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

std::string hex(uint32_t c) {
    char b[16];
    std::snprintf(b, sizeof b, "#%06x", static_cast<unsigned>(c));
    return b;
}

std::string quoted(const std::string& s) { return nlohmann::json(s).dump(); }

std::string lookText(const rt::Look& l) {
    const char* shape = l.shape == rt::Look::Shape::None      ? "none"
                        : l.shape == rt::Look::Shape::Ellipse ? "ellipse"
                                                              : "rect";
    std::string s = std::string(shape) + " " + num(l.box.x) + "," + num(l.box.y) + " " + num(l.box.w) + "x" +
                    num(l.box.h) + " fill=" + hex(l.fill) + " line=" + hex(l.line) + " alpha=" + num(l.fillAlpha) +
                    (l.outline ? " outline" : "") + " font=" + num(l.textSize) + " ink=" + hex(l.textColor);
    if (!l.image.empty()) s += " image=" + l.image;
    return s + " " + quoted(l.caption);
}

bool sameLook(const rt::Look& a, const rt::Look& b) { return lookText(a) == lookText(b); }

std::string spanText(const std::vector<std::pair<int, int>>& spans) {
    std::string s;
    for (auto& [a, b] : spans)
        s += (s.empty() ? "" : ",") + (a == b ? std::to_string(a) : std::to_string(a) + "-" + std::to_string(b));
    return s;
}

// A symbol's frames and labels on the current line, then its looks and children below it.
void symbolLines(const rt::Symbol& s, const std::string& head, const std::string& ind, std::ostream& out);

// A clip of one frame with one look and nothing else: its look goes on its child's line.
bool plainLook(const rt::Symbol& s) {
    return s.kind == "clip" && s.frames == 1 && s.labels.empty() && s.children.empty() && !s.mask && !s.autoplay;
}

rt::Look lookOn(const rt::Symbol& s, int f) {
    auto it = s.frameLooks.find(f);
    return it == s.frameLooks.end() ? s.look : it->second;
}

void childLine(const rt::Placement& p, const std::string& ind, std::ostream& out) {
    out << ind << (p.name.empty() ? "_" : p.name);
    if (!p.spans.empty()) out << " @" << spanText(p.spans);
    if (p.hasPos) out << " " << num(p.x) << "," << num(p.y);
    if (p.sx != 1 || p.sy != 1) out << " scale=" << num(p.sx) << "," << num(p.sy);
    if (p.rot != 0) out << " rotation=" << num(p.rot);
    if (p.alpha != 1) out << " opacity=" << num(p.alpha);
    if (!p.visible) out << " hidden";
    if (!p.inlineSymbol) {
        out << " -> " << p.symbol << "\n";
    } else if (plainLook(*p.inlineSymbol)) {
        out << " = " << lookText(lookOn(*p.inlineSymbol, 1)) << "\n";
    } else {
        out << " = ";
        symbolLines(*p.inlineSymbol, "", ind + "  ", out);
    }
}

void symbolLines(const rt::Symbol& s, const std::string& head, const std::string& ind, std::ostream& out) {
    out << head << "frames=" << s.frames;
    if (s.autoplay) out << " play";
    if (s.mask)
        out << " mask=" << num(s.mask->x) << "," << num(s.mask->y) << "," << num(s.mask->w) << "," << num(s.mask->h);
    for (int f = 1; f <= s.frames; ++f)
        if (!s.frameLabel[static_cast<size_t>(f - 1)].empty())
            out << " " << s.frameLabel[static_cast<size_t>(f - 1)] << "=" << f;
    out << "\n";
    if (s.kind == "text") {
        out << ind << "text " << quoted(s.text) << " size=" << num(s.textSize) << " color=" << hex(s.textColor) << " "
            << lookText(s.look) << "\n";
    } else {
        // the look a clip shows on each frame, in runs of frames that look the same
        for (int a = 1; a <= s.frames;) {
            int b = a;
            while (b < s.frames && sameLook(lookOn(s, b + 1), lookOn(s, a))) ++b;
            out << ind << "[" << (a == b ? std::to_string(a) : std::to_string(a) + "-" + std::to_string(b)) << "] "
                << lookText(lookOn(s, a)) << "\n";
            a = b + 1;
        }
    }
    for (auto& c : s.children) childLine(c, ind + "  ", out);
}

std::string shapeOf(const rt::Library& lib) {
    std::ostringstream out;
    for (auto& [name, sym] : lib.all()) {
        if (plainLook(*sym)) {
            out << "symbol " << name << " = " << lookText(lookOn(*sym, 1)) << "\n";
        } else {
            out << "symbol " << name << " ";
            symbolLines(*sym, "", "  ", out);
        }
    }
    return out.str();
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class LayoutShape : public ::testing::TestWithParam<const char*> {};

TEST_P(LayoutShape, MatchesItsRecord) {
    const std::string name = GetParam();
    rt::Library lib;
    ASSERT_NO_THROW(lib.loadFile(std::string(GAME_LAYOUT_DIR) + "/" + name + ".json"));
    const std::string shape = shapeOf(lib);
    const std::string recordPath = std::string(GAME_ASSET_DIR) + "/../tests/layout/" + name + ".shape";
    const std::string record = readAll(recordPath);
    if (shape == record) return;
    const std::string now = std::string(GAME_LAYOUT_DIR) + "/" + name + ".shape";
    std::ofstream(now, std::ios::binary) << shape;
    // the first line that differs, to say where
    std::istringstream a(record), b(shape);
    std::string la, lb;
    int line = 1;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb) ++line;
    ADD_FAILURE() << "the " << name << " layout's shape differs from " << recordPath << " from line " << line
                  << ":\n  recorded: " << la << "\n  built:    " << lb << "\nthe built shape is in " << now
                  << "; if the change is meant, copy it over the record";
}

INSTANTIATE_TEST_SUITE_P(Built, LayoutShape, ::testing::Values("shell"));

}  // namespace
