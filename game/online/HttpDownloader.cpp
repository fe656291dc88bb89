/*
 * Downloads addresses into cache files named after the address's MD5. Each download is keyed by
 * its UTF-8 address in m_inFlight from acceptance until it ends, which refuses duplicates. Up to
 * kMaxActive requests run at once, held in m_active by request pointer, and the rest queue in
 * m_waiting. onRequestEvent gets every request's state change: on an end it writes the body, tells
 * the listener, frees the slot, starts a waiting item and defers deletion of the request.
 */
#include "online/HttpDownloader.h"

#include <string>
#include <utility>

#include "core/Md5.h"
#include "host/HostHttp.h"
#include "online/HttpRequest.h"
#include "online/WholeFile.h"

namespace online {

namespace {

const char kCacheFolder[] = "user:mk-cache/";
const char kPartialSuffix[] = ".tmp";

}  // namespace

LMH::String mkCacheFileName(const LMH::String& url, const LMH::String& extension) {
    static const char kHex[] = "0123456789abcdef";
    const std::string bytes = url.toUtf8();
    // The digest is taken over the address's UTF-8 bytes, so the same address always maps to the
    // same file.
    const sMd5Digest digest = cMd5::digest(bytes.data(), bytes.size());
    std::string name(kCacheFolder);
    for (u8 byte : digest.bytes) {
        name += kHex[byte >> 4];
        // Each byte becomes two lowercase hex digits, high nibble first: 0xa7 gives "a7".
        name += kHex[byte & 15];
    }
    return LMH::String(name) + extension;
}

bool isMkCacheFileName(const LMH::String& file) {
    const std::string name = file.toUtf8();
    const std::string folder(kCacheFolder);
    // The folder prefix must be followed by at least one character.
    if (name.size() <= folder.size() || name.compare(0, folder.size(), folder) != 0) return false;
    // A backslash or a later ':' could name another place, so both are refused outright.
    if (name.find('\\') != std::string::npos || name.find(':', folder.size()) != std::string::npos) return false;
    std::size_t begin = folder.size();
    while (begin <= name.size()) {
        std::size_t end = name.find('/', begin);
        if (end == std::string::npos) end = name.size();
        const std::string step = name.substr(begin, end - begin);
        // Each '/' step must be a real name. "user:mk-cache/a//b", "user:mk-cache/a/" and
        // "user:mk-cache/../x" all fail, while "user:mk-cache/ab.png" passes.
        if (step.empty() || step == "." || step == "..") return false;
        // At the last step, end is the string's size, so begin moves past it and the loop stops.
        begin = end + 1;
    }
    return true;
}

HttpDownloader::~HttpDownloader() {
    // Requests still running must not call back into a gone downloader.
    for (auto& entry : m_active) abandonHttpRequest(entry.first, makeDelegate(this, &HttpDownloader::onRequestEvent));
}

bool HttpDownloader::download(const LMH::String& url, const LMH::String& file, Listener* listener) {
    // The listener is owned before any check, so every false return deletes it without a call.
    sItem item{url, file, std::unique_ptr<Listener>(listener)};
    if (!isMkCacheFileName(file)) return false;
    ++m_addressChecks;
    const std::string key = url.toUtf8();
    // A single hash lookup finds an address in flight, whether it is active or waiting.
    if (m_inFlight.count(key)) return false;
    if (m_active.size() < kMaxActive) {
        if (!start(item)) return false;
    } else {
        m_waiting.push_back(std::move(item));
    }
    // The key goes in only once the item is running or queued.
    m_inFlight.insert(key);
    return true;
}

bool HttpDownloader::start(sItem& item) {
    HttpRequest* request = createHttpRequest(item.url, Host::kHttpDownloadCap);
    request->addListener(makeDelegate(this, &HttpDownloader::onRequestEvent));
    request->setHeader(LMH::String("Accept"), LMH::String("*/*"));
    if (!request->send()) {
        // A failed request has released itself already through onRequestEvent.
        if (request->state != HTTP_REQUEST_FAILED) deferDeleteHttpRequest(request);
        return false;
    }
    // The item is recorded only after a successful send, so a refused item is never in m_active.
    m_active[request] = std::move(item);
    return true;
}

void HttpDownloader::startWaiting() {
    while (m_active.size() < kMaxActive && !m_waiting.empty()) {
        sItem item = std::move(m_waiting.front());
        m_waiting.pop_front();
        const std::string key = item.url.toUtf8();
        // One slot was freed, so the first item that starts ends the loop. A refused item drops
        // out of m_inFlight, its listener is deleted uncalled, and the next item is tried.
        if (start(item)) break;
        m_inFlight.erase(key);
    }
}

void HttpDownloader::onRequestEvent(HttpRequest* request) {
    // Sending and receiving reports are ignored; only the two final states end a download.
    if (request->state != HTTP_REQUEST_COMPLETED && request->state != HTTP_REQUEST_FAILED) return;
    auto found = m_active.find(request);
    if (found != m_active.end()) {
        // A body cut short fails the request even after a 200 status: no file then.
        bool success = request->state == HTTP_REQUEST_COMPLETED && request->statusCode == 200;
        if (success) {
            const LMH::String& file = found->second.file;
            // writeWhole is given a ".tmp" sibling of the target as well.
            success = writeWhole(file, file + LMH::String(kPartialSuffix), request->response);
        }
        std::unique_ptr<Listener> listener = std::move(found->second.listener);
        const std::string key = found->second.url.toUtf8();
        // The listener and key are taken out first because erasing the entry destroys them. While
        // the listener runs, the address is still in flight, so downloading it again from inside
        // the listener is refused.
        if (listener) listener->invoke(found->second.url, success);
        m_inFlight.erase(key);
        m_active.erase(request);
        startWaiting();
    }
    // Requests not found in m_active are also released here, including those that failed while
    // being sent.
    deferDeleteHttpRequest(request);
}

}  // namespace online
