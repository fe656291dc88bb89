/*
 * Sends log lines from the lowest layer to one process-wide hook, or to the calling thread's hold
 * list when one is set. The hook pointer is atomic, so any thread may install or read it. The
 * re-entry flag and the hold list are per thread, so one thread's state never diverts another
 * thread's lines.
 */
#include "core/LogHook.h"

#include <atomic>

namespace Debug {

namespace {
std::atomic<LogLineHook> g_logHook{nullptr};
thread_local bool t_insideHook = false;
thread_local std::vector<sHeldLogLine>* t_heldLines = nullptr;
}  // namespace

void setLogHook(LogLineHook hook) noexcept { g_logHook.store(hook, std::memory_order_release); }

LogLineHook getLogHook() noexcept { return g_logHook.load(std::memory_order_acquire); }

bool logLine(const char* channel, eLogLevel level, const LMH::String& text) noexcept {
    if (std::vector<sHeldLogLine>* held = t_heldLines) {
        try {
            // A null channel is stored as an empty string; a failed append reports false.
            held->push_back(sHeldLogLine{channel ? channel : "", level, text});
            return true;
        } catch (...) {
            return false;
        }
    }
    LogLineHook hook = getLogHook();
    if (!hook || t_insideHook) return false;
    // Raised before the call and cleared after it, even when the hook threw, so a line logged from
    // inside the hook returns false instead of recursing.
    t_insideHook = true;
    bool written = true;
    try {
        hook(channel, level, text);
    } catch (...) {
        written = false;
    }
    t_insideHook = false;
    return written;
}

void holdLogLines(std::vector<sHeldLogLine>* lines) noexcept { t_heldLines = lines; }

bool holdsLogLines() noexcept { return t_heldLines != nullptr; }

}  // namespace Debug
