/*
 * Finds and replaces a path's extension; both functions share one search for a dot that comes
 * after every separator.
 */
#include "core/FileName.h"

using LMH::String;

static u32 findExtensionDot(const String& path) {
    u32 last = path.findLastOf(".\\/:");
    // In "a.b/c" the last match is '/', so there is no extension.
    if (last == String::npos || path[last] != '.') return String::npos;
    return last;
}

String getExtension(const String& path) {
    u32 dot = findExtensionDot(path);
    return dot == String::npos ? String() : path.substr(dot + 1);
}

String changeExtension(const String& path, const String& extension) {
    u32 dot = findExtensionDot(path);
    if (dot == String::npos) return path;
    if (extension.isEmpty()) return path.substr(0, dot);
    return path.substr(0, dot + 1) + extension;
}
