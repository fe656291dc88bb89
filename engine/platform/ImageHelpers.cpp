/*
 * Implements the three image sources and the size arithmetic they share. computeImageSizes
 * decides, from the image, shrink factor, cache name and device maximum, whether rows are
 * box-filtered and by how much. The two row sources open their readers, call prepare for sizes,
 * device format and row size, then run, which creates the texture through the size callback and
 * hands over one decoded row at a time. PvrtcHelper skips that loop and hands the whole image over
 * in one call, while cTexCacheUsageGuard marks the time a cache copy is being written.
 */
#include "platform/ImageHelpers.h"

#include <algorithm>
#include <vector>

#include "core/Exception.h"
#include "core/FileManager.h"
#include "platform/Graphics.h"
#include "platform/ImageDecodeAhead.h"
#include "platform/ImageReader.h"
#include "platform/Pvrtc.h"

namespace {

// Doubles from 1 until it reaches value, stopping at 1 << 30 so the shift can't overflow i32: 600
// gives 1024, 1024 stays 1024, and 0 or a negative value gives 1.
i32 roundUpToPowerOfTwo(i32 value) {
    i32 result = 1;
    while (result < value && result < (1 << 30)) result <<= 1;
    return result;
}

// Ceiling division for positive values: 4096 / 2048 gives 2, 4097 / 2048 gives 3.
i32 divideRoundingUp(i32 value, i32 divisor) { return (value + divisor - 1) / divisor; }

sPoint maxTextureSize() {
    iGraphics* graphics = iGraphics::getInstance();
    return graphics ? graphics->getMaxTextureSize() : sPoint(0, 0);
}

// The device format for the description format, or under AUTO (0) for the image's own format.
eTextureFormat chooseFormat(u32 descriptionFormat, eTextureFormat source) {
    const sImageFormatTables& tables = getImageFormatTables();
    const u32 descriptions = sizeof tables.fromDescription / sizeof tables.fromDescription[0];
    const u32 sources = sizeof tables.fromSource / sizeof tables.fromSource[0];
    // A description format past the table (5 entries, index 0 unused) falls back to TF_BGRA_8;
    // under AUTO the source format's enumerator is the index, and one of 3 or more falls back the
    // same way.
    if (descriptionFormat != 0) return descriptionFormat < descriptions ? tables.fromDescription[descriptionFormat] : TF_BGRA_8;
    return u32(source) < sources ? tables.fromSource[source] : TF_BGRA_8;
}

// Rounds a byte count up to a multiple of four, e.g. 1001 to 1004, then narrows it to u32.
u32 roundUpToFour(u64 bytes) { return u32((bytes + 3) & ~u64(3)); }

// Averages S.x x S.y pixels of the rows into the first row, per channel with integer division;
// the last columns that do not fill a group are dropped. Output pixel x lies before input
// pixel x * S.x, so the first row can take the result.
void boxFilter(u8* rows, u32 rowBytes, const sPoint& scale, u32 outputWidth, u32 bytesPerPixel) {
    // sums holds four channels, so bytesPerPixel must be at most 4. With scale (2, 2) the divisor
    // is 4 and output pixel x averages input pixels 2x and 2x+1 of rows 0 and 1; a channel summing
    // to 1021 becomes 255.
    const u32 sx = u32(scale.x), sy = u32(scale.y);
    const u32 divisor = sx * sy;
    u32 sums[4];
    for (u32 x = 0; x < outputWidth; ++x) {
        for (u32 c = 0; c < bytesPerPixel; ++c) sums[c] = 0;
        for (u32 r = 0; r < sy; ++r) {
            const u8* p = rows + std::size_t(r) * rowBytes + std::size_t(x) * sx * bytesPerPixel;
            for (u32 i = 0; i < sx; ++i, p += bytesPerPixel)
                for (u32 c = 0; c < bytesPerPixel; ++c) sums[c] += p[c];
        }
        u8* out = rows + std::size_t(x) * bytesPerPixel;
        for (u32 c = 0; c < bytesPerPixel; ++c) out[c] = u8(sums[c] / divisor);
    }
}

// The colour image's RGB row and the mask's bytes become RGBA, from the last pixel back so the
// row can grow in place.
void mergeMask(u8* row, const u8* mask, u32 width) {
    // The row needs room for width * 4 bytes. Going backwards, pixel i's RGB at 3i is read before
    // its RGBA goes to 4i, and those four bytes overlap only input of pixels at index i or above,
    // which are already done.
    for (u32 i = width; i-- > 0;) {
        const u8 r = row[i * 3], g = row[i * 3 + 1], b = row[i * 3 + 2];
        u8* out = row + std::size_t(i) * 4;
        out[0] = r;
        out[1] = g;
        out[2] = b;
        out[3] = mask[i];
    }
}

std::unique_ptr<iImageReader> openReader(const LMH::String& name) {
    std::unique_ptr<iImageReader> reader = openImageReader(name);
    // openImageReader gives no reader for an extension other than png, jpg or jpeg; that becomes
    // an exception naming the file.
    if (!reader) throw Debug::Exception(LMH::String("Can't open file: ") + name);
    return reader;
}

}  // namespace

