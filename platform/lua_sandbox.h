#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

struct lua_State;
struct lua_Debug;

namespace platform {

// A Lua function held by the host: a registry reference made by LuaArgs::takeFunction or
// LuaSandbox::refGlobal. Release it with LuaSandbox::unref.
struct LuaFunction {
    int ref = -1;
    bool operator==(const LuaFunction&) const = default;
};

// A value crossing between C++ and a script. Tables and other Lua values read as nil.
using LuaValue = std::variant<std::monostate, bool, std::int64_t, double, std::string, LuaFunction>;

// Thrown by a host function to raise a script error with exactly this message.
struct LuaError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class LuaSandbox;

// The arguments of one call from a script into a host function (0-based). The checked getters
// throw LuaError("bad argument #n to 'name' (... expected, got ...)"). A function argument is
// only reachable through takeFunction, which hands its reference to the caller.
class LuaArgs {
public:
    size_t size() const { return values_.size(); }
    const LuaValue& operator[](size_t i) const;  // nil past the end; functions read as nil
    bool isNil(size_t i) const;
    std::string string(size_t i) const;
    double number(size_t i) const;
    std::int64_t integer(size_t i) const;  // an integer, or a float with an integral value
    bool boolean(size_t i) const;
    LuaFunction takeFunction(size_t i);  // the caller owns the reference
    const std::string& name() const { return name_; }

private:
    friend class LuaSandbox;
    LuaArgs(LuaSandbox& box, lua_State* L, const std::string& name);
    [[noreturn]] void bad(size_t i, const char* expected) const;

    LuaSandbox& box_;
    lua_State* L_;
    const std::string& name_;
    std::vector<LuaValue> values_;
    std::vector<int> types_;
};

// One isolated Lua 5.4 state for downloaded scripts. Present: base (no dofile or loadfile;
// load takes source text only; print goes to the log; collectgarbage only counts; setmetatable
// refuses __gc, since finalizers run outside the budget), string (no dump), table, math (seeded
// the same every time) and utf8. No io, os, package, debug or coroutine.
//
// Memory is capped by the allocator. Work is paid from a budget counted in VM instructions;
// allocations, heavy library calls (long strings, big tables, patterns that could backtrack for
// too long, each comparison of a sort by the bytes it reads) and calls of host functions are
// charged to it too, and a wall-clock limit backs it up, also inside library calls. Each entry from C++ (load, callRef) gets a fresh budget, or, with budgetPerFrame, every
// entry until the next newFrame() draws on one. Running out cannot be caught by the script's
// pcall.
//
// Any error that reaches the host (runtime error, budget or memory exhausted, an exception
// from a host function) marks the sandbox failed: the message is kept, later calls do nothing
// and return false. No method throws. For one thread. Host functions may call back into the
// sandbox (nested calls share the running budget) but must not destroy it.
class LuaSandbox {
public:
    struct Limits {
        size_t memoryBytes = 16u << 20;
        std::int64_t instructions = 5'000'000;
        size_t maxStringBytes = 256u << 10;  // bounds the cost of one string operation
        // A backstop for VM operations whose cost grows with their operands (long string
        // comparisons, long vararg lists): the thread's CPU time per entry, checked with the budget.
        std::int64_t timeLimitMs = 1000;
        std::function<std::int64_t()> clockMs;  // monotonic milliseconds; the thread's CPU clock when empty
        // The budget (instructions and time spent in the script) spans entries up to newFrame().
        bool budgetPerFrame = false;
    };
    using Function = std::function<LuaValue(LuaArgs&)>;  // nil result: returns nothing
    using Log = std::function<void(const std::string&)>;

    explicit LuaSandbox(Limits limits);
    LuaSandbox() : LuaSandbox(Limits{}) {}
    ~LuaSandbox();
    LuaSandbox(const LuaSandbox&) = delete;
    LuaSandbox& operator=(const LuaSandbox&) = delete;

