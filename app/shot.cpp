/*
 * Draws a stage into a memory surface through SDL's software renderer and writes the pixels out as
 * a PNG. A shot first makes sure the canvas has the stage's rounded size, then draws, flushes and
 * saves.
 */
#include "app/shot.h"

#include <SDL.h>

#include <cmath>

#include "app/png.h"
#include "app/render.h"

namespace app {

ShotCamera::ShotCamera() = default;
ShotCamera::~ShotCamera() { drop(); }

void ShotCamera::drop() {
    painter_.reset();  // its textures belong to the renderer
    // The renderer draws into the surface, so it goes first.
    if (ren_) SDL_DestroyRenderer(ren_);
    if (surf_) SDL_FreeSurface(surf_);
    ren_ = nullptr;
    surf_ = nullptr;
}

bool ShotCamera::canvas(int w, int h, std::string* err) {
    // A canvas of the same size is kept, and the painter's caches with it.
    if (surf_ && surf_->w == w && surf_->h == h) return true;
    drop();
    surf_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surf_) {
        if (err) *err = std::string("surface: ") + SDL_GetError();
        return false;
    }
    ren_ = SDL_CreateSoftwareRenderer(surf_);
    if (!ren_) {
        if (err) *err = std::string("software renderer: ") + SDL_GetError();
        drop();
        return false;
    }
    painter_ = std::make_unique<Renderer>(ren_, GAME_FONT_PATH, GAME_ASSET_DIR, Captions::Diagnostic);
    return true;
}

bool ShotCamera::shoot(const rt::Stage& stage, const std::string& path, std::string* err) {
    double sw = stage.width(), sh = stage.height();
    // Written as a positive test so that NaN, which fails each comparison, is refused too.
    if (!(sw >= 1 && sh >= 1 && sw <= 16384 && sh <= 16384)) {
        if (err) *err = "stage size out of range";
        return false;
    }
    if (!canvas(static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh)), err)) return false;
    painter_->draw(stage);
    // SDL may hold drawing commands back in a batch; the pixels are complete after this.
    SDL_RenderFlush(ren_);
    return writePng(path, static_cast<const uint8_t*>(surf_->pixels), surf_->w, surf_->h,
                    static_cast<size_t>(surf_->pitch), err);
}

bool savePng(const rt::Stage& stage, const std::string& path, std::string* err) {
    ShotCamera camera;
    return camera.shoot(stage, path, err);
}

}  // namespace app