sImageSizes computeImageSizes(const sPoint& image, u32 factor, bool cached, bool powerOfTwo, const sPoint& maximum) {
    // A factor of 0 or 1 means no shrink; larger ones are capped at 65536, so 3 stays 3 and 100000
    // becomes 65536.
    const i32 f = factor < 2 ? 1 : i32(std::min<u32>(factor, 1u << 16));
    sImageSizes sizes;
    sizes.texture = powerOfTwo ? sPoint(roundUpToPowerOfTwo(image.x), roundUpToPowerOfTwo(image.y)) : image;
    sizes.scale = sPoint(f, f);
    sizes.decoded = image;
    sizes.logical = image;
    sizes.logicalTexture = sizes.texture;
    // Judged on the texture after power-of-two rounding: a 3000 x 2000 image with powerOfTwo needs
    // 4096 x 2048, too big for a 2048 maximum.
    sizes.tooBig = (maximum.x > 0 && sizes.texture.x > maximum.x) || (maximum.y > 0 && sizes.texture.y > maximum.y);
    // Without a cache name and within the maximum, rows pass unfiltered at the image's size; a
    // factor of 2 on a 512 x 256 file only makes the logical sizes 1024 x 512.
    if (!cached && !sizes.tooBig) {
        // An already shrunk copy keeps the size it was authored at.
        if (f > 1) {
            sizes.logical = image * f;
            sizes.logicalTexture = sizes.texture * f;
        }
        return sizes;
    }
    sizes.shrinking = true;
    // With no factor, the scale is the least per axis that fits the maximum, so the 3000 x 2000
    // example with a 2048 maximum gets scale (2, 1); a factor above 1 is used as it is.
    if (f == 1)
        sizes.scale = sPoint(maximum.x > 0 ? std::max(1, divideRoundingUp(sizes.texture.x, maximum.x)) : 1,
                             maximum.y > 0 ? std::max(1, divideRoundingUp(sizes.texture.y, maximum.y)) : 1);
    // Integer division drops leftover pixels: the example decodes 1500 x 2000 rows into a 2048 x
    // 2048 texture, while the logical sizes stay 3000 x 2000 and 4096 x 2048.
    sizes.decoded = sPoint(image.x / sizes.scale.x, image.y / sizes.scale.y);
    sizes.texture = sPoint(sizes.texture.x / sizes.scale.x, sizes.texture.y / sizes.scale.y);
    return sizes;
}

// ---- what every source has ----

namespace {

// Holds the names, the shrink factor clamped to at least 1, and the two callbacks, which it owns
// from construction through the unique_ptrs.
struct sSourceBase {
    u32 descriptionFormat = 0;
    eTextureFormat pixelFormat = TF_SINGLE_8;
    LMH::String colourName;
    LMH::String cacheName;
    u32 factor = 1;
    bool tooBig = false;
    std::unique_ptr<ImageSizeCallback> size;
    std::unique_ptr<ImagePixelCallback> pixels;

