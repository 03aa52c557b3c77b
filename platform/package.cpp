/*
 * Builds, signs, checks and unpacks level packages, and creates and reads the hex key files that
 * go with them. verifyPackage runs size and magic checks first, then the signature check, and only
 * then lets readPayload walk the entries through Reader. buildPackage writes the same layout from
 * the other side and signs the finished header and payload. Checking and key file functions report
 * through fail() and a bool, while buildPackage throws. The only state shared between calls is the
 * payload read counter and the result of the one-time libsodium start-up.
 */
#include "platform/package.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>

namespace platform {

namespace {

// Counts each start of readPayload, including runs that then fail, so a test can see that a
// package with a bad signature never got that far.
std::atomic<uint64_t> g_payloadReads{0};

// sodium_init gives 0 on first success, 1 when already initialised and -1 on failure, hence the >=
// 0. The static local runs it once even with several threads, and a failure is remembered, not
// retried.
bool cryptoReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Returns false in all cases so that callers can report and leave in one statement. A null err
// drops the message.
bool fail(std::string* err, std::string msg) {
    if (err) *err = std::move(msg);
    return false;
}

// Built from single bytes, so neither the host's byte order nor the pointer's alignment matters:
// bytes 01 02 give 0x0201, or 513.
uint16_t rd16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t rd32(const unsigned char* p) {
    // Each byte is widened to uint32_t before the shift; as a plain int, a top byte of 0x80 or
    // more shifted by 24 would not fit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
void put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Used by both the reader and the builder, so a name accepted for writing is also accepted on
// reading. Explicit ranges keep the result independent of the locale.
bool validName(const std::string& n) {
    if (n.empty() || n.size() > kMaxNameBytes) return false;
    for (char c : n)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-')) return false;
    return true;
}

// buildPackage writes these three from Package's own fields. The same name in extra would make a
// duplicate entry, which readPayload refuses.
bool isReserved(const std::string& n) { return n == "level" || n == "layout" || n == "script"; }

// Lua precompiled chunks start with ESC; the loader only takes source text.
bool looksLikeBytecode(const std::string& s) { return !s.empty() && s[0] == '\x1b'; }

// Strict decimal 1..kMaxLevel, no sign, no leading zero, no spaces.
bool parseLevel(const std::string& s, int* out) {
    // At most four digits means v cannot pass 9999, so the sum below cannot overflow. Refusing a
    // leading zero leaves one spelling per level: "10" passes, "010" does not.
    if (s.empty() || s.size() > 4 || s[0] == '0') return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < 1 || v > kMaxLevel) return false;
    *out = v;
    return true;
}

// A bounds-checked cursor over bytes it does not own, so the buffer must outlive it. pos_ never
// passes n_, which keeps left() from wrapping, and a failed read moves nothing and leaves the
// output alone.
class Reader {
public:
    Reader(const unsigned char* p, size_t n) : p_(p), n_(n) {}
    size_t left() const { return n_ - pos_; }
    bool u16(uint16_t* v) {
        if (left() < 2) return false;
        *v = rd16(p_ + pos_);
        pos_ += 2;
        return true;
    }
    bool u32(uint32_t* v) {
        if (left() < 4) return false;
        *v = rd32(p_ + pos_);
        pos_ += 4;
        return true;
    }
    bool bytes(size_t len, std::string* out) {
        // Comparing with left() avoids a sum that could overflow, and happens before assign, so a
        // huge claimed length allocates nothing.
        if (len > left()) return false;
        out->assign(reinterpret_cast<const char*>(p_ + pos_), len);
        pos_ += len;
        return true;
    }

private:
    const unsigned char* p_;
    size_t n_;
    size_t pos_ = 0;
};

// Fills a local Package and moves it to *out only after the last check, so a failure halfway
// leaves the caller's object untouched. out must not be null here; verifyPackage passes its own
// local.
bool readPayload(const unsigned char* p, size_t n, Package* out, std::string* err) {
    ++g_payloadReads;
    Reader r(p, n);
    uint32_t count = 0;
    if (!r.u32(&count)) return fail(err, "payload: missing entry count");
    if (count > kMaxEntries) return fail(err, "payload: too many entries");
    std::set<std::string> seen;
    bool haveLevel = false, haveLayout = false, haveScript = false;
    Package pkg;
    for (uint32_t i = 0; i < count; ++i) {
        const std::string at = "payload entry " + std::to_string(i + 1) + ": ";
        uint16_t nameLen = 0;
        std::string name;
        if (!r.u16(&nameLen)) return fail(err, at + "truncated name length");
        if (nameLen == 0 || nameLen > kMaxNameBytes) return fail(err, at + "bad name length");
        if (!r.bytes(nameLen, &name)) return fail(err, at + "truncated name");
        if (!validName(name)) return fail(err, at + "bad name");
        // Covers required and extra names alike. Without it a second "level" would silently
        // replace the first.
        if (!seen.insert(name).second) return fail(err, at + "duplicate entry \"" + name + "\"");
        uint32_t valueLen = 0;
        std::string value;
        if (!r.u32(&valueLen)) return fail(err, at + "truncated value length");
        if (!r.bytes(valueLen, &value)) return fail(err, at + "value runs past the payload");
        if (name == "level") {
            if (!parseLevel(value, &pkg.level)) return fail(err, "payload: bad level number");
            haveLevel = true;
        } else if (name == "layout") {
            pkg.layout = std::move(value);
            haveLayout = true;
        } else if (name == "script") {
            if (looksLikeBytecode(value)) return fail(err, "payload: script is not source text");
            pkg.script = std::move(value);
            haveScript = true;
        } else {
            pkg.extra.emplace(std::move(name), std::move(value));
        }
    }
    if (r.left() != 0) return fail(err, "payload: bytes after the last entry");
    if (!haveLevel) return fail(err, "payload: no \"level\" entry");
    // An entry that is present but empty is refused with the same message as a missing one; the
    // same holds for the script.
    if (!haveLayout || pkg.layout.empty()) return fail(err, "payload: no \"layout\" entry");
    if (!haveScript || pkg.script.empty()) return fail(err, "payload: no \"script\" entry");
    *out = std::move(pkg);
    return true;
}

// The narrowing casts lose nothing, because buildPackage has already limited names to 64 bytes and
// values to kMaxPackageBytes. "level" with "10" takes 2 + 5 + 4 + 2 = 13 bytes.
void putEntry(std::string& s, const std::string& name, const std::string& value) {
    put16(s, static_cast<uint16_t>(name.size()));
    s += name;
    put32(s, static_cast<uint32_t>(value.size()));
    s += value;
}

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads errno, so call it before anything else can change that value.
std::string errnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Reads a small key file (at most 1 KiB) through fd.
bool readSmall(int fd, const std::string& path, std::string* text, std::string* err) {
    // One byte more than the limit: 1024 bytes pass, while a full buffer means the file is too
    // long. It also keeps the size asked of read() above zero, so a result of 0 can only mean end
    // of file.
    char buf[1025];
    size_t got = 0;
    for (;;) {
        ssize_t k = ::read(fd, buf + got, sizeof buf - got);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) return fail(err, errnoText("cannot read", path));
        if (k == 0) break;
        got += static_cast<size_t>(k);
        if (got == sizeof buf) return fail(err, path + ": not a key file (too long)");
    }
    text->assign(buf, got);
    // The buffer may have held a secret key. sodium_memzero is used because a plain memset on a
    // dying buffer may be optimised away.
    sodium_memzero(buf, sizeof buf);
    return true;
}

bool writeNew(const std::string& path, const std::string& text, mode_t mode, std::string* err) {
    // O_EXCL makes the open fail if anything is at path, even something that appeared after
    // writeKeyPair looked.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return fail(err, errnoText("cannot create", path));
    // The umask can strip bits from the mode given to open; fchmod sets it exactly. With umask
    // 077, 0644 would otherwise end up as 0600.
    bool ok = ::fchmod(fd, mode) == 0;
    size_t done = 0;
    while (ok && done < text.size()) {
        ssize_t k = ::write(fd, text.data() + done, text.size() - done);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) ok = false;
        else done += static_cast<size_t>(k);
    }
    ok = ok && ::fsync(fd) == 0;
    // The text is taken before close(), which may overwrite errno.
    std::string why = ok ? std::string() : errnoText("cannot write", path);
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = errnoText("cannot write", path);
    }
    // O_EXCL guarantees that the file was created here, so removing it cannot destroy an older
    // one. A partial file left behind would block the next attempt.
    if (!ok) {
        ::unlink(path.c_str());
        return fail(err, why);
    }
    return true;
}

}  // namespace

