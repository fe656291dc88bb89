/*
 * Reads and writes PNG and JPEG images row by row over the engine's file interface, and converts
 * rows between pixel formats. A reader opens its file on the first question about size, format or
 * row bytes, hands out one row per readRow and finishes the library stream after the last; once
 * failed, every later call throws again. A writer starts on its first row and writes into the name
 * plus ".tmp", which its destructor moves into place only when every row went out. Library errors
 * arrive as long jumps into runPng or runJpeg, set a failed flag, and check() throws.
 */
#include "platform/ImageReader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/FileName.h"
#include "core/Format.h"
#include "core/LogHook.h"
#include "platform/ImageHelper.h"

// libpng and libjpeg report errors by long jumps. A C++ exception must never cross their C
// frames, so every call into them runs inside a small frame that sets the jump target and owns
// nothing with a destructor; the jump lands there and the caller throws. Callbacks that the
// libraries call (file reads and writes) catch everything before they jump.

namespace {

// The size shared by the buffered input and output and the JPEG stream buffers: 32768 bytes.
const u32 kIoBufferSize = 32768;

std::unique_ptr<iFile> openForReading(const LMH::String& name) {
    iFileManager* files = iFileManager::getInstance();
    // Throws naming the file when there is no file manager or the open yields nothing, so readers
    // never hold a null file.
    std::unique_ptr<iFile> file = files ? files->openFileWithRetries(name, 0) : nullptr;
    if (!file) throw Debug::Exception(LMH::String("Can't open file: ") + name);
    return file;
}

std::unique_ptr<iFile> openTemporary(const LMH::String& name) {
    iFileManager* files = iFileManager::getInstance();
    if (!files) throw Debug::Exception(LMH::String("Can't open file: ") + name);
    // Only a missing file manager throws here; the opened file is passed on as the manager returns
    // it.
    return files->open(name + ".tmp", 1);
}

// Puts a finished "<name>.tmp" in place, or drops an unfinished one; a move that fails is logged
// and its ".tmp" dropped too, so a cache image never vanishes unnoticed. Runs in destructors, so
// it never throws.
void settleTemporary(const LMH::String& name, bool started, bool complete) noexcept {
    if (!started) return;
    iFileManager* files = iFileManager::getInstance();
    if (!files) return;
    try {
        const LMH::String temporary = name + ".tmp";
        // An incomplete file counts as placed, so it is dropped without a warning; only a complete
        // one whose move fails or throws is logged.
        bool placed = !complete;
        try {
            if (complete) placed = files->move(temporary, name, true);
        } catch (...) {
            placed = false;
        }
        if (!placed)
            Debug::logLine("game", LEVEL_WARNING,
                           LMH::format(LMH::String("Can't move '%1%' to '%2%', the image is dropped"), temporary, name));
        files->remove(temporary);
    } catch (...) {
    }
}

// The files below do not buffer and the libraries ask for a few bytes at a time.
class cBufferedInput {
public:
    explicit cBufferedInput(iFile& file) : m_file(file), m_buffer(kIoBufferSize) {}

    // False at the end of the file or when the file failed.
    bool read(u8* out, std::size_t length) noexcept {
        try {
            while (length > 0) {
                if (m_position == m_end) {
                    // With the buffer empty, a request of at least a buffer's size goes straight
                    // into out: a 40000-byte read is read directly, while a 100-byte read fills up
                    // to 32768 bytes of buffer and copies 100.
                    if (length >= kIoBufferSize) {
                        // A single call asks for at most 0x40000000 bytes so the count fits the
                        // u32 argument; the loop repeats for the rest.
                        const u32 got = m_file.read(out, u32(std::min<std::size_t>(length, 0x40000000u)));
                        // A zero read ends the request with false; part of out may already be
                        // filled.
                        if (got == 0) return false;
                        out += got;
                        length -= got;
                        continue;
                    }
                    m_end = m_file.read(m_buffer.data(), kIoBufferSize);
                    m_position = 0;
                    if (m_end == 0) return false;
                }
                const std::size_t n = std::min<std::size_t>(length, m_end - m_position);
                std::memcpy(out, m_buffer.data() + m_position, n);
                m_position += u32(n);
                out += n;
                length -= n;
            }
            return true;
        } catch (...) {
            return false;
        }
    }

private:
    iFile& m_file;
    std::vector<u8> m_buffer;
    u32 m_position = 0;
    u32 m_end = 0;
};

class cBufferedOutput {
public:
    cBufferedOutput() : m_buffer(kIoBufferSize) {}
    void attach(iFile* file) { m_file = file; }

