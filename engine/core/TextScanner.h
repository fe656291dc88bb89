#pragma once
// A cursor over a string for compact number lists such as frame ranges ("1-5, 7:9").
#include "core/String.h"
#include "core/Types.h"

struct sTextScanner {
    LMH::String text;
    u32 position = 0;

    sTextScanner() = default;
    explicit sTextScanner(const LMH::String& source, u32 start = 0) : text(source), position(start) {}

    // Each call first skips units up to 32 (blanks and control characters).
    bool atEnd();
    // A run of decimal digits (no overflow check); false, and the position after the blanks,
    // when no digit stands there.
    bool readUInt(u32& out);
    // Exactly one of '-', ',' or ':'.
    bool readSeparator(LMH::Unit& out);

private:
    void skipBlanks();
};