uint64_t packagePayloadReads() { return g_payloadReads.load(); }

bool verifyPackage(const std::string& bytes, const PublicKey& publicKey, Package* out, std::string* err) {
    const size_t n = bytes.size();
    if (n == 0) return fail(err, "empty package");
    // From here on the fixed header fields are in range and the subtractions below cannot wrap.
    if (n < kPackageHeaderBytes + kSignatureBytes) return fail(err, "package too short");
    if (n > kMaxPackageBytes) return fail(err, "package too large");
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::memcmp(p, kPackageMagic, sizeof kPackageMagic) != 0) return fail(err, "not a level package");
    if (!cryptoReady()) return fail(err, "signature check unavailable");
    // The signature covers the header too, so version, flags and length are as the signer wrote
    // them. For a package of 100 bytes, signedLen is 36 and the payload must be 24.
    const size_t signedLen = n - kSignatureBytes;
    if (crypto_sign_verify_detached(p + signedLen, p, signedLen, publicKey.data()) != 0)
        return fail(err, "bad signature");
    // Signed from here on; still checked, since a signing mistake must not crash the game.
    const uint16_t version = rd16(p + 4);
    if (version != kPackageVersion) return fail(err, "unsupported package version " + std::to_string(version));
    if (rd16(p + 6) != 0) return fail(err, "unknown package flags");
    const uint32_t payloadLen = rd32(p + 8);
    if (payloadLen != signedLen - kPackageHeaderBytes) return fail(err, "payload length does not match");
    Package pkg;
    if (!readPayload(p + kPackageHeaderBytes, payloadLen, &pkg, err)) return false;
    if (out) *out = std::move(pkg);
    return true;
}

