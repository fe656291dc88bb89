#pragma once
// A graphics device without a graphics library, for tests and benchmarks: it keeps buffers and
// textures in memory, shadows every state, logs state changes and draw calls, and simulates
// device loss and failing resets.
//
// The draw path only appends fixed-size records; event strings are written only while logging
// is on. Records grow until clearRecords, so a long benchmark clears them now and then.
#include <cstdint>
#include <string>
#include <vector>

#include "host/GraphicsDevice.h"

namespace Host {

class RecordingGraphicsDevice;

// Pixels in memory, pitch = width x bytes per pixel, rows top to bottom.
class RecordingTexture : public DeviceTexture {
public:
    ~RecordingTexture() override;
    std::uint8_t* lock(std::int32_t& pitch) override;
    void unlock() override;

    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    std::uint32_t pitch() const { return m_pitch; }
    std::uint32_t lockCount() const { return m_lockCount; }
    std::uint32_t unlockCount() const { return m_unlockCount; }
    bool isLocked() const { return m_lockCount > m_unlockCount; }

private:
    friend class RecordingGraphicsDevice;
    RecordingTexture(RecordingGraphicsDevice& device, std::uint32_t width, std::uint32_t height,
                     DeviceFormat format, std::uint32_t bytesPerPixel);

    RecordingGraphicsDevice& m_device;
    std::uint32_t m_pitch;
    std::vector<std::uint8_t> m_pixels;
    std::uint32_t m_lockCount = 0;
    std::uint32_t m_unlockCount = 0;
};

// Exactly vertexCapacity vertices, so a write past the end is caught by the address sanitizer.
class RecordingVertexBuffer : public DeviceVertexBuffer {
public:
    ~RecordingVertexBuffer() override;
    SpriteVertex* lock() override;
    void unlock(std::uint32_t usedVertices) override;

    const std::vector<SpriteVertex>& vertices() const { return m_vertices; }
    // As given to the last unlock.
    std::uint32_t usedVertices() const { return m_used; }
    std::uint32_t lockCount() const { return m_lockCount; }
    std::uint32_t unlockCount() const { return m_unlockCount; }
    bool isLocked() const { return m_lockCount > m_unlockCount; }

private:
    friend class RecordingGraphicsDevice;
    RecordingVertexBuffer(RecordingGraphicsDevice& device, std::uint32_t capacity);

    RecordingGraphicsDevice& m_device;
    std::vector<SpriteVertex> m_vertices;
    std::uint32_t m_used = 0;
    std::uint32_t m_lockCount = 0;
    std::uint32_t m_unlockCount = 0;
};

class RecordingIndexBuffer : public DeviceIndexBuffer {
public:
    ~RecordingIndexBuffer() override;
    std::uint16_t* lock() override;
    void unlock() override;

    const std::vector<std::uint16_t>& indices() const { return m_indices; }
    std::uint32_t lockCount() const { return m_lockCount; }
    std::uint32_t unlockCount() const { return m_unlockCount; }
    bool isLocked() const { return m_lockCount > m_unlockCount; }

private:
    friend class RecordingGraphicsDevice;
    RecordingIndexBuffer(RecordingGraphicsDevice& device, std::uint32_t capacity);

    RecordingGraphicsDevice& m_device;
    std::vector<std::uint16_t> m_indices;
    std::uint32_t m_lockCount = 0;
    std::uint32_t m_unlockCount = 0;
};

// apply sets the shadowed standard states: colour operation Disable, wrap in u and v.
class RecordingStateBlock : public DeviceStateBlock {
public:
    ~RecordingStateBlock() override;
    void apply() override;

private:
    friend class RecordingGraphicsDevice;
    explicit RecordingStateBlock(RecordingGraphicsDevice& device) : m_device(device) {}

    RecordingGraphicsDevice& m_device;
};

class RecordingGraphicsDevice : public GraphicsDevice {
public:
    enum class CallKind : std::uint8_t {
        CreateDevice,
        ContextStatus,
        Reset,
        Present,
        BeginScene,
        EndScene,
        Clear,       // index: into clears()
        ClearRects,  // index: into clears()
        SetTransform,
        SetAlphaBlendEnable,
        SetAlphaTestEnable,
        SetBlendFunc,
        SetFillMode,
        SetDepthEnable,
        SetColorOp,
        SetAddress,
        SetFilter,
        SetTexture,
        SetStreamSource,
        SetIndices,
        ApplyStateBlock,
        DrawIndexed,        // index: into draws()
        Draw,               // index: into draws()
        DrawColorVertices,  // index: into draws()
        CopyBackBuffer,
        SetScissor,
    };

