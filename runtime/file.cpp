/*
 * Reads a whole file in one call and sorts the outcome into three results. A path that is not
 * there keeps the default Missing, other failures drop the bytes read so far, and only end of file
 * gives Ok. Type and size are checked on the open descriptor, so they describe the very file being
 * read.
 */
#include "runtime/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rt {

FileRead readRegularFile(const std::string& path, size_t maxBytes) {
    FileRead r;
    auto refuse = [&](std::string why) {
        r.result = FileRead::Result::Refused;
        r.why = std::move(why);
        r.bytes.clear();
        return r;
    };
    // without blocking: opening a FIFO for reading would wait for a writer
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            r.why = std::strerror(errno);
            return r;
        }
        return refuse(std::string("cannot be read: ") + std::strerror(errno));
    }
    // Declared after the failed-open check, so close runs once on every later return and never on
    // a negative descriptor.
    struct Close {
        int fd;
        ~Close() { close(fd); }
    } closing{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0) return refuse(std::string("cannot be read: ") + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return refuse("too large");
    char buf[8192];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(std::string("cannot be read: ") + std::strerror(errno));
        if (n == 0) break;
        r.bytes.append(buf, static_cast<size_t>(n));
        if (r.bytes.size() > maxBytes) return refuse("too large");  // it grew while read
    }
    r.result = FileRead::Result::Ok;
    return r;
}

}  // namespace rt
