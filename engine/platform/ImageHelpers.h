#pragma once
// The image sources the texture descriptions choose between: one image file, a JPEG colour
// image with a separate greyscale mask, and a PVRTC-compressed file. Each owns its two
// callbacks and is made for one decode.
#include <memory>

#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "platform/ImageHelper.h"

// How an image of size I becomes a texture: T the device texture, S the shrink per axis, D the
// decoded size (rows handed over and cached), L and LT the logical image and texture sizes.
struct sImageSizes {
    sPoint texture, scale, decoded, logical, logicalTexture;
    // T exceeds the maximum texture size.
    bool tooBig = false;
    // Rows are box-filtered by S: there is a cache name or the texture is too big.
    bool shrinking = false;
};

// factor below 2 counts as 1; a maximum side of 0 or less is unlimited.
sImageSizes computeImageSizes(const sPoint& image, u32 factor, bool cached, bool powerOfTwo, const sPoint& maximum);

// One image file, shrunk by factor (or to the device's maximum texture size) when asked, its
// shrunk copy written to the cache file when a cache name is given.
class SimpleHelper : public iImageHelper {
public:
    SimpleHelper(const LMH::String& colourName, const LMH::String& cacheName, u32 descriptionFormat, u32 factor,
                 ImageSizeCallback* size, ImagePixelCallback* pixels);
    ~SimpleHelper() override;
    void decode(sPoint& imageSize, sPoint& textureSize) override;

private:
    struct sState;
    std::unique_ptr<sState> m_state;
};

// A JPEG colour image and a greyscale mask of the same size, merged into one image with alpha.
class ComplexHelper : public iImageHelper {
public:
    ComplexHelper(const LMH::String& colourName, const LMH::String& maskName, const LMH::String& cacheName,
                  u32 descriptionFormat, u32 factor, ImageSizeCallback* size, ImagePixelCallback* pixels);
    ~ComplexHelper() override;
    void decode(sPoint& imageSize, sPoint& textureSize) override;

private:
    struct sState;
    std::unique_ptr<sState> m_state;
};

// A PVR file holding PVRTC data (2 or 4 bits per pixel), decompressed in software to BGRA.
class PvrtcHelper : public iImageHelper {
public:
    PvrtcHelper(const LMH::String& name, u32 descriptionFormat, ImageSizeCallback* size, ImagePixelCallback* pixels);
    ~PvrtcHelper() override;
    void decode(sPoint& imageSize, sPoint& textureSize) override;

private:
    struct sState;
    std::unique_ptr<sState> m_state;
};

// Held while an image source writes a shrunk copy into the texture cache: the usage marker file
// exists meanwhile. A decode that fails leaves the marker, so the next start discards the cache.
class cTexCacheUsageGuard {
public:
    cTexCacheUsageGuard();
    // Removes the marker only after done().
    ~cTexCacheUsageGuard();
    void done() { m_done = true; }

    // "user:texcache/usage" unless the texture descriptions say otherwise.
    static void setMarkerPath(const LMH::String& path);
    static const LMH::String& getMarkerPath();

private:
    struct sState;
    std::unique_ptr<sState> m_state;
    bool m_done = false;
};
