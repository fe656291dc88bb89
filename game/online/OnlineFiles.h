#pragma once
// Small helpers the online code shares: its warnings and its optional ini files.
#include "core/FileManager.h"
#include "core/Ini.h"
#include "core/LogHook.h"
#include "core/String.h"
#include "media/ResourceManager.h"

namespace online {

// A warning on the game's log channel.
inline void warn(const LMH::String& text) { Debug::logLine("game", LEVEL_WARNING, text); }

// Calls use with the ini document while the resource manager holds it loaded; nothing when the
// file is missing (the promotions' and the metrics' files ship only where they are wanted).
template <class F>
void withOptionalIni(const char* name, F use) {
    iFileManager* files = iFileManager::getInstance();
    iResourceManager* resources = iResourceManager::getInstance();
    const LMH::String file(name);
    if (!files || !resources || !files->exists(file)) return;
    resources->load(file);
    try {
        if (const iIni* ini = resources->getIni(file)) use(*ini);
    } catch (...) {
        resources->unload(file);
        throw;
    }
    resources->unload(file);
}

}  // namespace online
