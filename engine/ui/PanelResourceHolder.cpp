/*
 * Ties resource lifetimes to one object. The constructor loads a panel's ini document, then passes
 * each value with a held extension and each ADDITIONAL_RESOURCES key name to hold. hold skips
 * names already in the set or with no file, so each name is loaded once. The destructor unloads
 * the set and then the ini. If reading the ini throws, the constructor unloads what it has taken
 * so far and rethrows.
 */
#include "ui/PanelResourceHolder.h"

#include <vector>

#include "core/FileManager.h"
#include "core/Ini.h"
#include "media/ResourceManager.h"

namespace {

// Case-sensitive: the resource manager picks the kind from the extension as written.
bool isHeldKind(const LMH::String& name) {
    // A name such as "Logo.PNG" is not held.
    static const char* const kExtensions[] = {".png", ".jpg", ".pvr", ".curve"};
    for (const char* extension : kExtensions)
        if (name.endsWith(LMH::String(extension))) return true;
    return false;
}

bool fileExists(const LMH::String& name) {
    iFileManager* files = iFileManager::getInstance();
    // With no file manager every name counts as missing, so nothing is held.
    return files && files->exists(name);
}

void unloadAll(const LMH::String& iniName, const std::set<LMH::String>& names) {
    iResourceManager* resources = iResourceManager::getInstance();
    if (!resources) return;
    for (const LMH::String& name : names) resources->unload(name);
    // An empty ini name was never loaded, so it is not unloaded either.
    if (!iniName.isEmpty()) resources->unload(iniName);
}

}  // namespace

cPanelResourceHolder::cPanelResourceHolder(const LMH::String& iniName) : m_iniName(iniName) {
    iResourceManager* resources = iResourceManager::getInstance();
    // Without a resource manager or an ini name the set stays empty, and the destructor has
    // nothing to unload.
    if (!resources || m_iniName.isEmpty()) return;
    resources->load(m_iniName);
    try {
        const iIni* ini = resources->getIni(m_iniName);
        std::vector<LMH::String> sections;
        std::vector<LMH::String> keys;
        ini->getSectionNames(sections);
        for (const LMH::String& section : sections) {
            keys.clear();
            ini->getKeyNames(section, keys);
            for (const LMH::String& key : keys) {
                const LMH::String& value = ini->getValue(section, key);
                if (isHeldKind(value)) hold(value);
            }
        }
        // Resources the panel uses from code: named by the keys, which carry no value.
        keys.clear();
        ini->getKeyNames(LMH::String("ADDITIONAL_RESOURCES"), keys);
        for (const LMH::String& key : keys) hold(key);
    } catch (...) {
        // The destructor will not run: give back what was taken so far.
        unloadAll(m_iniName, m_resources);
        throw;
    }
}

cPanelResourceHolder::~cPanelResourceHolder() { unloadAll(m_iniName, m_resources); }

void cPanelResourceHolder::hold(const LMH::String& name) {
    // A file named by two sections is loaded once and unloaded once. hold is only called from the
    // constructor after the resource manager was found, so getInstance is not checked below.
    if (m_resources.count(name) || !fileExists(name)) return;
    iResourceManager::getInstance()->load(name);
    m_resources.insert(name);
}
