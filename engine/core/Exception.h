#pragma once
#include <memory>

#include "core/String.h"

namespace Debug {

class ErrorReporter;

// The engine's one exception type, thrown by value for every fatal condition.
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

}  // namespace Debug
