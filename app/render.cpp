#include "app/render.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/draw_log.h"
#include "app/ink.h"
#include "runtime/clip.h"

namespace app {

namespace {

constexpr uint8_t kBackground = 0x30;
constexpr uint32_t kMissingImage = 0xa040a0;

SDL_Color colour(uint32_t rgb, double a) {
    a = std::clamp(a, 0.0, 1.0);
    return {static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb),
            static_cast<Uint8>(std::lround(a * 255))};
}

bool finiteMatrix(const rt::Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

// No rotation or flip: boxes stay boxes, so the cheap rect calls do.
bool axisAligned(const rt::Matrix& m) { return std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9 && m.a > 0 && m.d > 0; }

SDL_FRect stageRect(const rt::Rect& r, const rt::Matrix& m) {
    return {static_cast<float>(m.a * r.x + m.tx), static_cast<float>(m.d * r.y + m.ty), static_cast<float>(m.a * r.w),
            static_cast<float>(m.d * r.h)};
}

// Stage values can be far outside an int (scales multiply down the tree): clamp before the cast;
// NaN gives lo.
int toInt(double v, int lo, int hi) {
    if (!(v > lo)) return lo;
    if (!(v < hi)) return hi;
    return static_cast<int>(v);
}

int fontPixels(double size) { return toInt(std::round(size), 4, 160); }

// SDL_image, loaded on the first image look: most runs show no picture, and its decoders'
// libraries would slow every start. Kept until the process ends.
struct ImageLibrary {
    decltype(&::IMG_Load) load = nullptr;
    std::string problem;  // why it is missing
};

const ImageLibrary& imageLibrary() {
    static const ImageLibrary lib = [] {
        constexpr const char* kName = "libSDL2_image-2.0.so.0";
        ImageLibrary l;
        void* h = ::dlopen(kName, RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            const char* e = ::dlerror();
            l.problem = e ? e : std::string(kName) + ": cannot be loaded";
            return l;
        }
        l.load = reinterpret_cast<decltype(l.load)>(::dlsym(h, "IMG_Load"));
        if (!l.load) l.problem = std::string(kName) + ": not SDL_image";
        return l;
    }();
    return lib;
}

// Bytes of the first `chars` characters of UTF-8 text (a stray byte counts as one).
size_t bytesOf(const std::string& s, int chars) {
    size_t i = 0;
    for (int n = 0; n < chars && i < s.size(); ++n) do
            ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80);
    return i;
}

// How many characters from `from` on fit within px, as TTF measures them (over newlines too):
// measured on a part that grows until something does not fit, never on the whole rest.
int charsFitting(TTF_Font* f, const std::string& s, size_t from, int px, size_t& chunk) {
    for (;;) {
        const size_t len = std::min(s.size() - from, chunk);
        int extent = 0, count = 0;
        if (TTF_MeasureUTF8(f, s.substr(from, len).c_str(), px, &extent, &count) != 0) return 1;
        if (from + len == s.size() || bytesOf(s.substr(from, len), count) < len) return count;
        chunk *= 2;  // all of it fits and the text goes on
    }
}

// The part of `s` that its first `lines` lines show. Wrapped at `wrap` pixels, it is the text
// up to where wrapping ends that line (as TTF wraps: after the last space, tab or newline
// among the characters that fit, else where the width runs out), so TTF wraps the part into
// the very same lines; it measures only what those lines hold, while TTF measures from each
// line's start to the text's end. Without wrap, each line is cut at `width` pixels.
std::string shownPart(TTF_Font* f, const std::string& s, int wrap, int width, int lines) {
    size_t chunk = 256, pos = 0;
    if (wrap > 0) {
        for (int n = 0; n < lines && pos < s.size(); ++n) {
            const int fit = std::max(1, charsFitting(f, s, pos, wrap, chunk));
            size_t at = pos, afterDelimiter = std::string::npos;
            for (int count = 0; at < s.size();) {
                const char c = s[at];
                at += bytesOf(s.substr(at, 4), 1);
                ++count;
                if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                    afterDelimiter = at;
                    if (c == '\n' || c == '\r') break;
                }
                if (count == fit) break;
            }
            if (at < s.size() && afterDelimiter != std::string::npos) at = afterDelimiter;
            pos = at;
        }
        return s.substr(0, pos);
    }
    std::string out;
    for (int n = 0; n < lines && pos <= s.size(); ++n) {
        const size_t end = std::min(s.find('\n', pos), s.size());
        const std::string line = s.substr(pos, end - pos);
        int extent = 0, count = 0;
        if (TTF_MeasureUTF8(f, line.c_str(), width, &extent, &count) != 0) count = static_cast<int>(line.size());
        if (n > 0) out += '\n';
        out += line.substr(0, bytesOf(line, count));
        pos = end + 1;
    }
    return out;
}

