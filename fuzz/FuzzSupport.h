#pragma once
// What the fuzz targets share: a failed expectation ends the run, the log stays quiet, and the
// pack targets use one key.
#include <cstdlib>

#include "core/LogHook.h"
#include "core/PackFile.h"

namespace fuzzsupport {

// Aborts in every build type, so libFuzzer and the corpus replay both see the failure.
inline void check(bool condition) {
    if (!condition) std::abort();
}

inline void dropLine(const char*, eLogLevel, const LMH::String&) {}

// Every rejected input throws and every exception logs its message: noise here. Installs the
// silent hook on the first call only.
inline void silenceLog() {
    static const bool silenced = [] {
        Debug::setLogHook(&dropLine);
        return true;
    }();
    (void)silenced;
}

// The pack targets' key; the seed packs in fuzz/corpus/pack_index were masked with it.
constexpr char kPackKey[] = "FuzzPackKey-0042";

// For the pack targets: that key and the quiet log, set on the first call only.
inline void setUpPackTarget() {
    static const bool ready = [] {
        setPackKey(LMH::String(kPackKey));
        silenceLog();
        return true;
    }();
    (void)ready;
}

}  // namespace fuzzsupport
