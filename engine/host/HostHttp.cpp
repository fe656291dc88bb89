/*
 * Runs HTTP and HTTPS requests through one libcurl multi handle, driven by calls to pump. start
 * sets up an easy handle and a Transfer record under an id that keeps increasing. libcurl's
 * callbacks then fill that record, queue the sending and receiving events and log connection
 * steps. pump performs due work, turns each finished transfer into a complete or failed event and
 * hands the queued events to the caller. A per-pump body budget pauses transfers that would exceed
 * it, and resumePaused restarts them in rotating order; cancel and the finished set keep a
 * cancelled transfer silent.
 */
#include "host/HostHttp.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <strings.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <mutex>
#include <set>

namespace Host {

namespace {

// The status line and all header lines of one response may total 64 KiB; more fails the transfer.
constexpr std::size_t kHeaderBlockCap = 64u << 10;
// Limits only connecting; a transfer that stalls after that is ended by its idleTimeoutMs.
constexpr long kConnectTimeoutMs = 10000;
constexpr long kMaxRedirects = 5;

bool hasLineBreak(const std::string& text) {
    // A CR or LF inside a URL, user agent or header would split it into extra request lines, so
    // start refuses such requests.
    return text.find_first_of("\r\n") != std::string::npos;
}

bool hasHeader(const HttpTransferRequest& request, const char* name) {
    for (const auto& header : request.headers) {
        if (strcasecmp(header.first.c_str(), name) == 0) {
            return true;
        }
    }
    return false;
}

bool startsWithHttps(const std::string& url) {
    return url.size() >= 8 && strncasecmp(url.c_str(), "https://", 8) == 0;
}

std::int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

struct Transfer {
    // The callbacks reach the client through this pointer; the destructor releases every transfer
    // before curl_multi_cleanup.
    HttpClient::Impl* owner = nullptr;
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_slist* connectTo = nullptr;
    std::string host;
    std::string rawHeaders;
    std::string body;
    std::size_t maxBody = 0;
    long idleMs = 0;
    std::int64_t lastMoveMs = 0;
    // -1, so the first progress call, even with 0 bytes moved, counts as movement and restarts the
    // idle clock.
    curl_off_t lastMoved = -1;
    // Together with sentReceiving, lets each of those events fire at most once per transfer,
    // across redirects too.
    bool sentSending = false;
    bool sentReceiving = false;
    // Set by onOpenSocket and consumed by the next onRequestReady, so the connected line is logged
    // only for a new connection, not a reused one.
    bool openedSocket = false;
    // Why a cap cut the transfer off; empty while none has.
    std::string overCap;
    bool timedOut = false;
    // Held back at the pump's body budget; taken up again at the next pump.
    bool paused = false;
    // The first chunk a transfer gets in a pump passes the budget check whatever the total.
    bool tookThisPump = false;
};

struct HttpClient::Impl {
    HttpClient::LogFn log;
    HttpClient::ClockFn clock;
    CURLM* multi = nullptr;
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
    // Finished transfers whose final event is queued but not handed out yet.
    std::set<std::uint64_t> finished;
    std::vector<HttpEvent> queue;
    // Lines for CURLOPT_CONNECT_TO, applied to transfers started after setConnectTo.
    std::vector<std::string> connectToEntries;
    std::string caFile;
    // Body bytes accepted since the last resumePaused, compared against kHttpBodyBytesPerPump.
    std::size_t bodyTakenThisPump = 0;
    std::uint64_t bodyTakenTotal = 0;
    // The paused transfer resumed first at the last pump: the next pump starts after it.
    std::uint64_t resumedFirst = 0;

    void writeLog(const std::string& line) const {
        if (log) {
            log(line);
        }
    }

    // Whether perform has anything to do: a socket ready, a timer of libcurl's due or a transfer
    // past its idle time-out.
    bool hasWorkDue() const;
    // A new pump's body budget: the transfers held back take up again, in turns.
    void resumePaused();