// True when the text wraps to more than one line at that width (0: at its line breaks only).
bool severalLines(TTF_Font* f, const std::string& s, Uint32 wrap) {
    if (s.find_first_of("\r\n") != std::string::npos) return true;
    int w = 0, h = 0;
    return wrap > 0 && TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0 && static_cast<Uint32>(w) > wrap;
}

// The columns of a block of several centred lines that its ink covers, with as much room cut
// on either side so the lines stay centred where the block is (SDL_ttf makes such a block as
// wide as the wrap). The whole block when nothing can be cut.
SDL_Rect inkColumns(SDL_Surface* wide) {
    SDL_Rect all{0, 0, wide->w, wide->h};
    if (wide->format->BytesPerPixel != 4 || !wide->format->Amask || SDL_LockSurface(wide) != 0) return all;
    const Uint32 amask = wide->format->Amask;
    int x0 = wide->w, x1 = -1;
    for (int y = 0; y < wide->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(wide->pixels) + y * wide->pitch);
        // only columns outside what the rows so far have inked can move the edges
        for (int x = 0; x < x0; ++x)
            if (row[x] & amask) {
                x0 = x;
                break;
            }
        for (int x = wide->w - 1; x > x1; --x)
            if (row[x] & amask) {
                x1 = x;
                break;
            }
    }
    SDL_UnlockSurface(wide);
    if (x1 < x0) return all;
    const int margin = std::max(0, std::min(x0, wide->w - 1 - x1) - 1);
    return {margin, 0, wide->w - 2 * margin, wide->h};
}

}  // namespace

size_t Renderer::TextKeyHash::operator()(const TextKey& k) const {
    size_t h = std::hash<std::string>()(k.text);
    h ^= (static_cast<size_t>(k.size) * 0x9e3779b97f4a7c15ull) + (h << 6) + (h >> 2);
    h ^= (static_cast<size_t>(k.color) * 0xc2b2ae3d27d4eb4full) + (h << 6) + (h >> 2);
    h ^= static_cast<size_t>(k.wrap) + (h << 6) + (h >> 2);
    h ^= static_cast<size_t>(k.centred) + (h << 6) + (h >> 2);
    h ^= static_cast<size_t>(k.lines) + (h << 6) + (h >> 2);
    return h;
}

