/*
 * Path, folder, file and system-information helpers over the host layer. Engine strings go to the
 * host as UTF-8, and host results come back through fromUtf8. Path text is normalised by one
 * separator-folding pass that can also lower-case. Machine identifiers go through the host with a
 * fixed application id, and any failure becomes a fixed error string.
 */
#include "core/OsHelpers.h"

#include <cerrno>
#include <cstdio>

#include "core/RealFile.h"
#include "host/HostFiles.h"
#include "host/HostFolders.h"
#include "host/HostInfo.h"
#include "host/HostMachineId.h"

namespace {

// The application id under which the machine identifier is derived; fixed for good, since the
// identifier must stay the same across versions.
const unsigned char kApplicationId[16] = {0x8f, 0x29, 0x4b, 0x71, 0xf1, 0x8a, 0x42, 0x68,
                                          0xb0, 0xfe, 0xd6, 0x15, 0x99, 0xe9, 0x27, 0x81};

bool isSeparator(LMH::Unit unit) { return unit == '\\' || unit == '/'; }

// Runs of '\' and '/' become one '/'; ASCII letters are lowered too when asked.
LMH::String foldSeparators(const LMH::String& path, bool lower) {
    const u32 n = path.length();
    LMH::String result;
    result.reserve(n);
    bool previousWasSeparator = false;
    for (u32 i = 0; i < n; ++i) {
        const LMH::Unit unit = path[i];
        const bool separator = isSeparator(unit);
        // Later separators of a run are dropped, so "a\\/b//c" becomes "a/b/c".
        if (separator && previousWasSeparator) continue;
        result += separator ? LMH::Unit('/') : lower ? LMH::toLowerAscii(unit) : unit;
        previousWasSeparator = separator;
    }
    return result;
}

LMH::String formatMachineId(const unsigned char id[16]) {
    char text[37];
    // Sixteen bytes make 32 hex digits in 8-4-4-4-12 groups plus four hyphens, 36 characters; the
    // 37th holds the terminator.
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", id[0],
                  id[1], id[2], id[3], id[4], id[5], id[6], id[7], id[8], id[9], id[10], id[11], id[12], id[13], id[14],
                  id[15]);
    return LMH::String("PC:{") + LMH::String(text) + "}";
}

const char kMachineIdError[] = "PC:{access_right_error}";

}  // namespace

LMH::String normalizeDiskPath(const LMH::String& path) { return foldSeparators(path, false); }

LMH::String normalizePath(const LMH::String& path) { return foldSeparators(path, true); }

LMH::String getDirectory(const LMH::String& path) {
    // ':' counts as a separator and the found character is excluded, so "a/b/c.txt" gives "a/b"
    // and "user:x.log" gives "user".
    const u32 last = path.findLastOf("\\/:");
    return last == LMH::String::npos ? LMH::String() : path.substr(0, last);
}

bool isDrivePath(const LMH::String& path) { return !path.isEmpty() && path[0] == '/'; }

LMH::String getModuleDirectory() {
    const std::string program = Host::executablePath();
    if (program.empty()) return LMH::String();
    // The folder part of the executable's path, with '/' appended.
    return getDirectory(normalizeDiskPath(LMH::String::fromUtf8(program))) + "/";
}

LMH::String resolveSpecialFolder(int index) { return LMH::String::fromUtf8(Host::userFolder(index)); }

LMH::String getSpecialFolder(int index) {
    const LMH::String folder = resolveSpecialFolder(index);
    // Only indices 0 and 1 ask for a private tree.
    if (!folder.isEmpty() && !isDirectory(folder)) createDirectoryTree(folder, index <= 1);
    return folder;
}

void createDirectoryTree(const LMH::String& path, bool privateTree) {
    // The trailing '/' lets the loop reach the last component, and folding removes a doubled one.
    // For "/home/u/data", "/home", "/home/u" and "/home/u/data" are tried in turn.
    const LMH::String full = normalizeDiskPath(path + "/");
    if (!isDrivePath(full)) return;
    // The search starts at 1 so the root '/' does not yield an empty folder name.
    for (u32 slash = full.find(LMH::Unit('/'), 1); slash != LMH::String::npos; slash = full.find(LMH::Unit('/'), slash + 1)) {
        const std::string folder = full.substr(0, slash).toUtf8();
        if (Host::pathExists(folder)) continue;
        const int error = Host::makeDirectory(folder, privateTree);
        // EEXIST means the folder appeared after the existence check, so the walk goes on; any
        // other error ends it.
        if (error != 0 && error != EEXIST) return;
    }
}

bool isDirectory(const LMH::String& path) { return Host::pathIsDirectory(path.toUtf8()); }

bool fileExists(const LMH::String& path) { return Host::pathExists(path.toUtf8()); }

void deleteFile(const LMH::String& path) { Host::removeFile(path.toUtf8()); }

bool renameFile(const LMH::String& source, const LMH::String& destination) {
    return Host::renamePath(source.toUtf8(), destination.toUtf8());
}

bool copyFile(const LMH::String& source, const LMH::String& destination, bool privateFile) {
    try {
        // The source is opened before the destination is deleted, so a source that cannot be
        // opened throws before the destination is touched.
        cRealFile from(source, 0);
        deleteFile(destination);
        cRealFile to(destination, 1, privateFile);
        unsigned char buffer[4096];
        u32 left = from.getSize();
        while (left > 0) {
            // A 10000-byte file is copied as 4096, 4096 and 1808 bytes.
            const u32 block = left < sizeof(buffer) ? left : u32(sizeof(buffer));
            // A short read or write (the source shrank, the disk is full) leaves a cut copy:
            // report it rather than pass it off as a copy.
            if (from.read(buffer, block) != block) return false;
            if (to.write(buffer, block) != block) return false;
            left -= block;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool listDirectory(const LMH::String& folder, std::vector<sDirectoryEntry>& entries) {
    entries.clear();
    std::vector<Host::DirectoryEntry> found;
    // entries is already cleared, so a failure leaves it empty.
    if (!Host::listDirectory(folder.toUtf8(), found)) return false;
    entries.reserve(found.size());
    for (const Host::DirectoryEntry& entry : found)
        entries.push_back(sDirectoryEntry{LMH::String::fromUtf8(entry.name), entry.isDirectory, entry.isLink});
    return true;
}

LMH::String getMachineId() {
    unsigned char id[16];
    // Failure gives the fixed error text, not an exception.
    if (!Host::appSpecificMachineId(kApplicationId, id)) return LMH::String(kMachineIdError);
    return formatMachineId(id);
}

LMH::String getMachineIdFromFile(const LMH::String& machineIdPath) {
    unsigned char id[16];
    if (!Host::appSpecificMachineIdFromFile(machineIdPath.toUtf8(), kApplicationId, id))
        return LMH::String(kMachineIdError);
    return formatMachineId(id);
}

LMH::String getOsVersionString() {
    Host::OsVersion version;
    Host::getOsVersion(version);
    const LMH::String numbers = LMH::String::format("%d.%d build %d ", version.major, version.minor, version.build);
    // trim removes the trailing space left when the system text is empty.
    return (numbers + LMH::String::fromUtf8(version.text)).trim();
}