    bool write(const u8* data, std::size_t length) noexcept {
        while (length > 0) {
            // A full buffer is flushed before more is copied; when that flush fails, the rest is
            // not taken.
            if (m_used == kIoBufferSize && !flush()) return false;
            const std::size_t n = std::min<std::size_t>(length, kIoBufferSize - m_used);
            std::memcpy(m_buffer.data() + m_used, data, n);
            m_used += u32(n);
            data += n;
            length -= n;
        }
        return true;
    }
    bool flush() noexcept {
        if (m_used == 0) return true;
        try {
            // A short write counts as failure and keeps m_used, so nothing buffered is discarded;
            // without an attached file every flush of pending bytes fails.
            if (!m_file || m_file->write(m_buffer.data(), m_used) != m_used) return false;
        } catch (...) {
            return false;
        }
        m_used = 0;
        return true;
    }

private:
    iFile* m_file = nullptr;
    std::vector<u8> m_buffer;
    u32 m_used = 0;
};

// ---- libpng ----

// The value our error handler jumps with.
const int kPngJumpCode = 1;

void logPngLine(eLogLevel level, const char* prefix, const char* message) noexcept {
    try {
        // Called from inside libpng's frames, so any exception from building or logging the line
        // is swallowed.
        Debug::logLine("game", level, LMH::String(prefix) + LMH::String(message ? message : ""));
    } catch (...) {
    }
}

// Whatever the message, the line is written (and its strings freed) before the jump.
void pngError(png_structp png, png_const_charp message) {
    logPngLine(LEVEL_ERROR, "PNG Error: ", message);
    // png_longjmp lands in the setjmp of the runPng call in progress, which then returns false;
    // this function never returns.
    png_longjmp(png, kPngJumpCode);
}

// Warnings are only logged; decoding goes on.
void pngWarning(png_structp, png_const_charp message) { logPngLine(LEVEL_WARNING, "PNG warning: ", message); }

void pngRead(png_structp png, png_bytep out, std::size_t length) {
    // The io pointer is the cBufferedInput that PngReader gave png_set_read_fn. A short read
    // becomes png_error, which reaches pngError, so "PNG Error: Read Error" is logged and the jump
    // follows.
    cBufferedInput* input = static_cast<cBufferedInput*>(png_get_io_ptr(png));
    if (!input->read(out, length)) png_error(png, "Read Error");
}

void pngWrite(png_structp png, png_bytep data, std::size_t length) {
    // The io pointer is the cBufferedOutput that PngWriter gave png_set_write_fn; a failed write
    // or flush logs "PNG Error: Write Error" and jumps.
    cBufferedOutput* output = static_cast<cBufferedOutput*>(png_get_io_ptr(png));
    if (!output->write(data, length)) png_error(png, "Write Error");
}

void pngFlush(png_structp png) {
    cBufferedOutput* output = static_cast<cBufferedOutput*>(png_get_io_ptr(png));
    if (!output->flush()) png_error(png, "Write Error");
}

// The frame a long jump of libpng lands in; false when it did.
template <class Step>
bool runPng(png_structp png, const Step& step) {
    // setjmp returns 0 on the direct call, so step runs; after a png_longjmp it returns
    // kPngJumpCode and the frame reports false.
    if (setjmp(png_jmpbuf(png))) return false;
    step();
    return true;
}

[[noreturn]] void throwPngJump() {
    // The thrown message carries only the jump code; libpng's own text was already logged by
    // pngError.
    throw Debug::Exception(LMH::String::format("PNG exception (longjmp) with error code: %d", kPngJumpCode));
}

// ---- libjpeg ----

// One error manager for every reader and writer; each object has its own jump target.
struct sJpegErrors {
    jpeg_error_mgr manager;  // first: the library sees only this
    std::jmp_buf jump;
    // A message of our own (the source manager's) stands alone; the library's gets a prefix.
    bool ownMessage = false;
    char message[JMSG_LENGTH_MAX + 64] = {};
};

void jpegErrorExit(j_common_ptr info) {
    // info->err points at manager, the first member, so the cast recovers the whole record with
    // its jump buffer and message.
    sJpegErrors* errors = reinterpret_cast<sJpegErrors*>(info->err);
    // The library's text is formatted here, before the jump, and replaces any earlier message;
    // this handler replaces the library's default exit, so an error returns to the caller instead
    // of ending the process.
    errors->manager.format_message(info, errors->message);
    errors->ownMessage = false;
    std::longjmp(errors->jump, 1);
}

// Warnings of corrupt data are not printed to the console.
void jpegOutputMessage(j_common_ptr) {}

[[noreturn]] void failJpeg(j_common_ptr info, const char* message) {
    sJpegErrors* errors = reinterpret_cast<sJpegErrors*>(info->err);
    // Our own message is copied verbatim, cut to the buffer's size, and marked so that throwJpeg
    // adds no prefix.
    std::snprintf(errors->message, sizeof errors->message, "%s", message);
    errors->ownMessage = true;
    std::longjmp(errors->jump, 1);
}

void setUpJpegErrors(sJpegErrors& errors) {
    // jpeg_std_error fills every handler with the library defaults; only the exit and the message
    // output are replaced.
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &jpegErrorExit;
    errors.manager.output_message = &jpegOutputMessage;
}

template <class Step>
bool runJpeg(sJpegErrors& errors, const Step& step) {
    // Each reader and writer has its own sJpegErrors, so the jump lands in the runJpeg frame of
    // the object that failed.
    if (setjmp(errors.jump)) return false;
    step();
    return true;
}

[[noreturn]] void throwJpeg(const sJpegErrors& errors) {
    // A message from failJpeg, such as "JPEG: empty input file", is thrown as it is; a library
    // message gets the corruption prefix.
    if (errors.ownMessage) throw Debug::Exception(LMH::String(errors.message));
    throw Debug::Exception(LMH::String("JPEG Internal Error or data corruption: ") + errors.message);
}

// The source and destination managers: the library's fields, the file, a buffer and its size.
// The library's callbacks find the record through the state's client data.
template <class Manager>
struct sJpegStream {
    Manager manager{};
    std::unique_ptr<iFile> file;
    std::vector<u8> buffer = std::vector<u8>(kIoBufferSize);
    // The byte count the destination writes out each time its buffer fills.
    u32 size = kIoBufferSize;
};
typedef sJpegStream<jpeg_source_mgr> sJpegSource;
typedef sJpegStream<jpeg_destination_mgr> sJpegDestination;

// Both casts rely on client_data pointing at the stream, which JpgReader and JpgWriter set before
// the library first calls back.
sJpegSource* streamOf(j_decompress_ptr info) { return static_cast<sJpegSource*>(info->client_data); }
sJpegDestination* streamOf(j_compress_ptr info) { return static_cast<sJpegDestination*>(info->client_data); }

void jpegInitSource(j_decompress_ptr) {}

// The bytes read (0 at the end or on a failure) and the position before the read.
u32 readSome(sJpegSource& stream, u32& position) noexcept {
    try {
        // The position before the read lets the caller tell an empty file from a truncated one; an
        // exception of the file reads as the end of the data.
        position = stream.file->tell();
        return stream.file->read(stream.buffer.data(), stream.size);
    } catch (...) {
        return 0;
    }
}

boolean jpegFillInput(j_decompress_ptr info) {
    sJpegSource* stream = streamOf(info);
    u32 position = 0;
    const u32 got = readSome(*stream, position);
    // A zero-length file reads nothing at position 0, giving "JPEG: empty input file"; a file that
    // ends after 5000 bytes fails at position 5000, giving "JPEG: unexpected end of data".
    // failJpeg jumps, so TRUE is returned only with fresh bytes.
    if (got == 0)
        failJpeg(reinterpret_cast<j_common_ptr>(info),
                 position == 0 ? "JPEG: empty input file" : "JPEG: unexpected end of data");
    stream->manager.next_input_byte = stream->buffer.data();
    stream->manager.bytes_in_buffer = got;
    return TRUE;
}

void seekForward(sJpegSource& stream, long count) noexcept {
    try {
        while (count > 0) {
            // Steps of at most 0x40000000 keep each offset within i32.
            const long step = std::min<long>(count, 0x40000000L);
            stream.file->seek(i32(step), 1);
            count -= step;
        }
    } catch (...) {
        // The next read reports the end.
    }
}

void jpegSkipInput(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    sJpegSource* stream = streamOf(info);
    // A skip within the buffered bytes only advances the pointers; a longer one drops what is
    // buffered and seeks past the rest, so with 100 bytes buffered a skip of 300 seeks 200 bytes
    // on and the next fill reads from there.
    if (std::size_t(count) <= stream->manager.bytes_in_buffer) {
        stream->manager.next_input_byte += count;
        stream->manager.bytes_in_buffer -= std::size_t(count);
        return;
    }
    const long rest = count - long(stream->manager.bytes_in_buffer);
    stream->manager.bytes_in_buffer = 0;
    stream->manager.next_input_byte = stream->buffer.data();
    seekForward(*stream, rest);
}

void jpegTermSource(j_decompress_ptr) {}

bool writeAll(sJpegDestination& stream, u32 count) noexcept {
    try {
        // A count of 0 writes nothing and succeeds; a short write or an exception counts as
        // failure.
        return count == 0 || stream.file->write(stream.buffer.data(), count) == count;
    } catch (...) {
        return false;
    }
}

void jpegInitDestination(j_compress_ptr info) {
    // The whole buffer is free at the start and again after each time it is emptied.
    sJpegDestination* stream = streamOf(info);
    stream->manager.next_output_byte = stream->buffer.data();
    stream->manager.free_in_buffer = stream->size;
}

boolean jpegEmptyOutput(j_compress_ptr info) {
    sJpegDestination* stream = streamOf(info);
    // The library calls this only when the buffer is full, so all size bytes are written; a
    // failure goes through ERREXIT to jpegErrorExit and its jump.
    if (!writeAll(*stream, stream->size)) ERREXIT(info, JERR_FILE_WRITE);
    jpegInitDestination(info);
    return TRUE;
}

void jpegTermDestination(j_compress_ptr info) {
    sJpegDestination* stream = streamOf(info);
    // Writes only the used part: with size 32768 and 1000 bytes still free, 31768 bytes go out.
    if (!writeAll(*stream, stream->size - u32(stream->manager.free_in_buffer))) ERREXIT(info, JERR_FILE_WRITE);
    stream->manager.free_in_buffer = stream->size;
}

}  // namespace