Renderer::Renderer(SDL_Renderer* r, std::string fontPath, std::string assetDir, Captions captions)
    : r_(r), captions_(captions), fontPath_(std::move(fontPath)), assetDir_(std::move(assetDir)) {
    SDL_RendererInfo info;
    // smooth scaling where it is cheap; the software renderer blits unscaled textures
    // much faster with nearest
    smooth_ = SDL_GetRendererInfo(r_, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
    ttfInit_ = TTF_Init() == 0;
    if (!ttfInit_) fontProblem_ = std::string("text off: ") + TTF_GetError();
}

Renderer::~Renderer() {
    if (r_) SDL_RenderFlush(r_);
    for (auto& e : lru_)
        if (e.t.tex) SDL_DestroyTexture(e.t.tex);
    for (auto& [k, t] : images_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfInit_) TTF_Quit();
}

std::string Renderer::captionOf(const rt::DisplayObject& o, Captions captions) {
    const rt::Look& l = o.look();
    if (captions == Captions::Player) return l.caption;
    std::string diag;
    bool isText = dynamic_cast<const rt::TextField*>(&o) != nullptr;
    if (!isText && !o.name().empty() && (l.shape != rt::Look::Shape::None || l.hitArea())) diag = o.name();
    if (auto* c = dynamic_cast<const rt::Clip*>(&o); c && c->totalFrames() > 1) {
        std::string st = c->stateText();
        if (!st.empty()) diag += (diag.empty() ? "[" : " [") + st + "]";
    }
    if (l.caption.empty() || diag.empty()) return l.caption + diag;
    return l.caption + " \u00b7 " + diag;
}

std::string Renderer::imagePath(const std::string& assetDir, const std::string& image) {
    if (image.empty() || image.size() > 512 || image.front() == '/') return {};
    size_t start = 0;
    while (start <= image.size()) {
        size_t end = image.find('/', start);
        if (end == std::string::npos) end = image.size();
        std::string part = image.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return {};
        start = end + 1;
    }
    for (unsigned char c : image)
        if (c < 0x20 || c == '\\' || c == ':' || c == 0x7f) return {};
    return assetDir + "/" + image;
}

TTF_Font* Renderer::font(int px) {
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    if (ttfInit_) {
        // the file is read once and each size opened from memory: opened from the file, every
        // size parses it anew through small seeks and reads
        if (!fontRead_) {
            fontRead_ = true;
            std::ifstream in(fontPath_, std::ios::binary);
            fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (!in.good() && !in.eof()) fontData_.clear();
        }
        SDL_RWops* rw =
            fontData_.empty() ? nullptr : SDL_RWFromConstMem(fontData_.data(), static_cast<int>(fontData_.size()));
        if (rw) f = TTF_OpenFontRW(rw, 1, px);
        else SDL_SetError("cannot read the file");
        if (!f && fontProblem_.empty()) {
            fontProblem_ = "font " + fontPath_ + ": " + TTF_GetError();
            std::fprintf(stderr, "%s\n", fontProblem_.c_str());
        }
    }
    fonts_[px] = f;  // a failure is remembered too
    return f;
}

const Renderer::Tex* Renderer::text(const std::string& s, int px, uint32_t color, int wrap, bool centred, int lines,
                                    int width) {
    TextKey key{s, px, color & 0xffffff, wrap, centred, lines, width};
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->t.tex ? &it->second->t : nullptr;
    }
    Tex t;
    if (TTF_Font* f = font(px)) {
        ++textRenders_;
        SDL_Color c = colour(color, 1);
        const std::string shown = lines > 0 ? shownPart(f, s, wrap, width, lines) : s;
        Uint32 wrapPx = static_cast<Uint32>(std::max(wrap, 0));
        // a caption that takes several lines is drawn once, centred line by line, and cut to
        // its ink
        const bool lined = centred && severalLines(f, shown, wrapPx);
        TTF_SetFontWrappedAlign(f, lined ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_LEFT);
        SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, shown.c_str(), c, wrapPx);
        TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_LEFT);
        if (surf) {
            SDL_Rect part{0, 0, surf->w, surf->h};
            if (lined) part = inkColumns(surf);
            // the cut is a view of the block's own pixels (left wide when it cannot be made)
            SDL_Surface* cut = nullptr;
            if (part.w != surf->w)
                cut = SDL_CreateRGBSurfaceWithFormatFrom(static_cast<Uint8*>(surf->pixels) + part.x * 4, part.w, part.h,
                                                         32, surf->pitch, surf->format->format);
            SDL_Surface* from = cut ? cut : surf;
            t.tex = SDL_CreateTextureFromSurface(r_, from);
            t.w = from->w;
            t.h = from->h;
            if (cut) SDL_FreeSurface(cut);
            SDL_FreeSurface(surf);
            if (t.tex) {
                SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
                if (smooth_) SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
            }
        }
    }
    lru_.push_front({key, t});
    texts_[key] = lru_.begin();
    textPixels_ += static_cast<size_t>(t.w) * static_cast<size_t>(t.h);
    while (lru_.size() > 1 && (lru_.size() > kTextCacheEntries || textPixels_ > kTextCachePixels)) {
        TextEntry& old = lru_.back();
        textPixels_ -= static_cast<size_t>(old.t.w) * static_cast<size_t>(old.t.h);
        if (old.t.tex) SDL_DestroyTexture(old.t.tex);
        texts_.erase(old.key);
        lru_.pop_back();
    }
    return lru_.front().t.tex ? &lru_.front().t : nullptr;
}

