/*
 * Runs Lua source under instruction, time and memory limits and carries values between scripts and
 * host callbacks. The count hook, the allocator and the wrappers around library functions all draw
 * on one counter, remaining_. The first limit reached is recorded by stop(); hook, wrappers and
 * protected-call replacements then raise that same message until control is back in run(), where
 * fail() makes it permanent. load() and callRef() enter scripts through run(), which starts the
 * clock at the outermost call only, while other host operations use protect(). After a failure,
 * load(), callRef(), refGlobal() and setFunction() refuse.
 */
#include "platform/lua_sandbox.h"

#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Lua is built as C here: lua_error longjmps. Every C function below that can raise a Lua
// error keeps only trivially destructible locals; C++ work that owns memory happens in
// noexcept helpers that return before anything can raise.

namespace platform {
namespace {

constexpr double kBytesPerUnit = 16;   // bytes of allocation or string work per instruction
constexpr double kPatternLimit = 1e8;  // worst-case matcher steps allowed for one call
constexpr size_t kStringHeader = 32;   // a string object's size over its length, rounded up
constexpr const char* kBudgetMessage = "instruction budget exhausted";
constexpr const char* kTimeMessage = "time limit exceeded";
constexpr double kHostCallUnits = 100;  // a host call costs about this many VM instructions

// The kind is stored as the wrapper's second upvalue and comes back through costly() to
// kindCost(). kStrArgs adds nothing there and lands in the default branch.
enum Kind : int { kStrArgs, kRep, kFind, kPattern, kLen, kConcat, kUnpack, kMove };

// Leaves exactly one value on the stack whichever alternative is held, so callers can count slots
// and must reserve the room. Pushing a string allocates and may raise, hence it belongs inside a
// protected call.
void pushValue(lua_State* L, const LuaValue& v) {
    if (auto* b = std::get_if<bool>(&v)) {
        lua_pushboolean(L, *b);
    } else if (auto* i = std::get_if<std::int64_t>(&v)) {
        lua_pushinteger(L, static_cast<lua_Integer>(*i));
    } else if (auto* d = std::get_if<double>(&v)) {
        lua_pushnumber(L, *d);
    } else if (auto* s = std::get_if<std::string>(&v)) {
        lua_pushlstring(L, s->data(), s->size());
    } else if (auto* f = std::get_if<LuaFunction>(&v)) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, f->ref);
        // A slot that has been released can hold an integer of the registry's free list, or be
        // reused for something else. Anything but a function is passed on as nil.
        if (lua_type(L, -1) != LUA_TFUNCTION) {
            lua_pop(L, 1);
            lua_pushnil(L);
        }
    } else {
        lua_pushnil(L);
    }
}

// Reads a plain value without raising: no conversions, no metamethods.
LuaValue readValue(lua_State* L, int i) {
    switch (lua_type(L, i)) {
        case LUA_TBOOLEAN: return lua_toboolean(L, i) != 0;
        case LUA_TNUMBER:
            if (lua_isinteger(L, i)) return static_cast<std::int64_t>(lua_tointeger(L, i));
            return static_cast<double>(lua_tonumber(L, i));
        case LUA_TSTRING: {
            size_t n = 0;
            // The value is already a string, so nothing is converted in place. Taking the length
            // explicitly keeps embedded zero bytes.
            const char* s = lua_tolstring(L, i, &n);
            return std::string(s, n);
        }
        // Tables, functions and userdata come out the same as nil, which is why LuaArgs records
        // the Lua type beside each value.
        default: return std::monostate{};
    }
}

// The error object at i as text, without calling __tostring.
std::string describe(lua_State* L, int i) {
    char buf[64];
    switch (lua_type(L, i)) {
        case LUA_TSTRING: {
            size_t n = 0;
            const char* s = lua_tolstring(L, i, &n);
            return std::string(s, n);
        }
        case LUA_TNUMBER:
            if (lua_isinteger(L, i))
                std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(lua_tointeger(L, i)));
            else std::snprintf(buf, sizeof buf, "%.14g", static_cast<double>(lua_tonumber(L, i)));
            return buf;
        default:
            std::snprintf(buf, sizeof buf, "(error object is a %s value)", lua_typename(L, lua_type(L, i)));
            return buf;
    }
}

// A null err means the caller wants no text. If copying runs out of memory the text is left empty,
// because an exception must not leave this function.
void setErr(std::string* err, const std::string& msg) noexcept {
    if (!err) return;
    try {
        *err = msg;
    } catch (...) {
        err->clear();
    }
}

// Numbers count as zero although the library may turn them into text; lua_rawlen itself converts
// nothing.
double stringBytes(lua_State* L, int i) {
    return lua_type(L, i) == LUA_TSTRING ? static_cast<double>(lua_rawlen(L, i)) : 0;
}

// The result is a double so that ranges computed from it cannot overflow: for the smallest and
// largest integer as bounds, j - i + 1 is about 1.8e19 instead of wrapping round.
double optInteger(lua_State* L, int i, double dflt) {
    if (lua_isnoneornil(L, i)) return dflt;
    int ok = 0;
    const lua_Integer v = lua_tointegerx(L, i, &ok);
    return ok ? static_cast<double>(v) : 0;  // the library call itself rejects it
}

// A __len metamethod is script code, so this call can run instructions and can raise. It runs in
// addition to the library's own length call.
double tableLength(lua_State* L, int i) {
    if (lua_type(L, i) != LUA_TTABLE) return 0;
    return static_cast<double>(luaL_len(L, i));  // honours __len, as the library call does
}

// Branching in a Lua pattern: spans are items that may match a variable length (*, +, -, %b,
// back-references), options are '?' items.
struct PatternShape {
    int spans = 0;
    int options = 0;
};

// Returns the index just past the closing ']', or m if the set is not closed. The loop consumes
// one item before it looks for ']', so a ']' in first place is a member. For "[^%]x]" j goes from
// 1 over '^' to 2, over "%]" to 4, over 'x' to 5, and the result is 6.
size_t skipSet(const char* p, size_t m, size_t j) {  // j is just past '['
    if (j < m && p[j] == '^') ++j;
    do {
        if (j >= m) return m;
        if (p[j++] == '%' && j < m) ++j;
    } while (j < m && p[j] != ']');
    return std::min(j + 1, m);
}