    struct CallRecord {
        CallKind kind;
        std::uint32_t index;  // into draws() or clears(); 0 for other calls
    };

    // Every shadowed state.
    struct StateShadow {
        bool alphaBlend = false;
        bool alphaTest = false;
        Blend source = Blend::One;
        Blend destination = Blend::Zero;
        FillMode fillMode = FillMode::Solid;
        bool depthTest = false;
        bool depthWrite = false;
        ColorOp colorOp = ColorOp::Modulate;
        Address addressU = Address::Wrap;
        Address addressV = Address::Wrap;
        Filter filter = Filter::Point;
        DeviceTexture* texture = nullptr;
        DeviceVertexBuffer* stream = nullptr;
        DeviceIndexBuffer* indices = nullptr;
        Matrix4 world;
        Matrix4 view;
        Matrix4 projection;
    };

    // The states a draw used, taken when it was made.
    struct DrawState {
        const DeviceTexture* texture = nullptr;
        Blend source = Blend::One;
        Blend destination = Blend::Zero;
        bool alphaBlend = false;
        bool alphaTest = false;
        FillMode fillMode = FillMode::Solid;
        Filter filter = Filter::Point;
        Address addressU = Address::Wrap;
        Address addressV = Address::Wrap;
        ColorOp colorOp = ColorOp::Modulate;
        const DeviceVertexBuffer* stream = nullptr;
        const DeviceIndexBuffer* indices = nullptr;
        Matrix4 projection;
        // The rectangle the draw was limited to, when it was.
        bool scissored = false;
        ClearRect scissor;
    };

    struct DrawRecord {
        CallKind kind = CallKind::DrawIndexed;
        Primitive primitive = Primitive::TriangleList;  // TriangleList for drawIndexed
        // drawIndexed
        std::uint32_t minVertex = 0;
        std::uint32_t vertexCount = 0;
        std::uint32_t startIndex = 0;
        // draw
        std::uint32_t startVertex = 0;
        // triangles of drawIndexed, primitives of the others
        std::uint32_t primitiveCount = 0;
        // drawColorVertices: the copied vertices in colorVertices()
        std::uint32_t firstColorVertex = 0;
        std::uint32_t colorVertexCount = 0;
        DrawState state;
    };

    struct ClearRecord {
        std::uint32_t color = 0;
        bool whole = true;  // clear, or clearRects with the rects below
        std::vector<ClearRect> rects;
        // The rectangle the clear was limited to, when it was.
        bool scissored = false;
        ClearRect scissor;
    };

    RecordingGraphicsDevice();
    ~RecordingGraphicsDevice() override;

    // ---- set up by tests ----
    // A desktop of width x height with 32-bit colour at 60 Hz, a work area 40 pixels short of
    // it, window borders of 2 + 1 pixels and a 20-pixel caption, and 4096-pixel textures.
    void describeDesktop(std::uint32_t width, std::uint32_t height);
    void setDesktopMode(const DisplayMode& mode) { m_desktopMode = mode; }
    void setDisplayModes(DeviceFormat format, const std::vector<DisplayMode>& modes);
    void setCaps(const DeviceCaps& caps) { m_caps = caps; }
    void setDesktopMetrics(const DesktopMetrics& metrics) { m_metrics = metrics; }
    void setWindowFrameSize(std::uint32_t width, std::uint32_t height);
    // The desktop gives the window this client size whatever was asked for (a fullscreen request
    // that no window manager carries out, a window manager that resizes the window); 0 x 0: the
    // size asked for.
    void setGivenWindowSize(std::uint32_t width, std::uint32_t height) {
        m_givenWidth = width;
        m_givenHeight = height;
    }
    // The next count texture (or vertex / index buffer) creations answer null.
    void failTextureCreation(std::uint32_t count = 1) { m_failTextures = count; }
    void failBufferCreation(std::uint32_t count = 1) { m_failBuffers = count; }
    void failDeviceCreation(bool fail = true) { m_failDevice = fail; }
    // After a loss, how many contextStatus calls answer Lost before NotReset.
    void setLostAnswers(std::uint32_t count) { m_lostAnswers = count; }
    void setBackBufferCopy(const BackBufferCopy& copy);
    void failBackBufferCopy(bool fail = true) { m_failBackBufferCopy = fail; }
    // Whether setKeptFrame may turn kept frames on; off until set.
    void supportKeptFrame(bool on = true) { m_keptFrameSupported = on; }
    // Event strings are kept only while this is on.
    void setLogging(bool on) { m_logging = on; }
    // Each texture lock hands out the level filled with this byte, as a device that discards the
    // contents without clearing them; off (the level as last written) until set.
    void fillLockedTextures(std::uint8_t byte) {
        m_lockFill = byte;
        m_lockFillOn = true;
    }

