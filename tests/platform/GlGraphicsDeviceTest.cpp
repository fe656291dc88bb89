#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GraphicsLibraries.h"
#include "TestSupport.h"
#include "WindowCapture.h"
#include "host/GlGraphicsDevice.h"
#include "host/HostEvents.h"
#include "host/HostWindow.h"

namespace {

using Host::Address;
using Host::Blend;
using Host::ColorOp;
using Host::DeviceFormat;
using Host::DeviceStatus;
using Host::Filter;
using Host::Primitive;
using Host::TransformKind;

constexpr int kWidth = 40;
constexpr int kHeight = 30;
constexpr std::uint32_t kBackground = 0xFF303030;

// A left-handed off-centre orthographic projection over 0..w, h..0, z -1000..1000: window pixels,
// y down.
Host::Matrix4 pixelProjection(float w, float h) {
    Host::Matrix4 p;
    p.m[0] = 2.0f / w;
    p.m[5] = -2.0f / h;
    p.m[10] = 1.0f / 2000.0f;
    p.m[12] = -1.0f;
    p.m[13] = 1.0f;
    p.m[14] = 0.5f;
    return p;
}

// A quad covering back-buffer pixels x0..x1-1, y0..y1-1.
struct Quad {
    float x0, y0, x1, y1;
    std::uint32_t color;
};

// Corners top-left, top-right, bottom-left, bottom-right, shifted by half a pixel as the sprite
// batch does, with the batch's texture-coordinate bias.
void writeQuad(Host::SpriteVertex* v, const Quad& q) {
    const float u0 = 0.0001f, u1 = 1.0001f;
    v[0] = {q.x0 - 0.5f, q.y0 - 0.5f, 0, q.color, u0, u0};
    v[1] = {q.x1 - 0.5f, q.y0 - 0.5f, 0, q.color, u1, u0};
    v[2] = {q.x0 - 0.5f, q.y1 - 0.5f, 0, q.color, u0, u1};
    v[3] = {q.x1 - 0.5f, q.y1 - 0.5f, 0, q.color, u1, u1};
}

// 0xAARRGGBB of a pixel of an X8R8G8B8 copy (bytes B, G, R, X).
std::uint32_t pixelAt(const Host::BackBufferCopy& copy, int x, int y) {
    const std::uint8_t* p =
        copy.bits.data() + static_cast<std::size_t>(y) * copy.pitch + static_cast<std::size_t>(x) * 4;
    return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

std::string hexPixel(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// A real OpenGL device on a small window. Under X11 when there is a display, else SDL's
// offscreen driver; skipped when neither can give an OpenGL 3.3 core context. Each swap leaves
// garbage in the back buffer, as a flipping driver may, where Xvfb would keep the frame.
class GlGraphicsDevice : public ::testing::Test {
protected:
    void SetUp() override {
        keepGraphicsLibrariesLoaded();
        setenv("PV_TEST_SPOIL_BACK_BUFFER", "1", 1);
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            m_driverSet = true;
        }
        std::string error;
        ASSERT_TRUE(Host::initEvents(error)) << error;
        if (!Host::initVideo(error)) GTEST_SKIP() << "no video: " << error;
        if (!m_window.create("OpenGL device test", kWidth, kHeight, error)) GTEST_SKIP() << "no window: " << error;
        device = Host::createGlGraphicsDevice(m_window.native(), error);
        if (!device) GTEST_SKIP() << "no OpenGL 3.3 core context: " << error;
        m_window.show();
        ASSERT_TRUE(device->createDevice(windowed()));
    }

    void TearDown() override {
        releaseBuffers();
        texture.reset();
        device.reset();
        m_window.destroy();
        Host::quitSdl();
        if (m_driverSet) unsetenv("SDL_VIDEODRIVER");
    }

    static Host::PresentParams windowed() {
        Host::PresentParams params;
        params.backBufferWidth = kWidth;
        params.backBufferHeight = kHeight;
        params.backBufferFormat = DeviceFormat::X8R8G8B8;
        params.windowed = true;
        return params;
    }

    static Host::PresentParams fullscreen(bool vSync) {
        Host::PresentParams params = windowed();
        params.windowed = false;
        params.vSync = vSync;
        return params;
    }

    // Room for 8 quads with the sprite batch's index pattern.
    void makeBuffers() {
        vertices = device->createVertexBuffer(32);
        indices = device->createIndexBuffer(48);
        ASSERT_TRUE(vertices && indices);
        std::uint16_t* index = indices->lock();
        for (std::uint16_t b = 0; b < 32; b += 4) {
            const std::uint16_t pattern[6] = {b, static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 1),
                                              static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2),
                                              static_cast<std::uint16_t>(b + 3)};
            for (std::uint16_t p : pattern) *index++ = p;
        }
        indices->unlock();
    }

