#include "host/HostUrl.h"

#include <SDL.h>

#include <cstddef>

namespace Host {

namespace {

bool startsWithIgnoreCase(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool isOpenableUrl(const std::string& urlUtf8) {
    for (const char ch : urlUtf8) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // A blank would let a desktop opener split the address into further arguments.
        if (c <= 0x20 || c == 0x7F) return false;
    }
    std::size_t rest;
    if (startsWithIgnoreCase(urlUtf8, "https://")) {
        rest = 8;
    } else if (startsWithIgnoreCase(urlUtf8, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    // The authority must not be empty ("http:///etc/passwd", "https://?x").
    if (rest >= urlUtf8.size()) return false;
    const char first = urlUtf8[rest];
    return first != '/' && first != '\\' && first != '?' && first != '#';
}

bool openUrl(const std::string& urlUtf8) {
    if (!isOpenableUrl(urlUtf8)) return false;
    return SDL_OpenURL(urlUtf8.c_str()) == 0;
}

}  // namespace Host
