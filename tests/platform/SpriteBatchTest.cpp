// The sprite batch on the recording device: the vertices written, the batches queued and the
// states each batch is drawn with; the debug lists and the frame capture. One frame also goes
// through OpenGL and is read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GraphicsFixture.h"
#include "GraphicsLibraries.h"
#include "TestSupport.h"
#include "WindowCapture.h"
#include "core/Color.h"
#include "core/Matrix3.h"
#include "host/GlGraphicsDevice.h"
#include "host/HostEvents.h"
#include "host/HostWindow.h"
#include "platform/Texture.h"
#include "platform/TextureCreator.h"

using graphicsfixture::GraphicsTest;
using Host::RecordingGraphicsDevice;

namespace {

// Position and texture coordinates of one written SpriteVertex; colour is left out so quads
// compare by geometry alone, and colour is checked separately.
struct Vertex {
    f32 x, y, u, v;
};

}  // namespace

// Fixture over GraphicsTest: start() finds the recording buffers the sprite batch writes to,
// draw() and frame() run one frame's sprites, and the helpers read back the recorded vertices,
// draws and calls. Texture data and cTexture objects made by a test are owned here and released
// before the base teardown.
class SpriteBatchTest : public GraphicsTest {
protected:
    void TearDown() override {
        // Device textures go before their device.
        textures.clear();
        // Each cTexture holds a pointer to its texture data, so textures are cleared before the
        // data they point at.
        datas.clear();
        GraphicsTest::TearDown();
    }

    // Makes the service, draws one frame to find the sprite buffers, and forgets what the
    // device recorded so far.
    void start() {
        // Settings and the desktop size must already be in place, as startScaled and the capacity
        // tests arrange before calling start.
        create();
        // A 4 x 4 image with no texture data, so this setup draw needs no texture on the device.
        const cTexture untextured(LMH::String("u"), nullptr, sPoint(4, 4), sVector2(), sVector2(4, 4), sVector2(),
                                  sVector2(4, 4), false);
        const sMatrix3 at(sVector2(400, 300));
        frame([&] { sprite(&untextured, 0, 0, 4, 4, at); });
        // A single sprite gives a single indexed draw, whose recorded state names the stream and
        // index buffer the batch writes to.
        ASSERT_EQ(indexedDraws().size(), 1u);
        // Kept for the whole test: later frames write to these same buffers, which written() and
        // the capacity tests read.
        vertexBuffer = dynamic_cast<const Host::RecordingVertexBuffer*>(indexedDraws()[0].state.stream);
        ASSERT_NE(vertexBuffer, nullptr);
        indexBuffer = dynamic_cast<const Host::RecordingIndexBuffer*>(indexedDraws()[0].state.indices);
        ASSERT_NE(indexBuffer, nullptr);
        // Forgets the setup frame's records and log lines, so each test sees only its own.
        device->clearRecords();
        testsupport::loggedLines().clear();
    }

    // Fullscreen on a 1280 x 1024 desktop: logical 800 x 600 at scale 1.6 (half pixel 0.3125).
    void startScaled() {
        set("Graphics", "fullscreen", "1");
        // Called before start, so the service is built for this desktop.
        pendingDevice->describeDesktop(1280, 1024);
        start();
    }

    // A texture data of the given size and an image placed in it.
    iTextureData* textureData(i32 width = 256, i32 height = 128) {
        // Owned by datas, so the returned pointer stays valid until teardown or until a test
        // clears the list.
        datas.push_back(std::make_unique<graphicsfixture::cCodeTextureData>(*device, width, height));
        return datas.back().get();
    }
    const cTexture* texture(iTextureData* data, sPoint size = sPoint(32, 32), sVector2 origin = sVector2(),
                            sVector2 atlasSize = sVector2(32, 32), sVector2 logicalOrigin = sVector2(),
                            bool rotated = false) {
        // Arguments follow the constructor: name, data, size, origin, atlasSize, logicalOrigin,
        // then the size again as floats, and rotated. Data may be null for an untextured image.
        textures.push_back(std::make_unique<cTexture>(LMH::String("t"), data, size, origin, atlasSize, logicalOrigin,
                                                      sVector2(f32(size.x), f32(size.y)), rotated));
        return textures.back().get();
    }

    // Begins a frame, locks, runs the draws and unlocks; present is left to the caller.
    template <class F>
    void draw(F draws) {
        // Sprites only reach the buffer between lockBatch and unlockBatch; after unlockBatch the
        // written vertices and queued batches can be read before present submits them.
        graphics->beginFrame();
        graphics->lockBatch();
        draws();
        graphics->unlockBatch();
    }
    template <class F>
    void frame(F draws) {
        draw(draws);
        // present turns the queued batches into indexed draws on the device, which is where the
        // recorded states come from.
        graphics->present();
    }

    void sprite(const cTexture* t, f32 x0, f32 y0, f32 x1, f32 y1, const sMatrix3& m, u32 flags = 0, u32 au = 0,
                u32 av = 0, f32 alpha = 1.0f) {
        sSpriteSource source;
        source.texture = t;
        // Address value 0 is recorded as Wrap and 1 as Clamp, as the states test shows.
        source.addressU = au;
        source.addressV = av;
        source.flags = flags;
        // The rectangle is in image pixels and is placed around its centre by the transform;
        // colour keeps the geometry's defaults and only alpha is set.
        sSpriteGeometry g;
        g.x0 = x0;
        g.y0 = y0;
        g.x1 = x1;
        g.y1 = y1;
        g.transform = &m;
        g.a = alpha;
        graphics->drawSprite(source, g);
    }

    std::vector<Vertex> written() const {
        std::vector<Vertex> list;
        // Only the first usedVertices entries, as reported by the last unlock, count as written.
        for (u32 i = 0; i < vertexBuffer->usedVertices(); ++i) {
            const Host::SpriteVertex& v = vertexBuffer->vertices()[i];
            list.push_back({v.x, v.y, v.u, v.v});
        }
        return list;
    }

    std::vector<RecordingGraphicsDevice::DrawRecord> indexedDraws() const {
        std::vector<RecordingGraphicsDevice::DrawRecord> list;
        // Colour-vertex draws from debug graphics are left out, so the positions in the list match
        // the batches.
        for (const auto& d : device->draws())
            if (d.kind == RecordingGraphicsDevice::CallKind::DrawIndexed) list.push_back(d);
        return list;
    }

    u32 callsOf(RecordingGraphicsDevice::CallKind kind) const {
        u32 n = 0;
        for (const auto& c : device->calls())
            if (c.kind == kind) ++n;
        return n;
    }

    void expectQuad(const std::vector<Vertex>& v, size_t first, const Vertex (&expected)[4]) {
        // A failed ASSERT here returns only from this helper, not from the test; the size check
        // keeps the loop inside the vector.
        ASSERT_GE(v.size(), first + 4);
        // Expected order is top-left, top-right, bottom-left, bottom-right, each given as x, y, u,
        // v.
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE("vertex " + std::to_string(i));
            EXPECT_FLOAT_EQ(v[first + i].x, expected[i].x);
            EXPECT_FLOAT_EQ(v[first + i].y, expected[i].y);
            EXPECT_FLOAT_EQ(v[first + i].u, expected[i].u);
            EXPECT_FLOAT_EQ(v[first + i].v, expected[i].v);
        }
    }

    // Both are set by start from the setup frame's draw and are owned by the device; start must
    // run again whenever the service is rebuilt.
    const Host::RecordingVertexBuffer* vertexBuffer = nullptr;
    const Host::RecordingIndexBuffer* indexBuffer = nullptr;
    std::vector<std::unique_ptr<graphicsfixture::cCodeTextureData>> datas;
    std::vector<std::unique_ptr<cTexture>> textures;
};

// ---- batching ----

