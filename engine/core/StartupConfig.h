#pragma once
// The start-up record and the language. Until the platform object exists, cPlatformConfig holds
// them process-wide; the platform object takes both over when it is built.
#include "core/String.h"
#include "core/Types.h"

struct sStartupConfig {
    // Comma-separated asset folder names, relative to the program folder (an entry beginning
    // with '/' is used as it is).
    LMH::String assetFolders = "assets";
    // Bit 0 debugger output (standard error), bit 1 log file; 0 switches logging off.
    u32 logMask = 3;
    u8 enableText = 1;
    u8 enableSound = 1;
    u8 enableGraphics = 1;
    u8 enableInput = 1;
};

class cPlatformConfig {
public:
    // The process-wide record. Filled before the file manager and the log channels exist; they
    // read it when they are created.
    static sStartupConfig& getStartupConfig();
    // Back to the defaults.
    static void resetStartupConfig();

    // Keeps the first entry of a comma-separated list, trimmed and lower-cased.
    static void setLanguage(const LMH::String& list);
    // The language; empty while none is set.
    static LMH::String getLanguage();

    cPlatformConfig() = delete;
};
