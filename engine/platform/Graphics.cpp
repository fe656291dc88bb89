// The graphics service: modes, the device and its resets, frames and the side fillers.
#include "platform/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "core/Color.h"
#include "core/CommandLine.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/LogHook.h"
#include "core/Prefs.h"
#include "core/Settings.h"
#include "platform/Platform.h"
#include "platform/Texture.h"
#include "platform/TextureCreator.h"

namespace {

// The resource manager, shared by every cGraphics through iGraphicsResources::get/set; it stays
// null until set, and the side-filler code then loads and unloads nothing.
iGraphicsResources* g_resources = nullptr;

// 16384 sprites × 4 vertices = 65536 vertices, so the highest index, 65535, still fits in 16 bits;
// reserve_sprite_count is clamped to 1..this value.
const u32 kMaxSpriteCapacity = 16384;  // 4 vertices each must fit 16-bit indices
// Preference key that outlives the settings file: the destructor stores the current fullscreen
// flag here, and readParameters lets it override the "fullscreen" setting.
const char kFullscreenPref[] = "Graphics::fullscreen";
// Beyond this, in logical units, a changed sprite's corner makes the frame drawn whole.
const f32 kChangedNone = 1.0e6f;

void notice(const char* text) { Debug::logLine("game", LEVEL_NOTICE, LMH::String(text)); }

// Returns an empty string when no settings instance exists, so every reader below goes through
// fromString with that empty text.
LMH::String setting(const char* section, const char* key) {
    iSettings* settings = iSettings::getInstance();
    return settings ? settings->get(LMH::String(section), LMH::String(key)) : LMH::String();
}

// The parse result is ignored, so what a failed parse leaves in target is up to LMH::fromString.
template <class T>
void readSetting(const char* section, const char* key, T& target) {
    LMH::fromString(setting(section, key), target);
}

// Parses into a bool that starts from the current value and writes 0 or 1 only on success, so a
// missing or unreadable key keeps target as it was.
void readFlag(const char* section, const char* key, u8& target) {
    bool value = target != 0;
    if (LMH::fromString(setting(section, key), value)) target = value ? 1 : 0;
}

// Float to unsigned, cut toward zero; out of range and NaN become 0.
u32 truncateToU32(f32 value) {
    // The negated comparison also catches NaN, and 4294967296 is 2^32; e.g. 1279.9 gives 1279,
    // -0.5 gives 0 and 5e9 gives 0.
    if (!(value >= 0.0f) || value >= 4294967296.0f) return 0;
    return static_cast<u32>(value);
}

// Row-major 4×4 product r = a·b, element (row, col) at index row*4 + col.
Host::Matrix4 multiply(const Host::Matrix4& a, const Host::Matrix4& b) {
    Host::Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            f32 sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[row * 4 + k] * b.m[k * 4 + col];
            r.m[row * 4 + col] = sum;
        }
    }
    return r;
}

// Writes only the three diagonal scale entries; every other element stays as a default-constructed
// Host::Matrix4 leaves it.
Host::Matrix4 scaling(f32 x, f32 y, f32 z) {
    Host::Matrix4 m;
    m.m[0] = x;
    m.m[5] = y;
    m.m[10] = z;
    return m;
}

// Left-handed orthographic projection of (left .. right, bottom .. top) with the z range near .. far.
Host::Matrix4 orthoOffCenter(f32 left, f32 right, f32 bottom, f32 top, f32 zNear, f32 zFar) {
    Host::Matrix4 m;
    m.m[0] = 2.0f / (right - left);
    m.m[5] = 2.0f / (top - bottom);
    m.m[10] = 1.0f / (zFar - zNear);
    // With bottom = height and top = 0, as buildProjections passes them, m[5] = -2/height and
    // m[13] = 1, so y = 0 lands at the top (+1) and y grows downward.
    m.m[12] = (left + right) / (left - right);
    m.m[13] = (top + bottom) / (bottom - top);
    // With near -1000 and far 1000 this is 0.5, so z = 0 maps to the middle of the 0..1 depth
    // range.
    m.m[14] = zNear / (zNear - zFar);
    return m;
}

}  // namespace

iGraphicsResources* iGraphicsResources::get() { return g_resources; }
void iGraphicsResources::set(iGraphicsResources* resources) { g_resources = resources; }

