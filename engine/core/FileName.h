#pragma once
#include "core/String.h"

// The text after the last '.', when that '.' comes after every '\', '/' and ':' of the path;
// else empty.
LMH::String getExtension(const LMH::String& path);
// Replaces the extension (the dot kept), or removes it with its dot when the new one is empty.
// A path without an extension is returned unchanged.
LMH::String changeExtension(const LMH::String& path, const LMH::String& extension);
