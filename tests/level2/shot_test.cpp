// What a player sees of level 2 while a tool is dragged: drawn as the window draws it.
#include <SDL.h>

#include <cstring>
#include <memory>
#include <ostream>

#include "app/render.h"
#include "support.h"

namespace {

using l2::Play;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
    friend std::ostream& operator<<(std::ostream& o, const Rgb& c) {
        return o << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
    }
};

// The stage drawn as the window draws it; the colour at a point.
struct Shot {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surf{nullptr, SDL_FreeSurface};
    explicit Shot(const rt::Stage& stage) {
        surf.reset(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(stage.width()), static_cast<int>(stage.height()),
                                                  32, SDL_PIXELFORMAT_RGBA32));
        SDL_Renderer* ren = surf ? SDL_CreateSoftwareRenderer(surf.get()) : nullptr;
        if (!ren) return;
        {
            app::Renderer painter(ren);
            painter.draw(stage);
            SDL_RenderFlush(ren);
        }
        SDL_DestroyRenderer(ren);
    }
    Rgb at(rt::Point p) const {
        Uint32 v = 0;
        int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        std::memcpy(&v, static_cast<Uint8*>(surf->pixels) + y * surf->pitch + x * 4, 4);
        Uint8 r, g, b, a;
        SDL_GetRGBA(v, surf->format, &r, &g, &b, &a);
        return {r, g, b};
    }
};

Rgb rgb(uint32_t c) { return {int(c >> 16 & 0xff), int(c >> 8 & 0xff), int(c & 0xff)}; }

// The rod's proxy belongs to the jar's panel, which waits parked below the screen; dragged over
// the pouch's open panel it is drawn above that panel, and above the strip, until the drag ends.
TEST(Level2Shot, TheDraggedRodIsDrawnAboveAnOpenPanelAndTheStrip) {
    Play p;
    p.give({8, 16, 24});
    p.tap("obj8");
    p.h.wait(500);
    ASSERT_TRUE(p.s->flag("panelvar1"));
    ASSERT_TRUE(p.down("obj16"));
    rt::ObjPtr rod = p.at("pan4_mc.cap.stick1");
    ASSERT_EQ(p.h.rt().stage.dragging(), rod.get());
    const Rgb rodFill = rgb(rod->look().fill);
    // the rod's left end, clear of its caption and of its tip
    auto end = [&] { return rt::Point{p.h.rt().stage.pointer().x - 50, p.h.rt().stage.pointer().y}; };
    for (rt::Point to : {p.centre("pan6_mc"), p.centre("inventory.pos1"), rt::Point{1100, 400}}) {
        p.h.glide(to.x, to.y);
        EXPECT_EQ(Shot(p.h.rt().stage).at(end()), rodFill) << "at " << to.x << "," << to.y;
    }
    p.h.glide(p.centre("pan6_mc").x, p.centre("pan6_mc").y);
    rt::Point spot = end();
    p.h.up();
    p.h.settle();
    EXPECT_NE(Shot(p.h.rt().stage).at(spot), rodFill);  // gone with its drag
}

}  // namespace
