/*
 * Keeps one transfer client, made on the first open() through a factory, and a table of connection
 * records shared by key, so requests to the same scheme, host and port reuse one record and a use
 * count. open() subscribes pump() to the frame event. Each pump drains the client's events and
 * routes them by transfer id to the request registered in startTransfer, dropping the id once the
 * transfer completes or fails. Connect-to entries and the CA file are stored on the session and
 * passed to the client whenever one exists, so they also reach a client made later.
 * installHttpSession gives the platform services a maker that reads both from the environment.
 */
#include "online/HttpSession.h"

#include <cstdlib>
#include <utility>

#include "core/Delegate.h"
#include "core/LogHook.h"
#include "online/FrameEvent.h"
#include "online/HttpRequest.h"

namespace online {

// An empty factory is replaced by one that makes a Host::HttpClient whose log lines go to
// writeHttpLog. These lambdas capture this, and the destructor resets m_client before the session
// goes.
HttpSession::HttpSession(ClientFactory factory) : m_factory(std::move(factory)) {
    if (!m_factory) {
        m_factory = [this] {
            return std::make_unique<Host::HttpClient>([this](const std::string& line) { writeHttpLog(line); });
        };
    }
}

HttpSession::~HttpSession() {
    deleteAllHttpRequests();
    // The frame event is only asked to drop pump() when open() subscribed it, so no later frame
    // calls into the freed session.
    if (m_pumping) {
        if (cEvent* event = frameEvent()) event->remove(new MethodDelegate0<HttpSession, void>(this, &HttpSession::pump));
    }
    // Closes the cached connections, which log their closing.
    m_client.reset();
    // The session owns the records: any still held by users are deleted here, and pointers from
    // connect() are invalid afterwards.
    for (auto& connection : m_connections) delete connection.second;
    m_connections.clear();
    m_users.clear();
}

void HttpSession::writeHttpLog(const std::string& line) {
    Debug::logLine("http", LEVEL_NOTICE, LMH::String::fromUtf8(line));
}

void HttpSession::open() {
    // Nothing happens while a client exists. A null from the factory leaves m_client empty and
    // subscribes nothing, so the next call tries again.
    if (m_client) return;
    m_client = m_factory();
    if (!m_client) return;
    // Settings given before the client existed are applied now.
    m_client->setConnectTo(m_connectTo);
    m_client->setCaFile(m_caFile);
    // The transfers move on once a frame, on the main thread.
    if (cEvent* event = frameEvent()) {
        event->subscribe(new MethodDelegate0<HttpSession, void>(this, &HttpSession::pump));
        m_pumping = true;
    }
}

LMH::String HttpSession::connectionKey(const sUrl& url) {
    LMH::String key;
    if (!url.scheme.isEmpty()) key = url.scheme + LMH::String("://");
    key = key + url.host;
    if (!url.port.isEmpty()) key = key + LMH::String(":") + url.port;
    return key;
}

bool HttpSession::isSecureScheme(const LMH::String& scheme) { return scheme.toLower() == LMH::String("https"); }

// Example: "http" with port "443" gives 443, and "http" with port "8080" gives 80.
int HttpSession::connectionPort(const sUrl& url) {
    // Other explicit ports only make a key of their own.
    return isSecureScheme(url.scheme) || url.port == LMH::String("443") ? 443 : 80;
}

sHttpConnection* HttpSession::connect(const sUrl& url) {
    // Anything but the web's schemes is never sent, least of all as plain http.
    if (!url.scheme.isEmpty() && !isSecureScheme(url.scheme) && url.scheme.toLower() != LMH::String("http"))
        return nullptr;
    open();
    if (!m_client) return nullptr;
    const LMH::String key = connectionKey(url);
    auto found = m_connections.find(key);
    if (found != m_connections.end()) {
        // A reused record gains one user, so each connect() that returns a record needs its own
        // closeConnection().
        ++m_users[found->second];
        return found->second;
    }
    auto* connection = new sHttpConnection;
    connection->key = key;
    connection->port = connectionPort(url);
    // An empty scheme passes the check above and is stored as plain "http".
    connection->scheme = isSecureScheme(url.scheme) ? "https" : "http";
    connection->host = url.host.toUtf8();
    m_connections[key] = connection;
    m_users[connection] = 1;
    return connection;
}

void HttpSession::closeConnection(sHttpConnection* connection) {
    if (!connection) return;
    auto users = m_users.find(connection);
    if (users == m_users.end()) {
        // A pointer that connect() never returned, or one already freed by its last close, only
        // warns and is not deleted.
        Debug::logLine("game", LEVEL_WARNING, LMH::String("HTTP: closing undefined connection"));
        return;
    }
    // The count drops first. At zero the count entry, the key mapping and the record itself all
    // go.
    if (--users->second > 0) return;
    m_users.erase(users);
    m_connections.erase(connection->key);
    delete connection;
}

u32 HttpSession::useCount(const sHttpConnection* connection) const {
    // The cast is only there to look up a map keyed by non-const pointers; nothing is changed.
    auto found = m_users.find(const_cast<sHttpConnection*>(connection));
    return found == m_users.end() ? 0 : found->second;
}

u64 HttpSession::startTransfer(const Host::HttpTransferRequest& transfer, cHttpRequest* request) {
    // With no open client or no request nothing starts. An id of 0 from the client is returned but
    // never registered.
    if (!m_client || !request) return 0;
    const u64 id = m_client->start(transfer);
    if (id) m_transfers[id] = request;
    return id;
}

void HttpSession::cancelTransfer(u64 id) {
    // Erasing first means a report still queued in the client finds no request in pump() and is
    // dropped.
    m_transfers.erase(id);
    if (m_client) m_client->cancel(id);
}

void HttpSession::pump() {
    if (!m_client) return;
    // Events whose id is not in the table, because it was cancelled or never registered, are
    // ignored.
    m_client->pump([this](Host::HttpEvent& event) {
        auto found = m_transfers.find(event.id);
        if (found == m_transfers.end()) return;
        cHttpRequest* request = found->second;
        switch (event.type) {
        case Host::HttpEventType::sending:
            request->onTransferSending();
            break;
        case Host::HttpEventType::receiving:
            request->onTransferReceiving();
            break;
        case Host::HttpEventType::complete:
            // The entry is erased before the request is called, so the handler can start or cancel
            // transfers without this loop touching a stale entry.
            m_transfers.erase(found);
            request->onTransferComplete(event.status, std::move(event.headers), std::move(event.body));
            break;
        case Host::HttpEventType::failed:
            m_transfers.erase(found);
            request->onTransferFailed(event.status, event.error);
            break;
        }
    });
}

void HttpSession::waitForActivity(int maxMs) {
    if (m_client) m_client->wait(maxMs);
}

// Kept so that a client made later by open() receives the entries too.
void HttpSession::setConnectTo(std::vector<std::string> entries) {
    m_connectTo = std::move(entries);
    if (m_client) m_client->setConnectTo(m_connectTo);
}

void HttpSession::setCaFile(std::string path) {
    m_caFile = std::move(path);
    if (m_client) m_client->setCaFile(m_caFile);
}

namespace {

// Comma-separated entries, blanks and empty ones dropped.
std::vector<std::string> splitEntries(const char* text) {
    std::vector<std::string> entries;
    // An unset variable gives an empty list.
    if (!text) return entries;
    for (const LMH::String& entry : LMH::splitString(LMH::String::fromUtf8(text), LMH::String(","), true, true))
        entries.push_back(entry.toUtf8());
    return entries;
}

}  // namespace

void installHttpSession(sPlatformServices& services) {
    services.createHttpSession = []() -> std::unique_ptr<iPlatformService> {
        auto session = std::make_unique<HttpSession>();
        // getenv gives null when the variable is unset, and that becomes an empty entry list.
        session->setConnectTo(splitEntries(std::getenv("PV_TEST_HTTP_CONNECT_TO")));
        // The CA file is set only when the variable exists at all.
        if (const char* caFile = std::getenv("PV_TEST_HTTP_CA_FILE")) session->setCaFile(caFile);
        return session;
    };
}

}  // namespace online