// Setup order matters: the device must exist before readParameters (display modes, desktop
// metrics), the present parameters before createDevice, and m_deviceReady is set only at the end,
// so any throw leaves the service not ready.
cGraphics::cGraphics(const DeviceFactory& makeDevice) {
    if (cCommandLine* commandLine = cCommandLine::getInstance()) {
        const LMH::String scaleOption("-forced_scale");
        // A missing or unparsable -forced_scale keeps the default m_forcedScale, which
        // computeModes multiplies into the windowed back buffer.
        if (commandLine->hasOption(scaleOption)) LMH::fromString(commandLine->getOption(scaleOption), m_forcedScale);
        const LMH::String emulateOption("-emulate-screen-size");
        if (commandLine->hasOption(emulateOption)) {
            m_emulate = 1;
            // The option is parsed over a point seeded with the current emulated size; zero or
            // negative components are stored as 0.
            sPoint size(static_cast<i32>(m_emulated.width), static_cast<i32>(m_emulated.height));
            LMH::fromString(commandLine->getOption(emulateOption), size);
            m_emulated.width = size.x > 0 ? static_cast<u32>(size.x) : 0;
            m_emulated.height = size.y > 0 ? static_cast<u32>(size.y) : 0;
        }
    }

    notice("  init OpenGL");
    std::string error;
    // A null factory counts as a failure just like a factory returning null; error holds the
    // factory's explanation for the log.
    m_device = makeDevice ? makeDevice(error) : nullptr;
    if (!m_device) {
        Debug::logLine("game", LEVEL_ERROR, LMH::String::fromUtf8(("  can't create OpenGL: " + error).c_str()));
        throw Debug::Exception(LMH::String("Can't create OpenGL."));
    }
    // The window frame size is what preparePresentParams adds to the back buffer to centre the
    // outer window on the desktop.
    m_device->getWindowFrameSize(m_frameWidth, m_frameHeight);

    notice("  check desktop mode");
    const Host::DisplayMode desktop = m_device->getDesktopMode();
    m_desktop.width = desktop.width;
    m_desktop.height = desktop.height;
    m_desktop.refreshRate = desktop.refreshRate;

    notice("  read graphics parameters");
    // Needs m_desktop from the step above: computeModes and enumerateDisplayModes size the back
    // buffer and drop modes from it.
    readParameters();

    notice("  prepare OpenGL presentation parameters");
    preparePresentParams();

    const Host::DeviceCaps caps = m_device->getCaps();
    // What runs, for whoever reads the log of a player's machine.
    std::string capsLine = "  read device caps";
    if (!caps.version.empty()) capsLine += ": OpenGL " + caps.version + ", renderer " + caps.renderer;
    Debug::logLine("game", LEVEL_NOTICE, LMH::String::fromUtf8(capsLine));
    m_maxTextureWidth = caps.maxTextureWidth;
    m_maxTextureHeight = caps.maxTextureHeight;
    m_vertexShaderMajor = caps.vertexShaderMajor;

    notice("  create device");
    if (!m_device->createDevice(m_presentParams)) throw Debug::Exception(LMH::String("Can't create the OpenGL device."));
    // The window may come out a different size from the one requested; the picture then adopts the
    // real size without another reset.
    followWindowSize();

    notice("  initializing texture creator");
    // The creator holds the raw device pointer, which is why the destructor releases it before
    // m_device.
    m_textureCreator = std::make_unique<cTextureCreator>(m_device.get(), caps.powerOfTwoTextures);

    notice("  prepare buffers");
    if (!createBuffers()) throw Debug::Exception(LMH::String("Can't create the sprite buffers."));

    notice("  init common material");
    notice("  init common matrices");

    notice("  setup standard render states");
    m_stateBlock = m_device->createStateBlock();
    if (!m_stateBlock) throw Debug::Exception(LMH::String("Can't create the standard render states."));
    m_stateBlock->apply();

    notice("  prepare side fillers");
    // Runs after readParameters has computed m_letterbox and m_offset; at start-up g_resources may
    // still be null, so textured bars are loaded later by drawSideFillers.
    if (!prepareSideFillers()) throw Debug::Exception(LMH::String("Can't create the side fillers."));

    m_deviceReady = 1;
}

// Releases in dependency order, objects made from the device first and the device last, then
// stores the fullscreen flag as a preference.
cGraphics::~cGraphics() {
    notice("  release texture creator");
    m_textureCreator.reset();
    notice("  release side fillers");
    m_sideFillerBuffer.reset();
    notice("  release buffers");
    releaseBuffers();
    m_capture = sFrameCapture();
    notice("  release standard states block");
    m_stateBlock.reset();
    notice("  release device");
    notice("  release OpenGL");
    m_device.reset();
    notice("  save graphics parameters");
    if (iPrefs* prefs = iPrefs::getInstance()) {
        try {
            // Any exception is swallowed here because a destructor must not throw.
            prefs->setString(LMH::String(kFullscreenPref), LMH::String(m_fullscreen ? "1" : "0"), -1);
        } catch (...) {
            // Shut-down goes on; the preference keeps its old value.
        }
    }
}

sPoint cGraphics::getSize() const {
    return sPoint(static_cast<i32>(m_logical.width), static_cast<i32>(m_logical.height));
}

sPoint cGraphics::getBackBufferSize() const {
    return sPoint(static_cast<i32>(m_backBuffer.width), static_cast<i32>(m_backBuffer.height));
}

sPoint cGraphics::getMaxTextureSize() const {
    return sPoint(static_cast<i32>(m_maxTextureWidth), static_cast<i32>(m_maxTextureHeight));
}

// ---- parameters and modes ----

