#pragma once
// The one path by which the lowest layer writes log lines. The log manager installs the hook
// once it exists; until then (and after it is gone) lines are dropped.
#include <string>
#include <vector>

#include "core/String.h"
#include "core/Types.h"

// Levels of a log line; their numbers are written by callers and stored by the log channels.
enum eLogLevel : i32 {
    LEVEL_ERROR = 0,
    LEVEL_WARNING = 1,
    LEVEL_NOTICE = 2,
    LEVEL_DEBUG = 3,
};

namespace Debug {

// Writes one line to the named channel. May throw; logLine guards against that.
typedef void (*LogLineHook)(const char* channel, eLogLevel level, const LMH::String& text);

// Installs the hook (null removes it); safe to call from any thread.
void setLogHook(LogLineHook hook) noexcept;
LogLineHook getLogHook() noexcept;

// Hands the line to the hook. False when there is no hook, when the hook threw, or when the
// calling thread is already inside the hook (a log write that logs again, or an exception
// thrown while a line is written, must not loop); the caller decides what to do then.
bool logLine(const char* channel, eLogLevel level, const LMH::String& text) noexcept;

// A line kept back by a thread that works ahead for the main thread.
struct sHeldLogLine {
    std::string channel;
    eLogLevel level = LEVEL_NOTICE;
    LMH::String text;
};
// While a list is set, the calling thread's lines are appended to it instead of going to the
// hook (logLine returns true), and exceptions made on the thread ask for no report: the main
// thread writes the lines when it uses the work, or does the work again itself. Null ends it.
void holdLogLines(std::vector<sHeldLogLine>* lines) noexcept;
bool holdsLogLines() noexcept;

}  // namespace Debug