// Walks the pattern one item at a time without matching anything. In "^(%a+)%s?$" the anchor and
// the parentheses are skipped, "%a+" counts as a span and "%s?" as an option, giving spans 1 and
// options 1.
PatternShape shapeOf(const char* p, size_t m) {
    PatternShape s;
    size_t i = (m > 0 && p[0] == '^') ? 1 : 0;
    while (i < m) {
        const char c = p[i];
        if (c == '(' || c == ')') {
            ++i;
            continue;
        }
        // The %b, %f and %digit forms take no quantifier in Lua, so each of them continues past
        // the suffix check at the end of the loop.
        if (c == '%' && i + 1 < m) {
            const char d = p[i + 1];
            if (d == 'b') {
                ++s.spans;
                // "%bxy" is four characters long. If the pattern ends early, i merely passes m and
                // the loop stops.
                i += 4;
                continue;
            }
            if (d == 'f') {
                // A frontier matches an empty position and adds no branching; its set still has to
                // be skipped so that its contents are not read as items.
                i = (i + 2 < m && p[i + 2] == '[') ? skipSet(p, m, i + 3) : i + 2;
                continue;
            }
            if (d >= '0' && d <= '9') {
                ++s.spans;
                i += 2;
                continue;
            }
            i += 2;
        } else if (c == '[') {
            i = skipSet(p, m, i + 1);
        } else {
            ++i;
        }
        // Reached just after a single-character item, the one place where a quantifier may stand.
        if (i < m) {
            if (p[i] == '*' || p[i] == '+' || p[i] == '-') {
                ++s.spans;
                ++i;
            } else if (p[i] == '?') {
                ++s.options;
                ++i;
            }
        }
    }
    return s;
}

// Worst-case matcher work: every span may try each subject position, at each start.
double patternCost(lua_State* L, bool plain) {
    // A number has no string length yet, so 32 stands in as an upper bound for its text.
    const double n = lua_type(L, 1) == LUA_TNUMBER ? 32 : stringBytes(L, 1);
    double m = lua_type(L, 2) == LUA_TNUMBER ? 32 : stringBytes(L, 2);
    PatternShape shape;
    if (!plain && lua_type(L, 2) == LUA_TSTRING) {
        size_t len = 0;
        const char* p = lua_tolstring(L, 2, &len);
        shape = shapeOf(p, len);
        m = static_cast<double>(len);
    }
    // The extra power of n + 1 is for the start positions. With a 999-byte subject "a+b" gives
    // 1000^2 * 4 = 4e6 steps and passes, while "a+b+" gives 1000^3 * 5 = 5e9 and is refused. A
    // plain search keeps the empty shape, leaving (n + 1) * (m + 1).
    const double steps = std::pow(n + 1, shape.spans + 1) * (m + 1) * std::pow(2.0, std::min(shape.options, 60));
    // This is an ordinary script error, raised before anything is charged. A script can catch it
    // and carry on.
    if (steps > kPatternLimit) luaL_error(L, "pattern too complex for a subject of this length");
    return steps;
}

double kindCost(lua_State* L, int kind) {
    switch (kind) {
        case kRep: {
            // The result's allocation is charged already; an empty result still loops n times.
            const double n = std::max(0.0, optInteger(L, 2, 0));
            // Repeating an empty string 1600 times therefore costs 100 units, although no bytes
            // are produced.
            return stringBytes(L, 1) + stringBytes(L, 3) > 0 ? 0 : n / kBytesPerUnit;
        }
        case kFind: return patternCost(L, lua_toboolean(L, 4) != 0) / kBytesPerUnit;
        case kPattern: return patternCost(L, false) / kBytesPerUnit;
        // Inserting or removing near the front shifts the elements behind it, so the full length
        // is charged as the worst case.
        case kLen: return tableLength(L, 1);
        case kConcat: {
            const double i = optInteger(L, 3, 1);
            const double j = lua_isnoneornil(L, 4) ? tableLength(L, 1) : optInteger(L, 4, 0);
            // An empty range, where j is below i, would come out zero or negative and is held at
            // zero; otherwise it would hide part of the argument cost.
            return std::max(0.0, j - i + 1);
        }
        case kUnpack: {
            const double i = optInteger(L, 2, 1);
            const double j = lua_isnoneornil(L, 3) ? tableLength(L, 1) : optInteger(L, 3, 0);
            return std::max(0.0, j - i + 1);
        }
        // The second and third arguments of table.move are the first and last source index, so
        // this is the number of elements copied.
        case kMove: return std::max(0.0, optInteger(L, 3, 0) - optInteger(L, 2, 0) + 1);
        default: return 0;
    }
}

// Every wrapped call pays for reading its string arguments (numbers are parsed from strings
// too) plus what its kind adds.
double costOf(lua_State* L, int kind) {
    double bytes = 0;
    for (int i = 1, n = lua_gettop(L); i <= n; ++i) bytes += stringBytes(L, i);
    return bytes / kBytesPerUnit + kindCost(L, kind);
}

int stringKind(const char* name) {
    if (std::strcmp(name, "rep") == 0) return kRep;
    if (std::strcmp(name, "find") == 0) return kFind;
    if (std::strcmp(name, "match") == 0 || std::strcmp(name, "gmatch") == 0 || std::strcmp(name, "gsub") == 0)
        return kPattern;
    // A name not listed pays for its string arguments alone. A function whose work grows in some
    // other way needs a kind of its own.
    return kStrArgs;
}

int plainKind(const char*) { return kStrArgs; }

// What comparing the two values at 1 and 2 reads: strings compare byte by byte.
double compareCost(lua_State* L) {
    const double bytes = lua_type(L, 1) == LUA_TSTRING && lua_type(L, 2) == LUA_TSTRING
                             ? std::min(stringBytes(L, 1), stringBytes(L, 2))
                             : 0;
    // The constant 1 makes comparisons of numbers count too. Strings of 160 and 48 bytes cost 1 +
    // 48 / 16 = 4 units, since at most the shorter one is read.
    return 1 + bytes / kBytesPerUnit;
}

int tableKind(const char* name) {
    if (std::strcmp(name, "concat") == 0) return kConcat;
    if (std::strcmp(name, "insert") == 0 || std::strcmp(name, "remove") == 0) return kLen;
    if (std::strcmp(name, "unpack") == 0) return kUnpack;
    if (std::strcmp(name, "move") == 0) return kMove;
    return kStrArgs;
}

// Lives in callRef()'s frame and borrows the arguments by pointer. Being trivially destructible,
// it can be read by a C function that may longjmp.
struct CallCtx {
    int ref;
    const std::vector<LuaValue>* args;
};

// Carries input to registerFn() and refGlobalFn() and brings their results back in ref and
// conflict. The strings are borrowed from the host caller, and the entry belongs to entries_.
struct NameCtx {
    const std::string* table;
    const std::string* name;
    void* entry;
    lua_CFunction fn;
    int ref;
    bool conflict;
};