void cGraphics::readParameters() {
    // Width and height are read twice: once into the base size (the design size that computeModes
    // and the widescreen fit start from) and once into the logical size.
    readSetting("Graphics", "width", m_baseWidth);
    readSetting("Graphics", "height", m_baseHeight);
    readSetting("Graphics", "width", m_logical.width);
    readSetting("Graphics", "height", m_logical.height);
    // Only 16 selects colour flag 0, the R5G6B5 entry of m_formatMap; any other value, or none,
    // gives flag 1 (X8R8G8B8).
    u32 colorBits = 32;
    readSetting("Graphics", "colorbit", colorBits);
    m_logical.colorFlag = colorBits == 16 ? 0 : 1;
    readFlag("Graphics", "v_sync", m_vSync);
    readFlag("Graphics", "widescreen", m_widescreen);
    sPoint aspect(m_maxAspect[0], m_maxAspect[1]);
    // The maximum aspect is replaced only when both parts parse; fitLogicalToBackBuffer ignores it
    // unless both are positive.
    if (LMH::fromString(setting("Graphics", "max_aspect_ratio"), aspect)) {
        m_maxAspect[0] = aspect.x;
        m_maxAspect[1] = aspect.y;
    }
    u32 capacity = m_spriteCapacity;
    if (LMH::fromString(setting("Graphics", "reserve_sprite_count"), capacity)) {
        // Example: 0 becomes 1 and 20000 becomes 16384, each with a warning; an unparsable value
        // keeps the current capacity.
        if (capacity < 1 || capacity > kMaxSpriteCapacity) {
            const u32 clamped = capacity < 1 ? 1 : kMaxSpriteCapacity;
            Debug::logLine("game", LEVEL_WARNING,
                           LMH::String::fromUtf8(("  reserve_sprite_count " + std::to_string(capacity) +
                                                  " is out of range 1..16384, " + std::to_string(clamped) + " is used")
                                                     .c_str()));
            capacity = clamped;
        }
        m_spriteCapacity = capacity;
    }
    readFlag("Graphics", "fullscreen", m_fullscreen);

    if (iPrefs* prefs = iPrefs::getInstance()) {
        const LMH::String key(kFullscreenPref);
        // A stored preference wins over the settings value; without one, the preference is seeded
        // from the setting so the key exists for the next run.
        if (prefs->hasKey(key, -1)) {
            bool fullscreen = m_fullscreen != 0;
            if (LMH::fromString(prefs->getString(key, -1), fullscreen)) m_fullscreen = fullscreen ? 1 : 0;
        } else {
            prefs->setString(key, LMH::String(m_fullscreen ? "1" : "0"), -1);
        }
    }

    u8 debugFeatures = 0;
    readFlag("Debug", "enable_debug_features", debugFeatures);
    // wireframe and draw_debug_graphics are read only when debug features are enabled; otherwise
    // the current values stay.
    if (debugFeatures) {
        readSetting("Debug", "wireframe", m_drawMode);
        readFlag("Debug", "draw_debug_graphics", m_drawDebugGraphics);
    }

    const LMH::String fillerType = setting("SideFiller", "filler_type");
    // "none" gives 0 and "texture" gives 2; any other text, the empty one included, gives 1, which
    // clears the bars with the filler colour only.
    if (fillerType == LMH::String("none"))
        m_fillerType = 0;
    else if (fillerType == LMH::String("texture"))
        m_fillerType = 2;
    else
        m_fillerType = 1;
    // The default is opaque black, used when the setting is missing or unreadable.
    sColor color(0.0f, 0.0f, 0.0f, 1.0f);
    LMH::fromString(setting("SideFiller", "color"), color);
    m_fillerColor = colorToARGB(color);
    m_barTextureNames[0] = setting("SideFiller", "texture_left");
    m_barTextureNames[1] = setting("SideFiller", "texture_right");

    // Order matters: the modes need the settings above, the scale needs the modes, and the
    // projections need the scale.
    enumerateDisplayModes();
    computeModes();
    computeScaleAndOffset();
    buildProjections();
}

// Fills a map keyed by (width, height); emplace keeps the first entry for a size, so a size
// offered in both formats keeps its R5G6B5 mode.
void cGraphics::enumerateDisplayModes() {
    m_displayModes.clear();
    m_formatMap.clear();
    const Host::DeviceFormat formats[2] = {Host::DeviceFormat::R5G6B5, Host::DeviceFormat::X8R8G8B8};
    for (u8 flag = 0; flag < 2; ++flag) {
        m_formatMap[flag] = formats[flag];
        for (const Host::DisplayMode& mode : m_device->getDisplayModes(formats[flag])) {
            // Modes narrower than 640 pixels are never listed.
            if (mode.width < 640) continue;
            m_displayModes.emplace(std::make_pair(mode.width, mode.height), mode);
        }
    }
    if (m_displayModes.empty() || m_desktop.height == 0) return;
    const f32 aspect = static_cast<f32>(m_desktop.width) / static_cast<f32>(m_desktop.height);
    std::pair<u32, u32> removed;
    // One size is dropped: the desktop's own size when the desktop is not 4:3 (1920×1080, aspect
    // 1.78), otherwise the base size (e.g. 800×600 on a 1024×768 desktop).
    if (std::fabs(aspect - 1.3333334f) >= 0.00001f)
        removed = std::make_pair(m_desktop.width, m_desktop.height);
    else
        removed = std::make_pair(truncateToU32(m_baseWidth), truncateToU32(m_baseHeight));
    m_displayModes.erase(removed);
}

// Windowed play uses the base size unless the window can't fit, which switches to fullscreen;
// fullscreen takes the desktop size; windowed takes the logical or emulated size times the forced
// scale, e.g. 800×600 at 1.5 gives 1200×900.
void cGraphics::computeModes() {
    if (!m_fullscreen) {
        m_logical.width = truncateToU32(m_baseWidth);
        m_logical.height = truncateToU32(m_baseHeight);
        if (!canWindowFitDesktop()) m_fullscreen = 1;
    }
    if (m_fullscreen) {
        m_backBuffer.width = m_desktop.width;
        m_backBuffer.height = m_desktop.height;
        m_backBuffer.refreshRate = m_desktop.refreshRate;
        m_backBuffer.colorFlag = m_logical.colorFlag;
    } else {
        const sMode& source = m_emulate ? m_emulated : m_logical;
        m_backBuffer.width = source.width;
        m_backBuffer.height = source.height;
        m_backBuffer.refreshRate = m_desktop.refreshRate;
        m_backBuffer.colorFlag = m_logical.colorFlag;
        m_backBuffer.height = truncateToU32(static_cast<f32>(m_backBuffer.height) * m_forcedScale);
        m_backBuffer.width = truncateToU32(static_cast<f32>(m_backBuffer.width) * m_forcedScale);
    }
    fitLogicalToBackBuffer();
}

