#pragma once
// Program settings by section and key: the user's "user:config.ini" over "config/config.ini".
#include <memory>

#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"

class iSettings : public Singleton<iSettings> {
public:
    virtual ~iSettings() {}
    // The user's value unless it is empty, else the default; empty when neither has it.
    virtual LMH::String get(const LMH::String& section, const LMH::String& key) = 0;
    // The shipped default alone ("config/config.ini"); empty when there is none.
    virtual LMH::String getDefault(const LMH::String&, const LMH::String&) { return LMH::String(); }
};

// A whole-number setting from minimum to maximum. A value that is set but is no such number
// (a word, trailing text, a sign, out of range) is logged as a WARNING naming the key and gives
// way to the shipped default, and that to fallback; a value set to nothing takes them silently.
u32 getNumberSetting(const char* section, const char* key, u32 fallback, u32 minimum, u32 maximum);

class cIni;

// Owns the two documents for its whole life; never reloads them.
class cSettings : public iSettings {
public:
    // Loads "config/config.ini" (a missing file throws) and "user:config.ini" when it exists.
    cSettings();
    ~cSettings() override;

    LMH::String get(const LMH::String& section, const LMH::String& key) override;
    LMH::String getDefault(const LMH::String& section, const LMH::String& key) override;

private:
    std::unique_ptr<cIni> m_defaults;
    std::unique_ptr<cIni> m_user;
    LMH::String m_defaultsName;
    LMH::String m_userName;
};
