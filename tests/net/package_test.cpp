/*
 * Checks that level packages and key files survive a round trip, and that damaged, forged or
 * malformed ones are refused. The helpers build packages byte by byte: entry() forms one name and
 * value, and signedRaw() puts a header before the payload and a signature after it. A test can
 * therefore break one field under a valid signature and reach the checks behind the signature
 * test. The package tests derive their keys from fixed seeds, while the key file tests write
 * generated pairs into a temporary directory.
 */
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "package_key.h"
#include "platform/package.h"

using platform::Package;
using platform::PublicKey;
using platform::SecretKey;

namespace {

struct Keys {
    PublicKey pk{};
    SecretKey sk{};
};

// The same seed byte gives the same pair on each run. The seed is a run of consecutive bytes, so 1
// yields 1, 2, 3 up to 32; the cast wraps past 255. A different start, such as 99, gives an
// unrelated pair for the wrong-key cases.
Keys keysFrom(unsigned char seedByte) {
    EXPECT_GE(sodium_init(), 0);
    unsigned char seed[crypto_sign_SEEDBYTES];
    for (size_t i = 0; i < sizeof seed; ++i) seed[i] = static_cast<unsigned char>(seedByte + i);
    Keys k;
    crypto_sign_seed_keypair(k.pk.data(), k.sk.data(), seed);
    return k;
}

const Keys& keys() {
    // Built on the first call and then shared, so a package signed in one helper verifies against
    // the public key used in another.
    static const Keys k = keysFrom(1);
    return k;
}

Package sample() {
    Package p;
    p.level = 12;
    p.layout = R"({"symbols":[{"name":"level12","frames":[{}]}]})";
    p.script = "local n = 0\nfunction start() n = n + 1 end\n";
    // The explicit length keeps the zero byte and the 0xff after it; without it the string would
    // end after "a".
    p.extra["note"] = std::string("a\0b\xff", 4);
    return p;
}

// Low byte first: 0x0102 becomes the bytes 02 01.
std::string le16(uint16_t v) { return {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}; }
std::string le32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return s;
}
std::string entry(const std::string& name, const std::string& value) {
    // Name length in two bytes, name, value length in four bytes, value. entry("level", "10") is 2
    // + 5 + 4 + 2 = 13 bytes.
    return le16(static_cast<uint16_t>(name.size())) + name + le32(static_cast<uint32_t>(value.size())) + value;
}
// The entry count is left out on purpose: callers put le32(3) in front for a valid payload, or
// another number to make the count lie.
std::string goodEntries() { return entry("level", "10") + entry("layout", "{}") + entry("script", "x=1"); }

// Header + payload, signed with sk: lets a test make packages our builder never would.
std::string signedRaw(const std::string& magic, uint16_t version, uint16_t flags, uint32_t lengthField,
                      const std::string& payload, const SecretKey& sk = keys().sk) {
    // lengthField is taken as given, not computed from the payload, so a test can sign a header
    // whose length is wrong.
    std::string s = magic + le16(version) + le16(flags) + le32(lengthField) + payload;
    unsigned char sig[crypto_sign_BYTES];
    // The signature covers the header as well as the payload, so it has to be made after all of
    // them are joined.
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(s.data()), s.size(), sk.data());
    return s + std::string(reinterpret_cast<char*>(sig), sizeof sig);
}
std::string signedPayload(const std::string& payload) {
    return signedRaw("GFLP", 1, 0, static_cast<uint32_t>(payload.size()), payload);
}

// Refused, with a message, and the output left alone.
void expectRefused(const std::string& bytes, const PublicKey& pk, const std::string& why, const std::string& context) {
    Package out;
    // A level no valid package can carry, so any write to the output on a refusal shows up in the
    // check below.
    out.level = -7;
    std::string err;
    EXPECT_FALSE(platform::verifyPackage(bytes, pk, &out, &err)) << context;
    EXPECT_NE(err.find(why), std::string::npos) << context << ": got \"" << err << "\"";
    EXPECT_EQ(out.level, -7) << context;
    EXPECT_TRUE(out.layout.empty()) << context;
}

}  // namespace

