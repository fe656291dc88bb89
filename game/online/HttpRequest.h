#pragma once
// One asynchronous HTTP GET or POST over the connection service. Every state change reaches the
// listeners on the main thread, one frame after the transfer reported it.
#include <cstddef>
#include <map>
#include <string>

#include "core/ByteBuffer.h"
#include "core/Delegate.h"
#include "core/Event.h"
#include "core/MemoryBlock.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Url.h"

namespace online {

struct sHttpConnection;

enum eHttpRequestState : u32 {
    HTTP_REQUEST_CREATED = 0,
    HTTP_REQUEST_SENDING = 1,
    HTTP_REQUEST_RECEIVING = 2,
    HTTP_REQUEST_COMPLETED = 3,
    HTTP_REQUEST_FAILED = 4,  // or cancelled
};

typedef std::map<LMH::String, LMH::String> tHttpHeaders;

class HttpRequest {
public:
    typedef iDelegate1<void, HttpRequest*> Listener;

    // Told of every state change, with the request.
    cEvent1<HttpRequest*> listeners;
    u32 state = HTTP_REQUEST_CREATED;
    u32 statusCode = 0;
    // The body once completed; the request keeps the bytes.
    cMemoryBlock response;

    virtual ~HttpRequest();

    // The header's value; empty when there is none.
    virtual LMH::String getHeader(const LMH::String& name) const = 0;
    virtual void getHeaders(tHttpHeaders& out) const = 0;
    // A header already present gets ", " and the value appended.
    virtual void setHeader(const LMH::String& name, const LMH::String& value) = 0;
    virtual void replaceHeader(const LMH::String& name, const LMH::String& value) = 0;
    virtual void setHeaders(const tHttpHeaders& headers) = 0;
    virtual void setTimeout(float seconds) = 0;
    virtual bool send() = 0;
    virtual bool post(const cMemoryBlock& body) = 0;
    virtual void cancel() = 0;

    // The request owns the listener; null is ignored.
    void addListener(Listener* listener) { listeners.subscribe(listener); }

protected:
    void notify() { listeners.fire(this); }

private:
    friend void deferDeleteHttpRequest(HttpRequest* request);
    // The deferred deletion's step.
    void deleteDeferred();
    bool m_deletePending = false;
};

class cHttpRequest : public HttpRequest {
public:
    cHttpRequest(const LMH::String& url, std::size_t maxBodyBytes);
    ~cHttpRequest() override;

    LMH::String getHeader(const LMH::String& name) const override;
    void getHeaders(tHttpHeaders& out) const override;
    void setHeader(const LMH::String& name, const LMH::String& value) override;
    void replaceHeader(const LMH::String& name, const LMH::String& value) override;
    void setHeaders(const tHttpHeaders& headers) override;
    void setTimeout(float seconds) override;
    bool send() override;
    bool post(const cMemoryBlock& body) override;
    void cancel() override;

    // The header lines in map order, each "name: value\r\n".
    std::string formatHeaders() const;
    // The address the transfer goes to: the port chosen by the connection, the path and query.
    std::string transferUrl() const;
    // Milliseconds of the idle time-out: seconds x 1000, truncated.
    long timeoutMs() const;
    bool isSent() const { return m_transfer != 0; }
    bool holdsConnection() const { return m_connection != nullptr; }

    // The transfer's reports, from the connection service's pump: each becomes a step of the
    // next frame.
    void onTransferSending();
    void onTransferReceiving();
    void onTransferComplete(long status, std::string rawHeaders, std::string body);
    // Logs the failure, with the reason given.
    void onTransferFailed(long status, const std::string& reason = std::string());
    // The address for the log: without its query and fragment, which may carry keys.
    std::string loggedAddress() const;

private:
    bool start(bool post);
    bool checkUnsent() const;
    void subscribeStep(void (cHttpRequest::*step)());
    void removeStep(void (cHttpRequest::*step)());
    void removeAllSteps();
    void giveBackConnection();

    void onSending();
    void onReceiving();
    void onComplete();
    void readData();
    void onDone();
    void onFailed();

    sHttpConnection* m_connection = nullptr;
    u64 m_transfer = 0;  // non-zero from a send until the request ends: "sent"
    sUrl m_url;
    tHttpHeaders m_headers;
    float m_timeout = 15.0f;
    ByteBuffer m_body;  // the POST body
    std::size_t m_maxBodyBytes;

    long m_receivedStatus = 0;
    std::string m_receivedHeaders;
    std::string m_receivedBody;  // the response refers to it once the request completed
};

// The response header block: CRLF lines, trimmed, empty ones dropped; the name is the text before
// the first ':' (the whole line without one), the value after it without surrounding blanks or
// control characters. A name seen again keeps its first value; the status line becomes a name
// with an empty value.
tHttpHeaders parseHttpHeaderBlock(const std::string& block);

// A new request: replies up to the reply cap, or up to maxBodyBytes.
HttpRequest* createHttpRequest(const LMH::String& url);
HttpRequest* createHttpRequest(const LMH::String& url, std::size_t maxBodyBytes);
// Deletes the request in the next frame on the main thread; null is ignored, and a request
// already waiting for it is deleted once.
void deferDeleteHttpRequest(HttpRequest* request);
// Deletes every live request.
void deleteAllHttpRequests();
std::size_t liveHttpRequestCount();
// Whether the request exists still (not deleted yet).
bool isLiveHttpRequest(const HttpRequest* request);
// For an owner going away before its request ends: removes the owner's listener (the key, always
// deleted) and releases the request, unless it is gone already.
void abandonHttpRequest(HttpRequest* request, HttpRequest::Listener* listener);

}  // namespace online