const Renderer::Tex* Renderer::image(const std::string& name) {
    auto it = images_.find(name);
    if (it != images_.end()) return it->second.tex ? &it->second : nullptr;
    Tex t;
    std::string path = imagePath(assetDir_, name);
    if (path.empty()) {
        std::fprintf(stderr, "image refused: %s\n", name.substr(0, 200).c_str());
    } else if (const ImageLibrary& lib = imageLibrary(); !lib.load) {
        std::fprintf(stderr, "image %s: %s\n", path.c_str(), lib.problem.c_str());
    } else if (SDL_Surface* s = lib.load(path.c_str())) {
        t.tex = SDL_CreateTextureFromSurface(r_, s);
        t.w = s->w;
        t.h = s->h;
        SDL_FreeSurface(s);
        if (t.tex) {
            SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
            if (smooth_) SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
        }
    } else {
        std::fprintf(stderr, "image %s: %s\n", path.c_str(), IMG_GetError());
    }
    auto& slot = images_[name];
    slot = t;
    return slot.tex ? &slot : nullptr;
}

void Renderer::note(DrawOp op) {
    if (log_) log_->push_back(std::move(op));
}

void Renderer::draw(const rt::Stage& stage) {
    viewW_ = stage.width();
    viewH_ = stage.height();
    clip_.reset();
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, kBackground, kBackground, kBackground, 255);
    SDL_RenderClear(r_);
    if (log_) note({.kind = DrawOp::Kind::Clear, .color = {kBackground, kBackground, kBackground, 255}});
    if (!stage.root()) return;
    // what is being dragged is drawn above everything else, where its place in the tree puts it
    skip_ = stage.dragging();
    drawObject(*stage.root(), rt::Matrix{}, 1.0);
    if (const rt::DisplayObject* dragged = skip_) {
        skip_ = nullptr;
        drawAbove(*dragged, *stage.root());
    }
}

// Drawn last, as the tree would draw it: with its parents' places, opacity and masks, and
// nothing of it when a parent is hidden or it is not on the stage.
void Renderer::drawAbove(const rt::DisplayObject& o, const rt::DisplayObject& root) {
    std::vector<const rt::DisplayObject*> up;
    for (const rt::DisplayObject* p = o.parent(); p; p = p->parent()) up.push_back(p);
    if (up.empty() || up.back() != &root) return;
    rt::Matrix m;
    double a = 1;
    std::optional<rt::Rect> outer = clip_;
    bool shown = true;
    for (auto it = up.rbegin(); it != up.rend() && shown; ++it) {
        const rt::DisplayObject& p = **it;
        a *= std::clamp(p.alpha(), 0.0, 1.0);
        m = m * p.localMatrix();
        shown = p.visible() && finiteMatrix(m) && (!p.mask() || narrowClip(*p.mask(), m));
    }
    if (shown) drawObject(o, m, a);
    setClip(outer);
}

