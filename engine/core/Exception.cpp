#include "core/Exception.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "core/LogHook.h"

namespace Debug {

namespace {

const char kHeadline[] = "Game has thrown an error:";

std::atomic<ErrorReporterFactory> g_reporterFactory{nullptr};
thread_local bool t_insideFactory = false;

void logError(const LMH::String& message) noexcept {
    bool logged = false;
    try {
        logged = logLine("game", LEVEL_ERROR, LMH::String(kHeadline)) &&
                 logLine("game", LEVEL_ERROR, message);
    } catch (...) {
        logged = false;
    }
    if (logged) return;
    // No log yet (or it failed): the lines must still reach someone.
    std::fputs(kHeadline, stderr);
    std::fputc('\n', stderr);
    try {
        const std::string text = message.toUtf8();
        std::fwrite(text.data(), 1, text.size(), stderr);
    } catch (...) {
        std::fputs("(message unavailable)", stderr);
    }
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

void setErrorReporterFactory(ErrorReporterFactory factory) noexcept {
    g_reporterFactory.store(factory, std::memory_order_release);
}

ErrorReporterFactory getErrorReporterFactory() noexcept {
    return g_reporterFactory.load(std::memory_order_acquire);
}

Exception::Exception(const LMH::String& message) noexcept : m_message(message) {
    logError(m_message);

    // The reporter is itself a singleton that throws this type when one is current; guard
    // against re-entry so that path ends with no report instead of endless recursion.
    ErrorReporterFactory factory = getErrorReporterFactory();
    if (!factory || t_insideFactory || holdsLogLines()) return;
    t_insideFactory = true;
    try {
        m_reporter = factory(*this);
    } catch (...) {
        m_reporter.reset();
    }
    t_insideFactory = false;
}

void logFileError(const LMH::String& file, const LMH::String& message, bool writing) noexcept {
    try {
        if (file.isEmpty() || message.find(file) != LMH::String::npos) return;
        LMH::String line(writing ? "Can't write '" : "Can't load '");
        line += file;
        line += "': ";
        line += message;
        logLine("game", LEVEL_ERROR, line);
    } catch (...) {
        // The exception itself is logged already.
    }
}

Exception::Exception(const Exception& other) noexcept = default;
Exception& Exception::operator=(const Exception& other) noexcept = default;
Exception::~Exception() = default;

}  // namespace Debug