// Everything is validated and the size worked out before the first byte is written. extra is an
// ordered map, so its entries follow the three required ones in name order.
std::string buildPackage(const Package& pkg, const SecretKey& secretKey) {
    if (pkg.level < 1 || pkg.level > kMaxLevel) throw std::invalid_argument("level out of range");
    if (pkg.layout.empty()) throw std::invalid_argument("empty layout");
    if (pkg.script.empty()) throw std::invalid_argument("empty script");
    if (looksLikeBytecode(pkg.script)) throw std::invalid_argument("script must be Lua source text");
    if (pkg.extra.size() + 3 > kMaxEntries) throw std::invalid_argument("too many entries");
    // The last 4 bytes are the entry count.
    size_t total = kPackageHeaderBytes + kSignatureBytes + 4;
    auto add = [&](const std::string& name, const std::string& value) {
        total += 2 + name.size() + 4 + value.size();
        // total is within the limit before each call, so bounding the single value as well rules
        // out a wrapped sum.
        if (value.size() > kMaxPackageBytes || total > kMaxPackageBytes)
            throw std::invalid_argument("package too large");
    };
    add("level", std::to_string(pkg.level));
    add("layout", pkg.layout);
    add("script", pkg.script);
    for (const auto& [name, value] : pkg.extra) {
        if (!validName(name)) throw std::invalid_argument("bad entry name \"" + name + "\"");
        if (isReserved(name)) throw std::invalid_argument("entry name \"" + name + "\" is reserved");
        add(name, value);
    }
    if (!cryptoReady()) throw std::runtime_error("libsodium unavailable");

    std::string s(kPackageMagic, sizeof kPackageMagic);
    put16(s, kPackageVersion);
    put16(s, 0);
    // With level 10, a 2-byte layout, a 1-byte script and no extras, total is 80 + 13 + 14 + 13 =
    // 120, so the payload length is 44.
    put32(s, static_cast<uint32_t>(total - kPackageHeaderBytes - kSignatureBytes));
    put32(s, static_cast<uint32_t>(pkg.extra.size() + 3));
    putEntry(s, "level", std::to_string(pkg.level));
    putEntry(s, "layout", pkg.layout);
    putEntry(s, "script", pkg.script);
    for (const auto& [name, value] : pkg.extra) putEntry(s, name, value);

    unsigned char sig[kSignatureBytes];
    // Must come after the last entry and before the append: verifyPackage checks exactly the bytes
    // in front of the signature.
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(s.data()), s.size(), secretKey.data());
    s.append(reinterpret_cast<const char*>(sig), sizeof sig);
    return s;
}

std::string toHex(const unsigned char* data, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    s.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        s.push_back(digits[data[i] >> 4]);
        s.push_back(digits[data[i] & 15]);
    }
    return s;
}

