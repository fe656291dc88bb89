#pragma once
// A window's pixels read back from the X server, and where the game's logical screen lies in them.
#include <string>
#include <vector>

#include "core/Rect.h"
#include "core/Types.h"
#include "core/Vector.h"

typedef struct _XDisplay Display;

namespace gameprogram {

struct sRgb {
    int r = 0, g = 0, b = 0;
};

// Every channel within tolerance of the other's.
bool isNear(const sRgb& a, const sRgb& b, int tolerance);
std::string toText(const sRgb& colour);

// The logical screen fitted into a window as the graphics service fits it: the largest scale that
// keeps the shape, centred (bars on the sides or above and below when the shapes differ).
struct sScreenMapping {
    f32 scale = 1.0f;
    sVector2 offset;

    static sScreenMapping fit(const sPoint& window, const sPoint& logical);
    // The window pixel of a logical point, rounded to the nearest.
    sPoint toPixel(const sVector2& logical) const;
};

// RGB rows top to bottom.
class cCapture {
public:
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    const sScreenMapping& getMapping() const { return m_mapping; }

    // Black outside the picture.
    sRgb pixel(int x, int y) const;
    // The pixel under a logical point.
    sRgb at(const sVector2& logical) const;
    // The mean of the pixels inside a logical rectangle (left and top in, right and bottom out),
    // clipped to the picture; black when nothing of it is inside.
    sRgb meanColour(const sRect& logical) const;
    // Pixels with a channel that differs by more than tolerance; every pixel when the sizes differ.
    long countDifferences(const cCapture& other, int tolerance = 0) const;
    bool differsFrom(const cCapture& other, int tolerance = 0) const { return countDifferences(other, tolerance) > 0; }

    // Takes the pixels as they are (w * h * 3 bytes).
    void assign(int width, int height, std::vector<u8> rgb, const sScreenMapping& mapping);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<u8> m_rgb;
    sScreenMapping m_mapping;
};

// Reads a window's pixels into out, mapped onto a logical screen of that size. False with the
// reason when the server refuses (the window gone or not mapped).
bool captureWindow(Display* display, unsigned long window, const sPoint& logical, cCapture& out, std::string& error);

}  // namespace gameprogram
