#pragma once
// The game's one HTTP session: it shares a connection record among the requests that go to the
// same scheme, host and port, and moves every transfer on from the platform's frame event, on the
// main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Url.h"
#include "host/HostHttp.h"
#include "platform/PlatformServices.h"

namespace online {

class cHttpRequest;

// A connection as the requests hold it: the key it is shared under and where it goes.
struct sHttpConnection {
    LMH::String key;
    std::string scheme;  // "https" or "http"
    std::string host;
    int port = 80;
};

class HttpSession : public Singleton<HttpSession>, public iPlatformService {
public:
    // Makes the transfer client when the session opens; null fails the opening.
    typedef std::function<std::unique_ptr<Host::HttpClient>()> ClientFactory;

    explicit HttpSession(ClientFactory factory = {});
    ~HttpSession() override;

    // Opens the session once; a failed opening is tried again at the next call.
    void open();
    bool isOpen() const { return m_client != nullptr; }
    // The shared connection for the address; null when the session can't open or the address has
    // a scheme other than http and https (in any case).
    sHttpConnection* connect(const sUrl& url);
    // Gives back one use; the record goes with its last user.
    void closeConnection(sHttpConnection* connection);
    // Users of a connection; 0 when unknown.
    u32 useCount(const sHttpConnection* connection) const;
    std::size_t connectionCount() const { return m_connections.size(); }

    // The request's transfer: its reports reach the request from pump(). 0 when refused.
    u64 startTransfer(const Host::HttpTransferRequest& transfer, cHttpRequest* request);
    // No report of the transfer reaches its request any more.
    void cancelTransfer(u64 id);
    // Moves the transfers on and hands their reports to the requests (the frame event's step).
    void pump();
    // Waits at most maxMs for network activity (tests and tools; the game pumps once a frame).
    void waitForActivity(int maxMs);

    // The connection key: scheme + "://" (when there is one), host, ":" + port text (when there is one).
    static LMH::String connectionKey(const sUrl& url);
    // 443 for the scheme "https" (in any case) or the port text "443", else 80.
    static int connectionPort(const sUrl& url);
    // Whether the scheme is "https", in any case (schemes are case-insensitive).
    static bool isSecureScheme(const LMH::String& scheme);

    // Test hooks, for transfers started afterwards: "HOST:PORT:ADDRESS:PORT" entries, and a CA
    // file to trust instead of the system's.
    void setConnectTo(std::vector<std::string> entries);
    void setCaFile(std::string path);

private:
    void writeHttpLog(const std::string& line);

    ClientFactory m_factory;
    std::unique_ptr<Host::HttpClient> m_client;
    bool m_pumping = false;
    std::map<LMH::String, sHttpConnection*> m_connections;
    std::map<sHttpConnection*, u32> m_users;
    std::map<u64, cHttpRequest*> m_transfers;
    std::vector<std::string> m_connectTo;
    std::string m_caFile;
};

}  // namespace online

struct sPlatformServices;

namespace online {

// Fills the platform's connection-service step. The test-only variables
// "PV_TEST_HTTP_CONNECT_TO" (comma-separated "HOST:PORT:ADDRESS:PORT" entries) and
// "PV_TEST_HTTP_CA_FILE" point the session at a test's own server.
void installHttpSession(sPlatformServices& services);

}  // namespace online
