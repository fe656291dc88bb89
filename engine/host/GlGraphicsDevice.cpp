#include "host/GlGraphicsDevice.h"

#include <epoxy/gl.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "host/GlShaders.h"
#include "host/HostXWindow.h"

namespace Host {

namespace {

std::mutex& infoMutex() {
    static std::mutex mutex;
    return mutex;
}

GraphicsInfo& infoRecord() {
    static GraphicsInfo info;
    return info;
}

std::string glString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Errors left over from earlier calls would be blamed on the next check.
void drainGlErrors() {
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

#ifndef NDEBUG
void checkGl(const char* where) {
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) std::fprintf(stderr, "OpenGL error 0x%04x after %s\n", error, where);
}
#define PV_CHECK_GL(where) checkGl(where)
#else
#define PV_CHECK_GL(where) ((void)0)
#endif

GLenum glBlend(Blend blend) {
    switch (blend) {
        case Blend::Zero: return GL_ZERO;
        case Blend::One: return GL_ONE;
        case Blend::SrcAlpha: return GL_SRC_ALPHA;
        case Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case Blend::DestColor: return GL_DST_COLOR;
    }
    return GL_ONE;
}

GLenum glPrimitive(Primitive primitive) {
    switch (primitive) {
        case Primitive::TriangleList: return GL_TRIANGLES;
        case Primitive::TriangleStrip: return GL_TRIANGLE_STRIP;
        case Primitive::LineList: return GL_LINES;
        case Primitive::PointList: return GL_POINTS;
    }
    return GL_POINTS;
}

GLsizei vertexCount(Primitive primitive, std::uint32_t primitives) {
    if (primitives == 0) return 0;
    switch (primitive) {
        case Primitive::TriangleList: return static_cast<GLsizei>(primitives * 3);
        case Primitive::TriangleStrip: return static_cast<GLsizei>(primitives + 2);
        case Primitive::LineList: return static_cast<GLsizei>(primitives * 2);
        case Primitive::PointList: return static_cast<GLsizei>(primitives);
    }
    return 0;
}

struct TextureFormat {
    GLint internalFormat;
    GLenum format;
    GLenum type;
    std::uint32_t bytesPerPixel;
};

// Row-vector product a x b of two row-major 4 x 4 matrices.
Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[i * 4 + k] * b.m[k * 4 + j];
            r.m[i * 4 + j] = sum;
        }
    }
    return r;
}

void enable(GLenum capability, bool on) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

// The size of the window's drawable as the X server has it. SDL takes a fullscreen request for
// granted and reports the display's size even when no window manager carries it out, in its
// events too; the drawable that OpenGL draws into keeps its real size. Through GLX, looked up at
// run time (each time: OpenGL's library may have been loaded anew since) so that no X header
// comes in. False when the context is not a GLX one.
bool queryGlxDrawableSize(int& width, int& height) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    typedef void* (*CurrentDisplayFn)();
    typedef unsigned long (*CurrentDrawableFn)();
    typedef void (*QueryDrawableFn)(void*, unsigned long, int, unsigned int*);
    const CurrentDisplayFn currentDisplay =
        reinterpret_cast<CurrentDisplayFn>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    const CurrentDrawableFn currentDrawable =
        reinterpret_cast<CurrentDrawableFn>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    const QueryDrawableFn queryDrawable =
        reinterpret_cast<QueryDrawableFn>(SDL_GL_GetProcAddress("glXQueryDrawable"));
    if (!currentDisplay || !currentDrawable || !queryDrawable) return false;
    void* display = currentDisplay();
    const unsigned long drawable = currentDrawable();
    if (!display || drawable == 0) return false;
    const int kGlxWidth = 0x801D, kGlxHeight = 0x801E;
    unsigned int w = 0, h = 0;
    queryDrawable(display, drawable, kGlxWidth, &w);
    queryDrawable(display, drawable, kGlxHeight, &h);
    if (w == 0 || h == 0 || w > 65535 || h > 65535) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// glXCopySubBufferMESA, where the context is a GLX one whose screen offers it: it shows a part of
// the back buffer in the window without a swap, and the rest of the window keeps its picture.
// Looked up at run time, as the drawable's size is.
class GlxSubBufferCopy {
public:
    // False when there is no such copy here.
    bool find() {
        m_copy = nullptr;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "x11") != 0) return false;
        typedef void* (*CurrentContextFn)();
        typedef int (*QueryContextFn)(void*, void*, int, int*);
        typedef const char* (*QueryExtensionsFn)(void*, int);
        m_display = reinterpret_cast<CurrentDisplayFn>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
        m_drawable = reinterpret_cast<CurrentDrawableFn>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
        const CurrentContextFn context = reinterpret_cast<CurrentContextFn>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
        const QueryContextFn queryContext = reinterpret_cast<QueryContextFn>(SDL_GL_GetProcAddress("glXQueryContext"));
        const QueryExtensionsFn extensions =
            reinterpret_cast<QueryExtensionsFn>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
        if (!m_display || !m_drawable || !context || !queryContext || !extensions) return false;
        void* display = m_display();
        void* current = context();
        if (!display || !current) return false;
        const int kGlxScreen = 0x800C;
        int screen = 0;
        if (queryContext(display, current, kGlxScreen, &screen) != 0) return false;
        const char* list = extensions(display, screen);
        if (!list || !hasWord(list, "GLX_MESA_copy_sub_buffer")) return false;
        m_copy = reinterpret_cast<CopyFn>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
        return m_copy != nullptr;
    }
    // Window pixels from the bottom-left corner.
    void copy(int x, int y, int width, int height) {
        void* display = m_display();
        const unsigned long drawable = m_drawable();
        if (display && drawable != 0) m_copy(display, drawable, x, y, width, height);
    }

private:
    typedef void* (*CurrentDisplayFn)();
    typedef unsigned long (*CurrentDrawableFn)();
    typedef void (*CopyFn)(void*, unsigned long, int, int, int, int);

    static bool hasWord(const char* list, const char* word) {
        const std::size_t length = std::strlen(word);
        for (const char* at = std::strstr(list, word); at; at = std::strstr(at + 1, word)) {
            const bool starts = at == list || at[-1] == ' ';
            if (starts && (at[length] == ' ' || at[length] == '\0')) return true;
        }
        return false;
    }

    CurrentDisplayFn m_display = nullptr;
    CurrentDrawableFn m_drawable = nullptr;
    CopyFn m_copy = nullptr;
};

class GlDevice;

