/*
 * Turns decoded images into device textures and cursors through callbacks. createTexture either
 * replays an image decoded ahead of time or has the image source factory decode the named image.
 * Either way the source calls beginTexture with the size and format, which creates and locks the
 * texture, and then calls writeRows for each rectangle of pixels, which copies it in, clears the
 * untouched rest of the rows it touches and tracks opacity. Rows never written are cleared at the
 * end, and the unlocked texture passes to the caller. loadCursor follows the same pattern with
 * beginCursor and writeCursorRows into a 32 x 32 BGRA buffer.
 */
#include "platform/TextureCreator.h"

#include <algorithm>
#include <cstring>

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Exception.h"
#include "core/LogHook.h"
#include "core/Format.h"
#include "core/Settings.h"
#include "host/HostCursor.h"
#include "platform/ImageDecodeAhead.h"
#include "platform/ImageHelpers.h"

namespace {

const u32 kCursorSize = 32;

// The rectangle (x, y, width, height) cut to a target of targetWidth x targetHeight: the columns
// and rows left to copy, 0 when nothing remains.
void clip(u32 x, u32 y, u32 width, u32 height, u32 targetWidth, u32 targetHeight, u32& columns, u32& rows) {
    // Example: a rectangle at (30, 0), 8 x 4, on a 32 x 32 target gives 2 columns and 4 rows; a
    // start at or past the target's edge gives 0.
    columns = x < targetWidth ? std::min(width, targetWidth - x) : 0;
    rows = y < targetHeight ? std::min(height, targetHeight - y) : 0;
}

// Whether every pixel of the row has alpha 255; formats without alpha always have.
bool rowOpaque(const u8* row, u32 columns, eTextureFormat format) {
    switch (format) {
        case TF_BGRA_8:
            for (u32 i = 0; i < columns; ++i)
                if (row[4 * i + 3] != 0xFF) return false;
            return true;
        case TF_BGRA_4:
            // Little-endian 4444: alpha is the high nibble of the second byte.
            for (u32 i = 0; i < columns; ++i)
                if ((row[2 * i + 1] & 0xF0) != 0xF0) return false;
            return true;
        case TF_RGB_565:
            return true;
        // Any other format counts as not opaque, so its texture never claims to need no blending.
        default:
            return false;
    }
}

}  // namespace

cTextureCreator::cTextureCreator(Host::GraphicsDevice* device, bool powerOfTwo) : m_device(device) {
    // Only a colour setting of exactly 16 selects the 16-bit formats; without settings it stays
    // 32.
    int colorBits = 32;
    if (iSettings* settings = iSettings::getInstance())
        LMH::fromString(settings->get(LMH::String("Graphics"), LMH::String("colorbit")), colorBits);

    sImageFormatTables tables;
    tables.fromDescription[1] = TF_BGRA_8;
    tables.fromDescription[2] = TF_BGRA_4;
    tables.fromDescription[3] = TF_BGRA_8;
    tables.fromDescription[4] = TF_RGB_565;
    // With 16-bit colour, sources with alpha are stored as 4444 and those without as 565.
    tables.fromSource[TF_RGBA_8] = colorBits == 16 ? TF_BGRA_4 : TF_BGRA_8;
    tables.fromSource[TF_RGB_8] = colorBits == 16 ? TF_RGB_565 : TF_BGRA_8;
    tables.powerOfTwo = powerOfTwo;
    setImageFormatTables(tables);
}

// A texture still held is unlocked and released.
cTextureCreator::~cTextureCreator() { dropTexture(); }

Host::DeviceFormat cTextureCreator::toDeviceFormat(eTextureFormat format) {
    switch (format) {
        case TF_BGRA_8:
            return Host::DeviceFormat::A8R8G8B8;
        case TF_BGRA_4:
            return Host::DeviceFormat::A4R4G4B4;
        case TF_RGB_565:
            return Host::DeviceFormat::R5G6B5;
        default:
            return Host::DeviceFormat::Unknown;
    }
}

// A non-null m_bits means the texture is locked. The method can be called again when nothing is
// held.
void cTextureCreator::dropTexture() {
    if (m_texture && m_bits) m_texture->unlock();
    m_texture.reset();
    m_bits = nullptr;
    m_pitch = 0;
}

