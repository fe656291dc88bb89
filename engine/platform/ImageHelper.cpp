/*
 * Holds two process-wide settings, the format tables and the image source factory, each replaced
 * whole by its setter and read back by its getter, plus the size limit that every image reader
 * checks a header's claimed size against.
 */
#include "platform/ImageHelper.h"

#include <algorithm>

#include "core/Exception.h"
#include "core/Format.h"
#include "platform/Graphics.h"

namespace {

// A device with a smaller maximum still takes images up to this size, shrunk to fit it.
const i32 kShrinkableSide = 8192;

sImageFormatTables g_tables;
ImageSourceFactory g_factory = nullptr;

}  // namespace

void setImageFormatTables(const sImageFormatTables& tables) { g_tables = tables; }

const sImageFormatTables& getImageFormatTables() { return g_tables; }

void setImageSourceFactory(ImageSourceFactory factory) { g_factory = factory; }

ImageSourceFactory getImageSourceFactory() { return g_factory; }

sPoint getImageSizeLimit() {
    const iGraphics* graphics = iGraphics::getInstance();
    const sPoint device = graphics ? graphics->getMaxTextureSize() : sPoint(0, 0);
    // Each side is taken on its own: a device maximum of 4096 x 16384 gives a limit of 8192 x
    // 16384, and no device gives 8192 x 8192.
    return sPoint(std::max(device.x, kShrinkableSide), std::max(device.y, kShrinkableSide));
}

void checkImageSize(const LMH::String& name, u32 width, u32 height) {
    const sPoint limit = getImageSizeLimit();
    if (width <= u32(limit.x) && height <= u32(limit.y)) return;
    throw Debug::Exception(LMH::format(LMH::String("Image '%1%' is too large: %2% x %3% pixels, at most %4% x %5%"),
                                       name, width, height, limit.x, limit.y));
}
