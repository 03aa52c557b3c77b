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

struct Code {
    uint32_t bits = 0;
    int n = 0;
};

constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                               193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr size_t kWindow = 32768;
constexpr size_t kLongest = 258;

// The fixed codes of a deflate block, ready to write: each literal and the end (0-256), and
// each match length (3-258) with its extra bits.
struct FixedCodes {
    Code literal[257];
    Code length[kLongest + 1];
    constexpr FixedCodes() {
        for (int s = 0; s < 257; ++s) {
            if (s < 144) literal[s] = {reversed(0x30 + s, 8), 8};
            else if (s < 256) literal[s] = {reversed(0x190 + s - 144, 9), 9};
            else literal[s] = {reversed(0, 7), 7};
        }
        for (int len = 3; len <= static_cast<int>(kLongest); ++len) {
            int l = 28;
            while (kLengthBase[l] > len) --l;
            const int s = 257 + l;
            Code c = s < 280 ? Code{reversed(s - 256, 7), 7} : Code{reversed(0xc0 + s - 280, 8), 8};
            c.bits |= static_cast<uint32_t>(len - kLengthBase[l]) << c.n;
            c.n += kLengthExtra[l];
            length[len] = c;
        }
    }
};
constexpr FixedCodes kFixed;

// A distance's code with its extra bits.
Code distance(size_t dist) {
    int d = 29;
    while (kDistBase[d] > static_cast<int>(dist)) --d;
    Code c{reversed(static_cast<uint32_t>(d), 5), 5};
    c.bits |= static_cast<uint32_t>(dist - static_cast<size_t>(kDistBase[d])) << c.n;
    c.n += kDistExtra[d];
    return c;
}

// A zlib stream of `rows` rows of `row` bytes each, in one block of fixed codes that only looks
// for repeats of the pixel before (`step` bytes back) and of the row above: pictures of flat
// shapes pack well, and it runs far faster than a general search. A row equal to the one above
// is written as matches of it without looking further, its checksum that of the row above.
std::vector<uint8_t> packRows(const uint8_t* raw, size_t row, size_t rows, size_t step) {
    std::vector<uint8_t> out = {0x78, 0x01};
    out.reserve(row * rows / 16 + 64);
    BitWriter w(out);
    w.bits(1, 1);  // the last block
    w.bits(1, 2);  // fixed codes
    const bool above = row <= kWindow;
    const Code toStep = distance(step), toAbove = distance(above ? row : 1);
    auto match = [&](size_t len, const Code& dist) {
        const Code& l = kFixed.length[len];
        w.bits(l.bits, l.n);
        w.bits(dist.bits, dist.n);
    };
    uLong sum = adler32(0, nullptr, 0), rowSum = sum;
    for (size_t y = 0; y < rows; ++y) {
        const uint8_t* r = raw + row * y;
        if (y > 0 && above && std::memcmp(r, r - row, row) == 0) {
            for (size_t left = row; left > 0;) {
                size_t len = std::min(kLongest, left);
                if (left - len > 0 && left - len < 3) len = left - 3;  // no match is shorter than 3
                match(len, toAbove);
                left -= len;
            }
        } else {
            // how many bytes from i repeat those `back` bytes before, to the row's end; eight at a time
            auto run = [&](size_t i, size_t back) {
                const size_t most = std::min(kLongest, row - i);
                const uint8_t* a = r + i;
                const uint8_t* b = a - back;
                size_t k = 0;
                for (; k + 8 <= most; k += 8) {
                    uint64_t p, q;
                    std::memcpy(&p, a + k, 8);
                    std::memcpy(&q, b + k, 8);
                    if (p != q) break;
                }
                while (k < most && a[k] == b[k]) ++k;
                return k;
            };
            for (size_t i = 0; i < row;) {
                size_t best = 0;
                bool fromAbove = false;
                if (y > 0 && above) {
                    best = run(i, row);
                    fromAbove = true;
                }
                if (best < kLongest && i >= step)
                    if (size_t k = run(i, step); k > best) {
                        best = k;
                        fromAbove = false;
                    }
                if (best >= 3) {
                    match(best, fromAbove ? toAbove : toStep);
                    i += best;
                } else {
                    w.bits(kFixed.literal[r[i]].bits, kFixed.literal[r[i]].n);
                    ++i;
                }
            }
            rowSum = adler32(1, r, static_cast<uInt>(row));
        }
        sum = adler32_combine(sum, rowSum, static_cast<z_off_t>(row));
    }
    w.bits(kFixed.literal[256].bits, kFixed.literal[256].n);
    w.finish();
    put32(out, static_cast<uint32_t>(sum));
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
    std::unique_ptr<uint8_t[]> raw(new uint8_t[row * static_cast<size_t>(h) + 1]);  // + 1: the last pixel's spare byte
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = pixels + pitch * static_cast<size_t>(y);
        uint8_t* dst = raw.get() + row * static_cast<size_t>(y);
        *dst++ = 0;
        // four bytes a pixel, the fourth written over by the next pixel (or the next row's
        // filter byte, written after)
        for (int x = 0; x < w; ++x, src += 4, dst += 3) std::memcpy(dst, src, 4);
    }
    const std::vector<uint8_t> packed = packRows(raw.get(), row, static_cast<size_t>(h), 3);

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
