#pragma once
// Turns decoded images into device textures: an image source hands its rows, already in the
// texture's pixel format, to beginTexture and writeRows, which write them into the locked
// texture. It also collects a 32 x 32 BGRA image into memory and makes a mouse cursor of it.
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "host/GraphicsDevice.h"
#include "platform/ImageHelper.h"
#include "platform/TextureFormat.h"

namespace Host {
struct Cursor;
}
class cImageDecodeAhead;

class cTextureCreator : public Singleton<cTextureCreator> {
public:
    // Reads "Graphics"/"colorbit" (32 when absent) and hands the format tables, with the
    // power-of-two flag, to the image sources. The device is not owned.
    cTextureCreator(Host::GraphicsDevice* device, bool powerOfTwo);
    virtual ~cTextureCreator();

    // Decodes the named image into a new texture, unlocked on return. Null, with "Can't create
    // texture." on the "game" log, when nothing was made. A name a registered decode-ahead has
    // decoded already is played back from it.
    std::unique_ptr<Host::DeviceTexture> createTexture(const LMH::String& name, sPoint& imageSize,
                                                       sPoint& textureSize);
    // The last texture made was filled whole by its image, with alpha 255 in every pixel.
    bool wasOpaque() const { return m_opaque; }
    // createTexture calls so far: a texture's pixels change only through a new one.
    u32 getTexturesMade() const { return m_texturesMade; }

    // The two callbacks of an image source that makes a texture. A second beginTexture in one
    // decode drops the first texture; rows outside the texture are cut off.
    void beginTexture(iImageHelper* source, u32 width, u32 height, eTextureFormat format);
    void writeRows(iImageHelper* source, u32 x, u32 y, u32 width, u32 height, const u8* pixels);

    // The two callbacks of an image source that makes a cursor image: 32 x 32 TF_BGRA_8 only.
    void beginCursor(iImageHelper* source, u32 width, u32 height, eTextureFormat format);
    void writeCursorRows(iImageHelper* source, u32 x, u32 y, u32 width, u32 height, const u8* pixels);
    // A cursor with alpha from the collected image; null when there is none or no display.
    // Release it with Host::destroyCursor.
    Host::Cursor* makeCursor(sPoint hotSpot);
    // The same with one-bit transparency (see cursorPixelsWithOneBitAlpha).
    Host::Cursor* makeCursorFromBitmaps(sPoint hotSpot);
    // Decodes the image file into the cursor image, always as 8-bit BGRA at full size whatever
    // the texture descriptions say, and makes a cursor of it: with alpha, or else with one-bit
    // transparency. Throws when the file can't be decoded ("Can't load the cursor from file
    // '<path>'"), is not 32 x 32, or gives no cursor ("Can't convert the cursor from file '<path>'").
    Host::Cursor* loadCursor(const LMH::String& path, sPoint hotSpot, bool alpha);

    // The collected cursor image, 4 bytes (B, G, R, A) per pixel; empty before beginCursor.
    const std::vector<u8>& getCursorImage() const { return m_cursorImage; }
    // A pixel with alpha below 255 becomes fully transparent black; any other keeps its colour
    // with alpha 255.
    static std::vector<u8> cursorPixelsWithOneBitAlpha(const std::vector<u8>& bgra);
    // Formats 0, 4 and 6 have a device format; every other is Unknown.
    static Host::DeviceFormat toDeviceFormat(eTextureFormat format);
    // The bytes writeRows reads per pixel of rows in that format.
    static u32 bytesPerPixel(eTextureFormat format) { return (format == TF_BGRA_4 || format == TF_RGB_565) ? 2 : 4; }

    // The decode-ahead that createTexture asks first (not owned; null: none).
    void setDecodeAhead(cImageDecodeAhead* ahead) { m_ahead = ahead; }
    cImageDecodeAhead* getDecodeAhead() const { return m_ahead; }

private:
    void dropTexture();
    // Zeroes the texture's row r unless it was written whole or zeroed already.
    void clearRow(u32 r);

    eTextureFormat m_format = TF_BGRA_8;
    Host::GraphicsDevice* m_device;
    cImageDecodeAhead* m_ahead = nullptr;
    std::unique_ptr<Host::DeviceTexture> m_texture;
    i32 m_pitch = 0;
    u8* m_bits = nullptr;
    // Of the texture being written: every row so far had alpha 255 only, and the pixels written.
    bool m_opaque = false;
    u64 m_opaquePixels = 0;
    u32 m_texturesMade = 0;
    // Per row of the texture being written: its bytes are all set (written whole or zeroed). A
    // locked texture holds whatever the device left there.
    std::vector<bool> m_rowSet;
    u32 m_cursorWidth = 0;
    u32 m_cursorHeight = 0;
    u32 m_cursorByteSize = 0;
    bool m_cursorAsked = false;  // beginCursor was called in the running loadCursor
    std::vector<u8> m_cursorImage;
};
