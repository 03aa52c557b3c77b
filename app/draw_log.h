#pragma once
// What one drawing of the stage asked of SDL, in order: enough for a plain SDL loop to draw
// the very same shapes (the draw benchmark's baseline; tests that count what was drawn).
#include <SDL.h>

#include <algorithm>
#include <cmath>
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

// How many pixels a log fills on a target of w x h (each pixel counted as often as it is
// drawn): clears, rectangles, pictures and triangles inside the clip in force, one pixel per
// unit of line length.
inline double filledPixels(const DrawLog& log, double w, double h) {
    struct Box {
        double x0, y0, x1, y1;
    };
    Box clip{0, 0, w, h};
    auto rectArea = [&](const SDL_FRect& r) {
        double x0 = std::max<double>(r.x, clip.x0), x1 = std::min<double>(r.x + r.w, clip.x1);
        double y0 = std::max<double>(r.y, clip.y0), y1 = std::min<double>(r.y + r.h, clip.y1);
        return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0.0;
    };
    // a triangle cut to the clip, one edge of the box at a time; the area of what is left
    auto triangleArea = [&](SDL_FPoint a, SDL_FPoint b, SDL_FPoint c) {
        std::vector<SDL_FPoint> poly = {a, b, c}, next;
        auto cut = [&](auto inside, auto cross) {
            next.clear();
            for (size_t i = 0; i < poly.size(); ++i) {
                SDL_FPoint p = poly[i], q = poly[(i + 1) % poly.size()];
                if (inside(p)) next.push_back(p);
                if (inside(p) != inside(q)) next.push_back(cross(p, q));
            }
            poly.swap(next);
        };
        auto along = [](SDL_FPoint p, SDL_FPoint q, double t) {
            return SDL_FPoint{static_cast<float>(p.x + (q.x - p.x) * t), static_cast<float>(p.y + (q.y - p.y) * t)};
        };
        for (int side = 0; side < 4 && !poly.empty(); ++side) {
            const bool onX = side < 2;
            const double edge = side == 0 ? clip.x0 : side == 1 ? clip.x1 : side == 2 ? clip.y0 : clip.y1;
            const bool keepAbove = side == 0 || side == 2;
            auto v = [onX](SDL_FPoint p) { return onX ? p.x : p.y; };
            cut([&](SDL_FPoint p) { return keepAbove ? v(p) >= edge : v(p) <= edge; },
                [&](SDL_FPoint p, SDL_FPoint q) { return along(p, q, (edge - v(p)) / (v(q) - v(p))); });
        }
        double twice = 0;
        for (size_t i = 0; i < poly.size(); ++i) {
            SDL_FPoint p = poly[i], q = poly[(i + 1) % poly.size()];
            twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        }
        return std::abs(twice) / 2;
    };
    double px = 0;
    for (const DrawOp& op : log) {
        switch (op.kind) {
            case DrawOp::Kind::Clear:
                clip = {0, 0, w, h};
                px += w * h;
                break;
            case DrawOp::Kind::Clip:
                clip = op.clip ? Box{std::max<double>(op.clip->x, 0), std::max<double>(op.clip->y, 0),
                                     std::min<double>(op.clip->x + op.clip->w, w),
                                     std::min<double>(op.clip->y + op.clip->h, h)}
                               : Box{0, 0, w, h};
                break;
            case DrawOp::Kind::Fill:
            case DrawOp::Kind::Copy: px += rectArea(op.rect); break;
            case DrawOp::Kind::Shape: {
                auto vertex = [&](size_t k) {
                    size_t i = op.idx.empty() ? k : static_cast<size_t>(op.idx[k]);
                    return i < op.verts.size() ? op.verts[i].position : SDL_FPoint{0, 0};
                };
                size_t n = op.idx.empty() ? op.verts.size() : op.idx.size();
                for (size_t k = 0; k + 2 < n; k += 3) px += triangleArea(vertex(k), vertex(k + 1), vertex(k + 2));
                break;
            }
            case DrawOp::Kind::Lines:
                for (size_t i = 0; i + 1 < op.points.size(); ++i)
                    px += std::hypot(op.points[i + 1].x - op.points[i].x, op.points[i + 1].y - op.points[i].y);
                break;
        }
    }
    return px;
}

}  // namespace app