// Runs as the protected function itself, so an error while the arguments are being pushed is
// caught just like one raised by the script.
int pushCall(lua_State* L) {
    auto* c = static_cast<CallCtx*>(lua_touserdata(L, 1));
    // The context pointer has been read by now. Clearing the stack lets the final lua_gettop count
    // exactly the results of the call.
    lua_settop(L, 0);
    const size_t n = c->args->size();
    // Bounds the count before it is cast to int and before stack room is requested.
    if (n > 10000) return luaL_error(L, "too many arguments");
    luaL_checkstack(L, static_cast<int>(n) + 1, "too many arguments");
    lua_rawgeti(L, LUA_REGISTRYINDEX, c->ref);
    for (size_t i = 0; i < n; ++i) pushValue(L, (*c->args)[i]);
    lua_call(L, static_cast<int>(n), LUA_MULTRET);
    return lua_gettop(L);
}

int refGlobalFn(lua_State* L) {
    auto* c = static_cast<NameCtx*>(lua_touserdata(L, 1));
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushlstring(L, c->name->data(), c->name->size());
    // luaL_ref pops the function and stores it. Any other value leaves ref at LUA_NOREF, which
    // refGlobal() takes as not found; the raw read keeps metamethods on the globals from running.
    if (lua_rawget(L, -2) == LUA_TFUNCTION) c->ref = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

// Hands the reference number back as a Lua result, because takeFunction() reaches this through
// lua_pcall.
int refTopFn(lua_State* L) {
    lua_pushinteger(L, luaL_ref(L, LUA_REGISTRYINDEX));
    return 1;
}

int unrefFn(lua_State* L) {
    luaL_unref(L, LUA_REGISTRYINDEX, static_cast<int>(lua_tointeger(L, 1)));
    return 0;
}

int registerFn(lua_State* L) {
    auto* c = static_cast<NameCtx*>(lua_touserdata(L, 1));
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    // Without a table name the globals table stays on top of the stack and receives the function
    // directly, so the final rawset serves both cases.
    if (!c->table->empty()) {
        lua_pushlstring(L, c->table->data(), c->table->size());
        const int t = lua_rawget(L, -2);
        if (t == LUA_TNIL) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushlstring(L, c->table->data(), c->table->size());
            // The copy is consumed by the assignment into the globals, which sit four slots down
            // at that point, and the new table itself stays on top for the code below.
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        } else if (t != LUA_TTABLE) {
            // Returning normally instead of raising lets setFunction() report the conflict while
            // the sandbox stays usable; an error would go through protect() and be permanent.
            c->conflict = true;
            return 0;
        }
    }
    lua_pushlstring(L, c->name->data(), c->name->size());
    // Lua sees only a bare pointer and does not keep the entry alive; entries_ must hold it as
    // long as the state can call the function.
    lua_pushlightuserdata(L, c->entry);
    lua_pushcclosure(L, c->fn, 1);
    lua_rawset(L, -3);
    return 0;
}

// Replaces the C function on top of the stack by its costed wrapper.
void wrapTop(lua_State* L, int kind, lua_CFunction wrapper) {
    // A C function that has upvalues finds them through the running closure, which would be the
    // wrapper if it were called directly. The flag tells costly() to make a real call then, as for
    // the library's random functions, which keep their generator state there.
    const bool upvalues = lua_getupvalue(L, -1, 1) != nullptr;
    if (upvalues) lua_pop(L, 1);
    lua_pushinteger(L, kind);
    lua_pushboolean(L, upvalues);
    lua_pushcclosure(L, wrapper, 3);
}

// A name that is absent, or does not hold a C function, is left as it is.
void wrapCostly(lua_State* L, int table, const char* name, int kind, lua_CFunction wrapper) {
    lua_getfield(L, table, name);
    if (!lua_iscfunction(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    wrapTop(L, kind, wrapper);
    lua_setfield(L, table, name);
}

// Puts every C function of the table at t behind the wrapper, with a cost kind by name.
void wrapAll(lua_State* L, int t, int (*kindOf)(const char*), lua_CFunction wrapper) {
    lua_pushnil(L);
    while (lua_next(L, t) != 0) {
        // The key type is tested before lua_tostring is used: converting a number key in place
        // would confuse lua_next.
        if (lua_type(L, -2) != LUA_TSTRING || !lua_iscfunction(L, -1)) {
            lua_pop(L, 1);
            continue;
        }
        wrapTop(L, kindOf(lua_tostring(L, -2)), wrapper);
        // lua_next needs the old key for its next step. The key is copied and moved below the
        // wrapper, rawset consumes copy and wrapper, and the original key remains on top.
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, t);  // an existing key: allowed while traversing
    }
}

}  // namespace

// ---- arguments ------------------------------------------------------------------------------

LuaArgs::LuaArgs(LuaSandbox& box, lua_State* L, const std::string& name) : box_(box), L_(L), name_(name) {
    // Copies the arguments into C++ values without raising a Lua error. An allocation failure is a
    // C++ exception, which invoke() catches.
    const int n = lua_gettop(L);
    values_.reserve(static_cast<size_t>(n));
    types_.reserve(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) {
        types_.push_back(lua_type(L, i));
        values_.push_back(readValue(L, i));
    }
}

// Indices count from zero, so Lua's first argument is 0. Reading past the end gives a shared nil
// instead of failing.
const LuaValue& LuaArgs::operator[](size_t i) const {
    static const LuaValue nil;
    return i < values_.size() ? values_[i] : nil;
}

// True for a missing argument as well as an explicit nil, but false for a table or function, even
// though its stored value is empty too.
bool LuaArgs::isNil(size_t i) const { return i >= types_.size() || types_[i] == LUA_TNIL; }

// Throws rather than raising in Lua, so destructors run; invoke() catches it and trampoline()
// raises the text afterwards. With no arguments, string(0) in a function f gives "bad argument #1
// to 'f' (string expected, got no value)".
void LuaArgs::bad(size_t i, const char* expected) const {
    const int t = i < types_.size() ? types_[i] : LUA_TNONE;
    throw LuaError("bad argument #" + std::to_string(i + 1) + " to '" + name_ + "' (" + expected + " expected, got " +
                   lua_typename(L_, t) + ")");
}

std::string LuaArgs::string(size_t i) const {
    // Numbers are not converted to text here, unlike in Lua's own library.
    if (isNil(i) || types_[i] != LUA_TSTRING) bad(i, "string");
    return std::get<std::string>(values_[i]);
}

double LuaArgs::number(size_t i) const {
    if (isNil(i) || types_[i] != LUA_TNUMBER) bad(i, "number");
    // Integers beyond 2^53 in magnitude may be rounded by this conversion; integer() returns them
    // exactly.
    if (auto* v = std::get_if<std::int64_t>(&values_[i])) return static_cast<double>(*v);
    return std::get<double>(values_[i]);
}

