#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace app {

// Writes an opaque picture as a PNG file: `pixels` holds `h` rows of `w` pixels, each four
// bytes red, green, blue, alpha (the alpha is not kept), `pitch` bytes from one row to the
// next. Compressed for speed, not size: these are test pictures. False with the reason.
bool writePng(const std::string& path, const uint8_t* pixels, int w, int h, size_t pitch, std::string* err);

}  // namespace app
