/*
 * Reaches the resource manager singleton and throws an exception naming the wanted resource when
 * none exists; requireIni fetches an ini document through it.
 */
#include "ui/UIResources.h"

#include "core/Exception.h"
#include "core/Format.h"
#include "media/ResourceManager.h"

namespace UI {

iResourceManager& requireResources(const LMH::String& name) {
    iResourceManager* resources = iResourceManager::getInstance();
    if (!resources) throw Debug::Exception(LMH::format(LMH::String("Resource '%s' is not loaded."), name));
    return *resources;
}

const iIni& requireIni(const LMH::String& name) { return *requireResources(name).getIni(name); }

}  // namespace UI
