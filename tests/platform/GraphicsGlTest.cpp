// The graphics service on real OpenGL (Mesa's software renderer under Xvfb or the offscreen
// driver): frames drawn through the sprite batch and read back with the frame capture.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "GraphicsFixture.h"
#include "GraphicsLibraries.h"
#include "core/Color.h"
#include "core/Matrix3.h"
#include "host/GlGraphicsDevice.h"
#include "host/HostEvents.h"
#include "host/HostWindow.h"
#include "platform/ImageHelper.h"
#include "platform/Texture.h"
#include "platform/TextureCreator.h"

namespace {

// Images made in code: "white" is 4 x 4 opaque white, anything else 4 x 4 texels that all differ.
std::array<u8, 64> texelsOf(const std::string& name) {
    // Sixteen texels of four bytes each, in B, G, R, A order, row by row, so texel (x, y) starts
    // at byte (y * 4 + x) * 4.
    std::array<u8, 64> bgra{};
    for (int i = 0; i < 16; ++i) {
        const bool white = name == "white";
        // Blue rises by 15 per texel, from 10 to 235, without wrapping, so no two texels match.
        // For example, texel 15 gets B 235, G 250 - 195 = 55 and R 555 & 0xFF = 43.
        bgra[i * 4 + 0] = white ? 255 : static_cast<u8>(10 + i * 15);   // B
        bgra[i * 4 + 1] = white ? 255 : static_cast<u8>(250 - i * 13);  // G
        bgra[i * 4 + 2] = white ? 255 : static_cast<u8>((i * 37) & 0xFF);  // R
        // Alpha is 255 for every texel, so both images are fully opaque.
        bgra[i * 4 + 3] = 255;
    }
    return bgra;
}

// Serves as the decoded image source. decode reports a 4 x 4 BGRA image through the size callback,
// then passes all its texels through the pixel callback. It deletes both callbacks when destroyed.
class cCodeImage : public iImageHelper {
public:
    cCodeImage(const std::string& name, ImageSizeCallback* size, ImagePixelCallback* pixels)
        : m_texels(texelsOf(name)), m_size(size), m_pixels(pixels) {}
    ~cCodeImage() override {
        delete m_size;
        delete m_pixels;
    }
    void decode(sPoint& imageSize, sPoint& textureSize) override {
        // The format and size go first, then the whole 4 x 4 region from (0, 0) in one call. Image
        // size and texture size are both 4 x 4, so there is no padding.
        m_size->invoke(this, 4, 4, TF_BGRA_8);
        m_pixels->invoke(this, 0, 0, 4, 4, m_texels.data());
        imageSize = textureSize = sPoint(4, 4);
    }

private:
    std::array<u8, 64> m_texels;
    ImageSizeCallback* m_size;
    ImagePixelCallback* m_pixels;
};

// SetUp installs this as the image source factory. The name given to cTextureData arrives here, so
// loadTexture("white") gets the white texels and any other name gets the distinct ones.
iImageHelper* makeCodeImage(const LMH::String& name, ImageSizeCallback* size, ImagePixelCallback* pixels) {
    return new cCodeImage(name.toUtf8(), size, pixels);
}

class GraphicsGlTest : public graphicsfixture::GraphicsTest {
protected:
    // The base SetUp runs first, so settings, prefs and the log hook exist. If no display can be
    // started, GTEST_SKIP returns from SetUp before m_videoStarted is set, and TearDown then
    // leaves SDL alone.
    void SetUp() override {
        GraphicsTest::SetUp();
        std::string error;
        if (!startTestVideo(error)) GTEST_SKIP() << "no display: " << error;
        m_videoStarted = true;
        setImageSourceFactory(&makeCodeImage);
    }
    // The factory is removed, and the texture goes before the data it was built over. The service,
    // whose device was made on the window, goes before the window. SDL is stopped only if SetUp
    // started it.
    void TearDown() override {
        setImageSourceFactory(nullptr);
        m_texture.reset();
        m_textureData.reset();
        graphics.reset();
        m_window.destroy();
        if (m_videoStarted) Host::quitSdl();
        GraphicsTest::TearDown();
    }

    // The device factory captures the native SDL window and builds the OpenGL device on it. The
    // service calls the factory with a reason string to fill on failure.
    void createOnOpenGl(int windowWidth, int windowHeight) {
        std::string error;
        ASSERT_TRUE(m_window.create("graphics test", windowWidth, windowHeight, error)) << error;
        m_window.show();
        SDL_Window* native = m_window.native();
        graphics = std::make_unique<cGraphics>(
            [native](std::string& reason) { return Host::createGlGraphicsDevice(native, reason); });
    }

