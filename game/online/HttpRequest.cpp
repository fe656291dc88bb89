/*
 * Runs HTTP requests over the connection session and gives them a life cycle tied to the frame
 * event. Each cHttpRequest joins a set of live requests when built and leaves it when destroyed.
 * The session's transfer reports are turned into frame-event steps, and each step sets state and
 * notifies listeners on the main thread. Deletion is deferred to the frame event too, so a request
 * can be released from inside its own listener. The header parser and the time-out and address
 * helpers shape what goes to the transfer and what is logged.
 */
#include "online/HttpRequest.h"

#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "core/LogHook.h"
#include "online/FrameEvent.h"
#include "online/HttpSession.h"
#include "online/OnlineFiles.h"

namespace online {

namespace {

// Sent as the user agent of every transfer.
const char kUserAgent[] = "LM5-Simple-http";

// A function-local static, built on first use.
std::set<HttpRequest*>& liveRequests() {
    static std::set<HttpRequest*> live;
    return live;
}

void logFailure(const std::string& address, const std::string& reason) {
    Debug::logLine("http", LEVEL_WARNING, LMH::String::fromUtf8("HTTP request to " + address + " failed: " + reason));
}

// Covers space and every control byte. The unsigned cast keeps UTF-8 bytes of 128 and above from
// counting as blanks.
bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) < 33; }

std::string trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlankOrControl(text[begin])) ++begin;
    while (end > begin && isBlankOrControl(text[end - 1])) --end;
    // "\t Name \r" gives "Name"; an all-blank string gives "".
    return text.substr(begin, end - begin);
}

}  // namespace

// ---- HttpRequest ----

HttpRequest::~HttpRequest() {
    // A request deleted before its deferred deletion ran must not be deleted again.
    if (m_deletePending) {
        // Without this, a pending deleteDeferred subscription would call into a freed request.
        if (cEvent* event = frameEvent()) {
            event->remove(new MethodDelegate0<HttpRequest, void>(this, &HttpRequest::deleteDeferred));
        }
    }
}

void HttpRequest::deleteDeferred() {
    if (cEvent* event = frameEvent()) {
        event->remove(new MethodDelegate0<HttpRequest, void>(this, &HttpRequest::deleteDeferred));
    }
    // The flag is cleared before delete so the destructor doesn't try to remove the subscription
    // again.
    m_deletePending = false;
    delete this;
}

void deferDeleteHttpRequest(HttpRequest* request) {
    if (!request || request->m_deletePending) return;
    cEvent* event = frameEvent();
    // With no frame event there is no later frame, so the request is deleted at once.
    if (!event) {
        delete request;
        return;
    }
    // The flag makes a second call subscribe nothing, so each request is deleted once.
    request->m_deletePending = true;
    event->subscribe(new MethodDelegate0<HttpRequest, void>(request, &HttpRequest::deleteDeferred));
}

// Each delete erases its request from the set through the destructor, so the loop always takes the
// new first element until the set is empty.
void deleteAllHttpRequests() {
    auto& live = liveRequests();
    while (!live.empty()) delete *live.begin();
}

std::size_t liveHttpRequestCount() { return liveRequests().size(); }

bool isLiveHttpRequest(const HttpRequest* request) {
    // The set holds non-const pointers, so the lookup key needs the cast.
    return liveRequests().count(const_cast<HttpRequest*>(request)) != 0;
}

void abandonHttpRequest(HttpRequest* request, HttpRequest::Listener* listener) {
    // The listener is wrapped so it is deleted even when the request is already gone.
    std::unique_ptr<HttpRequest::Listener> key(listener);
    if (!isLiveHttpRequest(request)) return;
    request->listeners.remove(key.release());
    deferDeleteHttpRequest(request);
}

HttpRequest* createHttpRequest(const LMH::String& url) { return new cHttpRequest(url, Host::kHttpReplyCap); }

HttpRequest* createHttpRequest(const LMH::String& url, std::size_t maxBodyBytes) {
    return new cHttpRequest(url, maxBodyBytes);
}

tHttpHeaders parseHttpHeaderBlock(const std::string& block) {
    tHttpHeaders headers;
    std::size_t position = 0;
    // Using <= reads a last line without a trailing CRLF. After the last CRLF, position passes the
    // size and the loop stops.
    while (position <= block.size()) {
        std::size_t end = block.find("\r\n", position);
        if (end == std::string::npos) end = block.size();
        const std::string line = trimmed(block.substr(position, end - position));
        position = end + 2;
        if (line.empty()) continue;
        const std::size_t colon = line.find(':');
        const std::string name = colon == std::string::npos ? line : line.substr(0, colon);
        // "Host: a:8080" splits at the first colon, giving the value "a:8080". "HTTP/1.1 200 OK"
        // has no colon, so it becomes a name with an empty value.
        const std::string value = colon == std::string::npos ? std::string() : trimmed(line.substr(colon + 1));
        headers.emplace(LMH::String(name), LMH::String(value));  // the first value stays
    }
    return headers;
}

