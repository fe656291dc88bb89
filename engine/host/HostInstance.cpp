#include "host/HostInstance.h"

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace Host {

namespace {

constexpr char kRaise[] = "raise";
constexpr std::size_t kRaiseBytes = sizeof kRaise - 1;
// Connections that have not sent anything yet are kept at most this long in number.
constexpr std::size_t kMaxWaitingClients = 8;

struct SocketAddress {
    sockaddr_un un{};
    socklen_t length = 0;
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&un); }
};

// An abstract name: a leading zero byte, then the name without terminator.
bool abstractAddress(const std::string& name, SocketAddress& out) {
    if (name.empty() || name.size() + 1 > sizeof out.un.sun_path) return false;
    out.un.sun_family = AF_UNIX;
    out.un.sun_path[0] = '\0';
    std::memcpy(out.un.sun_path + 1, name.data(), name.size());
    out.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return true;
}

bool pathAddress(const std::string& path, SocketAddress& out) {
    if (path.empty() || path.size() + 1 > sizeof out.un.sun_path) return false;
    out.un.sun_family = AF_UNIX;
    std::memcpy(out.un.sun_path, path.c_str(), path.size() + 1);
    out.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return true;
}

void closeFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// A listening socket on the address, never blocking; -1 with errno when it can't be bound.
int listenOn(const SocketAddress& address) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    if (bind(fd, address.get(), address.length) != 0 || listen(fd, 16) != 0) {
        const int error = errno;
        closeFd(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// A connection to whoever listens on the address; waits at most two seconds for a holder that
// is too busy to take it. -1 with errno on failure.
int connectTo(const SocketAddress& address) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    timeval timeout{};
    timeout.tv_sec = 2;
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (connect(fd, address.get(), address.length) != 0) {
        const int error = errno;
        closeFd(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// What the early stop handler lets go of, per InstanceLocks object. Written on the main thread
// with the stop signals blocked, read only by the handler.
struct StopSlot {
    volatile sig_atomic_t used;
    volatile sig_atomic_t globalFd;
    volatile sig_atomic_t localFd;
    volatile sig_atomic_t hasPath;
    char path[sizeof(sockaddr_un::sun_path)];
};
constexpr int kStopSlots = 4;
StopSlot g_stopSlots[kStopSlots];

// SIGHUP: the terminal the game was started from went away.
const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Holds the stop signals back for its lifetime; one that comes meanwhile is delivered after.
class StopSignalsHeld {
public:
    StopSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : kStopSignals) sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &m_previous);
    }
    ~StopSignalsHeld() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    sigset_t m_previous;
};

void onEarlyStop(int signal) {
    for (StopSlot& slot : g_stopSlots) {
        if (!slot.used) continue;
        if (slot.globalFd >= 0) close(slot.globalFd);
        if (slot.localFd >= 0) close(slot.localFd);
        if (slot.hasPath) unlink(slot.path);
    }
    _exit(128 + signal);
}

// A free slot, marked used; -1 when all are taken (the locks are then only released normally).
int takeStopSlot() {
    for (int i = 0; i < kStopSlots; ++i) {
        if (g_stopSlots[i].used) continue;
        g_stopSlots[i].globalFd = -1;
        g_stopSlots[i].localFd = -1;
        g_stopSlots[i].hasPath = 0;
        g_stopSlots[i].used = 1;
        return i;
    }
    return -1;
}

// The slot of an object, taken on first use; null when none is free.
StopSlot* stopSlotOf(int& index) {
    if (index < 0) index = takeStopSlot();
    return index >= 0 ? &g_stopSlots[index] : nullptr;
}

}  // namespace