    void releaseBuffers() {
        if (device) {
            device->setStreamSource(nullptr);
            device->setIndices(nullptr);
        }
        vertices.reset();
        indices.reset();
    }

    // A frame in back-buffer pixels, cleared to kBackground, drawing nothing yet.
    void beginPixelFrame() {
        device->beginScene();
        device->setTransform(TransformKind::World, Host::Matrix4());
        device->setTransform(TransformKind::View, Host::Matrix4());
        device->setTransform(TransformKind::Projection, pixelProjection(kWidth, kHeight));
        device->clear(kBackground);
    }

    // One indexed draw of the quads, as one sprite batch.
    void drawQuads(const std::vector<Quad>& quads) {
        Host::SpriteVertex* v = vertices->lock();
        for (std::size_t i = 0; i < quads.size(); ++i) writeQuad(v + i * 4, quads[i]);
        std::uint32_t count = static_cast<std::uint32_t>(quads.size());
        vertices->unlock(count * 4);
        device->setStreamSource(vertices.get());
        device->setIndices(indices.get());
        device->drawIndexed(0, count * 4, 0, count * 2);
    }

    Host::BackBufferCopy grab() {
        device->endScene();
        Host::BackBufferCopy copy;
        EXPECT_TRUE(device->copyBackBuffer(copy));
        EXPECT_EQ(copy.format, DeviceFormat::X8R8G8B8);
        EXPECT_EQ(copy.width, static_cast<std::uint32_t>(kWidth));
        EXPECT_EQ(copy.height, static_cast<std::uint32_t>(kHeight));
        EXPECT_EQ(copy.pitch, copy.width * 4);
        EXPECT_EQ(copy.bits.size(), static_cast<std::size_t>(copy.pitch) * copy.height);
        return copy;
    }

    // A 4 x 4 A8R8G8B8 texture whose texels all differ in every channel.
    static std::uint32_t texel(int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>(x * 60 + 10) << 16 |
               static_cast<std::uint32_t>(y * 60 + 20) << 8 | static_cast<std::uint32_t>(x * 16 + y * 4 + 30);
    }

    void makeTexture() {
        texture = device->createTexture(4, 4, DeviceFormat::A8R8G8B8);
        ASSERT_TRUE(texture);
        std::int32_t pitch = 0;
        std::uint8_t* bits = texture->lock(pitch);
        ASSERT_EQ(pitch, 16);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                std::uint32_t t = texel(x, y);
                std::uint8_t* p = bits + y * pitch + x * 4;
                p[0] = t & 0xFF;
                p[1] = (t >> 8) & 0xFF;
                p[2] = (t >> 16) & 0xFF;
                p[3] = t >> 24;
            }
        }
        texture->unlock();
    }

    void useTexturePointFiltered() {
        device->setTexture(texture.get());
        device->setColorOp(ColorOp::Modulate);
        device->setFilter(Filter::Point);
        device->setAddress(Address::Clamp, Address::Clamp);
        device->setAlphaBlendEnable(false);
        device->setAlphaTestEnable(false);
    }

    // The 4 x 4 texture at (left, top), each texel masked by the vertex colour, and a ring of
    // untouched pixels around it.
    void expectTexture(const Host::BackBufferCopy& copy, int left, int top, std::uint32_t mask, const char* what) {
        for (int y = -1; y <= 4; ++y) {
            for (int x = -1; x <= 4; ++x) {
                bool inside = x >= 0 && x < 4 && y >= 0 && y < 4;
                std::uint32_t expected = inside ? (texel(x, y) & mask) | 0xFF000000u : kBackground;
                EXPECT_EQ(hexPixel(pixelAt(copy, left + x, top + y)), hexPixel(expected))
                    << what << " at texel (" << x << ", " << y << ")";
            }
        }
    }

    // What the window shows; false when it can't be read.
    bool shown(gameprogram::cCapture& out, std::string& error) {
        return captureShownWindow(m_window.native(), sPoint(kWidth, kHeight), out, error);
    }

    std::unique_ptr<Host::GraphicsDevice> device;
    std::unique_ptr<Host::DeviceVertexBuffer> vertices;
    std::unique_ptr<Host::DeviceIndexBuffer> indices;
    std::unique_ptr<Host::DeviceTexture> texture;

private:
    testsupport::SavedVariable m_spoil{"PV_TEST_SPOIL_BACK_BUFFER"};
    Host::Window m_window;
    bool m_driverSet = false;
};

// ---- pixels ----