// ---- cHttpRequest ----

cHttpRequest::cHttpRequest(const LMH::String& url, std::size_t maxBodyBytes)
    : m_url(url), m_maxBodyBytes(maxBodyBytes) {
    liveRequests().insert(this);
    // With no session, no connection is made and start fails later with "no connection".
    if (HttpSession* session = HttpSession::getInstance()) m_connection = session->connect(m_url);
}

cHttpRequest::~cHttpRequest() {
    // Steps go first so the frame event holds nothing that points at this request. Then the
    // transfer is cancelled and the connection handed back.
    removeAllSteps();
    if (m_transfer) {
        if (HttpSession* session = HttpSession::getInstance()) session->cancelTransfer(m_transfer);
        m_transfer = 0;
    }
    giveBackConnection();
    liveRequests().erase(this);
}

LMH::String cHttpRequest::getHeader(const LMH::String& name) const {
    auto found = m_headers.find(name);
    return found == m_headers.end() ? LMH::String() : found->second;
}

void cHttpRequest::getHeaders(tHttpHeaders& out) const { out = m_headers; }

bool cHttpRequest::checkUnsent() const {
    if (!m_transfer) return true;
    warn("HTTP: can't change request parameters after sending");
    return false;
}

void cHttpRequest::setHeader(const LMH::String& name, const LMH::String& value) {
    if (!checkUnsent()) return;
    auto found = m_headers.find(name);
    if (found == m_headers.end()) {
        m_headers[name] = value;
    } else {
        // Setting "Accept" to "a" and then "b" gives "a, b".
        found->second = found->second + LMH::String(", ") + value;
    }
}

void cHttpRequest::replaceHeader(const LMH::String& name, const LMH::String& value) {
    if (checkUnsent()) m_headers[name] = value;
}

void cHttpRequest::setHeaders(const tHttpHeaders& headers) {
    if (checkUnsent()) m_headers = headers;
}

void cHttpRequest::setTimeout(float seconds) {
    if (checkUnsent()) m_timeout = seconds;
}

std::string cHttpRequest::formatHeaders() const {
    std::string block;
    for (const auto& header : m_headers) block += header.first.toUtf8() + ": " + header.second.toUtf8() + "\r\n";
    return block;
}

long cHttpRequest::timeoutMs() const {
    const double ms = std::trunc(static_cast<double>(m_timeout) * 1000.0);
    // Out of range or not a number: no limit rather than undefined conversion.
    if (!(ms >= 0.0) || ms > 2147483647.0) return 0;
    // 15.0 s gives 15000 and 0.0015 s gives 1. A negative value or NaN gives 0.
    return static_cast<long>(ms);
}

std::string cHttpRequest::loggedAddress() const {
    std::string address;
    if (!m_url.scheme.isEmpty()) address = m_url.scheme.toUtf8() + "://";
    address += m_url.host.toUtf8();
    if (!m_url.port.isEmpty()) address += ":" + m_url.port.toUtf8();
    std::string path = m_url.path.toUtf8();
    // The query is a separate field and is never added, and the path is cut at '#'.
    path = path.substr(0, path.find('#'));
    return address + "/" + path;
}

std::string cHttpRequest::transferUrl() const {
    const bool secure = m_connection ? m_connection->scheme == "https" : HttpSession::isSecureScheme(m_url.scheme);
    const int port = m_connection ? m_connection->port : HttpSession::connectionPort(m_url);
    std::string url = secure ? "https://" : "http://";
    url += m_url.host.toUtf8() + ":" + std::to_string(port) + "/" + m_url.path.toUtf8();
    if (!m_url.query.isEmpty()) url += "?" + m_url.query.toUtf8();
    return url;
}

bool cHttpRequest::start(bool post) {
    HttpSession* session = HttpSession::getInstance();
    if (!m_connection || !session) {
        const LMH::String scheme = m_url.scheme.toLower();
        const bool webScheme = scheme.isEmpty() || scheme == LMH::String("http") || scheme == LMH::String("https");
        logFailure(loggedAddress(), webScheme ? "no connection" : "its scheme is refused");
        // This failure is reported synchronously, inside send or post, before any transfer exists.
        state = HTTP_REQUEST_FAILED;
        notify();
        return false;
    }
    Host::HttpTransferRequest transfer;
    transfer.post = post;
    transfer.url = transferUrl();
    for (const auto& header : m_headers) transfer.headers.emplace_back(header.first.toUtf8(), header.second.toUtf8());
    if (post) transfer.body.assign(reinterpret_cast<const char*>(m_body.getData()), m_body.getSize());
    transfer.userAgent = kUserAgent;
    transfer.idleTimeoutMs = timeoutMs();
    transfer.maxBodyBytes = m_maxBodyBytes;
    m_transfer = session->startTransfer(transfer, this);
    // If the session refuses the transfer, false is returned without a notification and the state
    // stays as it was.
    return m_transfer != 0;
}

