#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/display.h"
#include "runtime/stage.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_FPoint;
typedef struct _TTF_Font TTF_Font;

#ifndef GAME_FONT_PATH
#define GAME_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif
#ifndef GAME_ASSET_DIR
#define GAME_ASSET_DIR "assets"
#endif

namespace app {

struct DrawOp;

// What the captions on looks say. A player sees each look's own caption, what the thing is
// and its state in words. Diagnostic captions (scripted play's shots, --debug-captions)
// add the instance name and a multi-frame clip's frame: "door, open · door1 [open]".
enum class Captions { Player, Diagnostic };

// Draws the display tree with SDL: looks as shapes with captions (or images), glows as
// halos, text fields as text. Text and images become textures once and are reused.
class Renderer {
public:
    explicit Renderer(SDL_Renderer* r, std::string fontPath = GAME_FONT_PATH, std::string assetDir = GAME_ASSET_DIR,
                      Captions captions = Captions::Player);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears to the background and draws the whole tree in the stage's coordinates
    // (the caller sets any scale to the output and presents). What the stage drags is drawn
    // last, above everything else, until its drag stops.
    void draw(const rt::Stage& stage);

    // The caption a look shows: for a player its own caption; diagnostic captions follow it
    // with the name of a named shape or hit area and a multi-frame clip's state in brackets.
    static std::string captionOf(const rt::DisplayObject& o, Captions captions);

    // An image path from layout data, resolved under the asset folder; empty when it
    // is not a plain relative path inside it.
    static std::string imagePath(const std::string& assetDir, const std::string& image);

    static constexpr size_t kTextCacheEntries = 512;
    static constexpr size_t kTextCachePixels = 4u << 20;
    size_t cachedTexts() const { return lru_.size(); }
    size_t cachedTextPixels() const { return textPixels_; }
    size_t textRenders() const { return textRenders_; }
    // While set, every drawing appends what it asks of SDL to `log` (see draw_log.h).
    void record(std::vector<DrawOp>* log) { log_ = log; }
    // Set when the font could not be opened (shapes are still drawn).
    const std::string& fontProblem() const { return fontProblem_; }

private:
    struct TextKey {
        std::string text;
        int size;
        uint32_t color;
        int wrap;
        bool centred;  // each line centred (captions), or all from the left (text fields)
        int lines;     // shown at most, 0 for all
        int width;     // with no wrap, where a shown line is cut
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        size_t operator()(const TextKey& k) const;
    };
    struct Tex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
    };
    struct TextEntry {
        TextKey key;
        Tex t;
    };

    void drawObject(const rt::DisplayObject& o, const rt::Matrix& parent, double parentAlpha);
    void drawAbove(const rt::DisplayObject& o, const rt::DisplayObject& root);
    bool narrowClip(const rt::Rect& mask, const rt::Matrix& m);
    void setClip(const std::optional<rt::Rect>& c);
    void drawLook(const rt::DisplayObject& o, const rt::Matrix& m, double a);
    void shapePoints(rt::Look::Shape shape, const rt::Rect& box, const rt::Matrix& m);
    void fillPoints(uint32_t rgb, double a);
    void outlinePoints(uint32_t rgb, double a);
    void ring(double d0, double d1, uint32_t rgb, double a0, double a1, double sx, double sy);
    void fillBox(const rt::Rect& box, rt::Look::Shape shape, const rt::Matrix& m, uint32_t rgb, double a);
    void drawGlows(const rt::DisplayObject& o, const rt::Matrix& m, double a);
    void drawTexture(const Tex& t, const rt::Rect& dst, const rt::Matrix& m, double a);
    // With fitBox, only what the box shows is rendered (a text field's long text costs no more
    // than what it shows).
    void drawText(const std::string& text, double size, uint32_t color, const rt::Rect& box, bool centred, bool plate,
                  const rt::Matrix& m, double a, bool fitBox = false);
    bool visibleOnStage(const rt::Rect& box, const rt::Matrix& m, double margin) const;
    TTF_Font* font(int px);
    const Tex* text(const std::string& s, int px, uint32_t color, int wrap, bool centred, int lines = 0, int width = 0);
    const Tex* image(const std::string& name);

    void note(DrawOp op);

    SDL_Renderer* r_;
    std::vector<DrawOp>* log_ = nullptr;
    Captions captions_;
    std::string fontPath_, assetDir_, fontProblem_;
    bool ttfInit_ = false, smooth_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::vector<char> fontData_;  // the font file, which every open size reads from
    bool fontRead_ = false;
    std::list<TextEntry> lru_;  // most recent first
    std::unordered_map<TextKey, std::list<TextEntry>::iterator, TextKeyHash> texts_;
    size_t textPixels_ = 0, textRenders_ = 0;
    std::map<std::string, Tex> images_;
    double viewW_ = 0, viewH_ = 0;
    std::optional<rt::Rect> clip_;             // the masks in force, in stage coordinates
    const rt::DisplayObject* skip_ = nullptr;  // drawn after the rest of the tree
    // scratch buffers reused between shapes
    std::vector<rt::Point> pts_;
    std::vector<SDL_FPoint> line_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> idx_;
};

// Decides when the window presents: at most once per displayed frame, and only when the tree
// changed since the frame last presented; a forced frame (exposed, resized) is presented at
// once. Input between two frames changes the tree; the next frame shows it.
class RedrawGate {
public:
    // `frame` is the loop's displayed-frame count now.
    bool due(int64_t frame) const { return forced_ || (rt::displayVersion() != shown_ && frame != shownFrame_); }
    void force() { forced_ = true; }
    // Call with the version read just before drawing and the frame it was drawn in.
    void drawn(uint64_t version, int64_t frame) {
        shown_ = version;
        shownFrame_ = frame;
        forced_ = false;
    }

private:
    uint64_t shown_ = 0;
    int64_t shownFrame_ = -1;
    bool forced_ = true;
};

}  // namespace app