// Widens the logical width to the back buffer's shape at base height, e.g. base 800×600 on
// 1920×1080 gives 1920/1080·600 = 1066; a 16:10 cap then gives 16·600/10 = 960.
void cGraphics::fitLogicalToBackBuffer() {
    if ((m_fullscreen || m_emulate) && m_widescreen &&
        (m_emulate || m_desktop.width / 4 != m_desktop.height / 3) && m_backBuffer.height > 0) {
        m_logical.height = truncateToU32(m_baseHeight);
        m_logical.width = truncateToU32(static_cast<f32>(m_backBuffer.width) / static_cast<f32>(m_backBuffer.height) *
                                        m_baseHeight);
        if (m_maxAspect[0] > 0 && m_maxAspect[1] > 0) {
            const u32 capped = static_cast<u32>(m_maxAspect[0]) * m_logical.height / static_cast<u32>(m_maxAspect[1]);
            if (capped < m_logical.width) m_logical.width = capped;
        }
    }
    const u32 baseWidth = truncateToU32(m_baseWidth);
    // Whatever happened above, the logical width is never below the base width.
    if (m_logical.width < baseWidth) m_logical.width = baseWidth;
}

// Reports the device's back-buffer size through the outputs; a zero width or height is treated as
// no difference.
bool cGraphics::windowSizeDiffers(u32& width, u32& height) {
    width = height = 0;
    m_device->getBackBufferSize(width, height);
    return width != 0 && height != 0 && (width != m_backBuffer.width || height != m_backBuffer.height);
}

// Adopts the window's actual size in place, recomputing the logical size, scale and projections
// without a device reset or new present parameters.
void cGraphics::followWindowSize() {
    u32 width = 0;
    u32 height = 0;
    if (!windowSizeDiffers(width, height)) return;
    Debug::logLine("game", LEVEL_NOTICE,
                   LMH::String::fromUtf8(("  the window is " + std::to_string(width) + " x " + std::to_string(height) +
                                          ", not " + std::to_string(m_backBuffer.width) + " x " +
                                          std::to_string(m_backBuffer.height) + ": the picture follows it")
                                             .c_str()));
    m_backBuffer.width = width;
    m_backBuffer.height = height;
    fitLogicalToBackBuffer();
    computeScaleAndOffset();
    buildProjections();
}

// Only requests the reset; beginFrame carries it out before the next frame.
void cGraphics::windowResized() {
    u32 width = 0;
    u32 height = 0;
    if (windowSizeDiffers(width, height)) requestReset();
}

bool cGraphics::canWindowFitDesktop() {
    const Host::DesktopMetrics metrics = m_device->getDesktopMetrics();
    const u32 borderX = metrics.edgeX + metrics.borderX;
    const u32 borderY = metrics.edgeY + metrics.borderY;
    // Strict comparisons against the maximized area, with borders counted on both sides and the
    // caption once; any forced scale other than 1 counts as fitting.
    const bool fits = m_logical.width + 2 * borderX < metrics.maximizedWidth &&
                      m_logical.height + metrics.caption + 2 * borderY < metrics.maximizedHeight;
    return fits || m_forcedScale != 1.0f;
}

// The scale is the smaller of the two ratios and the picture is centred; e.g. logical 800×600 on
// 1920×1080 gives rx 2.4, ry 1.8, scale 1.8 and offset (240, 0).
void cGraphics::computeScaleAndOffset() {
    if (m_backBuffer.width == m_logical.width && m_backBuffer.height == m_logical.height) {
        m_scaled = 0;
        m_scale = 1.0f;
        m_offset = sVector2(0.0f, 0.0f);
        m_halfPixelLogical = 0.5f;
        m_sideBarMatrix = Host::Matrix4();
        m_letterbox = 0;
    } else {
        m_scaled = 1;
        const f32 rx = static_cast<f32>(m_backBuffer.width) / static_cast<f32>(m_logical.width);
        const f32 ry = static_cast<f32>(m_backBuffer.height) / static_cast<f32>(m_logical.height);
        m_scale = rx > ry ? ry : rx;
        m_halfPixelLogical = m_halfPixel / m_scale;
        m_offset = sVector2((static_cast<f32>(m_backBuffer.width) - static_cast<f32>(m_logical.width) * m_scale) / 2.0f,
                            (static_cast<f32>(m_backBuffer.height) - static_cast<f32>(m_logical.height) * m_scale) / 2.0f);
        // ry < rx means bars at the sides (letterbox 1): the side-bar matrix squeezes x by ry/rx,
        // 0.75 in the example, so the 800 units cover 1440 of 1920 pixels.
        if (ry < rx) {
            m_letterbox = 1;
            m_sideBarMatrix = scaling(ry / rx, 1.0f, 1.0f);
        } else if (ry > rx) {
            m_letterbox = 2;
            m_sideBarMatrix = scaling(1.0f, rx / ry, 1.0f);
        } else {
            m_letterbox = 0;
            m_sideBarMatrix = Host::Matrix4();
        }
    }
    // True when either logical dimension exceeds the back buffer, i.e. the picture is shrunk on
    // that axis.
    m_logicalLarger = (m_logical.width > m_backBuffer.width || m_logical.height > m_backBuffer.height) ? 1 : 0;

    m_visibleArea[0] = 0.0f;
    m_visibleArea[1] = 0.0f;
    m_visibleArea[2] = static_cast<f32>(m_logical.width);
    m_visibleArea[3] = static_cast<f32>(m_logical.height);
    // With no filler, the visible area widens to the screen's full width; e.g. base height 600 on
    // 1920×1080 gives ceil(1066.7) = 1067, so an 800-wide picture spans -133.5 .. 933.5.
    if (m_fillerType == 0 && m_backBuffer.height > 0) {
        const f32 whole = std::ceil(m_baseHeight * static_cast<f32>(m_backBuffer.width) /
                                    static_cast<f32>(m_backBuffer.height));
        // Only ever wider: on a screen taller than the picture the whole width is on screen
        // already, and the formula would cut the sides off.
        if (whole > static_cast<f32>(m_logical.width)) {
            m_visibleArea[0] = (whole - static_cast<f32>(m_logical.width)) * -0.5f;
            m_visibleArea[2] = m_visibleArea[0] + whole;
        }
    }
    // Each edge is pulled in by 0.1 logical units, including the unwidened 0..width case.
    m_visibleArea[0] += 0.1f;
    m_visibleArea[1] += 0.1f;
    m_visibleArea[2] -= 0.1f;
    m_visibleArea[3] -= 0.1f;
}

