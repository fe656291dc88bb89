#pragma once
// The drawing service. Everything that draws works in the logical screen (x right, y down, from
// 0 to the logical width and height); cGraphics maps it onto the back buffer with one uniform
// scale and a centring offset, fills the bars beside or above and below the picture, survives
// device loss by resetting, and batches sprites by texture and state.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Event.h"
#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "host/GraphicsDevice.h"
#include "platform/PlatformServices.h"

struct sMatrix3;
class cTexture;
class iTexture;
class iTextureData;
class cTextureCreator;

enum eDrawFlags : u32 {
    DF_NONE = 0,
    DF_OVERLAY = 1,
    DF_ADDITIVE = 2,
    DF_IGNORE_ALPHA = 4,
    DF_USE_FILTERING = 8,
};

// What every draw call draws with. A null texture draws nothing.
struct sSpriteSource {
    const cTexture* texture = nullptr;
    u32 addressU = 0;  // 0 wrap, 1 clamp
    u32 addressV = 0;
    u32 flags = DF_NONE;  // eDrawFlags
};

// One quad: the source rectangle in texture pixels (its size is the quad's size in local units),
// the transform from the quad's local space (origin at the rectangle's centre) to the logical
// screen, and the colour. Alpha 0 draws nothing.
struct sSpriteGeometry {
    f32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const sMatrix3* transform = nullptr;
    f32 r = 1, g = 1, b = 1, a = 1;
};

// One copy of a texture's whole image.
struct sSpriteInstance {
    const sMatrix3* transform = nullptr;
    f32 r = 1, g = 1, b = 1, a = 1;
};

// A captured frame: width x height pixels in TF_RGBA_8, rows top to bottom.
struct sFrameCapture {
    u32 width = 0;
    u32 height = 0;
    u32 byteSize = 0;
    std::vector<u8> pixels;
};

// What the graphics service needs of the resource manager: device events and the bar textures.
// The resource manager registers itself when it exists.
class iGraphicsResources {
public:
    virtual ~iGraphicsResources() {}
    virtual void onDeviceLost() = 0;
    virtual void onDeviceReset() = 0;
    // Loads (or takes one more reference to) a texture resource; null when there is none.
    virtual iTexture* loadTexture(const LMH::String& name) = 0;
    virtual void unloadTexture(const LMH::String& name) = 0;

    static iGraphicsResources* get();
    static void set(iGraphicsResources* resources);
};

class iGraphics : public Singleton<iGraphics> {
public:
    // After the scene has ended, before the frame is shown; not for a frame skipped as unchanged.
    cEvent frameDrawnEvent;
    // After a successful reset, when every device object exists again.
    cEvent deviceRestoredEvent;
    // At the start of a reset, before anything is released.
    cEvent deviceLostEvent;

    virtual ~iGraphics() {}

    virtual u32 getWidth() const = 0;
    virtual u32 getHeight() const = 0;
    virtual sPoint getSize() const = 0;
    virtual u32 getBackBufferWidth() const = 0;
    virtual u32 getBackBufferHeight() const = 0;
    virtual sPoint getBackBufferSize() const = 0;
    virtual bool isFullscreen() = 0;
    virtual bool canWindowFitDesktop() = 0;
    // True when the back buffer's size differs from the logical size.
    virtual bool isWidescreen() const = 0;
    virtual f32 getScale() const = 0;
    // In back-buffer pixels.
    virtual sVector2 getOffset() const = 0;
    // A point of the window's client area to the logical screen.
    virtual sPoint screenToClient(const sPoint& point) const = 0;
    virtual sPoint logicalToBackBuffer(const sPoint& point) const = 0;
    virtual sPoint getMaxTextureSize() const = 0;
    // The reset runs at the next beginFrame.
    virtual void requestReset() = 0;
    virtual void beginFrame() = 0;
    virtual void present() = 0;

    virtual void lockBatch() = 0;
    virtual void unlockBatch() = 0;
    virtual void drawSprite(const sSpriteSource& source, const sSpriteGeometry& geometry) = 0;
    virtual void drawPolygon(const sSpriteSource& source, const sSpriteInstance* instances, u32 count) = 0;
    virtual void drawSprites(const sSpriteSource& source, const sSpriteGeometry* sprites, u32 count) = 0;
    virtual void addDebugPoints(const sVector2& position, u32 color) = 0;
    virtual void addDebugLine(const sVector2& from, const sVector2& to, u32 color) = 0;

