#pragma once
#include <cstddef>
#include <string>

namespace rt {

// A whole file read without ever waiting on it: anything but a regular file in its place (a
// FIFO, a device, a directory) is refused, as is one larger than the caller takes.
struct FileRead {
    enum class Result { Ok, Missing, Refused };
    Result result = Result::Missing;
    std::string bytes;
    std::string why;  // for Missing and Refused: "not a regular file", "too large", ...
};
FileRead readRegularFile(const std::string& path, size_t maxBytes);

}  // namespace rt