TEST(Package, RoundTripKeepsEveryEntry) {
    Package in = sample();
    // A megabyte also needs the four-byte value length, since two bytes stop at 65535.
    in.script += std::string(1 << 20, 'z');  // large and binary-safe
    const std::string bytes = platform::buildPackage(in, keys().sk);
    Package out;
    std::string err;
    ASSERT_TRUE(platform::verifyPackage(bytes, keys().pk, &out, &err)) << err;
    EXPECT_EQ(out.level, in.level);
    EXPECT_EQ(out.layout, in.layout);
    EXPECT_EQ(out.script, in.script);
    EXPECT_EQ(out.extra, in.extra);
    // Both outputs are optional: a caller may ask only for the verdict.
    EXPECT_TRUE(platform::verifyPackage(bytes, keys().pk, nullptr, nullptr));
}

TEST(Package, EntriesInAnyOrderAreRead) {
    // An unknown name is kept in extra, even with an empty value, and the required entries are
    // found by name rather than by position.
    const std::string payload =
        le32(4) + entry("script", "y=2") + entry("zz", "") + entry("layout", "[]") + entry("level", "13");
    Package out;
    std::string err;
    ASSERT_TRUE(platform::verifyPackage(signedPayload(payload), keys().pk, &out, &err)) << err;
    EXPECT_EQ(out.level, 13);
    EXPECT_EQ(out.script, "y=2");
    EXPECT_EQ(out.layout, "[]");
    EXPECT_EQ(out.extra.count("zz"), 1u);
}

TEST(Package, EveryFlippedBitIsRefused) {
    Package small;
    small.level = 10;
    small.layout = "{}";
    small.script = "x";
    const std::string good = platform::buildPackage(small, keys().sk);
    ASSERT_TRUE(platform::verifyPackage(good, keys().pk, nullptr, nullptr));
    for (size_t i = 0; i < good.size(); ++i) {
        // The lowest and the highest bit of each byte are tried. A flip may land in the magic, a
        // length, the payload or the signature, so no particular reason is expected.
        for (unsigned char mask : {0x01, 0x80}) {
            std::string bad = good;
            bad[i] = static_cast<char>(bad[i] ^ mask);
            expectRefused(bad, keys().pk, "", "byte " + std::to_string(i) + " mask " + std::to_string(mask));
        }
    }
}

TEST(Package, TruncatedOrExtendedIsRefused) {
    const std::string good = platform::buildPackage(sample(), keys().sk);
    // Stops one short of the full size, so each proper prefix is tried, including the one of no
    // bytes.
    for (size_t len = 0; len < good.size(); ++len)
        expectRefused(good.substr(0, len), keys().pk, "", "length " + std::to_string(len));
    // The sizes lie around the 64 bytes of a signature, where a reader taking the signature from
    // the end would see it shift partly or wholly into the added bytes.
    for (size_t extra : {1u, 63u, 64u, 1000u}) {
        expectRefused(good + std::string(extra, '\0'), keys().pk, "", "appended " + std::to_string(extra));
        // substr stops at the end of the string, so a count above good.size() appends one whole
        // copy.
        expectRefused(good + good.substr(0, extra), keys().pk, "", "appended copy " + std::to_string(extra));
    }
}

TEST(Package, NonPackagesAndWrongKeysAreRefused) {
    const std::string good = platform::buildPackage(sample(), keys().sk);
    struct Case {
        const char* name;
        std::string bytes;
        PublicKey pk;
        const char* why;
    };
    // The reason shows which check answered. Four bytes cannot hold a header and signature; 200
    // zeros are long enough to get as far as the magic; the oversize case is four bytes above the
    // limit and is reported for its size, not its signature.
    const Case cases[] = {
        {"empty", "", keys().pk, "empty"},
        {"magic only", "GFLP", keys().pk, "too short"},
        {"zeros", std::string(200, '\0'), keys().pk, "not a level package"},
        {"text", std::string(300, 'a'), keys().pk, "not a level package"},
        {"oversize", "GFLP" + std::string(platform::kMaxPackageBytes, '\0'), keys().pk, "too large"},
        {"other key", good, keysFrom(99).pk, "bad signature"},
        {"zero key", good, PublicKey{}, "bad signature"},
        {"signed by another key", platform::buildPackage(sample(), keysFrom(7).sk), keys().pk, "bad signature"},
    };
    for (const Case& c : cases) expectRefused(c.bytes, c.pk, c.why, c.name);
}

