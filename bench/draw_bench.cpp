// Drawing cost: our renderer against a bare SDL2 loop drawing the same rects and the
// same pre-rendered caption textures, both on a software renderer; and the cost of a
// still frame (nothing changed, nothing drawn).
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/render.h"
#include "runtime/runtime.h"

namespace {

constexpr int kW = 1180, kH = 680, kShapes = 60;
constexpr double kCaptionSize = 16;

struct Item {
    rt::Rect box;
    uint32_t fill;
    std::string caption;
};

std::vector<Item> items() {
    std::vector<Item> v;
    for (int i = 0; i < kShapes; ++i) {
        double x = 10 + (i % 10) * 116, y = 10 + (i / 10) * 110;
        uint32_t fill = 0x406080u + static_cast<uint32_t>(i) * 0x030507u;
        v.push_back({{x, y, 104, 96}, fill & 0xffffff, "obj" + std::to_string(i + 1)});
    }
    return v;
}

struct Canvas {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* ren = SDL_CreateSoftwareRenderer(surf);
    ~Canvas() {
        SDL_DestroyRenderer(ren);
        SDL_FreeSurface(surf);
    }
};

struct Scene {
    rt::Runtime rt{30, kW, kH};
    explicit Scene(double rotation = 0) {
        for (const Item& it : items()) {
            auto o = std::make_shared<rt::DisplayObject>();
            rt::Look l;
            l.shape = rt::Look::Shape::Rect;
            l.box = {-it.box.w / 2, -it.box.h / 2, it.box.w, it.box.h};
            l.fill = it.fill;
            l.caption = it.caption;
            l.textSize = kCaptionSize;
            o->setLook(l);
            o->setPos(it.box.x + it.box.w / 2, it.box.y + it.box.h / 2);
            o->setRotation(rotation);
            rt.stage.root()->addChild(o);
        }
    }
};

void BM_RendererDraw(benchmark::State& state) {
    Scene scene(static_cast<double>(state.range(0)));
    Canvas c;
    app::Renderer r(c.ren);
    r.draw(scene.rt.stage);  // warm the text cache
    for (auto _ : state) {
        r.draw(scene.rt.stage);
        SDL_RenderFlush(c.ren);
    }
    state.counters["texts"] = static_cast<double>(r.cachedTexts());
}
BENCHMARK(BM_RendererDraw)->Arg(0)->Arg(20)->ArgName("rotation")->Unit(benchmark::kMicrosecond);

void BM_BareSdlDraw(benchmark::State& state) {
    Canvas c;
    TTF_Init();
    TTF_Font* font = TTF_OpenFont(GAME_FONT_PATH, static_cast<int>(kCaptionSize));
    struct Pre {
        SDL_FRect rect;
        SDL_Color fill;
        SDL_Texture* text;
        SDL_FRect textRect;
    };
    std::vector<Pre> pre;
    for (const Item& it : items()) {
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, it.caption.c_str(), {0x10, 0x10, 0x10, 255},
                                                        static_cast<Uint32>(it.box.w - 4));
        SDL_Texture* t = SDL_CreateTextureFromSurface(c.ren, s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        float tx = static_cast<float>(it.box.x + (it.box.w - s->w) / 2);
        float ty = static_cast<float>(it.box.y + (it.box.h - s->h) / 2);
        pre.push_back({{float(it.box.x), float(it.box.y), float(it.box.w), float(it.box.h)},
                       {Uint8(it.fill >> 16), Uint8(it.fill >> 8), Uint8(it.fill), 255},
                       t,
                       {tx, ty, float(s->w), float(s->h)}});
        SDL_FreeSurface(s);
    }
    SDL_SetRenderDrawBlendMode(c.ren, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(c.ren, 0x30, 0x30, 0x30, 255);
        SDL_RenderClear(c.ren);
        for (const Pre& p : pre) {
            SDL_SetRenderDrawColor(c.ren, p.fill.r, p.fill.g, p.fill.b, 255);
            SDL_SetRenderDrawBlendMode(c.ren, SDL_BLENDMODE_NONE);
            SDL_RenderFillRectF(c.ren, &p.rect);
            SDL_SetRenderDrawBlendMode(c.ren, SDL_BLENDMODE_BLEND);
            SDL_RenderCopyF(c.ren, p.text, nullptr, &p.textRect);
        }
        SDL_RenderFlush(c.ren);
    }
    for (const Pre& p : pre) SDL_DestroyTexture(p.text);
    TTF_CloseFont(font);
    TTF_Quit();
}
BENCHMARK(BM_BareSdlDraw)->Unit(benchmark::kMicrosecond);

// What the window loop does on a frame where nothing changed: the game's frame turns,
// the version is compared, and nothing is drawn.
void BM_StillFrame(benchmark::State& state) {
    Scene scene;
    Canvas c;
    app::Renderer r(c.ren);
    app::RedrawGate gate;
    int64_t draws = 0;
    for (auto _ : state) {
        scene.rt.loop.frames(1);
        if (gate.due()) {
            uint64_t v = rt::displayVersion();
            r.draw(scene.rt.stage);
            gate.drawn(v);
            ++draws;
        }
    }
    state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_StillFrame);

}  // namespace

BENCHMARK_MAIN();