// ---- row conversion ----

cRowConverter::cRowConverter(eTextureFormat source, eTextureFormat target)
    : m_widest(std::max(getBytesPerPixel(source), getBytesPerPixel(target))) {
    // m_widest starts as the larger pixel of the two formats; equal formats then need no converter
    // lookup.
    if (source == target) return;
    m_first = findPixelConverter(source, target);
    if (m_first) return;
    // One-byte grey with no direct converter goes through RGBA in two steps, and m_widest grows to
    // RGBA's pixel size because the row holds RGBA pixels between the steps. A target of zero
    // bytes per pixel never takes this path.
    if (source == TF_SINGLE_8 && getBytesPerPixel(target) != 0) {
        m_first = findPixelConverter(TF_SINGLE_8, TF_RGBA_8);
        m_second = findPixelConverter(TF_RGBA_8, target);
        m_widest = std::max(m_widest, getBytesPerPixel(TF_RGBA_8));
        if (m_first && m_second) return;
    }
    // Any other pair throws at construction, so a row source fails in prepare, before the size
    // callback creates a texture.
    throw Debug::Exception(LMH::String("Texture format conversion is not implemented"));
}

// ---- factories ----

std::unique_ptr<iImageReader> openImageReader(const LMH::String& name) {
    // The extension is compared exactly as getExtension returns it; anything but png, jpg or jpeg
    // yields null.
    const LMH::String extension = getExtension(name);
    if (extension == LMH::String("png")) return std::make_unique<PngReader>(name);
    if (extension == LMH::String("jpg") || extension == LMH::String("jpeg")) return std::make_unique<JpgReader>(name);
    return nullptr;
}

