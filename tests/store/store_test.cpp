/*
 * Drives the in-memory and file-backed record stores through their public calls and checks what
 * they report and what lies on the disk. File tests work in temporary directories and often open a
 * second store there, because a fresh read proves that a value reached the file and not just the
 * first store's memory. Bad input is put in place before the store is constructed, since the
 * constructor reads it. Messages are caught from stderr and matched by their wording, so rewording
 * one in the store breaks tests here.
 */
#include "platform/store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::FileStore;
using platform::MemoryStore;

namespace {

// A fresh directory for one test, removed afterwards.
class TempDir {
public:
    // mkdtemp writes the final name over the X's in place. A failure is added, not asserted,
    // because the ASSERT macros do not compile in a constructor.
    TempDir() {
        std::string tmpl = (fs::path(::testing::TempDir()) / "store-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = tmpl;
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor, which
    // would end the whole test program.
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& str() const { return path_; }
    std::string operator/(const std::string& s) const { return path_ + "/" + s; }

private:
    std::string path_;
};

std::string readBytes(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Moves on one character after each match, so overlapping matches count: "aa" occurs twice in
// "aaa".
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(MemoryStore, KeepsWhatWasFlushedApartFromLiveValues) {
    MemoryStore s({{"gameScore1", 5}});
    EXPECT_EQ(s.get("gameScore1"), 5);

    s.set("gameScore1", 7);
    s.set("lev", 2);
    EXPECT_EQ(s.flushed().at("gameScore1"), 5);
    EXPECT_EQ(s.flushes(), 0);

    ASSERT_TRUE(s.flush());
    EXPECT_EQ(s.flushes(), 1);
    EXPECT_EQ(s.flushed(), (std::map<std::string, double>{{"gameScore1", 7}, {"lev", 2}}));

    s.remove("lev");
    // A failed attempt still counts, so flushes() reaches 2, and it does not undo the live removal
    // of "lev".
    s.failFlush = true;
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.flushes(), 2);
    EXPECT_EQ(s.flushed().count("lev"), 1u);  // the failed flush left "the disk" as it was
    EXPECT_EQ(s.get("lev"), std::nullopt);
    EXPECT_EQ(s.get("gameScore1"), 7);
}

TEST(FileStore, RoundTripsThroughTheFile) {
    TempDir dir;
    // Values that a text format can easily lose: zero against absent, a sign, 2^53 =
    // 9007199254740992, a fraction with no exact binary form, a tiny exponent, and keys that need
    // escaping or hold UTF-8. They are compared exactly, without tolerance.
    const std::vector<std::pair<std::string, double>> values = {
        {"gameScore1", 0}, {"gameScore2", -7}, {"selectCnt", 123456789}, {"big", 9007199254740992},
        {"fraction", 0.1}, {"tiny", 1e-300},   {"quote\" and \\", 3},    {"accent \xc3\xbc", 4},
    };
    {
        FileStore a(dir.str(), "Zevuz");
        for (const auto& [k, v] : values) a.set(k, v);
        a.set("gone", 1);
        a.remove("gone");
        ASSERT_TRUE(a.flush());
        EXPECT_EQ(a.path(), dir / "Zevuz.json");
    }
    FileStore b(dir.str(), "Zevuz");
    for (const auto& [k, v] : values) EXPECT_EQ(b.get(k), v) << k;
    EXPECT_EQ(b.get("gone"), std::nullopt);
    EXPECT_EQ(b.keptAside(), "");

    // a removal reaches the file too
    b.remove("gameScore1");
    ASSERT_TRUE(b.flush());
    EXPECT_EQ(FileStore(dir.str(), "Zevuz").get("gameScore1"), std::nullopt);
    EXPECT_EQ(entries(dir.str()), std::vector<std::string>{"Zevuz.json"});
}

TEST(FileStore, NothingReachesTheDiskWithoutFlush) {
    TempDir dir;
    FileStore a(dir.str(), "Zevuz");
    a.set("gameScore1", 10);
    EXPECT_FALSE(fs::exists(dir / "Zevuz.json"));
    EXPECT_EQ(FileStore(dir.str(), "Zevuz").get("gameScore1"), std::nullopt);

    ASSERT_TRUE(a.flush());
    a.set("gameScore1", 20);
    a.set("gameScore2", 30);
    FileStore b(dir.str(), "Zevuz");
    EXPECT_EQ(b.get("gameScore1"), 10);
    EXPECT_EQ(b.get("gameScore2"), std::nullopt);
}

TEST(FileStore, MakesAMissingDirectoryOnFirstFlush) {
    TempDir dir;
    const std::string deep = dir / "a/b/c";
    FileStore a(deep, "Zevuz");
    EXPECT_FALSE(fs::exists(dir / "a"));  // opening alone makes nothing
    a.set("lev", 3);
    ASSERT_TRUE(a.flush());
    EXPECT_EQ(FileStore(deep, "Zevuz").get("lev"), 3);
}

TEST(FileStore, RefusesValuesTheFileCouldNotHold) {
    TempDir dir;
    FileStore a(dir.str(), "Zevuz");
    a.set("lev", 1);
    testing::internal::CaptureStderr();
    // JSON has no spelling for NaN or infinity, and its text must be UTF-8, which the bytes ff fe
    // are not. Each refusal prints one message and changes nothing, so "lev" keeps the 1 set
    // earlier.
    a.set("lev", std::nan(""));
    a.set("lev", std::numeric_limits<double>::infinity());
    a.set("\xff\xfe", 2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(err, "refused"), 3) << err;
    EXPECT_EQ(a.get("lev"), 1);
    EXPECT_EQ(a.get("\xff\xfe"), std::nullopt);
    ASSERT_TRUE(a.flush());
    FileStore b(dir.str(), "Zevuz");
    EXPECT_EQ(b.get("lev"), 1);
    EXPECT_EQ(b.keptAside(), "");
}

// One parameter of the two suites below. The label becomes part of the test's name, so it must be
// unique within its suite and made of letters, digits and underscores. The bytes are a whole file
// for DamagedFile and a single JSON value for UnusableValue.
struct Damage {
    const char* what;
    std::string bytes;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

class DamagedFile : public testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, ReadsAsEmptyAndIsKeptAsideByteForByte) {
    TempDir dir;
    const std::string file = dir / "Zevuz.json";
    const std::string& bytes = GetParam().bytes;
    writeBytes(file, bytes);

    testing::internal::CaptureStderr();
    FileStore s(dir.str(), "Zevuz");
    std::string err = testing::internal::GetCapturedStderr();

    // These keys occur in several of the broken texts. A parser may get past "gameScore1": 12
    // before it meets the cut, and nothing read up to there may remain.
    for (const char* key : {"a", "b", "gameScore1"}) EXPECT_EQ(s.get(key), std::nullopt) << key;
    ASSERT_NE(s.keptAside(), "");
    EXPECT_EQ(s.keptAside().rfind(file + ".damaged-", 0), 0u) << s.keptAside();
    EXPECT_EQ(readBytes(s.keptAside()), bytes);
    // The damaged file is moved, not copied, so its own name is free for the next good record.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(occurrences(err, "is damaged"), 1) << err;
    EXPECT_NE(err.find(s.keptAside()), std::string::npos) << err;

    // the game goes on: the next flush writes a good record and leaves the copy alone
    s.set("gameScore1", 4);
    ASSERT_TRUE(s.flush());
    FileStore again(dir.str(), "Zevuz");
    EXPECT_EQ(again.get("gameScore1"), 4);
    EXPECT_EQ(again.keptAside(), "");
    EXPECT_EQ(readBytes(s.keptAside()), bytes);
    EXPECT_EQ(entries(dir.str()).size(), 2u);
}

// The array and the bare number are valid JSON but no object, and 1e999 is beyond the largest
// double, about 1.8e308. The garbage string gives its length, 8, because it starts with a NUL byte
// that would otherwise end it at once.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile,
                         testing::Values(Damage{"empty", ""}, Damage{"truncated", "{\"gameScore1\": 12, \"b\""},
                                         Damage{"cut_in_number", "{\"a\": 1"},
                                         Damage{"garbage", std::string("\x00\xff\x13junk\n", 8)},
                                         Damage{"trailing_text", "{\"a\": 1} x"}, Damage{"array", "[1, 2]"},
                                         Damage{"bare_number", "42"}, Damage{"overflow", "{\"a\": 1e999}"},
                                         Damage{"bad_utf8_key", "{\"\xff\": 1}"}),
                         [](const testing::TestParamInfo<Damage>& i) { return std::string(i.param.what); });

// A value that is no number: its key reads as absent, the other keys are kept, nothing is
// set aside, and a flush writes it back as it was.
class UnusableValue : public testing::TestWithParam<Damage> {};

TEST_P(UnusableValue, OnlyThatKeyReadsAsAbsent) {
    TempDir dir;
    const std::string file = dir / "Zevuz.json";
    const std::string value = GetParam().bytes;
    writeBytes(file, "{\"gameScore1\": 3, \"a\": " + value + ", \"timeCount1\": 12.5, \"selectCnt\": 14}");

    testing::internal::CaptureStderr();
    FileStore s(dir.str(), "Zevuz");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.get("a"), std::nullopt);
    EXPECT_EQ(s.get("gameScore1"), 3);
    EXPECT_EQ(s.get("timeCount1"), 12.5);
    EXPECT_EQ(s.get("selectCnt"), 14);
    EXPECT_EQ(s.keptAside(), "");
    EXPECT_EQ(occurrences(err, "'a'"), 1) << err;
    EXPECT_EQ(entries(dir.str()), std::vector<std::string>{"Zevuz.json"});

