/*
 * Implements a graphics device that draws nothing and instead keeps a record of what is asked of
 * it. Most calls note themselves through record and event. Draws and clears are kept in their own
 * lists, each with a copy of the render state at that moment. State setters keep a shadow of the
 * current state and tell countSet whether a set changed it. Textures, buffers and state blocks it
 * makes hold a reference to the device, keep their memory in plain vectors, and lower the device's
 * live counts when destroyed; reset checks those counts. Failure counters and flags, a pending
 * loss, and fixed display modes and desktop metrics let a caller drive error paths.
 */
#include "host/RecordingGraphicsDevice.h"

#include <algorithm>
#include <cstring>

namespace Host {

namespace {

// Unknown gives 0, which createTexture treats as a refusal.
std::uint32_t bytesPerPixel(DeviceFormat format) {
    switch (format) {
        case DeviceFormat::A8R8G8B8:
        case DeviceFormat::X8R8G8B8:
            return 4;
        case DeviceFormat::A4R4G4B4:
        case DeviceFormat::R5G6B5:
            return 2;
        case DeviceFormat::Unknown:
            break;
    }
    return 0;
}

// value & (value - 1) clears the lowest set bit, so only a single set bit leaves 0. For example 64
// & 63 = 0, but 48 & 47 = 32.
bool isPowerOfTwo(std::uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// Compares the raw bytes, so two matrices count as the same only when their stored bits match.
bool sameMatrix(const Matrix4& a, const Matrix4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

// Six sizes from 640x480 to 1920x1080, all at 60 Hz in the given format and bit depth.
std::vector<DisplayMode> standardModes(DeviceFormat format, std::uint32_t bits) {
    static const std::uint32_t sizes[][2] = {{640, 480},   {800, 600},   {1024, 768},
                                             {1280, 720},  {1280, 1024}, {1920, 1080}};
    std::vector<DisplayMode> modes;
    for (const auto& size : sizes) modes.push_back(DisplayMode{size[0], size[1], 60, format, bits});
    return modes;
}

// Vertices a draw from memory reads.
std::uint32_t vertexCountOf(Primitive primitive, std::uint32_t count) {
    // A list of n triangles reads 3n vertices. A strip of n triangles reads n + 2 (3 triangles
    // read 5) and none when n is 0.
    switch (primitive) {
        case Primitive::TriangleList:
            return count * 3;
        case Primitive::TriangleStrip:
            return count ? count + 2 : 0;
        case Primitive::LineList:
            return count * 2;
        case Primitive::PointList:
            return count;
    }
    return 0;
}

}  // namespace

// ---- objects ----

RecordingTexture::RecordingTexture(RecordingGraphicsDevice& device, std::uint32_t width, std::uint32_t height,
                                   DeviceFormat format, std::uint32_t bytesPerPixel)
    : DeviceTexture(width, height, format), m_device(device), m_pitch(width * bytesPerPixel),
      m_pixels(static_cast<std::size_t>(m_pitch) * height) {}

// Each object lowers the device's live count for its kind. It holds only a reference, so the
// device must outlive every object it creates.
RecordingTexture::~RecordingTexture() {
    --m_device.m_liveTextures;
    m_device.event("releaseTexture");
}

// Locks and unlocks are only counted, not checked for pairing. When lock fill is on, every lock
// overwrites all pixels with that value, so a lock never returns earlier content. The pitch has no
// padding: a 10-pixel-wide A4R4G4B4 texture has pitch 20.
std::uint8_t* RecordingTexture::lock(std::int32_t& pitch) {
    ++m_lockCount;
    m_device.event("lockTexture");
    // Fills the whole height, not just the part a caller may use.
    if (m_device.m_lockFillOn) std::fill(m_pixels.begin(), m_pixels.end(), m_device.m_lockFill);
    pitch = static_cast<std::int32_t>(m_pitch);
    return m_pixels.data();
}

void RecordingTexture::unlock() {
    ++m_unlockCount;
    m_device.event("unlockTexture");
}

// Holds capacity zeroed vertices; lock hands out the whole array, however many are in use.
RecordingVertexBuffer::RecordingVertexBuffer(RecordingGraphicsDevice& device, std::uint32_t capacity)
    : DeviceVertexBuffer(capacity), m_device(device), m_vertices(capacity, SpriteVertex{0, 0, 0, 0, 0, 0}) {}

RecordingVertexBuffer::~RecordingVertexBuffer() {
    --m_device.m_liveVertexBuffers;
    m_device.event("releaseVB");
}

SpriteVertex* RecordingVertexBuffer::lock() {
    ++m_lockCount;
    m_device.event("lockVB");
    return m_vertices.data();
}

// usedVertices is stored as given, without a check against the capacity.
void RecordingVertexBuffer::unlock(std::uint32_t usedVertices) {
    ++m_unlockCount;
    m_used = usedVertices;
    m_device.event("unlockVB");
}

// Holds capacity indices, all 0.
RecordingIndexBuffer::RecordingIndexBuffer(RecordingGraphicsDevice& device, std::uint32_t capacity)
    : DeviceIndexBuffer(capacity), m_device(device), m_indices(capacity, 0) {}

RecordingIndexBuffer::~RecordingIndexBuffer() {
    --m_device.m_liveIndexBuffers;
    m_device.event("releaseIB");
}

std::uint16_t* RecordingIndexBuffer::lock() {
    ++m_lockCount;
    m_device.event("lockIB");
    return m_indices.data();
}

void RecordingIndexBuffer::unlock() {
    ++m_unlockCount;
    m_device.event("unlockIB");
}

RecordingStateBlock::~RecordingStateBlock() {
    --m_device.m_liveStateBlocks;
    m_device.event("releaseStateBlock");
}

// Sets the shadow to one fixed state, whatever was current when the block was made: color op
// Disable and both address modes Wrap. The U and V change is reported to countSet as a single set.
void RecordingStateBlock::apply() {
    m_device.record(RecordingGraphicsDevice::CallKind::ApplyStateBlock);
    m_device.event("applyStateBlock");
    RecordingGraphicsDevice::StateShadow& state = m_device.m_state;
    m_device.countSet(state.colorOp != ColorOp::Disable);
    state.colorOp = ColorOp::Disable;
    m_device.countSet(state.addressU != Address::Wrap || state.addressV != Address::Wrap);
    state.addressU = Address::Wrap;
    state.addressV = Address::Wrap;
}

// ---- the device ----

RecordingGraphicsDevice::RecordingGraphicsDevice()
    : m_desktopMode{1920, 1080, 60, DeviceFormat::X8R8G8B8, 32},
      m_modes32(standardModes(DeviceFormat::X8R8G8B8, 32)),
      m_modes16(standardModes(DeviceFormat::R5G6B5, 16)),
      m_caps{4096, 4096, 3, false, std::string(), std::string()},
      m_metrics{1920, 1040, 2, 1, 2, 1, 22},
      m_frameWidth(6),
      m_frameHeight(28) {}

RecordingGraphicsDevice::~RecordingGraphicsDevice() = default;

// Only the R5G6B5 and X8R8G8B8 lists can be replaced; other formats are ignored, as
// getDisplayModes ignores them.
void RecordingGraphicsDevice::setDisplayModes(DeviceFormat format, const std::vector<DisplayMode>& modes) {
    if (format == DeviceFormat::R5G6B5)
        m_modes16 = modes;
    else if (format == DeviceFormat::X8R8G8B8)
        m_modes32 = modes;
}

// Replaces the desktop mode, the metrics and the caps together. Caps fields not set here take
// DeviceCaps defaults, dropping whatever was there before.
void RecordingGraphicsDevice::describeDesktop(std::uint32_t width, std::uint32_t height) {
    DisplayMode desktop;
    desktop.width = width;
    desktop.height = height;
    desktop.refreshRate = 60;
    desktop.format = DeviceFormat::X8R8G8B8;
    desktop.bitsPerPixel = 32;
    m_desktopMode = desktop;
    DesktopMetrics metrics;
    metrics.maximizedWidth = width;
    // The maximized height is the desktop height less 40: 1080 gives 1040, and 40 or less gives 0
    // instead of wrapping.
    metrics.maximizedHeight = height > 40 ? height - 40 : 0;
    metrics.edgeX = metrics.edgeY = 2;
    metrics.borderX = metrics.borderY = 1;
    metrics.caption = 20;
    m_metrics = metrics;
    DeviceCaps caps;
    caps.maxTextureWidth = caps.maxTextureHeight = 4096;
    caps.vertexShaderMajor = 1;
    m_caps = caps;
}

void RecordingGraphicsDevice::setWindowFrameSize(std::uint32_t width, std::uint32_t height) {
    m_frameWidth = width;
    m_frameHeight = height;
}

// After this, copyBackBuffer hands out this copy unless its failure flag is set.
void RecordingGraphicsDevice::setBackBufferCopy(const BackBufferCopy& copy) {
    m_backBufferCopy = copy;
    m_hasBackBufferCopy = true;
}

// Clears only the logs. Live counts, the state shadow, the counters and the failure settings stay
// as they are.
void RecordingGraphicsDevice::clearRecords() {
    m_calls.clear();
    m_draws.clear();
    m_colorVertices.clear();
    m_clears.clear();
    m_events.clear();
}

// Returns a copy; formats other than the two kept lists give an empty list.
std::vector<DisplayMode> RecordingGraphicsDevice::getDisplayModes(DeviceFormat format) {
    if (format == DeviceFormat::R5G6B5) return m_modes16;
    if (format == DeviceFormat::X8R8G8B8) return m_modes32;
    return {};
}

void RecordingGraphicsDevice::getWindowFrameSize(std::uint32_t& width, std::uint32_t& height) {
    width = m_frameWidth;
    height = m_frameHeight;
}

// The failure flag is not consumed, so every attempt fails while it stays set. A success stores
// params for getBackBufferSize and marks the device Ok.
bool RecordingGraphicsDevice::createDevice(const PresentParams& params) {
    record(CallKind::CreateDevice);
    if (m_failDevice) {
        event("createDeviceFailed");
        return false;
    }
    event("createDevice");
    m_created = true;
    m_params = params;
    m_status = DeviceStatus::Ok;
    return true;
}

// After a loss, the first m_lostAnswers calls report Lost and the next one switches the device to
// NotReset, which lasts until a reset. With m_lostAnswers 2 the answers are Lost, Lost, then
// NotReset.
DeviceStatus RecordingGraphicsDevice::contextStatus() {
    record(CallKind::ContextStatus);
    event("contextStatus");
    if (m_status == DeviceStatus::Lost) {
        if (m_lostAnswersLeft > 0) {
            --m_lostAnswersLeft;
            return DeviceStatus::Lost;
        }
        m_status = DeviceStatus::NotReset;
    }
    return m_status;
}

// Fails on a one-shot forced failure, or while any object that must be rebuilt is still alive.
// Either way a pending loss is dropped and the status becomes NotReset.
bool RecordingGraphicsDevice::reset(const PresentParams& params) {
    record(CallKind::Reset);
    bool failOnce = m_failNextReset;
    m_failNextReset = false;
    if (failOnce || liveRebuiltObjects() > 0) {
        event("resetFailed");
        m_lossPending = false;
        m_status = DeviceStatus::NotReset;
        return false;
    }
    event("reset");
    ++m_resets;
    m_lossPending = false;
    m_status = DeviceStatus::Ok;
    m_params = params;
    return true;
}

// present() clears m_presentedArea, so the flag and the area are set after calling it; a later
// plain present clears the flag again.
DeviceStatus RecordingGraphicsDevice::presentArea(const ClearRect& area) {
    const DeviceStatus status = present();
    m_presentedArea = true;
    m_presentArea = area;
    return status;
}

// A loss asked for by simulateLoss takes effect here, not when it was asked for, and this arms the
// countdown that contextStatus uses.
DeviceStatus RecordingGraphicsDevice::present() {
    m_presentedArea = false;
    record(CallKind::Present);
    event("present");
    ++m_presents;
    if (m_lossPending) {
        m_lossPending = false;
        m_status = DeviceStatus::Lost;
        m_lostAnswersLeft = m_lostAnswers;
    }
    // Any status other than Ok, NotReset included, is reported as Lost.
    return m_status == DeviceStatus::Ok ? DeviceStatus::Ok : DeviceStatus::Lost;
}

// Gives 0 by 0 before a device exists. A given size wins only when both its sides are positive;
// otherwise the back buffer size from the stored params is used.
void RecordingGraphicsDevice::getBackBufferSize(std::uint32_t& width, std::uint32_t& height) {
    width = height = 0;
    if (!m_created) return;
    const bool given = m_givenWidth > 0 && m_givenHeight > 0;
    width = given ? m_givenWidth : m_params.backBufferWidth;
    height = given ? m_givenHeight : m_params.backBufferHeight;
}

// Only marks the loss. The next present turns it into a Lost status, and a reset before that
// cancels it.
void RecordingGraphicsDevice::simulateLoss() {
    event("simulateLoss");
    m_lossPending = true;
}

void RecordingGraphicsDevice::beginScene() {
    record(CallKind::BeginScene);
    event("beginScene");
    ++m_beginScenes;
}

void RecordingGraphicsDevice::endScene() {
    record(CallKind::EndScene);
    event("endScene");
    ++m_endScenes;
}

// The call log entry gets the index the new clear record will have, so the two can be matched. The
// clear also stores the scissor current at that moment.
void RecordingGraphicsDevice::clear(std::uint32_t argb) {
    record(CallKind::Clear, static_cast<std::uint32_t>(m_clears.size()));
    event("clear");
    ClearRecord clear;
    clear.color = argb;
    clear.scissored = m_scissored;
    clear.scissor = m_scissor;
    m_clears.push_back(std::move(clear));
}

void RecordingGraphicsDevice::clearRects(const ClearRect* rects, std::uint32_t count, std::uint32_t argb) {
    record(CallKind::ClearRects, static_cast<std::uint32_t>(m_clears.size()));
    event("clearRects");
    ClearRecord clear;
    clear.color = argb;
    clear.whole = false;
    clear.scissored = m_scissored;
    clear.scissor = m_scissor;
    // With null rects or a count of 0, the record keeps an empty rect list but still counts as a
    // partial clear.
    if (rects && count) clear.rects.assign(rects, rects + count);
    m_clears.push_back(std::move(clear));
}

void RecordingGraphicsDevice::setTransform(TransformKind kind, const Matrix4& matrix) {
    record(CallKind::SetTransform);
    event("setTransform");
    // Any kind other than World or View goes to the projection.
    Matrix4& target = kind == TransformKind::World  ? m_state.world
                      : kind == TransformKind::View ? m_state.view
                                                    : m_state.projection;
    // The matrix is stored only when its bytes differ, and countSet is told whether they did.
    if (countSet(!sameMatrix(target, matrix))) target = matrix;
}

void RecordingGraphicsDevice::setAlphaBlendEnable(bool on) {
    setState(CallKind::SetAlphaBlendEnable, "setAlphaBlendEnable", m_state.alphaBlend, on);
}

void RecordingGraphicsDevice::setAlphaTestEnable(bool on) {
    setState(CallKind::SetAlphaTestEnable, "setAlphaTestEnable", m_state.alphaTest, on);
}

void RecordingGraphicsDevice::setBlendFunc(Blend source, Blend destination) {
    record(CallKind::SetBlendFunc);
    event("setBlendFunc");
    // Source and destination are reported as one set when either of them changes.
    countSet(m_state.source != source || m_state.destination != destination);
    m_state.source = source;
    m_state.destination = destination;
}

void RecordingGraphicsDevice::setFillMode(FillMode mode) {
    setState(CallKind::SetFillMode, "setFillMode", m_state.fillMode, mode);
}

void RecordingGraphicsDevice::setDepthEnable(bool test, bool write) {
    record(CallKind::SetDepthEnable);
    event("setDepthEnable");
    countSet(m_state.depthTest != test || m_state.depthWrite != write);
    m_state.depthTest = test;
    m_state.depthWrite = write;
}

void RecordingGraphicsDevice::setColorOp(ColorOp op) {
    setState(CallKind::SetColorOp, "setColorOp", m_state.colorOp, op);
}

void RecordingGraphicsDevice::setAddress(Address u, Address v) {
    record(CallKind::SetAddress);
    event("setAddress");
    countSet(m_state.addressU != u || m_state.addressV != v);
    m_state.addressU = u;
    m_state.addressV = v;
}

void RecordingGraphicsDevice::setFilter(Filter filter) {
    setState(CallKind::SetFilter, "setFilter", m_state.filter, filter);
}

void RecordingGraphicsDevice::setTexture(DeviceTexture* texture) {
    record(CallKind::SetTexture);
    event("setTexture");
    countSet(m_state.texture != texture);
    m_state.texture = texture;
}

void RecordingGraphicsDevice::setStreamSource(DeviceVertexBuffer* buffer) {
    record(CallKind::SetStreamSource);
    event("setStreamSource");
    countSet(m_state.stream != buffer);
    m_state.stream = buffer;
}

void RecordingGraphicsDevice::setIndices(DeviceIndexBuffer* buffer) {
    record(CallKind::SetIndices);
    event("setIndices");
    countSet(m_state.indices != buffer);
    m_state.indices = buffer;
}

// The state copied into each draw record. Only the projection transform is copied: the world and
// view transforms and the depth settings are not.
RecordingGraphicsDevice::DrawState RecordingGraphicsDevice::snapshot() const {
    DrawState s;
    s.texture = m_state.texture;
    s.source = m_state.source;
    s.destination = m_state.destination;
    s.alphaBlend = m_state.alphaBlend;
    s.alphaTest = m_state.alphaTest;
    s.fillMode = m_state.fillMode;
    s.filter = m_state.filter;
    s.addressU = m_state.addressU;
    s.addressV = m_state.addressV;
    s.colorOp = m_state.colorOp;
    s.stream = m_state.stream;
    s.indices = m_state.indices;
    s.projection = m_state.projection;
    s.scissored = m_scissored;
    s.scissor = m_scissor;
    return s;
}

// Kept frame is on only when it is asked for and supported; the return value tells the caller
// which it got.
bool RecordingGraphicsDevice::setKeptFrame(bool on) {
    m_keptFrame = on && m_keptFrameSupported;
    return m_keptFrame;
}

// Null turns scissoring off and resets the stored rect to an empty ClearRect.
void RecordingGraphicsDevice::setScissor(const ClearRect* rect) {
    record(CallKind::SetScissor);
    event("setScissor");
    m_scissored = rect != nullptr;
    m_scissor = rect ? *rect : ClearRect();
}

// Like every draw, the call log entry gets the index of its draw record.
void RecordingGraphicsDevice::drawIndexed(std::uint32_t minVertex, std::uint32_t vertexCount,
                                          std::uint32_t startIndex, std::uint32_t triangleCount) {
    record(CallKind::DrawIndexed, static_cast<std::uint32_t>(m_draws.size()));
    event("drawIndexed");
    DrawRecord draw;
    draw.kind = CallKind::DrawIndexed;
    draw.minVertex = minVertex;
    draw.vertexCount = vertexCount;
    draw.startIndex = startIndex;
    draw.primitiveCount = triangleCount;
    draw.state = snapshot();
    m_draws.push_back(draw);
}

void RecordingGraphicsDevice::draw(Primitive primitive, std::uint32_t startVertex, std::uint32_t primitiveCount) {
    record(CallKind::Draw, static_cast<std::uint32_t>(m_draws.size()));
    event("draw");
    DrawRecord draw;
    draw.kind = CallKind::Draw;
    draw.primitive = primitive;
    draw.startVertex = startVertex;
    draw.primitiveCount = primitiveCount;
    draw.state = snapshot();
    m_draws.push_back(draw);
}

void RecordingGraphicsDevice::drawColorVertices(Primitive primitive, const ColorVertex* vertices,
                                                std::uint32_t primitiveCount) {
    record(CallKind::DrawColorVertices, static_cast<std::uint32_t>(m_draws.size()));
    event("drawColorVertices");
    DrawRecord draw;
    draw.kind = CallKind::DrawColorVertices;
    draw.primitive = primitive;
    draw.primitiveCount = primitiveCount;
    draw.firstColorVertex = static_cast<std::uint32_t>(m_colorVertices.size());
    // Vertices are copied into the shared m_colorVertices list; the record keeps the first index
    // and the count. Two list triangles copy 6 vertices, and a null pointer records the draw with
    // none.
    draw.colorVertexCount = vertices ? vertexCountOf(primitive, primitiveCount) : 0;
    draw.state = snapshot();
    if (draw.colorVertexCount)
        m_colorVertices.insert(m_colorVertices.end(), vertices, vertices + draw.colorVertexCount);
    m_draws.push_back(draw);
}

// Refuses an unknown format, a zero or over-limit size, or a non-power-of-two size when the caps
// require powers of two. For example, with powerOfTwoTextures set, 256x100 is refused.
std::unique_ptr<DeviceTexture> RecordingGraphicsDevice::createTexture(std::uint32_t width, std::uint32_t height,
                                                                      DeviceFormat format) {
    std::uint32_t bytes = bytesPerPixel(format);
    bool refused = bytes == 0 || width == 0 || height == 0 || width > m_caps.maxTextureWidth ||
                   height > m_caps.maxTextureHeight ||
                   (m_caps.powerOfTwoTextures && (!isPowerOfTwo(width) || !isPowerOfTwo(height)));
    // A forced failure is used up even when the texture would have been refused anyway.
    if (m_failTextures > 0) {
        --m_failTextures;
        refused = true;
    }
    if (refused) {
        event("createTextureFailed");
        return nullptr;
    }
    event("createTexture");
    ++m_liveTextures;
    return std::unique_ptr<DeviceTexture>(new RecordingTexture(*this, width, height, format, bytes));
}

std::unique_ptr<DeviceVertexBuffer> RecordingGraphicsDevice::createVertexBuffer(std::uint32_t vertexCapacity) {
    // Vertex and index buffers share one failure counter, so a count of 1 fails whichever buffer
    // is created first.
    if (m_failBuffers > 0) {
        --m_failBuffers;
        event("createVBFailed");
        return nullptr;
    }
    event("createVB");
    ++m_liveVertexBuffers;
    return std::unique_ptr<DeviceVertexBuffer>(new RecordingVertexBuffer(*this, vertexCapacity));
}

std::unique_ptr<DeviceIndexBuffer> RecordingGraphicsDevice::createIndexBuffer(std::uint32_t indexCapacity) {
    if (m_failBuffers > 0) {
        --m_failBuffers;
        event("createIBFailed");
        return nullptr;
    }
    event("createIB");
    ++m_liveIndexBuffers;
    return std::unique_ptr<DeviceIndexBuffer>(new RecordingIndexBuffer(*this, indexCapacity));
}

// State blocks are never refused and count only as live objects.
std::unique_ptr<DeviceStateBlock> RecordingGraphicsDevice::createStateBlock() {
    event("createStateBlock");
    ++m_liveStateBlocks;
    return std::unique_ptr<DeviceStateBlock>(new RecordingStateBlock(*this));
}

// Fails when forced to, or when no copy was set; otherwise it hands back the same stored copy on
// every call.
bool RecordingGraphicsDevice::copyBackBuffer(BackBufferCopy& out) {
    record(CallKind::CopyBackBuffer);
    event("copyBackBuffer");
    if (m_failBackBufferCopy || !m_hasBackBufferCopy) return false;
    out = m_backBufferCopy;
    return true;
}

}  // namespace Host