// Pixel centres: the half-pixel shift of the vertices and the device's own half pixel cancel,
// so a point-filtered sprite at 1:1 lands texel for texel; the vertex colour (B, G, R, A in
// memory) modulates each channel.
TEST_F(GlGraphicsDevice, OneToOneSpriteReadsBackTexelForTexel) {
    makeBuffers();
    makeTexture();
    beginPixelFrame();
    useTexturePointFiltered();
    drawQuads({{2, 3, 6, 7, 0xFFFFFFFF},
               {10, 3, 14, 7, 0xFFFF0000},
               {18, 3, 22, 7, 0xFF00FF00},
               {26, 3, 30, 7, 0xFF0000FF}});
    // Colour operation Disable: the vertex colour alone, the bound texture ignored.
    device->setColorOp(ColorOp::Disable);
    EXPECT_EQ(device->getColorOp(), ColorOp::Disable);
    drawQuads({{2, 12, 6, 16, 0xFF123456}});
    Host::BackBufferCopy copy = grab();

    expectTexture(copy, 2, 3, 0xFFFFFFFF, "white");
    expectTexture(copy, 10, 3, 0xFFFF0000, "red");
    expectTexture(copy, 18, 3, 0xFF00FF00, "green");
    expectTexture(copy, 26, 3, 0xFF0000FF, "blue");
    EXPECT_EQ(hexPixel(pixelAt(copy, 2, 12)), "FF123456");
    EXPECT_EQ(hexPixel(pixelAt(copy, 5, 15)), "FF123456");
    EXPECT_EQ(hexPixel(pixelAt(copy, 6, 15)), hexPixel(kBackground));
    EXPECT_EQ(hexPixel(pixelAt(copy, 0, kHeight - 1)), hexPixel(kBackground)) << "bottom row read as the last row";
}

// Each texture format reaches OpenGL with its channels where the format's own word keeps them
// (A8R8G8B8: 0xAARRGGBB); the alpha test drops only alpha 0.
TEST_F(GlGraphicsDevice, TextureFormatsKeepTheirChannelsAndAlpha) {
    struct Case {
        DeviceFormat format;
        std::int32_t pitch;
        std::uint32_t texels[4];      // 2 x 2, in the format's own word
        std::uint32_t expected[4];    // on screen, 0xAARRGGBB
    };
    const std::uint32_t bg = kBackground;
    const Case cases[] = {
        {DeviceFormat::A8R8G8B8, 8, {0xFF112233, 0x01445566, 0x00FFFFFF, 0xFFAABBCC},
         {0xFF112233, 0xFF445566, bg, 0xFFAABBCC}},
        {DeviceFormat::X8R8G8B8, 8, {0xFF112233, 0x00445566, 0x00FFFFFF, 0x80AABBCC},
         {0xFF112233, 0xFF445566, 0xFFFFFFFF, 0xFFAABBCC}},
        {DeviceFormat::A4R4G4B4, 4, {0xF800, 0xF0F0, 0x0FFF, 0x100F},
         {0xFF880000, 0xFF00FF00, bg, 0xFF0000FF}},
        {DeviceFormat::R5G6B5, 4, {0xF800, 0x07E0, 0x001F, 0xFFFF},
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}},
    };
    makeBuffers();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        std::unique_ptr<Host::DeviceTexture> t = device->createTexture(2, 2, c.format);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->width(), 2u);
        EXPECT_EQ(t->format(), c.format);
        std::int32_t pitch = 0;
        std::uint8_t* bits = t->lock(pitch);
        ASSERT_EQ(pitch, c.pitch);
        const int bytes = c.pitch / 2;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t* p = bits + (i / 2) * pitch + (i % 2) * bytes;
            for (int b = 0; b < bytes; ++b) p[b] = (c.texels[i] >> (8 * b)) & 0xFF;
        }
        t->unlock();

        beginPixelFrame();
        device->setTexture(t.get());
        device->setColorOp(ColorOp::Modulate);
        device->setFilter(Filter::Point);
        device->setAlphaTestEnable(true);
        drawQuads({{4, 4, 6, 6, 0xFFFFFFFF}});
        Host::BackBufferCopy copy = grab();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(hexPixel(pixelAt(copy, 4 + i % 2, 4 + i / 2)), hexPixel(c.expected[i])) << "texel " << i;
        }
        device->setTexture(nullptr);
        device->setAlphaTestEnable(false);
    }
}

