#include "platform/store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <vector>

namespace platform {

Store::~Store() = default;

namespace {

constexpr size_t kMaxNameLength = 64;
constexpr off_t kMaxFileSize = 16 << 20;  // far beyond any real record

std::string errorText(int err) { return std::strerror(err); }

bool validUtf8(const std::string& s) {
    try {
        (void)nlohmann::json(s).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// Shared by both stores: a value the file could not hold faithfully is refused.
bool acceptable(const std::string& key, double v) {
    if (!validUtf8(key)) {
        std::fprintf(stderr, "store: refused a value for a key that is not valid UTF-8\n");
        return false;
    }
    if (!std::isfinite(v)) {
        std::fprintf(stderr, "store: refused %s for key '%s' (not a finite number)\n", std::to_string(v).c_str(),
                     key.c_str());
        return false;
    }
    return true;
}

// Makes `dir` and its missing parents (0700, as for a user's data directory), syncing the
// parent of each one made. Returns 0 or an errno.
int makeDirs(const std::string& dir) {
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    for (size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos < dir.size() && dir[pos] != '/') continue;
        std::string prefix = dir.substr(0, pos);
        if (mkdir(prefix.c_str(), 0700) == 0) {
            std::string parent = prefix.substr(0, prefix.find_last_of('/') + 1);
            int fd = open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd >= 0) {
                fsync(fd);
                close(fd);
            }
        } else if (errno != EEXIST) {
            return errno;
        }
    }
    if (stat(dir.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

int syncDir(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = fsync(fd) == 0 ? 0 : errno;
    close(fd);
    return err;
}

int writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Moves `from` to `to` unless `to` exists. Returns 0 or an errno (EEXIST when taken).
int moveNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // the file system cannot do that: a hard link fails the same way on a taken name
    if (link(from.c_str(), to.c_str()) != 0) return errno;
    unlink(from.c_str());
    return 0;
}

std::string stamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

bool validRecordName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string defaultDataDir(const std::string& appName) {
    auto absolute = [](const char* v) { return v && v[0] == '/'; };
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); absolute(xdg)) {
        base = xdg;
    } else {
        std::string home;
        if (const char* h = std::getenv("HOME"); absolute(h)) {
            home = h;
        } else {
            std::vector<char> buf(16384);
            passwd pw{};
            passwd* found = nullptr;
            if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && absolute(found->pw_dir))
                home = found->pw_dir;
            else home = ".";
        }
        while (home.size() > 1 && home.back() == '/') home.pop_back();
        base = (home == "/" ? "" : home) + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return (base == "/" ? "" : base) + "/" + appName;
}

// ---- MemoryStore

MemoryStore::MemoryStore(std::map<std::string, double> onDisk) : values_(onDisk), flushed_(std::move(onDisk)) {}

std::optional<double> MemoryStore::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::set(const std::string& key, double v) {
    if (acceptable(key, v)) values_[key] = v;
}

void MemoryStore::remove(const std::string& key) { values_.erase(key); }

bool MemoryStore::flush() {
    ++flushes_;
    if (failFlush) return false;
    flushed_ = values_;
    return true;
}

// ---- FileStore

FileStore::FileStore(const std::string& dir, const std::string& name) : dir_(dir.empty() ? "." : dir), name_(name) {
    if (!validRecordName(name)) {
        std::fprintf(stderr,
                     "store: refused record name '%s' (only letters, digits, '-' and '_', at most "
                     "%zu); kept in memory only\n",
                     name.substr(0, 80).c_str(), kMaxNameLength);
        return;
    }
    path_ = dir_ + "/" + name + ".json";
    load();
}

void FileStore::load() {
    // without blocking: a FIFO or a device in the record's place must not stop the start
    int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return;  // nothing stored yet
        moveAside("cannot be read: " + errorText(errno));
        return;
    }
    std::string bytes, why;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        why = "cannot be read: " + errorText(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
    } else if (st.st_size > kMaxFileSize) {
        why = "too large";
    } else {
        char buf[8192];
        for (;;) {
            ssize_t n = read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = "cannot be read: " + errorText(errno);
                break;
            }
            if (n == 0) break;
            bytes.append(buf, static_cast<size_t>(n));
            if (bytes.size() > static_cast<size_t>(kMaxFileSize)) {
                why = "too large";
                break;
            }
        }
    }
    close(fd);