    // what the game did not change goes back as it was read; what it set is its own
    s.set("selectCnt", 14);
    s.set("timeCount1", 20);
    s.set("gameScore2", 7);
    ASSERT_TRUE(s.flush());
    auto doc = nlohmann::json::parse(readBytes(file));
    EXPECT_EQ(doc["a"], nlohmann::json::parse(value));
    // dump() tells 3 from 3.0, which == does not: a number left alone, or set to the value it had,
    // keeps its integer spelling.
    EXPECT_EQ(doc["gameScore1"].dump(), "3");
    EXPECT_EQ(doc["selectCnt"].dump(), "14");
    EXPECT_EQ(doc["timeCount1"], 20);
    EXPECT_EQ(doc["gameScore2"], 7);
    EXPECT_EQ(doc.size(), 5u);

    // a number set over it replaces it
    s.set("a", 2);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(FileStore(dir.str(), "Zevuz").get("a"), 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnusableValue,
                         testing::Values(Damage{"null", "null"}, Damage{"string", "\"1\""}, Damage{"array", "[1, 2]"},
                                         Damage{"object", "{\"x\": {\"y\": null}}"}, Damage{"bool", "true"},
                                         Damage{"text_with_escapes", "\"\\u00fc \\\" x\""}),
                         [](const testing::TestParamInfo<Damage>& i) { return std::string(i.param.what); });

// `depth` arrays and objects inside each other, innermost 1.
std::string nested(int depth) {
    // Closers are gathered in opening order and reversed at the end, which works because each is
    // one character: nested(2) gathers "]}", turns it into "}]" and gives [{"a": 1}].
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += i % 2 ? "{\"a\": " : "[";
        close += i % 2 ? "}" : "]";
    }
    std::reverse(close.begin(), close.end());
    return open + "1" + close;
}

// However deep a value nests, the record opens, every number stays, and what it writes it
// reads back whole.
TEST(FileStore, DeeplyNestedValuesAreLeftOutAndTheRestIsKept) {
    // Far past the limit of 32 levels, since code that recursed once per level could exhaust the
    // stack. The third case puts many deep values into one file.
    struct Case {
        const char* what;
        int keys, depth;
    } cases[] = {
        {"one value 100,000 deep", 1, 100000}, {"one value 6,000 deep", 1, 6000}, {"35 values 1,000 deep", 35, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string bytes = "{\"gameScore1\": 3, \"selectCnt\": 14";
        for (int k = 0; k < c.keys; ++k) bytes += ", \"deep" + std::to_string(k) + "\": " + nested(c.depth);
        writeBytes(dir / "Zevuz.json", bytes + ", \"timeCount1\": 12.5, \"flat\": [1, {\"b\": \"c\"}]}");

        testing::internal::CaptureStderr();
        auto s = std::make_unique<FileStore>(dir.str(), "Zevuz");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s->keptAside(), "");
        EXPECT_EQ(s->get("gameScore1"), 3);
        EXPECT_EQ(s->get("selectCnt"), 14);
        EXPECT_EQ(s->get("timeCount1"), 12.5);
        EXPECT_EQ(s->get("deep0"), std::nullopt);
        // One message for the record, not one per value: the case with 35 deep values also expects
        // 1.
        EXPECT_EQ(occurrences(err, "not kept (nested deeper than 32 levels"), 1) << err;

        s->set("gameScore2", 7);
        ASSERT_TRUE(s->flush());
        EXPECT_LT(fs::file_size(dir / "Zevuz.json"), 200u);
        testing::internal::CaptureStderr();
        s = std::make_unique<FileStore>(dir.str(), "Zevuz");
        err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("not kept"), std::string::npos) << err;
        EXPECT_EQ(s->keptAside(), "");
        EXPECT_EQ(s->get("gameScore1"), 3);
        EXPECT_EQ(s->get("gameScore2"), 7);
        auto doc = nlohmann::json::parse(readBytes(dir / "Zevuz.json"));
        EXPECT_EQ(doc["flat"], nlohmann::json::parse("[1, {\"b\": \"c\"}]"));
        EXPECT_EQ(doc.size(), 5u);
    }
}