    // cTextureData loads through the installed factory, so a missing device texture means the code
    // image never reached the device.
    void loadTexture(const char* name) {
        m_textureData = std::make_unique<cTextureData>(LMH::String(name));
        ASSERT_NE(m_textureData->getDeviceTexture(), nullptr);
        m_texture = std::make_unique<cTexture>(LMH::String(name), m_textureData.get(), sPoint(4, 4), sVector2(),
                                               sVector2(4, 4), sVector2(), sVector2(4, 4), false);
    }

    // Draws a w x h quad of the texture with its top-left corner at (x, y), then captures the
    // frame without showing it.
    const sFrameCapture& drawAndCapture(f32 x, f32 y, f32 w, f32 h, u32 address, sColor color = sColor(1, 1, 1, 1)) {
        // The sprite is positioned by its centre, so the translation is the quad's midpoint. For
        // example, (10, 20, 4, 4) gives (12, 22), and the test then finds texels in columns 10..13
        // and rows 20..23.
        const sMatrix3 transform(sVector2(x + w / 2, y + h / 2));
        sSpriteSource source;
        source.texture = m_texture.get();
        source.addressU = source.addressV = address;
        sSpriteGeometry geometry;
        geometry.x1 = w;
        geometry.y1 = h;
        geometry.transform = &transform;
        geometry.r = color.r;
        geometry.g = color.g;
        geometry.b = color.b;
        geometry.a = color.a;
        // This is the full frame sequence. setSkipPresent keeps this one frame off screen, while
        // present still finishes it so saveTexture can read it back.
        graphics->beginFrame();
        graphics->lockBatch();
        graphics->drawSprite(source, geometry);
        graphics->unlockBatch();
        graphics->setSkipPresent();
        graphics->present();
        return graphics->saveTexture();
    }

    // Capture pixels are 4 bytes each, row by row, with width as the row stride. The first three
    // bytes are compared as R, G, B.
    static std::array<u8, 3> rgbAt(const sFrameCapture& capture, u32 x, u32 y) {
        const u8* p = &capture.pixels[(static_cast<size_t>(y) * capture.width + x) * 4];
        return {p[0], p[1], p[2]};
    }