std::int64_t LuaArgs::integer(size_t i) const {
    if (isNil(i) || types_[i] != LUA_TNUMBER) bad(i, "integer");
    if (auto* v = std::get_if<std::int64_t>(&values_[i])) return *v;
    const double d = std::get<double>(values_[i]);
    // A float is accepted if it has a whole value: 3.0 gives 3 and 3.5 is refused. NaN fails the
    // first comparison and infinities fail the range, whose bounds lie inside the int64 limits so
    // that the cast is defined.
    if (!(std::floor(d) == d && d >= -9.2e18 && d <= 9.2e18)) bad(i, "integer");
    return static_cast<std::int64_t>(d);
}

bool LuaArgs::boolean(size_t i) const {
    if (isNil(i) || types_[i] != LUA_TBOOLEAN) bad(i, "boolean");
    return std::get<bool>(values_[i]);
}

LuaFunction LuaArgs::takeFunction(size_t i) {
    if (isNil(i) || types_[i] != LUA_TFUNCTION) bad(i, "function");
    // luaL_ref may raise, so it runs under its own pcall; nothing here is skipped.
    if (!lua_checkstack(L_, 3)) throw LuaError("out of stack space");
    lua_pushcfunction(L_, &refTopFn);
    // The arguments are still at their original stack positions while the host function runs, so
    // argument i is at slot i + 1.
    lua_pushvalue(L_, static_cast<int>(i) + 1);
    if (lua_pcall(L_, 1, 1, 0) != LUA_OK) {
        lua_pop(L_, 1);
        // Recording the stop first means trampoline() raises that instead of the LuaError below,
        // so the script cannot catch the failure as an ordinary error.
        box_.stopMemory();
        throw LuaError("out of memory");
    }
    const int ref = static_cast<int>(lua_tointeger(L_, -1));
    lua_pop(L_, 1);
    if (box_.addRef(ref) < 0) throw LuaError("out of memory");
    return LuaFunction{ref};
}

// ---- the sandbox ----------------------------------------------------------------------------

LuaSandbox::LuaSandbox(Limits limits) : limits_(limits) {
    limits_.instructions = std::max<std::int64_t>(limits_.instructions, 1);
    // The hook fires every 1000 instructions, or once per budget if that is smaller: a budget of
    // 300 gives a step of 300. The minimum of 1 above keeps the step from becoming 0, which would
    // switch the hook off.
    hookStep_ = static_cast<int>(std::min<std::int64_t>(limits_.instructions, 1000));
    // The object's own address becomes the allocator's user data and from() gets the sandbox back
    // from it, so the object must stay at this address while the state lives.
    L_ = lua_newstate(&LuaSandbox::allocate, this);
    if (!L_) {
        fail("cannot create a script state within the memory limit");
        return;
    }
    refill();
    // Setup runs before the hook is installed and with depth_ at 0. Its memory counts towards the
    // limit but costs no budget.
    if (!protect(&LuaSandbox::setup, nullptr, 0)) return;
    lua_sethook(L_, &LuaSandbox::hook, LUA_MASKCOUNT, hookStep_);
}

LuaSandbox::~LuaSandbox() {
    if (!L_) return;
    stop(Stop::Failed, "", "closing");  // anything still run by Lua stops at once
    // Blocks are released through allocate(), which still updates used_, so the close has to
    // happen in the destructor body while the members are alive.
    lua_close(L_);
}

// The user data belongs to the whole state, so static callbacks can find their sandbox without
// touching the stack or raising.
LuaSandbox* LuaSandbox::from(lua_State* L) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    return static_cast<LuaSandbox*>(ud);
}

void* LuaSandbox::allocate(void* ud, void* ptr, size_t osize, size_t nsize) noexcept {
    auto* self = static_cast<LuaSandbox*>(ud);
    // For a new block Lua passes the kind of object in osize instead of a size, so it must not be
    // counted as old bytes.
    const size_t old = ptr ? osize : 0;
    if (nsize == 0) {
        std::free(ptr);
        self->used_ -= old;
        return nullptr;
    }
    if (nsize > old) {
        // Only new string objects are measured against the string limit. With a limit of 1000
        // bytes, blocks up to 1032 pass; other blocks are held by the memory limit alone.
        if (!ptr && osize == LUA_TSTRING && nsize > self->limits_.maxStringBytes + kStringHeader) {
            self->refused_ = Refusal::String;
            return nullptr;
        }
        const size_t grow = nsize - old;
        // Testing grow first keeps the unsigned subtraction from wrapping. With a limit of 100, 70
        // bytes in use and 40 more wanted, 70 exceeds 60 and the request is refused.
        if (grow > self->limits_.memoryBytes || self->used_ > self->limits_.memoryBytes - grow) {
            self->refused_ = Refusal::Memory;
            return nullptr;
        }
        // Allocations are charged only while a script runs; outside run() they count as memory
        // alone.
        if (self->depth_ > 0 && self->stop_ == Stop::None) {
            // Work the instruction count cannot see: copying, building strings and tables.
            self->chargedBytes_ += grow;
            const auto units = static_cast<std::int64_t>(self->chargedBytes_ / kBytesPerUnit);
            // The bytes short of a whole unit are carried over. 40 bytes charge 2 units and leave
            // 8; another 10 make 18, which charges 1 unit and leaves 2.
            self->chargedBytes_ -= static_cast<size_t>(units * kBytesPerUnit);
            self->remaining_ -= units;
            self->sinceClock_ += units;
            const char* what = nullptr;
            if (self->remaining_ <= 0) {
                what = kBudgetMessage;
            } else if (self->sinceClock_ >= self->hookStep_) {
                self->sinceClock_ = 0;
                what = self->outOfTime();
            }
            if (what) {
                // refused, so that a library call building something stops here and now
                self->stop(Stop::Budget, "", what);
                return nullptr;
            }
        }
    }
    void* p = std::realloc(ptr, nsize);
    if (!p) {
        if (nsize <= old) return ptr;  // a shrink that failed leaves a big enough block
        self->refused_ = Refusal::Memory;
        return nullptr;
    }
    self->used_ = self->used_ - old + nsize;
    return p;
}

