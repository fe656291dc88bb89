/*
 * Keeps a queue of metrics records, each already formatted as a multipart form part, and sends
 * them one at a time, oldest first. Adding a record or finishing an upload rewrites the stored
 * queue through writeMetricsFile and writeWhole, and initMetrics loads it back. The upload runs as
 * a one-shot frame-event step: armUpload subscribes uploadMetrics, which unsubscribes itself,
 * POSTs the front record and keeps the request in the shared state until onMetricsUploaded sees it
 * finish. Only a 200 answer removes the record and arms the next step, so at most one request is
 * in flight.
 */
#include "online/MetricsRecords.h"

#include <cstdio>

#include "core/Device.h"
#include "core/File.h"
#include "core/FileManager.h"
#include "core/Ini.h"
#include "core/Prefs.h"
#include "media/ResourceManager.h"
#include "online/FrameEvent.h"
#include "online/HttpRequest.h"
#include "online/OnlineFiles.h"
#include "online/WholeFile.h"

namespace online {

namespace {

// The stored file's first four bytes; readMetricsFile rejects a file that starts any other way.
const char kMagic[] = "LMMT";
const char kFileName[] = "user:metrics.dat";
// Written first and then moved over kFileName, so a broken write never replaces the stored queue.
const char kTempName[] = "user:metrics.dat.tmp";
// The header ends with "{" and the closing starts with "}", so the pairs that formatMetricsRecord
// writes between them form one JSON object. The boundary matches the Content-Type set in
// uploadMetrics.
const char kPartHeader[] = "\r\n--DeLiMiteR\r\nContent-Disposition: form-data; name=\"data\"\r\n\r\n{";
const char kPartClosing[] = "}\r\n--DeLiMiteR--\r\n";
const char kConfigName[] = "config/metrics.ini";

// The state every queue function shares. Product and version are set once by initMetrics, pending
// holds formatted records oldest first, and upload is the request in flight, or null when there is
// none.
struct sMetricsState {
    LMH::String product;
    LMH::String version;
    std::vector<std::string> pending;
    HttpRequest* upload = nullptr;
};

sMetricsState& state() {
    // Created on first use, so every function sees the same state whatever order they run in.
    static sMetricsState metrics;
    return metrics;
}

// JSON string escaping; plain values come out unchanged.
void appendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (byte < 0x20) {
                char code[8];
                std::snprintf(code, sizeof(code), "\\u%04x", unsigned(byte));
                out += code;
            } else {
                out += c;
            }
        }
    }
}

void appendU32(std::string& out, u32 value) {
    // Little-endian: 300 (0x12C) appends 0x2C, 0x01, 0x00, 0x00.
    for (int shift = 0; shift < 32; shift += 8) out += char(u8(value >> shift));
}

StaticDelegate0<void>* uploadStep() { return new StaticDelegate0<void>(&uploadMetrics); }

// The upload step runs once in the next frame; arming it again before then changes nothing.
void armUpload() {
    cEvent* event = frameEvent();
    // Without a frame event nothing is armed, and queued records wait for a later arming.
    if (!event) return;
    // Removing before subscribing is what keeps a single subscription however often this runs.
    event->remove(uploadStep());
    event->subscribe(uploadStep());
}

void disarmUpload() {
    if (cEvent* event = frameEvent()) event->remove(uploadStep());
}

// "METRICS"/"url" of the configuration; empty without the file.
LMH::String configuredAddress() {
    LMH::String url;
    // Empty when the file or the key is missing; uploadMetrics then sends nothing.
    withOptionalIni(kConfigName, [&url](const iIni& ini) { url = ini.getValue(LMH::String("METRICS"), LMH::String("url")); });
    return url;
}

}  // namespace