    // 0 normal, 1 normal with a wireframe pass on top, 2 wireframe only.
    virtual i32 getDrawMode() const = 0;
    virtual void setDrawMode(i32 mode) = 0;
    // The next present draws but does not show the frame.
    virtual void setSkipPresent() = 0;
    // The next frame is drawn in back-buffer pixels (when the logical size fits) and not shown.
    virtual void requestUnscaledFrame() = 0;
    // The frame drawn last, captured on the first call after its present.
    virtual const sFrameCapture& saveTexture() = 0;
    // On: a frame that would show the very picture the window shows already is neither drawn nor
    // shown. Off (the default): every frame is.
    virtual void setSkipUnchangedFrames(bool on) { (void)on; }

    // What the last present drew: queued batches, and triangles (the index count / 3).
    virtual u32 getBatchCount() const = 0;
    virtual u32 getTriangleCount() const = 0;

    // Has the driver build its code for one more of the states sprites are drawn in, drawing
    // nothing, so that the first frame to draw with it doesn't; for loading screens, one a step.
    // False once there is nothing left to build.
    virtual bool prepareNextDrawState() { return false; }
};

class cGraphics : public iGraphics, public iPlatformGraphics {
public:
    // Makes the adapter for the game window; null with the reason when there is none.
    typedef std::function<std::unique_ptr<Host::GraphicsDevice>(std::string& error)> DeviceFactory;

    // Reads the command line, settings and preferences, creates the device, the texture
    // creator, the sprite buffers and the standard states, logging each step on "game".
    explicit cGraphics(const DeviceFactory& makeDevice);
    // Releases everything in reverse and stores "Graphics::fullscreen".
    ~cGraphics() override;

    u32 getWidth() const override { return m_logical.width; }
    u32 getHeight() const override { return m_logical.height; }
    sPoint getSize() const override;
    u32 getBackBufferWidth() const override { return m_backBuffer.width; }
    u32 getBackBufferHeight() const override { return m_backBuffer.height; }
    sPoint getBackBufferSize() const override;
    bool isFullscreen() override { return m_fullscreen != 0; }
    bool canWindowFitDesktop() override;
    bool isWidescreen() const override { return m_scaled != 0; }
    f32 getScale() const override { return m_scale; }
    sVector2 getOffset() const override { return m_offset; }
    sPoint screenToClient(const sPoint& point) const override;
    sPoint logicalToBackBuffer(const sPoint& point) const override;
    sPoint getMaxTextureSize() const override;
    void requestReset() override { m_resetRequested = 1; }
    // Asks for a reset when the window's size no longer is the back buffer's.
    void windowResized() override;
    bool isDeviceReady() override { return m_deviceReady != 0; }
    void beginFrame() override;
    void present() override;

    void lockBatch() override;
    void unlockBatch() override;
    void drawSprite(const sSpriteSource& source, const sSpriteGeometry& geometry) override;
    void drawPolygon(const sSpriteSource& source, const sSpriteInstance* instances, u32 count) override;
    void drawSprites(const sSpriteSource& source, const sSpriteGeometry* sprites, u32 count) override;
    void addDebugPoints(const sVector2& position, u32 color) override;
    void addDebugLine(const sVector2& from, const sVector2& to, u32 color) override;

    i32 getDrawMode() const override { return m_drawMode; }
    void setDrawMode(i32 mode) override { m_drawMode = mode; }
    void setSkipPresent() override { m_skipPresent = 1; }
    void requestUnscaledFrame() override;
    const sFrameCapture& saveTexture() override;
    void setSkipUnchangedFrames(bool on) override;
    void invalidateFrame() override { m_shownValid = 0; }
    bool isSkippingUnchangedFrames() const { return m_skipUnchanged != 0; }
    // The device keeps the frame drawn, so that a frame may draw only what changed.
    bool isKeepingFrames() const { return m_keptFrame != 0; }

    u32 getBatchCount() const override { return m_frameBatchCount; }
    bool prepareNextDrawState() override {
        return m_device && m_deviceReady &&
               m_device->prepareNextDrawState(m_scaled ? Host::Filter::Linear : Host::Filter::Point);
    }
    u32 getTriangleCount() const override { return m_frameTriangleCount; }

