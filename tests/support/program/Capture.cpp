/*
 * Reads a window's pixels back from the X server into a packed RGB buffer and ties the game's
 * logical screen to them. captureWindow fetches one ZPixmap image and turns each pixel into three
 * 0..255 bytes through per-channel masks (sChannel). It then hands the buffer and a mapping fitted
 * to the image size to cCapture::assign. Queries in logical coordinates (at, meanColour) go
 * through sScreenMapping::toPixel to window pixels, and reads outside the picture give black. Two
 * captures compare pixel by pixel, counting those whose largest channel gap exceeds a tolerance.
 */
#include "Capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace gameprogram {

namespace {

// The shift that brings a channel's mask down to bit 0, and its top value.
struct sChannel {
    int shift = 0;
    unsigned long top = 0;
    // The mask is shifted down until its lowest set bit reaches bit 0, for example 0xff0000 gives
    // shift 16 and top 0xff. A zero mask leaves top at 0, so of() then yields 0 for that channel.
    explicit sChannel(unsigned long mask) {
        if (!mask) return;
        while (!(mask & 1ul)) {
            mask >>= 1;
            ++shift;
        }
        top = mask;
    }
    // Masks out the channel and stretches it to 0..255 with integer division. A 5-bit channel has
    // top 31, so 31 gives 255 and 16 gives 4080 / 31 = 131.
    u8 of(unsigned long pixel) const {
        if (!top) return 0;
        return u8(((pixel >> shift) & top) * 255ul / top);
    }
};

}  // namespace

bool isNear(const sRgb& a, const sRgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string toText(const sRgb& colour) {
    return std::to_string(colour.r) + "," + std::to_string(colour.g) + "," + std::to_string(colour.b);
}

// Takes the smaller of the two ratios so the whole logical screen fits, then centres it. For a
// 1600 x 900 window and an 800 x 600 screen, rx is 2 and ry is 1.5, so scale is 1.5 and the offset
// is (200, 0): bars on the left and right. Any non-positive size returns the default mapping.
sScreenMapping sScreenMapping::fit(const sPoint& window, const sPoint& logical) {
    sScreenMapping mapping;
    if (window.x <= 0 || window.y <= 0 || logical.x <= 0 || logical.y <= 0) return mapping;
    const f32 rx = f32(window.x) / f32(logical.x);
    const f32 ry = f32(window.y) / f32(logical.y);
    mapping.scale = std::min(rx, ry);
    mapping.offset = sVector2((f32(window.x) - f32(logical.x) * mapping.scale) / 2.0f,
                              (f32(window.y) - f32(logical.y) * mapping.scale) / 2.0f);
    return mapping;
}

sPoint sScreenMapping::toPixel(const sVector2& logical) const {
    // lround rounds halves away from zero, so a logical point landing on x.5 goes to the larger
    // pixel for positive coordinates.
    return sPoint(i32(std::lround(logical.x * scale + offset.x)), i32(std::lround(logical.y * scale + offset.y)));
}

sRgb cCapture::pixel(int x, int y) const {
    sRgb colour;
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return colour;
    // Rows are packed with no padding at 3 bytes a pixel, so the index is (y * width + x) * 3.
    const u8* p = &m_rgb[(std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 3];
    colour.r = p[0];
    colour.g = p[1];
    colour.b = p[2];
    return colour;
}

sRgb cCapture::at(const sVector2& logical) const {
    const sPoint p = m_mapping.toPixel(logical);
    return pixel(p.x, p.y);
}

sRgb cCapture::meanColour(const sRect& logical) const {
    const sPoint from = m_mapping.toPixel(sVector2(logical.left, logical.top));
    const sPoint to = m_mapping.toPixel(sVector2(logical.right, logical.bottom));
    // Both corners are mapped, then clipped to the picture. Right and bottom stay exclusive, as
    // the loops below use them with <.
    const int left = std::max(0, from.x), top = std::max(0, from.y);
    const int right = std::min(m_width, to.x), bottom = std::min(m_height, to.y);
    sRgb mean;
    if (left >= right || top >= bottom) return mean;
    double sum[3] = {0.0, 0.0, 0.0};
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const u8* p = &m_rgb[(std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 3];
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
        }
    // The divisor is the clipped area, which equals the number of pixels summed because the early
    // return rules out an empty rectangle.
    const double count = double(right - left) * double(bottom - top);
    mean.r = int(std::lround(sum[0] / count));
    mean.g = int(std::lround(sum[1] / count));
    mean.b = int(std::lround(sum[2] / count));
    return mean;
}

long cCapture::countDifferences(const cCapture& other, int tolerance) const {
    if (m_width != other.m_width || m_height != other.m_height)
        return long(std::max(m_width, other.m_width)) * long(std::max(m_height, other.m_height));
    long differing = 0;
    for (std::size_t i = 0; i < m_rgb.size(); i += 3) {
        int most = 0;
        // The u8 values are promoted to int before subtracting, so a gap such as 0 - 255 gives 255
        // after abs rather than wrapping.
        for (std::size_t c = i; c < i + 3; ++c) most = std::max(most, std::abs(m_rgb[c] - other.m_rgb[c]));
        if (most > tolerance) ++differing;
    }
    return differing;
}

void cCapture::assign(int width, int height, std::vector<u8> rgb, const sScreenMapping& mapping) {
    m_width = width;
    m_height = height;
    m_rgb = std::move(rgb);
    m_mapping = mapping;
}

bool captureWindow(Display* display, unsigned long window, const sPoint& logical, cCapture& out, std::string& error) {
    XWindowAttributes attributes;
    // Both failures are reported as text in error rather than thrown, and out is left untouched.
    if (!XGetWindowAttributes(display, window, &attributes)) {
        error = "the window is gone";
        return false;
    }
    // Only a viewable window is read; an unmapped one would have no contents to give.
    if (attributes.map_state != IsViewable) {
        error = "the window is not shown";
        return false;
    }
    XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                              AllPlanes, ZPixmap);
    if (!image) {
        error = "the X server gave no image of the window";
        return false;
    }
    const sChannel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
    const int width = image->width, height = image->height;
    // Whole words are read as they lie when the server's byte order is this machine's.
    const u16 probe = 1;
    // The first byte of probe is 1 only on a little-endian host. The fast path below holds only
    // when that agrees with whether the server sends the least significant byte first.
    const bool hostOrder = (*reinterpret_cast<const u8*>(&probe) == 1) == (image->byte_order == LSBFirst);
    std::vector<u8> rgb(std::size_t(width) * std::size_t(height) * 3);
    u8* to = rgb.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned long value;
            // The fast path copies the 32-bit word straight from the image. It steps rows by
            // bytes_per_line because server rows may be padded beyond width * 4. Every other depth
            // or byte order goes through XGetPixel.
            if (image->bits_per_pixel == 32 && hostOrder) {
                const char* from = image->data + std::size_t(y) * std::size_t(image->bytes_per_line);
                u32 word;
                std::memcpy(&word, from + std::size_t(x) * 4, 4);
                value = word;
            } else {
                value = XGetPixel(image, x, y);
            }
            *to++ = red.of(value);
            *to++ = green.of(value);
            *to++ = blue.of(value);
        }
    // The image is freed once every pixel has been copied into rgb.
    XDestroyImage(image);
    // The mapping is fitted to the image's own size, which is the window's size at the moment of
    // reading.
    out.assign(width, height, std::move(rgb), sScreenMapping::fit(sPoint(width, height), logical));
    return true;
}

}  // namespace gameprogram
