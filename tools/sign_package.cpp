// Builds and signs a level package.
//
//   sign_package --level N --layout LAYOUT.json --script LEVEL.lua --key package.key --out levelN.pkg
//                [--expect PUBLIC_KEY_HEX]
//
// --expect refuses to sign unless the secret key belongs to that public key (release builds).
// The layout must be valid JSON; the result is checked against the key's public half before
// it is written (through a temporary file, so a failed run never leaves a half package).
#include <sodium.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/package.h"

namespace fs = std::filesystem;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: sign_package --level N --layout FILE --script FILE --key SECRET_KEY_FILE --out FILE\n"
                 "                    [--expect PUBLIC_KEY_HEX]\n");
    return 2;
}

int failed(const std::string& msg) {
    std::fprintf(stderr, "sign_package: %s\n", msg.c_str());
    return 1;
}

// Fills out only on success; on failure err holds the message and out keeps its old value. An
// empty file counts as success and gives an empty string.
bool readFile(const std::string& path, std::string* out, std::string* err) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) {
        *err = "cannot read " + path + ": " + ec.message();
        return false;
    }
    // The size is tested before any content is loaded, so an oversized input is refused without
    // being held in memory. The limit applies to each input by itself, not to their sum.
    if (size > platform::kMaxPackageBytes) {
        *err = path + " is too large for a package";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    if (!in) {
        *err = "cannot read " + path;
        return false;
    }
    *out = s.str();
    return true;
}

// Accepts plain decimal digits only, so "+5", " 5" and "5a" fail, while "007" gives 7. The
// four-character cap keeps v at 9999 or below, so the sum cannot overflow before the range test.
bool parseLevel(const std::string& s, int* out) {
    if (s.empty() || s.size() > 4) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < 1 || v > platform::kMaxLevel) return false;
    *out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a != "--level" && a != "--layout" && a != "--script" && a != "--key" && a != "--out" && a != "--expect")
            return usage();
        // A flag at the very end has no value, and a repeated flag is refused rather than letting
        // the later value win.
        if (i + 1 >= argc || opt.count(a)) return usage();
        opt[a] = argv[++i];
    }
    // Names are limited to six and duplicates are already refused, so the count alone proves that
    // the five required flags are present: 5 without --expect, 6 with it.
    if (opt.size() != 5 + opt.count("--expect")) return usage();
    platform::PublicKey expected{};
    if (opt.count("--expect") && !platform::fromHex(opt["--expect"], &expected))
        return failed("--expect wants 64 hex digits");

    platform::Package pkg;
    if (!parseLevel(opt["--level"], &pkg.level)) return failed("bad level number \"" + opt["--level"] + "\"");
    std::string err;
    if (!readFile(opt["--layout"], &pkg.layout, &err)) return failed(err);
    if (!readFile(opt["--script"], &pkg.script, &err)) return failed(err);
    if (!nlohmann::json::accept(pkg.layout)) return failed(opt["--layout"] + " is not valid JSON");

    platform::SecretKey sk{};
    if (!platform::readSecretKeyFile(opt["--key"], &sk, &err)) return failed(err);
    std::string bytes;
    try {
        bytes = platform::buildPackage(pkg, sk);
    } catch (const std::exception& e) {
        // The secret key is wiped on this path too, since the normal wipe below is skipped when
        // building throws.
        sodium_memzero(sk.data(), sk.size());
        return failed(e.what());
    }
    // The public half must be derived before the wipe, because it is computed from sk.
    const platform::PublicKey pk = platform::publicKeyOf(sk);
    sodium_memzero(sk.data(), sk.size());
    // The package is already signed here but exists only in memory, so a mismatch leaves nothing
    // on disk.
    if (opt.count("--expect") && pk != expected)
        return failed(opt["--key"] + " does not belong to the expected public key");
    if (!platform::verifyPackage(bytes, pk, nullptr, &err)) return failed("self-check failed: " + err);

    const fs::path out = opt["--out"];
    std::error_code ec;
    // A bare name such as "level3.pkg" has no parent to create. An error here is not reported at
    // once; it shows up when the temporary file cannot be opened.
    if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
    const std::string tmp = out.string() + ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failed open or write also leaves the stream in a failed state, so this one test covers
        // open, write and flush.
        if (!f.flush()) {
            fs::remove(tmp, ec);
            return failed("cannot write " + tmp);
        }
    }
    fs::rename(tmp, out, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return failed("cannot write " + out.string() + ": " + ec.message());
    }
    return 0;
}