std::unique_ptr<iImageWriter> createImageWriter(const LMH::String& name, eTextureFormat format, const sPoint& size) {
    // Chosen by the target name's extension; other extensions give null.
    const LMH::String extension = getExtension(name);
    if (extension == LMH::String("png")) return std::make_unique<PngWriter>(name, format, size);
    if (extension == LMH::String("jpg") || extension == LMH::String("jpeg"))
        return std::make_unique<JpgWriter>(name, format, size);
    return nullptr;
}

// ---- PngReader ----

struct PngReader::sState {
    bool opened = false;
    bool failed = false;
    png_structp png = nullptr;
    png_infop info = nullptr;
    u32 rowsRead = 0;
    // file is declared before input, so input, which reads through it, is destroyed first.
    std::unique_ptr<iFile> file;
    std::unique_ptr<cBufferedInput> input;
    LMH::String name;
    sPoint size;
    eTextureFormat format = TF_RGBA_8;
    u32 rowBytes = 0;

    ~sState() {
        // Frees the libpng read struct and, when one was made, its info struct; this runs before
        // the members file and input are destroyed.
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }

    void open();
    void check() const {
        if (failed) throwPngJump();
    }
    // Opened on the first question; a reader that failed keeps failing.
    sState& ready() {
        Debug::namingFile(name, [&] {
            if (!opened) open();
            check();
        });
        return *this;
    }
};