std::unique_ptr<Host::DeviceTexture> cTextureCreator::createTexture(const LMH::String& name, sPoint& imageSize,
                                                                    sPoint& textureSize) {
    ++m_texturesMade;
    dropTexture();
    m_format = TF_BGRA_8;
    m_opaque = false;

    // An image decoded ahead for this name is taken over; replaying it feeds the same callbacks as
    // a live decode.
    std::unique_ptr<cDecodedImage> decoded = m_ahead ? m_ahead->take(name) : nullptr;
    // Both delegates are heap objects. Each branch below either owns them, hands them to the
    // factory, or deletes them.
    ImageSizeCallback* size = makeDelegate(this, &cTextureCreator::beginTexture);
    ImagePixelCallback* pixels = makeDelegate(this, &cTextureCreator::writeRows);
    try {
        if (decoded) {
            // playBack only borrows the callbacks; the decoded image goes back for reuse only
            // after it has played back without throwing.
            std::unique_ptr<ImageSizeCallback> ownedSize(size);
            std::unique_ptr<ImagePixelCallback> ownedPixels(pixels);
            decoded->playBack(*size, *pixels, imageSize, textureSize);
            m_ahead->recycle(std::move(decoded));
        } else if (ImageSourceFactory factory = getImageSourceFactory()) {
            // The factory owns both callbacks from here on.
            std::unique_ptr<iImageHelper> source(factory(name, size, pixels));
            if (source) source->decode(imageSize, textureSize);
        } else {
            delete size;
            delete pixels;
        }
    } catch (...) {
        dropTexture();
        throw;
    }

    // No texture when there is no device, creation or locking failed, or the source never called
    // beginTexture.
    if (!m_texture) {
        Debug::logLine("game", LEVEL_ERROR, LMH::String("Can't create texture."));
        return nullptr;
    }
    // Rows already written or cleared are skipped. This must come before unlock, while m_bits
    // still points at the pixels.
    for (u32 r = 0; r < m_texture->height(); ++r) clearRow(r);
    m_texture->unlock();
    m_bits = nullptr;
    m_pitch = 0;
    // Padding around a smaller image is transparent; rows never written are too.
    m_opaque = m_opaque && imageSize == textureSize &&
               m_opaquePixels >= u64(m_texture->width()) * u64(m_texture->height());
    // Ownership leaves the creator; m_texture is empty afterwards.
    return std::move(m_texture);
}

// A source that calls this again replaces the texture it began before. With no device, or when
// locking fails, m_bits stays null and writeRows then ignores every rectangle.
void cTextureCreator::beginTexture(iImageHelper*, u32 width, u32 height, eTextureFormat format) {
    dropTexture();
    m_format = format;
    if (!m_device) return;
    m_texture = m_device->createTexture(width, height, toDeviceFormat(format));
    if (!m_texture) return;
    // lock reports the row stride in m_pitch, which can exceed width x bytes per pixel.
    m_bits = m_texture->lock(m_pitch);
    if (!m_bits) m_texture.reset();
    m_opaque = true;
    m_opaquePixels = 0;
    m_rowSet.assign(m_texture ? m_texture->height() : 0, false);
}

// Zeroes a whole row once. m_rowSet marks rows already cleared or fully written, so a later
// rectangle doesn't wipe an earlier one in the same row.
void cTextureCreator::clearRow(u32 r) {
    if (r >= m_rowSet.size() || m_rowSet[r]) return;
    std::memset(m_bits + std::size_t(r) * std::size_t(m_pitch), 0,
                std::size_t(m_texture->width()) * bytesPerPixel(m_format));
    m_rowSet[r] = true;
}

void cTextureCreator::writeRows(iImageHelper*, u32 x, u32 y, u32 width, u32 height, const u8* pixels) {
    if (!m_bits || !pixels) return;
    const u32 bytesPerPixel = cTextureCreator::bytesPerPixel(m_format);
    u32 columns = 0, rows = 0;
    // Clipped to the texture, which may be larger than the image.
    clip(x, y, width, height, m_texture->width(), m_texture->height(), columns, rows);
    if (columns == 0 || rows == 0) return;
    // The source advances by the rectangle's full width even when its right part is clipped away.
    const std::size_t sourceStride = std::size_t(width) * bytesPerPixel;
    const std::size_t rowBytes = std::size_t(columns) * bytesPerPixel;
    u8* target = m_bits + std::size_t(y) * std::size_t(m_pitch) + std::size_t(x) * bytesPerPixel;
    // A row written from edge to edge needs no clearing; the rest of a part-written row does.
    const bool wholeRows = x == 0 && columns == m_texture->width();
    for (u32 r = 0; r < rows; ++r, pixels += sourceStride, target += m_pitch) {
        if (wholeRows)
            m_rowSet[y + r] = true;
        else
            clearRow(y + r);
        std::memcpy(target, pixels, rowBytes);
        // After one row is found not opaque, the check is skipped for the rest.
        if (m_opaque) m_opaque = rowOpaque(pixels, columns, m_format);
    }
    // Compared with the texture's area in createTexture to prove every texel was covered.
    m_opaquePixels += u64(columns) * rows;
}