TEST(Package, SignedButMalformedIsRefused) {
    const std::string e = goodEntries();
    const std::string p = le32(3) + e;
    // The true payload length: 4 for the count plus entries of 13, 14 and 15 bytes makes 46, so
    // the short and long cases claim 45 and 47.
    const uint32_t len = static_cast<uint32_t>(p.size());
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // Each case is correctly signed, so the reason must come from a check other than the
    // signature. A count of 4 over three entries fails on entry 4, while a count of 2 leaves the
    // script's 15 bytes after the last entry. The cut cases end inside a length field: one byte
    // where a name length needs two, or a value length needs four. In "value past payload" the
    // length says 3 but only the two bytes of "10" follow.
    const Case cases[] = {
        {"bad magic", signedRaw("GFLQ", 1, 0, len, p), "not a level package"},
        {"version 0", signedRaw("GFLP", 0, 0, len, p), "version 0"},
        {"version 2", signedRaw("GFLP", 2, 0, len, p), "version 2"},
        {"flags", signedRaw("GFLP", 1, 1, len, p), "flags"},
        {"length short", signedRaw("GFLP", 1, 0, len - 1, p), "length"},
        {"length long", signedRaw("GFLP", 1, 0, len + 1, p), "length"},
        {"length huge", signedRaw("GFLP", 1, 0, 0xffffffffu, p), "length"},
        {"empty payload", signedPayload(""), "entry count"},
        {"count huge", signedPayload(le32(0xffffffffu) + e), "too many"},
        {"count beyond entries", signedPayload(le32(4) + e), "entry 4"},
        {"count short of entries", signedPayload(le32(2) + e), "after the last entry"},
        {"trailing byte", signedPayload(p + "x"), "after the last entry"},
        {"name length cut", signedPayload(le32(1) + "\x05"), "name length"},
        {"name length zero", signedPayload(le32(1) + le16(0) + le32(0)), "name length"},
        {"name length huge", signedPayload(le32(1) + le16(0xffff) + "level"), "name length"},
        {"name past payload", signedPayload(le32(1) + le16(20) + "level"), "truncated name"},
        {"bad name", signedPayload(le32(4) + e + entry("Up/..", "v")), "bad name"},
        {"duplicate", signedPayload(le32(4) + e + entry("layout", "{}")), "duplicate"},
        {"value length cut", signedPayload(le32(1) + le16(5) + "level" + "\x01"), "value length"},
        {"value past payload", signedPayload(le32(1) + le16(5) + "level" + le32(3) + "10"), "past the payload"},
        {"value length huge", signedPayload(le32(1) + le16(5) + "level" + le32(0xffffffffu) + "10"),
         "past the payload"},
        {"no level", signedPayload(le32(2) + entry("layout", "{}") + entry("script", "x")), "level"},
        {"no layout", signedPayload(le32(2) + entry("level", "10") + entry("script", "x")), "layout"},
        {"no script", signedPayload(le32(2) + entry("level", "10") + entry("layout", "{}")), "script"},
        {"empty layout", signedPayload(le32(3) + entry("level", "10") + entry("layout", "") + entry("script", "x")),
         "layout"},
        {"bytecode script",
         signedPayload(le32(3) + entry("level", "10") + entry("layout", "{}") + entry("script", "\x1bLuaT")),
         "not source"},
    };
    for (const Case& c : cases) expectRefused(c.bytes, keys().pk, c.why, c.name);

    // A level is plain decimal digits with no sign, space or leading zero, and within range. The
    // eleven-digit value also does not fit in 32 bits.
    for (const char* level : {"", "0", "010", "-1", "+1", "1x", " 10", "10000", "99999999999", "1.5"}) {
        const std::string bad = le32(3) + entry("level", level) + entry("layout", "{}") + entry("script", "x");
        expectRefused(signedPayload(bad), keys().pk, "level", std::string("level \"") + level + "\"");
    }
}

