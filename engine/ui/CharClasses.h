#pragma once
// The class bits of the 16-bit code units that the edit box filters typed characters with.
#include "core/Types.h"

namespace UI {

enum eCharClass : u8 {
    CHAR_CLASS_PUNCTUATION = 0x08,
    CHAR_CLASS_LETTER = 0x10,
    CHAR_CLASS_DIGIT = 0x80,
};

struct sCharClassRun {
    u16 first;
    u8 bits;
};

// Generated (CharClasses.cpp), ascending by first unit.
extern const sCharClassRun kCharClassRuns[];
extern const u32 kCharClassRunCount;

// The bits of the low 16 bits of c, from a 65536-entry table made on first use.
u8 getCharClass(u32 c);

}  // namespace UI
