// The baselines of the launch benchmark: a bare SDL2 program that opens a window as the game
// does, presents one cleared frame, says so and ends. With --draw it first draws one of each
// kind of thing the game's renderer draws (a translucent fill, a texture, plain and textured
// triangles, a line strip), so that the driver readies the same pipelines as for the game's
// first frame.
#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {

void drawEachKind(SDL_Renderer* r) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 0xc0, 0x60, 0x30, 0x80);
    SDL_FRect box{10, 10, 300, 200};
    SDL_RenderFillRectF(r, &box);
    SDL_Texture* t = nullptr;
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_FillRect(s, nullptr, 0x80ff0000);
        t = SDL_CreateTextureFromSurface(r, s);
        SDL_FreeSurface(s);
    }
    if (t) {
        SDL_SetTextureAlphaMod(t, 0xc0);
        SDL_RenderCopyF(r, t, nullptr, &box);
    }
    SDL_Vertex v[3] = {
        {{0, 0}, {255, 0, 0, 128}, {0, 0}}, {{100, 0}, {0, 255, 0, 128}, {1, 0}}, {{0, 100}, {0, 0, 255, 128}, {0, 1}}};
    SDL_RenderGeometry(r, nullptr, v, 3, nullptr, 0);
    if (t) SDL_RenderGeometry(r, t, v, 3, nullptr, 0);
    SDL_FPoint line[3] = {{0, 0}, {50, 80}, {120, 20}};
    SDL_RenderDrawLinesF(r, line, 3);
    if (t) SDL_DestroyTexture(t);
}

}  // namespace

int main(int argc, char** argv) {
    bool windowed = false, draw = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--windowed") == 0) windowed = true;
        else if (std::strcmp(argv[i], "--draw") == 0) draw = true;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "video: %s\n", SDL_GetError());
        return 1;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1180, 680, flags);
    if (!w) return 1;
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 0x30, 0x30, 0x30, 255);
    SDL_RenderClear(r);
    if (draw) drawEachKind(r);
    SDL_RenderPresent(r);
    std::puts("first frame presented");
    std::fflush(stdout);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
