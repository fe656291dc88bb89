/*
 * Splits the text left to right with find calls, each part starting right after the separator
 * found before it.
 */
#include "core/Url.h"

using LMH::String;

sUrl::sUrl(const String& text) {
    u32 position = 0;
    u32 schemeEnd = text.find(String("://"));
    if (schemeEnd != String::npos) {
        scheme = text.substr(0, schemeEnd);
        position = schemeEnd + 3;
    }

    u32 hostEnd = text.findFirstOf("/:", position);
    host = text.substring(position, hostEnd);
    if (hostEnd == String::npos) return;

    position = hostEnd;
    if (text[hostEnd] == ':') {
        u32 slash = text.find(U'/', hostEnd + 1);
        port = text.substring(hostEnd + 1, slash);
        if (slash == String::npos) return;
        position = slash;
    }

    // Searching from position + 1 skips the '/' at position: "h:80/a/b?x=1" gives port "80", path
    // "a/b" and query "x=1".
    u32 question = text.find(U'?', position + 1);
    path = text.substring(position + 1, question);
    if (question != String::npos) query = text.substr(question + 1);
}
