#pragma once
#include <memory>

#include "core/String.h"

namespace Debug {

class ErrorReporter;
class Exception;

// Makes the report of a new exception, or returns null when a report is already current.
// Installed by the crash-report module; may throw, the exception guards against that.
typedef std::shared_ptr<ErrorReporter> (*ErrorReporterFactory)(const Exception& exception);

// Installs the factory (null removes it); safe to call from any thread.
void setErrorReporterFactory(ErrorReporterFactory factory) noexcept;
ErrorReporterFactory getErrorReporterFactory() noexcept;

// The engine's one exception type, thrown by value for every fatal condition.
// Construction never throws: it logs the message ("game", ERROR; standard error when no log
// can take it) and asks the factory for a report. An exception raised while the factory runs
// on the same thread gets no report of its own.
class Exception {
public:
    explicit Exception(const LMH::String& message) noexcept;
    Exception(const Exception& other) noexcept;
    Exception& operator=(const Exception& other) noexcept;
    virtual ~Exception();

    const LMH::String& getMessage() const { return m_message; }
    const std::shared_ptr<ErrorReporter>& getReporter() const { return m_reporter; }

private:
    LMH::String m_message;
    std::shared_ptr<ErrorReporter> m_reporter;  // shared by copies; gone with the last one
};

// Logs an ERROR line on "game" naming the file an engine exception came from, "Can't load
// 'file': message" ("Can't write" when the file was being written), so that the broken file can
// be found; nothing when the message names the file already.
void logFileError(const LMH::String& file, const LMH::String& message, bool writing = false) noexcept;

// Runs step; an engine exception out of it is logged with the file's name and goes on unchanged.
template <class Step>
auto namingFile(const LMH::String& file, const Step& step, bool writing = false) -> decltype(step()) {
    try {
        return step();
    } catch (const Exception& exception) {
        logFileError(file, exception.getMessage(), writing);
        throw;
    }
}

}  // namespace Debug