    // Only id and type are set: sending and receiving events carry no status, headers or body.
    void queueEvent(std::uint64_t id, HttpEventType type) {
        HttpEvent event;
        event.id = id;
        event.type = type;
        queue.push_back(std::move(event));
    }

    void release(Transfer& transfer) {
        curl_multi_remove_handle(multi, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        curl_slist_free_all(transfer.headerList);
        curl_slist_free_all(transfer.connectTo);
        transfer.easy = nullptr;
    }
};

namespace {

void markMoved(Transfer& transfer) {
    // Any header or body byte counts as activity for the idle time-out.
    transfer.lastMoveMs = transfer.owner->clock();
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    markMoved(transfer);
    // Every status line starts a new response: only the final one's block is kept.
    if (bytes >= 5 && std::string(data, 5) == "HTTP/") {
        transfer.rawHeaders.clear();
        if (!transfer.sentReceiving) {
            transfer.sentReceiving = true;
            transfer.owner->queueEvent(transfer.id, HttpEventType::receiving);
        }
    }
    if (transfer.rawHeaders.size() + bytes > kHeaderBlockCap) {
        transfer.overCap = "header block over " + std::to_string(kHeaderBlockCap) + " bytes";
        // Returning fewer bytes than were given makes libcurl abort; overCap then turns the abort
        // into a failed event with this text.
        return 0;
    }
    transfer.rawHeaders.append(data, bytes);
    return bytes;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    HttpClient::Impl& impl = *transfer.owner;
    const std::size_t bytes = size * count;
    markMoved(transfer);
    // Checked before the budget, so a reply over the cap fails even where it would also have been
    // paused.
    if (transfer.body.size() + bytes > transfer.maxBody) {
        transfer.overCap = "reply over " + std::to_string(transfer.maxBody) + " bytes";
        return 0;
    }
    // Every transfer takes at least one chunk per pump; a later chunk that would pass the budget
    // pauses it, and libcurl keeps the refused bytes until it is resumed.
    if (transfer.tookThisPump && impl.bodyTakenThisPump + bytes > kHttpBodyBytesPerPump) {
        transfer.paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    if (transfer.body.empty()) {
        // One allocation for a body of known length instead of copies while it grows.
        curl_off_t length = -1;
        // Only a positive length within maxBody is reserved, so a declared length above the cap
        // reserves nothing.
        if (curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
            length > 0 && static_cast<std::uint64_t>(length) <= transfer.maxBody) {
            transfer.body.reserve(static_cast<std::size_t>(length));
        }
    }
    transfer.body.append(data, bytes);
    transfer.tookThisPump = true;
    impl.bodyTakenThisPump += bytes;
    impl.bodyTakenTotal += bytes;
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto& transfer = *static_cast<Transfer*>(user);
    // Upload and download together, so movement in either direction restarts the idle clock.
    const curl_off_t moved = downloaded + uploaded;
    const std::int64_t now = transfer.owner->clock();
    if (moved != transfer.lastMoved) {
        transfer.lastMoved = moved;
        transfer.lastMoveMs = now;
        return 0;
    }
    // A non-zero return aborts the transfer, and timedOut makes pump report the idle message
    // instead of libcurl's text; idleMs 0 turns the check off.
    if (transfer.idleMs > 0 && now - transfer.lastMoveMs >= transfer.idleMs) {
        transfer.timedOut = true;
        return 1;
    }
    return 0;
}

int onRequestReady(void* user, char* remoteIp, char*, int, int) {
    auto& transfer = *static_cast<Transfer*>(user);
    if (transfer.openedSocket) {
        transfer.openedSocket = false;
        const std::string ip = remoteIp ? remoteIp : "";
        // Only addresses without ':' are logged, as onOpenSocket also logs only AF_INET.
        if (!ip.empty() && ip.find(':') == std::string::npos) {
            transfer.owner->writeLog("Connected to server " + ip);
        }
    }
    if (!transfer.sentSending) {
        transfer.sentSending = true;
        transfer.owner->queueEvent(transfer.id, HttpEventType::sending);
    }
    return CURL_PREREQFUNC_OK;
}

curl_socket_t onOpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
    auto& transfer = *static_cast<Transfer*>(user);
    // A socket is opened only once the name has been resolved, so resolution is logged here.
    transfer.owner->writeLog("Name for " + transfer.host + " are resolved");
    if (address->family == AF_INET) {
        char text[INET_ADDRSTRLEN] = {};
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(&address->addr);
        if (inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text)) {
            transfer.owner->writeLog(std::string("Connecting to server ") + text);
        }
    }
    transfer.openedSocket = true;
    return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// Connections outlive the transfer that opened them (the connection cache): this gets the client.
int onCloseSocket(void* user, curl_socket_t socket) {
    // The user data is the Impl, not a Transfer, because a cached connection can close after its
    // transfer is gone.
    const auto& impl = *static_cast<HttpClient::Impl*>(user);
    impl.writeLog("Closing connection...");
    const int result = close(socket);
    impl.writeLog("Connection closed");
    return result;
}

std::string hostOf(const std::string& url) {
    std::string host;
    // Empty when libcurl can't parse the URL or it has no host; used only in log lines.
    CURLU* parsed = curl_url();
    char* part = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        host = part;
        curl_free(part);
    }
    curl_url_cleanup(parsed);
    return host;
}

}  // namespace

HttpClient::HttpClient(LogFn log, ClockFn clock) : impl_(std::make_unique<Impl>()) {
    static std::once_flag once;
    // curl_global_init must run once before other libcurl use; call_once holds for clients made on
    // different threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    impl_->log = std::move(log);
    // Without a clock given, steady_clock milliseconds drive the idle time-outs.
    impl_->clock = clock ? std::move(clock) : ClockFn(steadyMs);
    // May be null, and then start refuses every request.
    impl_->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    for (auto& entry : impl_->transfers) {
        impl_->release(*entry.second);
    }
    impl_->transfers.clear();
    // Closes the cached connections, which still log through impl_.
    curl_multi_cleanup(impl_->multi);
}

bool HttpClient::resolvesAsynchronously() {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return info && (info->features & CURL_VERSION_ASYNCHDNS) != 0;
}

std::uint64_t HttpClient::start(const HttpTransferRequest& request) {
    // 0 is never a transfer's id (nextId starts at 1), so it means refused.
    if (!impl_->multi || hasLineBreak(request.url) || hasLineBreak(request.userAgent)) {
        return 0;
    }
    for (const auto& header : request.headers) {
        if (header.first.empty() || hasLineBreak(header.first) || hasLineBreak(header.second) ||
            header.first.find(':') != std::string::npos) {
            return 0;
        }
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->owner = impl_.get();
    // The id is used up even when the setup below fails.
    transfer->id = impl_->nextId++;
    transfer->maxBody = request.maxBodyBytes;
    transfer->idleMs = request.idleTimeoutMs;
    transfer->lastMoveMs = impl_->clock();
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
        return 0;
    }
    CURL* easy = transfer->easy;
    transfer->host = hostOf(request.url);

    // Headers exactly as given; libcurl's own Accept, Content-Type and Expect are suppressed.
    curl_slist* list = nullptr;
    for (const auto& header : request.headers) {
        const std::string line =
            header.second.empty() ? header.first + ";" : header.first + ": " + header.second;
        list = curl_slist_append(list, line.c_str());
    }
    if (!hasHeader(request, "Accept")) {
        list = curl_slist_append(list, "Accept:");
    }
    if (!hasHeader(request, "Content-Type")) {
        list = curl_slist_append(list, "Content-Type:");
    }
    if (!hasHeader(request, "Pragma")) {
        list = curl_slist_append(list, "Pragma: no-cache");
    }
    // Always removes Expect: 100-continue, so POST bodies go out without waiting for the server's
    // interim reply.
    list = curl_slist_append(list, "Expect:");
    transfer->headerList = list;

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // An https transfer is never downgraded by a redirect.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, startsWithHttps(request.url) ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // HTTP/2 would lower-case the header names, which callers compare case-sensitively.
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // Both the peer's certificate and its host name are checked; caFile, when set, replaces
    // libcurl's default CA bundle.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!impl_->caFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, impl_->caFile.c_str());
    }
    for (const auto& entry : impl_->connectToEntries) {
        transfer->connectTo = curl_slist_append(transfer->connectTo, entry.c_str());
    }
    if (transfer->connectTo) {
        curl_easy_setopt(easy, CURLOPT_CONNECT_TO, transfer->connectTo);
    }
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
    // A transfer removed while its name is still being looked up leaves the resolver thread to
    // finish alone, instead of waiting for it on the calling (main) thread.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    if (!request.userAgent.empty()) {
        curl_easy_setopt(easy, CURLOPT_USERAGENT, request.userAgent.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    if (request.post) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        // COPYPOSTFIELDS copies the body, so request.body need not outlive start; the size set
        // first lets bodies containing zero bytes go out whole.
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.data());
    }
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, onRequestReady);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, onOpenSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, onCloseSocket);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, impl_.get());
    // Lets pump find the Transfer from a finished easy handle.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

    // On failure the Transfer is freed with its unique_ptr, and the handle and lists here by hand.
    if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        curl_slist_free_all(transfer->headerList);
        curl_slist_free_all(transfer->connectTo);
        return 0;
    }
    impl_->writeLog("Resolving name for " + transfer->host);
    const std::uint64_t id = transfer->id;
    impl_->transfers.emplace(id, std::move(transfer));
    // Connecting starts now rather than at the next pump: a frame sooner. Its events wait for pump.
    int running = 0;
    // Callbacks may run during this call and queue events; pump delivers them.
    curl_multi_perform(impl_->multi, &running);
    return id;
}