    sSourceBase(const LMH::String& colour, const LMH::String& cache, u32 description, u32 shrink,
                ImageSizeCallback* sizeCallback, ImagePixelCallback* pixelCallback)
        : descriptionFormat(description),
          colourName(colour),
          cacheName(cache),
          factor(shrink < 2 ? 1 : shrink),
          size(sizeCallback),
          pixels(pixelCallback) {}
};

// The part of a decode both row sources share: sizes, format, converter and the row loop.
struct sRowSource : sSourceBase {
    using sSourceBase::sSourceBase;

    sPoint imageSize;
    sImageSizes sizes;
    u32 rowBytes = 0;
    eTextureFormat sourceFormat = TF_RGBA_8;
    std::unique_ptr<cRowConverter> converter;
    std::unique_ptr<iImageWriter> writer;

    // After the readers are open: sizes, the device format and the row size.
    void prepare(const sPoint& image, eTextureFormat source, u32 readerRowBytes) {
        imageSize = image;
        sourceFormat = source;
        // A cache name counts as cached, which makes sizes.shrinking true, so any source that
        // writes a cache file also filters its rows.
        sizes = computeImageSizes(image, factor, !cacheName.isEmpty(), getImageFormatTables().powerOfTwo,
                                  maxTextureSize());
        tooBig = sizes.tooBig;
        pixelFormat = chooseFormat(descriptionFormat, source);
        converter = std::make_unique<cRowConverter>(source, pixelFormat);
        const u32 widest = std::max(getBytesPerPixel(source), converter->getWidestPixel());
        // Room for a row in the widest form it takes and for what the reader writes: width 3,
        // widest 4 and a 9-byte RGB reader row give max(12, 12) = 12.
        rowBytes = std::max(roundUpToFour(u64(std::max(image.x, 0)) * widest), roundUpToFour(readerRowBytes));
    }

    // An image shrunk to nothing has no copy to keep. Cache files are written on the main thread
    // only: a worker decoding ahead gives such an image back.
    bool wantsCacheFile() const {
        const bool wanted = !cacheName.isEmpty() && sizes.decoded.x > 0 && sizes.decoded.y > 0;
        if (wanted) cImageDecodeAhead::leaveFileWritesToMainThread();
        return wanted;
    }

    // readRows(buffer, count) reads count rows of rowBytes each into buffer, in the source format.
    template <class ReadRows>
    void run(iImageHelper* helper, sPoint& logical, sPoint& logicalTexture, const ReadRows& readRows) {
        std::unique_ptr<cTexCacheUsageGuard> guard;
        // The guard exists only while a cache file is written, and done() is reached only after
        // the last row, so an exception out of any row leaves the usage marker in place.
        if (writer) guard = std::make_unique<cTexCacheUsageGuard>();
        size->invoke(helper, u32(sizes.texture.x), u32(sizes.texture.y), pixelFormat);

        // While shrinking, each output row consumes scale.y source rows; rows below decoded.y *
        // scale.y are never read.
        const u32 rowsPerStep = sizes.shrinking ? u32(sizes.scale.y) : 1;
        const bool filter = sizes.shrinking && (sizes.scale.x > 1 || sizes.scale.y > 1);
        const u32 outputWidth = u32(std::max(sizes.decoded.x, 0));
        const u32 bytesPerPixel = getBytesPerPixel(sourceFormat);
        std::vector<u8> buffers(std::size_t(rowsPerStep) * rowBytes);
        for (i32 y = 0; y < sizes.decoded.y; ++y) {
            readRows(buffers.data(), rowsPerStep);
            if (filter) boxFilter(buffers.data(), rowBytes, sizes.scale, outputWidth, bytesPerPixel);
            // The writer gets the filtered rows before conversion, so the cache file holds the
            // source format and not the device format.
            if (writer) writer->writeRow(buffers.data());
            converter->convert(buffers.data(), outputWidth);
            // One row at a time, at x 0 and the decoded row index y, from the first row's buffer,
            // which the conversion has just rewritten in place.
            pixels->invoke(helper, 0, u32(y), outputWidth, 1, buffers.data());
        }
        if (guard) guard->done();
        logical = sizes.logical;
        logicalTexture = sizes.logicalTexture;
    }
};

}  // namespace

