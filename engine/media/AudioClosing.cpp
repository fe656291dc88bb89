/*
 * Holds one process-wide query in a function-local static, which exists before its first use.
 */
#include "media/AudioClosing.h"

#include <utility>

namespace {
std::function<bool()>& closingQuery() {
    static std::function<bool()> query;
    return query;
}
}  // namespace

void setAudioClosingQuery(std::function<bool()> query) { closingQuery() = std::move(query); }

// No installed query reads as not closing.
bool isAudioClosing() {
    const std::function<bool()>& query = closingQuery();
    return query ? query() : false;
}