void PngReader::sState::open() {
    // Set first, so open runs at most once, whatever happens inside it.
    opened = true;
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &pngError, &pngWarning);
    if (!png) throw Debug::Exception(LMH::String("png_create_read_struct: failed"));
    info = png_create_info_struct(png);
    if (!info) throw Debug::Exception(LMH::String("png_create_info_struct: failed"));

    file = openForReading(name);
    input = std::make_unique<cBufferedInput>(*file);

    // Filled inside the jump frame and used only after check() has confirmed that the frame
    // finished.
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0, channels = 0;
    failed = !runPng(png, [&] {
        png_set_read_fn(png, input.get(), &pngRead);
        png_read_info(png, info);
        png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    });
    check();
    // A small file may claim any size: refused before a row is allocated or read.
    try {
        checkImageSize(name, width, height);
    } catch (...) {
        failed = true;
        throw;
    }
    // Interlaced images are refused; failed is set so every later question throws too.
    if (interlace != PNG_INTERLACE_NONE) {
        failed = true;
        throw Debug::Exception(LMH::String("PNG Error: interlaced png is not supported"));
    }

    failed = !runPng(png, [&] {
        // Every layout ends as 8-bit grey or 8-bit RGBA. A palette without tRNS is expanded to RGB
        // and the filler adds a fourth byte; 16-bit RGB is scaled to 8 bits and filled; 8-bit grey
        // without tRNS stays one channel; grey with alpha becomes RGB plus its alpha; a palette
        // with tRNS becomes RGB plus alpha from tRNS, with no filler.
        const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
        if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
        if (depth == 16) png_set_scale_16(png);
        if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        // A grey image with a transparency chunk gains an alpha channel below; it leaves as RGBA
        // like a grey image with alpha, never as two bytes per pixel.
        if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA || (colorType == PNG_COLOR_TYPE_GRAY && transparency))
            png_set_gray_to_rgb(png);
        if (transparency) png_set_tRNS_to_alpha(png);
        // The value used when the file has no gAMA chunk, since png_get_gAMA then leaves it as it
        // is; rows are then corrected for a screen gamma of 2.2.
        double fileGamma = 0.45455;
        png_get_gAMA(png, info, &fileGamma);
        png_set_gamma(png, 2.2, fileGamma);
        png_color_8p significant = nullptr;
        if (png_get_sBIT(png, info, &significant) && significant) png_set_shift(png, significant);
        if ((colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_PALETTE) && !transparency)
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        // Row bytes, channels and depth are read after png_read_update_info, so they describe the
        // transformed rows.
        png_read_update_info(png, info);
        rowBytes = u32(png_get_rowbytes(png, info));
        channels = png_get_channels(png, info);
        depth = png_get_bit_depth(png, info);
    });
    check();

    size = sPoint(i32(width), i32(height));
    // After the transformations: one grey byte, or four bytes with alpha or filler.
    format = channels == 1 ? TF_SINGLE_8 : TF_RGBA_8;
    // Callers size their rows by the format; anything else would overrun them.
    if ((channels != 1 && channels != 4) || depth != 8 || u64(rowBytes) != u64(width) * channels) {
        // For example, a 100-pixel RGBA row must be exactly 400 bytes; a layout the transforms did
        // not reduce is refused, and the reader stays failed.
        failed = true;
        throw Debug::Exception(LMH::String("PNG Error: unsupported pixel layout"));
    }
}

PngReader::PngReader(const LMH::String& name) : m_state(new sState) { m_state->name = name; }

PngReader::~PngReader() {}

std::unique_ptr<iImageWriter> PngReader::createWriter(const LMH::String& name, eTextureFormat format,
                                                      const sPoint& size) {
    return std::make_unique<PngWriter>(name, format, size);
}

u32 PngReader::getRowBytes() {
    return m_state->ready().rowBytes;
}

sPoint PngReader::getSize() {
    return m_state->ready().size;
}

eTextureFormat PngReader::getFormat() {
    return m_state->ready().format;
}