// ---- SimpleHelper ----

struct SimpleHelper::sState : sRowSource {
    using sRowSource::sRowSource;
    std::unique_ptr<iImageReader> reader;
};

SimpleHelper::SimpleHelper(const LMH::String& colourName, const LMH::String& cacheName, u32 descriptionFormat,
                           u32 factor, ImageSizeCallback* size, ImagePixelCallback* pixels)
    : m_state(new sState(colourName, cacheName, descriptionFormat, factor, size, pixels)) {}

SimpleHelper::~SimpleHelper() {}

void SimpleHelper::decode(sPoint& imageSize, sPoint& textureSize) {
    sState& s = *m_state;
    s.reader = openReader(s.colourName);
    // Asking for the format opens the file, so a bad file or an oversized header throws here,
    // before the size callback creates any texture.
    const eTextureFormat source = s.reader->getFormat();
    s.prepare(s.reader->getSize(), source, s.reader->getRowBytes());
    // The writer comes from the reader, so its kind follows the image's: a PngReader makes a
    // PngWriter and a JpgReader a JpgWriter.
    if (s.wantsCacheFile()) s.writer = s.reader->createWriter(s.cacheName, source, s.sizes.decoded);
    // Rows handed over as read: the reader may write the device format itself.
    if (!s.sizes.shrinking && s.converter->isNeeded() && s.reader->setOutputFormat(s.pixelFormat)) {
        // This branch runs only without shrinking, which means without a cache name, so no writer
        // exists to receive device-format rows. The new converter has nothing to do, and rowBytes
        // may grow, e.g. from 3 to 4 bytes per pixel for BGRA.
        s.sourceFormat = s.pixelFormat;
        s.converter = std::make_unique<cRowConverter>(s.pixelFormat, s.pixelFormat);
        s.rowBytes = std::max(s.rowBytes, roundUpToFour(s.reader->getRowBytes()));
    }
    iImageReader& reader = *s.reader;
    const u32 rowBytes = s.rowBytes;
    // The lambda reads count rows back to back, rowBytes apart, matching the buffer that run
    // allocates.
    s.run(this, imageSize, textureSize, [&](u8* rows, u32 count) {
        for (u32 k = 0; k < count; ++k) reader.readRow(rows + std::size_t(k) * rowBytes);
    });
}

// ---- ComplexHelper ----

struct ComplexHelper::sState : sRowSource {
    sState(const LMH::String& colour, const LMH::String& mask, const LMH::String& cache, u32 description, u32 shrink,
           ImageSizeCallback* sizeCallback, ImagePixelCallback* pixelCallback)
        : sRowSource(colour, cache, description, shrink, sizeCallback, pixelCallback), maskName(mask) {}

    LMH::String maskName;
    std::unique_ptr<iImageReader> colourReader;
    std::unique_ptr<iImageReader> maskReader;
};

ComplexHelper::ComplexHelper(const LMH::String& colourName, const LMH::String& maskName,
                             const LMH::String& cacheName, u32 descriptionFormat, u32 factor,
                             ImageSizeCallback* size, ImagePixelCallback* pixels)
    : m_state(new sState(colourName, maskName, cacheName, descriptionFormat, factor, size, pixels)) {}

ComplexHelper::~ComplexHelper() {}

