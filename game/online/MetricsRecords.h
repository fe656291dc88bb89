#pragma once
// The metrics queue: records formatted as one multipart form part each, kept oldest first in
// "user:metrics.dat" so they survive a restart. Only the main thread uses it.
#include <map>
#include <string>
#include <vector>

#include "core/String.h"
#include "core/Types.h"

namespace online {

typedef std::map<LMH::String, LMH::String> tMetricsRecord;

// The record's bytes: the form part holding the pairs as one JSON object, in key order.
std::string formatMetricsRecord(const tMetricsRecord& record);

// The stored queue's bytes: "LMMT", then per record a u32 little-endian length and its bytes.
std::string writeMetricsFile(const std::vector<std::string>& records);
// Appends the records of a stored queue. A wrong magic loads nothing; a length running past the
// end, or a tail shorter than a length, ends loading there. False when anything was dropped.
bool readMetricsFile(const u8* data, size_t size, std::vector<std::string>& records);

// Every byte but the unreserved ones (letters, digits, "-", "_", ".", "~") as "%" and two
// upper-case hex digits: a value that can go into any part of an address.
LMH::String percentEncoded(const LMH::String& value);

// The upload address with "%udid%", "%user%", "%product%" and "%ver%" replaced, in that order,
// by their values percent-encoded.
LMH::String substituteMetricsUrl(const LMH::String& url, const LMH::String& udid, const LMH::String& user,
                                 const LMH::String& product, const LMH::String& version);
// The same with the device's id, the current player's name and the product set at init.
LMH::String metricsUploadAddress(const LMH::String& url);

// Once per run: keeps the product and version and loads the stored queue.
void initMetrics(const LMH::String& product, const LMH::String& version);
// Queues the record and stores the queue.
void addMetricsRecord(const tMetricsRecord& record);
// Releases a running upload and stores the queue.
void shutdownMetrics();

class HttpRequest;
// The frame-event step: POSTs the oldest record to the configured address, once.
void uploadMetrics();
// The upload's listener: a 200 answer takes the record off the queue and arms the next step.
void onMetricsUploaded(HttpRequest* request);

void loadMetricsRecords();
// Writes the queue through a temporary file; an empty queue removes both files.
void saveMetricsRecords();

const std::vector<std::string>& pendingMetricsRecords();
// Forgets the product, version and queue, as at start-up (tests).
void resetMetrics();

}  // namespace online
