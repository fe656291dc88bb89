#pragma once
// A graphics device without a graphics library, for tests and benchmarks: it keeps buffers and
// textures in memory, shadows every state, logs state changes and draw calls, and simulates
// device loss and failing resets.
#include <cstdint>
#include <string>
#include <vector>

#include "host/GraphicsDevice.h"

namespace Host {

class RecordingGraphicsDevice : public GraphicsDevice {
public:
    // (to be filled in)
};

}  // namespace Host