// Uploads share one staging buffer: two textures locked at once each keep their own pixels, a
// second upload replaces the first, a texture dropped while locked gives the buffer back, and a
// texture drawn before any upload reads as cleared (transparent).
TEST_F(GlGraphicsDevice, UploadsKeepEachTexturesPixels) {
    auto fill = [](Host::DeviceTexture& t, std::uint32_t colour) {
        std::int32_t pitch = 0;
        std::uint8_t* bits = t.lock(pitch);
        for (int i = 0; i < 4; ++i) std::memcpy(bits + (i / 2) * pitch + (i % 2) * 4, &colour, 4);
    };
    auto drawn = [this](Host::DeviceTexture* t) {
        beginPixelFrame();
        device->setTexture(t);
        device->setColorOp(ColorOp::Modulate);
        device->setFilter(Filter::Point);
        device->setAlphaTestEnable(true);
        drawQuads({{4, 4, 6, 6, 0xFFFFFFFF}});
        Host::BackBufferCopy copy = grab();
        device->setTexture(nullptr);
        device->setAlphaTestEnable(false);
        return hexPixel(pixelAt(copy, 5, 5));
    };
    makeBuffers();
    std::unique_ptr<Host::DeviceTexture> first = device->createTexture(2, 2, DeviceFormat::A8R8G8B8);
    std::unique_ptr<Host::DeviceTexture> second = device->createTexture(2, 2, DeviceFormat::A8R8G8B8);
    std::unique_ptr<Host::DeviceTexture> untouched = device->createTexture(2, 2, DeviceFormat::A8R8G8B8);
    ASSERT_TRUE(first && second && untouched);
    fill(*first, 0xFF112233);
    fill(*second, 0xFF445566);
    second->unlock();
    first->unlock();
    EXPECT_EQ(drawn(first.get()), "FF112233");
    EXPECT_EQ(drawn(second.get()), "FF445566");
    fill(*first, 0xFF778899);
    first->unlock();
    EXPECT_EQ(drawn(first.get()), "FF778899");

    {
        std::unique_ptr<Host::DeviceTexture> dropped = device->createTexture(2, 2, DeviceFormat::A8R8G8B8);
        ASSERT_TRUE(dropped);
        fill(*dropped, 0xFFFFFFFF);
    }
    std::unique_ptr<Host::DeviceTexture> after = device->createTexture(2, 2, DeviceFormat::A8R8G8B8);
    ASSERT_TRUE(after);
    fill(*after, 0xFFABCDEF);
    after->unlock();
    EXPECT_EQ(drawn(after.get()), "FFABCDEF");

    EXPECT_EQ(drawn(untouched.get()), hexPixel(kBackground));
}

// Preparing the drawing states draws no pixel, and leaves every state as it was: a draw after it,
// with nothing set again, comes out as one without it. Each filter has its states, prepared once.
TEST_F(GlGraphicsDevice, PreparingDrawStatesDrawsNothingAndKeepsTheStates) {
    makeBuffers();
    texture = device->createTexture(2, 2, DeviceFormat::A8R8G8B8);
    ASSERT_TRUE(texture);
    std::int32_t pitch = 0;
    std::uint8_t* bits = texture->lock(pitch);
    const std::uint32_t texels[4] = {0x80FF0000, 0xFF00FF00, 0x400000FF, 0x00FFFFFF};
    for (int i = 0; i < 4; ++i) std::memcpy(bits + (i / 2) * pitch + (i % 2) * 4, &texels[i], 4);
    texture->unlock();

    auto scene = [this](Filter prepared, int& preparedCount) {
        beginPixelFrame();
        device->setTexture(texture.get());
        device->setColorOp(ColorOp::Modulate);
        device->setFilter(Filter::Point);
        device->setAddress(Address::Wrap, Address::Wrap);
        device->setAlphaBlendEnable(true);
        device->setAlphaTestEnable(true);
        device->setBlendFunc(Blend::SrcAlpha, Blend::InvSrcAlpha);
        preparedCount = 0;
        while (preparedCount < 100 && device->prepareNextDrawState(prepared)) ++preparedCount;
        drawQuads({{2, 2, 10, 10, 0xFFFFFFFF}, {12, 4, 16, 8, 0xC0FFFFFF}});
        Host::BackBufferCopy copy = grab();
        device->setTexture(nullptr);
        device->setAlphaBlendEnable(false);
        device->setAlphaTestEnable(false);
        return copy;
    };
    int none = 0, point = 0, again = 0, linear = 0;
    const Host::BackBufferCopy plain = scene(Filter::Point, point);
    EXPECT_GT(point, 0) << "states to prepare with the point filter";
    const Host::BackBufferCopy without = scene(Filter::Point, none);
    EXPECT_EQ(none, 0) << "prepared once";
    const Host::BackBufferCopy after = scene(Filter::Linear, linear);
    EXPECT_EQ(linear, point) << "the same states with the linear filter";
    scene(Filter::Linear, again);
    EXPECT_EQ(again, 0);
    ASSERT_EQ(plain.bits.size(), without.bits.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            EXPECT_EQ(hexPixel(pixelAt(plain, x, y)), hexPixel(pixelAt(without, x, y))) << x << ", " << y;
            EXPECT_EQ(hexPixel(pixelAt(after, x, y)), hexPixel(pixelAt(without, x, y))) << x << ", " << y;
        }
    EXPECT_NE(hexPixel(pixelAt(without, 3, 3)), hexPixel(kBackground)) << "the quads are drawn";
}

