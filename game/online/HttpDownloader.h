#pragma once
// Fetches files by address into the download cache, at most ten at once; the rest wait their
// turn in arrival order.
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>

#include "core/Delegate.h"
#include "core/MemoryBlock.h"
#include "core/String.h"

namespace online {

class HttpRequest;

// The cache file of an address: "user:mk-cache/" + the hex MD5 of the whole address + extension
// (".png" or ".jpg").
LMH::String mkCacheFileName(const LMH::String& url, const LMH::String& extension);
// Whether a file name lies inside "user:mk-cache/" (no ".." step out of it).
bool isMkCacheFileName(const LMH::String& file);

class HttpDownloader {
public:
    // Told (url, success) when a download ends; owned by the downloader.
    typedef iDelegate2<void, const LMH::String&, bool> Listener;

    static const std::size_t kMaxActive = 10;

    HttpDownloader() = default;
    ~HttpDownloader();
    HttpDownloader(const HttpDownloader&) = delete;
    HttpDownloader& operator=(const HttpDownloader&) = delete;

    // True when the download started or waits. An address already active or waiting, a file
    // outside the cache or a request that can't be sent: false, and the listener is deleted
    // without a call.
    bool download(const LMH::String& url, const LMH::String& file, Listener* listener);
    // Every state change of the downloader's requests.
    void onRequestEvent(HttpRequest* request);

    std::size_t activeCount() const { return m_active.size(); }
    std::size_t waitingCount() const { return m_waiting.size(); }
    // Addresses looked at to find one in flight, since the downloader was made (tests: the work
    // of a download).
    std::size_t addressChecks() const { return m_addressChecks; }

private:
    struct sItem {
        LMH::String url;
        LMH::String file;
        std::unique_ptr<Listener> listener;
    };

    // The item's request, sent and recorded as active; false (request released) when refused.
    bool start(sItem& item);
    void startWaiting();

    std::map<HttpRequest*, sItem> m_active;
    std::list<sItem> m_waiting;
    // The addresses of the active and waiting items, found at once however many there are.
    std::unordered_set<std::string> m_inFlight;
    std::size_t m_addressChecks = 0;
};

}  // namespace online