u32 PngReader::readRow(u8* destination) {
    sState& s = m_state->ready();
    const u32 height = u32(s.size.y);
    // After the last row, readRow returns the height and leaves destination untouched.
    if (s.rowsRead >= height) return height;
    const u32 index = s.rowsRead;
    s.failed = !runPng(s.png, [&] {
        png_read_row(s.png, destination, nullptr);
        // png_read_end after the last row reads the chunks that follow the image data, so their
        // errors surface on that row.
        if (++s.rowsRead == height) png_read_end(s.png, nullptr);
    });
    Debug::namingFile(s.name, [&] { s.check(); });
    // The return value is the index of the row just read.
    return index;
}

// ---- JpgReader ----

struct JpgReader::sState {
    jpeg_decompress_struct info{};
    sJpegErrors errors;
    // created records that jpeg_create_decompress succeeded, so the destructor destroys only a
    // struct that exists.
    bool created = false;
    bool opened = false;
    bool started = false;
    bool failed = false;
    u32 rowsRead = 0;
    std::unique_ptr<sJpegSource> source;
    LMH::String name;
    sPoint size;
    u32 rowBytes = 0;
    eTextureFormat format = TF_RGB_8;
    // The colour space applied in start(); setOutputFormat may change it until then.
    J_COLOR_SPACE outputSpace = JCS_RGB;

    ~sState() {
        if (created) jpeg_destroy_decompress(&info);
    }

    void open();
    void start();
    void check() const {
        if (failed) throwJpeg(errors);
    }
    // Opened on the first question; a reader that failed keeps failing.
    sState& ready() {
        Debug::namingFile(name, [&] {
            if (!opened) open();
            check();
        });
        return *this;
    }
};

void JpgReader::sState::open() {
    opened = true;
    // The error manager goes in before jpeg_create_decompress, which can itself fail through it.
    setUpJpegErrors(errors);
    info.err = &errors.manager;
    failed = !runJpeg(errors, [&] { jpeg_create_decompress(&info); });
    check();
    created = true;

    source = std::make_unique<sJpegSource>();
    source->file = openForReading(name);
    source->manager.init_source = &jpegInitSource;
    source->manager.fill_input_buffer = &jpegFillInput;
    source->manager.skip_input_data = &jpegSkipInput;
    source->manager.resync_to_restart = &jpeg_resync_to_restart;
    source->manager.term_source = &jpegTermSource;
    // client_data and src are set before jpeg_read_header, the first call that reads through the
    // source manager.
    info.client_data = source.get();
    info.src = &source->manager;

    failed = !runJpeg(errors, [&] { jpeg_read_header(&info, TRUE); });
    check();
    // Only three-component RGB output is accepted: a greyscale JPEG, with one component, is
    // refused with our own message, and setting failed makes this and every later check() throw.
    if (info.num_components != 3 || info.out_color_space != JCS_RGB) {
        std::snprintf(errors.message, sizeof errors.message, "%s", "JPEG: supports only 24-bits RGB");
        errors.ownMessage = true;
        failed = true;
        check();
    }
    // A small file may claim any size: refused before decompression allocates anything.
    try {
        checkImageSize(name, info.image_width, info.image_height);
    } catch (const Debug::Exception& exception) {
        // The size error's text is kept in the error record, so later calls, which throw through
        // throwJpeg, repeat the same message.
        std::snprintf(errors.message, sizeof errors.message, "%s", exception.getMessage().toUtf8().c_str());
        errors.ownMessage = true;
        failed = true;
        throw;
    }
    size = sPoint(i32(info.image_width), i32(info.image_height));
    // Three bytes per pixel for RGB rows, until setOutputFormat changes it.
    rowBytes = info.image_width * 3;
}

void JpgReader::sState::start() {
    // Deferred until the first readRow so the output colour space can still change; started is set
    // before the library call, so a failed start never repeats.
    started = true;
    info.out_color_space = outputSpace;
    failed = !runJpeg(errors, [&] { jpeg_start_decompress(&info); });
    check();
}

JpgReader::JpgReader(const LMH::String& name) : m_state(new sState) { m_state->name = name; }

JpgReader::~JpgReader() {}

std::unique_ptr<iImageWriter> JpgReader::createWriter(const LMH::String& name, eTextureFormat format,
                                                      const sPoint& size) {
    return std::make_unique<JpgWriter>(name, format, size);
}

u32 JpgReader::getRowBytes() {
    return m_state->ready().rowBytes;
}

sPoint JpgReader::getSize() {
    return m_state->ready().size;
}

eTextureFormat JpgReader::getFormat() {
    return m_state->ready().format;
}

