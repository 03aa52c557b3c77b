/*
 * Builds small display trees, draws them and checks the outcome by colour, by text render counts
 * or by the recorded draw operations. Picture tests go through a PNG file: shoot() saves a stage,
 * loads the file back as RGBA, and pixel() and near() compare single points with a tolerance.
 * Cache and log tests draw on a Canvas instead, since they need one renderer that lives across
 * several draws. Expected points are worked out by hand from each scene's geometry, so moving or
 * resizing a shape means recomputing its probes. Further tests cover the PNG writer, image paths,
 * caption text and the redraw gate without drawing a stage.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/draw_log.h"
#include "app/png.h"
#include "app/render.h"
#include "app/shot.h"
#include "runtime/clip.h"
#include "runtime/runtime.h"

namespace {

// Grey level, in all three channels, of a stage pixel that nothing has covered. over() blends
// against it, so a changed background needs a change only here.
constexpr int kBg = 0x30;

struct Rgb {
    int r, g, b;
};

// Stateless deleter, so the unique_ptr below releases a surface on every way out of a test,
// including the early return of a failed ASSERT.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Reads one pixel and drops its alpha. It assumes four bytes per pixel, which is why shoot()
// converts what it loads, and it checks no bounds, so x and y must lie within the surface.
Rgb pixel(SDL_Surface* s, int x, int y) {
    Uint32 v;
    // Rows are pitch bytes apart, which can be more than 4 * w. Copying the bytes avoids reading a
    // Uint32 through a pointer of another type.
    std::memcpy(&v, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return {r, g, b};
}

// The tolerance is per channel and inclusive: with 3, a wanted 152 accepts 149 to 155. It absorbs
// the rounding of blends.
bool near(Rgb p, Rgb q, int tol = 3) {
    return std::abs(p.r - q.r) <= tol && std::abs(p.g - q.g) <= tol && std::abs(p.b - q.b) <= tol;
}

// The process id in the folder name keeps test processes running at the same time from overwriting
// each other's pictures. Within one process a repeated tag names the same file again.
std::string tempPng(const std::string& tag) {
    auto dir = std::filesystem::path(GAME_TEST_OUTPUT_DIR) / ("desktop-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / (tag + ".png")).string();
}

// Saves the stage, reads the PNG back.
Surface shoot(const rt::Stage& st, const std::string& tag) {
    std::string path = tempPng(tag), err;
    // EXPECT and not ASSERT, because gtest's fatal checks return without a value and this function
    // has to return a surface.
    EXPECT_TRUE(app::savePng(st, path, &err)) << err;
    SDL_Surface* raw = IMG_Load(path.c_str());
    EXPECT_NE(raw, nullptr) << IMG_GetError();
    if (!raw) return Surface(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32));
    // The loader picks the pixel format from the file, so the picture is brought to the four-byte
    // layout that pixel() reads.
    Surface s(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(raw);
    std::filesystem::remove(path);
    return s;
}

// The box is in the object's own coordinates, so it also sets the pivot: a box at (-20, -20) of
// size 40 turns about its centre, one at (0, 0) about its corner.
rt::Look box(double x, double y, double w, double h, uint32_t fill, rt::Look::Shape shape = rt::Look::Shape::Rect) {
    rt::Look l;
    l.shape = shape;
    l.box = {x, y, w, h};
    l.fill = fill;
    return l;
}

// Many callers drop the returned pointer or use it for just one setter, so the parent has to keep
// the child alive.
std::shared_ptr<rt::DisplayObject> add(rt::DisplayObject& parent, rt::Look look) {
    auto o = std::make_shared<rt::DisplayObject>();
    o->setLook(std::move(look));
    parent.addChild(o);
    return o;
}

// The colour expected where src covers the bare background with opacity a. Blue at 0.5 gives 0.5 *
// 255 + 0.5 * 48 = 151.5, rounded to 152, and 24 in the other two channels; white at 0.25 gives
// 100.
Rgb over(Rgb src, double a) {
    auto mix = [&](int c) { return static_cast<int>(std::lround(c * a + kBg * (1 - a))); };
    return {mix(src.r), mix(src.g), mix(src.b)};
}

// A point of the picture and the colour it must have; the text names the probe in the failure
// message.
struct Probe {
    const char* what;
    int x, y;
    Rgb want;
};

// One scene for several features, with the objects set far enough apart that each probe sees the
// effect of a single one.
TEST(SavePng, ShapesHiddenObjectsAlphaGlowAndText) {
    rt::Runtime rt(30, 320, 200);
    auto& root = *rt.stage.root();
    rt::Look red = box(10, 10, 60, 40, 0xff0000);
    red.caption = "A";
    red.textSize = 20;
    red.textColor = 0xffffff;
    add(root, red);
    add(root, box(100, 10, 60, 40, 0x00ff00))->setVisible(false);
    add(root, box(10, 70, 60, 40, 0x0000ff))->setAlpha(0.5);
    // alpha multiplies down the tree, with the look's own fill alpha on top
    auto parent = add(root, {});
    parent->setAlpha(0.5);
    // The parent's 0.5 times this fill's 0.5 leaves 0.25, so the probe at (120, 90) wants grey
    // 100. If either factor were lost it would read 152.
    rt::Look faint = box(100, 70, 40, 40, 0xffffff);
    faint.fillAlpha = 0.5;
    add(*parent, faint);
    // The box ends at y = 60. With a blur of 10, y = 62 must still be tinted, while y = 75, 15
    // pixels out, must be plain background.
    auto lit = add(root, box(200, 20, 40, 40, 0xffffff));
    rt::Glow g;
    g.color = 0xffff00;
    g.blurX = g.blurY = 10;
    lit->setFilters({g});
    auto tf = std::make_shared<rt::TextField>();
    tf->setText("Hello");
    tf->setSize(28);
    tf->setColor(0xffffff);
    tf->setPos(200, 130);
    root.addChild(tf);

    Surface s = shoot(rt.stage, "scene");
    // A fatal check, because the probes below index into the pixels with no bounds check of their
    // own.
    ASSERT_EQ(s->w, 320);
    ASSERT_EQ(s->h, 200);
    const Rgb bg{kBg, kBg, kBg};
    const Probe probes[] = {
        {"visible rect", 15, 15, {255, 0, 0}},
        {"visible rect, other corner", 65, 45, {255, 0, 0}},
        {"hidden rect", 130, 30, bg},
        {"half-alpha rect", 40, 75, over({0, 0, 255}, 0.5)},
        {"alpha down the tree", 120, 90, over({255, 255, 255}, 0.25)},
        {"glowing rect itself", 220, 40, {255, 255, 255}},
        {"far from everything", 300, 100, bg},
        {"beyond the glow", 220, 75, bg},
    };
    for (const Probe& p : probes) {
        Rgb got = pixel(s.get(), p.x, p.y);
        EXPECT_TRUE(near(got, p.want)) << p.what << ": got " << got.r << "," << got.g << "," << got.b << " want "
                                       << p.want.r << "," << p.want.g << "," << p.want.b;
    }
    // the halo just outside the edge is tinted yellow
    Rgb halo = pixel(s.get(), 220, 62);
    // Yellow light raises red and green but has no blue to add, so blue may not rise above the
    // background by more than the tolerance.
    EXPECT_GT(halo.r, kBg + 40);
    EXPECT_GT(halo.g, kBg + 40);
    EXPECT_LE(halo.b, kBg + 3);

    // Counts near-white pixels in a half-open range. Text is judged by a count because the exact
    // place of each stroke depends on the font. All three channels must be bright, so the red
    // rectangle behind the caption, with no green or blue, does not count.
    auto brightIn = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb p = pixel(s.get(), x, y);
                if (p.r > 200 && p.g > 200 && p.b > 200) ++n;
            }
        return n;
    };
    EXPECT_GT(brightIn(200, 130, 300, 170), 20) << "text field drawn";
    EXPECT_GT(brightIn(25, 15, 55, 45), 10) << "caption drawn on its rect";
}

// Probes come in pairs where possible: one point that is covered only if the transform was
// applied, and one that is covered only if it was not.
TEST(SavePng, TransformsEllipsesOutlinesAndMasks) {
    rt::Runtime rt(30, 320, 200);
    auto& root = *rt.stage.root();
    // Turned by 45 degrees, the square's corners lie 20 * 1.414, about 28, from its centre. The
    // point 24 above the centre is then inside, though the unturned square ended at 20; the point
    // 18 right and 18 down is outside, since 18 + 18 is more than 28.
    auto diamond = add(root, box(-20, -20, 40, 40, 0xff0000));
    diamond->setPos(60, 60);
    diamond->setRotation(45);
    // Ten units stretched three times cover x from 150 to 180, so 175 is inside and 185 outside.
    add(root, box(0, 0, 10, 10, 0x00ff00))->setScaleX(3);
    // The chain above ends in a setter, so the rectangle just added is fetched again as the root's
    // last child. Another add() in between would move the wrong object.
    root.children().back()->setPos(150, 20);
    add(root, box(200, 20, 60, 40, 0x0000ff, rt::Look::Shape::Ellipse));
    // a child inside a turned parent: the parent's turn applies after the child's offset
    auto turned = add(root, {});
    turned->setPos(100, 100);
    turned->setRotation(90);
    // A quarter turn takes (x, y) to (-y, x). The child's x 10 to 30 and y 0 to 10 become x -10 to
    // 0 and y 10 to 30, and the parent's position moves that to x 90 to 100 and y 110 to 130,
    // which holds the probe (95, 120).
    add(*turned, box(10, 0, 20, 10, 0xffff00));
    // The outline runs through x = 20 and x = 20 + 50 = 70, both included. The probes at 19 and 69
    // therefore see background, which fixes both the place and the width of the line.
    rt::Look hot = box(20, 130, 50, 30, 0);
    hot.shape = rt::Look::Shape::None;
    hot.outline = true;
    hot.line = 0x00ff00;
    add(root, hot);
    auto masked = add(root, {});
    masked->setPos(200, 120);
    // The mask is in the object's own coordinates, so it leaves x 200 to 220 and y 120 to 140 of
    // the stage visible. The probe at (240, 160) lies within the magenta child and is clear only
    // because of the mask.
    masked->setMask(rt::Rect{0, 0, 20, 20});
    add(*masked, box(0, 0, 60, 60, 0xff00ff));

    Surface s = shoot(rt.stage, "transforms");
    const Rgb bg{kBg, kBg, kBg};
    const Probe probes[] = {
        {"diamond top, outside the unturned square", 60, 36, {255, 0, 0}},
        {"square corner, outside the diamond", 78, 78, bg},
        {"stretched rect far end", 175, 25, {0, 255, 0}},
        {"past the stretched rect", 185, 25, bg},
        {"ellipse centre", 230, 40, {0, 0, 255}},
        {"ellipse box corner", 202, 22, bg},
        {"child of turned parent", 95, 120, {255, 255, 0}},
        {"where the child would be unturned", 120, 105, bg},
        {"hotspot inside is clear", 45, 145, bg},
        {"hotspot edge", 20, 145, {0, 255, 0}},
        {"hotspot edge, other side", 70, 145, {0, 255, 0}},
        {"one pixel outside the edge: the outline is one pixel wide", 19, 145, bg},
        {"one pixel inside the far edge", 69, 145, bg},
        {"inside the mask", 210, 130, {255, 0, 255}},
        {"outside the mask", 240, 160, bg},
    };
    for (const Probe& p : probes) {
        Rgb got = pixel(s.get(), p.x, p.y);
        EXPECT_TRUE(near(got, p.want, 4)) << p.what << ": got " << got.r << "," << got.g << "," << got.b;
    }
}

// Each object's numbers are held in range by the runtime, but scales multiply down the tree: a
// shape or a text many times too large for an int must still draw without overflow.
// A dragged object is drawn above everything until its drag stops: a tool of a lower panel over
// the panel above it, with its parents' opacity; a hidden parent still hides it.
TEST(SavePng, WhatIsDraggedIsDrawnAboveEverything) {
    rt::Runtime rt(30, 300, 200);
    auto& root = *rt.stage.root();
    auto lower = add(root, box(0, 0, 100, 100, 0x0000ff));
    auto tool = add(*lower, box(-10, -10, 20, 20, 0xff0000));
    tool->setPos(50, 50);
    add(root, box(150, 0, 150, 200, 0x00ff00));  // the panel above
    // The pointer starts on the tool's origin, so after the drag the tool's box is centred on
    // (220, 100), well inside the green panel that was added later.
    rt.stage.pointerMove({50, 50});
    tool->startDrag(true);
    rt.stage.pointerMove({220, 100});
    EXPECT_TRUE(near(pixel(shoot(rt.stage, "dragged").get(), 220, 100), {255, 0, 0}));
    lower->setAlpha(0.5);
    // Half red over the green panel gives 128 in both channels. This shows that the tool is
    // blended with what lies under it now, the panel, and not with its blue parent.
    EXPECT_TRUE(near(pixel(shoot(rt.stage, "dragged-faint").get(), 220, 100), {128, 128, 0}));
    lower->setAlpha(1);
    lower->setVisible(false);
    EXPECT_TRUE(near(pixel(shoot(rt.stage, "dragged-hidden").get(), 220, 100), {0, 255, 0}));
    // The parent is shown again before the drop. Otherwise the green in the last picture could
    // come from the hidden parent and say nothing about stopDrag().
    lower->setVisible(true);
    tool->stopDrag();
    EXPECT_TRUE(near(pixel(shoot(rt.stage, "dropped").get(), 220, 100), {0, 255, 0}));
}

// No colour is checked: the test is that drawing reaches its end and leaves a picture that can be
// saved and loaded.
TEST(SavePng, ScalesThatMultiplyPastAnyScreenStillDraw) {
    rt::Runtime rt(30, 320, 200);
    rt::ObjPtr parent = rt.stage.root();
    // Six nested scales of 1000 multiply to 1e18, so a box 100 wide comes to 1e20 pixels, past
    // both 32-bit and 64-bit integers. Each new object becomes the parent of the next, which makes
    // the factors multiply.
    for (int i = 0; i < 6; ++i) {
        auto next = add(*parent, {});
        next->setScaleX(1000);
        next->setScaleY(1000);
        parent = next;
    }
    add(*parent, box(-50, -50, 100, 100, 0x0000ff, rt::Look::Shape::Ellipse));
    rt::Look words = box(-50, -50, 100000, 100, 0xff0000);
    words.caption = "far too large";
    words.textSize = 1000;
    add(*parent, words);
    // The mask takes a path of its own through the same scales: its rectangle also has to become a
    // clip on the screen.
    auto masked = add(*parent, {});
    masked->setMask(rt::Rect{-1, -1, 2, 2});
    add(*masked, box(-1, -1, 2, 2, 0x00ff00));
    Surface s = shoot(rt.stage, "huge");
    EXPECT_NE(s, nullptr);
}

TEST(SavePng, MissingOrRefusedImagesShowAPlaceholder) {
    rt::Runtime rt(30, 200, 100);
    // This look has a fill, and a missing picture must not take it away: near the corner the green
    // still shows.
    rt::Look missing = box(10, 10, 60, 60, 0x00ff00);
    missing.image = "no/such/picture.png";
    add(*rt.stage.root(), missing);
    rt::Look refused = box(100, 10, 60, 60, 0x00ff00);
    // Without a shape there is no fill, so a colour other than the background at this look's
    // corner can only come from the placeholder.
    refused.shape = rt::Look::Shape::None;
    refused.image = "../../etc/passwd";
    add(*rt.stage.root(), refused);
    Surface s = shoot(rt.stage, "images");
    EXPECT_TRUE(near(pixel(s.get(), 14, 14), {0, 255, 0}));
    Rgb p = pixel(s.get(), 104, 14);
    EXPECT_FALSE(near(p, {kBg, kBg, kBg}, 10)) << "placeholder box drawn";
}

// The caller gets false and a message that contains the path, so a failed save can be reported
// without further lookup.
TEST(SavePng, UnwritablePathGivesAMessage) {
    rt::Runtime rt(30, 50, 50);
    std::string err;
    EXPECT_FALSE(app::savePng(rt.stage, "/nonexistent-dir/x/y.png", &err));
    EXPECT_NE(err.find("/nonexistent-dir/x/y.png"), std::string::npos) << err;
}

// Every pixel comes back as written, in rows longer than the picture and of odd sizes; what
// cannot be a picture is refused with the path named.
TEST(Png, ReadsBackAsWritten) {
    struct Size {
        int w, h;
    } sizes[] = {{1, 1}, {37, 23}, {300, 2}};
    for (auto [w, h] : sizes) {
        // Twelve spare bytes end each row. A writer that took rows as packed would drift by three
        // pixels per row, and every row after the first would compare wrong.
        const size_t pitch = 4 * static_cast<size_t>(w) + 12;
        std::vector<uint8_t> px(pitch * static_cast<size_t>(h));
        // A fixed seed gives the same bytes in each run, so a failure can be repeated. The
        // unsigned arithmetic wraps by definition.
        uint32_t seed = 12345;
        for (size_t i = 0; i < px.size(); ++i) {
            seed = seed * 1103515245 + 12345;
            // noise in the left half, flat colour in the right, as shapes over a picture
            px[i] = (i % pitch) < pitch / 2 ? static_cast<uint8_t>(seed >> 16) : static_cast<uint8_t>(0x40 + i % 4);
        }
        std::string path = tempPng("raw-" + std::to_string(w)), err;
        ASSERT_TRUE(app::writePng(path, px.data(), w, h, pitch, &err)) << err;
        SDL_Surface* raw = IMG_Load(path.c_str());
        ASSERT_NE(raw, nullptr) << IMG_GetError();
        Surface back(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(raw);
        ASSERT_EQ(back->w, w);
        ASSERT_EQ(back->h, h);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* a = px.data() + pitch * static_cast<size_t>(y) + 4 * static_cast<size_t>(x);
                const uint8_t* b = static_cast<const uint8_t*>(back->pixels) + y * back->pitch + 4 * x;
                // Counts a pixel once however many channels differ. The source's fourth byte is
                // not compared: it holds noise or 0x43, yet the file must read back as fully
                // opaque.
                wrong += a[0] != b[0] || a[1] != b[1] || a[2] != b[2] || b[3] != 255;
            }
        EXPECT_EQ(wrong, 0) << w << "x" << h;
        std::filesystem::remove(path);
    }
    std::string err;
    uint8_t one[4] = {};
    // tempPng() has created the folder and the pixel pointer is valid, so the zero width is the
    // reason for the refusal.
    EXPECT_FALSE(app::writePng(tempPng("empty"), one, 0, 1, 4, &err));
    EXPECT_NE(err.find("empty.png"), std::string::npos) << err;
}

// The first two names are joined to the root; the others yield no path. A parent step is refused
// wherever it stands, and so are doubled slashes, a leading dot and a trailing slash. Backslash
// and colon are refused too, because Windows reads them as a separator and a drive mark.
TEST(ImagePath, OnlyPlainRelativePathsInsideTheAssets) {
    struct Case {
        const char* image;
        const char* want;
    } cases[] = {
        {"rooms/hall.png", "/a/rooms/hall.png"},
        {"hall.png", "/a/hall.png"},
        {"", ""},
        {"/etc/passwd", ""},
        {"../secret.png", ""},
        {"rooms/../../x.png", ""},
        {"rooms//x.png", ""},
        {"./x.png", ""},
        {"rooms\\x.png", ""},
        {"rooms/", ""},
        {"c:x.png", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(app::Renderer::imagePath("/a", c.image), c.want) << c.image;
}

// The player's text is just the look's own caption. The diagnostic text adds the name, and for an
// object of several frames the current frame in brackets, by label if it has one and otherwise by
// number, counted from 1. None of the objects is put on a stage: captionOf() works from the object
// alone.
TEST(Caption, PlayersSeeOwnCaptionsDiagnosticsAddNameAndFrame) {
    rt::Runtime rt(30, 100, 100);
    // A complaint from the runtime, such as one about the symbols below, fails the test. FAIL
    // returns from this lambda only, so the test body runs on.
    rt.onFault = [](const std::string& m) { FAIL() << m; };
    rt.library.loadText(R"({"symbols": {
        "door": {"frames": 2, "labels": {"shut": 1, "open": 2}, "look": {"w": 10, "h": 10}},
        "lamp": {"frames": 2, "looks": {"1": {"w": 10, "h": 10, "caption": "lamp, off"},
                                        "2": {"w": 10, "h": 10, "caption": "lamp, on"}}},
        "counter": {"frames": 3, "look": {"shape": "none", "w": 10, "h": 10}},
        "sign": {"look": {"w": 10, "h": 10, "caption": "Exit"}},
        "plain": {"look": {"w": 10, "h": 10}},
        "holder": {}
    }})");
    auto door = rt.make<rt::Clip>("door");
    door->setName("door1");
    auto lamp = rt.make<rt::Clip>("lamp");
    lamp->setName("lamp2");
    lamp->gotoAndStop(2);
    auto counter = rt.make("counter");
    auto sign = rt.make("sign");
    sign->setName("s");
    auto plain = rt.make("plain");
    auto namedPlain = rt.make("plain");
    namedPlain->setName("hit3");
    auto holder = rt.make("holder");
    holder->setName("box");
    auto tf = std::make_shared<rt::TextField>();
    tf->setName("score");
    tf->setText("12");

    // Holds plain pointers; the shared pointers above own the objects and outlive the table.
    struct Case {
        const char* what;
        const rt::DisplayObject* o;
        const char* player;
        const char* diagnostic;
    } cases[] = {
        {"named multi-frame clip without a caption", door.get(), "", "door1 [shut]"},
        {"a frame's own caption", lamp.get(), "lamp, on", "lamp, on \u00b7 lamp2 [2]"},
        {"unnamed multi-frame hit area", counter.get(), "", "[1]"},
        {"own caption of a one-frame look", sign.get(), "Exit", "Exit \u00b7 s"},
        {"unnamed shape", plain.get(), "", ""},
        {"named shape", namedPlain.get(), "", "hit3"},
        {"named object with no look", holder.get(), "", ""},
        {"text field shows its text, not its name", tf.get(), "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::Renderer::captionOf(*c.o, app::Captions::Player), c.player) << c.what;
        EXPECT_EQ(app::Renderer::captionOf(*c.o, app::Captions::Diagnostic), c.diagnostic) << c.what;
    }
    // The caption follows the frame the clip is on now: the same door that gave "shut" gives
    // "open" after the jump.
    door->gotoAndStop("open");
    EXPECT_EQ(app::Renderer::captionOf(*door, app::Captions::Diagnostic), "door1 [open]");
}

// A caption on a look without a fill stands on a plate its ink stands out against: dark under
// light ink, also over a white room; light under dark ink, also over a black one.
TEST(Caption, AHotspotsCaptionStandsOnAPlateChosenByItsInk) {
    struct Case {
        uint32_t room, ink;
        bool plateDark;
    } cases[] = {{0xffffff, 0xe8dcff, true}, {0x000000, 0x202020, false}};
    for (const Case& c : cases) {
        rt::Runtime rt(30, 200, 100);
        add(*rt.stage.root(), box(0, 0, 200, 100, c.room));
        rt::Look hot = box(20, 20, 160, 60, 0, rt::Look::Shape::None);
        hot.caption = "wick";
        hot.textSize = 20;
        hot.textColor = c.ink;
        add(*rt.stage.root(), hot);
        Surface s = shoot(rt.stage, "hot-plate");
        int plate = 0;
        for (int y = 20; y < 80; ++y)
            for (int x = 20; x < 180; ++x) {
                Rgb p = pixel(s.get(), x, y);
                plate += c.plateDark ? p.r < 80 && p.g < 80 : p.r > 180 && p.g > 180;
            }
        EXPECT_GT(plate, 200) << std::hex << c.ink;
    }
}

// A named hotspot with no caption: a player's window shows no words on it, a shot shows its name.
// A caption of several lines has each line centred in its look, as a one-line caption is; a text
// field's lines start at its left edge.
TEST(Caption, EachLineOfACaptionIsCentred) {
    rt::Runtime rt(30, 400, 200);
    // The box runs from x = 20 to 380, so each line's middle must lie near 200. White on black
    // leaves the ink as the only thing above the threshold of 150, since the background is 48.
    rt::Look l = box(20, 20, 360, 160, 0x000000);
    // Each line has a "b", whose tall stem fills the rows between the dot of an "i" and its body.
    // Without such a letter a line could split into two bands.
    l.caption = "ab\nabcdefghijklmnop\nabcd";
    l.textSize = 20;
    l.textColor = 0xffffff;
    add(*rt.stage.root(), l);
    Surface s = shoot(rt.stage, "lines");
    // the bright columns of each band of rows that holds ink, top first
    struct Band {
        // The starting values stand for an empty range: any column is below x0 and above x1, so
        // min and max need no special first case, and x1 < 0 means no ink was found.
        int x0 = 1 << 20, x1 = -1;
    };
    std::vector<Band> bands;
    bool inBand = false;
    for (int y = 0; y < s->h; ++y) {
        Band row;
        for (int x = 0; x < s->w; ++x)
            if (pixel(s.get(), x, y).r > 150) {
                row.x0 = std::min(row.x0, x);
                row.x1 = std::max(row.x1, x);
            }
        if (row.x1 < 0) {
            inBand = false;
            continue;
        }
        // A row with ink opens a new band only after a row without any, so neighbouring lines are
        // told apart by the empty rows between them.
        if (!inBand) bands.push_back({});
        inBand = true;
        bands.back().x0 = std::min(bands.back().x0, row.x0);
        bands.back().x1 = std::max(bands.back().x1, row.x1);
    }
    // Fatal, because the checks below index the bands.
    ASSERT_EQ(bands.size(), 3u);
    for (size_t i = 0; i < bands.size(); ++i)
        EXPECT_NEAR((bands[i].x0 + bands[i].x1) / 2.0, 200, 3) << "line " << i + 1;
    EXPECT_LT(bands[0].x1 - bands[0].x0, bands[1].x1 - bands[1].x0);

    // the plate under a hotspot's caption is as wide as its text, one line or several
    for (const char* caption : {"step in", "step\nin"}) {
        rt::Runtime rt1(30, 400, 100);
        add(*rt1.stage.root(), box(0, 0, 400, 100, 0x808080));
        rt::Look hot = box(20, 10, 360, 80, 0, rt::Look::Shape::None);
        hot.caption = caption;
        hot.textSize = 20;
        hot.textColor = 0xffffff;
        add(*rt1.stage.root(), hot);
        Surface h = shoot(rt1.stage, "plate");
        int x0 = h->w, x1 = -1;
        for (int x = 0; x < h->w; ++x)
            if (!near(pixel(h.get(), x, 50), {0x80, 0x80, 0x80}, 6)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
        EXPECT_LT(x1 - x0, 120) << caption;
        EXPECT_NEAR((x0 + x1) / 2.0, 200, 4) << caption;
    }

    // a text field keeps its lines from the left
    rt::Runtime rt2(30, 400, 200);
    auto tf = std::make_shared<rt::TextField>();
    tf->setText("ab\nabcdefghijklmnop");
    tf->setSize(20);
    tf->setColor(0xffffff);
    tf->setPos(20, 20);
    rt2.stage.root()->addChild(tf);
    Surface t = shoot(rt2.stage, "field-lines");
    // Scans column by column, so the first hit is the leftmost ink in the rows from y0 up to but
    // not including y1. Both lines start with "a", so the blank space before the letter is the
    // same and the columns can be compared directly.
    auto firstInk = [&](int y0, int y1) {
        for (int x = 0; x < t->w; ++x)
            for (int y = y0; y < y1; ++y)
                if (pixel(t.get(), x, y).r > 150) return x;
        return -1;
    };
    EXPECT_NEAR(firstInk(20, 40), firstInk(44, 64), 2);
}

// Draws the same named object twice: with a renderer as the window makes it, which must leave the
// black box bare, and through savePng(), which must write the name on it.
TEST(Caption, TheWindowDrawsNoInternalNames) {
    rt::Runtime rt(30, 200, 100);
    // The black box covers the whole stage, so no background is left to be counted and any
    // brighter pixel is text.
    rt::Look l = box(0, 0, 200, 100, 0x000000);
    l.textColor = 0xffffff;
    l.textSize = 30;
    auto o = add(*rt.stage.root(), l);
    o->setName("hit12");
    auto brightPixels = [](SDL_Surface* s) {
        int n = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                Rgb p = pixel(s, x, y);
                n += p.r > 60 || p.g > 60 || p.b > 60;
            }
        return n;
    };
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surf, nullptr);
    SDL_Renderer* ren = SDL_CreateSoftwareRenderer(surf);
    ASSERT_NE(ren, nullptr);
    {
        // The block ends the Renderer before the SDL renderer is destroyed, because SDL frees a
        // renderer's textures along with it.
        app::Renderer r(ren);
        r.draw(rt.stage);
        // SDL may hold draw calls back in a batch; the surface is complete only after a flush.
        SDL_RenderFlush(ren);
    }
    EXPECT_EQ(brightPixels(surf), 0) << "no caption drawn";
    SDL_DestroyRenderer(ren);
    SDL_FreeSurface(surf);
    Surface shot = shoot(rt.stage, "diagnostic");
    EXPECT_GT(brightPixels(shot.get()), 20) << "the shot names it";
}

// Draws onto a software renderer directly, to look at the caches.
struct Canvas {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* ren = SDL_CreateSoftwareRenderer(surf);
    ~Canvas() {
        // The renderer goes first, as it still refers to the surface.
        SDL_DestroyRenderer(ren);
        SDL_FreeSurface(surf);
    }
    Rgb at(int x, int y) {
        SDL_RenderFlush(ren);
        return pixel(surf, x, y);
    }
};

TEST(Images, AnImageLookShowsItsPicture) {
    // the picture is a shot of its own: red on the left, blue on the right
    rt::Runtime pic(30, 40, 20);
    add(*pic.stage.root(), box(0, 0, 20, 20, 0xff0000));
    add(*pic.stage.root(), box(20, 0, 20, 20, 0x0000ff));
    std::string path = tempPng("picture"), err;
    ASSERT_TRUE(app::savePng(pic.stage, path, &err)) << err;

    rt::Runtime rt(30, 200, 100);
    // The 40 x 20 picture fills a box of 80 x 40, so each half is 40 wide: red from x = 10 to 50,
    // blue from 50 to 90. The green fill would show at the probes if the picture were not drawn.
    rt::Look l = box(10, 10, 80, 40, 0x00ff00);
    l.image = "picture.png";
    add(*rt.stage.root(), l);
    Canvas c;
    {
        // The picture's folder serves as the asset root, since a look can name its image only by a
        // relative path.
        app::Renderer r(c.ren, GAME_FONT_PATH, std::filesystem::path(path).parent_path().string());
        r.draw(rt.stage);
        EXPECT_TRUE(near(c.at(20, 30), {255, 0, 0}));
        EXPECT_TRUE(near(c.at(80, 30), {0, 0, 255}));
        EXPECT_TRUE(near(c.at(150, 30), {kBg, kBg, kBg}));
    }
    std::filesystem::remove(path);
}

TEST(TextCache, TextIsRenderedOnceAndTheCacheStaysBounded) {
    rt::Runtime rt(30, 200, 100);
    rt::Look l = box(0, 0, 100, 40, 0x808080);
    l.caption = "same";
    add(*rt.stage.root(), l);
    add(*rt.stage.root(), l)->setX(100);
    auto tf = std::make_shared<rt::TextField>();
    tf->setText("t");
    rt.stage.root()->addChild(tf);
    Canvas c;
    {
        app::Renderer r(c.ren);
        r.draw(rt.stage);
        EXPECT_EQ(r.textRenders(), 2u) << "one caption shared by two looks, one text field";
        for (int i = 0; i < 5; ++i) r.draw(rt.stage);
        EXPECT_EQ(r.textRenders(), 2u) << "still frames render no text";

        // Each number is a new text, so the loop needs 100 more entries than the cache may hold
        // and forces old ones out.
        for (size_t i = 0; i < app::Renderer::kTextCacheEntries + 100; ++i) {
            tf->setText(std::to_string(i));
            r.draw(rt.stage);
        }
        EXPECT_LE(r.cachedTexts(), app::Renderer::kTextCacheEntries);
        EXPECT_LE(r.cachedTextPixels(), app::Renderer::kTextCachePixels);
        // The shared caption was drawn in every frame of the loop. Had it been dropped to make
        // room for a number, this repeated frame would render it again.
        size_t before = r.textRenders();
        r.draw(rt.stage);
        EXPECT_EQ(r.textRenders(), before) << "the caption in use was kept";
    }
}

// A picture zoomed eight times shows its captions as sharp as any: the text is rendered at the
// size it is drawn, to the next power of two, so a zoom's tween renders it a few times only.
TEST(TextCache, ACaptionDrawnLargerIsRenderedAtItsDrawnSize) {
    rt::Runtime rt(30, 400, 200);
    auto picture = std::make_shared<rt::Clip>();
    rt.stage.root()->addChild(picture);
    rt::Look l = box(0, 0, 40, 12, 0x808080);
    l.caption = "tiny";
    l.textSize = 5;
    add(*picture, l);
    Canvas c;
    app::Renderer r(c.ren);
    r.draw(rt.stage);
    ASSERT_EQ(r.textRenders(), 1u);
    size_t small = r.cachedTextPixels();
    ASSERT_GT(small, 0u);
    // Scales above 1 and up to 2 use the text made for 2, those up to 4 the one for 4, and those
    // up to 8 the one for 8. With the first draw that is four renders for 71 frames.
    for (int step = 1; step <= 70; ++step) {  // a zoom from 1 to 8
        double s = 1 + step * 0.1;
        picture->setScaleX(s);
        picture->setScaleY(s);
        r.draw(rt.stage);
    }
    EXPECT_EQ(r.textRenders(), 4u) << "at 1, 2, 4 and 8 times its size";
    // The texts for 2 and 4 add only about 4 + 16 = 20 times the first one's pixels, so the bound
    // of 40 is passed only if the one for 8 was really rendered at full size.
    EXPECT_GT(r.cachedTextPixels() - small, 40 * small) << "the last one at 8 times: 64 times the pixels";
}

// A zoomed picture has most of its captions off the stage: those are not rendered, while one
// whose box is off the stage but whose lines reach onto it is, and is drawn.
TEST(TextCache, CaptionsWhollyOffTheStageAreNotRendered) {
    rt::Runtime rt(30, 200, 100);
    auto picture = std::make_shared<rt::Clip>();
    rt.stage.root()->addChild(picture);
    picture->setScaleX(8);
    picture->setScaleY(8);
    // Eight times 100 puts the box at (800, 800), far outside a stage of 200 x 100.
    rt::Look far = box(100, 100, 20, 10, 0x808080);
    far.caption = "far away";
    add(*picture, far);
    Canvas c;
    app::Renderer r(c.ren);
    r.draw(rt.stage);
    EXPECT_EQ(r.textRenders(), 0u);

    // a box just above the stage, narrow and short: its caption wraps to lines that reach down
    rt::Look above = box(5, -1.5, 10, 1, 0x808080);
    above.shape = rt::Look::Shape::None;
    above.caption = "several words that wrap to many lines";
    above.textSize = 1;
    add(*picture, above);
    app::DrawLog log;
    r.record(&log);
    r.draw(rt.stage);
    // The renderer keeps the pointer it was given, so it is taken back before the log goes out of
    // scope.
    r.record(nullptr);
    EXPECT_EQ(r.textRenders(), 1u);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const app::DrawOp& op) {
        return op.kind == app::DrawOp::Kind::Copy && op.texture && op.rect.y + op.rect.h > 0;
    })) << "its lines are drawn on the stage";
}

// The size of what drawing the stage put on it from a texture (the first such drawing).
SDL_FRect textureDrawn(app::Renderer& r, const rt::Stage& st) {
    app::DrawLog log;
    r.record(&log);
    r.draw(st);
    r.record(nullptr);
    for (const app::DrawOp& op : log)
        if (op.kind == app::DrawOp::Kind::Copy && op.texture) return op.rect;
    ADD_FAILURE() << "no text drawn";
    return {};
}

// A text field renders only the lines its box shows (a field without a box, what the stage
// shows): however long its text, it costs what a short one does.
TEST(TextField, OnlyWhatItsBoxShowsIsRendered) {
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* f = TTF_OpenFont(GAME_FONT_PATH, 18);
    ASSERT_NE(f, nullptr);
    // The line distance is measured from the font itself, so the heights below hold for whatever
    // font the build names.
    const int skip = TTF_FontLineSkip(f);
    TTF_CloseFont(f);
    TTF_Quit();

    rt::Runtime rt(30, 400, 300);
    auto tf = std::make_shared<rt::TextField>();
    tf->setSize(18);
    // Lines start at 0, skip and 2 * skip, so a box 4 pixels short of three lines still shows part
    // of the third, while a fourth would start below it.
    tf->setLook(box(0, 0, 300, 3 * skip - 4, 0));
    std::string words;
    while (words.size() < 5000) words += "word" + std::to_string(words.size() % 7) + " ";
    tf->setText(words);
    rt.stage.root()->addChild(tf);
    Canvas c;
    app::Renderer r(c.ren);
    SDL_FRect three = textureDrawn(r, rt.stage);
    EXPECT_GT(three.h, 2 * skip) << "three lines";
    EXPECT_LE(three.h, 3 * skip + 2) << "three lines";
    EXPECT_LE(three.w, 300);
    // the lines shown break where wrapping the whole text breaks them: a caption of the same
    // text, wrapped as a whole, has as many lines
    const std::string fewer = words.substr(0, 50);
    tf->setText(fewer);
    SDL_FRect asField = textureDrawn(r, rt.stage);
    EXPECT_GT(asField.h, skip) << "more than one line";
    // Field and caption take turns on the stage, because textureDrawn() reports only the first
    // text it meets.
    tf->removeFromParent();
    rt::Look cap = box(0, 0, 300, 3 * skip - 4, 0);
    cap.shape = rt::Look::Shape::None;
    cap.caption = fewer;
    cap.textSize = 18;
    auto capObj = add(*rt.stage.root(), cap);
    SDL_FRect asCaption = textureDrawn(r, rt.stage);
    EXPECT_EQ(asCaption.h, asField.h);
    capObj->removeFromParent();

    // however its lines end, wrapping the part shown adds no line: the number before the
    // words widens the first line to just over, or just under, the width
    rt.stage.root()->addChild(tf);
    // The steps of 7 give prefixes of one to four digits, so the first line breaks at many
    // different widths.
    for (int n = 1; n < 2000; n += 7) {
        tf->setText(std::to_string(n) + " " + words);
        EXPECT_EQ(textureDrawn(r, rt.stage).h, three.h) << n;
    }
    tf->removeFromParent();

    // no box: the lines the stage shows, each cut at the stage's width
    auto bare = std::make_shared<rt::TextField>();
    bare->setSize(18);
    std::string rows;
    // One hundred rows of 200 letters are far wider and taller than the stage of 400 x 300, so
    // both limits have to cut.
    for (int i = 0; i < 100; ++i) rows += std::string(200, 'x') + "\n";
    bare->setText(rows);
    rt.stage.root()->addChild(bare);
    SDL_FRect all = textureDrawn(r, rt.stage);
    EXPECT_LE(all.w, 400);
    EXPECT_LE(all.h, 300 + skip);
    EXPECT_GT(all.h, 300 - skip);
}

TEST(TextCache, MissingFontStillDrawsShapes) {
    rt::Runtime rt(30, 200, 100);
    rt::Look l = box(10, 10, 50, 50, 0xff0000);
    l.caption = "words";
    add(*rt.stage.root(), l);
    Canvas c;
    app::Renderer r(c.ren, "/nonexistent/font.ttf");
    r.draw(rt.stage);
    // The second draw shows that a font that failed to open does not stop later frames.
    r.draw(rt.stage);
    EXPECT_NE(r.fontProblem(), "");
    EXPECT_TRUE(near(c.at(35, 35), {255, 0, 0}));
}

TEST(DrawLog, AnOutlineIsOneLineStrip) {
    rt::Runtime rt(30, 200, 100);
    rt::Look hot = box(20, 20, 50, 30, 0);
    hot.shape = rt::Look::Shape::None;
    hot.outline = true;
    add(*rt.stage.root(), hot);
    rt::Look round = box(100, 20, 60, 40, 0x00ff00, rt::Look::Shape::Ellipse);
    round.outline = true;
    add(*rt.stage.root(), round);
    Canvas c;
    app::Renderer r(c.ren);
    app::DrawLog log;
    r.record(&log);
    r.draw(rt.stage);
    std::vector<size_t> strips;
    int shapes = 0;
    // The log keeps drawing order, so the hotspot, added first, gives the first strip. Its five
    // points are the four corners and the first one again.
    for (const app::DrawOp& op : log) {
        if (op.kind == app::DrawOp::Kind::Lines) strips.push_back(op.points.size());
        shapes += op.kind == app::DrawOp::Kind::Shape;
    }
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0], 5u) << "a box: four corners, closed";
    EXPECT_GT(strips[1], 16u) << "an ellipse: closed around";
    EXPECT_EQ(shapes, 1) << "only the ellipse's fill is triangles";
}

// The log is what the draw benchmark's plain SDL loop draws: it must make the same picture.
// Pixels filled: the clip in force cuts rectangles, pictures and triangles; a clear fills the
// whole target; a line counts its length.
TEST(DrawLog, FilledPixelsCountWhatTheClipLetsThrough) {
    using Kind = app::DrawOp::Kind;
    // Makes an operation with only its kind set; the lines that follow fill in the entry just
    // pushed through log.back().
    auto op = [](Kind k) {
        app::DrawOp o;
        o.kind = k;
        return o;
    };
    app::DrawLog log;
    log.push_back(op(Kind::Clear));  // 100 x 80
    log.push_back(op(Kind::Clip));
    log.back().clip = SDL_Rect{10, 10, 20, 20};
    log.push_back(op(Kind::Fill));
    log.back().rect = {0, 0, 30, 30};  // 20 x 20 of it inside
    log.push_back(op(Kind::Shape));
    // The slanted side runs along x + y = 40, through the clip's corners (10, 30) and (30, 10),
    // and so leaves half of the 400 pixels: 200.
    log.back().verts = {{{0, 0}, {}, {}}, {{40, 0}, {}, {}}, {{0, 40}, {}, {}}};  // half the clip
    // Without a rectangle this lifts the clip. Were it still in force, the copy at (90, 70) would
    // count nothing.
    log.push_back(op(Kind::Clip));
    log.push_back(op(Kind::Lines));
    log.back().points = {{0, 0}, {3, 4}};
    log.push_back(op(Kind::Copy));
    log.back().rect = {90, 70, 20, 20};  // a corner of 10 x 10 on the target
    EXPECT_NEAR(app::filledPixels(log, 100, 80), 8000 + 400 + 200 + 5 + 100, 1e-6);
}

// The scene mixes a caption, opacity, a turn, a glow, a mask and an outline, so that many kinds of
// logged state have to survive the replay.
TEST(DrawLog, ReplayingItDrawsTheSamePicture) {
    rt::Runtime rt(30, 200, 100);
    auto& root = *rt.stage.root();
    rt::Look red = box(10, 10, 60, 40, 0xff0000);
    red.caption = "A";
    red.textColor = 0xffffff;
    add(root, red);
    add(root, box(80, 10, 40, 40, 0x0000ff, rt::Look::Shape::Ellipse))->setAlpha(0.5);
    auto turned = add(root, box(-10, -10, 20, 20, 0x00ff00));
    turned->setPos(150, 30);
    turned->setRotation(30);
    rt::Glow g;
    g.color = 0xffff00;
    turned->setFilters({g});
    auto masked = add(root, {});
    masked->setPos(20, 60);
    masked->setMask(rt::Rect{0, 0, 30, 30});
    add(*masked, box(0, 0, 60, 60, 0xff00ff));
    rt::Look hot = box(120, 60, 50, 30, 0);
    hot.shape = rt::Look::Shape::None;
    hot.outline = true;
    hot.line = 0xffffff;
    add(root, hot);

    Canvas c;
    app::Renderer r(c.ren);
    app::DrawLog log;
    r.record(&log);
    r.draw(rt.stage);
    // Pending draw calls must reach the surface before its bytes are copied, and before the fill
    // below, or they would land on top of the cleared picture.
    SDL_RenderFlush(c.ren);
    std::vector<Uint8> drawn(static_cast<Uint8*>(c.surf->pixels),
                             static_cast<Uint8*>(c.surf->pixels) + c.surf->pitch * c.surf->h);
    // Clears the surface, so that a replay that draws nothing cannot pass on the pixels left from
    // the first drawing.
    SDL_FillRect(c.surf, nullptr, 0);
    // The log refers to textures made by the renderer r, so r must still be alive here.
    app::replay(c.ren, log);
    SDL_RenderFlush(c.ren);
    std::vector<Uint8> again(static_cast<Uint8*>(c.surf->pixels),
                             static_cast<Uint8*>(c.surf->pixels) + c.surf->pitch * c.surf->h);
    EXPECT_GT(log.size(), 8u);
    // Compares whole buffers without a tolerance. EXPECT_TRUE keeps a failure from printing the
    // bytes of both.
    EXPECT_TRUE(drawn == again);
}

// The gate remembers the display version and the frame of the last drawing. A new version is due
// only in a later frame, so several changes within one frame cost one drawing.
TEST(RedrawGate, AChangedTreeIsDrawnOncePerFrameAForcedOneAtOnce) {
    rt::Runtime rt(30, 100, 100);
    auto o = add(*rt.stage.root(), box(0, 0, 10, 10, 0));
    app::RedrawGate gate;
    EXPECT_TRUE(gate.due(0)) << "first frame";
    gate.drawn(rt::displayVersion(), 0);
    EXPECT_FALSE(gate.due(1)) << "nothing changed";
    o->setX(5);
    EXPECT_FALSE(gate.due(0)) << "moved within the frame already shown";
    EXPECT_TRUE(gate.due(1)) << "moved, next frame";
    gate.drawn(rt::displayVersion(), 1);
    // Setting the value it already has leaves the display version alone, so the gate stays closed.
    o->setX(5);
    EXPECT_FALSE(gate.due(2)) << "no real change";
    // On its own this change would wait for frame 2, as frame 1 has been drawn; force() makes it
    // due within frame 1.
    o->setX(6);
    gate.force();
    EXPECT_TRUE(gate.due(1)) << "exposed or resized: at once";
}

}  // namespace