class GlTexture final : public DeviceTexture {
public:
    GlTexture(GlDevice& device, GLuint name, std::uint32_t width, std::uint32_t height, DeviceFormat format,
              const TextureFormat& gl)
        : DeviceTexture(width, height, format), m_device(device), m_name(name), m_gl(gl) {}
    ~GlTexture() override;
    std::uint8_t* lock(std::int32_t& pitch) override;
    void unlock() override;
    GLuint name() const { return m_name; }
    // Storage for a texture drawn before any pixels arrived: cleared, as a new texture reads.
    // Expects the texture bound.
    void makeStorage();

private:
    // Defines the level with these pixels (null: cleared); the texture bound.
    void defineStorage(const std::uint8_t* pixels);

    GlDevice& m_device;
    GLuint m_name;
    TextureFormat m_gl;
    bool m_hasStorage = false;
    // Only between lock and unlock: the device keeps the pixels. Usually the device's shared
    // staging buffer, borrowed; a texture of its own only when that one is out or too small.
    std::uint8_t* m_staging = nullptr;
    std::unique_ptr<std::uint8_t[]> m_ownStaging;
};

class GlVertexBuffer final : public DeviceVertexBuffer {
public:
    GlVertexBuffer(GlDevice& device, GLuint name, std::uint32_t capacity)
        : DeviceVertexBuffer(capacity),
          m_device(device),
          m_name(name),
          m_shadow(new SpriteVertex[capacity ? capacity : 1]) {}
    ~GlVertexBuffer() override;
    SpriteVertex* lock() override { return m_shadow.get(); }
    void unlock(std::uint32_t usedVertices) override;
    GLuint name() const { return m_name; }

private:
    GlDevice& m_device;
    GLuint m_name;
    std::unique_ptr<SpriteVertex[]> m_shadow;
};

class GlIndexBuffer final : public DeviceIndexBuffer {
public:
    GlIndexBuffer(GlDevice& device, GLuint name, std::uint32_t capacity)
        : DeviceIndexBuffer(capacity), m_device(device), m_name(name), m_shadow(capacity ? capacity : 1, 0) {}
    ~GlIndexBuffer() override;
    std::uint16_t* lock() override { return m_shadow.data(); }
    void unlock() override;
    GLuint name() const { return m_name; }

private:
    GlDevice& m_device;
    GLuint m_name;
    std::vector<std::uint16_t> m_shadow;
};

// The standard states that can change on this device; the rest (alpha test "greater than 0",
// blend operation add, point size 3, stage 0 alpha = texture x vertex alpha) are fixed in the
// program and in the states set at creation.
struct StandardStates {
    ColorOp colorOp = ColorOp::Disable;
    Address addressU = Address::Wrap;
    Address addressV = Address::Wrap;
};

class GlStateBlock final : public DeviceStateBlock {
public:
    explicit GlStateBlock(GlDevice& device) : m_device(device) {}
    ~GlStateBlock() override;
    void apply() override;

private:
    GlDevice& m_device;
    StandardStates m_states;
};

class GlDevice final : public GraphicsDevice {
public:
    GlDevice(SDL_Window* window, SDL_GLContext context, bool spoilBackBuffer)
        : m_window(window), m_context(context), m_spoilBackBuffer(spoilBackBuffer) {
        GLint size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        m_maxTextureSize = size > 0 ? static_cast<std::uint32_t>(size) : 0;
        // Sized 5/6/5 storage came with OpenGL 4.1; before that the driver picks the 5-bit form.
        m_rgb565 = epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility") ? GL_RGB565 : GL_RGB5;
        // A driver reset is only reported to a context that asked to lose itself on one.
        bool khr = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_KHR_robustness");
        bool arb = !khr && epoxy_has_gl_extension("GL_ARB_robustness");
        if (khr || arb) {
            drainGlErrors();
            GLint strategy = 0;
            glGetIntegerv(GL_RESET_NOTIFICATION_STRATEGY, &strategy);
            if (glGetError() == GL_NO_ERROR && strategy == GL_LOSE_CONTEXT_ON_RESET) {
                m_resetCheck = khr ? ResetCheck::Core : ResetCheck::Arb;
            }
        }
    }

    ~GlDevice() override {
        releaseKeptFrame();
        if (m_created) {
            glDeleteBuffers(1, &m_scratchBuffer);
            glDeleteVertexArrays(1, &m_spriteVao);
            glDeleteVertexArrays(1, &m_colorVao);
            glDeleteSamplers(8, m_samplers);
            for (GlSpriteProgram& program : m_programs) glDeleteProgram(program.program);
        }
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(m_context);
    }

