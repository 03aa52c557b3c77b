/*
 * Vets a web address, hands it to SDL and turns each kind of failure into one reason string. The
 * checks run in a fixed order, and each later step runs only while the reason is still empty, so
 * the first problem found is the one told. The two lookups behind it are static and change no
 * object state.
 */
#include "platform/sdl_browser.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

std::string SdlBrowser::refusal(const std::string& url) {
    if (url.empty()) return "empty address";
    if (url.size() > 2048) return "address too long";
    // Unsigned, so UTF-8 bytes above 0x7f do not turn negative and count as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "address holds spaces or control characters";
    size_t rest;
    if (startsWithNoCase(url, "https://")) rest = 8;
    else if (startsWithNoCase(url, "http://")) rest = 7;
    else return "only http and https addresses are opened";
    if (rest >= url.size() || url[rest] == '/') return "address has no host";
    return {};
}

std::string SdlBrowser::findProgram(const std::string& program, const char* searchPath) {
    // an unset PATH searches what the C library's exec would
    std::string dirs = searchPath ? searchPath : "/bin:/usr/bin";
    size_t from = 0;
    for (;;) {
        size_t to = dirs.find(':', from);
        std::string dir = dirs.substr(from, to == std::string::npos ? std::string::npos : to - from);
        std::string cand = (dir.empty() ? "." : dir) + "/" + program;
        struct stat st {};
        // Directories can carry the execute bit too, hence the regular-file test.
        if (stat(cand.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(cand.c_str(), X_OK) == 0) return cand;
        if (to == std::string::npos) return {};
        // After a trailing colon this equals the length, which substr accepts; the empty entry
        // then means the current directory.
        from = to + 1;
    }
}

bool SdlBrowser::open(const std::string& url) {
    std::string why = refusal(url);
#if defined(__unix__) && !defined(__ANDROID__)
    // SDL reports success here even when xdg-open cannot be started
    if (why.empty() && findProgram("xdg-open", std::getenv("PATH")).empty())
        why = "nothing to open web pages with (no xdg-open on PATH)";
#endif
    if (why.empty() && SDL_OpenURL(url.c_str()) != 0) why = std::string("could not open: ") + SDL_GetError();
    if (why.empty()) return true;
    // echo the address short and printable
    std::string shown = url.substr(0, 200);
    // Refused addresses get here too, and a line break in one would split the message.
    for (char& ch : shown)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
    std::string msg = "browser: " + why + " (" + shown + ")";
    if (report) report(msg);
    else std::fprintf(stderr, "%s\n", msg.c_str());
    return false;
}

}  // namespace platform
