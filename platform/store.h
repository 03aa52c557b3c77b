#pragma once
#include <map>
#include <optional>
#include <string>

namespace platform {

// A local key-value record opened by name. A value is a number or absent; changes reach
// the disk only when flush() is called.
class Store {
public:
    virtual ~Store();
    virtual std::optional<double> get(const std::string& key) const = 0;
    // A value that is not a finite number, or a key that is not valid UTF-8, is refused
    // with a message and the old value stays.
    virtual void set(const std::string& key, double v) = 0;
    virtual void remove(const std::string& key) = 0;
    // false when the values could not be written; they stay in memory either way.
    virtual bool flush() = 0;
};

// Test double: what was flushed ("the disk") is kept apart from the live values.
class MemoryStore : public Store {
public:
    // `onDisk` is the record as if read at open.
    explicit MemoryStore(std::map<std::string, double> onDisk = {});
    std::optional<double> get(const std::string& key) const override;
    void set(const std::string& key, double v) override;
    void remove(const std::string& key) override;
    bool flush() override;

    int flushes() const { return flushes_; }
    const std::map<std::string, double>& flushed() const { return flushed_; }
    const std::map<std::string, double>& values() const { return values_; }
    // while set, flush() fails (counted, snapshot unchanged)
    bool failFlush = false;

private:
    std::map<std::string, double> values_, flushed_;
    int flushes_ = 0;
};

// The record as one JSON file, DIR/NAME.json, one key a line. A flush writes a temporary file
// beside it, syncs it and renames it over the old one, so a crash leaves the old record or the
// new one; a flush that would write what the file already holds writes nothing.
// The file is read key by key, in one pass however deep it nests: a key whose value is not a
// finite number reads as absent and is written back as it was read (compactly), as is every
// value that was not set to something else; a value nested deeper than 32 levels or longer
// than 4 KB, a key longer than 256 bytes, and whatever comes past 1 MB of them are dropped
// with a message, so what the game writes it always reads back whole.
// A file that is not a JSON object reads as an empty record and is kept aside as
// NAME.json.damaged-...; a missing directory is made on the first flush. One writer per
// record at a time.
class FileStore : public Store {
public:
    // `name` may hold only letters, digits, '-' and '_'; any other name is refused with a
    // message, and the store is then an empty record that lives in memory only.
    FileStore(const std::string& dir, const std::string& name);
    std::optional<double> get(const std::string& key) const override;
    void set(const std::string& key, double v) override;
    void remove(const std::string& key) override;
    bool flush() override;

    // the record's file, empty when the name was refused
    const std::string& path() const { return path_; }
    // where a damaged file found at open was moved, empty if none
    const std::string& keptAside() const { return aside_; }

private:
    void load();
    bool moveAside(const std::string& why);
    std::string serialized() const;
    std::string dir_, name_, path_, aside_;
    struct Entry {
        std::optional<double> value;  // absent when the file held no usable number
        std::string asRead;           // the value's JSON as read, until it is set otherwise
    };
    std::map<std::string, Entry> entries_;
    // a damaged file that could not be moved aside is never written over
    bool blocked_ = false;
    std::string lastError_;
    std::string written_;  // what the last flush wrote
};

// True for a usable record name: 1 to 64 of letters, digits, '-' and '_'.
bool validRecordName(const std::string& name);

// Where records live unless the caller says otherwise: $XDG_DATA_HOME/APP, else
// $HOME/.local/share/APP.
std::string defaultDataDir(const std::string& appName);

}  // namespace platform
