#pragma once
// HTTP transfers over libcurl's multi interface, driven from the caller's thread: nothing runs
// behind the caller's back, every event comes out of pump().
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Host {

constexpr std::size_t kHttpReplyCap = 4u << 20;
constexpr std::size_t kHttpDownloadCap = 16u << 20;
// Body bytes that one pump takes in, all transfers together: a fast server spreads a large body
// over several frames instead of making one long one. Each transfer may still take one piece per
// pump, so none of them stalls.
constexpr std::size_t kHttpBodyBytesPerPump = 256u << 10;

struct HttpTransferRequest {
    bool post = false;
    std::string url;  // http or https only
    // Sent in this order; an empty value is sent as an empty header.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // POST only
    std::string userAgent;
    // No byte moved for this long fails the transfer; 0 or less: no limit.
    long idleTimeoutMs = 15000;
    // A body larger than this fails the transfer.
    std::size_t maxBodyBytes = kHttpReplyCap;
};

enum class HttpEventType { sending, receiving, complete, failed };

struct HttpEvent {
    std::uint64_t id = 0;
    HttpEventType type = HttpEventType::sending;
    long status = 0;      // complete and failed: the final response's status, 0 when none
    std::string headers;  // complete: the final response's raw header block, CRLF lines
    std::string body;     // complete: the whole body
    std::string error;    // failed: why
};

class HttpClient {
public:
    using LogFn = std::function<void(const std::string& line)>;
    using EventFn = std::function<void(HttpEvent& event)>;
    using ClockFn = std::function<std::int64_t()>;  // milliseconds, monotonic

    // log receives the connection lines; clock defaults to the steady clock.
    explicit HttpClient(LogFn log = {}, ClockFn clock = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Whether libcurl resolves host names without blocking the calling thread.
    static bool resolvesAsynchronously();

    // Starts a transfer; its events come from pump(). 0 when refused (a header name or value
    // with CR or LF, an empty header name, or libcurl refusing the handle).
    std::uint64_t start(const HttpTransferRequest& request);
    // Stops a transfer: no further event for it, even one already due. Unknown ids are ignored.
    void cancel(std::uint64_t id);
    // Moves every transfer on without waiting (at most kHttpBodyBytesPerPump of body bytes, the
    // rest in later pumps), then hands out the events due, in order.
    // onEvent may start and cancel transfers, and take the event's headers and body.
    void pump(const EventFn& onEvent);
    // Waits at most maxMs for network activity, not at all while body bytes wait to be taken
    // (tests and tools; the game pumps once a frame).
    void wait(int maxMs);
    std::size_t activeTransfers() const;
    // Body bytes taken in since the client was made (tests: what a pump took).
    std::uint64_t bodyBytesTaken() const;

    // Test hooks, for transfers started afterwards: "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT"
    // entries, and a CA file to trust instead of the system's bundle.
    void setConnectTo(std::vector<std::string> entries);
    void setCaFile(std::string path);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace Host