bool cHttpRequest::send() { return start(false); }

bool cHttpRequest::post(const cMemoryBlock& body) {
    m_body.clear();
    // A null or empty body gives an empty POST.
    if (body.getData() && body.getSize()) m_body.append(body.getData(), body.getSize());
    return start(true);
}

void cHttpRequest::cancel() {
    if (!m_transfer) {
        warn("HTTP: can't cancel request before sending");
        return;
    }
    // Only a request that is sending or receiving can be cancelled; CREATED, COMPLETED and FAILED
    // are refused.
    if (state != HTTP_REQUEST_SENDING && state != HTTP_REQUEST_RECEIVING) {
        warn("HTTP: can't cancel completed request");
        return;
    }
    if (HttpSession* session = HttpSession::getInstance()) session->cancelTransfer(m_transfer);
    m_transfer = 0;
    // Queued steps are dropped so no earlier report can change the state after FAILED.
    removeAllSteps();
    giveBackConnection();
    state = HTTP_REQUEST_FAILED;
    notify();
}

void cHttpRequest::giveBackConnection() {
    if (!m_connection) return;
    if (HttpSession* session = HttpSession::getInstance()) session->closeConnection(m_connection);
    m_connection = nullptr;
}

void cHttpRequest::subscribeStep(void (cHttpRequest::*step)()) {
    // With no frame event, the step never runs and the state stays unchanged.
    if (cEvent* event = frameEvent()) event->subscribe(new MethodDelegate0<cHttpRequest, void>(this, step));
}

void cHttpRequest::removeStep(void (cHttpRequest::*step)()) {
    if (cEvent* event = frameEvent()) event->remove(new MethodDelegate0<cHttpRequest, void>(this, step));
}

void cHttpRequest::removeAllSteps() {
    cEvent* event = frameEvent();
    if (!event) return;
    // A report may have come more than once: remove until none is left.
    for (auto step : {&cHttpRequest::onSending, &cHttpRequest::onReceiving, &cHttpRequest::onComplete,
                      &cHttpRequest::readData, &cHttpRequest::onDone, &cHttpRequest::onFailed}) {
        // Each remove call takes away one subscription, so a step queued twice needs two calls.
        while (event->remove(new MethodDelegate0<cHttpRequest, void>(this, step))) {
        }
    }
}

void cHttpRequest::onTransferSending() { subscribeStep(&cHttpRequest::onSending); }

void cHttpRequest::onTransferReceiving() { subscribeStep(&cHttpRequest::onReceiving); }

void cHttpRequest::onTransferComplete(long status, std::string rawHeaders, std::string body) {
    m_receivedStatus = status;
    m_receivedHeaders = std::move(rawHeaders);
    // The response may still refer to the last body.
    response.attach(nullptr, 0, false);
    m_receivedBody = std::move(body);
    // Status and headers are kept raw here and only applied by the onComplete step.
    subscribeStep(&cHttpRequest::onComplete);
}

void cHttpRequest::onTransferFailed(long status, const std::string& reason) {
    logFailure(loggedAddress(), reason.empty() ? "failed" : reason);
    m_receivedStatus = status;
    // The status from the report is kept so onFailed can expose it.
    subscribeStep(&cHttpRequest::onFailed);
}

void cHttpRequest::onSending() {
    removeStep(&cHttpRequest::onSending);
    state = HTTP_REQUEST_SENDING;
    notify();
}

void cHttpRequest::onReceiving() {
    removeStep(&cHttpRequest::onReceiving);
    state = HTTP_REQUEST_RECEIVING;
    notify();
}

void cHttpRequest::onComplete() {
    removeStep(&cHttpRequest::onComplete);
    statusCode = static_cast<u32>(m_receivedStatus);
    // The received headers replace the ones that were sent, so getHeader then reads the response.
    m_headers = parseHttpHeaderBlock(m_receivedHeaders);
    m_receivedHeaders.clear();
    m_body.clear();
    // The body is attached in a further step, readData, rather than in this one.
    subscribeStep(&cHttpRequest::readData);
}

void cHttpRequest::readData() {
    removeStep(&cHttpRequest::readData);
    // The transfer took the body in over earlier frames: it is referred to where it is, not copied
    // in one frame.
    response.attach(m_receivedBody.empty() ? nullptr : &m_receivedBody[0], static_cast<u32>(m_receivedBody.size()),
                    false);
    onDone();
}

void cHttpRequest::onDone() {
    removeStep(&cHttpRequest::onDone);
    // A zero transfer makes isSent false and cancel refuse, and header setters work again.
    m_transfer = 0;
    state = HTTP_REQUEST_COMPLETED;
    notify();
}

void cHttpRequest::onFailed() {
    removeStep(&cHttpRequest::onFailed);
    statusCode = static_cast<u32>(m_receivedStatus);
    // A failed request exposes no headers, only the status from the report.
    m_headers.clear();
    m_transfer = 0;
    state = HTTP_REQUEST_FAILED;
    notify();
}

}  // namespace online