// m_cursorAsked is set before the check, so loadCursor can tell a refused size from an unreadable
// file.
void cTextureCreator::beginCursor(iImageHelper*, u32 width, u32 height, eTextureFormat format) {
    m_cursorAsked = true;
    if (format != TF_BGRA_8 || width != kCursorSize || height != kCursorSize)
        throw Debug::Exception(
            LMH::String("The cursor texture must be in TF_BGRA_8 format and 32x32 pixels in size."));
    m_cursorWidth = kCursorSize;
    m_cursorHeight = kCursorSize;
    m_cursorByteSize = kCursorSize * kCursorSize * 4;
    // Zero is transparent black for any pixel never written.
    m_cursorImage.assign(m_cursorByteSize, 0);
}

void cTextureCreator::writeCursorRows(iImageHelper*, u32 x, u32 y, u32 width, u32 height, const u8* pixels) {
    if (m_cursorImage.empty() || !pixels) return;
    u32 columns = 0, rows = 0;
    clip(x, y, width, height, m_cursorWidth, m_cursorHeight, columns, rows);
    // The source rows advance by the full rectangle width of 4-byte pixels, as in writeRows.
    for (u32 r = 0; r < rows; ++r)
        std::memcpy(&m_cursorImage[((y + r) * m_cursorWidth + x) * 4], pixels + std::size_t(r) * width * 4,
                    std::size_t(columns) * 4);
}

// Alpha is cut to one bit: only pixels with alpha 255 keep their colour, and any other alpha, even
// 254, becomes 0, 0, 0, 0. The size is trimmed to whole pixels.
std::vector<u8> cTextureCreator::cursorPixelsWithOneBitAlpha(const std::vector<u8>& bgra) {
    std::vector<u8> out(bgra.size() / 4 * 4, 0);
    for (std::size_t i = 0; i < out.size(); i += 4) {
        if (bgra[i + 3] < 255) continue;  // see-through: stays transparent black
        out[i] = bgra[i];
        out[i + 1] = bgra[i + 1];
        out[i + 2] = bgra[i + 2];
        out[i + 3] = 255;
    }
    return out;
}

// The buffer goes to the host with its full alpha; a null result is turned into an error by
// loadCursor.
Host::Cursor* cTextureCreator::makeCursor(sPoint hotSpot) {
    if (m_cursorImage.empty()) return nullptr;
    // Both images run top to bottom: no row flip.
    return Host::createColorCursor(m_cursorImage.data(), int(m_cursorWidth), int(m_cursorHeight), hotSpot.x,
                                   hotSpot.y);
}

Host::Cursor* cTextureCreator::makeCursorFromBitmaps(sPoint hotSpot) {
    if (m_cursorImage.empty()) return nullptr;
    std::vector<u8> pixels = cursorPixelsWithOneBitAlpha(m_cursorImage);
    return Host::createColorCursor(pixels.data(), int(m_cursorWidth), int(m_cursorHeight), hotSpot.x, hotSpot.y);
}

Host::Cursor* cTextureCreator::loadCursor(const LMH::String& path, sPoint hotSpot, bool alpha) {
    const LMH::String sizeMessage("The cursor texture must be in TF_BGRA_8 format and 32x32 pixels in size.");
    // Cleared first, so that when this load fails nothing from an earlier cursor is left to build
    // from.
    m_cursorImage.clear();
    m_cursorWidth = m_cursorHeight = m_cursorByteSize = 0;
    m_cursorAsked = false;
    sPoint imageSize, textureSize;
    try {
        // A 16-bit colour setting or a shrink factor for the name would make the cursor unusable.
        const u32 descriptionA8R8G8B8 = 1;
        SimpleHelper source(path, LMH::String(), descriptionA8R8G8B8, 1,
                            makeDelegate(this, &cTextureCreator::beginCursor),
                            makeDelegate(this, &cTextureCreator::writeCursorRows));
        source.decode(imageSize, textureSize);
    } catch (...) {
        // The size check speaks for itself; anything else is an unreadable file.
        if (m_cursorAsked && m_cursorImage.empty()) throw;
        m_cursorImage.clear();
        throw Debug::Exception(LMH::format(LMH::String("Can't load the cursor from file '%1%'"), path));
    }
    // With power-of-two textures a smaller image arrives padded to 32 x 32.
    if (imageSize != sPoint(i32(kCursorSize), i32(kCursorSize))) {
        m_cursorImage.clear();
        throw Debug::Exception(sizeMessage);
    }
    // alpha keeps the full alpha channel; otherwise the one-bit form is used.
    Host::Cursor* cursor = alpha ? makeCursor(hotSpot) : makeCursorFromBitmaps(hotSpot);
    if (!cursor) throw Debug::Exception(LMH::format(LMH::String("Can't convert the cursor from file '%1%'"), path));
    return cursor;
}