    // ---- the adapter ----
    DisplayMode getDesktopMode() override {
        DisplayMode result;
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(displayIndex(), &mode) != 0) return result;
        result.width = static_cast<std::uint32_t>(std::max(mode.w, 0));
        result.height = static_cast<std::uint32_t>(std::max(mode.h, 0));
        result.refreshRate = static_cast<std::uint32_t>(std::max(mode.refresh_rate, 0));
        result.bitsPerPixel = SDL_BITSPERPIXEL(mode.format);
        result.format = result.bitsPerPixel >= 24 ? DeviceFormat::X8R8G8B8
                        : result.bitsPerPixel == 16 ? DeviceFormat::R5G6B5
                                                    : DeviceFormat::Unknown;
        return result;
    }

    std::vector<DisplayMode> getDisplayModes(DeviceFormat format) override {
        std::vector<DisplayMode> modes;
        if (format != DeviceFormat::R5G6B5 && format != DeviceFormat::X8R8G8B8) return modes;
        int display = displayIndex();
        int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
            std::uint32_t bits = SDL_BITSPERPIXEL(mode.format);
            bool match = format == DeviceFormat::R5G6B5 ? mode.format == SDL_PIXELFORMAT_RGB565 : bits >= 24;
            if (!match) continue;
            DisplayMode entry;
            entry.width = static_cast<std::uint32_t>(std::max(mode.w, 0));
            entry.height = static_cast<std::uint32_t>(std::max(mode.h, 0));
            entry.refreshRate = static_cast<std::uint32_t>(std::max(mode.refresh_rate, 0));
            entry.format = format;
            entry.bitsPerPixel = bits;
            modes.push_back(entry);
        }
        return modes;
    }

    DeviceCaps getCaps() override {
        DeviceCaps caps;
        caps.maxTextureWidth = m_maxTextureSize;
        caps.maxTextureHeight = m_maxTextureSize;
        // Vertices always run through a shader.
        caps.vertexShaderMajor = 1;
        caps.powerOfTwoTextures = false;
        caps.version = glString(GL_VERSION);
        caps.renderer = glString(GL_RENDERER);
        return caps;
    }

    DesktopMetrics getDesktopMetrics() override {
        DesktopMetrics metrics;
        SDL_Rect area;
        if (SDL_GetDisplayUsableBounds(displayIndex(), &area) == 0) {
            metrics.maximizedWidth = static_cast<std::uint32_t>(std::max(area.w, 0));
            metrics.maximizedHeight = static_cast<std::uint32_t>(std::max(area.h, 0));
        }
        // The title bar, when the window manager tells (not before the window is mapped, and
        // not on every back end).
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) == 0) {
            metrics.caption = static_cast<std::uint32_t>(std::max(top, 0));
        }
        return metrics;
    }

    void getWindowFrameSize(std::uint32_t& width, std::uint32_t& height) override {
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
        width = static_cast<std::uint32_t>(std::max(left + right, 0));
        height = static_cast<std::uint32_t>(std::max(top + bottom, 0));
    }

    // ---- the device ----
    bool createDevice(const PresentParams& params) override {
        if (m_created) return false;
        std::string error;
        if (!buildSpriteProgram(m_programs[0], false, error) || !buildSpriteProgram(m_programs[1], true, error)) {
            std::fprintf(stderr, "OpenGL: %s\n", error.c_str());
            glDeleteProgram(m_programs[0].program);
            m_programs[0] = GlSpriteProgram();
            return false;
        }
        m_currentProgram = -1;
        glGenVertexArrays(1, &m_spriteVao);
        glGenVertexArrays(1, &m_colorVao);
        glGenSamplers(8, m_samplers);
        for (int i = 0; i < 8; ++i) {
            GLint wrapS = (i & 4) ? GL_CLAMP_TO_EDGE : GL_REPEAT;
            GLint wrapT = (i & 2) ? GL_CLAMP_TO_EDGE : GL_REPEAT;
            GLint filter = (i & 1) ? GL_LINEAR : GL_NEAREST;
            glSamplerParameteri(m_samplers[i], GL_TEXTURE_WRAP_S, wrapS);
            glSamplerParameteri(m_samplers[i], GL_TEXTURE_WRAP_T, wrapT);
            glSamplerParameteri(m_samplers[i], GL_TEXTURE_MIN_FILTER, filter);
            glSamplerParameteri(m_samplers[i], GL_TEXTURE_MAG_FILTER, filter);
        }
        // Debug lines and points come from memory through this buffer; they have no texture
        // coordinates (attribute 2 keeps its constant value).
        glGenBuffers(1, &m_scratchBuffer);
        glBindVertexArray(m_colorVao);
        glBindBuffer(GL_ARRAY_BUFFER, m_scratchBuffer);
        glBufferData(GL_ARRAY_BUFFER, 4096, nullptr, GL_STREAM_DRAW);
        glEnableVertexAttribArray(kAttrPosition);
        glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                              reinterpret_cast<const void*>(0));
        glEnableVertexAttribArray(kAttrColor);
        glVertexAttribPointer(kAttrColor, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ColorVertex),
                              reinterpret_cast<const void*>(12));
        glBindVertexArray(m_spriteVao);
        m_boundVao = m_spriteVao;
        glEnableVertexAttribArray(kAttrPosition);
        glEnableVertexAttribArray(kAttrColor);
        glEnableVertexAttribArray(kAttrTexCoord);
        glBindBuffer(GL_ARRAY_BUFFER, 0);

        glActiveTexture(GL_TEXTURE0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glDisable(GL_CULL_FACE);
        glBlendEquation(GL_FUNC_ADD);
        glPointSize(3.0f);
        m_created = true;
        resetStates();
        if (!applyMode(params)) return false;
        m_status = DeviceStatus::Ok;
        PV_CHECK_GL("createDevice");
        return true;
    }

    DeviceStatus contextStatus() override {
        if (m_status == DeviceStatus::Lost) {
            if (m_lostAnswers > 0) {
                --m_lostAnswers;
                return DeviceStatus::Lost;
            }
            m_status = DeviceStatus::NotReset;
        }
        return m_status;
    }

    bool reset(const PresentParams& params) override {
        if (!m_created) return false;
        if (m_rebuiltObjects > 0 || m_failNextReset) {
            m_failNextReset = false;
            m_status = DeviceStatus::NotReset;
            return false;
        }
        // A reset device starts from the default states, as after creation.
        resetStates();
        if (!applyMode(params)) {
            m_status = DeviceStatus::NotReset;
            return false;
        }
        m_status = DeviceStatus::Ok;
        return true;
    }

    DeviceStatus present() override {
        if (m_status != DeviceStatus::Ok) return DeviceStatus::Lost;
        if (m_keptFramebuffer) {
            // The whole kept frame to the window's back buffer, whatever part of it was drawn.
            copyKeptToWindow();
            swapWindow();
            drawIntoKeptFrame();
        } else {
            swapWindow();
        }
        m_windowShowsFrame = m_keepFrame;
        return checkReset();
    }

    // Only the area goes to the window, straight from the back buffer it was drawn in: the rest
    // of the window already shows the frame. Shown whole until the window shows a whole frame.
    DeviceStatus presentArea(const ClearRect& area) override {
        if (m_status != DeviceStatus::Ok || !m_keepFrame || m_keptFramebuffer || !m_windowShowsFrame)
            return present();
        const GLint x1 = std::max(area.x1, 0), x2 = std::min(area.x2, m_viewportWidth);
        const GLint y1 = std::max(area.y1, 0), y2 = std::min(area.y2, m_viewportHeight);
        // OpenGL counts rows from the bottom.
        if (x2 > x1 && y2 > y1) m_subBufferCopy.copy(x1, m_viewportHeight - y2, x2 - x1, y2 - y1);
        return checkReset();
    }

    void getBackBufferSize(std::uint32_t& width, std::uint32_t& height) override {
        width = height = 0;
        if (!m_created) return;
        int w = 0, h = 0;
        measureDrawable(w, h);
        if (w <= 0 || h <= 0) return;
        width = static_cast<std::uint32_t>(w);
        height = static_cast<std::uint32_t>(h);
    }

    void beginScene() override {}
    void endScene() override {}

    void clear(std::uint32_t argb) override {
        setClearColor(argb);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void clearRects(const ClearRect* rects, std::uint32_t count, std::uint32_t argb) override {
        if (!rects || count == 0) return;
        setClearColor(argb);
        glEnable(GL_SCISSOR_TEST);
        for (std::uint32_t i = 0; i < count; ++i) {
            ClearRect r = rects[i];
            if (m_scissored) {
                r.x1 = std::max(r.x1, m_scissor.x1);
                r.y1 = std::max(r.y1, m_scissor.y1);
                r.x2 = std::min(r.x2, m_scissor.x2);
                r.y2 = std::min(r.y2, m_scissor.y2);
            }
            if (r.x2 <= r.x1 || r.y2 <= r.y1) continue;
            scissorTo(r);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        applyScissor();
    }

    // A window that can show a part of its back buffer keeps the frame itself: every frame is
    // drawn straight into the back buffer and only what was drawn goes to the window, so no frame
    // pays a copy on top of its drawing (on a software renderer a whole copy costs a good part of
    // a frame). Elsewhere frames are drawn into a picture of the device's own, shown whole.
    bool setKeptFrame(bool on) override {
        if (!on || !m_created) {
            m_keepFrame = false;
            releaseKeptFrame();
            return false;
        }
        if (!m_keepFrame) m_keepFrame = m_subBufferCopy.find() || makeKeptFrame();
        return m_keepFrame;
    }

    void setScissor(const ClearRect* rect) override {
        m_scissored = rect != nullptr;
        if (rect) m_scissor = *rect;
        applyScissor();
    }

    void setTransform(TransformKind kind, const Matrix4& matrix) override {
        Matrix4& target = kind == TransformKind::World ? m_world : kind == TransformKind::View ? m_view : m_projection;
        if (std::memcmp(target.m, matrix.m, sizeof matrix.m) == 0) return;
        target = matrix;
        m_transformDirty = true;
    }

    void setAlphaBlendEnable(bool on) override {
        if (on == m_blend) return;
        m_blend = on;
        enable(GL_BLEND, on);
    }

    // The program that tests alpha is chosen at the draw, when the test can change the picture.
    void setAlphaTestEnable(bool on) override { m_alphaTest = on; }

    void setBlendFunc(Blend source, Blend destination) override {
        if (source == m_blendSource && destination == m_blendDestination) return;
        m_blendSource = source;
        m_blendDestination = destination;
        glBlendFunc(glBlend(source), glBlend(destination));
    }

    void setFillMode(FillMode mode) override {
        if (mode == m_fillMode) return;
        m_fillMode = mode;
        glPolygonMode(GL_FRONT_AND_BACK, mode == FillMode::Wireframe ? GL_LINE : GL_FILL);
    }

    void setDepthEnable(bool test, bool write) override {
        if (test != m_depthTest) {
            m_depthTest = test;
            enable(GL_DEPTH_TEST, test);
        }
        if (write != m_depthWrite) {
            m_depthWrite = write;
            glDepthMask(write ? GL_TRUE : GL_FALSE);
        }
    }

    void setColorOp(ColorOp op) override {
        m_colorOp = op;
        updateModulate();
    }

    ColorOp getColorOp() override { return m_colorOp; }

    void setAddress(Address u, Address v) override {
        m_addressU = u;
        m_addressV = v;
        updateSampler();
    }

    void setFilter(Filter filter) override {
        m_filter = filter;
        updateSampler();
    }

    void setTexture(DeviceTexture* texture) override {
        GlTexture* gl = static_cast<GlTexture*>(texture);
        if (gl == m_texture) return;
        m_texture = gl;
        glBindTexture(GL_TEXTURE_2D, gl ? gl->name() : 0);
        if (gl) gl->makeStorage();
        updateModulate();
    }

    void setStreamSource(DeviceVertexBuffer* buffer) override {
        GlVertexBuffer* gl = static_cast<GlVertexBuffer*>(buffer);
        if (gl == m_stream) return;
        m_stream = gl;
        if (!gl) return;
        bindVao(m_spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, gl->name());
        glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                              reinterpret_cast<const void*>(0));
        // A vertex colour 0xAARRGGBB lies in memory as B, G, R, A.
        glVertexAttribPointer(kAttrColor, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                              reinterpret_cast<const void*>(12));
        glVertexAttribPointer(kAttrTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                              reinterpret_cast<const void*>(16));
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    void setIndices(DeviceIndexBuffer* buffer) override {
        GlIndexBuffer* gl = static_cast<GlIndexBuffer*>(buffer);
        if (gl == m_indices) return;
        m_indices = gl;
        bindVao(m_spriteVao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl ? gl->name() : 0);
    }

    void drawIndexed(std::uint32_t minVertex, std::uint32_t vertexCount, std::uint32_t startIndex,
                     std::uint32_t triangleCount) override {
        if (!m_stream || !m_indices || vertexCount == 0 || triangleCount == 0) return;
        prepareDraw(m_spriteVao);
        glDrawRangeElements(GL_TRIANGLES, minVertex, minVertex + vertexCount - 1,
                            static_cast<GLsizei>(triangleCount * 3), GL_UNSIGNED_SHORT,
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * 2));
        PV_CHECK_GL("drawIndexed");
    }

    void draw(Primitive primitive, std::uint32_t startVertex, std::uint32_t primitiveCount) override {
        GLsizei count = vertexCount(primitive, primitiveCount);
        if (!m_stream || count == 0) return;
        prepareDraw(m_spriteVao);
        glDrawArrays(glPrimitive(primitive), static_cast<GLint>(startVertex), count);
        PV_CHECK_GL("draw");
    }

    void drawColorVertices(Primitive primitive, const ColorVertex* vertices, std::uint32_t primitiveCount) override {
        GLsizei count = vertexCount(primitive, primitiveCount);
        if (!vertices || count == 0) return;
        // Orphaned and filled in one call: the previous contents may still be in flight.
        glBindBuffer(GL_COPY_WRITE_BUFFER, m_scratchBuffer);
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(count) * sizeof(ColorVertex), vertices,
                     GL_STREAM_DRAW);
        prepareDraw(m_colorVao);
        glDrawArrays(glPrimitive(primitive), 0, count);
        PV_CHECK_GL("drawColorVertices");
    }

    std::unique_ptr<DeviceTexture> createTexture(std::uint32_t width, std::uint32_t height,
                                                 DeviceFormat format) override {
        TextureFormat gl{};
        switch (format) {
            case DeviceFormat::A8R8G8B8: gl = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4}; break;
            case DeviceFormat::X8R8G8B8: gl = {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, 4}; break;
            case DeviceFormat::A4R4G4B4: gl = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2}; break;
            case DeviceFormat::R5G6B5: gl = {static_cast<GLint>(m_rgb565), GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2}; break;
            case DeviceFormat::Unknown: return nullptr;
        }
        if (width == 0 || height == 0 || width > m_maxTextureSize || height > m_maxTextureSize) return nullptr;
        drainGlErrors();
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // The storage comes with the first pixels (unlock): asking for it empty first makes the
        // driver clear memory that the upload overwrites at once.
        bool failed = glGetError() != GL_NO_ERROR;
        restoreTextureBinding();
        if (failed) {
            glDeleteTextures(1, &name);
            return nullptr;
        }
        return std::unique_ptr<DeviceTexture>(new GlTexture(*this, name, width, height, format, gl));
    }

    std::unique_ptr<DeviceVertexBuffer> createVertexBuffer(std::uint32_t vertexCapacity) override {
        GLuint name = makeBuffer(static_cast<GLsizeiptr>(vertexCapacity) * sizeof(SpriteVertex));
        if (!name) return nullptr;
        ++m_rebuiltObjects;
        return std::unique_ptr<DeviceVertexBuffer>(new GlVertexBuffer(*this, name, vertexCapacity));
    }

    std::unique_ptr<DeviceIndexBuffer> createIndexBuffer(std::uint32_t indexCapacity) override {
        GLuint name = makeBuffer(static_cast<GLsizeiptr>(indexCapacity) * sizeof(std::uint16_t));
        if (!name) return nullptr;
        ++m_rebuiltObjects;
        return std::unique_ptr<DeviceIndexBuffer>(new GlIndexBuffer(*this, name, indexCapacity));
    }

    std::unique_ptr<DeviceStateBlock> createStateBlock() override {
        ++m_rebuiltObjects;
        return std::unique_ptr<DeviceStateBlock>(new GlStateBlock(*this));
    }

    bool copyBackBuffer(BackBufferCopy& out) override {
        if (!m_created || m_viewportWidth <= 0 || m_viewportHeight <= 0) return false;
        std::uint32_t width = static_cast<std::uint32_t>(m_viewportWidth);
        std::uint32_t height = static_cast<std::uint32_t>(m_viewportHeight);
        std::uint32_t pitch = width * 4;
        std::vector<std::uint8_t> bits(static_cast<std::size_t>(pitch) * height);
        drainGlErrors();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_keptFramebuffer);
        glReadBuffer(m_keptFramebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, m_viewportWidth, m_viewportHeight, GL_BGRA, GL_UNSIGNED_BYTE, bits.data());
        if (glGetError() != GL_NO_ERROR) return false;
        // Bottom-up rows to top-down; the fourth byte of X8R8G8B8 means nothing, so make it opaque.
        std::vector<std::uint8_t> row(pitch);
        for (std::uint32_t y = 0; y < height / 2; ++y) {
            std::uint8_t* top = bits.data() + static_cast<std::size_t>(y) * pitch;
            std::uint8_t* bottom = bits.data() + static_cast<std::size_t>(height - 1 - y) * pitch;
            std::memcpy(row.data(), top, pitch);
            std::memcpy(top, bottom, pitch);
            std::memcpy(bottom, row.data(), pitch);
        }
        for (std::size_t i = 3; i < bits.size(); i += 4) bits[i] = 0xFF;
        out.width = width;
        out.height = height;
        out.format = DeviceFormat::X8R8G8B8;
        out.pitch = pitch;
        out.bits.swap(bits);
        return true;
    }

    bool prepareNextDrawState(Filter filter) override {
        // The most drawn first: without blending and with the usual blend, over textures whose
        // sides are a power of two or not (the driver's code differs); untextured; added light.
        struct PreparedState {
            bool blend;
            Blend source, destination;
            std::uint32_t width, height;  // 0: no texture
        };
        static const PreparedState kStates[] = {
            {true, Blend::SrcAlpha, Blend::InvSrcAlpha, 3, 3}, {true, Blend::SrcAlpha, Blend::InvSrcAlpha, 3, 4},
            {false, Blend::One, Blend::Zero, 4, 3},          {false, Blend::One, Blend::Zero, 3, 3},
            {true, Blend::SrcAlpha, Blend::InvSrcAlpha, 4, 3}, {true, Blend::SrcAlpha, Blend::InvSrcAlpha, 4, 4},
            {false, Blend::One, Blend::Zero, 3, 4},          {false, Blend::One, Blend::Zero, 4, 4},
            {false, Blend::One, Blend::Zero, 0, 0},          {true, Blend::SrcAlpha, Blend::InvSrcAlpha, 0, 0},
            {true, Blend::SrcAlpha, Blend::One, 3, 3},       {true, Blend::SrcAlpha, Blend::One, 3, 4},
            {true, Blend::SrcAlpha, Blend::One, 4, 3},       {true, Blend::SrcAlpha, Blend::One, 4, 4},
        };
        const std::size_t count = sizeof kStates / sizeof kStates[0];
        std::size_t& next = m_preparedStates[filter == Filter::Linear ? 1 : 0];
        if (!m_created || next >= count) return false;
        const PreparedState& state = kStates[next++];

        std::unique_ptr<DeviceTexture> texture;
        if (state.width > 0) {
            texture = createTexture(state.width, state.height, DeviceFormat::A8R8G8B8);
            if (texture) {
                std::int32_t pitch = 0;
                std::uint8_t* bits = texture->lock(pitch);
                std::memset(bits, 0, static_cast<std::size_t>(pitch) * state.height);
                texture->unlock();
            }
        }
        const bool blend = m_blend, alphaTest = m_alphaTest;
        const Blend source = m_blendSource, destination = m_blendDestination;
        const Address addressU = m_addressU, addressV = m_addressV;
        const Filter keptFilter = m_filter;
        GlTexture* const bound = m_texture;
        const ColorOp colorOp = m_colorOp;
        const FillMode fillMode = m_fillMode;

        setFillMode(FillMode::Solid);
        setAlphaBlendEnable(state.blend);
        setAlphaTestEnable(state.blend);
        setBlendFunc(state.source, state.destination);
        setFilter(filter);
        setAddress(Address::Clamp, Address::Clamp);
        setTexture(texture.get());
        setColorOp(texture ? ColorOp::Modulate : ColorOp::Disable);
        // One triangle with its three corners on one point: nothing to fill.
        const ColorVertex point[3] = {};
        drawColorVertices(Primitive::TriangleList, point, 1);

        setFillMode(fillMode);
        setAlphaBlendEnable(blend);
        setAlphaTestEnable(alphaTest);
        setBlendFunc(source, destination);
        setFilter(keptFilter);
        setAddress(addressU, addressV);
        setTexture(bound);
        setColorOp(colorOp);
        return true;
    }

    void simulateLoss() override {
        m_status = DeviceStatus::Lost;
        m_lostAnswers = kLostAnswers;
    }

    void failNextReset() override { m_failNextReset = true; }

    // ---- for the device objects ----
    void releaseRebuiltObject() { --m_rebuiltObjects; }

    void forget(GlTexture* texture) {
        if (m_texture == texture) {
            // Deleting a bound texture unbinds it.
            m_texture = nullptr;
            updateModulate();
        }
    }

    void forget(GlVertexBuffer* buffer) {
        if (m_stream == buffer) m_stream = nullptr;
    }

    void forget(GlIndexBuffer* buffer) {
        if (m_indices == buffer) m_indices = nullptr;
    }

    // A level loads hundreds of pictures one after the other: one staging buffer serves them all,
    // so each upload doesn't fault in fresh pages. It grows to the largest picture so far, up to a
    // 2048 x 2048 one. Null while lent out or past its cap.
    std::uint8_t* lendStaging(std::size_t bytes) {
        if (m_stagingLent || bytes > kSharedStagingCap) return nullptr;
        if (bytes > m_stagingSize) {
            m_sharedStaging.reset(new std::uint8_t[bytes]);
            m_stagingSize = bytes;
        }
        m_stagingLent = true;
        return m_sharedStaging.get();
    }
    void takeBackStaging(const std::uint8_t* staging) {
        if (staging == m_sharedStaging.get()) m_stagingLent = false;
    }

    void restoreTextureBinding() { glBindTexture(GL_TEXTURE_2D, m_texture ? m_texture->name() : 0); }

    // Uploads through the copy target, which no draw state depends on.
    void uploadBuffer(GLuint name, GLsizeiptr capacity, const void* data, GLsizeiptr used) {
        glBindBuffer(GL_COPY_WRITE_BUFFER, name);
        if (used >= capacity) {
            glBufferData(GL_COPY_WRITE_BUFFER, capacity, data, GL_DYNAMIC_DRAW);
        } else {
            glBufferData(GL_COPY_WRITE_BUFFER, capacity, nullptr, GL_DYNAMIC_DRAW);
            glBufferSubData(GL_COPY_WRITE_BUFFER, 0, used, data);
        }
    }