bool JpgReader::setOutputFormat(eTextureFormat format) {
    sState& s = m_state->ready();
    // Opening comes first, so the size is known; the current format is accepted even after
    // decoding has started, any other one only before.
    if (format == s.format) return true;
    if (s.started) return false;
    J_COLOR_SPACE space = JCS_RGB;
    switch (format) {
        case TF_RGB_8:
            space = JCS_RGB;
            break;
#ifdef JCS_EXTENSIONS
        // libjpeg-turbo converts into these itself, the fourth byte 255.
        case TF_BGRA_8:
            space = JCS_EXT_BGRA;
            break;
        case TF_RGBA_8:
            space = JCS_EXT_RGBA;
            break;
#endif
        default:
            return false;
    }
    s.outputSpace = space;
    s.format = format;
    // With libjpeg-turbo's extensions, TF_BGRA_8 on a 100-pixel image selects JCS_EXT_BGRA and 100
    // times BGRA's pixel size; without them only TF_RGB_8 is accepted.
    s.rowBytes = u32(s.size.x) * getBytesPerPixel(format);
    return true;
}

u32 JpgReader::readRow(u8* destination) {
    sState& s = m_state->ready();
    return Debug::namingFile(s.name, [&] {
        // The first row starts decompression.
        if (!s.started) s.start();
        const u32 height = u32(s.size.y);
        if (s.rowsRead >= height) return height;
        const u32 index = s.rowsRead;
        s.failed = !runJpeg(s.errors, [&] {
            JSAMPROW row = destination;
            jpeg_read_scanlines(&s.info, &row, 1);
            // After the last row the decompression is finished; later calls return the height
            // without reading.
            if (++s.rowsRead == height) jpeg_finish_decompress(&s.info);
        });
        s.check();
        return index;
    });
}

// ---- PngWriter ----

struct PngWriter::sState {
    // started turns true once the ".tmp" file is opened, and complete only when every row has been
    // written and flushed; settleTemporary uses both.
    bool started = false;
    bool complete = false;
    bool failed = false;
    u32 rowsWritten = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::unique_ptr<iFile> file;
    cBufferedOutput output;
    LMH::String name;
    sPoint size;
    eTextureFormat format = TF_RGBA_8;
    std::unique_ptr<cRowConverter> converter;
    std::vector<u8> rowBuffer;

    ~sState() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        file.reset();
        // The png struct is freed and the file closed before the ".tmp" is moved or removed.
        settleTemporary(name, started, complete);
    }

    void start();
    void write(const u8* row);
    void check() const {
        if (failed) throwPngJump();
    }
};

void PngWriter::sState::start() {
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &pngError, &pngWarning);
    if (!png) throw Debug::Exception(LMH::String("png_create_write_struct: failed"));
    info = png_create_info_struct(png);
    if (!info) throw Debug::Exception(LMH::String("png_create_info_struct: failed for write"));

    // Rows in another format are converted to RGBA in rowBuffer, which is sized for the widest
    // pixel so the in-place conversion fits.
    if (format != TF_RGBA_8) {
        converter = std::make_unique<cRowConverter>(format, TF_RGBA_8);
        rowBuffer.resize(std::size_t(size.x) * converter->getWidestPixel());
    }

    file = openTemporary(name);
    // Set right after the ".tmp" opens, so any later failure still has the file removed by the
    // destructor.
    started = true;
    output.attach(file.get());

    failed = !runPng(png, [&] {
        png_set_write_fn(png, &output, &pngWrite, &pngFlush);
        // The file is always 8-bit RGBA, non-interlaced, at compression level 3.
        png_set_IHDR(png, info, png_uint_32(size.x), png_uint_32(size.y), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 3);
        png_write_info(png, info);
    });
    check();
}

PngWriter::PngWriter(const LMH::String& name, eTextureFormat format, const sPoint& size) : m_state(new sState) {
    m_state->name = name;
    m_state->format = format;
    m_state->size = size;
}

PngWriter::~PngWriter() {}

void PngWriter::writeRow(const u8* row) {
    Debug::namingFile(m_state->name, [&] { m_state->write(row); }, true);
}

