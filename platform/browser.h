#pragma once
#include <string>
#include <vector>

namespace platform {

// Opens an address in the system's browser or store application.
class Browser {
public:
    virtual ~Browser() = default;
    virtual void open(const std::string& url) = 0;
};

class FakeBrowser : public Browser {
public:
    void open(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

}  // namespace platform