LMH::String percentEncoded(const LMH::String& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Works on the UTF-8 bytes, so a space gives "%20" and a non-ASCII character becomes several
    // escapes, one per byte.
    for (char c : value.toUtf8()) {
        const unsigned char byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' ||
                                byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            // High nibble first, then the low one: byte 0x2F gives kHex[2] and kHex[15], which is
            // "%2F".
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return LMH::String(out);
}

std::string formatMetricsRecord(const tMetricsRecord& record) {
    std::string out(kPartHeader);
    bool first = true;
    // The map runs in key order, so equal records always format to the same bytes. For example,
    // {a:1, b:2} gives the header, "a":"1", "b":"2", then the closing.
    for (const auto& pair : record) {
        // Pairs are separated by ", "; an empty record gives "{}" inside the part.
        if (!first) out += ", ";
        first = false;
        out += '"';
        appendEscaped(out, pair.first.toUtf8());
        out += "\":\"";
        appendEscaped(out, pair.second.toUtf8());
        out += '"';
    }
    out += kPartClosing;
    return out;
}

std::string writeMetricsFile(const std::vector<std::string>& records) {
    // Only the four magic characters, with no terminator; an empty queue gives just these four
    // bytes.
    std::string out(kMagic, 4);
    for (const std::string& record : records) {
        appendU32(out, u32(record.size()));
        out += record;
    }
    return out;
}

bool readMetricsFile(const u8* data, size_t size, std::vector<std::string>& records) {
    if (size < 4 || std::string(reinterpret_cast<const char*>(data), 4) != kMagic) return false;
    size_t at = 4;
    while (at < size) {
        // Fewer than four bytes left cannot hold a length. Loading stops with false and keeps the
        // records already appended.
        if (size - at < 4) return false;
        const u32 length = u32(data[at]) | (u32(data[at + 1]) << 8) | (u32(data[at + 2]) << 16) |
                           (u32(data[at + 3]) << 24);
        at += 4;
        // Comparing against the bytes left avoids adding to at. For example, "LMMT" followed by 03
        // 00 00 00 "abc" appends "abc" and returns true; a length of 5 with only "ab" left returns
        // false here.
        if (length > size - at) return false;
        records.emplace_back(reinterpret_cast<const char*>(data + at), length);
        at += length;
    }
    return true;
}

LMH::String substituteMetricsUrl(const LMH::String& url, const LMH::String& udid, const LMH::String& user,
                                 const LMH::String& product, const LMH::String& version) {
    // Encoded values hold no "%" of their own, so a later placeholder never matches inside one.
    return url.replaceAll(LMH::String("%udid%"), percentEncoded(udid))
        .replaceAll(LMH::String("%user%"), percentEncoded(user))
        .replaceAll(LMH::String("%product%"), percentEncoded(product))
        .replaceAll(LMH::String("%ver%"), percentEncoded(version));
}

LMH::String metricsUploadAddress(const LMH::String& url) {
    const Device* device = Device::getInstance();
    iPrefs* prefs = iPrefs::getInstance();
    // A missing device or prefs object replaces that placeholder with an empty string.
    return substituteMetricsUrl(url, device ? device->machineId : LMH::String(),
                                prefs ? prefs->getUserName(-2) : LMH::String(), state().product,
                                state().version);
}

void initMetrics(const LMH::String& product, const LMH::String& version) {
    sMetricsState& metrics = state();
    // A non-empty product marks the state as set up: later calls change nothing and do not load
    // the file again.
    if (!metrics.product.isEmpty()) return;
    metrics.product = product;
    metrics.version = version;
    loadMetricsRecords();
    // Records left from an earlier run get an upload step right away.
    if (!metrics.pending.empty()) armUpload();
}

void addMetricsRecord(const tMetricsRecord& record) {
    sMetricsState& metrics = state();
    metrics.pending.push_back(formatMetricsRecord(record));
    // Stored before any upload, so the record survives a restart even if it is never sent this
    // run.
    saveMetricsRecords();
    // Older records are already waiting for their upload step.
    if (metrics.pending.size() == 1) armUpload();
}

void uploadMetrics() {
    // Unsubscribed first, so the step runs once per arming whatever happens below.
    disarmUpload();
    sMetricsState& metrics = state();
    // While a request is in flight, its listener arms the next step when it succeeds.
    if (metrics.upload || metrics.pending.empty()) return;
    const LMH::String url = configuredAddress();
    // Without a configured address the record stays queued and the step is not armed again. It
    // only runs when something arms it, such as initMetrics in a later run.
    if (url.isEmpty()) return;
    HttpRequest* request = createHttpRequest(metricsUploadAddress(url));
    metrics.upload = request;
    request->addListener(new StaticDelegate1<void, HttpRequest*>(&onMetricsUploaded));
    request->setHeader(LMH::String("Accept"), LMH::String("*/*"));
    request->setHeader(LMH::String("Content-Type"), LMH::String("multipart/form-data; boundary=DeLiMiteR"));
    request->setHeader(LMH::String("MIME-version"), LMH::String("1.0"));
    // Only the front record is sent; on success onMetricsUploaded removes that same front record.
    const std::string& record = metrics.pending.front();
    const cMemoryBlock body(const_cast<char*>(record.data()), u32(record.size()), false);
    if (!request->post(body)) {
        // A request that failed on the spot has been released by onMetricsUploaded already.
        if (request->state != HTTP_REQUEST_FAILED) deferDeleteHttpRequest(request);
        metrics.upload = nullptr;
    }
}

void onMetricsUploaded(HttpRequest* request) {
    // Progress notifications are ignored; only a finished request is handled and released, whether
    // it succeeded or failed.
    if (request->state != HTTP_REQUEST_COMPLETED && request->state != HTTP_REQUEST_FAILED) return;
    sMetricsState& metrics = state();
    // A failure or any other status keeps the record at the front for a later attempt, and no new
    // step is armed.
    if (request->state == HTTP_REQUEST_COMPLETED && request->statusCode == 200 && !metrics.pending.empty()) {
        metrics.pending.erase(metrics.pending.begin());
        saveMetricsRecords();
        if (!metrics.pending.empty()) armUpload();
    }
    deferDeleteHttpRequest(request);
    // The check leaves a newer request in place when an older one reports.
    if (metrics.upload == request) metrics.upload = nullptr;
}

void shutdownMetrics() {
    sMetricsState& metrics = state();
    // A request in flight is released without waiting; its record stays queued and is stored
    // below.
    if (metrics.upload) {
        deferDeleteHttpRequest(metrics.upload);
        metrics.upload = nullptr;
    }
    saveMetricsRecords();
}

void loadMetricsRecords() {
    std::string bytes;
    // A missing or unreadable file loads nothing; a damaged one loads the records that come before
    // the damage.
    if (readWhole(LMH::String(kFileName), bytes))
        readMetricsFile(reinterpret_cast<const u8*>(bytes.data()), bytes.size(), state().pending);
}

void saveMetricsRecords() {
    iFileManager* files = iFileManager::getInstance();
    if (!files) return;
    const LMH::String name(kFileName);
    const LMH::String temp(kTempName);
    const std::vector<std::string>& pending = state().pending;
    if (pending.empty()) {
        // Removing the temporary file too clears one left behind by an interrupted write.
        files->remove(temp);
        files->remove(name);
        return;
    }
    // A failed write keeps the stored queue as it was.
    const std::string bytes = writeMetricsFile(pending);
    writeWhole(name, temp, cMemoryBlock(const_cast<char*>(bytes.data()), u32(bytes.size()), false));
}

const std::vector<std::string>& pendingMetricsRecords() { return state().pending; }

void resetMetrics() {
    // Disarmed before the state is replaced, so no leftover step runs against the fresh state.
    disarmUpload();
    state() = sMetricsState();
}

}  // namespace online