void HttpClient::cancel(std::uint64_t id) {
    // Erased first, so a transfer that has already finished but whose final event is still queued
    // stays silent too.
    impl_->finished.erase(id);
    const auto found = impl_->transfers.find(id);
    if (found == impl_->transfers.end()) {
        return;
    }
    impl_->release(*found->second);
    // Queued sending or receiving events for this id are then skipped, as it is in neither
    // transfers nor finished.
    impl_->transfers.erase(found);
}

bool HttpClient::Impl::hasWorkDue() const {
    if (transfers.empty()) {
        return false;
    }
    // A transfer idle for its time-out ends in the progress callback, which perform calls.
    const std::int64_t now = clock();
    for (const auto& entry : transfers) {
        const Transfer& transfer = *entry.second;
        // Checked here because perform is skipped when nothing is due; this lets perform run so
        // that onProgress can end the idle transfer.
        if (transfer.idleMs > 0 && now - transfer.lastMoveMs >= transfer.idleMs) {
            return true;
        }
    }
    long timeoutMs = -1;
    curl_multi_timeout(multi, &timeoutMs);
    // 0 means one of libcurl's timers has expired; -1 means none is set.
    if (timeoutMs == 0) {
        return true;
    }
    // One poll over every socket instead of a look at each transfer's in perform.
    int ready = 0;
    // A wait with no time-out returns at once; an error also counts as due, so that perform runs.
    return curl_multi_wait(multi, nullptr, 0, 0, &ready) != CURLM_OK || ready > 0;
}

