#pragma once
// The drawing device the graphics service talks to: the display adapter (desktop mode, display
// modes, capabilities, window metrics) and one device bound to the game window, with the
// fixed-function states, buffers, textures and draw calls a batched 2D renderer needs.
//
// Two implementations: OpenGL 3.3 over SDL (GlGraphicsDevice.h) and a recording device without
// any graphics library for tests and benchmarks (RecordingGraphicsDevice.h).
//
// Coordinates handed to the device put pixel centres on integers (a vertex at x = -0.5 lies on
// the left edge of the back buffer); a device whose pixel centres lie at +0.5 adds the half
// pixel itself.
//
// A lost context: a device can be told to lose its context (simulateLoss). present then answers
// Lost, contextStatus answers Lost and then NotReset, and reset succeeds only once every object
// rebuilt after a reset (vertex and index buffers, state blocks) has been destroyed. Textures
// survive a reset. Every object must be destroyed before its device. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Host {

enum class DeviceFormat { Unknown, A8R8G8B8, X8R8G8B8, A4R4G4B4, R5G6B5 };

enum class DeviceStatus { Ok, Lost, NotReset };

enum class Blend { Zero, One, SrcAlpha, InvSrcAlpha, DestColor };
enum class FillMode { Solid, Wireframe };
// Stage 0's colour: Modulate = texture x vertex colour; Disable = the vertex colour alone.
enum class ColorOp { Disable, Modulate };
enum class Address { Wrap, Clamp };
enum class Filter { Point, Linear };
enum class Primitive { TriangleList, TriangleStrip, LineList, PointList };
enum class TransformKind { World, View, Projection };

// 4 x 4 floats, row-major, for row vectors multiplied from the left (translation in m[12..14]).
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct DisplayMode {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t refreshRate = 0;
    DeviceFormat format = DeviceFormat::Unknown;
    std::uint32_t bitsPerPixel = 0;
};

struct DeviceCaps {
    std::uint32_t maxTextureWidth = 0;
    std::uint32_t maxTextureHeight = 0;
    std::uint32_t vertexShaderMajor = 0;
    bool powerOfTwoTextures = false;
    // The driver's version and renderer texts; empty when the device can't tell.
    std::string version;
    std::string renderer;
};

// What decides whether a window of a given client size fits the desktop.
struct DesktopMetrics {
    std::uint32_t maximizedWidth = 0;   // the maximised window's outer size (the work area)
    std::uint32_t maximizedHeight = 0;
    std::uint32_t edgeX = 0, borderX = 0;
    std::uint32_t edgeY = 0, borderY = 0;
    std::uint32_t caption = 0;
};

struct PresentParams {
    std::uint32_t backBufferWidth = 0;
    std::uint32_t backBufferHeight = 0;
    DeviceFormat backBufferFormat = DeviceFormat::Unknown;
    bool windowed = true;
    // Fullscreen only: wait for the vertical retrace. A window always waits.
    bool vSync = false;
    // Where the window goes when windowed: its outer top-left corner on the desktop.
    std::int32_t windowX = 0;
    std::int32_t windowY = 0;
};

struct ClearRect {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // back-buffer pixels, y down, x2/y2 excluded
};

// 24 bytes: position, colour 0xAARRGGBB, texture coordinates.
struct SpriteVertex {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};
static_assert(sizeof(SpriteVertex) == 24, "the sprite vertex is 24 bytes");

// 16 bytes: position and colour, for the debug lines and points.
struct ColorVertex {
    float x, y, z;
    std::uint32_t color;
};
static_assert(sizeof(ColorVertex) == 16, "the debug vertex is 16 bytes");