// Clear rectangles are in back-buffer pixels with y down; OpenGL counts rows from the bottom.
TEST_F(GlGraphicsDevice, ClearRectsLandOnTheirRows) {
    beginPixelFrame();
    const Host::ClearRect rects[] = {{0, 0, kWidth, 2}, {0, kHeight - 3, kWidth, kHeight}, {3, 5, 6, 7}, {9, 9, 9, 12}};
    device->clearRects(rects, 4, 0xFF00C000);
    Host::BackBufferCopy copy = grab();
    auto isBar = [](int x, int y) {
        return y < 2 || y >= kHeight - 3 || (x >= 3 && x < 6 && y >= 5 && y < 7);
    };
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            EXPECT_EQ(hexPixel(pixelAt(copy, x, y)), isBar(x, y) ? "FF00C000" : hexPixel(kBackground)) << x << ", " << y;
        }
    }
    // A later full clear is not limited by the rectangles.
    device->clear(0xFF0000FF);
    copy = grab();
    EXPECT_EQ(hexPixel(pixelAt(copy, 20, 15)), "FF0000FF");
    EXPECT_EQ(hexPixel(pixelAt(copy, 0, 0)), "FF0000FF");
}

// Additive blending adds the source times its alpha; the alpha test drops alpha 0 and lets
// everything through when off. Strips are drawn from the stream source at a start vertex.
TEST_F(GlGraphicsDevice, BlendAndAlphaTestOnStrips) {
    makeBuffers();
    beginPixelFrame();
    device->clear(0xFF643200);
    Host::SpriteVertex* v = vertices->lock();
    writeQuad(v, {0, 0, 4, 4, 0xFFFFFFFF});        // not drawn
    writeQuad(v + 4, {10, 10, 14, 14, 0xFF204060});
    writeQuad(v + 8, {20, 10, 24, 14, 0x00FFFFFF});
    vertices->unlock(12);
    device->setStreamSource(vertices.get());
    device->setTexture(nullptr);
    device->setColorOp(ColorOp::Disable);

    device->setAlphaBlendEnable(true);
    device->setBlendFunc(Blend::SrcAlpha, Blend::One);
    device->draw(Primitive::TriangleStrip, 4, 2);
    // Alpha 0 with the alpha test on: nothing; off and blending off: the colour as it is.
    device->setBlendFunc(Blend::SrcAlpha, Blend::InvSrcAlpha);
    device->setAlphaTestEnable(true);
    device->draw(Primitive::TriangleStrip, 8, 2);
    Host::BackBufferCopy copy = grab();
    EXPECT_EQ(hexPixel(pixelAt(copy, 10, 10)), "FF847260");
    EXPECT_EQ(hexPixel(pixelAt(copy, 13, 13)), "FF847260");
    EXPECT_EQ(hexPixel(pixelAt(copy, 14, 13)), "FF643200");
    EXPECT_EQ(hexPixel(pixelAt(copy, 1, 1)), "FF643200");
    EXPECT_EQ(hexPixel(pixelAt(copy, 21, 11)), "FF643200");

    device->setAlphaTestEnable(false);
    device->setAlphaBlendEnable(false);
    device->draw(Primitive::TriangleStrip, 8, 2);
    copy = grab();
    EXPECT_EQ(hexPixel(pixelAt(copy, 21, 11)), "FFFFFFFF");
}

