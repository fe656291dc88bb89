#pragma once
#include "core/Types.h"

// (major version << 16) + minor version of the running system.
u32 getOsVersion();
// The screen's logical pixels per inch across.
f32 getScreenDpi();
// The device kind and platform as this machine reports them: 0 "pc" and 4 "posix" here.
i32 getDeviceKind();
i32 getDevicePlatform();