// A texture in the managed pool: it survives device resets.
class DeviceTexture {
public:
    virtual ~DeviceTexture() {}
    std::uint32_t width() const { return m_width; }
    std::uint32_t height() const { return m_height; }
    DeviceFormat format() const { return m_format; }
    // The whole level for writing: pitch bytes per row; the previous contents are discarded.
    virtual std::uint8_t* lock(std::int32_t& pitch) = 0;
    // Hands the written pixels to the device.
    virtual void unlock() = 0;

protected:
    DeviceTexture(std::uint32_t width, std::uint32_t height, DeviceFormat format)
        : m_width(width), m_height(height), m_format(format) {}

private:
    std::uint32_t m_width;
    std::uint32_t m_height;
    DeviceFormat m_format;
};

// A dynamic, write-only vertex buffer of sprite vertices (rebuilt after a reset).
class DeviceVertexBuffer {
public:
    virtual ~DeviceVertexBuffer() {}
    std::uint32_t vertexCapacity() const { return m_capacity; }
    // The whole buffer, its previous contents discarded.
    virtual SpriteVertex* lock() = 0;
    // The first usedVertices vertices were written.
    virtual void unlock(std::uint32_t usedVertices) = 0;

protected:
    explicit DeviceVertexBuffer(std::uint32_t capacity) : m_capacity(capacity) {}

private:
    std::uint32_t m_capacity;
};

// 16-bit indices (rebuilt after a reset).
class DeviceIndexBuffer {
public:
    virtual ~DeviceIndexBuffer() {}
    std::uint32_t indexCapacity() const { return m_capacity; }
    virtual std::uint16_t* lock() = 0;
    virtual void unlock() = 0;

protected:
    explicit DeviceIndexBuffer(std::uint32_t capacity) : m_capacity(capacity) {}

private:
    std::uint32_t m_capacity;
};

// The standard render states, recorded once and applied at will (rebuilt after a reset): alpha
// test "greater than 0", additive blend operation, point size 3, stage 0 alpha = texture x
// vertex alpha with its colour operation Disable, wrap addressing in u and v.
class DeviceStateBlock {
public:
    virtual ~DeviceStateBlock() {}
    virtual void apply() = 0;
};