bool fromHex(const std::string& hex, unsigned char* out, size_t n) {
    const std::string t = trim(hex);
    if (t.size() != n * 2) return false;
    for (size_t i = 0; i < n; ++i) {
        // All digits are checked before any byte is stored, so out stays unchanged on bad input.
        int hi = hexDigit(t[2 * i]), lo = hexDigit(t[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
    }
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>((hexDigit(t[2 * i]) << 4) | hexDigit(t[2 * i + 1]));
    return true;
}

// Copies out the public half stored in the key without checking that it matches the seed;
// readSecretKeyFile does that check.
PublicKey publicKeyOf(const SecretKey& sk) {
    PublicKey pk{};
    cryptoReady();
    crypto_sign_ed25519_sk_to_pk(pk.data(), sk.data());
    return pk;
}

bool writeKeyPair(const std::string& dir, std::string* err) {
    namespace fs = std::filesystem;
    if (!cryptoReady()) return fail(err, "libsodium unavailable");
    std::error_code ec;
    // Only a directory made here gets its mode set; an existing one keeps its permissions.
    if (!fs::exists(dir, ec)) {
        if (!fs::create_directories(dir, ec)) return fail(err, "cannot create " + dir + ": " + ec.message());
        ::chmod(dir.c_str(), 0700);
    } else if (!fs::is_directory(dir, ec)) {
        return fail(err, dir + " is not a directory");
    }
    const std::string pubPath = (fs::path(dir) / kPublicKeyFile).string();
    const std::string keyPath = (fs::path(dir) / kSecretKeyFile).string();
    // symlink_status looks at the link itself, so a dangling link also counts as existing.
    for (const std::string& p : {pubPath, keyPath})
        if (fs::exists(fs::symlink_status(p, ec))) return fail(err, p + " already exists; not overwriting");

    PublicKey pk{};
    SecretKey sk{};
    crypto_sign_keypair(pk.data(), sk.data());
    std::string skHex = toHex(sk) + "\n";
    sodium_memzero(sk.data(), sk.size());
    // The secret file goes first. If the public one then fails, the secret file is removed again,
    // so no half pair remains to make the next run refuse.
    bool ok = writeNew(keyPath, skHex, 0600, err);
    // Wiped before the result is looked at, so the hex text is cleared on success and failure
    // alike.
    sodium_memzero(skHex.data(), skHex.size());
    if (!ok) return false;
    if (!writeNew(pubPath, toHex(pk) + "\n", 0644, err)) {
        ::unlink(keyPath.c_str());
        return false;
    }
    return true;
}

bool readPublicKeyFile(const std::string& path, PublicKey* out, std::string* err) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(err, errnoText("cannot open", path));
    std::string text;
    bool ok = readSmall(fd, path, &text, err);
    ::close(fd);
    if (!ok) return false;
    PublicKey pk{};
    if (!fromHex(text, &pk)) return fail(err, path + ": not a public key (want 64 hex digits)");
    *out = pk;
    return true;
}

bool readSecretKeyFile(const std::string& path, SecretKey* out, std::string* err) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(err, errnoText("cannot open", path));
    struct stat st {};
    // fstat on the open descriptor tests the very file that is read next, whatever happens to the
    // path meanwhile. 077 covers each group and other bit: 0600 and 0400 pass, 0640 does not.
    if (::fstat(fd, &st) != 0 || (st.st_mode & 077) != 0) {
        ::close(fd);
        return fail(err, path + ": secret key is readable by others (chmod 600 it)");
    }
    std::string text;
    bool ok = readSmall(fd, path, &text, err);
    ::close(fd);
    if (!ok) return false;
    SecretKey sk{};
    ok = fromHex(text, &sk);
    sodium_memzero(text.data(), text.size());
    if (!ok) return fail(err, path + ": not a secret key (want 128 hex digits)");
    // The key holds its seed and its public half; a damaged file shows as a mismatch.
    PublicKey pk{};
    SecretKey again{};
    if (!cryptoReady()) return fail(err, "libsodium unavailable");
    // The first 32 bytes of sk are the seed. The pair is derived from them again and all 64 bytes
    // are compared, so a wrong digit in either half is noticed.
    crypto_sign_seed_keypair(pk.data(), again.data(), sk.data());
    ok = sodium_memcmp(again.data(), sk.data(), sk.size()) == 0;
    sodium_memzero(again.data(), again.size());
    if (!ok) {
        sodium_memzero(sk.data(), sk.size());
        return fail(err, path + ": secret key is damaged");
    }
    *out = sk;
    sodium_memzero(sk.data(), sk.size());
    return true;
}

}  // namespace platform
