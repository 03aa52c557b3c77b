#include "app/png.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace app {

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// length, type, data, and the CRC of type and data
void chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t n) {
    put32(out, static_cast<uint32_t>(n));
    const size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    if (n) out.insert(out.end(), data, data + n);
    put32(out, static_cast<uint32_t>(crc32(0, out.data() + at, static_cast<uInt>(n + 4))));
}

// Bits of a deflate stream, least significant first.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void bits(uint32_t v, int n) {
        acc_ |= static_cast<uint64_t>(v) << used_;
        used_ += n;
        while (used_ >= 8) {
            out_.push_back(static_cast<uint8_t>(acc_));
            acc_ >>= 8;
            used_ -= 8;
        }
    }
    void finish() {
        if (used_ > 0) out_.push_back(static_cast<uint8_t>(acc_));
        acc_ = 0;
        used_ = 0;
    }

private:
    std::vector<uint8_t>& out_;
    uint64_t acc_ = 0;
    int used_ = 0;
};

// A Huffman code of n bits as the stream holds it: most significant bit first.
constexpr uint32_t reversed(uint32_t c, int n) {
    uint32_t r = 0;
    for (int i = 0; i < n; ++i) r |= ((c >> i) & 1u) << (n - 1 - i);
    return r;
}

// The fixed codes of the literal and length symbols (0-287): reversed code and its length.
struct Code {
    uint16_t bits;
    uint8_t n;
};
struct FixedCodes {
    Code sym[288];
    constexpr FixedCodes() : sym{} {
        for (int s = 0; s < 288; ++s) {
            if (s < 144) sym[s] = {static_cast<uint16_t>(reversed(0x30 + s, 8)), 8};
            else if (s < 256) sym[s] = {static_cast<uint16_t>(reversed(0x190 + s - 144, 9)), 9};
            else if (s < 280) sym[s] = {static_cast<uint16_t>(reversed(s - 256, 7)), 7};
            else sym[s] = {static_cast<uint16_t>(reversed(0xc0 + s - 280, 8)), 8};
        }
    }
};
constexpr FixedCodes kFixed;

void symbol(BitWriter& w, int s) { w.bits(kFixed.sym[s].bits, kFixed.sym[s].n); }

constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                               193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr size_t kWindow = 32768;

void match(BitWriter& w, int length, int dist) {
    int l = 28;
    while (kLengthBase[l] > length) --l;
    symbol(w, 257 + l);
    w.bits(static_cast<uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
    int d = 29;
    while (kDistBase[d] > dist) --d;
    w.bits(reversed(static_cast<uint32_t>(d), 5), 5);
    w.bits(static_cast<uint32_t>(dist - kDistBase[d]), kDistExtra[d]);
}

// A zlib stream of `raw` in one block of fixed codes that only looks for repeats of the pixel
// before (`step` bytes back) and of the row above (`row` bytes back): pictures of flat shapes
// pack well, and it runs far faster than a general search.
std::vector<uint8_t> deflateFlat(const std::vector<uint8_t>& raw, size_t step, size_t row) {
    std::vector<uint8_t> out = {0x78, 0x01};
    out.reserve(raw.size() / 8 + 64);
    BitWriter w(out);
    w.bits(1, 1);  // the last block
    w.bits(1, 2);  // fixed codes
    const size_t n = raw.size();
    // how many bytes from i repeat those `back` bytes before, up to 258; eight at a time
    auto run = [&](size_t i, size_t back) {
        const size_t most = std::min<size_t>(258, n - i);
        const uint8_t* a = raw.data() + i;
        const uint8_t* b = a - back;
        size_t k = 0;
        for (; k + 8 <= most; k += 8) {
            uint64_t x, y;
            std::memcpy(&x, a + k, 8);
            std::memcpy(&y, b + k, 8);
            if (x != y) break;
        }
        while (k < most && a[k] == b[k]) ++k;
        return k;
    };
    for (size_t i = 0; i < n;) {
        size_t best = 0, dist = 0;
        if (i >= row && row <= kWindow) {
            best = run(i, row);
            dist = row;
        }
        if (best < 258 && i >= step) {
            if (size_t k = run(i, step); k > best) {
                best = k;
                dist = step;
            }
        }
        if (best >= 3) {
            match(w, static_cast<int>(best), static_cast<int>(dist));
            i += best;
        } else {
            symbol(w, raw[i]);
            ++i;
        }
    }
    symbol(w, 256);
    w.finish();
    put32(out, static_cast<uint32_t>(adler32(1, raw.data(), static_cast<uInt>(raw.size()))));
    return out;
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

bool writePng(const std::string& path, const uint8_t* pixels, int w, int h, size_t pitch, std::string* err) {
    auto fail = [&](const std::string& why) {
        if (err) *err = "writing " + path + ": " + why;
        return false;
    };
    if (w < 1 || h < 1 || w > 1 << 15 || h > 1 << 15) return fail("no picture of that size");
    // rows with no filter, one byte of filter type before each; the packing finds the repeats
    const size_t row = 1 + 3 * static_cast<size_t>(w);
    std::vector<uint8_t> raw(row * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = pixels + pitch * static_cast<size_t>(y);
        uint8_t* dst = raw.data() + row * static_cast<size_t>(y);
        *dst++ = 0;
        for (int x = 0; x < w; ++x, src += 4, dst += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
    }
    const std::vector<uint8_t> packed = deflateFlat(raw, 3, row);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(w));
    put32(header, static_cast<uint32_t>(h));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, no interlace
    chunk(out, "IHDR", header.data(), header.size());
    chunk(out, "IDAT", packed.data(), packed.size());
    chunk(out, "IEND", nullptr, 0);

    std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
    if (!f) return fail(std::strerror(errno));
    if (std::fwrite(out.data(), 1, out.size(), f.get()) != out.size()) return fail(std::strerror(errno));
    if (std::fclose(f.release()) != 0) return fail(std::strerror(errno));
    return true;
}

}  // namespace app
