#pragma once
// Program settings by section and key: the user's "user:config.ini" over "config/config.ini".
#include <memory>

#include "core/Singleton.h"
#include "core/String.h"

class iSettings : public Singleton<iSettings> {
public:
    virtual ~iSettings() {}
    // The user's value unless it is empty, else the default; empty when neither has it.
    virtual LMH::String get(const LMH::String& section, const LMH::String& key) = 0;
};

class cIni;

// Owns the two documents for its whole life; never reloads them.
class cSettings : public iSettings {
public:
    // Loads "config/config.ini" (a missing file throws) and "user:config.ini" when it exists.
    cSettings();
    ~cSettings() override;

    LMH::String get(const LMH::String& section, const LMH::String& key) override;

private:
    std::unique_ptr<cIni> m_defaults;
    std::unique_ptr<cIni> m_user;
    LMH::String m_defaultsName;
    LMH::String m_userName;
};