    // ---- for tests and the frame capture ----
    Host::GraphicsDevice* getDevice() const { return m_device.get(); }
    u32 getSpriteCapacity() const { return m_spriteCapacity; }
    // x0, y0, x1, y1 in logical units.
    const f32* getVisibleArea() const { return m_visibleArea; }
    f32 getHalfPixel() const { return m_halfPixelLogical; }
    u32 getLetterbox() const { return m_letterbox; }
    u32 getFillerType() const { return m_fillerType; }
    u32 getFillerColor() const { return m_fillerColor; }
    const Host::ClearRect* getClearRects() const { return m_clearRects; }
    bool isFrameBegun() const { return m_frameBegun != 0; }
    u32 getBatchState() const { return m_batchState; }
    const Host::Matrix4& getLogicalProjection() const { return m_logicalProjection; }
    const Host::Matrix4& getPixelProjection() const { return m_pixelProjection; }
    const Host::PresentParams& getPresentParams() const { return m_presentParams; }
    // The display modes kept, by (width, height).
    const std::map<std::pair<u32, u32>, Host::DisplayMode>& getDisplayModes() const { return m_displayModes; }
    // The side-filler quads (8 vertices) as last written; empty when there are none.
    const std::vector<Host::SpriteVertex>& getSideFillerVertices() const { return m_sideFillerVertices; }
    iTexture* getSideFillerTexture(int side) const { return m_barTextures[side]; }

    // One queued batch.
    struct sBatch {
        iTextureData* textureData = nullptr;
        u32 addressU = 0;
        u32 addressV = 0;
        u32 flags = 0;
        u32 triangleCount = 0;
        u32 firstIndex = 0;
        u32 firstVertex = 0;
        u32 vertexCount = 0;
    };
    const std::vector<sBatch>& getQueuedBatches() const { return m_batches; }

private:
    struct sMode {
        u32 width = 800;
        u32 height = 600;
        u32 refreshRate = 0;
        u8 colorFlag = 1;  // 1: 32-bit colour, 0: 16-bit
    };

    // ---- Graphics.cpp: modes, device, frames ----
    void readParameters();
    void enumerateDisplayModes();
    void computeModes();
    // The logical size for the back buffer's shape (fullscreen or emulated, widescreen on).
    void fitLogicalToBackBuffer();
    // The desktop may have given the window another size than the one asked for: the back
    // buffer, the logical size, scale, offset and projections follow the size it has.
    void followWindowSize();
    // The size the window really has (0 x 0 when the device can't tell), and whether it differs
    // from the back buffer's.
    bool windowSizeDiffers(u32& width, u32& height);
    void computeScaleAndOffset();
    void buildProjections();
    void preparePresentParams();
    // False when the device can't make the bars' vertex buffer.
    bool prepareSideFillers();
    // Loads the bar textures once the resource manager exists.
    void loadSideFillerTextures();
    bool writeSideFillerVertices();
    void drawSideFillers();
    void reset();
    // The frame queued now would show what the window shows already.
    bool showsShownFrame() const;
    // The same clear colour and runs of the same textures as the shown frame.
    bool drawsShownRuns() const;
    // The frame queued now differs from the kept one only in where some sprites lie (the same
    // runs of the same textures): the back-buffer area they covered and cover now, empty when
    // that is off screen. False when it must be drawn whole.
    bool changedArea(Host::ClearRect& area) const;
    // The bars' textures are still to load, in the next frame drawn.
    bool sideFillersDue() const;
    void rememberShownFrame();
    void endFrame();

    // ---- GraphicsBatch.cpp: the sprite batch, debug lists and the frame capture ----
    // Creates the vertex and index buffers for the sprite capacity; false when the device can't.
    bool createBuffers();
    void releaseBuffers();
    void switchBatch(iTextureData* key, const sSpriteSource& source, u32 flags);
    void writeQuad(const sVector2 corners[4], const f32 uv[8], u32 color);
    void drawBatches();
    void drawDebugGraphics();
    void captureFrame();
    // A vertex of the frame would not fit: the rest of the frame's sprites are dropped.
    bool hasRoomForQuad();
    // The current batch's texture size as floats (1, 1 without texture data), taken once per
    // batch so that a sprite costs one virtual call for its texture data, not two.
    f32 m_batchTextureWidth = 1.0f;
    f32 m_batchTextureHeight = 1.0f;

    std::unique_ptr<Host::GraphicsDevice> m_device;
    u32 m_frameWidth = 0;
    u32 m_frameHeight = 0;

