#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/clip.h"
#include "runtime/loop.h"
#include "runtime/stage.h"

namespace rt {

// What one layout document may hold. A document past any of these is refused whole, before
// anything of it is built or added.
struct LayoutLimits {
    static constexpr size_t kBytes = 16u << 20;
    static constexpr int kJsonDepth = 128;         // arrays and objects inside each other
    static constexpr int kNesting = 64;            // symbols inside symbols, in place or by name
    static constexpr size_t kSymbols = 10000;      // in one document
    static constexpr size_t kChildren = 10000;     // placed by one symbol
    static constexpr size_t kPlacements = 100000;  // in one document
    static constexpr int kFrames = 10000;          // of one symbol
    static constexpr size_t kFrameWork = 200000;   // frames of every symbol and look span together
    static constexpr size_t kSpans = 256;          // ranges in one span text
    static constexpr size_t kText = 4096;          // bytes of one name, caption, text or path
};

// Symbols read from layout data (JSON).
class Library {
public:
    // Adds the symbols of a JSON document, all or none: throws std::runtime_error with a
    // message on bad data or data past LayoutLimits.
    void loadText(const std::string& json, const std::string& origin = "layout");
    void loadFile(const std::string& path);
    std::shared_ptr<const Symbol> get(const std::string& name) const;
    // Takes every symbol of another library (replacing ones of the same name).
    void adopt(const Library& other);
    bool has(const std::string& name) const { return syms_.count(name) > 0; }
    const std::map<std::string, std::shared_ptr<Symbol>>& all() const { return syms_; }

private:
    std::map<std::string, std::shared_ptr<Symbol>> syms_;
};

// Behaviour classes by symbol name.
class Registry {
public:
    using Factory = std::function<std::shared_ptr<DisplayObject>()>;
    void add(const std::string& name, Factory f) { f_[name] = std::move(f); }
    template <class T>
    void add(const std::string& name) {
        add(name, [] { return std::make_shared<T>(); });
    }
    void remove(const std::string& name) { f_.erase(name); }
    bool has(const std::string& name) const { return f_.count(name) > 0; }
    const Factory* get(const std::string& name) const {
        auto it = f_.find(name);
        return it == f_.end() ? nullptr : &it->second;
    }

private:
    std::unordered_map<std::string, Factory> f_;
};

// One runtime: loop, stage, symbols and classes. The newest one constructed is current.
class Runtime {
public:
    explicit Runtime(int fps = 30, double stageW = 1180, double stageH = 680);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static Runtime* currentOrNull();

    Loop loop;
    Stage stage;
    Library library;
    Registry registry;

    // Makes an instance of a symbol (with its class if one is registered): frame 1 built,
    // onCreate and frame-1 steps run. nullptr when neither symbol nor class exists.
    ObjPtr make(const std::string& name, const std::string& instanceName = {});
    template <class T>
    std::shared_ptr<T> make(const std::string& name) {
        return std::dynamic_pointer_cast<T>(make(name));
    }
    // Built but not activated (timeline children use this).
    ObjPtr build(const std::string& name, const std::string& instanceName);
    ObjPtr build(const std::shared_ptr<const Symbol>& sym, const std::string& instanceName);

    // Faults in our own data or code paths: the handler decides (tests fail, the game logs).
    std::function<void(const std::string&)> onFault;
    void fault(const std::string& msg);

private:
    ObjPtr construct(const std::string& cls, const std::shared_ptr<const Symbol>& sym, const std::string& inst);
    Runtime* prev_;
    std::vector<const Symbol*> building_;  // symbols whose first frame is being built
};

}  // namespace rt