TEST_F(SpriteBatchTest, SpritesShareABatchOnlyWithEqualTextureFlagsAndAddressing) {
    start();
    iTextureData* a = textureData();
    iTextureData* b = textureData();
    const cTexture* ta = texture(a);
    const cTexture* ta2 = texture(a);  // another image in the same texture
    const cTexture* tb = texture(b);
    struct Draw {
        const cTexture* texture;
        u32 flags, au, av;
    };
    struct Batch {
        iTextureData* data;
        u32 triangles;
    };
    struct Case {
        const char* name;
        std::vector<Draw> draws;
        std::vector<Batch> batches;
    };
    // Each 32 x 32 sprite is one quad of two triangles. A batch continues while texture data,
    // flags and both address modes equal the previous sprite's. Going back to an earlier texture
    // starts a new batch; it doesn't rejoin the old one.
    const std::vector<Case> cases = {
        {"one texture, equal states", {{ta, 0, 0, 0}, {ta, 0, 0, 0}}, {{a, 4}}},
        {"two images of one texture", {{ta, 0, 0, 0}, {ta2, 0, 0, 0}}, {{a, 4}}},
        {"another texture", {{ta, 0, 0, 0}, {ta, 0, 0, 0}, {tb, 0, 0, 0}}, {{a, 4}, {b, 2}}},
        {"another flag", {{ta, 0, 0, 0}, {ta, DF_ADDITIVE, 0, 0}}, {{a, 2}, {a, 2}}},
        {"another address u", {{ta, 0, 0, 0}, {ta, 0, 1, 0}}, {{a, 2}, {a, 2}}},
        {"another address v", {{ta, 0, 0, 0}, {ta, 0, 0, 1}}, {{a, 2}, {a, 2}}},
        {"back to the first texture", {{ta, 0, 0, 0}, {tb, 0, 0, 0}, {tb, 0, 0, 0}, {ta, 0, 0, 0}},
         {{a, 2}, {b, 4}, {a, 2}}},
    };
    const sMatrix3 at(sVector2(400, 300));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Records are cleared per case, so indexedDraws sees only this case's frame.
        device->clearRecords();
        draw([&] {
            for (const Draw& d : c.draws) sprite(d.texture, 0, 0, 32, 32, at, d.flags, d.au, d.av);
        });
        // Read after unlockBatch and before present, while the queue holds this frame's batches.
        const auto& queued = graphics->getQueuedBatches();
        ASSERT_EQ(queued.size(), c.batches.size());
        // Batches lie end to end, each taking 3 indices and 2 vertices per triangle. For a 2, b 4,
        // a 2 the starts are index 0, 6, 18 and vertex 0, 4, 12.
        u32 firstIndex = 0, firstVertex = 0;
        for (size_t i = 0; i < queued.size(); ++i) {
            EXPECT_EQ(queued[i].textureData, c.batches[i].data);
            EXPECT_EQ(queued[i].triangleCount, c.batches[i].triangles);
            EXPECT_EQ(queued[i].firstIndex, firstIndex);
            EXPECT_EQ(queued[i].firstVertex, firstVertex);
            EXPECT_EQ(queued[i].vertexCount, c.batches[i].triangles * 2);
            firstIndex += c.batches[i].triangles * 3;
            firstVertex += c.batches[i].triangles * 2;
        }
        graphics->present();
        // Drawn in the order they started, one indexed draw each.
        const auto draws = indexedDraws();
        ASSERT_EQ(draws.size(), c.batches.size());
        for (size_t i = 0; i < draws.size(); ++i) {
            // The bound texture is the device texture behind the batch's data, not the cTexture.
            EXPECT_EQ(draws[i].state.texture, c.batches[i].data->getDeviceTexture());
            // Each batch becomes one indexed draw with the same start, vertex range and triangle
            // count.
            EXPECT_EQ(draws[i].startIndex, queued[i].firstIndex);
            EXPECT_EQ(draws[i].minVertex, queued[i].firstVertex);
            EXPECT_EQ(draws[i].vertexCount, queued[i].vertexCount);
            EXPECT_EQ(draws[i].primitiveCount, queued[i].triangleCount);
        }
        // Only this frame's batches are counted; earlier cases don't add to it.
        EXPECT_EQ(graphics->getBatchCount(), c.batches.size());
    }
}

TEST_F(SpriteBatchTest, AnArrayIsOneBatchAndAnArrayThatDrawsNothingLeavesTheBatchAlone) {
    start();
    iTextureData* a = textureData();
    iTextureData* b = textureData();
    const cTexture* ta = texture(a);
    const cTexture* tb = texture(b);
    const sMatrix3 at(sVector2(400, 300));
    // Five 16 x 16 geometries at one place; two are changed below so they are skipped, leaving
    // three quads.
    std::vector<sSpriteGeometry> array(5);
    for (sSpriteGeometry& g : array) {
        g.x1 = 16;
        g.y1 = 16;
        g.transform = &at;
    }
    array[1].a = 0.0f;             // skipped
    array[3].x1 = array[3].y1 = 0;  // zero size: skipped
    // Two copies of the alpha 0 element: an array that draws nothing.
    std::vector<sSpriteGeometry> nothing(2, array[1]);
    sSpriteSource sourceA;
    sourceA.texture = ta;
    sSpriteSource sourceB;
    sourceB.texture = tb;

    draw([&] {
        sprite(tb, 0, 0, 16, 16, at);
        graphics->drawSprites(sourceA, array.data(), u32(array.size()));
        // This draws nothing, so it starts no batch for b, and the last sprite on a joins the
        // array's batch.
        graphics->drawSprites(sourceB, nothing.data(), u32(nothing.size()));
        sprite(ta, 0, 0, 16, 16, at);
    });
    const auto& queued = graphics->getQueuedBatches();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].textureData, b);
    EXPECT_EQ(queued[0].triangleCount, 2u);
    EXPECT_EQ(queued[1].textureData, a);
    EXPECT_EQ(queued[1].triangleCount, 8u);  // three array elements and the last sprite
    // Five quads of four vertices: the first sprite, three array elements and the last sprite.
    EXPECT_EQ(vertexBuffer->usedVertices(), 20u);
}

// A canned frame: background, a sprite atlas, a line of text, additive sparks on the atlas, the
// interface over it and a polygon. One batch per change of texture or state, no more.
TEST_F(SpriteBatchTest, CannedFrameDrawsOneBatchPerTextureOrStateChange) {
    start();
    // An 800 x 600 image in a 1024 x 1024 texture.
    const cTexture* background = texture(textureData(1024, 1024), sPoint(800, 600));
    iTextureData* atlas = textureData(512, 512);
    const cTexture* font = texture(textureData(256, 256), sPoint(16, 16));
    const cTexture* panel = texture(textureData(128, 128), sPoint(64, 64), sVector2(), sVector2(64, 64));
    std::vector<const cTexture*> figures;
    for (int i = 0; i < 4; ++i)
        figures.push_back(texture(atlas, sPoint(48, 48), sVector2(f32(48 * i), 0), sVector2(48, 48)));
    std::vector<sMatrix3> places;
    for (int i = 0; i < 30; ++i) places.push_back(sMatrix3(sVector2(f32(30 + 24 * i), f32(100 + 10 * (i % 7)))));
    // Twelve 16 x 16 glyphs from the font texture, each at its own place.
    std::vector<sSpriteGeometry> glyphs(12);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        glyphs[i].x0 = f32(16 * (i % 8));
        glyphs[i].x1 = glyphs[i].x0 + 16;
        glyphs[i].y1 = 16;
        glyphs[i].transform = &places[i];
    }
    std::vector<sSpriteInstance> stamps(3);
    // The three polygon instances use places 20 to 22.
    for (size_t i = 0; i < stamps.size(); ++i) stamps[i].transform = &places[20 + i];

    const sMatrix3 centre(sVector2(400, 300));
    u32 quads = 0;
    // Six batches: background, the atlas figures, the glyph array, the additive figures (same
    // texture, new flag), the panel with clamped addressing, and the polygon on the background.
    // Quads: 1 + 20 + 12 + 5 + 3 + 3 = 44, so 88 triangles.
    auto sprites = [&] {
        sprite(background, 0, 0, 800, 600, centre);
        ++quads;
        for (int i = 0; i < 20; ++i, ++quads) {
            const cTexture* f = figures[i % 4];
            // With wrap addressing the rectangle is read as texture pixels, so starting at the
            // image's origin picks out that figure's own block.
            sprite(f, f->getOrigin().x, 0, f->getOrigin().x + 48, 48, places[i]);
        }
        sSpriteSource text;
        text.texture = font;
        graphics->drawSprites(text, glyphs.data(), u32(glyphs.size()));
        quads += u32(glyphs.size());
        for (int i = 0; i < 5; ++i, ++quads) sprite(figures[0], 0, 0, 48, 48, places[i], DF_ADDITIVE);
        for (int i = 0; i < 3; ++i, ++quads) sprite(panel, 0, 0, 64, 64, places[25 + i], 0, 1, 1);
        sSpriteSource stamp;
        stamp.texture = background;
        graphics->drawPolygon(stamp, stamps.data(), u32(stamps.size()));
        quads += u32(stamps.size());
    };
    // Two frames: counts don't creep from one frame to the next.
    for (int f = 0; f < 2; ++f) {
        // Records and the quad count start afresh each frame, so the second frame's numbers are
        // its own.
        device->clearRecords();
        quads = 0;
        frame(sprites);
        EXPECT_EQ(graphics->getBatchCount(), 6u);
        EXPECT_EQ(graphics->getTriangleCount(), quads * 2);
        EXPECT_EQ(indexedDraws().size(), 6u);
        // Texture binds: the initial unbind and one per batch, as no two neighbours share one.
        EXPECT_EQ(callsOf(RecordingGraphicsDevice::CallKind::SetTexture), 7u);
    }
}

// ---- geometry ----

TEST_F(SpriteBatchTest, WrappedSpriteIsCentredTransformedShiftedByHalfAPixelAndBiased) {
    start();
    const cTexture* t = texture(textureData(256, 128));
    const sMatrix3 m(2, 0, 0, 0, 1, 0, 100, 50, 1);  // twice as wide, then moved
    draw([&] { sprite(t, 10, 20, 42, 36, m); });
    const f32 b = 0.0001f;
    // The 32 x 16 rectangle is centred to -16..16 x -8..8, doubled in x to -32..32, moved by (100,
    // 50) and shifted up-left by half a pixel. u and v are the rectangle's texel positions over
    // 256 and 128, plus the bias b.
    const Vertex expected[4] = {
        {100 - 32 - 0.5f, 50 - 8 - 0.5f, 10 / 256.0f + b, 20 / 128.0f + b},
        {100 + 32 - 0.5f, 50 - 8 - 0.5f, 42 / 256.0f + b, 20 / 128.0f + b},
        {100 - 32 - 0.5f, 50 + 8 - 0.5f, 10 / 256.0f + b, 36 / 128.0f + b},
        {100 + 32 - 0.5f, 50 + 8 - 0.5f, 42 / 256.0f + b, 36 / 128.0f + b},
    };
    expectQuad(written(), 0, expected);
    EXPECT_NE(written()[0].u, 10 / 256.0f);  // the bias is there
}

TEST_F(SpriteBatchTest, HalfPixelFollowsTheScale) {
    startScaled();
    ASSERT_FLOAT_EQ(graphics->getScale(), 1.6f);
    const cTexture* t = texture(textureData());
    const sMatrix3 at(sVector2(100, 100));
    draw([&] { sprite(t, 0, 0, 20, 20, at); });
    ASSERT_EQ(written().size(), 4u);
    // A 20 x 20 sprite at (100, 100) starts at 90; the half-pixel shift is 0.5 / 1.6 = 0.3125 here
    // instead of 0.5.
    EXPECT_FLOAT_EQ(written()[0].x, 90 - 0.3125f);
    EXPECT_FLOAT_EQ(written()[0].y, 90 - 0.3125f);
    graphics->present();
    // The sprite has no filtering flag, yet the scaled frame is drawn with linear filtering.
    EXPECT_EQ(indexedDraws()[0].state.filter, Host::Filter::Linear);
}

