#pragma once
// The platform's frame event, where the online steps run; null while there is no platform.
#include "platform/Platform.h"

namespace online {

inline cEvent* frameEvent() {
    iPlatform* platform = iPlatform::getInstance();
    return platform ? &platform->frameEvent : nullptr;
}

}  // namespace online