// Narrows the clip to a mask at m (a turned mask clips to its bounding box); false when nothing
// is left to draw in.
bool Renderer::narrowClip(const rt::Rect& mask, const rt::Matrix& m) {
    rt::Rect mb = m.applyBox(mask);
    double x0 = std::floor(mb.x), y0 = std::floor(mb.y);
    double x1 = std::ceil(mb.x + mb.w), y1 = std::ceil(mb.y + mb.h);
    if (clip_) {
        x0 = std::max(x0, clip_->x);
        y0 = std::max(y0, clip_->y);
        x1 = std::min(x1, clip_->x + clip_->w);
        y1 = std::min(y1, clip_->y + clip_->h);
    }
    x0 = std::max(x0, -1.0);
    y0 = std::max(y0, -1.0);
    x1 = std::min(x1, viewW_ + 1);
    y1 = std::min(y1, viewH_ + 1);
    if (!(x1 > x0 && y1 > y0)) return false;
    setClip(rt::Rect{x0, y0, x1 - x0, y1 - y0});
    return true;
}

void Renderer::setClip(const std::optional<rt::Rect>& c) {
    clip_ = c;
    if (c) {
        SDL_Rect cr{static_cast<int>(c->x), static_cast<int>(c->y), static_cast<int>(c->w), static_cast<int>(c->h)};
        SDL_RenderSetClipRect(r_, &cr);
        if (log_) note({.kind = DrawOp::Kind::Clip, .clip = cr});
    } else {
        SDL_RenderSetClipRect(r_, nullptr);
        if (log_) note({.kind = DrawOp::Kind::Clip});
    }
}

void Renderer::drawObject(const rt::DisplayObject& o, const rt::Matrix& parent, double parentAlpha) {
    if (!o.visible() || &o == skip_) return;
    double a = parentAlpha * std::clamp(o.alpha(), 0.0, 1.0);
    if (!(a > 1.0 / 512)) return;
    rt::Matrix m = parent * o.localMatrix();
    if (!finiteMatrix(m)) return;
    std::optional<rt::Rect> outer = clip_;
    if (o.mask() && !narrowClip(*o.mask(), m)) return;
    drawLook(o, m, a);
    for (const auto& c : o.children())
        if (c) drawObject(*c, m, a);
    if (o.mask()) setClip(outer);
}

bool Renderer::visibleOnStage(const rt::Rect& box, const rt::Matrix& m, double margin) const {
    rt::Rect b = m.applyBox(box);
    return b.x - margin < viewW_ && b.y - margin < viewH_ && b.x + b.w + margin > 0 && b.y + b.h + margin > 0;
}

void Renderer::shapePoints(rt::Look::Shape shape, const rt::Rect& box, const rt::Matrix& m) {
    pts_.clear();
    if (shape == rt::Look::Shape::Ellipse) {
        rt::Rect sb = m.applyBox(box);
        double perimeter = M_PI * (sb.w + sb.h) / 2;
        int n = toInt(perimeter / 6, 16, 96);
        double cx = box.x + box.w / 2, cy = box.y + box.h / 2;
        for (int i = 0; i < n; ++i) {
            double t = 2 * M_PI * i / n;
            pts_.push_back(m.apply({cx + std::cos(t) * box.w / 2, cy + std::sin(t) * box.h / 2}));
        }
    } else {
        pts_.push_back(m.apply({box.x, box.y}));
        pts_.push_back(m.apply({box.x + box.w, box.y}));
        pts_.push_back(m.apply({box.x + box.w, box.y + box.h}));
        pts_.push_back(m.apply({box.x, box.y + box.h}));
    }
}

