#pragma once
// The services the engine provides to the platform object. Apart from the platform so that the
// platform does not link the libraries above it (media) that these factories create.
#include "platform/PlatformServices.h"

// What the engine provides today: the OpenGL check, the SDL window, graphics over OpenGL, the
// resource manager, the system clock, sleep and thread priority; the other factories stay empty
// until their services exist.
sPlatformServices makeDefaultPlatformServices();