void PngWriter::sState::write(const u8* row) {
    sState& s = *this;
    // Rows after the last one are ignored; the first row starts the file, and a failed writer
    // throws again on every row.
    if (s.complete) return;
    if (!s.started) s.start();
    s.check();
    const u8* pixels = row;
    if (s.converter) {
        // The caller's row is const, so it is copied before the in-place conversion.
        std::memcpy(s.rowBuffer.data(), row, std::size_t(s.size.x) * getBytesPerPixel(s.format));
        s.converter->convert(s.rowBuffer.data(), u32(s.size.x));
        pixels = s.rowBuffer.data();
    }
    const u32 height = u32(s.size.y);
    bool last = false;
    s.failed = !runPng(s.png, [&] {
        png_write_row(s.png, pixels);
        if (++s.rowsWritten == height) {
            png_write_end(s.png, s.info);
            // Bytes still in the output buffer must reach the file before it counts as complete; a
            // failed flush jumps like any libpng error.
            if (!s.output.flush()) png_error(s.png, "Write Error");
            last = true;
        }
    });
    s.check();
    // Set only after check(), so a failure on the last row never marks the file complete, and its
    // ".tmp" is dropped.
    s.complete = last;
}

// ---- JpgWriter ----

struct JpgWriter::sState {
    bool started = false;
    bool complete = false;
    bool failed = false;
    u32 rowsWritten = 0;
    jpeg_compress_struct info{};
    sJpegErrors errors;
    bool created = false;
    std::unique_ptr<sJpegDestination> destination;
    LMH::String name;
    sPoint size;
    eTextureFormat format = TF_RGB_8;
    std::unique_ptr<cRowConverter> converter;
    std::vector<u8> rowBuffer;

    ~sState() {
        if (created) jpeg_destroy_compress(&info);
        destination.reset();
        // The library struct is freed and the destination, with its file, closed before the ".tmp"
        // is moved or removed.
        settleTemporary(name, started, complete);
    }

    void start();
    void write(const u8* row);
    void check() const {
        if (failed) throwJpeg(errors);
    }
};

void JpgWriter::sState::start() {
    setUpJpegErrors(errors);
    info.err = &errors.manager;
    failed = !runJpeg(errors, [&] { jpeg_create_compress(&info); });
    check();
    created = true;

    destination = std::make_unique<sJpegDestination>();
    destination->file = openTemporary(name);
    // Set right after the ".tmp" opens; a converter that can't be made, or a failure in starting
    // compression, then leaves a file that the destructor removes.
    started = true;
    destination->manager.init_destination = &jpegInitDestination;
    destination->manager.empty_output_buffer = &jpegEmptyOutput;
    destination->manager.term_destination = &jpegTermDestination;
    info.client_data = destination.get();
    info.dest = &destination->manager;

    if (format != TF_RGB_8) {
        converter = std::make_unique<cRowConverter>(format, TF_RGB_8);
        rowBuffer.resize(std::size_t(size.x) * converter->getWidestPixel());
    }

    failed = !runJpeg(errors, [&] {
        info.image_width = JDIMENSION(size.x);
        info.image_height = JDIMENSION(size.y);
        // The library always receives three-component RGB at quality 90; other formats were
        // converted to TF_RGB_8 first.
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, FALSE);
        jpeg_start_compress(&info, FALSE);
    });
    check();
}

JpgWriter::JpgWriter(const LMH::String& name, eTextureFormat format, const sPoint& size) : m_state(new sState) {
    m_state->name = name;
    m_state->format = format;
    m_state->size = size;
}

JpgWriter::~JpgWriter() {}

void JpgWriter::writeRow(const u8* row) {
    Debug::namingFile(m_state->name, [&] { m_state->write(row); }, true);
}

void JpgWriter::sState::write(const u8* row) {
    sState& s = *this;
    if (s.complete) return;
    if (!s.started) s.start();
    s.check();
    // libjpeg reads RGB input rows without writing to them.
    JSAMPROW pixels = const_cast<u8*>(row);
    if (s.converter) {
        std::memcpy(s.rowBuffer.data(), row, std::size_t(s.size.x) * getBytesPerPixel(s.format));
        s.converter->convert(s.rowBuffer.data(), u32(s.size.x));
        pixels = s.rowBuffer.data();
    }
    const u32 height = u32(s.size.y);
    bool last = false;
    s.failed = !runJpeg(s.errors, [&] {
        jpeg_write_scanlines(&s.info, &pixels, 1);
        if (++s.rowsWritten == height) {
            // jpeg_finish_compress ends with term_destination, which writes the used part of the
            // buffer, so no separate flush is needed.
            jpeg_finish_compress(&s.info);
            last = true;
        }
    });
    s.check();
    // As for PNG, complete is set only after check() has passed on the last row.
    s.complete = last;
}
