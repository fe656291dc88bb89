#pragma once
// Row-by-row image readers and writers for PNG (libpng) and JPEG (libjpeg). Every file goes
// through the file manager, so images may lie in asset folders, pack files or the user folder.
// Failures throw Debug::Exception; the object that threw is then only destroyed.
#include <memory>

#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "platform/TextureFormat.h"

class iImageWriter {
public:
    virtual ~iImageWriter() {}
    // The next row, top to bottom, in the pixel format given at construction. Rows past the
    // last are ignored.
    virtual void writeRow(const u8* row) = 0;
};

// Opens on the first of getRowBytes, getSize, getFormat and readRow; rows come once, top to
// bottom.
class iImageReader {
public:
    virtual ~iImageReader() {}
    // A writer of the reader's own file type; does not open the reader.
    virtual std::unique_ptr<iImageWriter> createWriter(const LMH::String& name, eTextureFormat format,
                                                       const sPoint& size) = 0;
    // Bytes of one row as readRow delivers it.
    virtual u32 getRowBytes() = 0;
    virtual sPoint getSize() = 0;
    virtual eTextureFormat getFormat() = 0;
    // Copies the next row into destination (getRowBytes bytes) and returns its index; after the
    // last row the decode is finished. Past the last row nothing is copied and the height is
    // returned.
    virtual u32 readRow(u8* destination) = 0;
    // Asks for the rows in another format, before the first row; true when the reader delivers
    // that format from now on (getFormat and getRowBytes follow). Spares a conversion pass.
    virtual bool setOutputFormat(eTextureFormat format) { return format == getFormat(); }
};

// By the exact extension: "png" a PngReader, "jpg" or "jpeg" a JpgReader, else null. The file
// is not looked at.
std::unique_ptr<iImageReader> openImageReader(const LMH::String& name);
// Chosen the same way; null for another extension.
std::unique_ptr<iImageWriter> createImageWriter(const LMH::String& name, eTextureFormat format, const sPoint& size);

// Delivers TF_SINGLE_8 for grey images without transparency and TF_RGBA_8 for every other.
class PngReader : public iImageReader {
public:
    explicit PngReader(const LMH::String& name);
    ~PngReader() override;
    std::unique_ptr<iImageWriter> createWriter(const LMH::String& name, eTextureFormat format,
                                               const sPoint& size) override;
    u32 getRowBytes() override;
    sPoint getSize() override;
    eTextureFormat getFormat() override;
    u32 readRow(u8* destination) override;

    struct sState;

private:
    std::unique_ptr<sState> m_state;
};

// Delivers TF_RGB_8; only three-component images that decode to RGB are accepted. Opening
// reads the header; decompression starts with the first row, so that setOutputFormat can still
// have the library write TF_BGRA_8 or TF_RGBA_8 itself.
class JpgReader : public iImageReader {
public:
    explicit JpgReader(const LMH::String& name);
    ~JpgReader() override;
    std::unique_ptr<iImageWriter> createWriter(const LMH::String& name, eTextureFormat format,
                                               const sPoint& size) override;
    u32 getRowBytes() override;
    sPoint getSize() override;
    eTextureFormat getFormat() override;
    u32 readRow(u8* destination) override;
    bool setOutputFormat(eTextureFormat format) override;

    struct sState;

private:
    std::unique_ptr<sState> m_state;
};

// The writers create "<name>.tmp" on the first row and move it onto the name once the last row
// is written, when they are destroyed; a writer destroyed before that removes the ".tmp" and
// leaves the name untouched. A fresh writer touches no file.

// 8-bit RGBA, rows of another format converted.
class PngWriter : public iImageWriter {
public:
    PngWriter(const LMH::String& name, eTextureFormat format, const sPoint& size);
    ~PngWriter() override;
    void writeRow(const u8* row) override;

    struct sState;

private:
    std::unique_ptr<sState> m_state;
};

// RGB at quality 90, rows of another format converted.
class JpgWriter : public iImageWriter {
public:
    JpgWriter(const LMH::String& name, eTextureFormat format, const sPoint& size);
    ~JpgWriter() override;
    void writeRow(const u8* row) override;

    struct sState;

private:
    std::unique_ptr<sState> m_state;
};

// Converts rows in place from one format to another; grey goes through TF_RGBA_8 when there is
// no direct converter. Throws "Texture format conversion is not implemented" at construction
// when there is no way at all.
class cRowConverter {
public:
    cRowConverter(eTextureFormat source, eTextureFormat target);
    bool isNeeded() const { return m_first != nullptr; }
    // The widest pixel on the way, in bytes: a row buffer holds count x this.
    u32 getWidestPixel() const { return m_widest; }
    void convert(u8* pixels, u32 count) const {
        if (m_first) m_first(pixels, count);
        if (m_second) m_second(pixels, count);
    }

private:
    PixelConverter m_first = nullptr;
    PixelConverter m_second = nullptr;
    u32 m_widest = 0;
};
