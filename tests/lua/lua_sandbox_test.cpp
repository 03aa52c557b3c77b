/*
 * Exercises the Lua sandbox from the host's side: host functions go in with setFunction, a script
 * is loaded and run, and its functions are called afterwards through references. Results come back
 * as a bool with an error text, and the tests compare that text because scripts and host code both
 * see it. A script error that gets out of an entry from the host marks the box failed for good,
 * while one caught by pcall, or a bad reference from the host, does not. That is why tests which
 * provoke a failure do it last or build another box. Limits on instructions, time and memory are
 * tested with fake clocks and with loops sized against a known budget.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/lua_sandbox.h"

using platform::LuaArgs;
using platform::LuaError;
using platform::LuaFunction;
using platform::LuaSandbox;
using platform::LuaValue;

namespace {

// The loop counts in the budget tests are chosen against this 100,000: an empty loop of 60,000
// rounds uses about 60% of it. Changing the number means resizing those loops. The other limits
// keep their defaults.
LuaSandbox::Limits small() {
    LuaSandbox::Limits l;
    l.instructions = 100'000;
    return l;
}

// A scripted level's view of the shell: a counter, a stored press handler and a log.
struct Host {
    LuaSandbox box;
    std::int64_t score = 0;
    LuaFunction pressed;
    std::vector<std::string> log;

    // The callbacks registered here capture this, so a Host has to stay at the address where it
    // was built; copying or moving one would leave them pointing at the old object.
    explicit Host(LuaSandbox::Limits limits = {}) : box(limits) {
        box.setLog([this](const std::string& line) { log.push_back(line); });
        box.setFunction("shell", "inc", [this](LuaArgs&) -> LuaValue {
            ++score;
            return std::monostate{};
        });
        box.setFunction("shell", "score", [this](LuaArgs&) -> LuaValue { return score; });
        box.setFunction("", "onPress", [this](LuaArgs& a) -> LuaValue {
            // Called only for its type check; the name itself is not kept. Indexes start at 0
            // here, while the messages the script sees count from 1.
            a.string(0);
            pressed = a.takeFunction(1);
            return std::monostate{};
        });
        // The script sees this with the registered name in front, as "fail: disk on fire".
        box.setFunction("", "fail", [](LuaArgs&) -> LuaValue { throw std::runtime_error("disk on fire"); });
    }
};

// The sandbox stays usable after a script caught its own error.
void expectHealthy(LuaSandbox& box) {
    // A failed box refuses to load anything, so one more successful load proves that the earlier
    // errors were really contained. It leaves a global named probe behind in the box.
    std::string err;
    EXPECT_TRUE(box.load("probe", "probe = 1 + 1", &err)) << err;
    EXPECT_FALSE(box.failed()) << box.error();
}

}  // namespace

TEST(LuaSandbox, ScriptFunctionsCalledLaterThroughReferences) {
    Host h;
    std::string err;
    ASSERT_TRUE(h.box.load("level", R"lua(
        onPress("door", function() shell.inc(); shell.inc() end)
        function add(a, b) return a + b, tostring(shell.score()), type(b) end
        print("ready", 3, nil)
    )lua",
                           &err))
        << err;
    // A reference of -1 stands for no function, so this shows that onPress ran during the load and
    // stored a real one.
    ASSERT_GE(h.pressed.ref, 0);

    EXPECT_TRUE(h.box.callRef(h.pressed, &err)) << err;
    EXPECT_TRUE(h.box.callRef(h.pressed, &err)) << err;
    // Two calls with two increments each. The next call reads this 4 back through shell.score().
    EXPECT_EQ(h.score, 4);

    LuaFunction add = h.box.refGlobal("add");
    std::vector<LuaValue> out;
    // Passes an integer and a float: 2 + 0.5 gives the float 2.5, and the two further results
    // follow in the order of the return statement.
    ASSERT_TRUE(h.box.callRef(add, {std::int64_t{2}, 0.5}, &out, &err)) << err;
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], LuaValue(2.5));
    EXPECT_EQ(out[1], LuaValue(std::string("4")));  // integers stay integers
    EXPECT_EQ(out[2], LuaValue(std::string("number")));
    // The load ran print once, so there is one line, with the arguments joined by tabs and nil
    // written out.
    EXPECT_EQ(h.log, (std::vector<std::string>{"ready\t3\tnil"}));

    EXPECT_EQ(h.box.refGlobal("nothing").ref, -1);
    EXPECT_EQ(h.box.refGlobal("probe").ref, -1);  // not a function

    h.box.unref(h.pressed);
    // Calling a released reference is the host's mistake, not the script's: it returns false with
    // a fixed message and leaves the box usable, as the check of failed() below shows.
    EXPECT_FALSE(h.box.callRef(h.pressed, &err));
    EXPECT_EQ(err, "no such function reference");
    EXPECT_FALSE(h.box.failed());
}

TEST(LuaSandbox, HostArgumentsAreCheckedAndErrorsReachTheScript) {
    Host h;
    std::string seen;
    h.box.setFunction("", "setVisible", [&](LuaArgs& a) -> LuaValue {
        std::string s = a.string(0);
        s += a.boolean(1) ? "+" : "-";
        // Assigned only after the three arguments have been read, so a call refused at any of them
        // leaves the earlier value. The integer check takes 3.0 as 3 but refuses 1.5.
        seen = s + std::to_string(a.integer(2));
        return true;
    });
    std::string err;
    ASSERT_TRUE(h.box.load("level", R"lua(
        assert(setVisible("lamp", true, 3.0) == true)
        local ok, e = pcall(setVisible, "lamp", 1)
        assert(not ok and e == "bad argument #2 to 'setVisible' (boolean expected, got number)", e)
        ok, e = pcall(setVisible, "lamp", false, 1.5)
        assert(not ok and e:find("integer expected"), e)
        ok, e = pcall(onPress, "door")
        assert(not ok and e:find("function expected, got no value"), e)
        ok, e = pcall(fail)
        assert(not ok and e == "fail: disk on fire", e)
        ok, e = pcall(function() fail() end)
        assert(not ok and e == "level:11: fail: disk on fire", e)
        ok, e = pcall(os and os.exit)
        assert(not ok)
    )lua",
                           &err))
        << err;
    // Still the value from the one good call: the two refused calls that followed never reached
    // the assignment.
    EXPECT_EQ(seen, "lamp+3");
    expectHealthy(h.box);
}

TEST(LuaSandbox, ExceptionsOfEveryKindBecomeScriptErrors) {
    struct Case {
        const char* name;
        std::function<void()> thrower;
        const char* message;
    };
    // A LuaError carries its text through as it is, while other exceptions get the name of the
    // host function in front. Something that is not a std::exception has no text to show and gets
    // a fixed one.
    const std::vector<Case> cases = {
        {"lua_error", [] { throw LuaError("no such clip"); }, "no such clip"},
        {"std", [] { throw std::out_of_range("frame 9"); }, "f: frame 9"},
        {"other", [] { throw 42; }, "f: unknown exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LuaSandbox box;
        box.setFunction("", "f", [&](LuaArgs&) -> LuaValue {
            c.thrower();
            return std::monostate{};
        });
        std::string err;
        EXPECT_FALSE(box.load("lvl", "f()", &err));
        EXPECT_TRUE(box.failed());
        // The script position comes before all three, so the std case reads "lvl:1: f: frame 9".
        EXPECT_EQ(err, std::string("lvl:1: ") + c.message);
    }
}

TEST(LuaSandbox, HostObjectsAreDestroyedWhenCallsFail) {
    // Static because the member functions of a local struct cannot use the enclosing function's
    // automatic variables.
    static int alive = 0;
    struct Guard {
        std::string text = std::string(100, 'g');  // owns heap memory: a skipped destructor leaks
        Guard() { ++alive; }
        ~Guard() { --alive; }
    };
    LuaSandbox box(small());
    LuaFunction cb;
    bool nestedOk = true;
    box.setFunction("", "delay", [&](LuaArgs& a) -> LuaValue {
        Guard g;
        cb = a.takeFunction(1);
        // The nested call only returns false, so this host function carries on and returns
        // normally. The error is not forgotten, though: the outer load still fails with the
        // callback's own "late".
        nestedOk = box.callRef(cb);  // the script's callback fails inside our call
        return std::monostate{};
    });
    box.setFunction("", "boom", [&](LuaArgs&) -> LuaValue {
        Guard g;
        throw std::runtime_error(g.text);
    });
    std::string err;
    EXPECT_FALSE(box.load("lvl", "delay(10, function() error('late') end)", &err));
    EXPECT_FALSE(nestedOk);
    EXPECT_EQ(err, "lvl:1: late");
    // Guard was alive while the callback failed beneath it and again while the error went on to
    // the outer script; zero means its destructor ran.
    EXPECT_EQ(alive, 0);

    // The first box has failed and would refuse to run anything, so the case of an exception
    // thrown past a live Guard needs a new one.
    LuaSandbox other;
    other.setFunction("", "boom", [&](LuaArgs&) -> LuaValue {
        Guard g;
        throw std::runtime_error("x");
    });
    EXPECT_FALSE(other.load("lvl", "boom()"));
    EXPECT_EQ(alive, 0);
}

TEST(LuaSandbox, BudgetIsPerEntryAndSharedByNestedCalls) {
    LuaSandbox box(small());
    LuaFunction burn;
    box.setFunction("", "again", [&](LuaArgs&) -> LuaValue {
        // The result is ignored on purpose: running out inside the nested call has to stop the
        // outer script as well, whatever the host function does with the false.
        box.callRef(burn);
        return std::monostate{};
    });
    std::string err;
    ASSERT_TRUE(box.load("lvl", "function burn() for i = 1, 60000 do end end", &err)) << err;
    // The host function above captured this variable by reference, so it has to be filled before a
    // script calls again().
    burn = box.refGlobal("burn");
    // Two entries of 60% each: the budget starts afresh for each.
    EXPECT_TRUE(box.callRef(burn, &err)) << err;
    EXPECT_TRUE(box.callRef(burn, &err)) << err;
    // Globals are shared between chunks, so this one can call burn from the first. One run of
    // twice() needs 60,000 + 60,000 rounds, more than the 100,000 of a single entry.
    ASSERT_TRUE(box.load("lvl2", "function twice() burn() again() end", &err)) << err;
    // A call back in from inside a script does not refill it.
    EXPECT_FALSE(box.callRef(box.refGlobal("twice"), &err));
    EXPECT_NE(err.find("instruction budget exhausted"), std::string::npos) << err;
}

TEST(LuaSandbox, AFrameBudgetSpansEveryEntryUntilTheNextFrame) {
    std::int64_t now = 0;
    LuaSandbox::Limits l = small();
    l.budgetPerFrame = true;
    l.timeLimitMs = 50;
    // Time stands still unless the script calls sleep, so the loops of burn can only use up
    // instructions.
    l.clockMs = [&] { return now; };
    LuaSandbox box(l);
    box.setFunction("", "sleep", [&](LuaArgs& a) -> LuaValue {
        now += a.integer(0);
        return std::monostate{};
    });
    std::string err;
    ASSERT_TRUE(box.load("lvl", "function burn() for i = 1, 30000 do end end", &err)) << err;
    LuaFunction burn = box.refGlobal("burn");
    // Three entries of 30% each fit in one frame; the budget does not start afresh per entry.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(box.callRef(burn, &err)) << err;
    // Without this the next entry would be the fourth, at 4 x 30,000 = 120,000 rounds, and would
    // fail as it does in the box named spent below.
    box.newFrame();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(box.callRef(burn, &err)) << err;
    // Time adds up over the entries of a frame too: 30 ms, then 30 ms more.
    box.newFrame();
    // The loop after sleep gives the sandbox instructions during which it can look at the clock.
    // The first nap ends at 30 ms, within the limit of 50; the second brings the frame to 60.
    ASSERT_TRUE(box.load("sleepy", "function nap() sleep(30) for i = 1, 2000 do end end", &err)) << err;
    LuaFunction nap = box.refGlobal("nap");
    EXPECT_TRUE(box.callRef(nap, &err)) << err;
    EXPECT_FALSE(box.callRef(nap, &err));
    EXPECT_EQ(err, "sleepy:1: time limit exceeded");

    // A new box, since the other has failed. Its clock already reads 60 but no longer moves, so
    // what ends the fourth entry is the instruction count and not the time.
    LuaSandbox spent(l);
    ASSERT_TRUE(spent.load("lvl", "function burn() for i = 1, 30000 do end end", &err)) << err;
    // References belong to the box that gave them out, so burn has to be fetched again.
    burn = spent.refGlobal("burn");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(spent.callRef(burn, &err)) << err;
    EXPECT_FALSE(spent.callRef(burn, &err));
    EXPECT_EQ(err, "lvl:1: instruction budget exhausted");
}

TEST(LuaSandbox, HostCallsAreCharged) {
    // 2,000 calls are a few thousand VM instructions, but each one costs the host far more.
    Host h(small());
    std::string err;
    EXPECT_FALSE(h.box.load("lvl", "for i = 1, 2000 do shell.inc() end", &err));
    EXPECT_EQ(err, "lvl:1: instruction budget exhausted");
    // With a budget of 100,000, stopping before 1,000 calls means that each one costs more than
    // about 100 instructions.
    EXPECT_LT(h.score, 1000);
    // So are the bytes of the strings handed over.
    Host g(small());
    g.box.setFunction("", "take", [](LuaArgs& a) -> LuaValue { return std::int64_t(a.string(0).size()); });
    // Twenty calls would hand over 20 x 200,000 = 4,000,000 bytes, far beyond the budget, though
    // the loop itself is only a handful of instructions.
    EXPECT_FALSE(g.box.load("lvl", "local s = string.rep('x', 2e5) for i = 1, 20 do take(s) end", &err));
    EXPECT_EQ(err, "lvl:1: instruction budget exhausted");
}

TEST(LuaSandbox, WallClockBackstopStopsWhatTheCountDoesNot) {
    std::int64_t now = 0;
    LuaSandbox::Limits l;
    // Far more than a test could run, so only the clock can end the loop.
    l.instructions = std::int64_t{1} << 50;
    l.timeLimitMs = 50;
    l.clockMs = [&] { return now++; };  // one tick per look
    LuaSandbox box(l);
    std::string err;
    EXPECT_FALSE(box.load("lvl", "while true do end", &err));
    EXPECT_EQ(err, "lvl:1: time limit exceeded");
    EXPECT_GT(now, 50);

    // An exception from the clock must come out of load as false instead of passing through it.
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void.
    l.clockMs = []() -> std::int64_t { throw std::runtime_error("no clock"); };
    LuaSandbox broken(l);
    EXPECT_FALSE(broken.load("lvl", "while true do end", &err));
}

// The backstop counts the work the script makes this thread do: a process that loses the CPU
// (a loaded machine) or a host call that waits does not stop a sound script. Real clock.
TEST(LuaSandbox, TimeTheThreadDoesNotRunIsNotTheScripts) {
    LuaSandbox::Limits l;
    l.instructions = std::int64_t{1} << 50;
    l.timeLimitMs = 50;
    LuaSandbox box(l);
    box.setFunction("shell", "nap", [](LuaArgs&) -> LuaValue {
        // Longer than the whole limit of 50 ms, but asleep, so it must not count.
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        return {};
    });
    std::string err;
    // The loop after the nap matters: it gives the sandbox a chance to read the clock once the 120
    // ms have passed.
    EXPECT_TRUE(box.load("lvl", "shell.nap() for i = 1, 100000 do end", &err)) << err;
    // Spinning does use the thread's time, so here the limit has to strike. It comes second
    // because a failed box would refuse the other script.
    EXPECT_FALSE(box.load("spin", "while true do end", &err));
    EXPECT_EQ(err, "spin:1: time limit exceeded");
}

TEST(LuaSandbox, TheClockIsReadInsideLibraryCalls) {
    // Each runs a single library call after late(), far fewer VM instructions than the hook
    // waits for: only a look at the clock inside the call can stop it.
    const char* cases[] = {
        "local t = {string.rep('x', 2e5):byte(1, -1)} late() table.sort(t)",
        "local t = {string.rep('x', 2e5):byte(1, -1)} late() table.sort(t, math.ult)",
        "late() local s = string.rep('x', 2e5)",
    };
    for (const char* script : cases) {
        SCOPED_TRACE(script);
        bool late = false;
        LuaSandbox::Limits l;
        l.instructions = std::int64_t{1} << 50;
        l.timeLimitMs = 50;
        // Jumps from 0 to 1000 at late(), so the preparation before it takes no time and whatever
        // follows is already past the limit of 50.
        l.clockMs = [&] { return late ? std::int64_t{1000} : std::int64_t{0}; };
        LuaSandbox box(l);
        box.setFunction("", "late", [&](LuaArgs&) -> LuaValue {
            late = true;
            return std::monostate{};
        });
        std::string err;
        EXPECT_FALSE(box.load("lvl", script, &err));
        EXPECT_NE(err.find("time limit exceeded"), std::string::npos) << err;
    }
}

TEST(LuaSandbox, HostileScriptsFailAndTheHostGoesOn) {
    struct Case {
        const char* script;
        const char* message;          // part of the reported error
        // When set, the load itself has to succeed and the failure is expected from this call.
        const char* later = nullptr;  // a global function called afterwards
    };
    // Some rows differ only in which limit they meet first: one string of 1e6 bytes is refused for
    // its length, while strings of about 1e5 pile up until the memory cap. In the recursive f, the
    // addition after the call prevents a tail call, so its frames grow to that cap too, whereas
    // the __index function calling itself overflows the stack. The doubled backslashes leave the
    // escapes to Lua, where \27 is the byte that starts a binary chunk.
    const std::vector<Case> cases = {
        {"while true do end", "instruction budget exhausted"},
        {"function spin() while true do end end", "instruction budget exhausted", "spin"},
        {"local t={} while true do t[#t+1]=string.rep('x',1e6) end", "string longer than"},
        {"local t={} while true do t[#t+1]=string.rep('x',1e5)..#t end", "memory limit of"},
        {"string.rep('x', 1e9)", "memory limit of"},
        {"os.execute('true')", "global 'os'"},
        {"io.open('/etc/passwd')", "global 'io'"},
        {"require('x')", "global 'require'"},
        {"debug.sethook()", "global 'debug'"},
        {"coroutine.wrap(function() end)()", "global 'coroutine'"},
        {"load(string.dump(function() end))", "field 'dump'"},
        {"assert(load('\\27Lua\\84\\0'))", "binary chunk"},
        {"dofile('/etc/passwd')", "global 'dofile'"},
        {"loadfile('/etc/passwd')", "global 'loadfile'"},
        {"fail()", "fail: disk on fire"},
        // script pcall cannot outlast the budget or the memory cap
        {"while true do pcall(function() while true do end end) end", "instruction budget exhausted"},
        {"xpcall(function() while true do end end, function() while true do end end)", "instruction budget exhausted"},
        {"local t={} while true do pcall(function() t[#t+1]=string.rep('x',1e5)..#t end) end", "memory limit of"},
        {"while true do pcall(string.rep, 'x', 1e9) end", "memory limit of"},
        // library calls whose cost the instruction count alone would not see
        {"string.rep('', math.maxinteger)", "instruction budget exhausted"},
        {"local t = setmetatable({}, {__len = function() return 1e12 end}) table.insert(t, 1, 1)",
         "instruction budget exhausted"},
        {"table.move({}, 1, 1e12, 2)", "instruction budget exhausted"},
        {"local s = string.rep('x', 2e5) while true do local _ = s:upper() end", "instruction budget exhausted"},
        {"string.find(string.rep('a', 5000), string.rep('a*', 20) .. 'b')", "pattern too complex"},
        // a sort reads its strings at every comparison, with or without an order function
        {"local s = string.rep('x', 2e5) local t = {} for i = 1, 1000 do t[i] = s end table.sort(t)",
         "instruction budget exhausted"},
        {"local s = string.rep('x', 2e5) local t = {} for i = 1, 1000 do t[i] = s end "
         "table.sort(t, function(a, b) return a < b end)",
         "instruction budget exhausted"},
        {"setmetatable({}, {__gc = function() while true do end end})", "__gc metamethods are not available"},
        // errors that must be reported without running script code on the host side
        {"error(setmetatable({}, {__tostring = function() while true do end end}))", "(error object is a table value)"},
        {"error(42)", "42"},
        {"local function f() return 1 + f() end f()", "memory limit of"},
        {"local t = setmetatable({}, {__index = function(t, k) return t[k] end}) return t.x", "stack overflow"},
        {"this is not lua", "syntax error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Built anew for each row, because the failure of one would make the next fail for the
        // wrong reason.
        Host h;
        std::string err;
        bool ok = h.box.load("lvl", c.script, &err);
        if (c.later) {
            ASSERT_TRUE(ok) << err;
            ok = h.box.callRef(h.box.refGlobal(c.later), &err);
        }
        EXPECT_FALSE(ok);
        EXPECT_TRUE(h.box.failed());
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // The error stays readable in the box. It is compared now, before the refused load below
        // overwrites err with its own message.
        EXPECT_EQ(h.box.error(), err);

        // Once failed, everything refuses.
        EXPECT_FALSE(h.box.load("next", "x = 1", &err));
        EXPECT_NE(err.find("earlier error"), std::string::npos) << err;
        EXPECT_FALSE(h.box.setFunction("", "g", [](LuaArgs&) -> LuaValue { return std::monostate{}; }));
        // print is a function in a working box, so -1 here comes from the failure and not from a
        // missing name.
        EXPECT_EQ(h.box.refGlobal("print").ref, -1);

        // A fresh sandbox beside it works.
        Host fresh;
        ASSERT_TRUE(fresh.box.load("ok", "shell.inc() onPress('a', function() shell.inc() end)", &err)) << err;
        EXPECT_TRUE(fresh.box.callRef(fresh.pressed, &err)) << err;
        // One increment while the chunk loads and one from the stored handler.
        EXPECT_EQ(fresh.score, 2);
    }
}

TEST(LuaSandbox, LibrariesAreTrimmedButUsable) {
    Host h;
    std::string err;
    // Passing mode "b" to load would normally refuse source text; here the text is compiled anyway
    // and run with the given environment, so x is 7. In the last line, Lua marks an object for
    // finalization only if __gc is already in the metatable when setmetatable is called, so the
    // endless function added later does not run.
    ASSERT_TRUE(h.box.load("lvl", R"lua(
        -- recoverable errors stay recoverable
        local ok, e = pcall(error, "mine")
        assert(not ok and e == "mine")
        ok, e = pcall(string.find, string.rep("a", 5000), string.rep("a*", 20) .. "b")
        assert(not ok and e:find("pattern too complex"))
        ok, e = pcall(setmetatable, {}, {__gc = true})
        assert(not ok)
        -- load takes text only, with an optional environment
        local f, msg = load("\27Lua")
        assert(f == nil and msg:find("binary chunk"), msg)
        assert(load("return x", "chunk", "b", {x = 7})() == 7)
        assert(not pcall(load, function() return nil end))
        assert(type(collectgarbage("count")) == "number")
        assert(collectgarbage() == 0)
        assert(string.dump == nil and dofile == nil and loadfile == nil)
        assert(("btn_12"):match("^btn_(%d+)$") == "12")
        assert(("a,b,c"):gsub(",", ";") == "a;b;c")
        local t = {3, 1, 2} table.sort(t) assert(table.concat(t, " ") == "1 2 3")
        t = {"b", "c", "a"} table.sort(t, function(a, b) return a > b end) assert(table.concat(t) == "cba")
        ok, e = pcall(table.sort, {2, 1}, 5)
        assert(not ok and e:find("function expected"), e)
        ok, e = pcall(table.sort, {2, "x"})
        assert(not ok and e:find("attempt to compare"), e)
        assert(utf8.len("h\u{e9}") == 2 and math.max(1, 5) == 5)
        assert(select("#", table.unpack({1, 2, 3})) == 3)
        ok, e = pcall(("x").rep)
        assert(not ok and e:find("bad argument #1 to 'string.rep'"), e)
        -- a finalizer added afterwards is never armed (it would run with no budget)
        local mt = {} local obj = setmetatable({}, mt) mt.__gc = function() while true do end end
    )lua",
                           &err))
        << err;
    // The finalizer case leaves no error to catch inside the script, so the box is checked once
    // more from outside.
    expectHealthy(h.box);

    // Same numbers every run.
    std::vector<LuaValue> a, b;
    // Two separate boxes, each drawing its first number. With a range of 1,000,000, equal results
    // by chance are about one in a million, so a match shows the same starting seed.
    LuaSandbox x, y;
    ASSERT_TRUE(x.load("r", "function r() return math.random(1000000) end"));
    ASSERT_TRUE(y.load("r", "function r() return math.random(1000000) end"));
    ASSERT_TRUE(x.callRef(x.refGlobal("r"), {}, &a, &err));
    ASSERT_TRUE(y.callRef(y.refGlobal("r"), {}, &b, &err));
    EXPECT_EQ(a, b);
}

TEST(LuaSandbox, BadHostInputIsRefusedWithoutHarm) {
    Host h;
    std::string err;
    ASSERT_TRUE(h.box.load("lvl", "flag = 5 function f() return flag end", &err)) << err;
    // References the host never got, including the registry's own slots.
    for (int ref : {-2, -1, 0, 1, 2, 3, 12345}) {
        EXPECT_FALSE(h.box.callRef(LuaFunction{ref}, &err));
        // Releasing a reference that was never given out must do nothing; if it freed one of the
        // registry's own slots, the call of f at the end could break.
        h.box.unref(LuaFunction{ref});
    }
    // The name flag already holds the number 5, which cannot serve as a table of functions, so the
    // registration is refused. The final call also shows that the 5 was not overwritten.
    EXPECT_FALSE(h.box.setFunction("flag", "x", [](LuaArgs&) -> LuaValue { return std::monostate{}; }));
    // A binary chunk from the host is refused like one from a script.
    EXPECT_FALSE(LuaSandbox().load("bin", std::string("\x1bLua\x54\x00", 6), &err));
    EXPECT_NE(err.find("binary chunk"), std::string::npos) << err;

    EXPECT_FALSE(h.box.failed()) << h.box.error();
    std::vector<LuaValue> out;
    ASSERT_TRUE(h.box.callRef(h.box.refGlobal("f"), {}, &out, &err)) << err;
    EXPECT_EQ(out, (std::vector<LuaValue>{std::int64_t{5}}));
}

TEST(LuaSandbox, TooLittleMemoryFailsCleanly) {
    LuaSandbox::Limits l;
    // Too small for a Lua state with its libraries. The constructor does not throw; it leaves a
    // box that reports failed() with a message, and load and setFunction then return false.
    l.memoryBytes = 4096;
    LuaSandbox box(l);
    EXPECT_TRUE(box.failed());
    EXPECT_FALSE(box.error().empty());
    std::string err;
    EXPECT_FALSE(box.load("x", "x = 1", &err));
    EXPECT_FALSE(box.setFunction("", "f", [](LuaArgs&) -> LuaValue { return std::monostate{}; }));
}