TEST_F(SpriteBatchTest, UnscaledFrameUsesThePixelProjectionAndAFullHalfPixel) {
    startScaled();
    const cTexture* t = texture(textureData());
    const sMatrix3 at(sVector2(100, 100));
    graphics->beginFrame();
    // Asked for after beginFrame and before lockBatch; it holds for this frame only.
    graphics->requestUnscaledFrame();
    graphics->lockBatch();
    sprite(t, 0, 0, 20, 20, at);
    graphics->unlockBatch();
    graphics->present();
    // The half pixel is back to 0.5: 90 - 0.5.
    EXPECT_FLOAT_EQ(written()[0].x, 89.5f);
    const auto draws = indexedDraws();
    ASSERT_EQ(draws.size(), 1u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(draws[0].state.projection.m[i], graphics->getPixelProjection().m[i]);

    // The next frame is scaled again.
    device->clearRecords();
    // The following frame asks for nothing, so it goes back to the scaled half pixel and the
    // logical projection.
    frame([&] { sprite(t, 0, 0, 20, 20, at); });
    EXPECT_FLOAT_EQ(written()[0].x, 90 - 0.3125f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(indexedDraws()[0].state.projection.m[i], graphics->getLogicalProjection().m[i]);
}

TEST_F(SpriteBatchTest, ClampedSpriteIsCutToItsAtlasEntryAndKeepsItsCentre) {
    start();
    iTextureData* data = textureData(256, 128);
    // An entry trimmed by 10 pixels on the left and 5 on top: the image's (0, 0) lies at (90, 45)
    // of the atlas, its stored pixels at (100, 50) to (140, 70).
    const cTexture* t = texture(data, sPoint(60, 30), sVector2(100, 50), sVector2(40, 20), sVector2(90, 45));
    const sMatrix3 at(sVector2(400, 300));
    // b is the bias added to each texture coordinate; h is the half-pixel shift at scale 1.
    const f32 b = 0.0001f, h = 0.5f;
    struct Case {
        const char* name;
        f32 x0, y0, x1, y1;
        u32 au, av;
        std::vector<Vertex> quad;  // empty: nothing drawn
    };
    // Clamping both ways cuts the rectangle to the stored 10..50 x 5..25 of the image (atlas
    // 100..140 x 50..70). Each kept point stays where it was relative to the rectangle's centre.
    // Whole image: the centre (30, 15) lands at (400, 300), so the stored block lands at 380..420
    // x 290..310. Half inside: 40..100 is centred at 70; cut to 40..50, it lands at 370..380 and
    // reads u 130..140.
    const std::vector<Case> cases = {
        {"whole image: cut to the stored pixels around the same centre",
         0, 0, 60, 30, 1, 1,
         {{380 - h, 290 - h, 100 / 256.0f + b, 50 / 128.0f + b},
          {420 - h, 290 - h, 140 / 256.0f + b, 50 / 128.0f + b},
          {380 - h, 310 - h, 100 / 256.0f + b, 70 / 128.0f + b},
          {420 - h, 310 - h, 140 / 256.0f + b, 70 / 128.0f + b}}},
        {"half inside: the inside part stays where it was",
         40, 0, 100, 30, 1, 1,
         {{370 - h, 290 - h, 130 / 256.0f + b, 50 / 128.0f + b},
          {380 - h, 290 - h, 140 / 256.0f + b, 50 / 128.0f + b},
          {370 - h, 310 - h, 130 / 256.0f + b, 70 / 128.0f + b},
          {380 - h, 310 - h, 140 / 256.0f + b, 70 / 128.0f + b}}},
        {"outside the entry", 60, 0, 90, 30, 1, 1, {}},
        {"touching the entry's edge only", 0, 0, 10, 30, 1, 1, {}},
        {"clamped in u only: not cut, not moved",
         0, 0, 60, 30, 1, 0,
         {{370 - h, 285 - h, 0 + b, 0 + b},
          {430 - h, 285 - h, 60 / 256.0f + b, 0 + b},
          {370 - h, 315 - h, 0 + b, 30 / 128.0f + b},
          {430 - h, 315 - h, 60 / 256.0f + b, 30 / 128.0f + b}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clamping in one direction only neither cuts nor moves: the rectangle 0..60 x 0..30 is
        // read as texture pixels and drawn 60 x 30 around the centre.
        draw([&] { sprite(t, c.x0, c.y0, c.x1, c.y1, at, 0, c.au, c.av); });
        const std::vector<Vertex> v = written();
        // An empty quad expects no vertices and no queued batch: a rectangle wholly outside the
        // entry, or touching only its edge, leaves nothing after the cut.
        ASSERT_EQ(v.size(), c.quad.size());
        if (c.quad.empty()) {
            EXPECT_TRUE(graphics->getQueuedBatches().empty());
        } else {
            Vertex q[4] = {c.quad[0], c.quad[1], c.quad[2], c.quad[3]};
            expectQuad(v, 0, q);
        }
        graphics->present();
    }
}

TEST_F(SpriteBatchTest, RotatedAtlasEntryTakesTheQuarterTurnCoordinates) {
    start();
    // A 20 x 40 image stored turned in the atlas at (64, 32), 40 wide and 20 high there.
    const cTexture* t = texture(textureData(256, 128), sPoint(20, 40), sVector2(64, 32), sVector2(20, 40),
                                sVector2(64, 32), true);
    const sMatrix3 at(sVector2(400, 300));
    const f32 b = 0.0001f, h = 0.5f;
    struct Case {
        const char* name;
        f32 x0, y0, x1, y1;
        u32 address;
        Vertex quad[4];
    };
    // Moving right in the image raises v and moving down lowers u. The wrapped case reads u from
    // 104 = 64 + 40 at the top to 64 at the bottom, and v from 32 to 52 across.
    const Case cases[] = {
        // The image's top-left corner is the stored block's top-right one.
        {"wrapped: the rectangle as given", 64, 32, 84, 72, 0,
         {{390 - h, 280 - h, 104 / 256.0f + b, 32 / 128.0f + b},
          {410 - h, 280 - h, 104 / 256.0f + b, 52 / 128.0f + b},
          {390 - h, 320 - h, 64 / 256.0f + b, 32 / 128.0f + b},
          {410 - h, 320 - h, 64 / 256.0f + b, 52 / 128.0f + b}}},
        // The lower half of the image lies outside the entry and is cut off.
        {"clamped: cut first", 0, 20, 20, 60, 1,
         {{390 - h, 280 - h, 84 / 256.0f + b, 32 / 128.0f + b},
          {410 - h, 280 - h, 84 / 256.0f + b, 52 / 128.0f + b},
          {390 - h, 300 - h, 64 / 256.0f + b, 32 / 128.0f + b},
          {410 - h, 300 - h, 64 / 256.0f + b, 52 / 128.0f + b}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One address value serves u and v, so the clamped case is cut both ways. Image rows
        // 20..40 remain, placed at 280..300 above the centre 300, and read u 84..64.
        draw([&] { sprite(t, c.x0, c.y0, c.x1, c.y1, at, 0, c.address, c.address); });
        expectQuad(written(), 0, c.quad);
        graphics->present();
    }
}

TEST_F(SpriteBatchTest, WhatIsNotDrawnWritesNothing) {
    start();
    const cTexture* t = texture(textureData());
    const cTexture* none = nullptr;
    const sMatrix3 centre(sVector2(400, 300));
    const sMatrix3 offLeft(sVector2(-10.5f, 300));   // ends just before the visible area
    const sMatrix3 offBottom(sVector2(400, 620));
    const sMatrix3 far(sVector2(200000, 200000));
    struct Case {
        const char* name;
        const cTexture* texture;
        f32 x1, y1, alpha;
        const sMatrix3* m;
        bool locked;
        u32 vertices;
    };
    // Each case has one skip reason. A sprite 20 wide at x -10.5 spans -20.5..-0.5, so none of it
    // reaches x 0. One at y 620 spans 610..630, below the 600 logical rows.
    const Case cases[] = {
        {"a sprite on screen", t, 20, 20, 1, &centre, true, 4},
        {"not locked", t, 20, 20, 1, &centre, false, 0},
        {"no texture", none, 20, 20, 1, &centre, true, 0},
        {"alpha 0", t, 20, 20, 0, &centre, true, 0},
        {"zero size", t, 0, 0, 1, &centre, true, 0},
        {"zero width only: covers no area", t, 0, 20, 1, &centre, true, 0},
        {"left of the visible area", t, 20, 20, 1, &offLeft, true, 0},
        {"below the visible area", t, 20, 20, 1, &offBottom, true, 0},
        {"far beyond the box's start values", t, 20, 20, 1, &far, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graphics->beginFrame();
        // The unlocked case never calls lockBatch, so its buffer count is not read; only the
        // triangle count after present is checked.
        if (c.locked) graphics->lockBatch();
        sprite(c.texture, 0, 0, c.x1, c.y1, *c.m, 0, 0, 0, c.alpha);
        if (c.locked) {
            graphics->unlockBatch();
            EXPECT_EQ(vertexBuffer->usedVertices(), c.vertices);
            // A drawn sprite queues exactly one batch; a skipped one queues none.
            EXPECT_EQ(graphics->getQueuedBatches().size(), c.vertices ? 1u : 0u);
        }
        graphics->present();
        // Four vertices make one quad of two triangles; a skipped sprite leaves the frame at zero.
        EXPECT_EQ(graphics->getTriangleCount(), c.vertices / 2);
    }
}

TEST_F(SpriteBatchTest, PolygonDrawsTheWholeImagePerInstance) {
    start();
    const cTexture* t = texture(textureData(256, 128), sPoint(30, 20));
    const sMatrix3 first(sVector2(100, 100));
    const sMatrix3 second(sVector2(200, 100));
    std::vector<sSpriteInstance> instances(3);
    instances[0].transform = &first;
    instances[1].transform = &second;
    instances[1].a = 0.0f;  // skipped
    instances[2].transform = &second;
    sSpriteSource source;
    source.texture = t;
    draw([&] { graphics->drawPolygon(source, instances.data(), 3); });
    const std::vector<Vertex> v = written();
    // Two quads: the skipped instance writes nothing.
    ASSERT_EQ(v.size(), 8u);
    // Each instance covers the whole 30 x 20 image, from texel 0 to 30 across and 0 to 20 down,
    // plus the bias.
    const f32 b = 0.0001f, uMax = 30 / 256.0f + b, vMax = 20 / 128.0f + b, h = 0.5f;
    // Centred on (100, 100): 85..115 x 90..110, then shifted by half a pixel.
    const Vertex q0[4] = {{85 - h, 90 - h, b, b}, {115 - h, 90 - h, uMax, b}, {85 - h, 110 - h, b, vMax},
                          {115 - h, 110 - h, uMax, vMax}};
    const Vertex q1[4] = {{185 - h, 90 - h, b, b}, {215 - h, 90 - h, uMax, b}, {185 - h, 110 - h, b, vMax},
                          {215 - h, 110 - h, uMax, vMax}};
    expectQuad(v, 0, q0);
    expectQuad(v, 4, q1);
    ASSERT_EQ(graphics->getQueuedBatches().size(), 1u);
    EXPECT_EQ(graphics->getQueuedBatches()[0].triangleCount, 4u);
}

// Each channel clamped and truncated as colorToARGB does; alpha halved in draw modes 1 and 2
// for single sprites and polygons, never for arrays.
TEST_F(SpriteBatchTest, ColourIsPackedAndAlphaHalvedOutsideTheNormalDrawMode) {
    start();
    const cTexture* t = texture(textureData());
    const sMatrix3 at(sVector2(400, 300));
    enum Call { Sprite, Array, Polygon };
    struct Case {
        Call call;
        i32 mode;
        bool halved;
    };
    const Case cases[] = {
        {Sprite, 0, false}, {Sprite, 1, true},  {Sprite, 2, true},   {Array, 0, false}, {Array, 1, false},
        {Array, 2, false},  {Polygon, 0, false}, {Polygon, 1, true}, {Polygon, 2, true},
    };
    // Green above 1 and blue below 0 test the clamp; red 0.9 gives 229.5, truncated to 229 (0xE5).
    const sColor colour(0.9f, 1.5f, -0.2f, 0.6f);
    for (const Case& c : cases) {
        SCOPED_TRACE("call " + std::to_string(c.call) + ", mode " + std::to_string(c.mode));
        graphics->setDrawMode(c.mode);
        sSpriteSource source;
        source.texture = t;
        sSpriteGeometry g;
        g.x1 = g.y1 = 10;
        g.transform = &at;
        g.r = colour.r;
        g.g = colour.g;
        g.b = colour.b;
        g.a = colour.a;
        sSpriteInstance instance;
        instance.transform = &at;
        instance.r = colour.r;
        instance.g = colour.g;
        instance.b = colour.b;
        instance.a = colour.a;
        draw([&] {
            if (c.call == Sprite) graphics->drawSprite(source, g);
            if (c.call == Array) graphics->drawSprites(source, &g, 1);
            if (c.call == Polygon) graphics->drawPolygon(source, &instance, 1);
        });
        sColor packed = colour;
        // Only alpha is halved: 0.6 becomes 0.3.
        if (c.halved) packed.a *= 0.5f;
        ASSERT_EQ(vertexBuffer->usedVertices(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(vertexBuffer->vertices()[i].color, colorToARGB(packed));
        // Alpha 0.6 * 255 = 153 = 0x99; halved, 0.3 * 255 = 76.5 truncates to 76 = 0x4C. Green
        // clamps to 0xFF and blue to 0.
        EXPECT_EQ(vertexBuffer->vertices()[0].color, c.halved ? 0x4CE5FF00u : 0x99E5FF00u);
        graphics->present();
    }
}

// ---- states ----

TEST_F(SpriteBatchTest, EachBatchIsDrawnWithTheStatesOfItsFlagsAndTheDrawMode) {
    using Host::Blend;
    start();
    iTextureData* data = textureData();
    const cTexture* t = texture(data);
    const cTexture* bare = texture(nullptr);  // no texture data: drawn with the vertex colour alone
    const sMatrix3 at(sVector2(400, 300));
    struct Case {
        u32 flags;
        Blend source, destination;
        bool ignoresAlpha;
        Host::Filter filter;
    };
    // Overlay wins over additive. Ignore-alpha keeps the blend pair but turns blending and the
    // alpha test off. Only the filtering flag gives linear filtering.
    const Case cases[] = {
        {DF_NONE, Blend::SrcAlpha, Blend::InvSrcAlpha, false, Host::Filter::Point},
        {DF_OVERLAY, Blend::DestColor, Blend::SrcAlpha, false, Host::Filter::Point},
        {DF_ADDITIVE, Blend::SrcAlpha, Blend::One, false, Host::Filter::Point},
        {DF_OVERLAY | DF_ADDITIVE, Blend::DestColor, Blend::SrcAlpha, false, Host::Filter::Point},
        {DF_IGNORE_ALPHA, Blend::SrcAlpha, Blend::InvSrcAlpha, true, Host::Filter::Point},
        {DF_USE_FILTERING | DF_ADDITIVE, Blend::SrcAlpha, Blend::One, false, Host::Filter::Linear},
    };
    // Every flag set is tried in draw modes 0, 1 and 2, on fresh records each time.
    for (i32 mode = 0; mode <= 2; ++mode) {
        for (const Case& c : cases) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", flags " + std::to_string(c.flags));
            graphics->setDrawMode(mode);
            device->clearRecords();
            frame([&] {
                // Textured sprite with address u 1 and v 0, recorded as Clamp and Wrap. The bare
                // sprite keeps the default addressing and has no texture, so the two form separate
                // batches.
                sprite(t, 0, 0, 16, 16, at, c.flags, 1, 0);
                sprite(bare, 0, 0, 16, 16, at, c.flags);
            });
            const auto draws = indexedDraws();
            // Mode 1 draws every batch a second time, as wireframe.
            const std::vector<bool> wire = mode == 0 ? std::vector<bool>{false} : mode == 1 ? std::vector<bool>{false, true}
                                                                                          : std::vector<bool>{true};
            // Two batches per pass, pass after pass: draws[2p] is the textured one and draws[2p+1]
            // the bare one.
            ASSERT_EQ(draws.size(), 2 * wire.size());
            for (size_t pass = 0; pass < wire.size(); ++pass) {
                // Wireframe passes draw without blending or alpha test, the same as ignore-alpha.
                const bool blending = !c.ignoresAlpha && !wire[pass];
                for (int k = 0; k < 2; ++k) {
                    const auto& s = draws[2 * pass + k].state;
                    EXPECT_EQ(s.source, c.source);
                    EXPECT_EQ(s.destination, c.destination);
                    EXPECT_EQ(s.alphaBlend, blending);
                    EXPECT_EQ(s.alphaTest, blending);
                    EXPECT_EQ(s.fillMode, wire[pass] ? Host::FillMode::Wireframe : Host::FillMode::Solid);
                    // Every batch uses the logical projection in every mode.
                    for (int i = 0; i < 16; ++i) EXPECT_EQ(s.projection.m[i], graphics->getLogicalProjection().m[i]);
                }
                const auto& textured = draws[2 * pass].state;
                EXPECT_EQ(textured.texture, data->getDeviceTexture());
                EXPECT_EQ(textured.colorOp, Host::ColorOp::Modulate);
                EXPECT_EQ(textured.filter, c.filter);
                EXPECT_EQ(textured.addressU, Host::Address::Clamp);
                EXPECT_EQ(textured.addressV, Host::Address::Wrap);
                const auto& untextured = draws[2 * pass + 1].state;
                EXPECT_EQ(untextured.texture, nullptr);
                EXPECT_EQ(untextured.colorOp, Host::ColorOp::Disable);
                // The bare batch gets no texture, colour op Disable and wrap in u.
                EXPECT_EQ(untextured.addressU, Host::Address::Wrap);
            }
        }
    }
    // The service reports the last mode set.
    EXPECT_EQ(graphics->getDrawMode(), 2);
}

// An opaque picture at full alpha looks the same unblended, and blending is most of a software
// renderer's fill; anything that lets the scene through stays blended.
TEST_F(SpriteBatchTest, OpaqueTexturesAtFullAlphaAreDrawnWithoutBlending) {
    start();
    graphicsfixture::cCodeTextureData* solid = static_cast<graphicsfixture::cCodeTextureData*>(textureData());
    // Marks this texture data as having no see-through texels.
    solid->opaque = true;
    const cTexture* opaque = texture(solid);
    const cTexture* seeThrough = texture(textureData());
    const sMatrix3 at(sVector2(400, 300));
    struct Case {
        const char* name;
        const cTexture* texture;
        u32 flags;
        f32 alpha;
        i32 drawMode;
        bool blended;
    };
    // Only an opaque texture at alpha exactly 1, with neither additive nor overlay, in draw mode
    // 0, goes unblended; filtering doesn't matter. Mode 1 halves a single sprite's alpha, so that
    // case counts as faded.
    const Case cases[] = {
        {"opaque at full alpha", opaque, DF_NONE, 1.0f, 0, false},
        {"opaque, filtered", opaque, DF_USE_FILTERING, 1.0f, 0, false},
        {"opaque, faded", opaque, DF_NONE, 0.99f, 0, true},
        {"opaque, additive", opaque, DF_ADDITIVE, 1.0f, 0, true},
        {"opaque, overlay", opaque, DF_OVERLAY, 1.0f, 0, true},
        {"opaque, halved by the draw mode", opaque, DF_NONE, 1.0f, 1, true},
        {"with alpha", seeThrough, DF_NONE, 1.0f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graphics->setDrawMode(c.drawMode);
        device->clearRecords();
        frame([&] { sprite(c.texture, 0, 0, 16, 16, at, c.flags, 0, 0, c.alpha); });
        const auto draws = indexedDraws();
        ASSERT_FALSE(draws.empty());
        EXPECT_EQ(draws[0].state.alphaBlend, c.blended);
        EXPECT_EQ(draws[0].state.alphaTest, c.blended);
    }
    // Back to the normal mode for the alternation check.
    graphics->setDrawMode(0);

    // Faded and full quads of one opaque texture alternate: each keeps its own states.
    device->clearRecords();
    frame([&] {
        sprite(opaque, 0, 0, 16, 16, at);
        sprite(opaque, 0, 0, 16, 16, at, 0, 0, 0, 0.5f);
        sprite(opaque, 0, 0, 16, 16, at);
    });
    const auto draws = indexedDraws();
    // Three batches from one texture: the faded quad's blend states differ from both neighbours,
    // so it splits the run.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_FALSE(draws[0].state.alphaBlend);
    EXPECT_TRUE(draws[1].state.alphaBlend);
    EXPECT_FALSE(draws[2].state.alphaBlend);
}

TEST_F(SpriteBatchTest, TextureIsBoundOnlyWhenItChanges) {
    start();
    iTextureData* a = textureData();
    const cTexture* ta = texture(a);
    const cTexture* tb = texture(textureData());
    const sMatrix3 at(sVector2(400, 300));
    // Four batches (plain, additive and clamped on a, then b), yet a is bound only once because
    // consecutive batches share it.
    frame([&] {
        sprite(ta, 0, 0, 16, 16, at);
        sprite(ta, 0, 0, 16, 16, at, DF_ADDITIVE);
        sprite(ta, 0, 0, 16, 16, at, 0, 1, 1);
        sprite(tb, 0, 0, 16, 16, at);
    });
    ASSERT_EQ(indexedDraws().size(), 4u);
    // The unbind of the frame's start, a once, b once.
    EXPECT_EQ(callsOf(RecordingGraphicsDevice::CallKind::SetTexture), 3u);
}

// ---- capacity ----

TEST_F(SpriteBatchTest, AFullBufferDropsTheRestOfTheFrameAndSaysSoOncePerRunOfFullFrames) {
    set("Graphics", "reserve_sprite_count", "4");
    start();
    const cTexture* ta = texture(textureData());
    const cTexture* tb = texture(textureData());
    const sMatrix3 at(sVector2(400, 300));
    std::vector<sSpriteGeometry> array(4);
    for (sSpriteGeometry& g : array) {
        g.x1 = g.y1 = 8;
        g.transform = &at;
    }
    std::vector<sSpriteInstance> instances(2);
    for (sSpriteInstance& i : instances) i.transform = &at;
    sSpriteSource sourceB;
    sourceB.texture = tb;
    // With room for four sprites, one sprite on a plus three array elements on b fill the buffer.
    // The sprite, polygon and array that follow are dropped.
    auto overfill = [&] {
        sprite(ta, 0, 0, 8, 8, at);
        graphics->drawSprites(sourceB, array.data(), 4);  // three fit, the buffer is full
        sprite(ta, 0, 0, 8, 8, at);
        graphics->drawPolygon(sourceB, instances.data(), 2);
        graphics->drawSprites(sourceB, array.data(), 4);
        sprite(ta, 0, 0, 8, 8, at);
    };
    auto fits = [&] { sprite(ta, 0, 0, 8, 8, at); };
    struct Step {
        const char* name;
        bool full;
        size_t warnings;
    };
    // At 60 frames a second a line per frame would flood the log.
    const Step steps[] = {{"first full frame", true, 1}, {"still full", true, 0}, {"and again", true, 0},
                          {"a frame that fits", false, 0}, {"full once more", true, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        testsupport::loggedLines().clear();
        // A frame that fits ends the run of full frames, so the next full frame warns again.
        if (!step.full) {
            frame(fits);
            EXPECT_EQ(graphics->getTriangleCount(), 2u);
            EXPECT_TRUE(testsupport::textsOf("game", LEVEL_WARNING).empty());
            continue;
        }
        draw(overfill);
        // Four sprites of four vertices: every slot is used.
        EXPECT_EQ(vertexBuffer->vertices().size(), 16u);
        EXPECT_EQ(vertexBuffer->usedVertices(), 16u);
        const auto& queued = graphics->getQueuedBatches();
        ASSERT_EQ(queued.size(), 2u);
        // Batch a holds one quad and batch b three; nothing dropped reached the queue.
        EXPECT_EQ(queued[0].triangleCount, 2u);
        EXPECT_EQ(queued[1].triangleCount, 6u);
        const auto warnings = testsupport::textsOf("game", LEVEL_WARNING);
        ASSERT_EQ(warnings.size(), step.warnings);
        if (!warnings.empty()) {
            EXPECT_NE(warnings[0].find("sprite batch is full"), std::string::npos);
        }
        graphics->present();
        // Eight triangles drawn: what fit before the buffer filled.
        EXPECT_EQ(graphics->getTriangleCount(), 8u);
    }
}

TEST_F(SpriteBatchTest, IndexPatternAndCapacityBounds) {
    struct Case {
        const char* setting;
        u32 capacity;
    };
    // Settings from 1 to 16384 are taken as they are; larger values are cut to 16384 and 0 is
    // raised to 1.
    const Case cases[] = {{"3", 3}, {"16384", 16384}, {"20000", 16384}, {"0", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        set("Graphics", "reserve_sprite_count", c.setting);
        // Starting over and dropping the service lets the next start build a new service that
        // reads the new setting.
        startOver();
        graphics.reset();
        start();
        EXPECT_EQ(graphics->getSpriteCapacity(), c.capacity);
        // Four vertices per sprite; the index buffer holds six indices per sprite.
        EXPECT_EQ(vertexBuffer->vertexCapacity(), c.capacity * 4);
        const std::vector<u16>& indices = indexBuffer->indices();
        ASSERT_EQ(indices.size(), c.capacity * 6);
        // Probes the first, second and last sprite; with capacity 1, index 1 is skipped and
        // capacity - 1 repeats the first.
        for (u32 i : {0u, 1u, c.capacity - 1}) {
            if (i >= c.capacity) continue;
            const u32 b = 4 * i;
            const std::vector<u16> quad(indices.begin() + 6 * i, indices.begin() + 6 * i + 6);
            // Sprite i uses vertices b = 4i..4i+3 as triangles (b, b+2, b+1) and (b+1, b+2, b+3);
            // for i = 1 that is 4 6 5 5 6 7.
            EXPECT_EQ(quad, (std::vector<u16>{u16(b), u16(b + 2), u16(b + 1), u16(b + 1), u16(b + 2), u16(b + 3)}))
                << "sprite " << i;
        }
        // The highest index is 4 * capacity - 1; at 16384 that is 65535, the largest u16.
        EXPECT_EQ(u32(indices.back()), 4 * c.capacity - 1);
        // Filled to the last sprite without a warning.
        const cTexture* t = texture(textureData());
        const sMatrix3 at(sVector2(400, 300));
        std::vector<sSpriteGeometry> array(c.capacity);
        for (sSpriteGeometry& g : array) {
            g.x1 = g.y1 = 4;
            g.transform = &at;
        }
        sSpriteSource source;
        source.texture = t;
        // Exactly capacity sprites must fit without the full-buffer warning.
        draw([&] { graphics->drawSprites(source, array.data(), c.capacity); });
        EXPECT_EQ(vertexBuffer->usedVertices(), c.capacity * 4);
        EXPECT_TRUE(testsupport::textsOf("game", LEVEL_WARNING).empty());
        graphics->present();
        // Released before the next pass starts over, in the same order TearDown uses.
        textures.clear();
        datas.clear();
    }
}

// ---- debug graphics ----

TEST_F(SpriteBatchTest, DebugLinesAndPointsAreDrawnOnlyWhenSwitchedOn) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        set("Debug", "enable_debug_features", "1");
        set("Debug", "draw_debug_graphics", on ? "1" : "0");
        // The debug settings are read by the new service that start builds after starting over.
        startOver();
        graphics.reset();
        start();
        const cTexture* t = texture(textureData());
        const sMatrix3 at(sVector2(400, 300));
        frame([&] {
            sprite(t, 0, 0, 16, 16, at);  // leaves Modulate behind
            graphics->addDebugLine(sVector2(1, 2), sVector2(3, 4), 0xFF00FF00u);
            graphics->addDebugLine(sVector2(5, 6), sVector2(7, 8), 0xFFFF0000u);
            graphics->addDebugPoints(sVector2(9, 10), 0xFF0000FFu);
        });
        std::vector<RecordingGraphicsDevice::DrawRecord> debug;
        for (const auto& d : device->draws())
            if (d.kind == RecordingGraphicsDevice::CallKind::DrawColorVertices) debug.push_back(d);
        if (!on) {
            EXPECT_TRUE(debug.empty());
        } else {
            // Both lines go into one line-list draw of two primitives; the point goes into one
            // point-list draw.
            ASSERT_EQ(debug.size(), 2u);
            EXPECT_EQ(debug[0].primitive, Host::Primitive::LineList);
            EXPECT_EQ(debug[0].primitiveCount, 2u);
            EXPECT_EQ(debug[1].primitive, Host::Primitive::PointList);
            EXPECT_EQ(debug[1].primitiveCount, 1u);
            for (const auto& d : debug) {
                // Debug graphics draw untextured and unblended, whatever the sprite before them
                // left set.
                EXPECT_EQ(d.state.colorOp, Host::ColorOp::Disable);
                EXPECT_FALSE(d.state.alphaBlend);
                EXPECT_FALSE(d.state.alphaTest);
            }
            const auto& cv = device->colorVertices();
            // Two vertices per line and one for the point, in the order added: index 2 starts the
            // second line and index 4 is the point.
            ASSERT_EQ(cv.size(), 5u);
            EXPECT_EQ(cv[2].x, 5.0f);
            EXPECT_EQ(cv[3].y, 8.0f);
            EXPECT_EQ(cv[3].color, 0xFFFF0000u);
            EXPECT_EQ(cv[4].x, 9.0f);
            EXPECT_EQ(cv[4].color, 0xFF0000FFu);
        }
        EXPECT_EQ(device->state().colorOp, Host::ColorOp::Modulate);  // put back
        // The lists were emptied: the next frame draws no debug graphics.
        device->clearRecords();
        frame([] {});
        EXPECT_TRUE(device->colorVertices().empty());
        textures.clear();
        datas.clear();
    }
}

// ---- frame capture ----

namespace {

// A w x h back buffer whose pixel (x, y) is B = x, G = y, R = x + y, A = 0xFF in BGRA, with
// padding at the end of each row.
Host::BackBufferCopy patternedCopy(u32 w, u32 h, Host::DeviceFormat format = Host::DeviceFormat::X8R8G8B8,
                                   u32 bytesPerPixel = 4) {
    Host::BackBufferCopy copy;
    copy.width = w;
    copy.height = h;
    copy.format = format;
    // Twelve bytes of padding per row. The whole buffer starts as 0xEE, so padding stays
    // recognisable.
    copy.pitch = w * bytesPerPixel + 12;
    copy.bits.assign(size_t(copy.pitch) * h, 0xEE);
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w && bytesPerPixel == 4; ++x) {
            u8* p = copy.bits.data() + y * copy.pitch + x * 4;
            // Channels wrap at 256: pixel (17, 300) gets B 17, G 44, R 61.
            p[0] = u8(x);
            p[1] = u8(y);
            p[2] = u8(x + y);
            p[3] = 0xFF;
        }
    return copy;
}

}  // namespace

TEST_F(SpriteBatchTest, CaptureTakesTheTopLeftLogicalAreaAsRgbaRowsTopDown) {
    struct Case {
        const char* name;
        u32 desktopW, desktopH;
        Host::DeviceFormat format;
        u32 width, height;
    };
    const Case cases[] = {
        {"back buffer larger than the logical screen", 1280, 1024, Host::DeviceFormat::X8R8G8B8, 800, 600},
        {"an alpha back buffer", 1280, 1024, Host::DeviceFormat::A8R8G8B8, 800, 600},
        {"logical screen larger than the back buffer", 640, 480, Host::DeviceFormat::X8R8G8B8, 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set("Graphics", "fullscreen", "1");
        // A fresh pending device for each case, so describeDesktop applies to the service that
        // start builds.
        pendingDevice = std::make_unique<RecordingGraphicsDevice>();
        pendingDevice->describeDesktop(c.desktopW, c.desktopH);
        graphics.reset();
        start();
        // A patterned copy the size of the whole desktop back buffer.
        device->setBackBufferCopy(patternedCopy(c.desktopW, c.desktopH, c.format));
        graphics->requestUnscaledFrame();
        frame([] {});
        const sFrameCapture& capture = graphics->saveTexture();
        // The cases expect 800 x 600 out of a 1280 x 1024 back buffer, but all of a 640 x 480 one.
        ASSERT_EQ(capture.width, c.width);
        ASSERT_EQ(capture.height, c.height);
        EXPECT_EQ(capture.byteSize, c.width * c.height * 4);
        ASSERT_EQ(capture.pixels.size(), capture.byteSize);
        const u32 probes[][2] = {{0, 0}, {1, 0}, {0, 1}, {c.width - 1, 0}, {17, 300}, {c.width - 1, c.height - 1}};
        for (const auto& p : probes) {
            // Rows run top-down, four bytes per pixel in R, G, B, A, taken from the BGRA source:
            // (17, 300) reads 61, 44, 17, 255.
            const u8* px = capture.pixels.data() + (p[1] * c.width + p[0]) * 4;
            EXPECT_EQ(px[0], u8(p[0] + p[1])) << p[0] << "," << p[1];
            EXPECT_EQ(px[1], u8(p[1])) << p[0] << "," << p[1];
            EXPECT_EQ(px[2], u8(p[0])) << p[0] << "," << p[1];
            EXPECT_EQ(px[3], 0xFF) << p[0] << "," << p[1];
        }
        // Captured once per frame; the next present frees it.
        graphics->saveTexture();
        // The second saveTexture in the same frame made no new copy.
        EXPECT_EQ(callsOf(RecordingGraphicsDevice::CallKind::CopyBackBuffer), 1u);
        frame([] {});
        graphics->saveTexture();
        // After the next frame, a new copy is made.
        EXPECT_EQ(callsOf(RecordingGraphicsDevice::CallKind::CopyBackBuffer), 2u);
    }
}

TEST_F(SpriteBatchTest, CaptureFailures) {
    struct Case {
        const char* name;
        bool failCopy;
        Host::DeviceFormat format;
        u32 bytesPerPixel;
        const char* message;
    };
    // The message saveTexture gives for each failure: a refused copy, a 16-bit R5G6B5 buffer, or
    // any other format.
    const Case cases[] = {
        {"the copy fails", true, Host::DeviceFormat::X8R8G8B8, 4, "Can't create surface for texture saving"},
        {"16-bit back buffer", false, Host::DeviceFormat::R5G6B5, 2, "Texture format conversion is not implemented"},
        {"another format", false, Host::DeviceFormat::A4R4G4B4, 2, "Bad pixel format."},
        {"unknown format", false, Host::DeviceFormat::Unknown, 4, "Bad pixel format."},
    };
    start();
    // Log lines are dropped while the failures are provoked.
    testsupport::ScopedLogHook quiet(&testsupport::dropLine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->setBackBufferCopy(patternedCopy(800, 600, c.format, c.bytesPerPixel));
        // Set in every case, so the false cases clear the failure armed by the first one.
        device->failBackBufferCopy(c.failCopy);
        frame([] {});
        EXPECT_EQ(testsupport::messageOf([&] { graphics->saveTexture(); }), c.message);
        // Nothing half made is kept: the next call tries again.
        EXPECT_EQ(testsupport::messageOf([&] { graphics->saveTexture(); }), c.message);
    }
}

// ---- frames that would show the picture on screen ----

// With unchanged frames skipped, a frame is drawn and shown only when it would show something
// other than what the window shows; a frame drawn without being shown changes nothing on screen.
TEST_F(SpriteBatchTest, AFrameLikeTheOneOnScreenIsNeitherDrawnNorShown) {
    set("Debug", "enable_debug_features", "1");
    set("Debug", "draw_debug_graphics", "1");
    const sMatrix3 at(sVector2(400, 300));
    const sMatrix3 nudged(sVector2(401, 300));
    const sMatrix3 corner(sVector2(100, 100));
    // Each case runs once with skipping off, where every frame is drawn, and once with it on.
    for (bool skipping : {false, true}) {
        textures.clear();
        datas.clear();
        // Each pass starts over with a new service and device.
        startOver();
        start();
        graphics->setSkipUnchangedFrames(skipping);
        const cTexture* ta = texture(textureData());
        const cTexture* tb = texture(textureData());  // the same size
        auto shown = [&] {
            sprite(ta, 0, 0, 32, 32, at);
            sprite(ta, 0, 0, 32, 32, corner);
        };
        struct sCase {
            const char* what;
            std::function<void()> between;  // after the frame shown, before the next
            std::function<void()> draws;    // the next frame's
            bool drawn;
        };
        // A frame is skipped only when it repeats the shown sprites, or when the only frame in
        // between was never shown. Drawing is forced by a change of place, alpha, flag or texture,
        // by fewer sprites, an empty frame, a texture made meanwhile, invalidateFrame,
        // requestReset or debug lines.
        const std::vector<sCase> cases = {
            {"the same sprites", [] {}, shown, false},
            {"a sprite a pixel further", [] {},
             [&] {
                 sprite(ta, 0, 0, 32, 32, nudged);
                 sprite(ta, 0, 0, 32, 32, corner);
             },
             true},
            {"a sprite fainter", [] {},
             [&] {
                 sprite(ta, 0, 0, 32, 32, at);
                 sprite(ta, 0, 0, 32, 32, corner, 0, 0, 0, 0.5f);
             },
             true},
            {"a sprite additive", [] {},
             [&] {
                 sprite(ta, 0, 0, 32, 32, at);
                 sprite(ta, 0, 0, 32, 32, corner, DF_ADDITIVE);
             },
             true},
            {"a sprite from another texture at the same place", [] {},
             [&] {
                 sprite(ta, 0, 0, 32, 32, at);
                 sprite(tb, 0, 0, 32, 32, corner);
             },
             true},
            {"a sprite less", [] {}, [&] { sprite(ta, 0, 0, 32, 32, at); }, true},
            {"nothing at all", [] {}, [] {}, true},
            {"a texture made meanwhile",
             [] {
                 sPoint image, size;
                 // Making a texture between frames is enough for the next frame to be drawn.
                 cTextureCreator::getInstance()->createTexture(LMH::String("none.png"), image, size);
             },
             shown, true},
            {"the window uncovered", [&] { graphics->invalidateFrame(); }, shown, true},
            {"a reset", [&] { graphics->requestReset(); }, shown, true},
            {"debug lines", [] {},
             [&] {
                 shown();
                 graphics->addDebugLine(sVector2(0, 0), sVector2(10, 10), 0xFFFFFFFFu);
             },
             true},
            {"a frame drawn but not shown in between",
             [&] {
                 draw([&] { sprite(tb, 0, 0, 32, 32, nudged); });
                 // Drawn but not presented: the window still shows the reference frame, so the
                 // same sprites afterwards are skipped.
                 graphics->setSkipPresent();
                 graphics->present();
             },
             shown, false},
        };
        for (const sCase& c : cases) {
            SCOPED_TRACE(std::string(skipping ? "skipping: " : "drawing all: ") + c.what);
            // The reference frame is shown first, so each case compares against it.
            frame(shown);
            c.between();
            device->clearRecords();
            const u32 presents = device->presentCount();
            frame(c.draws);
            // A frame counts as drawn when it recorded a clear.
            const bool drawn = !device->clears().empty();
            // With skipping off, every frame is drawn.
            EXPECT_EQ(drawn, c.drawn || !skipping);
            // Exactly one present per drawn frame, and none for a skipped one.
            EXPECT_EQ(device->presentCount() - presents, drawn ? 1u : 0u);
        }
        textures.clear();
        datas.clear();
    }
}

// With a device that keeps its frame, a frame that moves, turns or fades some sprites of the shown
// one is drawn again only over the area those sprites covered and cover now; every other change,
// and a window uncovered or reset, draws it whole.
TEST_F(SpriteBatchTest, AKeptFrameIsDrawnAgainOnlyWhereItsSpritesChanged) {
    const sMatrix3 middle(sVector2(400, 300));
    const sMatrix3 at(sVector2(200, 150));
    const sMatrix3 nudged(sVector2(203, 150));
    sMatrix3 turn;
    turn.rotate(0.6f);
    const sMatrix3 turned = turn * sMatrix3(sVector2(200, 150));
    for (bool kept : {false, true}) {
        textures.clear();
        datas.clear();
        startOver();
        start();
        // Whether the recording device claims to keep the shown frame between presents.
        device->supportKeptFrame(kept);
        graphics->setSkipUnchangedFrames(true);
        ASSERT_EQ(device->isKeepingFrames(), kept);
        // An 800 x 600 image over the whole logical screen.
        const cTexture* back = texture(textureData(), sPoint(800, 600), sVector2(), sVector2(800, 600));
        const cTexture* ta = texture(textureData());
        const cTexture* tb = texture(textureData());
        auto scene = [&](const sMatrix3& where, f32 alpha) {
            sprite(back, 0, 0, 800, 600, middle);
            sprite(ta, 0, 0, 32, 32, where, 0, 0, 0, alpha);
            sprite(tb, 0, 0, 32, 32, middle);
        };
        auto shown = [&] { scene(at, 1.0f); };
        // The 32 x 32 sprite at (200, 150): pixels 184..215 x 134..165; turned, within 23 of
        // its centre.
        const Host::ClearRect still{184, 134, 216, 166};
        // Moved three pixels: the old 184..216 and the new 187..219 taken together.
        const Host::ClearRect moved{184, 134, 219, 166};
        // Turned, a corner lies at most 16 * sqrt 2 (about 22.6) from the centre, giving 177..223
        // x 127..173.
        const Host::ClearRect turning{177, 127, 223, 173};
        struct sCase {
            const char* what;
            std::function<void()> between;  // after the frame shown, before the next
            std::function<void()> draws;    // the next frame's
            bool partial;
            Host::ClearRect covered;  // when partial: the area that must be drawn
        };
        // Moving, turning or fading the one sprite redraws part of the frame. Removing a sprite,
        // adding one from another texture, invalidateFrame, requestReset or an unshown frame in
        // between redraws it whole.
        const std::vector<sCase> cases = {
            {"a sprite three pixels further", [] {}, [&] { scene(nudged, 1.0f); }, true, moved},
            {"a sprite turned", [] {}, [&] { scene(turned, 1.0f); }, true, turning},
            {"a sprite fainter", [] {}, [&] { scene(at, 0.5f); }, true, still},
            {"a sprite less", [] {},
             [&] {
                 sprite(back, 0, 0, 800, 600, middle);
                 sprite(tb, 0, 0, 32, 32, middle);
             },
             false, {}},
            {"a sprite from another texture", [] {},
             [&] {
                 sprite(back, 0, 0, 800, 600, middle);
                 sprite(tb, 0, 0, 32, 32, nudged);
                 sprite(tb, 0, 0, 32, 32, middle);
             },
             false, {}},
            {"the window uncovered", [&] { graphics->invalidateFrame(); }, [&] { scene(nudged, 1.0f); }, false, {}},
            {"a reset", [&] { graphics->requestReset(); }, [&] { scene(nudged, 1.0f); }, false, {}},
            {"a frame drawn but not shown in between",
             [&] {
                 draw([&] { scene(turned, 1.0f); });
                 graphics->setSkipPresent();
                 graphics->present();
             },
             [&] { scene(nudged, 1.0f); }, false, {}},
        };
        for (const sCase& c : cases) {
            SCOPED_TRACE(std::string(kept ? "kept: " : "not kept: ") + c.what);
            frame(shown);
            c.between();
            device->clearRecords();
            frame(c.draws);
            // Exactly one clear per frame, scissored to the redrawn area when the redraw is
            // partial.
            ASSERT_EQ(device->clears().size(), 1u);
            ASSERT_FALSE(indexedDraws().empty());
            const RecordingGraphicsDevice::ClearRecord& clear = device->clears()[0];
            // Without a kept frame, even the partial cases are drawn whole.
            const bool partial = c.partial && kept;
            EXPECT_EQ(clear.scissored, partial);
            for (const RecordingGraphicsDevice::DrawRecord& d : indexedDraws()) {
                // Every draw uses the same scissor as the clear.
                EXPECT_EQ(d.state.scissored, clear.scissored);
                EXPECT_EQ(d.state.scissor.x1, clear.scissor.x1);
                EXPECT_EQ(d.state.scissor.y2, clear.scissor.y2);
            }
            // Only what was drawn again goes to the window.
            EXPECT_EQ(device->presentedArea(), partial);
            if (!partial) continue;
            // The sprite's area, old and new, and at most two pixels more on each side.
            const Host::ClearRect& r = clear.scissor;
            // The presented area equals the scissor.
            EXPECT_EQ(device->lastPresentArea().x1, r.x1);
            EXPECT_EQ(device->lastPresentArea().y1, r.y1);
            EXPECT_EQ(device->lastPresentArea().x2, r.x2);
            EXPECT_EQ(device->lastPresentArea().y2, r.y2);
            // The scissor contains the whole covered area.
            EXPECT_LE(r.x1, c.covered.x1);
            EXPECT_LE(r.y1, c.covered.y1);
            EXPECT_GE(r.x2, c.covered.x2);
            EXPECT_GE(r.y2, c.covered.y2);
            // It exceeds the covered area by at most two pixels on each side.
            EXPECT_GE(r.x1, c.covered.x1 - 2);
            EXPECT_GE(r.y1, c.covered.y1 - 2);
            EXPECT_LE(r.x2, c.covered.x2 + 2);
            EXPECT_LE(r.y2, c.covered.y2 + 2);
        }
        textures.clear();
        datas.clear();
    }
}

// ---- through OpenGL ----

// The batch on the real OpenGL device in a 64 x 48 window, read back with the frame capture.
// Under X11 when there is a display, else SDL's offscreen driver; skipped when neither can give
// an OpenGL 3.3 core context. Each swap leaves garbage in the back buffer, as a flipping driver
// may, where Xvfb would keep the frame.
class SpriteBatchOpenGL : public ::testing::Test {
protected:
    void SetUp() override {
        keepGraphicsLibrariesLoaded();
        // Asks the device to spoil the back buffer after each swap, so a leftover frame can't make
        // a comparison pass.
        setenv("PV_TEST_SPOIL_BACK_BUFFER", "1", 1);
        const char* display = std::getenv("DISPLAY");
        // Without an X display, SDL's offscreen driver is chosen; m_driverSet records that
        // TearDown must unset it.
        if (!display || !*display) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            m_driverSet = true;
        }
        // Window and logical size are both 64 x 48, as the first test checks.
        settings.values[{"Graphics", "width"}] = "64";
        settings.values[{"Graphics", "height"}] = "48";
        std::string error;
        // Event setup must succeed; missing video, window or OpenGL only skip the test.
        ASSERT_TRUE(Host::initEvents(error)) << error;
        if (!Host::initVideo(error)) GTEST_SKIP() << "no video: " << error;
        if (!window.create("sprite batch test", 64, 48, error)) GTEST_SKIP() << "no window: " << error;
        // messageOf collects the message of a failed construction; graphics then stays null, which
        // leads to the skip.
        const std::string message = testsupport::messageOf([&] {
            graphics = std::make_unique<cGraphics>(
                [this](std::string& why) { return Host::createGlGraphicsDevice(window.native(), why); });
        });
        if (!graphics) GTEST_SKIP() << "no OpenGL graphics: " << message;
        window.show();
    }

    void TearDown() override {
        // Texture, data and service go before the window they draw into, and SDL is shut down
        // last.
        texture.reset();
        data.reset();
        graphics.reset();
        window.destroy();
        Host::quitSdl();
        if (m_driverSet) unsetenv("SDL_VIDEODRIVER");
    }

    // What the window shows, read back from the X server; on SDL's offscreen driver, which shows
    // nothing, the frame the device keeps.
    std::vector<u8> shownPixels() {
        // Prefers the X server's view of the window, three RGB bytes per pixel. Without an X
        // server the error must be exactly "no X window", and the device's kept back buffer is
        // returned instead, in its own layout.
        gameprogram::cCapture capture;
        std::string error;
        if (!captureShownWindow(window.native(), sPoint(64, 48), capture, error)) {
            EXPECT_EQ(error, "no X window");
            Host::BackBufferCopy copy;
            EXPECT_TRUE(graphics->getDevice()->copyBackBuffer(copy));
            return copy.bits;
        }
        std::vector<u8> rgb;
        for (int y = 0; y < capture.getHeight(); ++y)
            for (int x = 0; x < capture.getWidth(); ++x) {
                const gameprogram::sRgb p = capture.pixel(x, y);
                rgb.insert(rgb.end(), {u8(p.r), u8(p.g), u8(p.b)});
            }
        return rgb;
    }

    // Drops log lines for the fixture's whole life, including during SetUp.
    testsupport::ScopedLogHook quiet{&testsupport::dropLine};
    graphicsfixture::cTableSettings settings;
    Host::Window window;
    std::unique_ptr<cGraphics> graphics;
    std::unique_ptr<graphicsfixture::cCodeTextureData> data;
    std::unique_ptr<cTexture> texture;

private:
    testsupport::SavedVariable m_spoil{"PV_TEST_SPOIL_BACK_BUFFER"};
    bool m_driverSet = false;
};

TEST_F(SpriteBatchOpenGL, AnAdditiveSpriteAddsToTheSameSpriteBelowIt) {
    ASSERT_EQ(graphics->getWidth(), 64u);
    ASSERT_EQ(graphics->getBackBufferWidth(), 64u);
    // A 4 x 4 texture with a colour of its own per texel, each channel at most 100.
    data = std::make_unique<graphicsfixture::cCodeTextureData>(*graphics->getDevice(), 4, 4);
    ASSERT_NE(data->getDeviceTexture(), nullptr);
    // Texel (x, y) is R 10 + 30x, G 10 + 30y, B 100, opaque. Doubled, no channel exceeds 200, so
    // the sum is never clipped at 255.
    auto texel = [](int x, int y) { return std::vector<u8>{u8(10 + 30 * x), u8(10 + 30 * y), u8(100), 255}; };
    std::int32_t pitch = 0;
    u8* bits = data->getDeviceTexture()->lock(pitch);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const std::vector<u8> c = texel(x, y);
            u8* p = bits + y * pitch + x * 4;  // B, G, R, A
            p[0] = c[2];
            p[1] = c[1];
            p[2] = c[0];
            p[3] = c[3];
        }
    data->getDeviceTexture()->unlock();
    texture = std::make_unique<cTexture>(LMH::String("t"), data.get(), sPoint(4, 4), sVector2(), sVector2(4, 4),
                                         sVector2(), sVector2(4, 4), false);

    const sMatrix3 plain(sVector2(10, 20));   // covers pixels 8..11 x 18..21
    const sMatrix3 doubled(sVector2(30, 20));  // 28..31 x 18..21, drawn twice, the second additive
    sSpriteSource source;
    source.texture = texture.get();
    sSpriteGeometry g;
    g.x1 = g.y1 = 4;
    graphics->beginFrame();
    // Unscaled, so the 4 x 4 sprite covers exactly 4 x 4 window pixels, one texel per pixel.
    graphics->requestUnscaledFrame();
    graphics->lockBatch();
    g.transform = &plain;
    graphics->drawSprite(source, g);
    g.transform = &doubled;
    graphics->drawSprite(source, g);
    // The same geometry again, now additive: its pixels should read twice the texel.
    source.flags = DF_ADDITIVE;
    graphics->drawSprite(source, g);
    graphics->unlockBatch();
    graphics->present();

    // Captured after present, as RGBA rows from the top down.
    const sFrameCapture& capture = graphics->saveTexture();
    ASSERT_EQ(capture.width, 64u);
    ASSERT_EQ(capture.height, 48u);
    auto pixel = [&](int x, int y) {
        const u8* p = capture.pixels.data() + (y * 64 + x) * 4;
        return std::vector<u8>{p[0], p[1], p[2]};
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            std::vector<u8> c = texel(x, y);
            c.pop_back();
            EXPECT_EQ(pixel(8 + x, 18 + y), c) << "texel " << x << "," << y;
            // Each channel doubled; texel (3, 3), at 100, 100, 100, becomes 200, 200, 200.
            for (u8& channel : c) channel = u8(channel * 2);
            EXPECT_EQ(pixel(28 + x, 18 + y), c) << "added texel " << x << "," << y;
        }
    const std::vector<u8> black{0, 0, 0};
    // One pixel beyond each edge of the plain sprite, and two corners of the window, stay black.
    for (const auto& p : std::vector<std::pair<int, int>>{{7, 18}, {12, 18}, {8, 17}, {8, 22}, {0, 0}, {63, 47}})
        EXPECT_EQ(pixel(p.first, p.second), black) << p.first << "," << p.second;
}

// A frame drawn only where its sprites changed shows in the window the very pixels of the same
// frame drawn whole: a picture turning and fading over blended, filtered and added sprites, frame
// after frame.
TEST_F(SpriteBatchOpenGL, AFrameDrawnOnlyWhereItChangedShowsWhatTheWholeFrameShows) {
    data = std::make_unique<graphicsfixture::cCodeTextureData>(*graphics->getDevice(), 4, 4);
    ASSERT_NE(data->getDeviceTexture(), nullptr);
    std::int32_t pitch = 0;
    u8* bits = data->getDeviceTexture()->lock(pitch);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            u8* p = bits + y * pitch + x * 4;  // B, G, R, A
            p[0] = u8(40 + 50 * x);
            p[1] = u8(200 - 45 * y);
            p[2] = u8(30 + 20 * (x + y));
            // Alpha cycles 255, 215, 175 with (x + y) % 3, so blending has see-through texels to
            // mix.
            p[3] = u8(255 - 40 * ((x + y) % 3));
        }
    data->getDeviceTexture()->unlock();
    texture = std::make_unique<cTexture>(LMH::String("t"), data.get(), sPoint(4, 4), sVector2(), sVector2(4, 4),
                                         sVector2(), sVector2(4, 4), false);
    graphics->setSkipUnchangedFrames(true);
    // Partial redraws need a device that keeps the shown frame; without one there is nothing to
    // compare.
    if (!graphics->isKeepingFrames()) GTEST_SKIP() << "the device keeps no frame";

    // Draws the scene at the given step, presents it and returns what the window then shows.
    auto frameOf = [&](int step) {
        graphics->beginFrame();
        graphics->lockBatch();
        sSpriteSource source;
        source.texture = texture.get();
        sSpriteGeometry g;
        g.x1 = g.y1 = 4;
        auto put = [&](const sMatrix3& m, u32 flags, f32 alpha) {
            source.flags = flags;
            g.transform = &m;
            g.a = alpha;
            graphics->drawSprite(source, g);
        };
        sMatrix3 backdrop;
        backdrop.scale(16.0f, 12.0f);
        // The 4 x 4 image scaled 16 x 12 at (32, 24) covers the whole 64 x 48 window.
        put(backdrop * sMatrix3(sVector2(32, 24)), 0, 1.0f);
        sMatrix3 page;
        page.scale(5.0f, 5.0f);
        // Scaled 5 times at a fractional place, filtered and at 0.8 alpha, so its edges blend with
        // the backdrop.
        put(page * sMatrix3(sVector2(20.3f, 21.6f)), DF_USE_FILTERING, 0.8f);
        // The turning one, over the page and under a light added to it.
        sMatrix3 sun;
        sun.scale(3.5f, 3.5f);
        sun.rotate(0.37f * static_cast<f32>(step));
        // Turns 0.37 per step, and its alpha steps through 0.6 to 0.76 over five steps, so each
        // step changes it.
        put(sun * sMatrix3(sVector2(26.5f, 24.2f)), DF_USE_FILTERING, 0.6f + 0.04f * static_cast<f32>(step % 5));
        sMatrix3 light;
        light.scale(2.0f, 2.0f);
        // An additive light over the turning sprite, then a plain one elsewhere.
        put(light * sMatrix3(sVector2(30.0f, 22.0f)), DF_ADDITIVE, 0.5f);
        put(light * sMatrix3(sVector2(50.0f, 30.0f)), 0, 1.0f);
        graphics->unlockBatch();
        graphics->present();
        return shownPixels();
    };

    std::vector<u8> last = frameOf(0);
    for (int step = 1; step <= 12; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const std::vector<u8> drawnWhereChanged = frameOf(step);
        // Turning changes the picture at every step, so this frame was drawn at least in part.
        ASSERT_NE(drawnWhereChanged, last) << "the picture turns";
        // The window uncovered: drawn whole.
        graphics->invalidateFrame();
        const std::vector<u8> drawnWhole = frameOf(step);
        ASSERT_EQ(drawnWhereChanged.size(), drawnWhole.size());
        // The partly drawn frame must match the whole one byte for byte.
        EXPECT_TRUE(drawnWhereChanged == drawnWhole);
        last = drawnWhole;
    }
    // After a reset the kept frame is made again and drawn whole.
    graphics->requestReset();
    // After requestReset, the same step 12 frame is drawn whole and must show the same pixels.
    EXPECT_TRUE(frameOf(12) == last);
}
