/*
 * Scans ini text one line at a time, tracking whether the current section is exactly "Game". It
 * returns the trimmed value of the first "language" key found in that section.
 */
#include "core/ConfigLanguage.h"

#include <cstddef>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks and tabs off both ends; a double quote met at either end is dropped and stops that end.
void trimToken(const std::string& text, std::size_t& begin, std::size_t& end) {
    while (begin < end && isBlank(text[begin])) ++begin;
    // Only one quote is dropped at each end: ` "abc" ` gives abc, and blanks inside the quotes
    // stay.
    if (begin < end && text[begin] == '"') ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    if (end > begin && text[end - 1] == '"') --end;
}

// The line without its "//" comment (two slashes outside double quotes).
std::size_t commentStart(const std::string& text, std::size_t begin, std::size_t end) {
    bool quoted = false;
    char previous = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = text[i];
        // Each double quote toggles the quoted state, so in `a = "x//y" // note` only the second
        // pair of slashes starts the comment.
        if (c == '"') quoted = !quoted;
        else if (c == '/' && previous == '/' && !quoted) return i - 1;
        previous = c;
    }
    return end;
}

}  // namespace

LMH::String readConfigLanguage(const std::string& iniText) {
    bool inGame = false;
    std::size_t position = 0;
    const std::size_t size = iniText.size();
    while (position < size) {
        std::size_t lineEnd = position;
        while (lineEnd < size && iniText[lineEnd] != '\r' && iniText[lineEnd] != '\n') ++lineEnd;
        std::size_t begin = position;
        std::size_t end = commentStart(iniText, begin, lineEnd);
        position = lineEnd + 1;
        trimToken(iniText, begin, end);
        if (begin == end) continue;

        if (end - begin >= 2 && iniText[begin] == '[' && iniText[end - 1] == ']') {
            std::size_t nameBegin = begin + 1, nameEnd = end - 1;
            trimToken(iniText, nameBegin, nameEnd);
            // An exact, case-sensitive match: "[game]" or "[Game(tag)]" ends the Game section.
            inGame = iniText.compare(nameBegin, nameEnd - nameBegin, "Game") == 0;
            continue;
        }
        if (!inGame) continue;
        // The search is not bounded by the line and may land in the comment or on a later line,
        // hence the check against end.
        const std::size_t equals = iniText.find('=', begin);
        if (equals == std::string::npos || equals >= end) continue;
        std::size_t keyBegin = begin, keyEnd = equals;
        trimToken(iniText, keyBegin, keyEnd);
        // Also exact and case-sensitive, so "Language" and "language(tag)" are passed over.
        if (iniText.compare(keyBegin, keyEnd - keyBegin, "language") != 0) continue;
        std::size_t valueBegin = equals + 1, valueEnd = end;
        trimToken(iniText, valueBegin, valueEnd);
        return LMH::String(iniText.data() + valueBegin, static_cast<u32>(valueEnd - valueBegin));
    }
    return LMH::String();
}
