// The baseline of the launch benchmark: a bare SDL2 program that opens a window as the game
// does, presents one cleared frame, says so and ends.
#include <SDL.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    bool windowed = argc > 1 && std::strcmp(argv[1], "--windowed") == 0;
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
    SDL_RenderPresent(r);
    std::puts("first frame presented");
    std::fflush(stdout);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