void catchEarlyStopSignals() {
    struct sigaction action {};
    action.sa_handler = &onEarlyStop;
    sigemptyset(&action.sa_mask);
    for (int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
    for (int signal : kStopSignals) {
        // One the starter ignores (nohup) stays ignored.
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

void restoreDefaultStopSignals() {
    for (int signal : kStopSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == &onEarlyStop) {
            struct sigaction defaults {};
            defaults.sa_handler = SIG_DFL;
            sigemptyset(&defaults.sa_mask);
            sigaction(signal, &defaults, nullptr);
        }
    }
}

bool readPeerUid(int socketFd, uid_t& uid) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    uid = credentials.uid;
    return true;
}

GlobalLockResult InstanceLocks::lockGlobal(const std::string& name) {
    if (m_globalFd >= 0) return GlobalLockResult::Held;
    SocketAddress address;
    if (!abstractAddress(name, address)) return GlobalLockResult::Failed;
    int error = 0;
    {
        StopSignalsHeld held;
        m_globalFd = listenOn(address);
        error = errno;
        if (m_globalFd >= 0) {
            if (StopSlot* slot = stopSlotOf(m_stopSlot)) slot->globalFd = m_globalFd;
            return GlobalLockResult::Held;
        }
    }
    if (error != EADDRINUSE) return GlobalLockResult::Failed;

    // The name is taken: ask the holder who it is.
    int fd = connectTo(address);
    if (fd < 0) return GlobalLockResult::Failed;
    uid_t holder = 0;
    const bool known = m_peerUid(fd, holder);
    closeFd(fd);
    if (!known) return GlobalLockResult::Failed;
    return holder == geteuid() ? GlobalLockResult::HeldBySameUser : GlobalLockResult::HeldByOtherUser;
}

bool InstanceLocks::checkLocal(const std::string& name) {
    if (m_localFd >= 0) return false;
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    const bool inFolder = runtimeDir && runtimeDir[0] == '/';
    SocketAddress address;
    std::string path;
    if (inFolder) {
        path = std::string(runtimeDir) + "/" + name;
        if (!pathAddress(path, address)) return false;
    } else {
        // Without a private folder the name carries the user id, so users don't meet.
        if (!abstractAddress("Local\\" + std::to_string(geteuid()) + "\\" + name, address)) return false;
    }

    for (int attempt = 0; attempt < 2; ++attempt) {
        int error = 0;
        {
            StopSignalsHeld held;
            m_localFd = listenOn(address);
            error = errno;
            if (m_localFd >= 0) {
                m_localPath = path;
                if (StopSlot* slot = stopSlotOf(m_stopSlot)) {
                    slot->localFd = m_localFd;
                    std::memcpy(slot->path, path.c_str(), path.size() + 1);  // fits: it made an address
                    slot->hasPath = path.empty() ? 0 : 1;
                }
                return false;
            }
        }
        if (error != EADDRINUSE) return false;

        int fd = connectTo(address);
        if (fd >= 0) {
            send(fd, kRaise, kRaiseBytes, MSG_NOSIGNAL);
            closeFd(fd);
            return true;
        }
        const bool refused = errno == ECONNREFUSED;
        // A socket file nobody listens on is what a killed copy leaves; take its place once.
        struct stat info {};
        if (refused && inFolder && attempt == 0 && lstat(path.c_str(), &info) == 0 &&
            S_ISSOCK(info.st_mode)) {
            unlink(path.c_str());
            continue;
        }
        // Someone has the name but can't be reached: count it as running.
        return !refused || !inFolder;
    }
    return false;
}

bool InstanceLocks::pollRaise() {
    if (m_globalFd >= 0) {
        // Connections there only asked who holds the name; the answer was in the connection.
        for (int fd; (fd = accept4(m_globalFd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) close(fd);
    }
    if (m_localFd >= 0) {
        for (int fd; (fd = accept4(m_localFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;)
            m_clients.push_back(fd);
    }
    bool raise = false;
    for (std::size_t i = 0; i < m_clients.size();) {
        char buffer[16];
        const ssize_t n = recv(m_clients[i], buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            ++i;  // connected, message not there yet
            continue;
        }
        if (n >= static_cast<ssize_t>(kRaiseBytes) && std::memcmp(buffer, kRaise, kRaiseBytes) == 0) raise = true;
        close(m_clients[i]);
        m_clients.erase(m_clients.begin() + static_cast<std::ptrdiff_t>(i));
    }
    while (m_clients.size() > kMaxWaitingClients) {
        close(m_clients.front());
        m_clients.erase(m_clients.begin());
    }
    return raise;
}

void InstanceLocks::release() {
    StopSignalsHeld held;
    if (m_stopSlot >= 0) {
        g_stopSlots[m_stopSlot].used = 0;
        m_stopSlot = -1;
    }
    closeFd(m_globalFd);
    for (int fd : m_clients) close(fd);
    m_clients.clear();
    if (m_localFd >= 0) {
        closeFd(m_localFd);
        if (!m_localPath.empty()) unlink(m_localPath.c_str());
    }
    m_localPath.clear();
}

}  // namespace Host