    // ---- read by tests ----
    const StateShadow& state() const { return m_state; }
    DeviceStatus status() const { return m_status; }
    bool isCreated() const { return m_created; }
    // As given to createDevice, then to the last successful reset.
    const PresentParams& presentParams() const { return m_params; }
    const std::vector<CallRecord>& calls() const { return m_calls; }
    const std::vector<DrawRecord>& draws() const { return m_draws; }
    const std::vector<ColorVertex>& colorVertices() const { return m_colorVertices; }
    const std::vector<ClearRecord>& clears() const { return m_clears; }
    // Method names ("present", "setTexture", ...), creations and releases ("createTexture",
    // "releaseTexture", "createVB", "releaseVB", "createIB", "releaseIB", "createStateBlock",
    // "releaseStateBlock"), locks ("lockVB", "unlockVB", ...), "reset" / "resetFailed".
    const std::vector<std::string>& events() const { return m_events; }
    // Forgets calls, draws, clears and events; counters stay.
    void clearRecords();

    std::uint32_t beginSceneCount() const { return m_beginScenes; }
    std::uint32_t endSceneCount() const { return m_endScenes; }
    std::uint32_t presentCount() const { return m_presents; }
    bool isKeepingFrames() const { return m_keptFrame; }
    // Whether the last present showed a part (presentArea), and which.
    bool presentedArea() const { return m_presentedArea; }
    const ClearRect& lastPresentArea() const { return m_presentArea; }
    std::uint32_t resetCount() const { return m_resets; }  // successful ones
    // State sets that changed the shadow, and those that set what it already held.
    std::uint32_t stateChangeCount() const { return m_stateChanges; }
    std::uint32_t redundantStateSetCount() const { return m_redundantStateSets; }
    // Live objects by kind; vertex buffers, index buffers and state blocks block a reset.
    std::uint32_t liveTextures() const { return m_liveTextures; }
    std::uint32_t liveVertexBuffers() const { return m_liveVertexBuffers; }
    std::uint32_t liveIndexBuffers() const { return m_liveIndexBuffers; }
    std::uint32_t liveStateBlocks() const { return m_liveStateBlocks; }
    std::uint32_t liveRebuiltObjects() const {
        return m_liveVertexBuffers + m_liveIndexBuffers + m_liveStateBlocks;
    }

    // ---- GraphicsDevice ----
    DisplayMode getDesktopMode() override { return m_desktopMode; }
    std::vector<DisplayMode> getDisplayModes(DeviceFormat format) override;
    DeviceCaps getCaps() override { return m_caps; }
    DesktopMetrics getDesktopMetrics() override { return m_metrics; }
    void getWindowFrameSize(std::uint32_t& width, std::uint32_t& height) override;

    bool createDevice(const PresentParams& params) override;
    DeviceStatus contextStatus() override;
    // Fails while an object rebuilt after a reset lives; failNextReset makes the next call fail whatever
    // else holds. A failure leaves the device NotReset.
    bool reset(const PresentParams& params) override;
    // Lost from the first present after simulateLoss until a successful reset.
    DeviceStatus present() override;
    // The size given by setGivenWindowSize, else the size of the last parameters applied.
    void getBackBufferSize(std::uint32_t& width, std::uint32_t& height) override;

    void beginScene() override;
    void endScene() override;
    void clear(std::uint32_t argb) override;
    void clearRects(const ClearRect* rects, std::uint32_t count, std::uint32_t argb) override;

    void setTransform(TransformKind kind, const Matrix4& matrix) override;
    void setAlphaBlendEnable(bool on) override;
    void setAlphaTestEnable(bool on) override;
    void setBlendFunc(Blend source, Blend destination) override;
    void setFillMode(FillMode mode) override;
    void setDepthEnable(bool test, bool write) override;
    void setColorOp(ColorOp op) override;
    ColorOp getColorOp() override { return m_state.colorOp; }
    void setAddress(Address u, Address v) override;
    void setFilter(Filter filter) override;
    void setTexture(DeviceTexture* texture) override;
    void setStreamSource(DeviceVertexBuffer* buffer) override;
    void setIndices(DeviceIndexBuffer* buffer) override;

