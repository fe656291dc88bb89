#include "core/StartupConfig.h"

#include <mutex>
#include <vector>

namespace {

sStartupConfig& startupConfig() {
    static sStartupConfig config;
    return config;
}

// The language is read by other threads' log and string look-ups while the main thread may set
// it; a string handle is not safe to copy while it is reassigned.
std::mutex& languageLock() {
    static std::mutex lock;
    return lock;
}
LMH::String& languageSlot() {
    static LMH::String language;
    return language;
}

}  // namespace

sStartupConfig& cPlatformConfig::getStartupConfig() { return startupConfig(); }

void cPlatformConfig::resetStartupConfig() { startupConfig() = sStartupConfig(); }

void cPlatformConfig::setLanguage(const LMH::String& list) {
    std::vector<LMH::String> entries;
    LMH::splitString(list, LMH::String(","), entries, true, false);
    LMH::String language = entries.empty() ? LMH::String() : entries.front().toLower();
    std::lock_guard<std::mutex> guard(languageLock());
    languageSlot() = language;
}

LMH::String cPlatformConfig::getLanguage() {
    std::lock_guard<std::mutex> guard(languageLock());
    return languageSlot();
}
