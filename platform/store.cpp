#include "platform/store.h"

#include "runtime/file.h"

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
// What is kept of values the game cannot use (no number): each within these, and all of them
// read from one file together with their keys within kMaxKeptBytes, so a record the game
// writes back is always one it reads back whole.
constexpr int kMaxValueDepth = 32;         // arrays and objects inside one value
constexpr size_t kMaxValueBytes = 4096;    // one value, written compactly
constexpr size_t kMaxKeyBytes = 256;       // one key
constexpr size_t kMaxKeptBytes = 1 << 20;  // every key and value read from one file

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

// Reads a record's top-level object one key at a time, in one pass and without recursion,
// however deeply its values nest: each value becomes its number or its compact JSON text,
// or is dropped (with the reason) past the limits above.
class RecordReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    struct Value {
        std::string key;
        std::optional<double> number;
        std::string text;     // compact JSON, as it goes back into the file
        const char* dropped;  // why it is not kept, or nullptr
    };
    std::vector<Value> values;  // in the file's order
    std::string problem;        // why the whole file is unusable

    bool null() override { return scalar("null"); }
    bool boolean(bool v) override { return scalar(v ? "true" : "false"); }
    bool number_integer(number_integer_t v) override { return scalar(std::to_string(v), static_cast<double>(v)); }
    bool number_unsigned(number_unsigned_t v) override { return scalar(std::to_string(v), static_cast<double>(v)); }
    bool number_float(number_float_t v, const string_t& asWritten) override {
        return scalar(asWritten, std::isfinite(v) ? std::optional<double>(v) : std::nullopt);
    }
    bool string(string_t& v) override { return scalar(nlohmann::json(v).dump()); }
    bool binary(binary_t&) override { return scalar("null"); }  // JSON text holds none
    bool key(string_t& k) override {
        if (depth_ == 1) {
            cur_ = {k, std::nullopt, {}, nullptr};
            return true;
        }
        element();
        append(nlohmann::json(k).dump());
        append(":");
        afterKey_ = true;
        return true;
    }
    bool start_object(std::size_t) override { return open('{'); }
    bool start_array(std::size_t) override { return open('['); }
    bool end_object() override { return close('}'); }
    bool end_array() override { return close(']'); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        if (problem.empty()) problem = "not valid JSON";
        return false;
    }

private:
    bool notAnObject() {
        problem = "not a JSON object";
        return false;
    }
    bool scalar(const std::string& text, std::optional<double> number = std::nullopt) {
        if (depth_ == 0) return notAnObject();
        if (depth_ > 1) element();
        append(text);
        if (depth_ == 1) {
            cur_.number = number;
            values.push_back(std::move(cur_));
        }
        return true;
    }
    bool open(char c) {
        if (depth_ == 0) {
            if (c != '{') return notAnObject();
            depth_ = 1;
            return true;
        }
        if (depth_ > 1) element();
        ++depth_;
        more_.push_back(false);
        if (depth_ - 1 > kMaxValueDepth) drop("nested deeper than 32 levels");
        append(std::string(1, c));
        return true;
    }
    bool close(char c) {
        if (depth_ <= 1) {
            depth_ = 0;  // the end of the record
            return true;
        }
        append(std::string(1, c));
        more_.pop_back();
        if (--depth_ == 1) values.push_back(std::move(cur_));
        return true;
    }
    // Before an element inside a value: the comma after the one before.
    void element() {
        if (afterKey_) {
            afterKey_ = false;
        } else if (!more_.empty()) {
            if (more_.back()) append(",");
            more_.back() = true;
        }
    }
    void append(const std::string& s) {
        if (cur_.dropped) return;
        cur_.text += s;
        if (cur_.text.size() > kMaxValueBytes) drop("larger than 4096 bytes");
    }
    void drop(const char* why) {
        if (cur_.dropped) return;
        cur_.dropped = why;
        std::string().swap(cur_.text);
    }

    int depth_ = 0;           // 0 outside the record, 1 inside it, more inside a value
    std::vector<bool> more_;  // per array or object open in the value: an element came before
    bool afterKey_ = false;
    Value cur_{};
};

// "'a', 'b', ..." for messages: the first five.
void listKey(std::string& list, int& count, const std::string& key) {
    if (++count <= 5) list += (count > 1 ? ", '" : "'") + key.substr(0, 80) + "'";
    else if (count == 6) list += ", ...";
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
    rt::FileRead file = rt::readRegularFile(path_, static_cast<size_t>(kMaxFileSize));
    if (file.result == rt::FileRead::Result::Missing) return;  // nothing stored yet
    const std::string& bytes = file.bytes;
    std::string why = file.why;
    RecordReader reader;
    if (why.empty()) {
        if (bytes.empty()) why = "empty";
        else if (!nlohmann::json::sax_parse(bytes, &reader))
            why = reader.problem.empty() ? "not valid JSON" : reader.problem;
    }
    if (!why.empty()) {
        moveAside(why);
        return;
    }
    // key by key: a value that is no number reads as absent and stays in the file, unless it
    // is past the limits of what is kept
    std::string unusable, dropped;
    int unusableCount = 0, droppedCount = 0;
    const char* dropWhy = nullptr;
    size_t kept = 0;
    for (auto& v : reader.values) {
        const char* lost = v.dropped;
        if (!lost && v.key.size() > kMaxKeyBytes) lost = "a key longer than 256 bytes";
        if (!lost && (kept += v.key.size() + v.text.size()) > kMaxKeptBytes) lost = "past 1 MB of values";
        if (lost) {
            entries_.erase(v.key);
            if (!dropWhy) dropWhy = lost;
            listKey(dropped, droppedCount, v.key);
            continue;
        }
        Entry& e = entries_[v.key];
        e.value = v.number;
        e.asRead = std::move(v.text);
        if (!v.number) listKey(unusable, unusableCount, v.key);
    }
    if (unusableCount > 0)
        std::fprintf(stderr, "store: record '%s' (%s): %d value%s not a number (%s); read as empty, kept as read\n",
                     name_.c_str(), path_.c_str(), unusableCount, unusableCount == 1 ? " is" : "s are",
                     unusable.c_str());
    if (droppedCount > 0)
        std::fprintf(
            stderr, "store: record '%s' (%s): %d value%s not kept (%s: %s); read as empty, left out of the file\n",
            name_.c_str(), path_.c_str(), droppedCount, droppedCount == 1 ? "" : "s", dropWhy, dropped.c_str());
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

// One key a line, every value compact: the file grows with what it holds, however deep.
std::string FileStore::serialized() const {
    std::string bytes = "{";
    for (const auto& [k, e] : entries_) {
        bytes += bytes.size() > 1 ? ",\n" : "\n";
        bytes += nlohmann::json(k).dump();
        bytes += ": ";
        bytes += e.asRead.empty() ? nlohmann::json(e.value.value_or(0)).dump() : e.asRead;
    }
    return bytes + "\n}\n";
}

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
        std::string bytes = serialized();
        if (bytes == written_) return true;  // the file holds these already
        if (bytes.size() > static_cast<size_t>(kMaxFileSize)) {
            problem = "larger than the record may be";
            return false;
        }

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
        written_ = std::move(bytes);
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