// Values the game cannot use are kept only within bounds, so the file stays small whatever
// it was given.
TEST(FileStore, UnusableValuesAreKeptOnlyWithinBounds) {
    const std::string text4k = "\"" + std::string(4094, 'x') + "\"";
    // Limits are tried at the last kept size and one past it: depth 32 and 33, value 4096 and 4097
    // bytes, key 256 and 257. The spaced array is 4102 bytes as written but 4096 once compact
    // (4092 letters, two quotes, two brackets). The long keys hold the plain number 1, so a key
    // can rule out even a usable value.
    struct Case {
        const char* what;
        std::string key, value;
        bool kept;
    } cases[] = {
        {"32 deep", "a", nested(32), true},
        {"33 deep", "a", nested(33), false},
        {"4096 bytes", "a", text4k, true},
        {"4097 bytes", "a", "\"" + std::string(4095, 'x') + "\"", false},
        {"4096 bytes once compact", "a", "[   \"" + std::string(4092, 'x') + "\"   ]", true},
        {"key of 256 bytes", std::string(256, 'k'), "1", true},
        {"key of 257 bytes", std::string(257, 'k'), "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeBytes(dir / "Zevuz.json", "{\"gameScore1\": 3, \"" + c.key + "\": " + c.value + "}");
        testing::internal::CaptureStderr();
        FileStore s(dir.str(), "Zevuz");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(occurrences(err, "not kept"), c.kept ? 0 : 1) << err;
        // Nothing was set since the opening, yet this flush must rewrite the file when a value was
        // left out, or the key would still be found below.
        ASSERT_TRUE(s.flush());
        auto doc = nlohmann::json::parse(readBytes(dir / "Zevuz.json"));
        EXPECT_EQ(doc.contains(c.key), c.kept);
        EXPECT_EQ(doc["gameScore1"], 3);
    }

    // past 1 MB of values read, the rest are left out, with one message
    TempDir dir;
    std::string bytes = "{\"gameScore1\": 3";
    // 400 values of 4096 bytes come to 1638400, well past 1 MB = 1048576. Counting from 1000 gives
    // the keys one length.
    for (int k = 0; k < 400; ++k) bytes += ", \"v" + std::to_string(1000 + k) + "\": " + text4k;
    writeBytes(dir / "Zevuz.json", bytes + "}");
    testing::internal::CaptureStderr();
    FileStore s(dir.str(), "Zevuz");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(err, "not kept (past 1 MB of values"), 1) << err;
    EXPECT_EQ(s.get("gameScore1"), 3);
    ASSERT_TRUE(s.flush());
    EXPECT_LE(fs::file_size(dir / "Zevuz.json"), (1u << 20) + 100u);
    FileStore again(dir.str(), "Zevuz");
    EXPECT_EQ(again.get("gameScore1"), 3);
}