    sMode m_logical;
    sMode m_backBuffer;
    sMode m_desktop;
    sMode m_emulated;

    u8 m_vSync = 0;
    // The window's own default when the settings give no size: a zero-sized back buffer can't be made.
    f32 m_baseWidth = 800.0f;
    f32 m_baseHeight = 600.0f;
    u8 m_widescreen = 1;
    i32 m_maxAspect[2] = {0, 0};
    f32 m_forcedScale = 1.0f;
    u8 m_emulate = 0;
    u32 m_maxTextureWidth = 0;
    u32 m_maxTextureHeight = 0;

    u8 m_scaled = 0;
    f32 m_scale = 1.0f;
    sVector2 m_offset;
    Host::Matrix4 m_sideBarMatrix;
    f32 m_visibleArea[4] = {0, 0, 0, 0};
    f32 m_halfPixel = 0.5f;
    f32 m_halfPixelLogical = 0.5f;

    u32 m_letterbox = 0;     // 0 none, 1 bars left and right, 2 bars top and bottom
    u32 m_fillerType = 1;    // 0 none, 1 color, 2 texture
    u32 m_fillerColor = 0xFF000000u;
    Host::ClearRect m_clearRects[2];
    LMH::String m_barTextureNames[2];
    iTexture* m_barTextures[2] = {nullptr, nullptr};

    u32 m_vertexShaderMajor = 0;
    u8 m_resetRequested = 0;
    std::map<std::pair<u32, u32>, Host::DisplayMode> m_displayModes;
    Host::PresentParams m_presentParams;
    u8 m_fullscreen = 0;
    u8 m_deviceReady = 0;
    u8 m_frameBegun = 0;
    u32 m_batchState = 0;
    u32 m_clearColor = 0xFF000000u;

    Host::Matrix4 m_world;
    Host::Matrix4 m_view;
    Host::Matrix4 m_logicalProjection;
    Host::Matrix4 m_pixelProjection;

    // Sprite batch.
    std::unique_ptr<Host::DeviceIndexBuffer> m_indexBuffer;
    std::unique_ptr<Host::DeviceVertexBuffer> m_vertexBuffer;
    std::unique_ptr<Host::DeviceVertexBuffer> m_sideFillerBuffer;
    std::vector<Host::SpriteVertex> m_sideFillerVertices;
    u32 m_spriteCapacity = 1024;
    u32 m_vertexCapacity = 0;
    u32 m_indexCapacity = 0;
    Host::SpriteVertex* m_lockedVertices = nullptr;
    std::vector<sBatch> m_batches;
    sBatch m_currentBatch;
    u32 m_vertexCount = 0;
    u32 m_indexCount = 0;
    u8 m_overflowLogged = 0;
    u8 m_frameOverflowed = 0;
    u32 m_frameBatchCount = 0;
    u32 m_frameTriangleCount = 0;

    std::unique_ptr<cTextureCreator> m_textureCreator;
    std::map<u8, Host::DeviceFormat> m_formatMap;
    std::unique_ptr<Host::DeviceStateBlock> m_stateBlock;

    u8 m_skipPresent = 0;
    u8 m_drawDebugGraphics = 0;
    i32 m_drawMode = 0;
    std::vector<Host::ColorVertex> m_debugLines;
    std::vector<Host::ColorVertex> m_debugPoints;
    u8 m_unscaledFrame = 0;
    u8 m_logicalLarger = 0;
    sFrameCapture m_capture;

    // What the window shows, for frames that need not be drawn again.
    u8 m_skipUnchanged = 0;
    u8 m_shownValid = 0;
    // The device keeps the frame drawn from one present to the next.
    u8 m_keptFrame = 0;
    // This frame's vertices: none written yet, equal to the shown ones, or new (kept in
    // m_frameVertices).
    enum eFrameVertices : u8 { FRAME_VERTICES_NONE, FRAME_VERTICES_AS_SHOWN, FRAME_VERTICES_NEW };
    eFrameVertices m_frameVerticesState = FRAME_VERTICES_NONE;
    std::vector<Host::SpriteVertex> m_frameVertices;
    std::vector<Host::SpriteVertex> m_shownVertices;
    std::vector<sBatch> m_shownBatches;
    u32 m_shownClearColor = 0;
    u32 m_shownTexturesMade = 0;
};
