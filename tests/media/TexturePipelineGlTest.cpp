// A texture from a PNG inside a pack file, loaded through the resource manager and drawn by the
// sprite batch on real OpenGL, reads back pixel for pixel.
#include <png.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/FileSystemFixture.h"
#include "core/Matrix3.h"
#include "core/Prefs.h"
#include "host/GlGraphicsDevice.h"
#include "host/HostEvents.h"
#include "host/HostWindow.h"
#include "media/ResourceManager.h"
#include "platform/GraphicsFixture.h"
#include "platform/GraphicsLibraries.h"
#include "platform/VideoFilesFixture.h"
#include "platform/Texture.h"

namespace {

// 4 x 4 opaque texels that all differ, R, G, B, A.
std::array<u8, 64> texels() {
    // Makes 16 RGBA texels whose red, green and blue each change with the texel index, so a
    // swapped channel, a mirrored row or an offset in the draw shows up. For example, texel 1 is
    // red 37, green 237, blue 25, and texel 15 is red 43, green 55, blue 235. Alpha stays 255
    // because the check only compares colour.
    std::array<u8, 64> rgba{};
    for (int i = 0; i < 16; ++i) {
        rgba[i * 4 + 0] = static_cast<u8>((i * 37) & 0xFF);
        rgba[i * 4 + 1] = static_cast<u8>(250 - i * 13);
        rgba[i * 4 + 2] = static_cast<u8>(10 + i * 15);
        rgba[i * 4 + 3] = 255;
    }
    return rgba;
}

std::string encodePng(const std::array<u8, 64>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 4;
    image.height = 4;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // libpng's simplified writer is called twice. A null buffer only reports the size it needs.
    // The second call encodes into a string of that size. The trailing resize trims to the size
    // actually written. Either failure returns an empty string, which the test rejects before
    // anything else runs.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return std::string();
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, &bytes[0], &size, 0, rgba.data(), 0, nullptr)) return std::string();
    bytes.resize(size);
    return bytes;
}

typedef graphicsfixture::VideoFilesTest TexturePipelineGlTest;

TEST_F(TexturePipelineGlTest, APngInAPackFileIsDrawnPixelExact) {
    const std::array<u8, 64> rgba = texels();
    const std::string png = encodePng(rgba);
    ASSERT_FALSE(png.empty());
    // The entry is stored with upper case letters and a backslash, but it is looked up as
    // "ui/texels.png". The exists check proves the pack's names are normalised before any texture
    // work begins.
    writePack("assets/art.fqk", {{"UI\\Texels.png", png}});
    std::unique_ptr<cFileManager> files = makeManager();
    ASSERT_TRUE(files->exists(LMH::String("ui/texels.png")));

    graphicsfixture::cTableSettings settings;
    settings.values[{"Graphics", "width"}] = "800";
    settings.values[{"Graphics", "height"}] = "600";
    cPrefs prefs(false);
    Host::Window window;
    std::string error;
    ASSERT_TRUE(window.create("pipeline", 800, 600, error)) << error;
    window.show();
    {
        SDL_Window* native = window.native();
        // The graphics object gets a factory rather than a device, and the factory builds the
        // OpenGL device on the window's native handle.
        cGraphics graphics([native](std::string& reason) { return Host::createGlGraphicsDevice(native, reason); });
        cResourceManager resources;
        resources.load(LMH::String("ui/texels.png"));
        const cTexture* texture = static_cast<const cTexture*>(resources.getResource(LMH::String("ui/texels.png")));
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(texture->getSize(), sPoint(4, 4));

        const sMatrix3 transform(sVector2(12.0f, 22.0f));  // the quad's centre: top-left at (10, 20)
        sSpriteSource source;
        source.texture = texture;
        source.addressU = source.addressV = 1;
        sSpriteGeometry geometry;
        geometry.x1 = 4;
        geometry.y1 = 4;
        geometry.transform = &transform;
        // The sprite is drawn between lockBatch and unlockBatch inside a frame. present runs with
        // setSkipPresent set, and the capture is taken only after the frame ends.
        graphics.beginFrame();
        graphics.lockBatch();
        graphics.drawSprite(source, geometry);
        graphics.unlockBatch();
        graphics.setSkipPresent();
        graphics.present();
        const sFrameCapture& capture = graphics.saveTexture();
        ASSERT_EQ(capture.width, 800u);
        for (u32 y = 0; y < 4; ++y) {
            for (u32 x = 0; x < 4; ++x) {
                // Texel (x, y) is expected at capture pixel (10 + x, 20 + y) of an 800-wide frame
                // with 4 bytes a pixel. For x = 0 and y = 0 that is byte (20 * 800 + 10) * 4 =
                // 64040. Only the first three bytes are compared.
                const u8* got = &capture.pixels[((20 + y) * capture.width + 10 + x) * 4];
                const u8* want = &rgba[(y * 4 + x) * 4];
                EXPECT_EQ((std::array<u8, 3>{got[0], got[1], got[2]}), (std::array<u8, 3>{want[0], want[1], want[2]}))
                    << x << ", " << y;
            }
        }
        resources.unload(LMH::String("ui/texels.png"));
    }
    // The inner block ends first, so the resource manager and the graphics device are gone before
    // the window they draw into is destroyed.
    window.destroy();
}

}  // namespace
