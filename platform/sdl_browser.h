#pragma once
#include <functional>
#include <string>

#include "platform/browser.h"

namespace platform {

// Opens web addresses with SDL_OpenURL. Only http:// and https:// addresses are passed
// on; anything else is refused with a message and nothing is started. Where SDL hands the
// address to xdg-open without learning whether it ran, the program is looked up first.
class SdlBrowser : public Browser {
public:
    bool open(const std::string& url) override;

    // Empty when the address may be opened, else the reason it may not.
    static std::string refusal(const std::string& url);
    // The executable file `program` found along `searchPath` (a PATH value; null for the
    // system's default), or empty.
    static std::string findProgram(const std::string& program, const char* searchPath);

    // Where refusals and failures are reported, one line each (stderr when unset).
    std::function<void(const std::string&)> report;
};

}  // namespace platform
