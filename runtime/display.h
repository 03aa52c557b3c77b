#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "runtime/geom.h"
#include "runtime/listeners.h"
#include "runtime/loop.h"
#include "runtime/ranges.h"
#include "runtime/scope.h"

namespace rt {

// Colours are 0xRRGGBB.
struct Glow {
    uint32_t color = 0xffffff;
    double alpha = 1, blurX = 6, blurY = 6, strength = 2;
    int quality = 1;
    bool operator==(const Glow&) const = default;
};

// A placeholder picture: a shape with a caption, or an image file. The box is in local
// coordinates; an empty shape with a box is an invisible hit area.
struct Look {
    enum class Shape { None, Rect, Ellipse };
    Shape shape = Shape::None;
    Rect box;
    uint32_t fill = 0x808080;
    uint32_t line = 0x000000;
    double fillAlpha = 1;
    bool outline = false;  // draw the box outline (hotspots)
    std::string caption;
    double textSize = 16;
    uint32_t textColor = 0x000000;
    std::string image;
    bool hitArea() const { return !box.empty(); }
};

enum class Ev { Down, Up, Click, Move, Over, Out };
const char* evName(Ev e);

class DisplayObject;
class Clip;
class TextField;
using ObjPtr = std::shared_ptr<DisplayObject>;

struct Event {
    Ev type;
    DisplayObject* target = nullptr;
    DisplayObject* currentTarget = nullptr;
    Point stage;
    bool stopped = false;
    void stopPropagation() { stopped = true; }
};
using Handler = std::function<void(Event&)>;

// Bumped by every change that alters what is drawn.
uint64_t displayVersion();
void touchDisplay();
// Changes with every change that can alter what hit testing finds: what is drawn and which
// objects take the pointer.
uint64_t hitVersion();

// Numbers set on an object are held within Ranges; one that is not a number changes nothing.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n);
    DisplayObject* parent() const { return parent_; }
    std::string path() const;  // dotted names from the top

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return sx_; }
    double scaleY() const { return sy_; }
    double rotation() const { return rot_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(double v);
    void setY(double v);
    void setPos(double x, double y) {
        setX(x);
        setY(y);
    }
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v) {
        setScaleX(v);
        setScaleY(v);
    }
    void setRotation(double v);
    void setAlpha(double v);
    void setVisible(bool v);
    double prop(Prop p) const;
    void setProp(Prop p, double v);

    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v);
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v);
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }

    const std::vector<Glow>& filters() const { return filters_; }
    void setFilters(std::vector<Glow> f);

    const Look& look() const { return look_; }
    void setLook(Look l);

    // A rectangle in local coordinates outside which nothing of this object or its
    // children is drawn or hit.
    const std::optional<Rect>& mask() const { return mask_; }
    void setMask(std::optional<Rect> r);

    // Children, bottom first.
    const std::vector<ObjPtr>& children() const { return children_; }
    // Changes whenever the children change: one added, removed or moved, or renamed. Never the
    // same for two objects, so what was found among one object's children can be kept while
    // its stamp stays.
    uint64_t childrenStamp() const { return childrenStamp_; }
    // Adding a child of another parent moves it here; adding one of this object's own moves it
    // among its siblings (addChild raises it to the top) and it stays on the stage meanwhile.
    void addChild(ObjPtr c);
    void addChildAt(ObjPtr c, size_t index);
    void removeChild(const DisplayObject* c);
    // Removes every child in the set, in one pass.
    void removeChildren(const std::unordered_set<const DisplayObject*>& gone);
    void removeFromParent();
    bool contains(const DisplayObject* o) const;
    size_t indexOf(const DisplayObject* c) const;
    // First direct child of that name, or nullptr.
    ObjPtr find(const std::string& name) const;
    // First descendant of that name (depth first), or nullptr.
    ObjPtr findDeep(const std::string& name) const;
    // The children named prefix + N for N in 0..hi as std::to_string writes it (no leading
    // zero), by N: each the first of its name, as find() gives it; nullptr where there is none.
    std::vector<DisplayObject*> numberedChildren(const std::string& prefix, int hi) const;

    // True when this object and every ancestor is visible.
    bool shown() const;
    bool onStage() const;
    Matrix localMatrix() const { return Matrix::of(x_, y_, sx_, sy_, rot_); }
    Matrix stageMatrix() const;
    // From this object's coordinates to an ancestor's (the stage's when it is none).
    Matrix matrixTo(const DisplayObject* ancestor) const;
    Point localToGlobal(Point p) const { return stageMatrix().apply(p); }
    Point globalToLocal(Point p) const { return stageMatrix().inverse().apply(p); }
    // A point in the parent's coordinates, in this object's own.
    Point parentToLocal(Point p) const {
        if (rot_ == 0 && sx_ != 0 && sy_ != 0) return {(p.x - x_) / sx_, (p.y - y_) / sy_};
        return localMatrix().inverse().apply(p);
    }
    // Bounds of the look and all children, in this object's coordinates / on the stage.
    Rect localBounds() const;
    Rect stageBounds() const;
    // Bounding-box touch: hidden objects still touch.
    bool hitTestObject(const DisplayObject& o) const;
    bool hitTestPoint(Point stagePt) const;

    // Listeners, identified by key: adding a key twice keeps one attachment (the rules of
    // runtime/listeners.h).
    void on(Ev e, const std::string& key, Handler h, Scope s = Scope::current());
    void off(Ev e, const std::string& key);
    bool hasListener(Ev e, const std::string& key) const;
    bool hasListeners(Ev e) const;
    size_t listenerCount(Ev e) const;
    // Runs this object's handlers for the event (no bubbling).
    void dispatchHere(Event& ev);

    // Drag: follows the pointer until stopped.
    void startDrag(bool lockCenter = false, const Rect* bounds = nullptr);
    void stopDrag();

    virtual const char* kind() const { return "object"; }
    // This object as a clip or a text field, or nullptr: a dynamic cast's answer without its
    // search, which building and walking the tree would ask for often.
    virtual Clip* asClip() { return nullptr; }
    virtual TextField* asText() { return nullptr; }
    // Text for captions / dumps.
    virtual std::string stateText() const { return {}; }

protected:
    std::string name_;
    DisplayObject* parent_ = nullptr;
    double x_ = 0, y_ = 0, sx_ = 1, sy_ = 1, rot_ = 0, alpha_ = 1;
    bool visible_ = true, mouseEnabled_ = true, mouseChildren_ = true, buttonMode_ = false;
    std::vector<Glow> filters_;
    Look look_;
    std::optional<Rect> mask_;
    std::vector<ObjPtr> children_;
    uint64_t childrenStamp_;
    void childrenChanged();
    Listeners<Ev, Handler> listeners_;
    friend class Clip;
};

class TextField : public DisplayObject {
public:
    const std::string& text() const { return text_; }
    // A text longer than a layout's (4096 bytes) is cut to it, at a character's start.
    void setText(std::string t);
    double size() const { return size_; }
    void setSize(double s);
    uint32_t color() const { return color_; }
    void setColor(uint32_t c) {
        color_ = c;
        touchDisplay();
    }
    const char* kind() const override { return "text"; }
    TextField* asText() override { return this; }
    std::string stateText() const override { return text_; }

private:
    std::string text_;
    double size_ = 24;
    uint32_t color_ = 0x000000;
};

}  // namespace rt
