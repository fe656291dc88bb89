#pragma once
// Base of every named resource the resource manager holds. Kinds: 1 texture, 2 font metrics,
// 3 ini, 4 xml, 5 curve set.
#include "core/String.h"
#include "core/Types.h"

class iResource {
public:
    virtual ~iResource() {}
    virtual u32 getType() const = 0;
    // The name it was created with.
    virtual const LMH::String& getName() const = 0;
    // Reads the file again in place, keeping the object.
    virtual void reload() = 0;
    virtual void onDeviceLost() = 0;
    virtual void onDeviceReset() = 0;
};
