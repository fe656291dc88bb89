#include "host/HostUrl.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>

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

// Characters that show as nothing or as a blank, or turn the text around: an address holding one
// may read as another than it is.
bool isHiddenCharacter(std::uint32_t c) {
    if (c <= 0x20 || (c >= 0x7F && c <= 0xA0)) return true;  // controls, blanks, no-break space
    switch (c) {
    case 0xAD:    // soft hyphen
    case 0x34F:   // combining grapheme joiner
    case 0x61C:   // Arabic letter mark
    case 0x115F:  // Hangul fillers
    case 0x1160:
    case 0x1680:  // Ogham space mark
    case 0x180E:  // Mongolian vowel separator
    case 0x2800:  // Braille blank
    case 0x3000:  // ideographic space
    case 0x3164:  // Hangul filler
    case 0xFEFF:  // zero-width no-break space
    case 0xFFA0:  // half-width Hangul filler
        return true;
    default:
        break;
    }
    return (c >= 0x2000 && c <= 0x200F) ||   // spaces, zero-width marks, LRM, RLM
           (c >= 0x2028 && c <= 0x202F) ||   // line and paragraph separators, LRE..RLO, narrow nbsp
           (c >= 0x205F && c <= 0x206F) ||   // medium space, word joiner, LRI..PDI, invisible operators
           (c >= 0xFFF9 && c <= 0xFFFB) ||   // interlinear annotation
           (c >= 0x1D173 && c <= 0x1D17A) || // musical format characters
           (c >= 0xE0000 && c <= 0xE007F);   // tags
}

// The code points of UTF-8 text, each passed to visit until it returns false. False for text that
// is not well-formed UTF-8 (overlong forms, surrogates, stray or missing continuation bytes).
template <class Visit>
bool forEachCodePoint(const std::string& text, Visit visit) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::uint32_t c;
        std::size_t length;
        std::uint32_t least;
        if (lead < 0x80) {
            c = lead, length = 1, least = 0;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            c = lead & 0x1F, length = 2, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            c = lead & 0x0F, length = 3, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            c = lead & 0x07, length = 4, least = 0x10000;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        if (!visit(c)) return false;
        i += length;
    }
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The address with its %XX escapes turned into the bytes they stand for; a '%' without two hex
// digits stays as it is.
std::string percentDecoded(const std::string& text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            bytes += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

}  // namespace

bool isOpenableUrl(const std::string& urlUtf8) {
    // A blank would let a desktop opener split the address into further arguments; hidden and
    // direction characters would let it read as another address.
    if (!forEachCodePoint(urlUtf8, [](std::uint32_t c) { return !isHiddenCharacter(c); })) return false;
    // The same once decoded, as a browser shows it. An encoded plain space ("%20") is how an
    // address spells a blank in a name: it splits nothing and hides nothing.
    if (!forEachCodePoint(percentDecoded(urlUtf8), [](std::uint32_t c) { return c == 0x20 || !isHiddenCharacter(c); }))
        return false;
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