// A flush with nothing new to say leaves the file alone.
TEST(FileStore, AFlushOfWhatTheFileHoldsWritesNothing) {
    TempDir dir;
    const std::string file = dir / "Zevuz.json";
    FileStore s(dir.str(), "Zevuz");
    s.set("gameScore1", 3);
    ASSERT_TRUE(s.flush());
    // The inode number shows whether the file was replaced. A flush that writes puts a new file in
    // the record's place, hence a new number; one that finds nothing changed must keep the old.
    // Setting the same 3 again therefore may not count as a change.
    struct stat before {
    }, after{};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    s.set("gameScore1", 3);
    ASSERT_TRUE(s.flush());
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    s.set("gameScore1", 4);
    ASSERT_TRUE(s.flush());
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(FileStore(dir.str(), "Zevuz").get("gameScore1"), 4);
}

TEST(FileStore, EveryDamagedCopyIsKept) {
    TempDir dir;
    const std::string file = dir / "Zevuz.json";
    std::vector<std::string> asides;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        // Each opening moves the broken file away, so the next round can write under the same
        // name. Openings in quick succession must still pick different names for the copies, or an
        // earlier one would be lost.
        writeBytes(file, "broken " + std::to_string(i));
        FileStore s(dir.str(), "Zevuz");
        asides.push_back(s.keptAside());
    }
    testing::internal::GetCapturedStderr();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(readBytes(asides[i]), "broken " + std::to_string(i));
    EXPECT_EQ(entries(dir.str()).size(), 3u);
}