// With the alpha test on, fragments whose 8-bit alpha would be 0 leave no trace in any blend mode:
// neither alpha 0 nor a texel alpha of 1 faded by the vertex alpha. Where the test is off, they
// show only in the modes that don't weight the source by its alpha or keep the destination.
TEST_F(GlGraphicsDevice, FragmentsTheAlphaTestDropsLeaveNoTraceInAnyBlendMode) {
    struct Mode {
        const char* name;
        bool blend;
        Blend source, destination;
        std::uint32_t opaque;  // 0xFF204060 drawn over the background
        bool droppedShowUntested;
    };
    const Mode modes[] = {
        {"normal", true, Blend::SrcAlpha, Blend::InvSrcAlpha, 0xFF204060, false},
        {"additive", true, Blend::SrcAlpha, Blend::One, 0xFF507090, false},
        {"overlay", true, Blend::DestColor, Blend::SrcAlpha, 0xFF363C42, true},
        {"premultiplied", true, Blend::One, Blend::InvSrcAlpha, 0xFF204060, true},
        {"added whole", true, Blend::One, Blend::One, 0xFF507090, true},
        {"not blended", false, Blend::SrcAlpha, Blend::InvSrcAlpha, 0xFF204060, true},
    };
    makeBuffers();
    // Alpha 1 in every texel: faded by a vertex alpha of 0x40 it is below half a step.
    texture = device->createTexture(2, 2, DeviceFormat::A8R8G8B8);
    ASSERT_TRUE(texture);
    std::int32_t pitch = 0;
    std::uint8_t* bits = texture->lock(pitch);
    for (int i = 0; i < 4; ++i) {
        std::uint8_t* p = bits + (i / 2) * pitch + (i % 2) * 4;
        p[0] = 0x40;
        p[1] = 0x80;
        p[2] = 0xC0;
        p[3] = 0x01;
    }
    texture->unlock();
    for (const Mode& mode : modes) {
        for (bool alphaTest : {true, false}) {
            SCOPED_TRACE(std::string(mode.name) + (alphaTest ? ", alpha test" : ", no alpha test"));
            beginPixelFrame();
            device->setAlphaBlendEnable(mode.blend);
            device->setBlendFunc(mode.source, mode.destination);
            device->setAlphaTestEnable(alphaTest);
            device->setTexture(nullptr);
            device->setColorOp(ColorOp::Disable);
            drawQuads({{2, 2, 6, 6, 0x00C08040}, {20, 2, 24, 6, 0xFF204060}});
            device->setTexture(texture.get());
            device->setColorOp(ColorOp::Modulate);
            device->setFilter(Filter::Point);
            drawQuads({{10, 2, 14, 6, 0x40FFFFFF}});
            Host::BackBufferCopy copy = grab();
            EXPECT_EQ(hexPixel(pixelAt(copy, 21, 3)), hexPixel(mode.opaque));
            const bool untouched = alphaTest || !mode.droppedShowUntested;
            EXPECT_EQ(pixelAt(copy, 3, 3) == kBackground, untouched) << hexPixel(pixelAt(copy, 3, 3));
            EXPECT_EQ(pixelAt(copy, 11, 3) == kBackground, untouched) << hexPixel(pixelAt(copy, 11, 3));
            device->setTexture(nullptr);
        }
    }
    device->setAlphaTestEnable(false);
    device->setAlphaBlendEnable(false);
}

// Debug points (3 pixels wide) and lines come straight from memory, colours as 0xAARRGGBB words.
TEST_F(GlGraphicsDevice, ColorVerticesDrawPointsAndLines) {
    beginPixelFrame();
    device->setTexture(nullptr);
    device->setColorOp(ColorOp::Disable);
    const Host::ColorVertex points[] = {{10, 10, 0, 0xFFFF0000}, {30, 20, 0, 0xFF0000FF}};
    device->drawColorVertices(Primitive::PointList, points, 2);
    const Host::ColorVertex line[] = {{2, 25, 0, 0xFF00FF00}, {20, 25, 0, 0xFF00FF00}};
    device->drawColorVertices(Primitive::LineList, line, 1);
    Host::BackBufferCopy copy = grab();
    for (int y = 8; y <= 12; ++y) {
        for (int x = 8; x <= 12; ++x) {
            bool inside = x >= 9 && x <= 11 && y >= 9 && y <= 11;
            EXPECT_EQ(hexPixel(pixelAt(copy, x, y)), inside ? "FFFF0000" : hexPixel(kBackground)) << x << ", " << y;
        }
    }
    EXPECT_EQ(hexPixel(pixelAt(copy, 30, 20)), "FF0000FF");
    EXPECT_EQ(hexPixel(pixelAt(copy, 10, 25)), "FF00FF00");
    EXPECT_EQ(hexPixel(pixelAt(copy, 10, 24)), hexPixel(kBackground));
    EXPECT_EQ(hexPixel(pixelAt(copy, 10, 26)), hexPixel(kBackground));
}

// ---- loss and reset ----

TEST_F(GlGraphicsDevice, SimulatedLossAnswersLostThenNotReset) {
    EXPECT_EQ(device->contextStatus(), DeviceStatus::Ok);
    EXPECT_EQ(device->present(), DeviceStatus::Ok);
    device->simulateLoss();
    EXPECT_EQ(device->present(), DeviceStatus::Lost);
    EXPECT_EQ(device->contextStatus(), DeviceStatus::Lost);
    DeviceStatus status = DeviceStatus::Lost;
    for (int i = 0; i < 10 && status == DeviceStatus::Lost; ++i) status = device->contextStatus();
    EXPECT_EQ(status, DeviceStatus::NotReset);
    EXPECT_EQ(device->contextStatus(), DeviceStatus::NotReset);
    EXPECT_EQ(device->present(), DeviceStatus::Lost) << "nothing is shown until the reset";

    EXPECT_TRUE(device->reset(windowed()));
    EXPECT_EQ(device->contextStatus(), DeviceStatus::Ok);
    EXPECT_EQ(device->present(), DeviceStatus::Ok);
}

