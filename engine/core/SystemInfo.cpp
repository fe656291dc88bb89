/*
 * Passes the version and dpi queries to the host layer and returns fixed device values.
 */
#include "core/SystemInfo.h"

#include "host/HostInfo.h"

u32 getOsVersion() { return Host::getKernelVersion(); }

f32 getScreenDpi() { return Host::getScreenDpi(); }

i32 getDeviceKind() { return 0; }

i32 getDevicePlatform() { return 4; }
