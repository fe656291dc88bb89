#include "host/HostThread.h"

#include <pthread.h>

#include <cstring>

void hostSetCurrentThreadName(const char* name) {
    if (!name) return;
    std::size_t length = std::strlen(name);
    if (length > kHostThreadNameMax) {
        length = kHostThreadNameMax;
        // Back off to the start of a UTF-8 sequence so the cut name stays valid text.
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0u) == 0x80u) --length;
    }
    char buffer[kHostThreadNameMax + 1];
    std::memcpy(buffer, name, length);
    buffer[length] = '\0';
    pthread_setname_np(pthread_self(), buffer);
}

std::string hostCurrentThreadName() {
    char buffer[64] = {};
    if (pthread_getname_np(pthread_self(), buffer, sizeof buffer) != 0) return std::string();
    return std::string(buffer);
}