private:
    enum class ResetCheck { None, Core, Arb };
    // A simulated loss answers Lost this many times before NotReset.
    static constexpr int kLostAnswers = 2;
    // What a spoiled back buffer holds: a colour no test draws.
    static constexpr std::uint32_t kSpoiledPixel = 0xFFFF00FF;

    int displayIndex() const {
        int index = SDL_GetWindowDisplayIndex(m_window);
        return index >= 0 ? index : 0;
    }

    GLuint makeBuffer(GLsizeiptr bytes) {
        drainGlErrors();
        GLuint name = 0;
        glGenBuffers(1, &name);
        glBindBuffer(GL_COPY_WRITE_BUFFER, name);
        glBufferData(GL_COPY_WRITE_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
        if (glGetError() != GL_NO_ERROR) {
            glDeleteBuffers(1, &name);
            return 0;
        }
        return name;
    }

    // The states every device starts from, written to OpenGL and to the shadows.
    void resetStates() {
        m_world = m_view = m_projection = Matrix4();
        m_transformDirty = true;
        m_blend = false;
        glDisable(GL_BLEND);
        m_blendSource = Blend::One;
        m_blendDestination = Blend::Zero;
        glBlendFunc(GL_ONE, GL_ZERO);
        m_alphaTest = false;
        m_fillMode = FillMode::Solid;
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        m_depthTest = false;
        m_depthWrite = false;
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        m_texture = nullptr;
        glBindTexture(GL_TEXTURE_2D, 0);
        m_colorOp = ColorOp::Modulate;
        m_modulate = false;
        for (ProgramUniforms& uniforms : m_programUniforms) uniforms = ProgramUniforms();
        m_addressU = m_addressV = Address::Wrap;
        m_filter = Filter::Point;
        m_sampler = 0;
        glBindSampler(0, m_samplers[0]);
        setStreamSource(nullptr);
        setIndices(nullptr);
        m_clearColorSet = false;
    }

    bool applyMode(const PresentParams& params) {
        if (isXWindowLost(m_window)) return false;
        if (!params.windowed) {
            // Fullscreen over the desktop at its own resolution: the back buffer is the desktop mode.
            if (SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
            SDL_GL_SetSwapInterval(params.vSync ? 1 : 0);
        } else {
            if (params.backBufferWidth == 0 || params.backBufferHeight == 0) return false;
            if (SDL_SetWindowFullscreen(m_window, 0) != 0) return false;
            SDL_SetWindowSize(m_window, static_cast<int>(params.backBufferWidth),
                              static_cast<int>(params.backBufferHeight));
            // The position is the frame's corner; SDL places the client area.
            int top = 0, left = 0, bottom = 0, right = 0;
            if (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0) top = left = 0;
            SDL_SetWindowPosition(m_window, params.windowX + left, params.windowY + top);
            // A window always waits for the retrace.
            SDL_GL_SetSwapInterval(1);
        }
        int width = 0, height = 0;
        measureDrawable(width, height);
        if (width <= 0 || height <= 0) return false;
        m_viewportWidth = width;
        m_viewportHeight = height;
        glViewport(0, 0, width, height);
        m_transformDirty = true;
        m_scissored = false;
        applyScissor();
        // The kept frame follows the back buffer's size; when it can't, frames go to the window
        // again (setKeptFrame tells). Parts are shown again once a whole frame is.
        m_windowShowsFrame = false;
        if (m_keptFramebuffer) m_keepFrame = makeKeptFrame();
        return true;
    }

    DeviceStatus checkReset() {
        if (m_resetCheck != ResetCheck::None) {
            GLenum status =
                m_resetCheck == ResetCheck::Core ? glGetGraphicsResetStatus() : glGetGraphicsResetStatusARB();
            if (status != GL_NO_ERROR) {
                throw std::runtime_error("The OpenGL context was lost: the graphics driver was reset.");
            }
        }
        return DeviceStatus::Ok;
    }

    // The kept frame's picture in the back buffer's size, bound for drawing and reading; false
    // (and none kept) when the driver can't make it.
    bool makeKeptFrame() {
        releaseKeptFrame();
        if (m_viewportWidth <= 0 || m_viewportHeight <= 0) return false;
        drainGlErrors();
        glGenRenderbuffers(1, &m_keptColor);
        glBindRenderbuffer(GL_RENDERBUFFER, m_keptColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_viewportWidth, m_viewportHeight);
        glGenFramebuffers(1, &m_keptFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_keptFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_keptColor);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!complete || glGetError() != GL_NO_ERROR) {
            releaseKeptFrame();
            return false;
        }
        return true;
    }

    // The kept frame to the window's back buffer, which stays bound for drawing until
    // drawIntoKeptFrame.
    void copyKeptToWindow() {
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, m_viewportWidth, m_viewportHeight, 0, 0, m_viewportWidth, m_viewportHeight,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }

    // Expects the window's back buffer bound for drawing.
    void swapWindow() {
        SDL_GL_SwapWindow(m_window);
        if (!m_spoilBackBuffer) return;
        // Xvfb's back buffer keeps the frame just shown; a flipping driver's may hold anything.
        glDisable(GL_SCISSOR_TEST);
        setClearColor(kSpoiledPixel);
        glClear(GL_COLOR_BUFFER_BIT);
        applyScissor();
    }

    void drawIntoKeptFrame() {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_keptFramebuffer);
        applyScissor();
    }

    void releaseKeptFrame() {
        m_windowShowsFrame = false;
        if (!m_keptFramebuffer && !m_keptColor) return;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_keptFramebuffer);
        glDeleteRenderbuffers(1, &m_keptColor);
        m_keptFramebuffer = 0;
        m_keptColor = 0;
    }

    // OpenGL counts rows from the bottom.
    void scissorTo(const ClearRect& r) {
        glScissor(r.x1, m_viewportHeight - r.y2, std::max(r.x2 - r.x1, 0), std::max(r.y2 - r.y1, 0));
    }

    void applyScissor() {
        enable(GL_SCISSOR_TEST, m_scissored);
        if (m_scissored) scissorTo(m_scissor);
    }

    // The real back buffer: the size the window has, not the one asked for. With HiDPI scaling
    // the drawable is larger than the window.
    void measureDrawable(int& width, int& height) {
        if (SDL_GL_GetCurrentWindow() == m_window && queryGlxDrawableSize(width, height)) return;
        SDL_GL_GetDrawableSize(m_window, &width, &height);
    }

    void setClearColor(std::uint32_t argb) {
        if (m_clearColorSet && argb == m_clearColor) return;
        m_clearColorSet = true;
        m_clearColor = argb;
        glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                     static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
    }

    // Stage 0 without a texture passes the vertex colour on.
    void updateModulate() { m_modulate = m_colorOp == ColorOp::Modulate && m_texture; }

    void updateSampler() {
        int index = (m_addressU == Address::Clamp ? 4 : 0) | (m_addressV == Address::Clamp ? 2 : 0) |
                    (m_filter == Filter::Linear ? 1 : 0);
        if (index == m_sampler) return;
        m_sampler = index;
        glBindSampler(0, m_samplers[index]);
    }

    void bindVao(GLuint vao) {
        if (vao == m_boundVao) return;
        m_boundVao = vao;
        glBindVertexArray(vao);
    }

    void prepareDraw(GLuint vao) {
        bindVao(vao);
        if (m_transformDirty) computeTransform();
        const int chosen = m_alphaTest && alphaTestMatters(m_blend, m_blendSource, m_blendDestination) ? 1 : 0;
        if (chosen != m_currentProgram) {
            m_currentProgram = chosen;
            glUseProgram(m_programs[chosen].program);
        }
        // Each program keeps its own uniforms: they are brought up to date as it is used.
        ProgramUniforms& uniforms = m_programUniforms[chosen];
        if (!uniforms.transformSet || std::memcmp(m_transform.m, uniforms.transform.m, sizeof m_transform.m) != 0) {
            uniforms.transform = m_transform;
            uniforms.transformSet = true;
            glUniformMatrix4fv(m_programs[chosen].transform, 1, GL_TRUE, m_transform.m);
        }
        const int modulate = m_modulate ? 1 : 0;
        if (uniforms.modulate != modulate) {
            uniforms.modulate = modulate;
            glUniform1i(m_programs[chosen].modulate, modulate);
        }
    }

    // World x view x projection, then half a back-buffer pixel right and down: vertices put pixel
    // centres on integers, OpenGL puts them on halves.
    void computeTransform() {
        m_transformDirty = false;
        Matrix4 m = multiply(multiply(m_world, m_view), m_projection);
        float dx = 1.0f / static_cast<float>(m_viewportWidth);
        float dy = -1.0f / static_cast<float>(m_viewportHeight);
        for (int row = 0; row < 4; ++row) {
            m.m[row * 4 + 0] += m.m[row * 4 + 3] * dx;
            m.m[row * 4 + 1] += m.m[row * 4 + 3] * dy;
        }
        m_transform = m;
    }

    SDL_Window* m_window;
    SDL_GLContext m_context;
    // For the tests (PV_TEST_SPOIL_BACK_BUFFER): each swap leaves the back buffer spoiled, so a
    // frame that relies on what it held shows that.
    bool m_spoilBackBuffer;
    std::uint32_t m_maxTextureSize = 0;
    GLenum m_rgb565 = GL_RGB565;
    ResetCheck m_resetCheck = ResetCheck::None;

    bool m_created = false;
    // [0] without the alpha test, [1] with it.
    GlSpriteProgram m_programs[2];
    struct ProgramUniforms {
        Matrix4 transform;
        bool transformSet = false;
        int modulate = -1;  // -1: not known
    };
    ProgramUniforms m_programUniforms[2];
    int m_currentProgram = -1;
    GLuint m_spriteVao = 0;
    GLuint m_colorVao = 0;
    GLuint m_scratchBuffer = 0;
    GLuint m_samplers[8] = {};
    GLint m_viewportWidth = 0;
    GLint m_viewportHeight = 0;
    // Frames are kept: in the window when it can show a part of its back buffer, else in the
    // kept frame below.
    bool m_keepFrame = false;
    // The kept frame, while kept and the window can't show a part: frames are drawn into it and
    // present copies it whole.
    GLuint m_keptFramebuffer = 0;
    GLuint m_keptColor = 0;
    bool m_scissored = false;
    ClearRect m_scissor;
    GlxSubBufferCopy m_subBufferCopy;
    // While frames are kept: the window shows a frame presented whole since they were turned on
    // or the back buffer was remade.
    bool m_windowShowsFrame = false;

    DeviceStatus m_status = DeviceStatus::Ok;
    int m_lostAnswers = 0;
    bool m_failNextReset = false;
    int m_rebuiltObjects = 0;

    // Shadows of the states; OpenGL hears only of changes.
    Matrix4 m_world, m_view, m_projection;
    bool m_transformDirty = true;
    Matrix4 m_transform;
    bool m_blend = false;
    Blend m_blendSource = Blend::One;
    Blend m_blendDestination = Blend::Zero;
    bool m_alphaTest = false;
    FillMode m_fillMode = FillMode::Solid;
    bool m_depthTest = false;
    bool m_depthWrite = false;
    ColorOp m_colorOp = ColorOp::Modulate;
    bool m_modulate = false;
    Address m_addressU = Address::Wrap;
    Address m_addressV = Address::Wrap;
    Filter m_filter = Filter::Point;
    int m_sampler = 0;
    GlTexture* m_texture = nullptr;
    GlVertexBuffer* m_stream = nullptr;
    GlIndexBuffer* m_indices = nullptr;
    GLuint m_boundVao = 0;
    bool m_clearColorSet = false;
    std::uint32_t m_clearColor = 0;

    // Per filter (point, linear): the draw states prepared so far.
    std::size_t m_preparedStates[2] = {0, 0};

    static constexpr std::size_t kSharedStagingCap = 16u << 20;
    std::unique_ptr<std::uint8_t[]> m_sharedStaging;
    std::size_t m_stagingSize = 0;
    bool m_stagingLent = false;
};