void LuaSandbox::hook(lua_State* L, lua_Debug* ar) {
    LuaSandbox* self = from(L);
    if (self->stop_ == Stop::None) {
        // The step is paid after it has run. With a budget of 1,000,000 and steps of 1000, the
        // thousandth firing reaches zero if nothing else was charged.
        self->remaining_ -= self->hookStep_;
        self->sinceClock_ = 0;
        // a few VM operations cost more than one step each: the clock backs the count up
        const char* what = self->remaining_ <= 0 ? kBudgetMessage : self->outOfTime();
        if (!what) return;
        // LUA_IDSIZE bounds the source name and the extra 32 bytes hold the line number and
        // punctuation.
        char where[LUA_IDSIZE + 32] = "";
        if (lua_getinfo(L, "Sl", ar) && ar->currentline > 0)
            std::snprintf(where, sizeof where, "%s:%d: ", ar->short_src, ar->currentline);
        self->stop(Stop::Budget, where, what);
    }
    // From now on every instruction raises, so pcall loops and handlers cannot keep going.
    lua_sethook(L, &LuaSandbox::hook, LUA_MASKCOUNT, 1);
    raiseStop(L);
}

// The text is a member, so the long jump skips no destructor. lua_error does not return; the int
// result lets C functions write "return raiseStop(L)".
int LuaSandbox::raiseStop(lua_State* L) {
    const LuaSandbox* self = from(L);
    lua_pushlstring(L, self->stopMessage_.data(), self->stopMessage_.size());
    return lua_error(L);
}

const char* LuaSandbox::outOfTime() const noexcept {
    if (limits_.timeLimitMs <= 0) return nullptr;
    const std::int64_t now = nowMs();
    // A negative reading means the clock failed and counts as out of time. With a limit of 50, 30
    // ms already spent and 21 ms in this call give 51 and stop the script, while exactly 50 lets
    // it go on.
    return now < 0 || spentMs_ + (now - startMs_) > limits_.timeLimitMs ? kTimeMessage : nullptr;
}

// Library and host calls pay here; the clock is read about as often as the hook reads it.
void LuaSandbox::charge(lua_State* L, double units) {
    if (stop_ == Stop::None && units > 0) {
        const char* what = nullptr;
        // The comparison is made in double, so an enormous or infinite estimate is caught before
        // the cast to an integer. With 500 units left, a cost of 500 stops the script and 499.9
        // takes 499, leaving 1.
        if (units >= static_cast<double>(remaining_)) {
            remaining_ = 0;
            what = kBudgetMessage;
        } else {
            remaining_ -= static_cast<std::int64_t>(units);
            // The extra 1 makes cheap calls move the clock count as well: a cost of 0.5 takes
            // nothing from the budget but still brings the next clock reading nearer.
            sinceClock_ += static_cast<std::int64_t>(units) + 1;
            if (sinceClock_ >= hookStep_) {
                sinceClock_ = 0;
                what = outOfTime();
            }
        }
        if (what) {
            // the script's line that made the call (a sort's comparisons sit below the sort)
            char where[LUA_IDSIZE + 32] = "";
            lua_Debug ar;
            // Level 0 is the running C function, and C frames report no current line. Up to three
            // callers are tried, and the position stays empty if none of them is a script line.
            for (int level = 1; level < 4 && lua_getstack(L, level, &ar); ++level) {
                if (lua_getinfo(L, "Sl", &ar) && ar.currentline > 0) {
                    std::snprintf(where, sizeof where, "%s:%d: ", ar.short_src, ar.currentline);
                    break;
                }
            }
            stop(Stop::Budget, where, what);
        }
    }
    // Also raises for a stop recorded earlier, so a script that got past one error is stopped
    // again at its next charged call.
    if (stop_ != Stop::None) raiseStop(L);
}

// Instructions and elapsed time are reset together, since both limits cover the same period.
// startMs_ is left to run().
void LuaSandbox::refill() noexcept {
    remaining_ = limits_.instructions;
    chargedBytes_ = 0;
    spentMs_ = 0;
    sinceClock_ = 0;
}

void LuaSandbox::newFrame() {
    // Ignored while a script is running, so a host callback cannot renew the budget of the script
    // that called it.
    if (depth_ == 0) refill();
}

void LuaSandbox::stop(Stop why, const char* where, const char* what) noexcept {
    // The first reason wins, and later ones do not overwrite its message. failed_ is not set here;
    // that happens in fail(), once run() has control again.
    if (stop_ != Stop::None) return;
    stop_ = why;
    try {
        stopMessage_ = std::string(where) + what;
    } catch (...) {
        stopMessage_.clear();
    }
}

void LuaSandbox::fail(const std::string& message) noexcept {
    if (!failed_) {
        failed_ = true;
        try {
            error_ = message.empty() ? "script failed" : message;
        } catch (...) {
            error_.clear();
        }
    }
    // A script error in a nested call from a host function ends here as well. Setting the stop
    // makes the outer script end too, as soon as trampoline() checks it.
    if (stop_ == Stop::None) {
        stop_ = Stop::Failed;
        try {
            stopMessage_ = error_;
        } catch (...) {
            stopMessage_.clear();
        }
    }
}

// Writes into the caller's buffer because heap memory may be what has run out. refused_ tells
// which limit turned down the last refused request.
void LuaSandbox::memoryMessage(char* buf, size_t n) const noexcept {
    if (refused_ == Refusal::String) std::snprintf(buf, n, "string longer than %zu bytes", limits_.maxStringBytes);
    else std::snprintf(buf, n, "memory limit of %zu bytes reached", limits_.memoryBytes);
}

void LuaSandbox::stopMemory() noexcept {
    char buf[96];
    memoryMessage(buf, sizeof buf);
    stop(Stop::Memory, "", buf);
}

// Reads the error object from the top of the stack, so it must be called before the stack is cut
// back to its base.
std::string LuaSandbox::describeFailure(int status) const {
    if (status == LUA_ERRMEM) {
        char buf[96];
        memoryMessage(buf, sizeof buf);
        return buf;
    }
    return describe(L_, -1);
}

void LuaSandbox::setCallError(const char* a, const char* b) noexcept {
    try {
        // A thrown "disk full" in a function registered as "box.save" becomes "box.save: disk
        // full"; with a null b the first text stands alone.
        callError_ = b ? std::string(a) + ": " + b : std::string(a);
    } catch (...) {
        callError_.clear();
    }
}

std::int64_t LuaSandbox::nowMs() const noexcept {
    try {
        if (limits_.clockMs) return limits_.clockMs();
    } catch (...) {
        return -1;  // a broken clock stops the script
    }
    // the thread's own CPU time: work the script makes this thread do, whatever else the
    // machine is doing (a process descheduled under load must not stop a sound script)
    timespec ts{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) != 0) return -1;
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

void LuaSandbox::emitLog(const char* s, size_t n) noexcept {
    try {
        // An exception from the host's logger is swallowed, because the caller is a C function
        // running inside Lua and nothing may unwind through it.
        if (log_) log_(std::string(s, n));
    } catch (...) {}
}

