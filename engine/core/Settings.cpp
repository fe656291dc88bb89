/*
 * Puts the user's settings file over the shipped defaults and reads whole-number settings with
 * checks. get asks the user document first and falls back to the defaults when the user's value is
 * empty, while getDefault looks only at the defaults. getNumberSetting goes through the settings
 * service. It tries the layered value and then the shipped one, warns about each one that is set
 * but unusable, and returns fallback when neither gives a number.
 */
#include "core/Settings.h"

#include <charconv>
#include <string>

#include "core/FileManager.h"
#include "core/Ini.h"
#include "core/LogHook.h"

cSettings::cSettings() : m_defaultsName("config/config.ini"), m_userName("user:config.ini") {
    Debug::logLine("game", LEVEL_NOTICE, LMH::String("  open settings files"));
    m_defaults.reset(new cIni(m_defaultsName, true));
    iFileManager* files = iFileManager::getInstance();
    // The defaults are always opened with true, and the user file only when a file manager exists
    // and reports that the file is there.
    m_user.reset(new cIni(m_userName, files && files->exists(m_userName)));
}

cSettings::~cSettings() = default;

LMH::String cSettings::get(const LMH::String& section, const LMH::String& key) {
    const LMH::String& value = m_user->getValue(section, key);
    // An empty user value counts as unset, so a key written blank in the user file still takes the
    // default.
    return value.isEmpty() ? m_defaults->getValue(section, key) : value;
}

LMH::String cSettings::getDefault(const LMH::String& section, const LMH::String& key) {
    return m_defaults->getValue(section, key);
}

namespace {

// Digits only, blanks around them allowed: the stream readers would take "7x8" as 7 and wrap
// "-5" round to a huge number.
bool parseWholeNumber(const LMH::String& text, u32 minimum, u32 maximum, u32& value) {
    const std::string digits = text.trim().toUtf8();
    // Rejecting every non-digit here stops from_chars from ending early: "12 5" still holds its
    // inner blank after trim and fails.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    u32 number = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars reports an overflow for digits beyond u32, so a value such as "99999999999" fails
    // instead of wrapping.
    if (result.ec != std::errc() || number < minimum || number > maximum) return false;
    value = number;
    return true;
}

}  // namespace

u32 getNumberSetting(const char* section, const char* key, u32 fallback, u32 minimum, u32 maximum) {
    iSettings* settings = iSettings::getInstance();
    if (!settings) return fallback;
    const LMH::String sectionName(section);
    const LMH::String keyName(key);
    // Example, range 1 to 100: a user value "abc" with default "30" warns about "abc", then
    // returns 30.
    const LMH::String values[2] = {settings->get(sectionName, keyName), settings->getDefault(sectionName, keyName)};
    for (const LMH::String& text : values) {
        // Without a user's value both are the shipped one: warned about once.
        if (text.trim().isEmpty() || (&text != &values[0] && text == values[0])) continue;
        u32 value = 0;
        if (parseWholeNumber(text, minimum, maximum, value)) return value;
        Debug::logLine("game", LEVEL_WARNING,
                       LMH::String::format("Setting '%s' in [%s] is '", key, section) + text +
                           LMH::String::format("', not a whole number from %u to %u: the default is used.",
                                               minimum, maximum));
    }
    // Reached when both texts are empty, repeat the first one, fail to parse or lie out of range.
    return fallback;
}
