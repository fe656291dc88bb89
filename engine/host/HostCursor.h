#pragma once
// Mouse cursors made from pixels, over SDL. Main thread only.
#include <cstdint>

namespace Host {

struct Cursor;

// A colour cursor from width x height pixels of bytes B, G, R, A, rows top to bottom, packed.
// Null when SDL video is not running or SDL refuses the image.
Cursor* createColorCursor(const std::uint8_t* bgra, int width, int height, int hotX, int hotY);
// Null is ignored. Call before video stops.
void destroyCursor(Cursor* cursor);

}  // namespace Host