    Host::Window m_window;
    std::unique_ptr<cTextureData> m_textureData;
    std::unique_ptr<cTexture> m_texture;
    // TearDown calls Host::quitSdl only when this is true.
    bool m_videoStarted = false;
};

TEST_F(GraphicsGlTest, APointFilteredSpriteAtOneToOneReproducesItsTexels) {
    createOnOpenGl(800, 600);
    ASSERT_FALSE(graphics->isWidescreen());
    loadTexture("texels");
    const sFrameCapture& capture = drawAndCapture(10, 20, 4, 4, 1);
    ASSERT_EQ(capture.width, 800u);
    ASSERT_EQ(capture.height, 600u);
    const std::array<u8, 64> texels = texelsOf("texels");
    for (u32 y = 0; y < 4; ++y) {
        for (u32 x = 0; x < 4; ++x) {
            const u8* t = &texels[(y * 4 + x) * 4];
            // The texels are stored BGRA, so t[2], t[1], t[0] gives the R, G, B the capture holds
            // at that pixel.
            EXPECT_EQ(rgbAt(capture, 10 + x, 20 + y), (std::array<u8, 3>{t[2], t[1], t[0]})) << x << ", " << y;
        }
    }
    // Nothing spills onto the neighbours.
    for (const auto& outside : {std::make_pair(9u, 20u), std::make_pair(14u, 20u), std::make_pair(10u, 19u),
                                std::make_pair(10u, 24u)})
        EXPECT_EQ(rgbAt(capture, outside.first, outside.second), (std::array<u8, 3>{0, 0, 0}));
}

// A white texture multiplied by the vertex colour (1, 0, 0.5) gives 255, 0 and 0.5 x 255 = 127.5.
// The tolerance of 1 allows for rounding either way. Pixel (3, 3) lies inside the 8 x 8 quad at
// the origin.
TEST_F(GraphicsGlTest, TheVertexColourModulatesEachChannel) {
    createOnOpenGl(800, 600);
    loadTexture("white");
    const sFrameCapture& capture = drawAndCapture(0, 0, 8, 8, 0, sColor(1.0f, 0.0f, 0.5f, 1.0f));
    const std::array<u8, 3> pixel = rgbAt(capture, 3, 3);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_NEAR(pixel[2], 127, 1);
}

// With widescreen off, the 800 x 600 logical screen fills the 800-wide emulated screen at scale 1.
// That leaves 800 - 600 = 200 rows, split into 100-row bars above and below, which is letterbox 2.
// The side filler colour sets the bars to red.
TEST_F(GraphicsGlTest, LetterboxBarsFillTheRowsAboveAndBelowAnEmulatedScreen) {
    useCommandLine("-emulate-screen-size=800x800");
    set("Graphics", "widescreen", "0");
    set("SideFiller", "color", "0xFFFF0000");
    createOnOpenGl(800, 800);
    ASSERT_EQ(graphics->getLetterbox(), 2u);
    ASSERT_FLOAT_EQ(graphics->getOffset().y, 100.0f);
    loadTexture("white");
    // The white quad covers the whole logical screen. The back buffer is then read directly so the
    // bars outside the picture can be checked too.
    drawAndCapture(0, 0, 800, 600, 0);

    Host::BackBufferCopy copy;
    ASSERT_TRUE(graphics->getDevice()->copyBackBuffer(copy));
    ASSERT_EQ(copy.height, 800u);
    auto bgrAt = [&](u32 x, u32 y) {
        // Back buffer rows are pitch bytes apart and each pixel is stored B, G, R, so the bytes
        // are reversed into R, G, B. Rows 99/100 and 699/700 are the edges of each band.
        const u8* p = &copy.bits[static_cast<size_t>(y) * copy.pitch + x * 4];
        return std::array<u8, 3>{p[2], p[1], p[0]};
    };
    const std::array<u8, 3> red{255, 0, 0}, white{255, 255, 255};
    for (u32 x : {0u, 400u, 799u}) {
        EXPECT_EQ(bgrAt(x, 0), red);
        EXPECT_EQ(bgrAt(x, 99), red);
        EXPECT_EQ(bgrAt(x, 100), white);
        EXPECT_EQ(bgrAt(x, 699), white);
        EXPECT_EQ(bgrAt(x, 700), red);
        EXPECT_EQ(bgrAt(x, 799), red);
    }
}

TEST_F(GraphicsGlTest, FullscreenAndBackRunTheResetAndKeepTextures) {
    createOnOpenGl(800, 600);
    loadTexture("texels");
    int lost = 0, restored = 0;
    struct Counter {
        int* count;
        void run() { ++*count; }
    } lostCounter{&lost}, restoredCounter{&restored};
    graphics->deviceLostEvent.subscribe(makeDelegate(&lostCounter, &Counter::run));
    graphics->deviceRestoredEvent.subscribe(makeDelegate(&restoredCounter, &Counter::run));

    // The preference is read again on the reset. The reset runs inside the next frame, which
    // drawAndCapture begins, so lost and restored have each fired once by the checks below.
    prefs->setString(LMH::String("Graphics::fullscreen"), LMH::String("1"), -1);
    graphics->requestReset();
    drawAndCapture(10, 20, 4, 4, 1);
    EXPECT_TRUE(graphics->isDeviceReady());
    EXPECT_TRUE(graphics->isFullscreen());
    EXPECT_FALSE(graphics->getPresentParams().windowed);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(restored, 1);

    // Switching back to windowed needs a frame to carry out the reset. An empty frame is enough,
    // after which the back buffer is 800 wide again.
    prefs->setString(LMH::String("Graphics::fullscreen"), LMH::String("0"), -1);
    graphics->requestReset();
    graphics->beginFrame();
    graphics->lockBatch();
    graphics->unlockBatch();
    graphics->present();
    EXPECT_TRUE(graphics->isDeviceReady());
    EXPECT_FALSE(graphics->isFullscreen());
    EXPECT_EQ(restored, 2);
    EXPECT_EQ(graphics->getBackBufferWidth(), 800u);

    // The managed texture came through both resets.
    const sFrameCapture& capture = drawAndCapture(10, 20, 4, 4, 1);
    const std::array<u8, 64> texels = texelsOf("texels");
    // Texel 15 is the bottom-right one, at (3, 3), so it lands on screen pixel (10 + 3, 20 + 3).
    // Comparing its R, G and B shows the texture contents survived both resets.
    EXPECT_EQ(rgbAt(capture, 13, 23), (std::array<u8, 3>{texels[15 * 4 + 2], texels[15 * 4 + 1], texels[15 * 4]}));
}

}  // namespace
