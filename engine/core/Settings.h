#pragma once
// Program settings by section and key: the user's "user:config.ini" over "config/config.ini".
#include "core/Singleton.h"
#include "core/String.h"

class iSettings : public Singleton<iSettings> {
public:
    virtual ~iSettings() {}
    // The user's value unless it is empty, else the default; empty when neither has it.
    virtual LMH::String get(const LMH::String& section, const LMH::String& key) = 0;
};