// A copy of the back buffer in system memory, rows top to bottom.
struct BackBufferCopy {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    DeviceFormat format = DeviceFormat::Unknown;
    std::uint32_t pitch = 0;
    std::vector<std::uint8_t> bits;
};

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() {}

    // ---- the adapter: valid from creation on ----
    virtual DisplayMode getDesktopMode() = 0;
    // Every display mode of the format (R5G6B5 or X8R8G8B8).
    virtual std::vector<DisplayMode> getDisplayModes(DeviceFormat format) = 0;
    virtual DeviceCaps getCaps() = 0;
    virtual DesktopMetrics getDesktopMetrics() = 0;
    // Outer size minus client size of the game window.
    virtual void getWindowFrameSize(std::uint32_t& width, std::uint32_t& height) = 0;

    // ---- the device ----
    // Binds the device to the window with these parameters (sizes and places the window).
    // False when it can't be made; call once.
    virtual bool createDevice(const PresentParams& params) = 0;
    // Whether the context can be drawn with (Ok), is lost (Lost) or may be reset (NotReset).
    virtual DeviceStatus contextStatus() = 0;
    // False while an object rebuilt after a reset lives, or when the new parameters can't be applied;
    // the device then stays not reset.
    virtual bool reset(const PresentParams& params) = 0;
    // Shows the back buffer. A real loss of the device (a driver reset, which takes the textures
    // with it) throws std::runtime_error.
    virtual DeviceStatus present() = 0;
    // The back buffer's size as the window has it now, which need not be the size asked for:
    // the desktop decides (a fullscreen request that no window manager answers leaves the
    // window as it was; a window manager may resize it later). 0 x 0 before createDevice.
    virtual void getBackBufferSize(std::uint32_t& width, std::uint32_t& height) = 0;

    virtual void beginScene() = 0;
    virtual void endScene() = 0;
    virtual void clear(std::uint32_t argb) = 0;
    virtual void clearRects(const ClearRect* rects, std::uint32_t count, std::uint32_t argb) = 0;

    virtual void setTransform(TransformKind kind, const Matrix4& matrix) = 0;
    virtual void setAlphaBlendEnable(bool on) = 0;
    virtual void setAlphaTestEnable(bool on) = 0;
    virtual void setBlendFunc(Blend source, Blend destination) = 0;
    virtual void setFillMode(FillMode mode) = 0;
    virtual void setDepthEnable(bool test, bool write) = 0;
    virtual void setColorOp(ColorOp op) = 0;
    virtual ColorOp getColorOp() = 0;
    virtual void setAddress(Address u, Address v) = 0;
    virtual void setFilter(Filter filter) = 0;
    // Null: no texture.
    virtual void setTexture(DeviceTexture* texture) = 0;
    virtual void setStreamSource(DeviceVertexBuffer* buffer) = 0;
    virtual void setIndices(DeviceIndexBuffer* buffer) = 0;

    // Triangles from the index buffer; the indices used lie in minVertex .. minVertex + vertexCount - 1.
    virtual void drawIndexed(std::uint32_t minVertex, std::uint32_t vertexCount, std::uint32_t startIndex,
                             std::uint32_t triangleCount) = 0;
    // A strip or list from the stream source.
    virtual void draw(Primitive primitive, std::uint32_t startVertex, std::uint32_t primitiveCount) = 0;
    // Lines or points straight from memory.
    virtual void drawColorVertices(Primitive primitive, const ColorVertex* vertices, std::uint32_t primitiveCount) = 0;

    // Null when the device can't make it.
    virtual std::unique_ptr<DeviceTexture> createTexture(std::uint32_t width, std::uint32_t height,
                                                         DeviceFormat format) = 0;
    virtual std::unique_ptr<DeviceVertexBuffer> createVertexBuffer(std::uint32_t vertexCapacity) = 0;
    virtual std::unique_ptr<DeviceIndexBuffer> createIndexBuffer(std::uint32_t indexCapacity) = 0;
    // Records the standard states.
    virtual std::unique_ptr<DeviceStateBlock> createStateBlock() = 0;

    // The back buffer of the frame drawn and not yet shown; false when it can't be copied. Of a
    // frame drawn only where it changed, in a window that keeps the frame, only that area.
    virtual bool copyBackBuffer(BackBufferCopy& out) = 0;

    // On: the frame shown keeps its pixels from one frame to the next (a window's back buffer
    // need not), so a frame may draw only what changed: kept in the window itself where the device
    // can show a part of its back buffer (presentArea), else in a picture of the device's own that
    // present shows whole. It follows the back buffer's size through resets, with its pixels
    // undefined after one; a device that can't make it again drops it (ask again after a reset).
    // False when the device keeps no frame (it then draws as when off).
    virtual bool setKeptFrame(bool on) {
        (void)on;
        return false;
    }
    // Clears and draws touch only this rectangle of the back buffer; null: all of it.
    virtual void setScissor(const ClearRect* rect) { (void)rect; }
    // Shows the kept frame where it differs from the one shown last, this area; a device that
    // can't show a part shows the whole (present).
    virtual DeviceStatus presentArea(const ClearRect& area) {
        (void)area;
        return present();
    }

    // Has the driver build its code for one more of the states sprites are drawn in (blend,
    // texture or none, texture sizes a power of two or not, clamped, with this filter), by a draw
    // that covers no pixel; every state is left as it was. A software renderer builds that code
    // when a state is first drawn with, in whatever frame that is. False once all are built, or
    // where there is nothing to build.
    virtual bool prepareNextDrawState(Filter) { return false; }

    // ---- tests ----
    // The next present answers Lost, as when another program took the display.
    virtual void simulateLoss() = 0;
    // The next reset fails once.
    virtual void failNextReset() = 0;
};

}  // namespace Host