    // print() lines. Without a log they are dropped.
    void setLog(Log log);

    // Makes fn callable as table.name (a global name when table is empty). The table is made
    // when missing; false when the global exists and is not a table, or when failed.
    bool setFunction(const std::string& table, const std::string& name, Function fn);

    // Compiles source (text only) and runs it.
    bool load(const std::string& chunkName, const std::string& source, std::string* err = nullptr);

    // A reference to the global function name, or ref -1 when there is none.
    LuaFunction refGlobal(const std::string& name);

    // Calls a held function. An unknown reference is refused without failing the sandbox.
    bool callRef(LuaFunction fn, std::string* err = nullptr);
    bool callRef(LuaFunction fn, const std::vector<LuaValue>& args, std::vector<LuaValue>* results,
                 std::string* err = nullptr);
    void unref(LuaFunction fn);

    // With budgetPerFrame: a fresh budget for the entries that follow. Ignored during a call.
    void newFrame();

    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    size_t memoryUsed() const { return used_; }
    // References the host holds now (taken and not yet released).
    size_t heldReferences() const { return refs_.size(); }

private:
    friend class LuaArgs;
    struct Entry {
        std::string name;
        Function fn;
    };
    enum class Stop { None, Budget, Memory, Failed };
    enum class Refusal { None, Memory, String };

    static LuaSandbox* from(lua_State* L);
    static void* allocate(void* ud, void* ptr, size_t osize, size_t nsize) noexcept;
    static void hook(lua_State* L, lua_Debug* ar);
    static int trampoline(lua_State* L);
    static int raiseStop(lua_State* L);
    static int costly(lua_State* L);
    static int safeSort(lua_State* L);
    static int chargedLess(lua_State* L);
    static int chargedOrder(lua_State* L);
    static int safePcall(lua_State* L);
    static int safeXpcall(lua_State* L);
    static int xpcallHandler(lua_State* L);
    static int safeLoad(lua_State* L);
    static int safePrint(lua_State* L);
    static int safeCollect(lua_State* L);
    static int safeSetmetatable(lua_State* L);
    static int setup(lua_State* L);

    bool invoke(lua_State* L, Entry& e) noexcept;
    int pushReturn(lua_State* L);
    void charge(lua_State* L, double units);
    void refill() noexcept;
    // The message when time is up, else nullptr.
    const char* outOfTime() const noexcept;
    void stop(Stop why, const char* where, const char* what) noexcept;
    void fail(const std::string& message) noexcept;
    void setCallError(const char* a, const char* b) noexcept;
    void emitLog(const char* s, size_t n) noexcept;
    std::int64_t nowMs() const noexcept;
    void memoryMessage(char* buf, size_t n) const noexcept;
    void stopMemory() noexcept;
    std::string describeFailure(int status) const;
    bool refuseIfFailed(std::string* err) const;
    // Room for two more values on the stack; fails the sandbox when there is none.
    bool roomOnStack(std::string* err);
    bool run(int nargs, int nresults, int base, std::string* err) noexcept;
    bool protect(int (*f)(lua_State*), void* ctx, int nresults) noexcept;
    bool knownRef(int ref) const { return refs_.count(ref) != 0; }
    int addRef(int ref) noexcept;

    Limits limits_;
    lua_State* L_ = nullptr;
    size_t used_ = 0;
    Refusal refused_ = Refusal::None;
    std::int64_t remaining_ = 0;
    size_t chargedBytes_ = 0;
    int hookStep_ = 1000;
    std::int64_t startMs_ = 0;     // when the outermost running entry began
    std::int64_t spentMs_ = 0;     // time in earlier entries of this budget
    std::int64_t sinceClock_ = 0;  // units charged since the clock was last read
    int depth_ = 0;
    Stop stop_ = Stop::None;
    std::string stopMessage_;
    bool failed_ = false;
    std::string error_;
    std::string callError_;
    LuaValue ret_;
    Log log_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_set<int> refs_;
};

}  // namespace platform