// refs_ lists the slots given to the host, and unref() releases only what it finds there.
int LuaSandbox::addRef(int ref) noexcept {
    try {
        refs_.insert(ref);
        return ref;
    } catch (...) {
        return -1;  // not recorded: the slot stays until close
    }
}

// Two slots cover the function and single context pointer that protect() and callRef() push. Lack
// of room is treated as a permanent failure.
bool LuaSandbox::roomOnStack(std::string* err) {
    if (lua_checkstack(L_, 2)) return true;
    fail("out of stack space");
    setErr(err, error_);
    return false;
}

bool LuaSandbox::refuseIfFailed(std::string* err) const {
    // A state that could not be created is refused in the same way as one that failed later.
    if (!failed_ && L_) return false;
    if (err) {
        try {
            *err = "script stopped after an earlier error: " + error_;
        } catch (...) {
            err->clear();
        }
    }
    return true;
}

// Runs f(ctx) under lua_pcall, for host operations that allocate. A failure here is memory.
bool LuaSandbox::protect(int (*f)(lua_State*), void* ctx, int nresults) noexcept {
    if (!roomOnStack(nullptr)) return false;
    const int base = lua_gettop(L_);
    lua_pushcfunction(L_, f);
    lua_pushlightuserdata(L_, ctx);
    const int status = lua_pcall(L_, 1, nresults, 0);
    if (status == LUA_OK) return true;
    std::string msg;
    try {
        msg = describeFailure(status);
    } catch (...) {}
    lua_settop(L_, base);
    fail(msg);
    return false;
}

// Calls the function below nargs arguments on the stack, with the budget applied.
bool LuaSandbox::run(int nargs, int nresults, int base, std::string* err) noexcept {
    // Only the outermost call sets up budget and clock. A script called from a host callback goes
    // on spending what its caller has left.
    if (depth_ == 0) {
        if (!limits_.budgetPerFrame) refill();
        startMs_ = nowMs();
        lua_sethook(L_, &LuaSandbox::hook, LUA_MASKCOUNT, hookStep_);
    }
    // The raised depth makes allocate() start charging, and it keeps newFrame() and nested runs
    // from refilling.
    ++depth_;
    const int status = lua_pcall(L_, nargs, nresults, 0);
    --depth_;
    if (depth_ == 0) {
        const std::int64_t now = nowMs();
        // Time adds up over outermost calls, so with budgetPerFrame all calls of a frame share one
        // limit. Otherwise the next refill clears it.
        if (now >= startMs_) spentMs_ += now - startMs_;
    }
    // A recorded stop counts as failure even if Lua reports success, since it may have come after
    // the last point at which it could be raised.
    if (status == LUA_OK && stop_ == Stop::None) return true;
    std::string msg;
    try {
        if (stop_ != Stop::None) msg = stopMessage_;
        else msg = describeFailure(status);
    } catch (...) {}
    lua_settop(L_, base);
    fail(msg);
    setErr(err, error_);
    return false;
}

void LuaSandbox::setLog(Log log) {
    try {
        log_ = std::move(log);
    } catch (...) {}
}

bool LuaSandbox::setFunction(const std::string& table, const std::string& name, Function fn) {
    if (refuseIfFailed(nullptr)) return false;
    Entry* entry = nullptr;
    try {
        auto e = std::make_unique<Entry>(Entry{table.empty() ? name : table + "." + name, std::move(fn)});
        // The entry sits on the heap, so growth of entries_ does not move it and the pointer given
        // to Lua stays valid.
        entry = e.get();
        entries_.push_back(std::move(e));
    } catch (...) {
        return false;
    }
    NameCtx ctx{&table, &name, entry, &LuaSandbox::trampoline, LUA_NOREF, false};
    if (!protect(&registerFn, &ctx, 0) || ctx.conflict) {
        // The entry just added is still the last one, and no function in Lua refers to it when
        // registration did not complete.
        entries_.pop_back();
        return false;
    }
    return true;
}

bool LuaSandbox::load(const std::string& chunkName, const std::string& source, std::string* err) {
    if (refuseIfFailed(err)) return false;
    std::string name;
    try {
        // The leading '=' makes Lua show the name in messages exactly as given.
        name = "=" + chunkName;
    } catch (...) {
        setErr(err, "out of memory");
        return false;
    }
    if (!roomOnStack(err)) return false;
    const int base = lua_gettop(L_);
    // Mode "t" accepts source text only, not precompiled chunks. The loader returns a status
    // instead of raising, so no protected call is needed around it.
    const int status = luaL_loadbufferx(L_, source.data(), source.size(), name.c_str(), "t");
    if (status != LUA_OK) {
        std::string msg;
        try {
            msg = describeFailure(status);
        } catch (...) {}
        lua_settop(L_, base);
        // A syntax error is permanent too: the sandbox refuses further work afterwards.
        fail(msg);
        setErr(err, error_);
        return false;
    }
    return run(0, 0, base, err);
}

LuaFunction LuaSandbox::refGlobal(const std::string& name) {
    if (refuseIfFailed(nullptr)) return {};
    NameCtx ctx{nullptr, &name, nullptr, nullptr, LUA_NOREF, false};
    // A missing global, or one that is not a function, gives an empty result without failing the
    // sandbox. Each success takes a new registry slot, even for the same name, until unref()
    // releases it.
    if (!protect(&refGlobalFn, &ctx, 0) || ctx.ref < 0) return {};
    if (addRef(ctx.ref) < 0) return {};
    return LuaFunction{ctx.ref};
}

bool LuaSandbox::callRef(LuaFunction fn, std::string* err) {
    static const std::vector<LuaValue> none;
    return callRef(fn, none, nullptr, err);
}

bool LuaSandbox::callRef(LuaFunction fn, const std::vector<LuaValue>& args, std::vector<LuaValue>* results,
                         std::string* err) {
    if (refuseIfFailed(err)) return false;
    // An unknown reference is the caller's mistake and does not fail the sandbox.
    if (!knownRef(fn.ref)) {
        setErr(err, "no such function reference");
        return false;
    }
    if (!roomOnStack(err)) return false;
    const int base = lua_gettop(L_);
    CallCtx ctx{fn.ref, &args};
    lua_pushcfunction(L_, &pushCall);
    lua_pushlightuserdata(L_, &ctx);
    // Execution starts in pushCall(), so copying the arguments into Lua is already under the
    // budget and the protected call.
    if (!run(1, LUA_MULTRET, base, err)) return false;
    if (results) {
        try {
            results->clear();
            // Results lie above base. Tables and functions among them are read as nil, though they
            // keep their position.
            for (int i = base + 1, top = lua_gettop(L_); i <= top; ++i) results->push_back(readValue(L_, i));
        } catch (...) {}
    }
    lua_settop(L_, base);
    return true;
}

