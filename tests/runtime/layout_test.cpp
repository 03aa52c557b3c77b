#include <gtest/gtest.h>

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
    return R"({"symbols": {"deep": )" + repeat(R"({"children": [{"name": "n", "symbol": )", n) + "{}" +
           repeat("}]}", n) + "}}";
}

// symbols c0 .. c(n-1), each placing the next by name; the last places `last`
std::string chainByName(const std::string& prefix, size_t n, const std::string& last = "") {
    std::string s = R"({"symbols": {)";
    for (size_t i = 0; i < n; ++i) {
        std::string next = i + 1 < n ? prefix + std::to_string(i + 1) : last;
        if (i) s += ",";
        s += "\"" + prefix + std::to_string(i) + "\": {";
        if (!next.empty()) s += R"("children": [{"name": "n", "symbol": ")" + next + "\"}]";
        s += "}";
    }
    return s + "}}";
}

std::string children(size_t n, const std::string& on = "") {
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        if (i) s += ",";
        s += R"({"name": "c)" + std::to_string(i) + R"(", "symbol": "dot")" + on + "}";
    }
    return s;
}

std::string symbols(size_t n, const std::string& body) {
    std::string s = R"({"symbols": {)";
    for (size_t i = 0; i < n; ++i) s += (i ? ",\"s" : "\"s") + std::to_string(i) + "\": " + body;
    return s + "}}";
}

struct LayoutTest : rttest::RuntimeTest {};

}  // namespace

TEST_F(LayoutTest, DocumentsPastTheLimitsAreRefusedWhole) {
    struct Case {
        const char* what;
        std::string json;
        std::string message;
    } cases[] = {
        {"20,000 levels of JSON", nestedInPlace(20000), "nested deeper than 128 levels"},
        {"a chain of 70 symbols by name", chainByName("c", 70), "symbols nest deeper than 64 levels below 'c0'"},
        {"20,000 symbols by name", chainByName("c", 20000), "more than 10000 symbols"},
        {"too many frames", R"({"symbols": {"s": {"frames": 10001}}})", "frames must be 1..10000"},
        {"too many children", R"({"symbols": {"dot": {}, "s": {"children": [)" + children(10001) + "]}}}",
         "more than 10000 children"},
        {"too many placements", symbols(11, R"({"children": [)" + children(10000) + "]}"),
         "more than 100000 placed children"},
        {"frames of every symbol", symbols(21, R"({"frames": 10000})"), "more than 200000 frames"},
        {"looks over many frames",
         R"({"symbols": {"s": {"frames": 10000, "looks": {)" +
             [] {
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
        rt::Library lib;
        lib.loadText(R"({"symbols": {"before": {}}})");
        try {
            lib.loadText(c.json, "doc");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("doc: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(lib.all().size(), 1u);  // nothing of it was added
    }
}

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
    load(R"({"symbols": {"dot": {"look": {"w": 1, "h": 1}}, "wide": {"frames": 2, "children": [)" + kids + "]}}}");
    auto wide = onStage("wide");
    ASSERT_TRUE(wide);
    wide->addChild(rttest::box("extra", 0, 0, 5, 5));
    EXPECT_EQ(wide->children().size(), 2501u);
    wide->gotoAndStop(2);
    auto names = childNames(*wide);
    ASSERT_EQ(names.size(), 5001u);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(names[static_cast<size_t>(i)], "c" + std::to_string(i));
    EXPECT_EQ(names.back(), "extra");
    wide->gotoAndStop(1);
    EXPECT_EQ(wide->children().size(), 2501u);
    EXPECT_EQ(childNames(*wide)[1], "c2");
}

TEST_F(LayoutTest, ANewChildGoesAboveTheTopmostChildOfALowerEntry) {
    load(R"({"symbols": {"dot": {}, "room": {"frames": 2, "children": [
      {"name": "a", "symbol": "dot"}, {"name": "b", "symbol": "dot", "on": 2}, {"name": "c", "symbol": "dot"}]}}})");
    auto room = onStage("room");
    ASSERT_TRUE(room);
    room->addChild(rttest::box("extra", 0, 0, 5, 5));
    room->addChild(room->find("a"));  // code lifts "a" to the top
    EXPECT_EQ(childNames(*room), (std::vector<std::string>{"c", "extra", "a"}));
    room->gotoAndStop(2);
    EXPECT_EQ(childNames(*room), (std::vector<std::string>{"c", "extra", "a", "b"}));
}
