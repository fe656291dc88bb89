#include "host/HostLogOutput.h"

#include <cerrno>
#include <ctime>
#include <unistd.h>

HostLocalTime hostLocalTime() {
    HostLocalTime result;
    std::time_t now = std::time(nullptr);
    struct tm parts;
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &parts)) return result;
    result.year = parts.tm_year + 1900;
    result.month = parts.tm_mon + 1;
    result.day = parts.tm_mday;
    result.hour = parts.tm_hour;
    result.minute = parts.tm_min;
    result.second = parts.tm_sec;
    return result;
}

void hostWriteDebugOutput(const char* bytes, std::size_t size) {
    // Straight to the descriptor: one write per line keeps lines of different threads apart,
    // which stdio's stderr (unbuffered, written piecewise) does not promise.
    while (size > 0) {
        ssize_t written = ::write(STDERR_FILENO, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}