void cGraphics::buildProjections() {
    m_world = Host::Matrix4();
    m_view = Host::Matrix4();
    // The logical projection carries the side-bar squeeze; the pixel projection spans the whole
    // back buffer without it.
    m_logicalProjection = multiply(orthoOffCenter(0.0f, static_cast<f32>(m_logical.width),
                                                  static_cast<f32>(m_logical.height), 0.0f, -1000.0f, 1000.0f),
                                   m_sideBarMatrix);
    m_pixelProjection = orthoOffCenter(0.0f, static_cast<f32>(m_backBuffer.width),
                                       static_cast<f32>(m_backBuffer.height), 0.0f, -1000.0f, 1000.0f);
}

void cGraphics::preparePresentParams() {
    Host::PresentParams params;
    params.backBufferWidth = m_backBuffer.width;
    params.backBufferHeight = m_backBuffer.height;
    // Fullscreen uses the format mapped from the colour flag (X8R8G8B8 when none is mapped) and
    // honours v_sync; windowed mode always turns vSync off.
    if (m_fullscreen) {
        params.windowed = false;
        auto format = m_formatMap.find(m_backBuffer.colorFlag);
        params.backBufferFormat = format != m_formatMap.end() ? format->second : Host::DeviceFormat::X8R8G8B8;
        params.vSync = m_vSync != 0;
    } else {
        const Host::DisplayMode desktop = m_device->getDesktopMode();
        // Desktops below 16 bits per pixel are refused with an exception, not a fallback.
        if (desktop.bitsPerPixel < 16)
            throw Debug::Exception(LMH::String(
                "The 256 color mode is not supported.\nPlease, set the display color mode to 16 or 32 bit."));
        const i32 outerWidth = static_cast<i32>(m_backBuffer.width + m_frameWidth);
        const i32 outerHeight = static_cast<i32>(m_backBuffer.height + m_frameHeight);
        // Centres the outer window; e.g. a 1920×1080 desktop with an 816×639 outer window gives
        // (960 − 408, 540 − 319) = (552, 221).
        params.windowX = static_cast<i32>(m_desktop.width / 2) - outerWidth / 2;
        params.windowY = static_cast<i32>(m_desktop.height / 2) - outerHeight / 2;
        params.windowed = true;
        params.backBufferFormat = desktop.format;
        params.vSync = false;
    }
    m_presentParams = params;
}

// ---- side fillers ----

bool cGraphics::prepareSideFillers() {
    // Everything is cleared first, so without bars (letterbox 0) nothing is cleared or drawn.
    m_sideFillerBuffer.reset();
    m_sideFillerVertices.clear();
    m_clearRects[0] = Host::ClearRect();
    m_clearRects[1] = Host::ClearRect();
    if (m_letterbox == 0) return true;

    const i32 ox = static_cast<i32>(m_offset.x);
    const i32 oy = static_cast<i32>(m_offset.y);
    const i32 w = static_cast<i32>(m_backBuffer.width);
    const i32 h = static_cast<i32>(m_backBuffer.height);
    if (m_letterbox == 1) {
        // Side bars cover the columns outside the picture; an offset of 240 on 1920×1080 gives
        // 0..240 and 1680..1920, all rows.
        m_clearRects[0] = Host::ClearRect{0, 0, ox, h};
        m_clearRects[1] = Host::ClearRect{w - ox, 0, w, h};
    } else {
        m_clearRects[0] = Host::ClearRect{0, 0, w, oy};
        m_clearRects[1] = Host::ClearRect{0, h - oy, w, h};
    }
    // Bars above and below, and plain colour fillers, need only the clear rectangles; only side
    // bars of the other filler types go on to textures and vertices.
    if (m_letterbox != 1 || m_fillerType == 1) return true;

    for (int side = 0; side < 2; ++side) {
        // Old bar textures are unloaded so the names read again by readParameters are loaded
        // afresh.
        if (m_barTextures[side] && g_resources) g_resources->unloadTexture(m_barTextures[side]->getName());
        m_barTextures[side] = nullptr;
    }
    // Before the resource manager exists (at start-up) the bars are loaded by the first present.
    loadSideFillerTextures();
    return writeSideFillerVertices();
}

void cGraphics::loadSideFillerTextures() {
    if (!g_resources) return;
    for (int side = 0; side < 2; ++side) {
        // Loaded textures and empty names are skipped, so calling this again loads only what is
        // still missing.
        if (m_barTextures[side] || m_barTextureNames[side].isEmpty()) continue;
        m_barTextures[side] = g_resources->loadTexture(m_barTextureNames[side]);
    }
}