void LuaSandbox::unref(LuaFunction fn) {
    // Erasing first makes a second release of the same reference do nothing. After a failure the
    // slot is left for the close of the state.
    if (failed_ || !L_ || refs_.erase(fn.ref) == 0) return;
    if (!lua_checkstack(L_, 3)) return;
    const int base = lua_gettop(L_);
    lua_pushcfunction(L_, &unrefFn);
    lua_pushinteger(L_, fn.ref);
    if (lua_pcall(L_, 1, 0, 0) != LUA_OK) lua_settop(L_, base);
}

// ---- C functions seen by scripts --------------------------------------------------------------

int LuaSandbox::trampoline(lua_State* L) {
    LuaSandbox* self = from(L);
    auto* entry = static_cast<Entry*>(lua_touserdata(L, lua_upvalueindex(1)));
    // Charging can raise, so it comes before invoke() creates any C++ object.
    self->charge(L, kHostCallUnits + costOf(L, kStrArgs));
    const bool ok = self->invoke(L, *entry);  // every C++ object of the call lives and dies in here
    // Tested before the outcome of the call, so a limit hit in a nested script ends this one even
    // if the host function returned normally.
    if (self->stop_ != Stop::None) return raiseStop(L);
    if (!ok) {
        if (self->callError_.empty()) return luaL_error(L, "host function failed");
        // Puts the calling script's position in front of the message, as Lua's own errors have it.
        luaL_where(L, 1);
        lua_pushlstring(L, self->callError_.data(), self->callError_.size());
        lua_concat(L, 2);
        return lua_error(L);
    }
    return self->pushReturn(L);
}

bool LuaSandbox::invoke(lua_State* L, Entry& e) noexcept {
    try {
        LuaArgs args(*this, L, e.name);
        LuaValue r = e.fn(args);
        // The result is parked in a member, so trampoline() owns no string when a push raises. It
        // is stored only after the host function returned, so nested host calls can use ret_ in
        // the meantime.
        ret_ = std::move(r);
        return true;
    } catch (const LuaError& x) {
        setCallError(x.what(), nullptr);
    } catch (const std::exception& x) {
        setCallError(e.name.c_str(), x.what());
    } catch (...) {
        setCallError(e.name.c_str(), "unknown exception");
    }
    return false;
}

int LuaSandbox::pushReturn(lua_State* L) {
    // An empty result returns no values at all rather than an explicit nil.
    if (std::holds_alternative<std::monostate>(ret_)) return 0;
    luaL_checkstack(L, 1, nullptr);
    pushValue(L, ret_);
    ret_ = std::monostate{};
    return 1;
}

int LuaSandbox::costly(lua_State* L) {
    LuaSandbox* self = from(L);
    const auto kind = static_cast<int>(lua_tointeger(L, lua_upvalueindex(2)));
    // The price is taken before the work starts, so a call that cannot be paid for does not begin.
    self->charge(L, costOf(L, kind));
    if (lua_toboolean(L, lua_upvalueindex(3))) {  // it reads its own upvalues: a real call
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_insert(L, 1);
        lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
        return lua_gettop(L);
    }
    // Run in this frame, so its argument errors name the caller's field.
    return lua_tocfunction(L, lua_upvalueindex(1))(L);
}

// table.sort with every comparison charged: the library's sort runs no VM instruction of
// its own, so without this neither the count nor the clock would see it.
int LuaSandbox::safeSort(lua_State* L) {
    if (lua_isnoneornil(L, 2)) {
        // Extra arguments are dropped so that the comparator pushed next is the second argument,
        // where the library's sort expects it.
        lua_settop(L, 1);
        lua_pushcfunction(L, &LuaSandbox::chargedLess);
    } else if (lua_type(L, 2) == LUA_TFUNCTION) {
        lua_settop(L, 2);
        lua_pushcclosure(L, &LuaSandbox::chargedOrder, 1);
    }  // anything else the library's sort refuses
    return lua_tocfunction(L, lua_upvalueindex(1))(L);
}

int LuaSandbox::chargedLess(lua_State* L) {
    from(L)->charge(L, compareCost(L));
    // Uses Lua's '<', including __lt, so the order and the errors are those of a sort without a
    // comparator.
    lua_pushboolean(L, lua_compare(L, 1, 2, LUA_OPLT));
    return 1;
}

int LuaSandbox::chargedOrder(lua_State* L) {
    lua_settop(L, 2);
    from(L)->charge(L, compareCost(L));
    // The first upvalue is the script's own comparator; it goes below the two values to form the
    // call.
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, 2, 1);
    return 1;
}

namespace {
int finishPcall(lua_State* L, int status, int extra) {
    if (status != LUA_OK) {
        lua_pushboolean(L, 0);
        lua_pushvalue(L, -2);
        return 2;
    }
    // On success the stack holds extra slots, then true, then the results. With one result, xpcall
    // has five slots less nothing hidden but its two leading ones, so they are left out of the
    // count.
    return lua_gettop(L) - extra;
}
}  // namespace

int LuaSandbox::safePcall(lua_State* L) {
    luaL_checkany(L, 1);
    lua_pushboolean(L, 1);
    lua_insert(L, 1);
    // The true already on the stack becomes the first result. For pcall(f, 1, 2) there are four
    // slots by now, and subtracting the flag and the function leaves two arguments.
    const int status = lua_pcall(L, lua_gettop(L) - 2, LUA_MULTRET, 0);
    LuaSandbox* self = from(L);
    // Running out of memory becomes a stop, so the script cannot catch it and go on allocating.
    if (status == LUA_ERRMEM) self->stopMemory();
    if (status != LUA_OK && self->stop_ != Stop::None) return raiseStop(L);
    return finishPcall(L, status, 0);
}

// An error raised by the hook reaches the message handler while Lua has hooks switched off,
// so once the sandbox is stopping the script's handler is not called at all.
int LuaSandbox::xpcallHandler(lua_State* L) {
    if (from(L)->stop_ != Stop::None) return 1;
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

int LuaSandbox::safeXpcall(lua_State* L) {
    const int n = lua_gettop(L);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, &LuaSandbox::xpcallHandler, 1);
    lua_replace(L, 2);
    lua_pushboolean(L, 1);
    lua_pushvalue(L, 1);
    // For xpcall(f, h, a) the stack goes from f, handler, a, true, f to f, handler, true, f, a.
    // The handler stays at index 2, and n - 2 = 1 argument follows the function.
    lua_rotate(L, 3, 2);
    const int status = lua_pcall(L, n - 2, LUA_MULTRET, 2);
    LuaSandbox* self = from(L);
    if (status == LUA_ERRMEM) self->stopMemory();
    if (status != LUA_OK && self->stop_ != Stop::None) return raiseStop(L);
    return finishPcall(L, status, 2);
}

