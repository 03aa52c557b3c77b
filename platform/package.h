#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace platform {

// A level package, as fetched from the level server (levels 10-13).
//
// Binary layout, integers little-endian:
//
//   offset  size  field
//   0       4     magic "GFLP"
//   4       2     format version (1)
//   6       2     flags, must be 0
//   8       4     payload length P
//   12      P     payload
//   12+P    64    Ed25519 detached signature over bytes [0, 12+P)
//
// The whole package is exactly 76 + P bytes and at most kMaxPackageBytes.
//
// Payload: u32 entry count (at most kMaxEntries), then for each entry
//   u16 name length (1..kMaxNameBytes), name ([a-z0-9_.-]), u32 value length, value bytes.
// Names are unique and nothing may follow the last entry. Required entries:
//   "level"   the level number as decimal text ("10")
//   "layout"  the layout data (JSON text) of the level's clips
//   "script"  the level's Lua source text (never precompiled chunks)
// Other entries are kept in Package::extra.
//
// Nothing of the payload is read before the signature has been checked.
struct Package {
    int level = 0;
    std::string layout;
    std::string script;
    std::map<std::string, std::string> extra;
};

using PublicKey = std::array<unsigned char, 32>;
using SecretKey = std::array<unsigned char, 64>;

inline constexpr char kPackageMagic[4] = {'G', 'F', 'L', 'P'};
inline constexpr uint16_t kPackageVersion = 1;
inline constexpr size_t kPackageHeaderBytes = 12;
inline constexpr size_t kSignatureBytes = 64;
inline constexpr size_t kMaxPackageBytes = 8u << 20;
inline constexpr size_t kMaxEntries = 64;
inline constexpr size_t kMaxNameBytes = 64;
inline constexpr int kMaxLevel = 9999;

// Checks bytes against publicKey, then reads them into *out. On failure returns false, says
// why in *err and leaves *out as it was. out and err may be null.
bool verifyPackage(const std::string& bytes, const PublicKey& publicKey, Package* out, std::string* err);

// Serialises and signs a package. Throws std::invalid_argument if it cannot be a valid
// package (level out of 1..kMaxLevel, bad or reserved extra names, too large, bytecode script).
std::string buildPackage(const Package& pkg, const SecretKey& secretKey);

// How many times the payload reader has run in this process (for tests).
uint64_t packagePayloadReads();

// Hex text of bytes, lower case.
std::string toHex(const unsigned char* data, size_t n);
template <size_t N>
std::string toHex(const std::array<unsigned char, N>& a) {
    return toHex(a.data(), N);
}
// Exactly 2*n hex digits (either case; surrounding whitespace ignored) into out[0..n).
bool fromHex(const std::string& hex, unsigned char* out, size_t n);
template <size_t N>
bool fromHex(const std::string& hex, std::array<unsigned char, N>* out) {
    return fromHex(hex, out->data(), N);
}

// Key files: hex text on one line. "package.pub" holds the public key, "package.key" the
// secret key (created with mode 0600, never overwritten).
inline constexpr const char* kPublicKeyFile = "package.pub";
inline constexpr const char* kSecretKeyFile = "package.key";

// Makes a fresh key pair in dir (created with mode 0700 if missing). Refuses if either file
// already exists.
bool writeKeyPair(const std::string& dir, std::string* err);
bool readPublicKeyFile(const std::string& path, PublicKey* out, std::string* err);
// Also checks the file is not readable by group or others.
bool readSecretKeyFile(const std::string& path, SecretKey* out, std::string* err);
// The public half of a secret key.
PublicKey publicKeyOf(const SecretKey& sk);

}  // namespace platform
