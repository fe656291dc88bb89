#include "core/Log.h"

#include <cstdio>
#include <string>

#include "core/FileManager.h"
#include "core/Format.h"
#include "core/StartupConfig.h"
#include "host/HostLogOutput.h"

namespace {

const char kHeader[] = "\r\n--- Log started at %d.%02d.%04d, %d:%02d:%02d ---\r\n\r\n";
const char kLinePrefix[] = "<%d:%02d:%02d>\t";

// Integers through the engine's formatter; arguments the pattern does not use are ignored.
LMH::String formatIntegers(const char* pattern, int a, int b, int c, int d = 0, int e = 0, int f = 0) {
    return LMH::format(LMH::String(pattern), a, b, c, d, e, f);
}

// Holds the channel lock when there is one.
class cOptionalLock {
public:
    explicit cOptionalLock(cMutex* mutex) : m_mutex(mutex) {
        if (m_mutex) m_mutex->lock();
    }
    ~cOptionalLock() {
        if (m_mutex) m_mutex->unlock();
    }
    cOptionalLock(const cOptionalLock&) = delete;
    cOptionalLock& operator=(const cOptionalLock&) = delete;

private:
    cMutex* m_mutex;
};

}  // namespace

cLog::cLog(const LMH::String& name, bool freshFile, cMutex* lock)
    : m_fileName(LMH::String("user:") + name + ".log"),
      m_levelNames{"ERROR", "WARNING", "NOTICE", "DEBUG"},
      m_lock(lock) {
    const u32 mask = cPlatformConfig::getStartupConfig().logMask;
    m_disabled = mask == 0;
    m_toFile = (mask & 2u) != 0;
    m_toDebugger = (mask & 1u) != 0;
    if (!m_toFile) return;

    // The file manager throws when the file can't be opened (unwritable folder, full disk).
    // Passing that on would send the exception's own log line back here, so the channel goes on
    // without a file instead.
    LMH::String failure("there is no file manager");
    if (iFileManager* files = iFileManager::getInstance()) {
        try {
            m_file = files->open(m_fileName, freshFile ? 1 : 2);
        } catch (const Debug::Exception& exception) {
            failure = exception.getMessage();
        }
    }
    if (!m_file) {
        m_toFile = false;
        const std::string report = "Log channel '" + name.toUtf8() + "' writes no file: " + failure.toUtf8() + "\n";
        std::fwrite(report.data(), 1, report.size(), stderr);
        std::fflush(stderr);
        return;
    }

    const HostLocalTime now = hostLocalTime();
    const std::string header =
        formatIntegers(kHeader, now.day, now.month, now.year, now.hour, now.minute, now.second).toUtf8();
    try {
        m_file->write(header.data(), static_cast<u32>(header.size()));
        m_file->flush();
    } catch (...) {
        // Write errors of the log are ignored.
    }
}

cLog::~cLog() = default;

void cLog::write(eLogLevel level, const LMH::String& message) {
    if (m_disabled || (!m_toFile && !m_toDebugger)) return;
    const HostLocalTime now = hostLocalTime();
    LMH::String line = formatIntegers(kLinePrefix, now.hour, now.minute, now.second);
    line += (static_cast<u32>(level) < 4u) ? m_levelNames[level] : m_levelNames[LEVEL_DEBUG];
    line += '\t';
    line += message;
    line += "\r\n";
    const std::string bytes = line.toUtf8();

    cOptionalLock guard(m_lock);
    if (m_toFile && m_file) {
        try {
            m_file->write(bytes.data(), static_cast<u32>(bytes.size()));
            if (level <= LEVEL_NOTICE) m_file->flush();
        } catch (...) {
            // Write errors of the log are ignored.
        }
    }
    if (m_toDebugger) hostWriteDebugOutput(bytes.data(), bytes.size());
}

cLogManager::cLogManager() { Debug::setLogHook(&cLogManager::hookLine); }

cLogManager::~cLogManager() {
    if (Debug::getLogHook() == &cLogManager::hookLine) Debug::setLogHook(nullptr);
    cScopedLock guard(m_lock);
    for (auto& entry : m_logs) entry.second.reset();
    m_logs.clear();
}

iLog* cLogManager::getLog(const LMH::String& name, bool freshFile) {
    cScopedLock guard(m_lock);
    auto found = m_logs.find(name);
    if (found != m_logs.end()) return found->second.get();
    m_creating = true;
    std::unique_ptr<cLog> log;
    try {
        log.reset(new cLog(name, freshFile, &m_lock));
    } catch (...) {
        m_creating = false;
        throw;
    }
    m_creating = false;
    cLog* result = log.get();
    m_logs.emplace(name, std::move(log));
    return result;
}

void cLogManager::getFileNames(std::vector<LMH::String>& names) {
    cScopedLock guard(m_lock);
    for (const auto& entry : m_logs) {
        if (entry.second->hasFile()) names.push_back(entry.second->getFileName());
    }
}

void cLogManager::hookLine(const char* channel, eLogLevel level, const LMH::String& text) {
    cLogManager* manager = dynamic_cast<cLogManager*>(iLogManager::getInstance());
    if (!manager) return;
    const LMH::String name(channel);
    cScopedLock guard(manager->m_lock);
    // A line raised while this thread builds a channel (the file manager's exception when the
    // file can't be opened) would build the same channel again; the channel reports that
    // failure itself.
    if (manager->m_creating && manager->m_logs.find(name) == manager->m_logs.end()) return;
    manager->getLog(name, false)->write(level, text);
}

void writeDebuggerLine(const LMH::String& line) {
    const std::string bytes = line.toUtf8();
    hostWriteDebugOutput(bytes.data(), bytes.size());
}
