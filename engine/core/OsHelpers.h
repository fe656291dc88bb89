#pragma once
// File-system and system helpers for the file manager and the device information. Paths are
// engine strings with '/' separators; they reach the operating system as UTF-8.
#include <vector>

#include "core/String.h"

// Index keys: every run of '\' and '/' becomes one '/', then the whole name is lower-cased.
LMH::String normalizePath(const LMH::String& path);
// Disk paths: separators folded like normalizePath, case kept (the file system has case).
LMH::String normalizeDiskPath(const LMH::String& path);
// The text before the last '\', '/' or ':'; empty when there is none.
LMH::String getDirectory(const LMH::String& path);
// An absolute disk path: on this platform one that begins with '/'.
bool isDrivePath(const LMH::String& path);
// The folder of the running program, separators folded, case kept, ending with '/' (empty
// when the system can't tell).
LMH::String getModuleDirectory();
// 0 all-users application data, 1 application data, 2 documents, 3 desktop; each ends with '/'.
// Empty for another index, or when the user has no home folder and no XDG variable names one.
LMH::String resolveSpecialFolder(int index);
// The same folder, created when missing: the application-data folders (0, 1) private to the
// user (0700), documents and desktop with the usual modes.
LMH::String getSpecialFolder(int index);
// Creates every missing folder of an absolute path; stops silently at the first one that can't
// be created. privateTree: new folders get mode 0700, else 0777 filtered by the umask.
void createDirectoryTree(const LMH::String& path, bool privateTree = false);
bool isDirectory(const LMH::String& path);
bool fileExists(const LMH::String& path);
void deleteFile(const LMH::String& path);
// Renames within one file system; false when that is not possible.
bool renameFile(const LMH::String& source, const LMH::String& destination);
// Opens the source, deletes the destination, copies in 4096-byte blocks; false on any failure
// (a missing source leaves the destination alone).
bool copyFile(const LMH::String& source, const LMH::String& destination, bool privateFile = false);

struct sDirectoryEntry {
    LMH::String name;  // as on disk, case kept
    bool isDirectory;  // also a symbolic link to a folder
    bool isLink = false;
};
// Replaces entries with those of one folder, "." and ".." excluded, in no particular order;
// false when the folder can't be read.
bool listDirectory(const LMH::String& folder, std::vector<sDirectoryEntry>& entries);

// "PC:{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}": an identifier of this machine for this game,
// derived from the system's machine id so that the private id itself never leaves the machine;
// "PC:{access_right_error}" when no machine id can be read.
LMH::String getMachineId();
// The same identifier derived from a given machine-id file instead of the system's (tests).
LMH::String getMachineIdFromFile(const LMH::String& machineIdPath);
// "%d.%d build %d %s" of the running system, trimmed.
LMH::String getOsVersionString();
