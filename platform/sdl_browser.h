#pragma once
#include <functional>
#include <string>

#include "platform/browser.h"

namespace platform {

// Opens web addresses with SDL_OpenURL. Only http:// and https:// addresses are passed
// on; anything else is refused with a message and nothing is started.
class SdlBrowser : public Browser {
public:
    void open(const std::string& url) override;

    // Empty when the address may be opened, else the reason it may not.
    static std::string refusal(const std::string& url);

    // Where refusals and failures are reported (stderr when unset).
    std::function<void(const std::string&)> report;
};

}  // namespace platform