void HttpClient::Impl::resumePaused() {
    // A new pump's allowance: the budget and every tookThisPump start again.
    bodyTakenThisPump = 0;
    for (auto& entry : transfers) {
        entry.second->tookThisPump = false;
    }
    if (transfers.empty()) {
        return;
    }
    // Starting after the one that went first last time, so that no transfer always comes last.
    auto start = transfers.upper_bound(resumedFirst);
    if (start == transfers.end()) {
        start = transfers.begin();
    }
    bool first = true;
    auto it = start;
    do {
        Transfer& transfer = *it->second;
        if (transfer.paused) {
            if (first) {
                resumedFirst = transfer.id;
                first = false;
            }
            transfer.paused = false;
            // Hands the held bytes to onBody at once, which may hold them back again.
            curl_easy_pause(transfer.easy, CURLPAUSE_CONT);
        }
        if (++it == transfers.end()) {
            it = transfers.begin();
        }
    } while (it != start);
}

void HttpClient::pump(const EventFn& onEvent) {
    Impl& impl = *impl_;
    impl.resumePaused();
    // perform is skipped when no socket, timer or idle time-out needs it.
    if (impl.hasWorkDue()) {
        int running = 0;
        curl_multi_perform(impl.multi, &running);
    }
    int left = 0;
    // Also collects the transfers that finished during start's perform.
    while (CURLMsg* message = curl_multi_info_read(impl.multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* done = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&done));
        const CURLcode result = message->data.result;
        HttpEvent event;
        event.id = done->id;
        // The status is whatever libcurl recorded, 0 when no response arrived, for both outcomes.
        curl_easy_getinfo(done->easy, CURLINFO_RESPONSE_CODE, &event.status);
        // A cut-off at a cap shows as a libcurl write error, so overCap is checked first and its
        // own text wins.
        if (result == CURLE_OK && done->overCap.empty()) {
            event.type = HttpEventType::complete;
            event.headers = std::move(done->rawHeaders);
            event.body = std::move(done->body);
        } else {
            event.type = HttpEventType::failed;
            if (!done->overCap.empty()) {
                event.error = done->overCap;
            } else if (done->timedOut) {
                event.error = "no data for " + std::to_string(done->idleMs) + " ms";
            } else {
                event.error = curl_easy_strerror(result);
            }
        }
        const std::uint64_t id = event.id;
        // The id is kept in a local because erasing from transfers destroys the Transfer that done
        // points to.
        impl.release(*done);
        impl.finished.insert(id);
        impl.queue.push_back(std::move(event));
        impl.transfers.erase(id);
    }

    std::vector<HttpEvent> due;
    // Swapped out, so that events queued by handlers starting or cancelling transfers don't touch
    // this loop; they wait for the next pump.
    due.swap(impl.queue);
    for (HttpEvent& event : due) {
        // A transfer cancelled meanwhile, even by an earlier event's handler, reports nothing.
        if (event.type == HttpEventType::complete || event.type == HttpEventType::failed) {
            if (impl.finished.erase(event.id) == 0) {
                continue;
            }
        } else if (impl.transfers.count(event.id) == 0 && impl.finished.count(event.id) == 0) {
            continue;
        }
        if (onEvent) {
            onEvent(event);
        }
    }
}

void HttpClient::wait(int maxMs) {
    for (const auto& entry : impl_->transfers) {
        if (entry.second->paused) {
            return;  // its bytes are there already: the next pump takes them
        }
    }
    // Blocks up to maxMs until a socket of some transfer is ready or libcurl's next timer is due;
    // with no transfers it waits the full maxMs.
    curl_multi_poll(impl_->multi, nullptr, 0, maxMs, nullptr);
}

std::size_t HttpClient::activeTransfers() const {
    // Counts transfers neither finished nor cancelled; a finished one leaves the map in the pump
    // that collects it.
    return impl_->transfers.size();
}

std::uint64_t HttpClient::bodyBytesTaken() const {
    return impl_->bodyTakenTotal;
}

void HttpClient::setConnectTo(std::vector<std::string> entries) {
    // Only transfers started after this call use the new entries.
    impl_->connectToEntries = std::move(entries);
}

void HttpClient::setCaFile(std::string path) {
    // An empty path gives later transfers libcurl's default CA bundle again.
    impl_->caFile = std::move(path);
}

}  // namespace Host