// A convex polygon in pts_, as a fan.
void Renderer::fillPoints(uint32_t rgb, double a) {
    SDL_Color c = colour(rgb, a);
    if (c.a == 0 || pts_.size() < 3) return;
    verts_.clear();
    idx_.clear();
    for (auto& p : pts_) verts_.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {0, 0}});
    for (int i = 1; i + 1 < static_cast<int>(pts_.size()); ++i) {
        idx_.push_back(0);
        idx_.push_back(i);
        idx_.push_back(i + 1);
    }
    if (c.a == 255) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(r_, nullptr, verts_.data(), static_cast<int>(verts_.size()), idx_.data(),
                       static_cast<int>(idx_.size()));
    if (c.a == 255) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    if (log_) note({.kind = DrawOp::Kind::Shape, .blend = c.a != 255, .verts = verts_, .idx = idx_});
}

// The closed outline of the polygon in pts_, one pixel wide.
void Renderer::outlinePoints(uint32_t rgb, double a) {
    SDL_Color c = colour(rgb, a);
    if (c.a == 0 || pts_.size() < 2) return;
    line_.clear();
    for (auto& p : pts_) line_.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
    line_.push_back(line_.front());
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderDrawLinesF(r_, line_.data(), static_cast<int>(line_.size()));
    if (log_) note({.kind = DrawOp::Kind::Lines, .color = c, .points = line_});
}

// A band around the convex polygon in pts_, from offset d0 to d1 (stage units, scaled
// by sx/sy), its colour fading from a0 to a1; corners are rounded.
void Renderer::ring(double d0, double d1, uint32_t rgb, double a0, double a1, double sx, double sy) {
    size_t n = pts_.size();
    if (n < 3) return;
    double area = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto& p = pts_[i];
        const auto& q = pts_[(i + 1) % n];
        area += p.x * q.y - q.x * p.y;
    }
    if (std::abs(area) < 1e-9) return;
    double side = area > 0 ? 1 : -1;  // outward normal of edge (dx, dy) is side * (dy, -dx)
    auto normal = [&](size_t i) {
        const auto& p = pts_[i % n];
        const auto& q = pts_[(i + 1) % n];
        double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
        if (len < 1e-12) return rt::Point{0, 0};
        return rt::Point{side * dy / len, -side * dx / len};
    };
    SDL_Color c0 = colour(rgb, a0), c1 = colour(rgb, a1);
    verts_.clear();
    idx_.clear();
    for (size_t i = 0; i < n; ++i) {
        rt::Point np = normal(i + n - 1), nn = normal(i);
        double from = std::atan2(np.y, np.x);
        double sweep = std::atan2(np.x * nn.y - np.y * nn.x, np.x * nn.x + np.y * nn.y);
        int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (M_PI / 8))));
        const auto& v = pts_[i];
        for (int k = 0; k <= steps; ++k) {
            double t = from + sweep * k / steps;
            double ux = std::cos(t) * sx, uy = std::sin(t) * sy;
            verts_.push_back({{static_cast<float>(v.x + ux * d0), static_cast<float>(v.y + uy * d0)}, c0, {0, 0}});
            verts_.push_back({{static_cast<float>(v.x + ux * d1), static_cast<float>(v.y + uy * d1)}, c1, {0, 0}});
        }
    }
    int pairs = static_cast<int>(verts_.size() / 2);
    for (int i = 0; i < pairs; ++i) {
        int j = (i + 1) % pairs;
        int a = 2 * i, b = 2 * i + 1, cc = 2 * j, d = 2 * j + 1;
        idx_.insert(idx_.end(), {a, b, d, a, d, cc});
    }
    SDL_RenderGeometry(r_, nullptr, verts_.data(), static_cast<int>(verts_.size()), idx_.data(),
                       static_cast<int>(idx_.size()));
    if (log_) note({.kind = DrawOp::Kind::Shape, .verts = verts_, .idx = idx_});
}