TEST(FileStore, UnreadableRecordIsKeptAside) {
    TempDir dir;
    // A directory in the record's place cannot be read as a file, even by root, whom file
    // permissions would not stop.
    fs::create_directory(dir / "Zevuz.json");
    writeBytes(dir / "Zevuz.json/inside", "x");
    testing::internal::CaptureStderr();
    FileStore s(dir.str(), "Zevuz");
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(s.keptAside(), "") << err;
    EXPECT_EQ(readBytes(s.keptAside() + "/inside"), "x");
    s.set("lev", 1);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(FileStore(dir.str(), "Zevuz").get("lev"), 1);
}

// Opening a FIFO for reading waits for a writer: the store must not, whatever the file is.
TEST(FileStore, ARecordThatIsNoRegularFileIsKeptAsideWithoutWaiting) {
    TempDir dir;
    const std::string file = dir / "Zevuz.json";
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    // Opened on another thread so that a wait can be noticed. The future from std::async waits for
    // its thread when destroyed, so a stuck opening has to be released before the test can end.
    auto opened = std::async(std::launch::async, [&] { return std::make_unique<FileStore>(dir.str(), "Zevuz"); });
    if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // give the blocked open its writer, so the test ends
        int fd = open(file.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
        ADD_FAILURE() << "opening the record waited on a FIFO";
    }
    auto s = opened.get();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
    ASSERT_NE(s->keptAside(), "");
    // Checked by type and not by content, because opening a FIFO to read it would block the test.
    EXPECT_TRUE(fs::is_fifo(s->keptAside()));
    EXPECT_EQ(s->get("selectCnt"), std::nullopt);
    s->set("lev", 1);
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(FileStore(dir.str(), "Zevuz").get("lev"), 1);
}

TEST(FileStore, ALeftoverTemporaryFifoDoesNotStopTheFlush) {
    TempDir dir;
    // The mirror of the test above: opening a FIFO for writing waits for a reader, so a flush that
    // simply opened the temporary name would hang.
    ASSERT_EQ(mkfifo((dir / "Zevuz.json.tmp").c_str(), 0600), 0);
    FileStore s(dir.str(), "Zevuz");
    s.set("lev", 2);
    auto flushed = std::async(std::launch::async, [&] { return s.flush(); });
    if (flushed.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Opening for reading with O_NONBLOCK succeeds at once and lets the waiting writer go on.
        // The descriptor stays open until the flush has returned, since writing to a FIFO with no
        // reader raises SIGPIPE.
        int fd = open((dir / "Zevuz.json.tmp").c_str(), O_RDONLY | O_NONBLOCK);
        ADD_FAILURE() << "the flush waited on a FIFO";
        flushed.wait();
        if (fd >= 0) close(fd);
    }
    EXPECT_TRUE(flushed.get());
    EXPECT_EQ(FileStore(dir.str(), "Zevuz").get("lev"), 2);
}