TEST(Package, PayloadReaderNeverRunsWithoutAGoodSignature) {
    // a payload that would fail loudly if read at all
    const std::string hostile = le32(1) + le16(5) + "level" + le32(0xffffffffu);
    const std::string good = platform::buildPackage(sample(), keys().sk);
    std::vector<std::string> inputs = {
        signedRaw("GFLP", 1, 0, static_cast<uint32_t>(hostile.size()), hostile, keysFrom(5).sk),
        good.substr(0, good.size() - 1),
        good + "x",
    };
    // Every seventh byte is enough of a sample here; the single-byte damage test walks all
    // positions.
    for (size_t i = 0; i < good.size(); i += 7) {
        inputs.push_back(good);
        inputs.back()[i] = static_cast<char>(inputs.back()[i] ^ 0x20);
    }
    // The counter carries over from earlier tests in the same process, so only its change from
    // here on means anything.
    const uint64_t before = platform::packagePayloadReads();
    for (const std::string& in : inputs) {
        std::string err;
        EXPECT_FALSE(platform::verifyPackage(in, keys().pk, nullptr, &err));
        // The word appears in the reader's own complaints, so finding it would show that unsigned
        // bytes had been parsed.
        EXPECT_EQ(err.find("payload"), std::string::npos) << err;
    }
    EXPECT_EQ(platform::packagePayloadReads(), before);
    // Shows that the counter does move: one accepted package adds exactly one read. Without this,
    // a counter stuck at a constant would pass.
    EXPECT_TRUE(platform::verifyPackage(good, keys().pk, nullptr, nullptr));
    EXPECT_EQ(platform::packagePayloadReads(), before + 1);
}

TEST(Package, BuilderRefusesWhatCouldNotLoad) {
    // Each case starts from a fresh valid sample and changes one thing, so the throw can only be
    // due to that change.
    auto with = [](auto change) {
        Package p = sample();
        change(p);
        return p;
    };
    // The builder must hold to the limits the verifier enforces. An extra named "script" would
    // duplicate the script field's own entry, and a layout of kMaxPackageBytes leaves no room for
    // the header, the other entries and the signature.
    const Package bad[] = {
        with([](Package& p) { p.level = 0; }),
        with([](Package& p) { p.level = platform::kMaxLevel + 1; }),
        with([](Package& p) { p.layout.clear(); }),
        with([](Package& p) { p.script.clear(); }),
        with([](Package& p) { p.script = "\x1bLua"; }),
        with([](Package& p) { p.extra["script"] = "shadow"; }),
        with([](Package& p) { p.extra["Bad Name"] = "v"; }),
        with([](Package& p) { p.extra[""] = "v"; }),
        with([](Package& p) { p.layout.assign(platform::kMaxPackageBytes, ' '); }),
    };
    for (size_t i = 0; i < std::size(bad); ++i)
        EXPECT_THROW(platform::buildPackage(bad[i], keys().sk), std::invalid_argument) << "case " << i;
}

TEST(Package, HexRoundTripAndRejects) {
    const PublicKey& pk = keys().pk;
    const std::string hex = platform::toHex(pk);
    EXPECT_EQ(hex.size(), 64u);
    PublicKey back{};
    ASSERT_TRUE(platform::fromHex(hex, &back));
    EXPECT_EQ(back, pk);
    std::string upper = hex;
    // toupper is undefined for negative values, hence the detour through unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    PublicKey fromUpper{};
    // Upper case and surrounding white space are accepted, as in a key pasted with its newline.
    EXPECT_TRUE(platform::fromHex(" " + upper + "\n", &fromUpper));
    EXPECT_EQ(fromUpper, pk);

    // Wrong lengths of 63, 65 and 66 digits, a letter outside hex, nothing at all, and a space
    // inside. The last keeps 31 + 1 + 32 = 64 characters, so a length check alone would let it
    // through.
    for (const std::string& bad : {hex.substr(1), hex + "0", hex + "00", "g" + hex.substr(1), std::string(),
                                   hex.substr(0, 31) + " " + hex.substr(32)}) {
        PublicKey out{};
        out.fill(0xaa);
        EXPECT_FALSE(platform::fromHex(bad, &out)) << bad;
        EXPECT_EQ(out[0], 0xaa) << "output changed on failure";
    }
}

class KeyFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "netkeysXXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so it needs the string's own
        // buffer and root is set only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        // Not created here: writeKeyPair has to make the directory itself, and the test checks the
        // mode it gives it.
        dir = (root / "keys").string();
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::string file(const char* name) const { return (std::filesystem::path(dir) / name).string(); }
    std::filesystem::path root;
    std::string dir;
};

TEST_F(KeyFiles, PairIsPrivateMatchingAndNeverOverwritten) {
    std::string err;
    ASSERT_TRUE(platform::writeKeyPair(dir, &err)) << err;
    struct stat st {};
    ASSERT_EQ(stat(file(platform::kSecretKeyFile).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    // Only group and other bits are tested; the owner's bits are left open.
    EXPECT_EQ(st.st_mode & 077, 0u);

    PublicKey pk{};
    SecretKey sk{};
    ASSERT_TRUE(platform::readPublicKeyFile(file(platform::kPublicKeyFile), &pk, &err)) << err;
    ASSERT_TRUE(platform::readSecretKeyFile(file(platform::kSecretKeyFile), &sk, &err)) << err;
    EXPECT_EQ(platform::publicKeyOf(sk), pk);
    EXPECT_TRUE(platform::verifyPackage(platform::buildPackage(sample(), sk), pk, nullptr, nullptr));

    // A second call must fail and leave the first pair in place, or packages signed with the old
    // key could no longer be checked. Reading the public key again confirms it.
    EXPECT_FALSE(platform::writeKeyPair(dir, &err));
    EXPECT_NE(err.find("exists"), std::string::npos);
    PublicKey again{};
    ASSERT_TRUE(platform::readPublicKeyFile(file(platform::kPublicKeyFile), &again, &err));
    EXPECT_EQ(again, pk);
}

TEST_F(KeyFiles, BadKeyFilesAreRefused) {
    std::string err;
    ASSERT_TRUE(platform::writeKeyPair(dir, &err)) << err;
    const std::string key = file(platform::kSecretKeyFile);
    SecretKey sk{};

    chmod(key.c_str(), 0644);
    EXPECT_FALSE(platform::readSecretKeyFile(key, &sk, &err));
    EXPECT_NE(err.find("readable by others"), std::string::npos) << err;
    // Restored so that the next refusals come from the contents and not from the mode. Truncating
    // the existing file later keeps this mode.
    chmod(key.c_str(), 0600);

    std::string text;
    {
        std::ifstream in(key);
        std::getline(in, text);
    }
    // The key is 64 bytes in 128 hex digits, with the public key in the second half, so index 127
    // is its last digit. Swapping 0 and 1 changes it while keeping valid hex, so only the
    // comparison of the halves can catch it.
    text[127] = text[127] == '0' ? '1' : '0';  // damage the public half
    {
        std::ofstream out(key, std::ios::trunc);
        out << text << "\n";
    }
    EXPECT_FALSE(platform::readSecretKeyFile(key, &sk, &err));
    EXPECT_NE(err.find("damaged"), std::string::npos) << err;

    {
        std::ofstream out(key, std::ios::trunc);
        out << "not a key\n";
    }
    EXPECT_FALSE(platform::readSecretKeyFile(key, &sk, &err));
    PublicKey pk{};
    EXPECT_FALSE(platform::readPublicKeyFile(key, &pk, &err));
    EXPECT_FALSE(platform::readPublicKeyFile(file("missing"), &pk, &err));
    EXPECT_FALSE(platform::readSecretKeyFile(file("missing"), &sk, &err));
    // err holds the message of the last call, the missing secret key file.
    EXPECT_NE(err.find("cannot open"), std::string::npos) << err;
}

TEST(PackageKey, GeneratedHeaderHoldsAUsableKey) {
    // sodium_init returns 0 the first time and 1 when already done, so both count as success.
    ASSERT_GE(sodium_init(), 0);
    // Tests that the built-in key is a proper curve point, which a zeroed or mistyped key would
    // probably not be. It does not tie the key to any secret key.
    EXPECT_EQ(crypto_core_ed25519_is_valid_point(platform::kPackagePublicKey.data()), 1);
}