void Renderer::fillBox(const rt::Rect& box, rt::Look::Shape shape, const rt::Matrix& m, uint32_t rgb, double a) {
    if (shape == rt::Look::Shape::Rect && axisAligned(m)) {
        SDL_Color c = colour(rgb, a);
        if (c.a == 0) return;
        SDL_FRect fr = stageRect(box, m);
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
        // opaque fills skip blending: several times cheaper on a software renderer
        if (c.a == 255) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(r_, &fr);
        if (c.a == 255) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        if (log_) note({.kind = DrawOp::Kind::Fill, .color = c, .blend = c.a != 255, .rect = fr});
        return;
    }
    shapePoints(shape, box, m);
    fillPoints(rgb, a);
}

void Renderer::drawGlows(const rt::DisplayObject& o, const rt::Matrix& m, double a) {
    const rt::Look& l = o.look();
    rt::Rect box = l.box;
    rt::Look::Shape shape = l.shape == rt::Look::Shape::Ellipse ? l.shape : rt::Look::Shape::Rect;
    if (box.empty()) {
        box = o.localBounds();
        shape = rt::Look::Shape::Rect;
    }
    if (box.empty()) return;
    for (const rt::Glow& g : o.filters()) {
        double bx = std::clamp(g.blurX, 0.0, 255.0), by = std::clamp(g.blurY, 0.0, 255.0);
        double edge = std::clamp(g.alpha * std::max(g.strength, 0.0) * 0.45, 0.0, 1.0) * a;
        if (edge <= 0 || (bx <= 0 && by <= 0)) continue;
        if (!visibleOnStage(box, m, std::max(bx, by))) continue;
        shapePoints(shape, box, m);
        // a soft falloff: steep near the shape, long faint tail
        ring(0, 0.35, g.color, edge, edge * 0.4, bx, by);
        ring(0.35, 1, g.color, edge * 0.4, 0, bx, by);
    }
}

void Renderer::drawTexture(const Tex& t, const rt::Rect& dst, const rt::Matrix& m, double a) {
    Uint8 alpha = colour(0, a).a;
    if (alpha == 0) return;
    if (axisAligned(m)) {
        SDL_FRect fr = stageRect(dst, m);
        SDL_SetTextureAlphaMod(t.tex, alpha);
        SDL_RenderCopyF(r_, t.tex, nullptr, &fr);
        if (log_) note({.kind = DrawOp::Kind::Copy, .color = {255, 255, 255, alpha}, .rect = fr, .texture = t.tex});
        return;
    }
    SDL_Color c{255, 255, 255, alpha};
    rt::Point p[4] = {m.apply({dst.x, dst.y}), m.apply({dst.x + dst.w, dst.y}), m.apply({dst.x + dst.w, dst.y + dst.h}),
                      m.apply({dst.x, dst.y + dst.h})};
    SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{static_cast<float>(p[i].x), static_cast<float>(p[i].y)}, c, uv[i]};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureAlphaMod(t.tex, 255);
    SDL_RenderGeometry(r_, t.tex, v, 4, idx, 6);
    if (log_) note({.kind = DrawOp::Kind::Shape, .texture = t.tex, .verts = {v, v + 4}, .idx = {idx, idx + 6}});
}