TEST(FileStore, RefusesANameThatCouldLeaveItsDirectory) {
    // Refused are the empty name, slashes, dots, spaces, non-ASCII letters, control characters and
    // 65 characters, where 64 pass below. The entry with a NUL gives its length, 3, or the string
    // would stop after "a".
    const std::vector<std::string> bad = {
        "",
        ".",
        "..",
        "../escape",
        "a/b",
        "/abs",
        "Zevuz.json",
        "two words",
        "\xc3\xbc",
        "a\n",
        std::string("a\0b", 3),
        std::string(65, 'a'),
    };
    for (const auto& name : bad) {
        SCOPED_TRACE("name '" + name + "'");
        // The store's directory is one level down, so "../escape" would land in this one, where
        // the last check would see it. That check also proves that a refused name creates no data
        // directory.
        TempDir top;
        const std::string dir = top / "data";
        testing::internal::CaptureStderr();
        FileStore s(dir, name);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("refused record name"), std::string::npos) << err;
        EXPECT_EQ(s.path(), "");
        s.set("lev", 2);
        EXPECT_EQ(s.get("lev"), 2);  // still a working record, in memory
        EXPECT_FALSE(s.flush());
        EXPECT_TRUE(entries(top.str()).empty());
    }
    for (const std::string& name : std::vector<std::string>{"Zevuz", "a-b_C9", std::string(64, 'z')}) {
        TempDir dir;
        FileStore s(dir.str(), name);
        s.set("lev", 1);
        EXPECT_TRUE(s.flush()) << name;
        EXPECT_EQ(entries(dir.str()), std::vector<std::string>{name + ".json"});
    }
}

TEST(FileStore, FailedFlushKeepsValuesAndTheOldFile) {
    TempDir dir;
    {
        FileStore old(dir.str(), "Zevuz");
        old.set("gameScore1", 1);
        ASSERT_TRUE(old.flush());
    }
    const std::string before = readBytes(dir / "Zevuz.json");

    FileStore s(dir.str(), "Zevuz");
    s.set("gameScore1", 2);
    fs::create_directory(dir / "Zevuz.json.tmp");  // the temporary file cannot be made
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s.flush());
    EXPECT_FALSE(s.flush());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(err, "not saved"), 1) << err;
    EXPECT_EQ(readBytes(dir / "Zevuz.json"), before);
    EXPECT_EQ(s.get("gameScore1"), 2);

    fs::remove(dir / "Zevuz.json.tmp");
    // A failed flush must leave the change marked as unsaved; otherwise this one would find
    // nothing new and skip the write.
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(FileStore(dir.str(), "Zevuz").get("gameScore1"), 2);
}

TEST(FileStore, FlushFailsWhenTheDirectoryCannotBeMade) {
    TempDir dir;
    // A plain file where a parent directory is needed makes creating the path fail, for root too.
    writeBytes(dir / "blocker", "a file, not a directory");
    FileStore s(dir / "blocker/data", "Zevuz");
    s.set("lev", 5);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s.flush());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.get("lev"), 5);

    fs::remove(dir / "blocker");
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(FileStore(dir / "blocker/data", "Zevuz").get("lev"), 5);
}

TEST(DefaultDataDir, FollowsTheUsersDataDirectory) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* want;
    };
    // An absolute XDG_DATA_HOME wins and HOME is the fallback. Empty counts as unset, and a
    // trailing slash on either is not doubled: /h/ gives /h/.local/share/Zevuz.
    const Case cases[] = {
        {"/x/data", "/h", "/x/data/Zevuz"},
        {"/x/data/", "/h", "/x/data/Zevuz"},
        {nullptr, "/h", "/h/.local/share/Zevuz"},
        {"", "/h/", "/h/.local/share/Zevuz"},
        {"relative/dir", "/h", "/h/.local/share/Zevuz"},  // not absolute: ignored
    };
    // Copied into a string because setenv may invalidate the pointer getenv returned; nullopt
    // keeps an unset variable apart from an empty one.
    auto saved = [](const char* n) -> std::optional<std::string> {
        const char* v = std::getenv(n);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto put = [](const char* n, const std::optional<std::string>& v) {
        if (v) setenv(n, v->c_str(), 1);
        else unsetenv(n);
    };
    // The environment belongs to the whole process, so both values are put back at the end. The
    // loop uses EXPECT, which goes on after a failure, so the restoring is still reached.
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const auto& c : cases) {
        put("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        put("HOME", std::string(c.home));
        EXPECT_EQ(platform::defaultDataDir("Zevuz"), c.want) << (c.xdg ? c.xdg : "(unset)");
    }
    put("XDG_DATA_HOME", xdg);
    put("HOME", home);
}
