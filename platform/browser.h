#pragma once
#include <string>
#include <vector>

namespace platform {

// Opens an address in the system's browser or store application.
class Browser {
public:
    virtual ~Browser() = default;
    // false when the page could not be handed to anything that opens it
    virtual bool open(const std::string& url) = 0;
};

class FakeBrowser : public Browser {
public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return !fails;
    }
    std::vector<std::string> opened;
    bool fails = false;  // every open reports failure
};

}  // namespace platform