void Renderer::drawText(const std::string& s, double size, uint32_t color, const rt::Rect& box, bool centred,
                        bool plate, const rt::Matrix& m, double a, bool fitBox) {
    // A caption on a clip drawn larger than its own size (a zoomed picture, a large window) is
    // rendered at a power of two of that scale, so it stays sharp and a zoom renders it again
    // only a few times on its way.
    double q = 1;
    for (double scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c)); q < scale && q < 16;) q *= 2;
    int px = fontPixels(size * q);
    int wrap = box.empty() ? 0 : std::max(toInt(box.w * q, 0, 1 << 16) - 4, px * 2);
    if (centred && wrap > 0) {
        // The caption is drawn centred on its box, its lines no wider than the wrap, each line
        // holding a character at least: one wholly off the stage is not rendered at all (a
        // zoomed picture has most of its captions off the stage).
        TTF_Font* f = font(px);
        if (!f) return;
        double chars = 1;
        for (unsigned char ch : s) chars += (ch & 0xc0) != 0x80;
        const double w = (wrap + 2.0 * px) / q, h = chars * std::max(TTF_FontLineSkip(f), TTF_FontHeight(f)) / q;
        if (!visibleOnStage({box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h}, m, 2)) return;
    }
    int lines = 0, width = 0;
    if (fitBox) {
        // the lines that start inside the box (without one, inside the stage)
        TTF_Font* f = font(px);
        double skip = f ? std::max(1, TTF_FontLineSkip(f)) : px;
        lines = toInt(std::ceil((box.empty() ? viewH_ : box.h) * q / skip), 1, 1 << 16);
        width = toInt((box.empty() ? viewW_ : box.w) * q, 1, 1 << 16);
    }
    const Tex* t = text(s, px, color, wrap, centred, lines, width);
    if (!t) return;
    double w = t->w / q, h = t->h / q, k = 1;
    if (centred && box.w > 0 && w > box.w) k = std::max(box.w / w, 0.4);
    double x = box.x, y = box.y;
    if (centred) {
        x += (box.w - w * k) / 2;
        y += (box.h - h * k) / 2;
    }
    rt::Rect dst{x, y, w * k, h * k};
    if (!visibleOnStage(dst, m, 2)) return;
    // a caption on a look without a fill stands on a plate that its ink stands out against
    if (plate)
        fillBox({dst.x - 3, dst.y - 1, dst.w + 6, dst.h + 2}, rt::Look::Shape::Rect, m, ink::plateFor(color),
                ink::kPlateAlpha * a);
    drawTexture(*t, dst, m, a);
}

void Renderer::drawLook(const rt::DisplayObject& o, const rt::Matrix& m, double a) {
    const rt::Look& l = o.look();
    const rt::Rect& box = l.box;
    if (!o.filters().empty()) drawGlows(o, m, a);

    bool transparent = l.shape == rt::Look::Shape::None;
    if (!l.image.empty()) {
        if (const Tex* t = image(l.image)) {
            rt::Rect dst = box.empty() ? rt::Rect{0, 0, double(t->w), double(t->h)} : box;
            if (visibleOnStage(dst, m, 0)) drawTexture(*t, dst, m, a);
        } else {
            // missing picture: its shape, or a plain box, so it still shows
            rt::Rect b = box.empty() ? rt::Rect{0, 0, 48, 48} : box;
            if (visibleOnStage(b, m, 0))
                fillBox(b, transparent ? rt::Look::Shape::Rect : l.shape, m, transparent ? kMissingImage : l.fill,
                        transparent ? 0.6 * a : l.fillAlpha * a);
            transparent = false;
        }
    } else if (!transparent && !box.empty() && visibleOnStage(box, m, 0)) {
        fillBox(box, l.shape, m, l.fill, l.fillAlpha * a);
    }

    if (l.outline && !box.empty() && visibleOnStage(box, m, 2)) {
        shapePoints(l.shape == rt::Look::Shape::Ellipse ? l.shape : rt::Look::Shape::Rect, box, m);
        outlinePoints(l.line, a);
    }

    if (auto* tf = dynamic_cast<const rt::TextField*>(&o)) {
        if (!tf->text().empty()) drawText(tf->text(), tf->size(), tf->color(), box, false, false, m, a, true);
        if (!l.caption.empty() && !box.empty())
            drawText(l.caption, l.textSize, l.textColor, box, true, transparent, m, a);
        return;
    }
    if (box.empty()) return;
    std::string cap = captionOf(o, captions_);
    if (cap.empty() && !l.image.empty() && !image(l.image)) cap = l.image;
    if (!cap.empty()) drawText(cap, l.textSize, l.textColor, box, true, transparent, m, a);
}

}  // namespace app