GlTexture::~GlTexture() {
    if (m_staging) m_device.takeBackStaging(m_staging);
    m_device.forget(this);
    glDeleteTextures(1, &m_name);
}

std::uint8_t* GlTexture::lock(std::int32_t& pitch) {
    std::size_t rowBytes = static_cast<std::size_t>(width()) * m_gl.bytesPerPixel;
    if (!m_staging) {
        const std::size_t bytes = rowBytes * height();
        // Not cleared: the locker writes every pixel it wants defined (the level is discarded).
        m_staging = m_device.lendStaging(bytes);
        if (!m_staging) {
            m_ownStaging.reset(new std::uint8_t[bytes]);
            m_staging = m_ownStaging.get();
        }
    }
    pitch = static_cast<std::int32_t>(rowBytes);
    return m_staging;
}

void GlTexture::unlock() {
    if (!m_staging) return;
    glBindTexture(GL_TEXTURE_2D, m_name);
    if (m_hasStorage) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width()), static_cast<GLsizei>(height()),
                        m_gl.format, m_gl.type, m_staging);
    } else {
        defineStorage(m_staging);
    }
    m_device.restoreTextureBinding();
    m_device.takeBackStaging(m_staging);
    m_staging = nullptr;
    m_ownStaging.reset();
}

void GlTexture::makeStorage() {
    if (m_hasStorage) return;
    std::vector<std::uint8_t> cleared(static_cast<std::size_t>(width()) * height() * m_gl.bytesPerPixel);
    defineStorage(cleared.data());
}

