#include "core/Exception.h"

#include <cstdio>

namespace Debug {

Exception::Exception(const LMH::String& message) noexcept : m_message(message) {
    std::fprintf(stderr, "Game has thrown an error:\n%s\n", message.toUtf8().c_str());
}

Exception::Exception(const Exception& other) noexcept = default;
Exception& Exception::operator=(const Exception& other) noexcept = default;
Exception::~Exception() = default;

}  // namespace Debug