int LuaSandbox::safeLoad(lua_State* L) {
    LuaSandbox* self = from(L);
    // Only a string is taken; the form that fetches source piece by piece from a function is
    // refused.
    if (lua_type(L, 1) != LUA_TSTRING) return luaL_argerror(L, 1, "source text expected");
    size_t len = 0;
    const char* s = lua_tolstring(L, 1, &len);
    // Compiling is paid for by source length, before it begins.
    self->charge(L, static_cast<double>(len) / kBytesPerUnit);
    const char* name = luaL_optstring(L, 2, "=(load)");
    // The test is for an absent argument, so an explicit nil is still set as the chunk's
    // environment.
    const int env = lua_isnone(L, 4) ? 0 : 4;
    const int status = luaL_loadbufferx(L, s, len, name, "t");  // never binary, whatever mode says
    if (status == LUA_OK) {
        if (env != 0) {
            lua_pushvalue(L, env);
            // The first upvalue of a loaded chunk is its environment. If there is none, the value
            // stays on the stack and has to be popped.
            if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
        }
        return 1;
    }
    if (status == LUA_ERRMEM) {
        self->stopMemory();
        return raiseStop(L);
    }
    // Returns nil and the message, the way Lua's own load reports a syntax error.
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int LuaSandbox::safePrint(lua_State* L) {
    const int n = lua_gettop(L);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (int i = 1; i <= n; ++i) {
        if (i > 1) luaL_addchar(&b, '\t');
        // Can run __tostring and raise. The buffer's memory belongs to Lua, so nothing is lost if
        // it does; luaL_addvalue then takes the pushed text off again, as the buffer requires.
        luaL_tolstring(L, i, nullptr);
        luaL_addvalue(&b);
    }
    luaL_pushresult(&b);
    size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    // The text pointer is valid because the string is still on the stack. One call to print gives
    // one log entry, without a newline at the end.
    from(L)->emitLog(s, len);
    return 0;
}

int LuaSandbox::safeCollect(lua_State* L) {
    const char* opt = luaL_optstring(L, 1, "collect");
    if (std::strcmp(opt, "count") == 0) {
        const int kb = lua_gc(L, LUA_GCCOUNT);
        const int rest = lua_gc(L, LUA_GCCOUNTB);
        // The two readings are whole kilobytes and the remaining bytes: 100 and 512 give 100.5.
        lua_pushnumber(L, static_cast<lua_Number>(kb) + static_cast<lua_Number>(rest) / 1024);
        return 1;
    }
    lua_pushinteger(L, 0);  // collection is the sandbox's business
    return 1;
}

int LuaSandbox::safeSetmetatable(lua_State* L) {
    if (lua_type(L, 2) == LUA_TTABLE) {
        lua_pushliteral(L, "__gc");
        // Finalizers run with hooks off, out of reach of the budget.
        if (lua_rawget(L, 2) != LUA_TNIL) return luaL_error(L, "__gc metamethods are not available");
        lua_pop(L, 1);
    }
    return lua_tocfunction(L, lua_upvalueindex(1))(L);
}

int LuaSandbox::setup(lua_State* L) {
    luaL_requiref(L, LUA_GNAME, luaopen_base, 1);
    luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
    luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
    luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
    luaL_requiref(L, LUA_UTF8LIBNAME, luaopen_utf8, 1);
    // Drops the context pointer and the library tables, so the fixed stack indices used below
    // start from 1.
    lua_settop(L, 0);

    lua_pushglobaltable(L);  // 1
    const int g = 1;
    for (const char* name : {"dofile", "loadfile", "warn"}) {
        lua_pushnil(L);
        lua_setfield(L, g, name);
    }
    lua_pushcfunction(L, &LuaSandbox::safeLoad);
    lua_setfield(L, g, "load");
    lua_pushcfunction(L, &LuaSandbox::safePcall);
    lua_setfield(L, g, "pcall");
    lua_pushcfunction(L, &LuaSandbox::safeXpcall);
    lua_setfield(L, g, "xpcall");
    lua_pushcfunction(L, &LuaSandbox::safePrint);
    lua_setfield(L, g, "print");
    lua_pushcfunction(L, &LuaSandbox::safeCollect);
    lua_setfield(L, g, "collectgarbage");
    // The library's own function is kept as the replacement's upvalue, where safeSetmetatable()
    // calls it after its check.
    lua_getfield(L, g, "setmetatable");
    lua_pushcclosure(L, &LuaSandbox::safeSetmetatable, 1);
    lua_setfield(L, g, "setmetatable");
    // Only these read their string arguments as a whole; the rest of base is left as it is.
    for (const char* name : {"rawequal", "rawget", "rawset", "select", "tonumber"})
        wrapCostly(L, g, name, kStrArgs, &LuaSandbox::costly);

    lua_getfield(L, g, LUA_STRLIBNAME);  // 2
    lua_pushnil(L);
    lua_setfield(L, 2, "dump");
    // The functions are replaced inside the table that the string metatable's __index refers to,
    // so method calls such as s:rep(n) meet the wrappers too.
    wrapAll(L, 2, &stringKind, &LuaSandbox::costly);
    lua_pushliteral(L, "");
    // All strings share one metatable, so any string serves to reach it.
    lua_getmetatable(L, -1);  // string arithmetic converts its operands
    wrapAll(L, lua_gettop(L), &plainKind, &LuaSandbox::costly);
    lua_settop(L, 2);
    lua_getfield(L, g, LUA_UTF8LIBNAME);  // 3
    wrapAll(L, 3, &plainKind, &LuaSandbox::costly);
    lua_getfield(L, g, LUA_TABLIBNAME);  // 4
    wrapAll(L, 4, &tableKind, &LuaSandbox::costly);
    // This must follow the wrapping above, which put the library's sort into that upvalue. The
    // general wrapper is then dropped, as safeSort() charges each comparison instead.
    lua_getfield(L, 4, "sort");  // the wrapper; its first upvalue is the library's sort
    lua_getupvalue(L, -1, 1);
    lua_pushcclosure(L, &LuaSandbox::safeSort, 1);
    lua_setfield(L, 4, "sort");
    lua_pop(L, 1);

    lua_getfield(L, g, LUA_MATHLIBNAME);  // 5: the same numbers on every run
    lua_getfield(L, 5, "randomseed");
    lua_pushinteger(L, 0);
    lua_call(L, 1, 0);
    // Done after seeding, so the seeding call went straight to the library's function.
    wrapAll(L, 5, &plainKind, &LuaSandbox::costly);
    return 0;
}

}  // namespace platform
