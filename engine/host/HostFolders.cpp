/*
 * Finds the user's folders from the environment, the password database and the XDG user-dirs file.
 * homeDirectory is the root of every fallback. baseDirectory prefers an absolute environment
 * variable, and userDirectory scans $XDG_CONFIG_HOME/user-dirs.dirs through parseUserDirsLine
 * before falling back to a folder under home. userFolder adds the one trailing slash its callers
 * expect. Nothing is cached, so each call reads the environment and the file again.
 */
#include "host/HostFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "host/HostFiles.h"

namespace Host {

namespace {

std::string absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    // Unset and relative values both count as absent, which is how the conventions treat a
    // relative path.
    if (!value || value[0] != '/') return std::string();
    return value;
}

// Without the trailing separators, the root excepted.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// folder + "/" + rest, without doubling the root's slash.
std::string joinPath(const std::string& folder, const std::string& rest) {
    const std::string base = withoutTrailingSlash(folder);
    // ("/home/a/", "x") gives "/home/a/x", and ("/", "x") gives "/x".
    return base == "/" ? base + rest : base + "/" + rest;
}

std::string withSlash(const std::string& path) {
    // Empty stays empty, so that no folder never turns into "/".
    if (path.empty()) return path;
    const std::string trimmed = withoutTrailingSlash(path);
    // "/data//" becomes "/data/", and "/" stays "/".
    return trimmed == "/" ? trimmed : trimmed + "/";
}

// The folder of a base-directory variable, else home + fallback; empty without either.
std::string baseDirectory(const char* variable, const char* fallback) {
    const std::string value = absoluteEnv(variable);
    // XDG_DATA_HOME="/srv/d/" gives "/srv/d"; XDG_DATA_HOME="data" is ignored, and home +
    // ".local/share" is used instead.
    if (!value.empty()) return withoutTrailingSlash(value);
    const std::string home = homeDirectory();
    if (home.empty()) return std::string();
    return joinPath(home, fallback);
}

// One value of a user-dirs file: key="$HOME/rest" or key="/absolute". Empty when the line is
// not that key or its value is neither form. A later line for the same key overrides.
std::string parseUserDirsLine(const std::string& line, const std::string& key, const std::string& home) {
    std::size_t p = 0;
    const std::size_t n = line.size();
    while (p < n && (line[p] == ' ' || line[p] == '\t')) ++p;
    // Only the key's prefix is compared here; the '=' check below rejects "XDG_DESKTOP_DIRX=", and
    // a line starting with '#' never matches.
    if (line.compare(p, key.size(), key) != 0) return std::string();
    p += key.size();
    while (p < n && (line[p] == ' ' || line[p] == '\t')) ++p;
    if (p >= n || line[p] != '=') return std::string();
    ++p;
    while (p < n && (line[p] == ' ' || line[p] == '\t')) ++p;
    if (p >= n || line[p] != '"') return std::string();
    ++p;
    bool relative = false;
    if (line.compare(p, 5, "$HOME") == 0) {
        p += 5;
        if (p < n && line[p] == '/') ++p;
        else if (p < n && line[p] != '"') return std::string();  // "$HOMEX..." is no home path
        relative = true;
    } else if (p >= n || line[p] != '/') {
        return std::string();
    }
    std::string value;
    while (p < n && line[p] != '"') {
        // A backslash makes the next character literal, so \" stays in the value; without a
        // closing quote the value runs to the end of the line.
        if (line[p] == '\\' && p + 1 < n) ++p;
        value += line[p++];
    }
    if (!relative) return value;
    if (home.empty()) return std::string();
    // With home "/home/a", "$HOME/Docs" gives "/home/a/Docs" and "$HOME" alone gives "/home/a".
    return value.empty() ? home : joinPath(home, value);
}

std::string userDirectory(const char* key, const char* fallback) {
    const std::string home = homeDirectory();
    const std::string config = baseDirectory("XDG_CONFIG_HOME", ".config");
    std::string found;
    if (!config.empty()) {
        // A missing file leaves the stream failed, so the loop runs zero times and the fallback
        // applies.
        std::ifstream file(config + "/user-dirs.dirs");
        std::string line;
        while (std::getline(file, line)) {
            // Drops a trailing CR, so files with CRLF line endings parse the same way.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::string value = parseUserDirsLine(line, key, home);
            // Each valid match overwrites the last, so the last valid line wins; invalid values
            // leave an earlier one in place.
            if (!value.empty()) found = value;
        }
    }
    if (!found.empty()) return withoutTrailingSlash(found);
    if (home.empty()) return std::string();
    return joinPath(home, fallback);
}

}  // namespace

std::string homeDirectory() {
    const std::string home = absoluteEnv("HOME");
    if (!home.empty()) return home;
    // sysconf can return -1 when there is no fixed limit, so at least 1024 bytes are used.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size < 1024) size = 1024;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    while (true) {
        struct passwd record;
        struct passwd* result = nullptr;
        const int error = ::getpwuid_r(::getuid(), &record, buffer.data(), buffer.size(), &result);
        // ERANGE means the buffer was too small: it is doubled up to 1 MiB, after which the error
        // path below returns empty.
        if (error == ERANGE && buffer.size() < (std::size_t(1) << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // No entry, an error or a relative home field all give empty, the same rule as for $HOME.
        if (error != 0 || !result || !result->pw_dir || result->pw_dir[0] != '/') return std::string();
        return result->pw_dir;
    }
}

std::string userFolder(int index) {
    switch (index) {
    case 0: return withSlash(baseDirectory("XDG_STATE_HOME", ".local/state"));
    case 1: return withSlash(baseDirectory("XDG_DATA_HOME", ".local/share"));
    case 2: return withSlash(userDirectory("XDG_DOCUMENTS_DIR", "Documents"));
    case 3: return withSlash(userDirectory("XDG_DESKTOP_DIR", "Desktop"));
    default: return std::string();
    }
}

// On Linux /proc/self/exe is a link to the running program's file; readLink returns empty when it
// can't be read.
std::string executablePath() { return readLink("/proc/self/exe"); }

std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    // Unlike the XDG variables, TMPDIR is taken as it is, relative or not, with any trailing slash
    // kept.
    return folder && *folder ? folder : "/tmp";
}

}  // namespace Host