    void drawIndexed(std::uint32_t minVertex, std::uint32_t vertexCount, std::uint32_t startIndex,
                     std::uint32_t triangleCount) override;
    void draw(Primitive primitive, std::uint32_t startVertex, std::uint32_t primitiveCount) override;
    void drawColorVertices(Primitive primitive, const ColorVertex* vertices, std::uint32_t primitiveCount) override;

    // Null for an unknown format, a zero size, a size beyond the caps, a size that is not a
    // power of two when the caps ask for one, or when told to fail.
    std::unique_ptr<DeviceTexture> createTexture(std::uint32_t width, std::uint32_t height,
                                                 DeviceFormat format) override;
    std::unique_ptr<DeviceVertexBuffer> createVertexBuffer(std::uint32_t vertexCapacity) override;
    std::unique_ptr<DeviceIndexBuffer> createIndexBuffer(std::uint32_t indexCapacity) override;
    std::unique_ptr<DeviceStateBlock> createStateBlock() override;

    // The copy set by setBackBufferCopy; false when told to fail or when none was set.
    bool copyBackBuffer(BackBufferCopy& out) override;
    // Kept frames only when supportKeptFrame allowed them; the scissor goes with each clear and draw.
    bool setKeptFrame(bool on) override;
    void setScissor(const ClearRect* rect) override;
    // A present that remembers its area.
    DeviceStatus presentArea(const ClearRect& area) override;

    void simulateLoss() override;
    void failNextReset() override { m_failNextReset = true; }

private:
    friend class RecordingTexture;
    friend class RecordingVertexBuffer;
    friend class RecordingIndexBuffer;
    friend class RecordingStateBlock;

    void record(CallKind kind, std::uint32_t index = 0) { m_calls.push_back(CallRecord{kind, index}); }
    void event(const char* name) {
        if (m_logging) m_events.emplace_back(name);
    }
    // Counts a state set as a change or a redundant one; true for a change.
    bool countSet(bool changed) {
        if (changed)
            ++m_stateChanges;
        else
            ++m_redundantStateSets;
        return changed;
    }
    // Records a set of one shadowed state.
    template <class T>
    void setState(CallKind kind, const char* name, T& field, T value) {
        record(kind);
        event(name);
        countSet(field != value);
        field = value;
    }
    DrawState snapshot() const;

    DisplayMode m_desktopMode;
    std::vector<DisplayMode> m_modes32;
    std::vector<DisplayMode> m_modes16;
    DeviceCaps m_caps;
    DesktopMetrics m_metrics;
    std::uint32_t m_frameWidth = 0;
    std::uint32_t m_frameHeight = 0;
    std::uint32_t m_givenWidth = 0;
    std::uint32_t m_givenHeight = 0;

    bool m_created = false;
    bool m_failDevice = false;
    PresentParams m_params;
    DeviceStatus m_status = DeviceStatus::Ok;
    bool m_lossPending = false;
    bool m_failNextReset = false;
    std::uint32_t m_lostAnswers = 1;
    std::uint32_t m_lostAnswersLeft = 0;
    std::uint32_t m_failTextures = 0;
    std::uint32_t m_failBuffers = 0;
    bool m_hasBackBufferCopy = false;
    bool m_failBackBufferCopy = false;
    BackBufferCopy m_backBufferCopy;

    StateShadow m_state;
    bool m_keptFrameSupported = false;
    bool m_keptFrame = false;
    bool m_scissored = false;
    ClearRect m_scissor;
    bool m_presentedArea = false;
    ClearRect m_presentArea;
    bool m_logging = false;
    std::vector<CallRecord> m_calls;
    std::vector<DrawRecord> m_draws;
    std::vector<ColorVertex> m_colorVertices;
    std::vector<ClearRecord> m_clears;
    std::vector<std::string> m_events;

    std::uint32_t m_beginScenes = 0;
    std::uint32_t m_endScenes = 0;
    std::uint32_t m_presents = 0;
    std::uint32_t m_resets = 0;
    std::uint32_t m_stateChanges = 0;
    std::uint32_t m_redundantStateSets = 0;
    std::uint32_t m_liveTextures = 0;
    std::uint32_t m_liveVertexBuffers = 0;
    std::uint32_t m_liveIndexBuffers = 0;
    std::uint32_t m_liveStateBlocks = 0;
    bool m_lockFillOn = false;
    std::uint8_t m_lockFill = 0;
};

}  // namespace Host