// A reset is refused while any object rebuilt after a reset lives, and the device stays not reset.
TEST_F(GlGraphicsDevice, ResetRefusedWhileARebuiltObjectLives) {
    makeTexture();  // managed: no obstacle
    const char* const kinds[] = {"vertex buffer", "index buffer", "state block"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        std::unique_ptr<Host::DeviceVertexBuffer> vb;
        std::unique_ptr<Host::DeviceIndexBuffer> ib;
        std::unique_ptr<Host::DeviceStateBlock> block;
        if (kind == kinds[0]) vb = device->createVertexBuffer(4);
        if (kind == kinds[1]) ib = device->createIndexBuffer(6);
        if (kind == kinds[2]) block = device->createStateBlock();
        ASSERT_TRUE(vb || ib || block);
        device->simulateLoss();
        EXPECT_EQ(device->present(), DeviceStatus::Lost);
        EXPECT_FALSE(device->reset(windowed()));
        EXPECT_EQ(device->contextStatus(), DeviceStatus::NotReset);
        EXPECT_EQ(device->present(), DeviceStatus::Lost);
        vb.reset();
        ib.reset();
        block.reset();
        EXPECT_TRUE(device->reset(windowed()));
        EXPECT_EQ(device->contextStatus(), DeviceStatus::Ok);
    }
    // An Ok device is refused too (a mode change with a forgotten buffer).
    std::unique_ptr<Host::DeviceVertexBuffer> vb = device->createVertexBuffer(4);
    EXPECT_FALSE(device->reset(windowed()));
    EXPECT_EQ(device->contextStatus(), DeviceStatus::NotReset);
    vb.reset();
    EXPECT_TRUE(device->reset(windowed()));
}

TEST_F(GlGraphicsDevice, FailNextResetFailsOnce) {
    device->failNextReset();
    EXPECT_FALSE(device->reset(windowed()));
    EXPECT_EQ(device->contextStatus(), DeviceStatus::NotReset);
    EXPECT_TRUE(device->reset(windowed()));
    EXPECT_EQ(device->contextStatus(), DeviceStatus::Ok);
    EXPECT_TRUE(device->reset(windowed()));
}

// The fullscreen toggle's resets, with the buffers released and made again each time; the
// texture outlives them all. The window's size on screen is the window manager's business.
TEST_F(GlGraphicsDevice, ModeTogglesSurviveResetsAndKeepTextures) {
    makeTexture();
    std::unique_ptr<Host::DeviceStateBlock> block;
    const Host::PresentParams sequence[] = {fullscreen(false), windowed(), fullscreen(true), windowed()};
    for (const Host::PresentParams& params : sequence) {
        SCOPED_TRACE(params.windowed ? "windowed" : "fullscreen");
        releaseBuffers();
        block.reset();
        ASSERT_TRUE(device->reset(params));
        EXPECT_EQ(device->contextStatus(), DeviceStatus::Ok);
        makeBuffers();
        block = device->createStateBlock();
        block->apply();
        EXPECT_EQ(device->getColorOp(), ColorOp::Disable);
        device->beginScene();
        device->clear(kBackground);
        device->endScene();
        EXPECT_EQ(device->present(), DeviceStatus::Ok);
    }
    beginPixelFrame();
    useTexturePointFiltered();
    drawQuads({{5, 5, 9, 9, 0xFFFFFFFF}});
    expectTexture(grab(), 5, 5, 0xFFFFFFFF, "after the resets");
    block.reset();
}

// ---- kept frames ----

