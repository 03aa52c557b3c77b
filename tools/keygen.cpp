// Makes the key pair that level packages are signed with.
//
//   keygen DIR                  new package.key (mode 0600) and package.pub in DIR
//   keygen --if-missing DIR     the same, but leaves an existing pair alone
//   keygen --header PUB HEADER  writes a C++ header holding the public key (only if changed)
//
// Keep DIR out of the source tree: the secret key must never be committed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/package.h"

namespace fs = std::filesystem;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: keygen DIR\n"
                 "       keygen --if-missing DIR\n"
                 "       keygen --header PUBLIC_KEY_FILE HEADER_FILE\n");
    return 2;
}

int makePair(const std::string& dir, bool ifMissing) {
    std::error_code ec;
    const bool havePub = fs::exists(fs::path(dir) / platform::kPublicKeyFile, ec);
    const bool haveKey = fs::exists(fs::path(dir) / platform::kSecretKeyFile, ec);
    if (ifMissing && havePub && haveKey) {
        platform::PublicKey pk{};
        std::string err;
        if (!platform::readPublicKeyFile((fs::path(dir) / platform::kPublicKeyFile).string(), &pk, &err)) {
            std::fprintf(stderr, "keygen: %s\n", err.c_str());
            return 1;
        }
        return 0;
    }
    if (ifMissing && (havePub || haveKey)) {
        std::fprintf(stderr, "keygen: %s holds only half a key pair; remove it or restore the other half\n",
                     dir.c_str());
        return 1;
    }
    std::string err;
    if (!platform::writeKeyPair(dir, &err)) {
        std::fprintf(stderr, "keygen: %s\n", err.c_str());
        return 1;
    }
    std::printf("keygen: new key pair in %s\n", dir.c_str());
    return 0;
}

int writeHeader(const std::string& pubPath, const std::string& headerPath) {
    platform::PublicKey pk{};
    std::string err;
    if (!platform::readPublicKeyFile(pubPath, &pk, &err)) {
        std::fprintf(stderr, "keygen: %s\n", err.c_str());
        return 1;
    }
    std::ostringstream h;
    h << "// Generated at build time from " << fs::path(pubPath).filename().string() << "; do not edit.\n"
      << "#pragma once\n#include <array>\n\nnamespace platform {\n\n"
      << "// The key level packages are checked against (a development key).\n"
      << "inline constexpr std::array<unsigned char, 32> kPackagePublicKey = {";
    for (size_t i = 0; i < pk.size(); ++i) {
        char b[8];
        std::snprintf(b, sizeof b, "0x%02x", pk[i]);
        h << (i % 8 == 0 ? "\n    " : " ") << b << ",";
    }
    h << "\n};\ninline constexpr bool kPackageKeyIsDevelopment = true;\n\n}  // namespace platform\n";
    const std::string text = h.str();

    std::ifstream old(headerPath, std::ios::binary);
    if (old) {
        std::ostringstream cur;
        cur << old.rdbuf();
        if (cur.str() == text) return 0;
    }
    std::error_code ec;
    fs::create_directories(fs::path(headerPath).parent_path(), ec);
    const std::string tmp = headerPath + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::fprintf(stderr, "keygen: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    fs::rename(tmp, headerPath, ec);
    if (ec) {
        std::fprintf(stderr, "keygen: cannot write %s: %s\n", headerPath.c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && argv[1][0] != '-') return makePair(argv[1], false);
    if (argc == 3 && std::string(argv[1]) == "--if-missing") return makePair(argv[2], true);
    if (argc == 4 && std::string(argv[1]) == "--header") return writeHeader(argv[2], argv[3]);
    return usage();
}