// Builds two four-vertex triangle strips in logical units, left and right of the picture; e.g.
// offset 240 at scale 1.8 gives sx 133.3, so the quads span -133.3..0 and 799..933.3 for width
// 800.
bool cGraphics::writeSideFillerVertices() {
    m_sideFillerBuffer.reset();
    m_sideFillerBuffer = m_device->createVertexBuffer(8);
    if (!m_sideFillerBuffer) return false;
    const f32 w = static_cast<f32>(m_logical.width);
    const f32 h = static_cast<f32>(m_logical.height);
    const f32 sx = static_cast<f32>(static_cast<i32>(m_offset.x)) / m_scale;
    const f32 quads[2][2] = {{-sx, 0.0f}, {w - 1.0f, w + sx}};
    m_sideFillerVertices.assign(8, Host::SpriteVertex{0, 0, 0, 0xFFFFFFFFu, 0, 0});
    for (int side = 0; side < 2; ++side) {
        f32 u = 0.0f, v = 0.0f;
        // The textured filler maps each texture's used UV part (1, 1 when it has no data yet);
        // other types keep UV 0, and the white vertex colour leaves texels unchanged under
        // Modulate.
        if (m_fillerType == 2) {
            u = 1.0f;
            v = 1.0f;
            if (m_barTextures[side] && m_barTextures[side]->getTextureData()) {
                const sVector2& uv = m_barTextures[side]->getTextureData()->getUVScale();
                u = uv.x;
                v = uv.y;
            }
        }
        const f32 x0 = quads[side][0], x1 = quads[side][1];
        Host::SpriteVertex* q = &m_sideFillerVertices[static_cast<size_t>(side) * 4];
        q[0] = Host::SpriteVertex{x0, 0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
        q[1] = Host::SpriteVertex{x1, 0.0f, 0.0f, 0xFFFFFFFFu, u, 0.0f};
        q[2] = Host::SpriteVertex{x0, h, 0.0f, 0xFFFFFFFFu, 0.0f, v};
        q[3] = Host::SpriteVertex{x1, h, 0.0f, 0xFFFFFFFFu, u, v};
    }
    // The CPU copy in m_sideFillerVertices is what goes into the device buffer.
    Host::SpriteVertex* bits = m_sideFillerBuffer->lock();
    for (size_t i = 0; i < 8; ++i) bits[i] = m_sideFillerVertices[i];
    m_sideFillerBuffer->unlock(8);
    return true;
}

// True when a textured side bar has a name but no texture yet, i.e. the resource manager came up
// after the graphics service.
bool cGraphics::sideFillersDue() const {
    // The bars are loaded as they are drawn when the resource manager came after the graphics
    // service.
    if (m_letterbox != 1 || m_fillerType != 2 || !m_sideFillerBuffer) return false;
    return (!m_barTextures[0] && !m_barTextureNames[0].isEmpty()) ||
           (!m_barTextures[1] && !m_barTextureNames[1].isEmpty());
}

void cGraphics::drawSideFillers() {
    // Nothing is drawn outside a frame, without bars, or for side bars with filler type none; an
    // unscaled frame gets fillers only when the logical picture is larger than the back buffer.
    if (!m_frameBegun || m_letterbox == 0 || (m_letterbox == 1 && m_fillerType == 0)) return;
    if (m_unscaledFrame && !m_logicalLarger) return;
    // Both strips are cleared to the filler colour first, which is all the colour filler and the
    // top/bottom bars get.
    m_device->clearRects(m_clearRects, 2, m_fillerColor);
    if (m_letterbox != 1 || m_fillerType != 2 || !m_sideFillerBuffer) return;

    if (sideFillersDue()) {
        iTexture* before[2] = {m_barTextures[0], m_barTextures[1]};
        loadSideFillerTextures();
        // Vertices are rewritten only when a texture actually arrived, since the UV scale comes
        // from the texture; if the rewrite fails nothing is drawn over the cleared colour.
        if ((before[0] != m_barTextures[0] || before[1] != m_barTextures[1]) && !writeSideFillerVertices()) return;
    }

    // The batches may have left other transforms and states, so each one the bars need is set
    // here.
    m_device->setTransform(Host::TransformKind::World, m_world);
    m_device->setTransform(Host::TransformKind::View, m_view);
    m_device->setTransform(Host::TransformKind::Projection, m_logicalProjection);
    m_device->setDepthEnable(false, false);
    // One/Zero replaces the pixels outright, so the bar texture is drawn opaque.
    m_device->setBlendFunc(Host::Blend::One, Host::Blend::Zero);
    m_device->setStreamSource(m_sideFillerBuffer.get());
    m_device->setAddress(Host::Address::Clamp, Host::Address::Clamp);
    // Set, not inherited from the last batch: an untextured last batch would leave the bars white.
    m_device->setColorOp(Host::ColorOp::Modulate);
    for (int side = 0; side < 2; ++side) {
        iTextureData* data = m_barTextures[side] ? m_barTextures[side]->getTextureData() : nullptr;
        Host::DeviceTexture* texture = data ? data->getDeviceTexture() : nullptr;
        if (!texture) continue;  // the cleared colour stays
        m_device->setTexture(texture);
        // Two triangles from the strip starting at vertex side*4.
        m_device->draw(Host::Primitive::TriangleStrip, static_cast<u32>(side) * 4, 2);
    }
}

// ---- conversions ----

sPoint cGraphics::screenToClient(const sPoint& point) const {
    // SDL reports the pointer in the window's client area already.
    const sVector2 client(point);
    // Inverse of the fullscreen logicalToBackBuffer: e.g. pointer (1200, 540) with offset (240, 0)
    // and scale 1.8 gives about (533, 300).
    return sPoint((client - m_offset) / m_scale);
}

sPoint cGraphics::logicalToBackBuffer(const sPoint& point) const {
    // In windowed mode the point is returned unchanged.
    if (!m_fullscreen) return point;
    return sPoint(sVector2(point) * m_scale + m_offset);
}

// ---- frames ----

void cGraphics::beginFrame() {
    // A second call within a frame does nothing.
    if (m_frameBegun) return;
    if (m_resetRequested) reset();
    // A reset still owed (one that failed part-way) is not answered by the context's status: the
    // context may be fine while the sprite buffers are missing.
    if (!m_deviceReady && !m_resetRequested) {
        // NotReset triggers a reset now and Ok makes the device ready; any other status leaves it
        // not ready, so the frame doesn't begin and present returns at once.
        const Host::DeviceStatus status = m_device->contextStatus();
        if (status == Host::DeviceStatus::NotReset)
            reset();
        else if (status == Host::DeviceStatus::Ok)
            m_deviceReady = 1;
    }
    if (!m_deviceReady) return;
    // A new frame starts without written batch vertices, so skipping and partial drawing stay off
    // until vertices are written.
    m_frameBegun = 1;
    m_batchState = 0;
    m_frameVerticesState = FRAME_VERTICES_NONE;
}

void cGraphics::present() {
    if (!m_frameBegun || !m_deviceReady) return;
    // Three indices per triangle; the counts are taken before anything is drawn or skipped.
    m_frameBatchCount = static_cast<u32>(m_batches.size());
    m_frameTriangleCount = m_indexCount / 3;
    if (cPlatform* platform = cPlatform::getPlatformObject()) {
        if (iPlatformDebugText* debugText = platform->getDebugText())
            debugText->setFrameCounts(m_frameTriangleCount, m_frameBatchCount);
    }
    // The window shows this picture already: a software renderer would spend most of a still
    // menu's processor time filling it again.
    if (m_skipUnchanged && !m_skipPresent && showsShownFrame()) {
        // Skipped frames still end, so vertex and index counts are reset.
        endFrame();
        return;
    }
    // Debug graphics and the wireframe are not part of what is compared.
    const bool comparable = m_drawMode == 0 && m_debugLines.empty() && m_debugPoints.empty();

    // The device keeps the frame shown last (in the window itself where it can show a part of its
    // back buffer, else in a picture of its own): only the area of the sprites that changed is
    // drawn again and shown, every sprite there in its order, which gives the very pixels a whole
    // frame would.
    Host::ClearRect changed;
    const bool partial = comparable && changedArea(changed);
    // The scissor limits both the clear and every draw to the changed rectangle.
    if (partial) m_device->setScissor(&changed);

    m_device->clear(m_clearColor);
    m_device->beginScene();

    drawBatches();
    // Wireframe mode 1 draws the batches twice, the second time as mode 2, then restores 1.
    if (m_drawMode == 1) {
        m_drawMode = 2;
        drawBatches();
        m_drawMode = 1;
    }
    drawDebugGraphics();
    // The fillers come after the batches and debug graphics, so the bars cover anything drawn into
    // them.
    drawSideFillers();

    m_device->endScene();
    if (partial) m_device->setScissor(nullptr);
    frameDrawnEvent.fire();

    m_capture = sFrameCapture();

    // A skipped present leaves the window on the earlier picture; the next frame is presented
    // normally.
    if (m_skipPresent) {
        m_skipPresent = 0;
        // The kept frame now holds a picture the window doesn't show.
        if (m_keptFrame) m_shownValid = 0;
    } else {
        Host::DeviceStatus status;
        try {
            status = partial ? m_device->presentArea(changed) : m_device->present();
        } catch (const std::runtime_error& lost) {
            // A driver reset takes every texture with it: there is nothing left to restore.
            throw Debug::Exception(LMH::String::fromUtf8(lost.what()));
        }
        // Any status other than Ok marks the device not ready, so the next beginFrame asks the
        // context what to do.
        if (status != Host::DeviceStatus::Ok) m_deviceReady = 0;
        // A frame is remembered only when presented successfully and comparable; anything else
        // forces the next frame to be drawn in full.
        if (m_skipUnchanged && status == Host::DeviceStatus::Ok && comparable)
            rememberShownFrame();
        else
            m_shownValid = 0;
    }
    endFrame();
}

// Undoes requestUnscaledFrame's half-pixel value by deriving it again from the current scale.
void cGraphics::endFrame() {
    m_frameBegun = 0;
    m_unscaledFrame = 0;
    m_vertexCount = 0;
    m_indexCount = 0;
    m_halfPixelLogical = m_halfPixel / m_scale;
}

void cGraphics::setSkipUnchangedFrames(bool on) {
    m_skipUnchanged = on ? 1 : 0;
    m_shownValid = 0;
    // The kept frame is used only when the device agrees to keep it; without a device it is off.
    m_keptFrame = m_device && m_device->setKeptFrame(on) ? 1 : 0;
    if (!on) {
        // Swapping with empty vectors frees their memory, which clear alone would keep.
        std::vector<Host::SpriteVertex>().swap(m_frameVertices);
        std::vector<Host::SpriteVertex>().swap(m_shownVertices);
        std::vector<sBatch>().swap(m_shownBatches);
    }
}

bool cGraphics::showsShownFrame() const {
    // The frame's vertices must be the ones shown, with no unscaled frame, wireframe or debug
    // graphics, before the batch runs are compared.
    if (!m_shownValid || m_frameVerticesState != FRAME_VERTICES_AS_SHOWN || m_unscaledFrame || m_drawMode != 0)
        return false;
    if (!m_debugLines.empty() || !m_debugPoints.empty()) return false;
    return drawsShownRuns();
}

bool cGraphics::drawsShownRuns() const {
    // Compares the clear colour, the creator's made-texture count and every batch field; a single
    // difference means the frame must be drawn.
    if (m_clearColor != m_shownClearColor) return false;
    // A texture made since may have taken the place of one drawn, at the same address.
    if (m_textureCreator && m_textureCreator->getTexturesMade() != m_shownTexturesMade) return false;
    if (m_batches.size() != m_shownBatches.size()) return false;
    for (size_t i = 0; i < m_batches.size(); ++i) {
        const sBatch& a = m_batches[i];
        const sBatch& b = m_shownBatches[i];
        if (a.textureData != b.textureData || a.addressU != b.addressU || a.addressV != b.addressV ||
            a.flags != b.flags || a.triangleCount != b.triangleCount || a.firstIndex != b.firstIndex ||
            a.firstVertex != b.firstVertex || a.vertexCount != b.vertexCount)
            return false;
    }
    return true;
}

bool cGraphics::changedArea(Host::ClearRect& area) const {
    // Partial drawing needs a kept frame, a valid shown frame, newly written vertices of the same
    // count, no late bar textures and unchanged batch runs.
    if (!m_keptFrame || !m_shownValid || m_frameVerticesState != FRAME_VERTICES_NEW || m_unscaledFrame ||
        m_drawMode != 0 || sideFillersDue() || m_frameVertices.size() != m_shownVertices.size() || !drawsShownRuns())
        return false;
    // Every quad that differs, where it was and where it is now.
    f32 minX = kChangedNone, minY = kChangedNone, maxX = -kChangedNone, maxY = -kChangedNone;
    const size_t quadBytes = 4 * sizeof(Host::SpriteVertex);
    for (size_t q = 0; q + 4 <= m_frameVertices.size(); q += 4) {
        // Quads are compared bytewise, so only quads whose bytes differ widen the area, through
        // both their old and new corners.
        if (std::memcmp(&m_frameVertices[q], &m_shownVertices[q], quadBytes) == 0) continue;
        for (size_t i = q; i < q + 4; ++i) {
            for (const Host::SpriteVertex* v : {&m_frameVertices[i], &m_shownVertices[i]}) {
                // A corner that is no number could lie anywhere.
                if (!(std::fabs(v->x) < kChangedNone && std::fabs(v->y) < kChangedNone)) return false;
                minX = std::min(minX, v->x);
                maxX = std::max(maxX, v->x);
                minY = std::min(minY, v->y);
                maxY = std::max(maxY, v->y);
            }
        }
    }
    // No quad differed: an empty rectangle with true, so nothing is redrawn.
    if (minX > maxX) {
        area = Host::ClearRect();
        return true;
    }
    // Logical units to back-buffer pixels, a pixel more on each side for the rounding and the
    // device's half-pixel shift.
    const f32 x0 = std::floor(minX * m_scale + m_offset.x) - 1.0f, x1 = std::ceil(maxX * m_scale + m_offset.x) + 2.0f;
    const f32 y0 = std::floor(minY * m_scale + m_offset.y) - 1.0f, y1 = std::ceil(maxY * m_scale + m_offset.y) + 2.0f;
    const f32 w = static_cast<f32>(m_backBuffer.width), h = static_cast<f32>(m_backBuffer.height);
    area.x1 = static_cast<i32>(std::min(std::max(x0, 0.0f), w));
    area.y1 = static_cast<i32>(std::min(std::max(y0, 0.0f), h));
    area.x2 = std::max(area.x1, static_cast<i32>(std::min(std::max(x1, 0.0f), w)));
    area.y2 = std::max(area.y1, static_cast<i32>(std::min(std::max(y1, 0.0f), h)));
    return true;
}

// The swap hands this frame's vertices to the shown copy without copying, and the old buffer is
// cleared to collect the next frame; vertices marked as shown leave the shown copy as it is.
void cGraphics::rememberShownFrame() {
    // Without a batch written this frame there is nothing to compare the next one with.
    if (m_frameVerticesState == FRAME_VERTICES_NONE) {
        m_shownValid = 0;
        return;
    }
    if (m_frameVerticesState == FRAME_VERTICES_NEW) m_shownVertices.swap(m_frameVertices);
    m_frameVertices.clear();
    m_shownBatches = m_batches;
    m_shownClearColor = m_clearColor;
    m_shownTexturesMade = m_textureCreator ? m_textureCreator->getTexturesMade() : 0;
    m_shownValid = 1;
}

// The frame is drawn at one pixel per unit and not presented; the half-pixel value is 0.5 only
// when the picture isn't shrunk.
void cGraphics::requestUnscaledFrame() {
    m_unscaledFrame = 1;
    if (!m_logicalLarger) m_halfPixelLogical = 0.5f;
    setSkipPresent();
}

// Releases everything made from the device and tells listeners and resources first, then re-reads
// desktop and settings so the reset uses the current choices.
void cGraphics::reset() {
    m_deviceReady = 0;
    m_shownValid = 0;
    deviceLostEvent.fire();

    m_sideFillerBuffer.reset();
    releaseBuffers();
    m_stateBlock.reset();

    if (g_resources) g_resources->onDeviceLost();

    const Host::DisplayMode desktop = m_device->getDesktopMode();
    m_desktop.width = desktop.width;
    m_desktop.height = desktop.height;
    m_desktop.refreshRate = desktop.refreshRate;
    readParameters();
    preparePresentParams();

    // When the device refuses, m_resetRequested keeps its value: a requested reset is retried at
    // the next beginFrame, while one started from a NotReset status waits for the status to be
    // read again.
    if (!m_device->reset(m_presentParams)) return;
    followWindowSize();
    // The device may not have kept its frame through the reset.
    if (m_keptFrame) m_keptFrame = m_device->setKeptFrame(true) ? 1 : 0;

    m_stateBlock = m_device->createStateBlock();
    if (m_stateBlock) m_stateBlock->apply();
    if (g_resources) g_resources->onDeviceReset();
    // Resources are told of the reset before buffers and fillers are made; if any of these fails,
    // the device stays not ready.
    if (!m_stateBlock || !createBuffers() || !prepareSideFillers()) {
        // Counts as a failed reset: the next frame begin releases what was made and tries again.
        m_resetRequested = 1;
        return;
    }
    m_resetRequested = 0;
    m_deviceReady = 1;
    deviceRestoredEvent.fire();
}