void GlTexture::defineStorage(const std::uint8_t* pixels) {
    glTexImage2D(GL_TEXTURE_2D, 0, m_gl.internalFormat, static_cast<GLsizei>(width()), static_cast<GLsizei>(height()),
                 0, m_gl.format, m_gl.type, pixels);
    m_hasStorage = true;
}

GlVertexBuffer::~GlVertexBuffer() {
    m_device.forget(this);
    glDeleteBuffers(1, &m_name);
    m_device.releaseRebuiltObject();
}

void GlVertexBuffer::unlock(std::uint32_t usedVertices) {
    std::uint32_t used = std::min(usedVertices, vertexCapacity());
    if (used == 0) return;
    m_device.uploadBuffer(m_name, static_cast<GLsizeiptr>(vertexCapacity()) * sizeof(SpriteVertex), m_shadow.get(),
                          static_cast<GLsizeiptr>(used) * sizeof(SpriteVertex));
}

GlIndexBuffer::~GlIndexBuffer() {
    m_device.forget(this);
    glDeleteBuffers(1, &m_name);
    m_device.releaseRebuiltObject();
}

void GlIndexBuffer::unlock() {
    GLsizeiptr bytes = static_cast<GLsizeiptr>(indexCapacity()) * sizeof(std::uint16_t);
    m_device.uploadBuffer(m_name, bytes, m_shadow.data(), bytes);
}

