#pragma once
// Files and folders through POSIX calls. Paths are UTF-8 bytes; a file is a descriptor
// (-1 for none). Reads and writes are unbuffered and restart after signals.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Host {

// Modes of openFile.
enum FileOpenMode { kOpenRead = 0, kOpenCreate = 1, kOpenAppend = 2 };

// kOpenRead: an existing file (not a folder), read only. kOpenCreate: read and write, created
// or emptied. kOpenAppend: read and write, created when missing, positioned at the end.
// Created files get 0600 when privateFile is set, else 0666 filtered by the umask.
// Returns the descriptor, or -1 with errno set. size, when given, receives the file's size as
// the open found it.
int openFile(const std::string& path, int mode, bool privateFile, std::int64_t* size = nullptr);
void closeFile(int fd);

// Reads until count bytes came or the file ends; the bytes read (short only at the end or on
// an error).
std::size_t readFile(int fd, void* buffer, std::size_t count);
// readFile at an absolute offset, leaving the file position alone; safe on one descriptor from
// several threads at once.
std::size_t readFileAt(int fd, void* buffer, std::size_t count, std::int64_t offset);
// Writes all count bytes unless an error stops it; the bytes written.
std::size_t writeFile(int fd, const void* buffer, std::size_t count);
// whence 0 start, 1 current, 2 end; the new position, or -1 (position unchanged) on an error.
std::int64_t seekFile(int fd, std::int64_t offset, int whence);
// The size of an open file, -1 on an error.
std::int64_t fileSize(int fd);
bool truncateFile(int fd, std::int64_t length);
// The permission bits of a path (for tests and checks); -1 when it can't be read.
int fileMode(const std::string& path);

bool pathExists(const std::string& path);
bool pathIsDirectory(const std::string& path);
bool removeFile(const std::string& path);
bool renamePath(const std::string& source, const std::string& destination);
// 0 on success, else the errno of mkdir (EEXIST when something already has the name).
int makeDirectory(const std::string& path, bool privateFolder);

struct DirectoryEntry {
    std::string name;
    bool isDirectory = false;  // symbolic links count as what they point at
    bool isLink = false;       // a symbolic link, whatever it points at
};
// Replaces entries with the folder's entries, "." and ".." left out; false when the folder
// can't be read.
bool listDirectory(const std::string& folder, std::vector<DirectoryEntry>& entries);

// The target of a symbolic link; empty on an error.
std::string readLink(const std::string& path);

// Forces the file's data and size to the disk (fsync); false on an error.
bool syncFile(int fd);
// Forces a folder's entries (files created, renamed or removed in it) to the disk.
bool syncDirectory(const std::string& path);

}  // namespace Host
