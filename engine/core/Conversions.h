#pragma once
// Conversions of numbers and booleans to and from text. Text is always read with the classic
// "C" locale, whatever locale the process has, and numbers are written without the locale.
#include <sstream>
#include <utility>

#include "core/String.h"
#include "core/Types.h"

namespace LMH {

// The text narrowed to bytes (each unit cut to 8 bits) in a stream that reads with the classic
// "C" locale, whatever locale the process has. Every fromString overload reads through it.
std::istringstream openTextStream(const String& text);

String toString(bool value);       // "1" or "0"
String toString(int value);        // "%d"
String toString(unsigned value);   // "%u"
String toString(long long value);  // "%lld"
String toString(long value);       // 64-bit as well ("%lld")
String toString(float value);      // "%f", six decimals
String toString(const char* text); // the bytes as they are

// Parse text into the target with the standard number extraction. Empty text leaves the target
// unchanged; a failed extraction leaves that value and the following ones unchanged. Values of a
// pair are separated by exactly one character, taken as it stands. True when every value of the
// target was read (text after the last value is ignored).
bool fromString(const String& text, bool& target);  // 0 or 1, also "true" or "false"
bool fromString(const String& text, int& target);
bool fromString(const String& text, unsigned& target);
bool fromString(const String& text, float& target);
bool fromString(const String& text, double& target);
bool fromString(const String& text, std::pair<int, int>& target);
bool fromString(const String& text, std::pair<unsigned, unsigned>& target);

// Assigns source to target only when source is not empty.
void assignIfNotEmpty(String& target, const String& source);

}  // namespace LMH
