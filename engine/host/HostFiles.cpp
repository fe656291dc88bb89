/*
 * Thin POSIX wrappers that turn paths and descriptors into the results HostFiles.h promises.
 * openFile maps the three modes to open flags and rejects folders. The read and write calls share
 * one loop that retries interrupted calls and splits huge counts, and the path helpers answer
 * through stat, lstat, readdir and readlink. Each descriptor opened here carries O_CLOEXEC, so it
 * is closed across exec. Nothing keeps state between calls; failures come back as -1, false, empty
 * strings or errno values.
 */
#include "host/HostFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <utility>

namespace Host {

int openFile(const std::string& path, int mode, bool privateFile, std::int64_t* size) {
    int flags;
    // An unknown mode fails before any open is tried, with errno EINVAL, as the -1-with-errno
    // contract asks.
    switch (mode) {
    case kOpenRead: flags = O_RDONLY; break;
    // kOpenCreate empties an existing file, while kOpenAppend keeps its content and only moves the
    // position afterwards.
    case kOpenCreate: flags = O_RDWR | O_CREAT | O_TRUNC; break;
    case kOpenAppend: flags = O_RDWR | O_CREAT; break;
    default: errno = EINVAL; return -1;
    }
    // These bits matter only when the file is created, and the umask still filters them; for
    // example, a umask of 022 turns 0666 into 0644.
    const mode_t permissions = privateFile ? 0600 : 0666;
    int fd;
    // Retried while a signal interrupts the open, so callers never see EINTR from here.
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, permissions);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    // A folder opens for reading here but is no file to read.
    struct stat info;
    // fstat on the opened descriptor rather than stat on the path, so the check and the size
    // describe the very object that was opened. A failed fstat is also reported as EISDIR.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    // The position is moved once; O_APPEND is not set, so a later seekFile can still write
    // anywhere in the file.
    if (mode == kOpenAppend && ::lseek(fd, 0, SEEK_END) < 0) {
        // Saved because close may overwrite errno; the caller sees the lseek error.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    // st_size as of the open; for kOpenCreate this is 0 after truncation.
    if (size) *size = std::int64_t(info.st_size);
    return fd;
}

void closeFile(int fd) {
    // -1 is ignored, so callers can close whatever they hold.
    if (fd >= 0) ::close(fd);
}

namespace {

// Calls io (read or write) until count bytes are done, the file ends or a real error comes;
// interrupted calls are retried. One call moves at most INT_MAX bytes.
template <typename Byte, typename Io>
std::size_t transferAll(Byte* p, std::size_t count, Io io) {
    std::size_t done = 0;
    while (done < count) {
        // Each call moves at most INT_MAX bytes; a 3 GiB count first moves 2147483647 bytes, then
        // the rest in a second call.
        const std::size_t chunk = count - done < std::size_t(INT_MAX) ? count - done : std::size_t(INT_MAX);
        const ssize_t n = io(p + done, chunk);
        if (n < 0) {
            // Interrupted before any byte moved: retried with the same chunk.
            if (errno == EINTR) continue;
            break;
        }
        // 0 is the end of the file for read; for write it also ends the loop instead of spinning.
        if (n == 0) break;
        // A short transfer just advances and loops, so partial reads and writes are completed.
        done += std::size_t(n);
    }
    return done;
}

}  // namespace

std::size_t readFile(int fd, void* buffer, std::size_t count) {
    return transferAll(static_cast<char*>(buffer), count,
                       [fd](char* at, std::size_t chunk) { return ::read(fd, at, chunk); });
}

std::size_t readFileAt(int fd, void* buffer, std::size_t count, std::int64_t offset) {
    char* const start = static_cast<char*>(buffer);
    return transferAll(start, count, [fd, start, offset](char* at, std::size_t chunk) {
        // The offset follows how far at has advanced: after 1000 bytes of a read at offset 5000,
        // the next pread starts at 6000. pread never moves the shared position.
        return ::pread(fd, at, chunk, off_t(offset + (at - start)));
    });
}

std::size_t writeFile(int fd, const void* buffer, std::size_t count) {
    return transferAll(static_cast<const char*>(buffer), count,
                       [fd](const char* at, std::size_t chunk) { return ::write(fd, at, chunk); });
}

std::int64_t seekFile(int fd, std::int64_t offset, int whence) {
    int how;
    switch (whence) {
    // The numeric whence values are mapped explicitly instead of assuming that SEEK_SET, SEEK_CUR
    // and SEEK_END equal 0, 1 and 2.
    case 0: how = SEEK_SET; break;
    case 1: how = SEEK_CUR; break;
    case 2: how = SEEK_END; break;
    default: errno = EINVAL; return -1;
    }
    const off_t result = ::lseek(fd, off_t(offset), how);
    // Every negative result becomes -1, and errno still tells why.
    return result < 0 ? -1 : std::int64_t(result);
}

std::int64_t fileSize(int fd) {
    struct stat info;
    if (::fstat(fd, &info) != 0) return -1;
    return std::int64_t(info.st_size);
}

bool truncateFile(int fd, std::int64_t length) {
    int result;
    do {
        result = ::ftruncate(fd, off_t(length));
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

int fileMode(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return -1;
    // Keeps the permission, setuid, setgid and sticky bits (07777) and drops the file-type bits.
    return int(info.st_mode & 07777);
}

bool pathExists(const std::string& path) {
    struct stat info;
    // stat follows symbolic links, so a dangling link counts as missing.
    return ::stat(path.c_str(), &info) == 0;
}

bool pathIsDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool renamePath(const std::string& source, const std::string& destination) {
    return ::rename(source.c_str(), destination.c_str()) == 0;
}

int makeDirectory(const std::string& path, bool privateFolder) {
    // errno is returned instead of a bool, so callers can tell EEXIST apart from other failures;
    // the umask filters both modes.
    return ::mkdir(path.c_str(), privateFolder ? 0700 : 0777) == 0 ? 0 : errno;
}

bool listDirectory(const std::string& folder, std::vector<DirectoryEntry>& entries) {
    entries.clear();
    // An empty folder lists the current directory; base stays empty, so the paths built below are
    // relative.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    std::string base = folder;
    // One trailing slash, so that base + name is the entry's path.
    if (!base.empty() && base.back() != '/') base += '/';
    while (true) {
        // readdir returns null both at the end and on an error, and only errno tells them apart,
        // so it is cleared before each call.
        errno = 0;
        const struct dirent* entry = ::readdir(dir);
        if (!entry) break;
        const char* name = entry->d_name;
        // Skips exactly "." and ".."; names such as ".hidden" or "..a" are kept.
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        DirectoryEntry item;
        item.name = name;
#ifdef _DIRENT_HAVE_D_TYPE
        const unsigned char type = entry->d_type;
#else
        const unsigned char type = DT_UNKNOWN;
#endif
        // A known directory needs no stat, and other known types stay false for both flags.
        if (type == DT_DIR) {
            item.isDirectory = true;
        } else if (type == DT_LNK || type == DT_UNKNOWN) {
            const std::string path = base + name;
            struct stat info;
            item.isLink = type == DT_LNK || (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode));
            item.isDirectory = pathIsDirectory(path);
        }
        entries.push_back(std::move(item));
    }
    const bool complete = errno == 0;
    ::closedir(dir);
    return complete;
}

std::string readLink(const std::string& path) {
    // readlink returns a byte count and adds no terminator, so the string is built from that
    // count.
    std::vector<char> buffer(4096);
    while (true) {
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0) return std::string();
        // A result that fills the whole buffer may be cut short, so only a smaller count is
        // accepted; 4096 bytes back means doubling to 8192 and trying again.
        if (std::size_t(n) < buffer.size()) return std::string(buffer.data(), std::size_t(n));
        // Gives up with an empty result once the buffer has reached 1 MiB.
        if (buffer.size() >= (std::size_t(1) << 20)) return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

bool syncFile(int fd) {
    // With -1, false is returned without calling fsync.
    if (fd < 0) return false;
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool syncDirectory(const std::string& path) {
    int fd;
    do {
        // O_DIRECTORY makes a path that is not a folder fail; an fsync on the folder's descriptor
        // makes its entries durable, for example after renamePath.
        fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    const bool synced = syncFile(fd);
    ::close(fd);
    return synced;
}

}  // namespace Host
