/*
 * Builds symbol documents as JSON text and loads them to check which are refused, with what
 * message, and that a refused document adds nothing to its library. The small string builders
 * below produce oversized or deeply nested input, which the tables of cases pair with a fragment
 * of the expected message. Most checks on refusal use a local rt::Library, so one case can't
 * affect the next, while the child order tests put a symbol on the fixture's stage and step
 * through its frames. The last test sets numbers from code instead, where values out of range are
 * clamped or ignored rather than refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support.h"

using rttest::childNames;
using L = rt::LayoutLimits;

namespace {

std::string repeat(const std::string& s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}

// n symbols placed in place inside each other
std::string nestedInPlace(size_t n) {
    // Each repeat opens an object, an array and another object, so n levels of symbols make about
    // 3n levels of JSON. The innermost symbol is "{}", and each "}]}" closes one repeat.
    return R"({"symbols": {"deep": )" + repeat(R"({"children": [{"name": "n", "symbol": )", n) + "{}" +
           repeat("}]}", n) + "}}";
}

// symbols c0 .. c(n-1), each placing the next by name; the last places `last`
std::string chainByName(const std::string& prefix, size_t n, const std::string& last = "") {
    // With prefix "c" and n = 2, c0 places c1 and c1 is empty. The JSON itself stays shallow
    // however long the chain is, so this tests the depth reached through names, not the depth of
    // the text.
    std::string s = R"({"symbols": {)";
    for (size_t i = 0; i < n; ++i) {
        std::string next = i + 1 < n ? prefix + std::to_string(i + 1) : last;
        if (i) s += ",";
        s += "\"" + prefix + std::to_string(i) + "\": {";
        // An empty name ends the chain: the symbol gets no children at all rather than a child
        // with an empty symbol name.
        if (!next.empty()) s += R"("children": [{"name": "n", "symbol": ")" + next + "\"}]";
        s += "}";
    }
    return s + "}}";
}

// Yields the entries without the surrounding brackets. The text in `on` is pasted straight after
// the symbol's value, so it has to begin with its own comma.
std::string children(size_t n, const std::string& on = "") {
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        if (i) s += ",";
        s += R"({"name": "c)" + std::to_string(i) + R"(", "symbol": "dot")" + on + "}";
    }
    return s;
}

// `body` must be a complete JSON object. It is repeated under the names s0, s1 and so on, so
// totals over a document can be exceeded while each symbol stays within its own limit.
std::string symbols(size_t n, const std::string& body) {
    std::string s = R"({"symbols": {)";
    for (size_t i = 0; i < n; ++i) s += (i ? ",\"s" : "\"s") + std::to_string(i) + "\": " + body;
    return s + "}}";
}

struct LayoutTest : rttest::RuntimeTest {};

}  // namespace

// Several documents break more than one limit, and the expected message fixes which check speaks
// first. The chain of 20,000 names is also too deep but must be refused for its symbol count, and
// the huge document also has too long a caption but must be refused for its size. The totals are
// passed by a small step: 11 symbols of 10,000 children make 110,000 placements, and 21 symbols of
// 10,000 frames make 210,000 frames.
TEST_F(LayoutTest, DocumentsPastTheLimitsAreRefusedWhole) {
    struct Case {
        const char* what;
        std::string json;
        std::string message;
    } cases[] = {
        {"20,000 levels of JSON", nestedInPlace(20000), "nested deeper than 128 levels"},
        {"a chain of 70 symbols by name", chainByName("c", 70), "symbols nest deeper than 64 levels below 'c0'"},
        {"20,000 symbols by name", chainByName("c", 20000), "more than 10000 symbols"},
        {"too many frames", R"({"symbols": {"s": {"frames": 10001}}})", "\"frames\" must be a whole number 1..10000"},
        {"too many children", R"({"symbols": {"dot": {}, "s": {"children": [)" + children(10001) + "]}}}",
         "more than 10000 children"},
        {"too many placements", symbols(11, R"({"children": [)" + children(10000) + "]}"),
         "more than 100000 placed children"},
        {"frames of every symbol", symbols(21, R"({"frames": 10000})"), "more than 200000 frames"},
        {"looks over many frames",
         R"({"symbols": {"s": {"frames": 10000, "looks": {)" +
             [] {
                 // The spans run from "1-10000" down to "1-9980", with different ends so that no
                 // key repeats. Together they cover 209,790 frames, although the symbol itself has
                 // only 10,000.
                 std::string s;
                 for (int i = 0; i < 21; ++i) s += (i ? ",\"1-" : "\"1-") + std::to_string(10000 - i) + "\": {}";
                 return s;
             }() +
             "}}}}",
         "more than 200000 frames"},
        {"more labels than frames", R"({"symbols": {"s": {"frames": 1, "labels": {"a": 1, "b": 1}}}})",
         "more labels than frames"},
        {"a long caption", R"({"symbols": {"s": {"look": {"caption": ")" + std::string(5000, 'x') + R"("}}}})",
         "\"caption\" longer than 4096 bytes"},
        {"a long span text",
         R"({"symbols": {"dot": {}, "s": {"frames": 300, "children": [{"symbol": "dot", "on": ")" +
             [] {
                 // The symbol has 300 frames, so each number listed is a valid frame and only the
                 // count of ranges is wrong.
                 std::string s;
                 for (int i = 1; i <= 300; ++i) s += (i > 1 ? "," : "") + std::to_string(i);
                 return s;
             }() +
             R"("}]}}})",
         "more than 256 ranges"},
        {"a huge document", R"({"symbols": {"s": {"look": {"caption": ")" + std::string(L::kBytes, 'x') + "\"}}}}",
         "larger than 16777216 bytes"},
    };
    load(R"({"symbols": {"kept": {}}})");
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new library with one known symbol for each case. The size of 1 checked at the end
        // therefore shows both that the earlier symbol survived and that none of the refused
        // document got in.
        rt::Library lib;
        lib.loadText(R"({"symbols": {"before": {}}})");
        try {
            lib.loadText(c.json, "doc");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // The name given as the second argument of loadText has to appear in the message, so
            // that a user can tell which document failed.
            EXPECT_NE(std::string(e.what()).find("doc: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(lib.all().size(), 1u);  // nothing of it was added
    }
}

// Depth is counted across documents. The chain b0..b19 ends by placing a0, which gives 20 + 40 =
// 60 levels and is accepted; ten more on top would make 70, past the limit of 64.
TEST_F(LayoutTest, NestingCountsNamesFromDocumentsLoadedBefore) {
    rt::Library lib;
    lib.loadText(chainByName("a", 40));
    lib.loadText(chainByName("b", 20, "a0"));  // 60 deep
    try {
        lib.loadText(chainByName("c", 10, "b0"));
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("symbols nest deeper than 64 levels"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(lib.has("c0"));
    // a name placed before its symbol is loaded counts once it is
    rt::Library later;
    // x39 places y0 before y0 exists, which is allowed. Loading 30 symbols under y would then make
    // the older x chain 70 deep, so the new document is refused. Because nothing of it was kept,
    // the same names can be loaded again with 20 symbols, for a depth of 60.
    later.loadText(chainByName("x", 40, "y0"));
    EXPECT_THROW(later.loadText(chainByName("y", 30)), std::runtime_error);
    EXPECT_FALSE(later.has("y0"));
    EXPECT_NO_THROW(later.loadText(chainByName("y", 20)));
}

TEST_F(LayoutTest, AFrameOfThousandsOfChildrenKeepsTheirOrder) {
    // even entries on frames 1-2, odd ones on frame 2 only
    std::string kids;
    for (int i = 0; i < 5000; ++i)
        kids += (i ? "," : "") + std::string(R"({"name": "c)") + std::to_string(i) + R"(", "symbol": "dot", "on": ")" +
                (i % 2 ? "2" : "1-2") + "\"}";
    // 2,500 of the 5,000 entries are on frame 1. With the child added by code that makes 2,501
    // there, and 5,001 on frame 2.
    load(R"({"symbols": {"dot": {"look": {"w": 1, "h": 1}}, "wide": {"frames": 2, "children": [)" + kids + "]}}}");
    auto wide = onStage("wide");
    ASSERT_TRUE(wide);
    wide->addChild(rttest::box("extra", 0, 0, 5, 5));
    EXPECT_EQ(wide->children().size(), 2501u);
    wide->gotoAndStop(2);
    auto names = childNames(*wide);
    // An ASSERT, because the loop below indexes the first 5,000 names and must not run on a
    // shorter list.
    ASSERT_EQ(names.size(), 5001u);
    // The odd children arrive on frame 2 and have to be woven between the even ones already
    // present, not appended after them. "extra" stays on top.
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(names[static_cast<size_t>(i)], "c" + std::to_string(i));
    EXPECT_EQ(names.back(), "extra");
    wide->gotoAndStop(1);
    EXPECT_EQ(wide->children().size(), 2501u);
    // Back on frame 1 the odd children are gone, so the second name is c2 again.
    EXPECT_EQ(childNames(*wide)[1], "c2");
}

TEST_F(LayoutTest, ANewChildGoesAboveTheTopmostChildOfALowerEntry) {
    load(R"({"symbols": {"dot": {}, "room": {"frames": 2, "children": [
      {"name": "a", "symbol": "dot"}, {"name": "b", "symbol": "dot", "on": 2}, {"name": "c", "symbol": "dot"}]}}})");
    auto room = onStage("room");
    ASSERT_TRUE(room);
    // Frame 1 holds a and c, so the order from bottom to top becomes a, c, extra. Adding a again
    // moves it, giving c, extra, a.
    room->addChild(rttest::box("extra", 0, 0, 5, 5));
    room->addChild(room->find("a"));  // code lifts "a" to the top
    EXPECT_EQ(childNames(*room), (std::vector<std::string>{"c", "extra", "a"}));
    // b enters on frame 2 and its only lower entry is a, so it goes directly above a, wherever a
    // is now. It thus lands above c too, although c comes later in the document.
    room->gotoAndStop(2);
    EXPECT_EQ(childNames(*room), (std::vector<std::string>{"c", "extra", "a", "b"}));
}

// Values such as 1e20 don't fit an int, and converting them from a double would be undefined
// behaviour, so the range has to be checked on the double first. 1e400 doesn't even fit a double
// and is reported as an overflow while the number is read. The upper end of a label depends on the
// symbol: with 3 frames it is 1..3.
TEST_F(LayoutTest, NumbersOutOfRangeAreRefusedBeforeAnyConversion) {
    // each is placed in {"symbols": {"dot": {}, "s": ...}}
    struct Case {
        std::string symbol;
        std::string message;
    } cases[] = {
        {R"({"frames": 1e20})", "\"frames\" must be a whole number 1..10000"},
        {R"({"frames": 2.5})", "\"frames\" must be a whole number 1..10000"},
        {R"({"frames": -3})", "\"frames\" must be a whole number 1..10000"},
        {R"({"frames": "4"})", "\"frames\" must be a whole number 1..10000"},
        {R"({"frames": 3, "labels": {"a": 1e20}})", "label a must be a whole number 1..3"},
        {R"({"look": {"w": 1e300, "h": 10}})", "\"w\" must be within 0..100000"},
        {R"({"look": {"w": 10, "h": -1}})", "\"h\" must be within 0..100000"},
        {R"({"look": {"w": 10, "h": 10, "x": 1e300}})", "\"x\" must be within -100000..100000"},
        {R"({"look": {"w": 10, "h": 10, "x": 1e400}})", "number overflow"},
        {R"({"look": {"alpha": 2}})", "\"alpha\" must be within 0..1"},
        {R"({"look": {"textSize": 0}})", "\"textSize\" must be within 1..1000"},
        {R"({"look": {"fill": 4294967295}})", "\"fill\" must be a whole number 0..16777215"},
        {R"({"look": {"fill": -1}})", "\"fill\" must be a whole number 0..16777215"},
        {R"({"look": {"fill": "#zz0000"}})", "bad colour '#zz0000'"},
        {R"({"look": {"w": "12"}})", "\"w\" must be a number"},
        {R"({"look": {"outline": 1}})", "\"outline\" must be true or false"},
        {R"({"kind": "text", "size": 1e300})", "\"size\" must be within 1..1000"},
        {R"({"mask": [0, 0, 1e300, 5]})", "\"w\" must be within 0..100000"},
        {R"({"children": [{"symbol": "dot", "x": 1e300}]})", "\"x\" must be within -100000..100000"},
        {R"({"children": [{"symbol": "dot", "scale": 1e10}]})", "\"scale\" must be within -1000..1000"},
        {R"({"children": [{"symbol": "dot", "scaleY": -1e10}]})", "\"scaleY\" must be within -1000..1000"},
        {R"({"children": [{"symbol": "dot", "rotation": 1e300}]})", "\"rotation\" must be within -100000..100000"},
        {R"({"children": [{"symbol": "dot", "alpha": -0.5}]})", "\"alpha\" must be within 0..1"},
        {R"({"children": [{"symbol": "dot", "on": 1e20}]})", "a frame span must be a whole number 1..10000"},
        {R"({"frames": 3, "children": [{"symbol": "dot", "on": "1-99999999999"}]})", "bad frame span '1-99999999999'"},
        {R"({"frames": 3, "children": [{"symbol": "dot", "on": "0-2"}]})", "bad frame span '0-2'"},
        {R"({"frames": 3, "children": [{"symbol": "dot", "on": "2-x"}]})", "bad frame span '2-x'"},
        {R"({"frames": 3, "looks": {"1-1e3": {}}})", "bad frame span '1-1e3'"},
        {R"({"children": [{"symbol": "dot", "visible": 0}]})", "\"visible\" must be true or false"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        rt::Library lib;
        try {
            lib.loadText(R"({"symbols": {"dot": {}, "s": )" + c.symbol + "}}", "doc");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Empty means that the valid "dot" beside the bad symbol was not added either.
        EXPECT_TRUE(lib.all().empty());
    }
    // the ends of each range are fine
    rt::Library lib;
    // 10000.0 counts as a whole number despite its decimal point: the value matters, not how it is
    // written.
    EXPECT_NO_THROW(lib.loadText(R"({"symbols": {"dot": {}, "s": {"frames": 10000.0,
        "look": {"w": 100000, "h": 0, "x": -100000, "alpha": 0, "textSize": 1000, "fill": 16777215},
        "children": [{"symbol": "dot", "scale": -1000, "rotation": 100000, "alpha": 1, "on": "1-10000"}]}}})"));
}

// Setters never throw here: a finite or infinite value past an end stops at that end, and NaN
// leaves the previous value in place. NaN needs its own handling because its comparisons are
// false, so a plain comparison with the limits would let it through.
TEST_F(LayoutTest, NumbersSetByCodeAreHeldWithinRange) {
    auto o = rttest::box("o", 1, 2, 10, 10);
    o->setX(1e300);
    EXPECT_EQ(o->x(), rt::Ranges::kCoord);
    o->setY(-INFINITY);
    EXPECT_EQ(o->y(), -rt::Ranges::kCoord);
    o->setX(NAN);  // changes nothing
    EXPECT_EQ(o->x(), rt::Ranges::kCoord);
    o->setScale(1e20);
    EXPECT_EQ(o->scaleX(), rt::Ranges::kScale);
    EXPECT_EQ(o->scaleY(), rt::Ranges::kScale);
    o->setRotation(NAN);
    EXPECT_EQ(o->rotation(), 0);
    o->setRotation(-1e300);
    EXPECT_EQ(o->rotation(), -rt::Ranges::kRotation);
    o->setAlpha(0.5);
    o->setAlpha(NAN);
    EXPECT_EQ(o->alpha(), 0.5);
    rt::Look l;
    // In a whole Look, the NaN coordinate becomes 0 and the NaN fill alpha becomes 1. Sizes start
    // at 0, so the height of -4 becomes 0, while the y of -1e300 stops at the negative coordinate
    // limit.
    l.box = {NAN, -1e300, 1e300, -4};
    l.textSize = 1e300;
    l.fillAlpha = NAN;
    o->setLook(l);
    EXPECT_EQ(o->look().box.x, 0);
    EXPECT_EQ(o->look().box.y, -rt::Ranges::kCoord);
    EXPECT_EQ(o->look().box.w, rt::Ranges::kSize);
    EXPECT_EQ(o->look().box.h, 0);
    EXPECT_EQ(o->look().textSize, rt::Ranges::kTextSize);
    EXPECT_EQ(o->look().fillAlpha, 1);
    o->setMask(rt::Rect{0, 0, INFINITY, 5});
    ASSERT_TRUE(o->mask());
    EXPECT_EQ(o->mask()->w, rt::Ranges::kSize);
    rt::TextField t;
    t.setSize(1e300);
    EXPECT_EQ(t.size(), rt::Ranges::kTextSize);
    t.setSize(NAN);
    EXPECT_EQ(t.size(), rt::Ranges::kTextSize);
    // a tween to a huge value ends within the range too
    rt::TweenSpec s;
    s.durationMs = 100;
    s.to = {{rt::Prop::X, 1e300}};
    auto moved = rttest::box("m", 0, 0, 1, 1);
    r.loop.tween(moved, s);
    // Twice the tween's duration, so it has certainly ended and its final value has been written.
    r.loop.advance(200);
    EXPECT_EQ(moved->x(), rt::Ranges::kCoord);
}