    nlohmann::json doc;
    if (why.empty()) {
        doc = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
        if (doc.is_discarded()) why = bytes.empty() ? "empty" : "not valid JSON";
        else if (!doc.is_object()) why = "not a JSON object";
    }
    if (!why.empty()) {
        moveAside(why);
        return;
    }
    // key by key: a value that is no number reads as absent and stays in the file
    std::string unusable;
    int count = 0;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        Entry& e = entries_[it.key()];
        e.asRead = it->dump();
        if (it->is_number() && std::isfinite(it->get<double>())) e.value = it->get<double>();
        else if (++count <= 5) unusable += (count > 1 ? ", '" : "'") + it.key().substr(0, 80) + "'";
    }
    if (count > 0)
        std::fprintf(stderr, "store: record '%s' (%s): %d value%s not a number (%s%s); read as empty, kept as read\n",
                     name_.c_str(), path_.c_str(), count, count == 1 ? " is" : "s are", unusable.c_str(),
                     count > 5 ? ", ..." : "");
}

bool FileStore::moveAside(const std::string& why) {
    std::string base = path_ + ".damaged-" + stamp();
    int err = EEXIST;
    for (int n = 1; n <= 1000 && err == EEXIST; ++n) {
        std::string cand = n == 1 ? base : base + "-" + std::to_string(n);
        err = moveNoReplace(path_, cand);
        if (err == 0) aside_ = cand;
    }
    if (err == 0) {
        syncDir(dir_);
        std::fprintf(stderr, "store: record '%s' (%s) is damaged (%s); kept it as %s and started empty\n",
                     name_.c_str(), path_.c_str(), why.c_str(), aside_.c_str());
        return true;
    }
    blocked_ = true;
    std::fprintf(stderr,
                 "store: record '%s' (%s) is damaged (%s) and could not be kept aside (%s); started "
                 "empty and will not write over it\n",
                 name_.c_str(), path_.c_str(), why.c_str(), errorText(err).c_str());
    return false;
}

std::optional<double> FileStore::get(const std::string& key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second.value;
}

void FileStore::set(const std::string& key, double v) {
    if (!acceptable(key, v)) return;
    Entry& e = entries_[key];
    if (e.value != v) e.asRead.clear();
    e.value = v;
}

void FileStore::remove(const std::string& key) { entries_.erase(key); }

bool FileStore::flush() {
    if (path_.empty() || blocked_) return false;

    std::string problem;
    const std::string tmp = path_ + ".tmp";
    auto fail = [&](const std::string& what, int err) {
        problem = what + ": " + errorText(err);
        return false;
    };
    auto attempt = [&]() -> bool {
        if (int err = makeDirs(dir_)) return fail("cannot make " + dir_, err);
        nlohmann::json doc = nlohmann::json::object();
        for (const auto& [k, e] : entries_)
            doc[k] = e.asRead.empty() ? nlohmann::json(*e.value) : nlohmann::json::parse(e.asRead);
        std::string bytes = doc.dump(1, '\t') + "\n";

        // a leftover of an earlier flush, whatever it is, is ours to replace
        unlink(tmp.c_str());
        int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) return fail("cannot create " + tmp, errno);
        int err = writeAll(fd, bytes);
        if (!err && fsync(fd) != 0) err = errno;
        if (close(fd) != 0 && !err) err = errno;
        if (!err && rename(tmp.c_str(), path_.c_str()) != 0) err = errno;
        if (err) {
            unlink(tmp.c_str());
            return fail("cannot write " + path_, err);
        }
        if ((err = syncDir(dir_))) return fail("cannot sync " + dir_, err);
        return true;
    };
    if (attempt()) {
        lastError_.clear();
        return true;
    }
    // said once until it works again, as the game may flush often
    if (problem != lastError_)
        std::fprintf(stderr, "store: record '%s' not saved (%s); values kept in memory\n", name_.c_str(),
                     problem.c_str());
    lastError_ = problem;
    return false;
}

}  // namespace platform
