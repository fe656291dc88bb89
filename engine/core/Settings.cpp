#include "core/Settings.h"

#include "core/FileManager.h"
#include "core/Ini.h"
#include "core/LogHook.h"

cSettings::cSettings() : m_defaultsName("config/config.ini"), m_userName("user:config.ini") {
    Debug::logLine("game", LEVEL_NOTICE, LMH::String("  open settings files"));
    m_defaults.reset(new cIni(m_defaultsName, true));
    iFileManager* files = iFileManager::getInstance();
    m_user.reset(new cIni(m_userName, files && files->exists(m_userName)));
}

cSettings::~cSettings() = default;

LMH::String cSettings::get(const LMH::String& section, const LMH::String& key) {
    const LMH::String& value = m_user->getValue(section, key);
    return value.isEmpty() ? m_defaults->getValue(section, key) : value;
}
