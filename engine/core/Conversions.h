#pragma once
#include <sstream>

#include "core/String.h"

namespace LMH {

// The text narrowed to bytes (each unit cut to 8 bits) in a stream that reads with the classic
// "C" locale, whatever locale the process has. Every fromString overload reads through it.
std::istringstream openTextStream(const String& text);

}  // namespace LMH
