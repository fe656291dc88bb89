#pragma once
// The resource manager as the toolkit reaches it: a control that needs a resource when there is no
// manager has nothing loaded, and says so with the manager's own message.
#include "core/String.h"

class iIni;
class iResourceManager;

namespace UI {
// Throws "Resource '%s' is not loaded." with the name when there is no resource manager.
iResourceManager& requireResources(const LMH::String& name);
// The loaded ini document of that name; throws the manager's messages.
const iIni& requireIni(const LMH::String& name);
}  // namespace UI
