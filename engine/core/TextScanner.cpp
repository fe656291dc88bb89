/*
 * Each scanning step skips blanks first, then consumes at most one token and leaves position just
 * past it.
 */
#include "core/TextScanner.h"

void sTextScanner::skipBlanks() {
    const u32 length = text.length();
    while (position < length && u32(text[position]) <= 32) ++position;
}

bool sTextScanner::atEnd() {
    skipBlanks();
    return position >= text.length();
}

bool sTextScanner::readUInt(u32& out) {
    skipBlanks();
    const u32 length = text.length();
    // No sign is accepted: "-3" fails here and leaves the '-' for readSeparator to take.
    if (position >= length || text[position] < '0' || text[position] > '9') return false;
    u32 value = 0;
    while (position < length && text[position] >= '0' && text[position] <= '9') {
        // Overflow wraps in u32: "4294967296" reads as 429496729 × 10 + 6, which is 0.
        value = value * 10 + u32(text[position] - '0');
        ++position;
    }
    out = value;
    return true;
}

bool sTextScanner::readSeparator(LMH::Unit& out) {
    skipBlanks();
    if (position >= text.length()) return false;
    const LMH::Unit unit = text[position];
    // Any other unit fails without being consumed, so a caller can try readUInt there next.
    if (unit != '-' && unit != ',' && unit != ':') return false;
    out = unit;
    ++position;
    return true;
}
