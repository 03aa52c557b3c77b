#pragma once
// What one drawing of the stage asked of SDL, in order: enough for a plain SDL loop to draw
// the very same shapes (the draw benchmark's baseline; tests that count what was drawn).
#include <SDL.h>

#include <optional>
#include <vector>

namespace app {

struct DrawOp {
    enum class Kind {
        Clear,  // the whole target in `color`
        Clip,   // clip to `clip` (none: no clipping)
        Fill,   // `rect` in `color`
        Shape,  // triangles `verts`/`idx`, textured when `texture` is set
        Copy,   // `texture` into `rect` with `color.a` as its alpha
        Lines,  // the line strip `points` in `color`
    };
    Kind kind = Kind::Clear;
    SDL_Color color{};
    bool blend = true;  // false: written without blending (opaque)
    SDL_FRect rect{};
    std::optional<SDL_Rect> clip{};
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> verts{};
    std::vector<int> idx{};
    std::vector<SDL_FPoint> points{};
};
using DrawLog = std::vector<DrawOp>;

// Draws a log again with plain SDL calls (its textures must still exist).
inline void replay(SDL_Renderer* r, const DrawLog& log) {
    for (const DrawOp& op : log) {
        switch (op.kind) {
            case DrawOp::Kind::Clear:
                SDL_RenderSetClipRect(r, nullptr);
                SDL_SetRenderDrawColor(r, op.color.r, op.color.g, op.color.b, op.color.a);
                SDL_RenderClear(r);
                break;
            case DrawOp::Kind::Clip: SDL_RenderSetClipRect(r, op.clip ? &*op.clip : nullptr); break;
            case DrawOp::Kind::Fill:
                SDL_SetRenderDrawBlendMode(r, op.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(r, op.color.r, op.color.g, op.color.b, op.color.a);
                SDL_RenderFillRectF(r, &op.rect);
                break;
            case DrawOp::Kind::Shape:
                SDL_SetRenderDrawBlendMode(r, op.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                if (op.texture) SDL_SetTextureAlphaMod(op.texture, 255);
                SDL_RenderGeometry(r, op.texture, op.verts.data(), static_cast<int>(op.verts.size()), op.idx.data(),
                                   static_cast<int>(op.idx.size()));
                break;
            case DrawOp::Kind::Copy:
                SDL_SetTextureAlphaMod(op.texture, op.color.a);
                SDL_RenderCopyF(r, op.texture, nullptr, &op.rect);
                break;
            case DrawOp::Kind::Lines:
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r, op.color.r, op.color.g, op.color.b, op.color.a);
                SDL_RenderDrawLinesF(r, op.points.data(), static_cast<int>(op.points.size()));
                break;
        }
    }
}

}  // namespace app