// With frames kept, the window shows each frame whole, whether it was drawn whole or only where it
// changed: frames drawn whole take turns with frames drawn in part, as the game's do, and every
// pixel of the window is read back from the X server after each.
TEST_F(GlGraphicsDevice, KeptFramesShowEveryFrameWholeWhateverPartWasDrawn) {
    gameprogram::cCapture capture;
    std::string error;
    if (!shown(capture, error)) GTEST_SKIP() << error;
    ASSERT_TRUE(device->setKeptFrame(true));
    makeBuffers();
    const std::uint32_t red = 0xFFE02010, green = 0xFF20C040, blue = 0xFF3050F0;
    struct Step {
        const char* what;
        std::vector<Quad> quads;
        bool whole;
        Host::ClearRect area;  // drawn and shown when not whole: where the quads changed
    };
    const std::vector<Step> steps = {
        {"whole: two quads", {{2, 2, 10, 10, red}, {20, 5, 30, 15, green}}, true, {}},
        {"the red one moved", {{4, 2, 12, 10, red}, {20, 5, 30, 15, green}}, false, {2, 2, 12, 10}},
        {"whole: a blue one more", {{4, 2, 12, 10, red}, {20, 5, 30, 15, green}, {10, 18, 18, 26, blue}}, true, {}},
        {"the green one moved", {{4, 2, 12, 10, red}, {22, 7, 32, 17, green}, {10, 18, 18, 26, blue}}, false,
         {20, 5, 32, 17}},
        {"whole: the red one gone", {{22, 7, 32, 17, green}, {10, 18, 18, 26, blue}}, true, {}},
        {"the blue one moved over the green one", {{22, 7, 32, 17, green}, {20, 12, 28, 20, blue}}, false,
         {10, 12, 28, 26}},
        {"nothing changed where drawn", {{22, 7, 32, 17, green}, {20, 12, 28, 20, blue}}, false, {0, 0, 1, 1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        device->setScissor(step.whole ? nullptr : &step.area);
        beginPixelFrame();
        drawQuads(step.quads);
        device->setScissor(nullptr);
        device->endScene();
        ASSERT_EQ(step.whole ? device->present() : device->presentArea(step.area), DeviceStatus::Ok);
        ASSERT_TRUE(shown(capture, error)) << error;
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                std::uint32_t expected = kBackground;
                for (const Quad& q : step.quads)
                    if (x >= q.x0 && x < q.x1 && y >= q.y0 && y < q.y1) expected = q.color;
                const gameprogram::sRgb p = capture.pixel(x, y);
                const std::uint32_t seen = 0xFF000000u | std::uint32_t(p.r) << 16 | std::uint32_t(p.g) << 8 |
                                           std::uint32_t(p.b);
                if (seen != expected && ++wrong <= 5)
                    ADD_FAILURE() << "at " << x << ", " << y << ": " << hexPixel(seen) << ", not "
                                  << hexPixel(expected);
            }
        EXPECT_EQ(wrong, 0);
    }
}

// ---- adapter and driver ----

TEST_F(GlGraphicsDevice, AdapterAndDriverAreReported) {
    Host::GraphicsInfo info = Host::getGraphicsInfo();
    EXPECT_FALSE(info.vendor.empty());
    EXPECT_FALSE(info.renderer.empty());
    EXPECT_FALSE(info.shadingLanguageVersion.empty());
    int major = 0, minor = 0;
    ASSERT_EQ(std::sscanf(info.version.c_str(), "%d.%d", &major, &minor), 2) << info.version;
    EXPECT_GE(major * 10 + minor, 33) << info.version;
    EXPECT_EQ(info.videoDriver, SDL_GetCurrentVideoDriver());

    Host::DisplayMode desktop = device->getDesktopMode();
    EXPECT_GT(desktop.width, 0u);
    EXPECT_GT(desktop.height, 0u);
    EXPECT_GE(desktop.bitsPerPixel, 16u);
    EXPECT_EQ(desktop.format, desktop.bitsPerPixel == 16 ? DeviceFormat::R5G6B5 : DeviceFormat::X8R8G8B8);
    for (DeviceFormat format : {DeviceFormat::R5G6B5, DeviceFormat::X8R8G8B8}) {
        for (const Host::DisplayMode& mode : device->getDisplayModes(format)) {
            EXPECT_EQ(mode.format, format);
            EXPECT_GT(mode.width, 0u);
            if (format == DeviceFormat::R5G6B5) {
                EXPECT_EQ(mode.bitsPerPixel, 16u);
            } else {
                EXPECT_GE(mode.bitsPerPixel, 24u);
            }
        }
    }
    EXPECT_TRUE(device->getDisplayModes(DeviceFormat::A8R8G8B8).empty());

    Host::DeviceCaps caps = device->getCaps();
    EXPECT_GE(caps.maxTextureWidth, 1024u);
    EXPECT_EQ(caps.maxTextureHeight, caps.maxTextureWidth);
    EXPECT_EQ(caps.vertexShaderMajor, 1u);
    EXPECT_FALSE(caps.powerOfTwoTextures);

    Host::DesktopMetrics metrics = device->getDesktopMetrics();
    EXPECT_GT(metrics.maximizedWidth, 0u);
    EXPECT_LE(metrics.maximizedWidth, desktop.width);
    EXPECT_LE(metrics.maximizedHeight, desktop.height);

    EXPECT_FALSE(device->createTexture(caps.maxTextureWidth + 1, 4, DeviceFormat::A8R8G8B8));
    EXPECT_FALSE(device->createTexture(4, 0, DeviceFormat::A8R8G8B8));
    EXPECT_FALSE(device->createTexture(4, 4, DeviceFormat::Unknown));
    EXPECT_FALSE(device->createDevice(windowed())) << "a device is made once";
}

}  // namespace