void ComplexHelper::decode(sPoint& imageSize, sPoint& textureSize) {
    sState& s = *m_state;
    s.colourReader = openReader(s.colourName);
    s.maskReader = openReader(s.maskName);
    const sPoint size = s.colourReader->getSize();
    // Both files must match in size and be RGB and one-byte grey respectively; otherwise the
    // decode throws before any texture exists.
    if (size != s.maskReader->getSize())
        throw Debug::Exception(LMH::String("Complex image error: mask size invalid for file ") + s.colourName);
    if (s.colourReader->getFormat() != TF_RGB_8 || s.maskReader->getFormat() != TF_SINGLE_8)
        throw Debug::Exception(LMH::String("Complex image error: pixel formats invalid for file ") + s.colourName);
    // Merged rows are RGBA, so prepare treats RGBA as the source format; the colour reader's row
    // size still counts towards rowBytes.
    s.prepare(size, TF_RGBA_8, s.colourReader->getRowBytes());
    // Here the cache writer is chosen by the cache name's extension, and it always receives RGBA
    // rows.
    if (s.wantsCacheFile()) s.writer = createImageWriter(s.cacheName, TF_RGBA_8, s.sizes.decoded);

    const u32 width = u32(size.x);
    // Mask rows get at least one byte per pixel, rounded up to four, and there is one row for each
    // source row a step consumes.
    const u32 maskRowBytes = roundUpToFour(std::max<u64>(width, s.maskReader->getRowBytes()));
    std::vector<u8> maskRows(std::size_t(s.sizes.shrinking ? s.sizes.scale.y : 1) * maskRowBytes);
    iImageReader& colour = *s.colourReader;
    iImageReader& mask = *s.maskReader;
    const u32 rowBytes = s.rowBytes;
    s.run(this, imageSize, textureSize, [&](u8* rows, u32 count) {
        for (u32 k = 0; k < count; ++k) {
            u8* row = rows + std::size_t(k) * rowBytes;
            u8* maskRow = maskRows.data() + std::size_t(k) * maskRowBytes;
            colour.readRow(row);
            mask.readRow(maskRow);
            mergeMask(row, maskRow, width);
        }
    });
}

// ---- PvrtcHelper ----

struct PvrtcHelper::sState : sSourceBase {
    using sSourceBase::sSourceBase;
};

PvrtcHelper::PvrtcHelper(const LMH::String& name, u32 descriptionFormat, ImageSizeCallback* size,
                         ImagePixelCallback* pixels)
    : m_state(new sState(name, LMH::String(), descriptionFormat, 1, size, pixels)) {}

PvrtcHelper::~PvrtcHelper() {}

void PvrtcHelper::decode(sPoint& imageSize, sPoint& textureSize) {
    sState& s = *m_state;
    iFileManager* files = iFileManager::getInstance();
    std::unique_ptr<iFile> file = files ? files->openFileWithRetries(s.colourName, 0) : nullptr;
    if (!file) throw Debug::Exception(LMH::String("Can't open file: ") + s.colourName);
    sPvrImage image;
    Debug::namingFile(s.colourName, [&] { readPvrImage(*file, s.colourName, image); });
    file.reset();

    // Whatever the description format, the output is BGRA, unshrunk and uncached, and the image
    // and texture sizes are both the file's.
    s.pixelFormat = TF_BGRA_8;
    s.size->invoke(this, image.width, image.height, TF_BGRA_8);
    imageSize = textureSize = sPoint(i32(image.width), i32(image.height));
    // A single call hands over every row at once, unlike the row sources.
    s.pixels->invoke(this, 0, 0, image.width, image.height, image.pixels.data());
}

// ---- cTexCacheUsageGuard ----

namespace {

LMH::String& markerPath() {
    // A function-local static, so the path exists before any setter or guard uses it;
    // setMarkerPath replaces it for every later guard.
    static LMH::String path("user:texcache/usage");
    return path;
}

}  // namespace

struct cTexCacheUsageGuard::sState {
    std::unique_ptr<iFile> file;
};

cTexCacheUsageGuard::cTexCacheUsageGuard() : m_state(new sState) {
    if (iFileManager* files = iFileManager::getInstance()) m_state->file = files->open(getMarkerPath(), 1);
}

cTexCacheUsageGuard::~cTexCacheUsageGuard() {
    // The marker is closed first in every case; it is removed only after done(), and a failing
    // remove is swallowed because destructors must not throw.
    m_state->file.reset();
    if (!m_done) return;
    try {
        if (iFileManager* files = iFileManager::getInstance()) files->remove(getMarkerPath());
    } catch (...) {
        // A marker left behind only costs the cache at the next start.
    }
}

void cTexCacheUsageGuard::setMarkerPath(const LMH::String& path) { markerPath() = path; }

const LMH::String& cTexCacheUsageGuard::getMarkerPath() { return markerPath(); }