GlStateBlock::~GlStateBlock() { m_device.releaseRebuiltObject(); }

void GlStateBlock::apply() {
    m_device.setColorOp(m_states.colorOp);
    m_device.setAddress(m_states.addressU, m_states.addressV);
}

}  // namespace

std::unique_ptr<GraphicsDevice> createGlGraphicsDevice(SDL_Window* window, std::string& error) {
    if (!window) {
        error = "no window";
        return nullptr;
    }
    // Ask to hear of a driver reset; drivers that can't tell make the context without it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_LOSE_CONTEXT);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_NO_NOTIFICATION);
    if (!context) context = SDL_GL_CreateContext(window);
    if (!context) {
        error = SDL_GetError();
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        error = SDL_GetError();
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available; the driver offers \"" + glString(GL_VERSION) + "\"";
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    GraphicsInfo info;
    info.vendor = glString(GL_VENDOR);
    info.renderer = glString(GL_RENDERER);
    info.version = glString(GL_VERSION);
    info.shadingLanguageVersion = glString(GL_SHADING_LANGUAGE_VERSION);
    const char* driver = SDL_GetCurrentVideoDriver();
    info.videoDriver = driver ? driver : "";
    {
        std::lock_guard<std::mutex> guard(infoMutex());
        infoRecord() = info;
    }
    const char* spoil = std::getenv("PV_TEST_SPOIL_BACK_BUFFER");
    const bool spoilBackBuffer = spoil && std::strcmp(spoil, "1") == 0;
    return std::unique_ptr<GraphicsDevice>(new GlDevice(window, context, spoilBackBuffer));
}

GraphicsInfo getGraphicsInfo() {
    std::lock_guard<std::mutex> guard(infoMutex());
    return infoRecord();
}

}  // namespace Host
