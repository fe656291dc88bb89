// The sprite batch of cGraphics: quads go into one dynamic vertex buffer per frame and are drawn
// in runs that share a texture, addressing and draw flags; plus the debug lines and points and
// the frame capture.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/Color.h"
#include "core/Exception.h"
#include "core/LogHook.h"
#include "core/Matrix3.h"
#include "platform/Graphics.h"
#include "platform/Texture.h"
#include "platform/TextureFormat.h"

namespace {

// 16-bit indices reach 4 * 16384 - 1 = 65535 at most.
const u32 kMaxSprites = 16384;
// Keeps a texture coordinate off the texel edge.
const f32 kUVBias = 0.0001f;
// The bounding box starts from these, so a quad whose corners are all beyond them (or NaN)
// never overlaps the screen.
const f32 kBoxStart = 100500.0f;

// Stands in for the transform of any sprite, instance or array element whose transform pointer is
// null.
const sMatrix3 kIdentity;

// Transforms the four local corners (row vectors) and tells whether their bounding box
// overlaps the area (x0, y0, x1, y1) with positive area.
inline bool transformAndCull(sVector2 corners[4], const sMatrix3& m, const f32* area) {
    // Example: with corners at x = 10 and 30 the box runs from 10 to 30, and for an area from 0 to
    // 800 the test below gives min(30, 800) = 30 > max(10, 0) = 10, so the quad is kept.
    f32 minX = kBoxStart, minY = kBoxStart, maxX = -kBoxStart, maxY = -kBoxStart;
    for (int i = 0; i < 4; ++i) {
        corners[i].transform(m);
        // Selects rather than branches (random sprites mispredict); a NaN keeps the old bound.
        const f32 x = corners[i].x, y = corners[i].y;
        minX = x < minX ? x : minX;
        maxX = x > maxX ? x : maxX;
        minY = y < minY ? y : minY;
        maxY = y > maxY ? y : maxY;
    }
    // The area is read as x0, y0, x1, y1. Because the test is strict, a box that only touches an
    // edge of the area (maxX == area[0]) counts as outside.
    return std::min(maxX, area[2]) > std::max(minX, area[0]) && std::min(maxY, area[3]) > std::max(minY, area[1]);
}

// Corners of a w x h quad centred on the local origin, in vertex order: top-left, top-right,
// bottom-left, bottom-right.
inline void centredCorners(sVector2 corners[4], f32 w, f32 h) {
    // Putting the quad's middle at the local origin makes the transform act about that middle.
    // Example: w = 64 and h = 32 give corners from (-32, -16) to (32, 16).
    const f32 hw = w * 0.5f, hh = h * 0.5f;
    corners[0] = sVector2(-hw, -hh);
    corners[1] = sVector2(hw, -hh);
    corners[2] = sVector2(-hw, hh);
    corners[3] = sVector2(hw, hh);
}

// Divides the texel rectangle by the texture size and adds the bias, in the same corner order as
// centredCorners. Example: x0 = 32, x1 = 64 and tw = 128 give uL = 0.2501 and uR = 0.5001.
inline void plainUVs(f32 uv[8], f32 x0, f32 y0, f32 x1, f32 y1, f32 tw, f32 th) {
    const f32 uL = x0 / tw + kUVBias, uR = x1 / tw + kUVBias;
    const f32 vT = y0 / th + kUVBias, vB = y1 / th + kUVBias;
    uv[0] = uL; uv[1] = vT;
    uv[2] = uR; uv[3] = vT;
    uv[4] = uL; uv[5] = vB;
    uv[6] = uR; uv[7] = vB;
}

// An atlas entry stored turned by a quarter turn: the entry's x runs down the atlas and its y
// runs leftwards from the entry's right edge.
inline void rotatedUVs(f32 uv[8], f32 x0, f32 y0, f32 x1, f32 y1, f32 tw, f32 th, const cTexture& texture) {
    // The u coordinate comes from y and the v coordinate from x. Example: with ox = 100, oy = 50
    // and sh = 20, the corner (100, 50) maps to u = 120 / tw and v = 50 / th, and the corner (100,
    // 70) maps to u = 100 / tw.
    const f32 ox = texture.getOrigin().x, oy = texture.getOrigin().y;
    const f32 sh = texture.getAtlasSize().y;
    const f32 xs[4] = {x0, x1, x0, x1};
    const f32 ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        uv[2 * i] = (ox + sh - (ys[i] - oy)) / tw + kUVBias;
        uv[2 * i + 1] = ((xs[i] - ox) + oy) / th + kUVBias;
    }
}

// Overlay is tested first, so it wins over additive. Together with destinationBlend the pairs are:
// normal SrcAlpha / InvSrcAlpha, additive SrcAlpha / One, overlay DestColor / SrcAlpha.
Host::Blend sourceBlend(u32 flags) {
    if (flags & DF_OVERLAY) return Host::Blend::DestColor;
    return Host::Blend::SrcAlpha;
}

Host::Blend destinationBlend(u32 flags) {
    if (flags & DF_OVERLAY) return Host::Blend::SrcAlpha;
    if (flags & DF_ADDITIVE) return Host::Blend::One;
    return Host::Blend::InvSrcAlpha;
}

// An opaque texture at full alpha over the usual blend gives its own colours: it is drawn without
// the blend and the alpha test, which cost a software renderer most of its fill.
u32 batchFlags(const sSpriteSource& source, const iTextureData* key, f32 alpha) {
    // The flag is part of the batch key, so these sprites split away from blended sprites of the
    // same texture. A null key keeps the flags as they are.
    if (alpha >= 1.0f && key && key->isOpaque() && !(source.flags & (DF_OVERLAY | DF_ADDITIVE)))
        return source.flags | DF_IGNORE_ALPHA;
    return source.flags;
}

// Mode 0 wraps and any other value clamps. drawSprite takes its clamped path only when both axes
// are nonzero.
Host::Address toAddress(u32 mode) { return mode == 0 ? Host::Address::Wrap : Host::Address::Clamp; }

}  // namespace

// The count is held to 1..16384, so 0 gives one sprite and 20000 gives 16384. The index pattern is
// written once here, because each quad's six indices always point at its own four vertices.
bool cGraphics::createBuffers() {
    const u32 sprites = std::min(std::max(m_spriteCapacity, 1u), kMaxSprites);
    m_vertexBuffer = m_device->createVertexBuffer(sprites * 4);
    m_indexBuffer = m_device->createIndexBuffer(sprites * 6);
    // A failed creation or lock releases both buffers, so no buffer is kept alone and both
    // capacities stay zero.
    u16* indices = m_indexBuffer ? m_indexBuffer->lock() : nullptr;
    if (!m_vertexBuffer || !indices) {
        releaseBuffers();
        return false;
    }
    for (u32 i = 0; i < sprites; ++i) {
        const u16 b = static_cast<u16>(4 * i);
        u16* quad = indices + 6 * i;
        // The triangles (b, b+2, b+1) and (b+1, b+2, b+3) cut the quad along its top-right to
        // bottom-left diagonal, which fits the order TL, TR, BL, BR. For i = 1 the indices are 4,
        // 6, 5, 5, 6, 7.
        quad[0] = b;
        quad[1] = static_cast<u16>(b + 2);
        quad[2] = static_cast<u16>(b + 1);
        quad[3] = static_cast<u16>(b + 1);
        quad[4] = static_cast<u16>(b + 2);
        quad[5] = static_cast<u16>(b + 3);
    }
    m_indexBuffer->unlock();
    // The capacities are set only once creation has succeeded, and hasRoomForQuad checks against
    // m_vertexCapacity.
    m_vertexCapacity = sprites * 4;
    m_indexCapacity = sprites * 6;
    return true;
}

void cGraphics::releaseBuffers() {
    m_lockedVertices = nullptr;
    m_vertexBuffer.reset();
    m_indexBuffer.reset();
    // Zero capacity makes hasRoomForQuad refuse every quad until createBuffers succeeds again.
    m_vertexCapacity = 0;
    m_indexCapacity = 0;
}

void cGraphics::lockBatch() {
    // Locks only from state 0 with a ready device, a begun frame and a buffer. If the lock fails,
    // m_batchState stays 0 and every draw call of the frame returns at once.
    if (!m_deviceReady || !m_frameBegun || m_batchState != 0 || !m_vertexBuffer) return;
    m_batches.clear();
    m_lockedVertices = m_vertexBuffer->lock();
    if (!m_lockedVertices) return;
    // The lock discarded whatever an earlier lock of this frame wrote.
    m_currentBatch = sBatch();
    // With m_indexCount at zero, the first quad's switchBatch always opens a fresh batch.
    m_vertexCount = 0;
    m_indexCount = 0;
    // A run of full frames says so once; a frame that fitted starts the next run.
    if (!m_frameOverflowed) m_overflowLogged = 0;
    m_frameOverflowed = 0;
    // State 1 is what every draw call requires and what unlockBatch expects.
    m_batchState = 1;
}

void cGraphics::unlockBatch() {
    if (!m_frameBegun || m_batchState != 1) return;
    if (m_skipUnchanged) {
        // Read back before the unlock hands the vertices over.
        const bool same = m_shownValid && m_shownVertices.size() == m_vertexCount &&
                          (m_vertexCount == 0 || std::memcmp(m_shownVertices.data(), m_lockedVertices,
                                                             m_vertexCount * sizeof(Host::SpriteVertex)) == 0);
        // An equal frame is marked FRAME_VERTICES_AS_SHOWN and keeps no copy. Any other frame
        // copies its vertices into m_frameVertices. Two empty frames compare equal whenever
        // m_shownValid is set.
        if (same) {
            m_frameVertices.clear();
            m_frameVerticesState = FRAME_VERTICES_AS_SHOWN;
        } else {
            m_frameVertices.assign(m_lockedVertices, m_lockedVertices + m_vertexCount);
            m_frameVerticesState = FRAME_VERTICES_NEW;
        }
    }
    // Passes on the number of vertices written this frame.
    m_vertexBuffer->unlock(m_vertexCount);
    m_lockedVertices = nullptr;
    // The open batch is pushed here, because switchBatch pushes a batch only when the next one
    // starts. An empty batch is dropped.
    if (m_currentBatch.triangleCount != 0) m_batches.push_back(m_currentBatch);
    m_currentBatch = sBatch();
    m_batchState = 0;
}

bool cGraphics::hasRoomForQuad() {
    // Example: at the 65536-vertex limit, a count of 65532 still fits one quad and 65536 does not.
    if (m_vertexCount + 4 <= m_vertexCapacity) return true;
    m_frameOverflowed = 1;
    if (!m_overflowLogged) {
        m_overflowLogged = 1;
        // 128 bytes hold the message with any u32 count.
        char line[128];
        std::snprintf(line, sizeof(line), "  sprite batch is full (%u sprites): further sprites of this frame are dropped",
                      static_cast<unsigned>(m_vertexCapacity / 4));
        Debug::logLine("game", LEVEL_WARNING, LMH::String(line));
    }
    return false;
}

inline void cGraphics::switchBatch(iTextureData* key, const sSpriteSource& source, u32 flags) {
    // A batch grows only while texture data, flags and both address modes all match. A change of
    // addressU alone starts a new batch on the same texture. The m_indexCount test forces a new
    // batch for the first quad of the frame.
    if (m_indexCount != 0 && key == m_currentBatch.textureData && flags == m_currentBatch.flags &&
        source.addressU == m_currentBatch.addressU && source.addressV == m_currentBatch.addressV)
        return;
    // An empty batch would cost a draw call for nothing.
    if (m_currentBatch.triangleCount != 0) m_batches.push_back(m_currentBatch);
    m_currentBatch.textureData = key;
    m_currentBatch.addressU = source.addressU;
    m_currentBatch.addressV = source.addressV;
    m_currentBatch.flags = flags;
    m_currentBatch.triangleCount = 0;
    m_currentBatch.firstIndex = m_indexCount;
    // Each quad uses 4 vertices and 6 indices, so firstIndex is always 1.5 times firstVertex.
    m_currentBatch.firstVertex = m_vertexCount;
    m_currentBatch.vertexCount = 0;
    // A null key or a zero size leaves the divisor at 1, so UVs stay in texel units and nothing
    // divides by zero.
    m_batchTextureWidth = 1.0f;
    m_batchTextureHeight = 1.0f;
    if (key) {
        const sPoint& size = key->getTextureSize();
        if (size.x > 0) m_batchTextureWidth = static_cast<f32>(size.x);
        if (size.y > 0) m_batchTextureHeight = static_cast<f32>(size.y);
    }
}

inline void cGraphics::writeQuad(const sVector2 corners[4], const f32 uv[8], u32 color) {
    Host::SpriteVertex* v = m_lockedVertices + m_vertexCount;
    // Every corner is moved by the same m_halfPixelLogical on both x and y.
    const f32 half = m_halfPixelLogical;
    for (int i = 0; i < 4; ++i) {
        v[i].x = corners[i].x - half;
        v[i].y = corners[i].y - half;
        v[i].z = 0.0f;
        v[i].color = color;
        v[i].u = uv[2 * i];
        v[i].v = uv[2 * i + 1];
    }
    // Only counts change here: the index buffer already holds the pattern, so the indices are
    // counted, not written.
    m_currentBatch.triangleCount += 2;
    m_currentBatch.vertexCount += 4;
    m_vertexCount += 4;
    m_indexCount += 6;
}

void cGraphics::drawSprite(const sSpriteSource& source, const sSpriteGeometry& geometry) {
    // A sprite with zero alpha is skipped before any work, as is one with both sides zero. A
    // sprite with only one zero side goes on.
    if (m_batchState != 1 || !source.texture || geometry.a == 0.0f) return;
    f32 x0 = geometry.x0, y0 = geometry.y0, x1 = geometry.x1, y1 = geometry.y1;
    if (x1 - x0 == 0.0f && y1 - y0 == 0.0f) return;
    const cTexture& texture = *source.texture;

    sVector2 corners[4];
    // Example: origin (100, 50), size (40, 40), zero shift, x0 = 90 and x1 = 130. Then cx0 = 100,
    // cx1 = 130 and centreX = 110, so the corners run from -10 to 20 and the kept part stays where
    // it was on the screen.
    if (source.addressU != 0 && source.addressV != 0) {
        // Clamped: the rectangle is placed in the atlas and cut to the entry's area, and the
        // part left keeps its place on the screen.
        const sVector2& shift = texture.getLogicalOrigin();
        x0 += shift.x;
        x1 += shift.x;
        y0 += shift.y;
        y1 += shift.y;
        const sVector2& origin = texture.getOrigin();
        const sVector2& size = texture.getAtlasSize();
        const f32 cx0 = std::max(x0, origin.x), cx1 = std::min(x1, origin.x + size.x);
        const f32 cy0 = std::max(y0, origin.y), cy1 = std::min(y1, origin.y + size.y);
        if (!(cx1 > cx0 && cy1 > cy0)) return;
        const f32 centreX = (x0 + x1) * 0.5f, centreY = (y0 + y1) * 0.5f;
        corners[0] = sVector2(cx0 - centreX, cy0 - centreY);
        corners[1] = sVector2(cx1 - centreX, cy0 - centreY);
        corners[2] = sVector2(cx0 - centreX, cy1 - centreY);
        corners[3] = sVector2(cx1 - centreX, cy1 - centreY);
        // The UVs below are taken from the cut rectangle in atlas coordinates.
        x0 = cx0;
        x1 = cx1;
        y0 = cy0;
        y1 = cy1;
    } else {
        // With wrapping on either axis the full rectangle is used, and its UVs may run past the
        // entry.
        centredCorners(corners, x1 - x0, y1 - y0);
    }

    // Culling comes before the room check, so off-screen sprites never count toward the overflow
    // warning.
    if (!transformAndCull(corners, geometry.transform ? *geometry.transform : kIdentity, m_visibleArea)) return;
    if (!hasRoomForQuad()) return;
    // Any nonzero m_drawMode halves alpha, and mode 2 also draws in wireframe in drawBatches.
    const f32 alpha = m_drawMode != 0 ? geometry.a * 0.5f : geometry.a;
    iTextureData* key = texture.getTextureData();
    // The flags see the halved alpha, so in these modes an opaque texture keeps its blend.
    switchBatch(key, source, batchFlags(source, key, alpha));

    const u32 color = packARGB(geometry.r, geometry.g, geometry.b, alpha);
    f32 uv[8];
    if (texture.isRotated())
        rotatedUVs(uv, x0, y0, x1, y1, m_batchTextureWidth, m_batchTextureHeight, texture);
    else
        plainUVs(uv, x0, y0, x1, y1, m_batchTextureWidth, m_batchTextureHeight);
    writeQuad(corners, uv, color);
}

void cGraphics::drawSprites(const sSpriteSource& source, const sSpriteGeometry* sprites, u32 count) {
    if (m_batchState != 1 || !source.texture || !sprites) return;
    // All quads of the array share one texture, so the key is read once.
    iTextureData* key = source.texture->getTextureData();
    // The switch waits for the first quad, so an array that draws nothing leaves the current
    // batch alone.
    for (u32 i = 0; i < count; ++i) {
        const sSpriteGeometry& g = sprites[i];
        if (g.a == 0.0f) continue;
        const f32 w = g.x1 - g.x0, h = g.y1 - g.y0;
        if (w == 0.0f && h == 0.0f) continue;
        sVector2 corners[4];
        centredCorners(corners, w, h);
        if (!transformAndCull(corners, g.transform ? *g.transform : kIdentity, m_visibleArea)) continue;
        // Once the buffer is full the rest of the array is dropped, not just this element.
        if (!hasRoomForQuad()) return;
        switchBatch(key, source, batchFlags(source, key, g.a));
        f32 uv[8];
        // This path applies no clamping and no rotation: UVs come straight from each element's
        // rectangle.
        plainUVs(uv, g.x0, g.y0, g.x1, g.y1, m_batchTextureWidth, m_batchTextureHeight);
        writeQuad(corners, uv, packARGB(g.r, g.g, g.b, g.a));
    }
}

void cGraphics::drawPolygon(const sSpriteSource& source, const sSpriteInstance* instances, u32 count) {
    if (m_batchState != 1 || !source.texture || !instances) return;
    const cTexture& texture = *source.texture;
    iTextureData* key = texture.getTextureData();
    // Every instance is a quad the size of the texture.
    const sPoint& size = texture.getSize();
    const f32 w = static_cast<f32>(size.x), h = static_cast<f32>(size.y);
    bool switched = false;
    f32 uv[8] = {};
    for (u32 i = 0; i < count; ++i) {
        const sSpriteInstance& instance = instances[i];
        if (instance.a == 0.0f) continue;
        sVector2 corners[4];
        centredCorners(corners, w, h);
        if (!transformAndCull(corners, instance.transform ? *instance.transform : kIdentity, m_visibleArea)) continue;
        if (!hasRoomForQuad()) return;
        const f32 alpha = m_drawMode != 0 ? instance.a * 0.5f : instance.a;
        switchBatch(key, source, batchFlags(source, key, alpha));
        // The UVs need the batch texture size, which is known only after the first switchBatch, so
        // they are built once and shared. Example: w = 100 on a 128-wide texture gives uMax =
        // 0.78135.
        if (!switched) {
            switched = true;
            const f32 uMax = w / m_batchTextureWidth + kUVBias, vMax = h / m_batchTextureHeight + kUVBias;
            uv[0] = kUVBias; uv[1] = kUVBias;
            uv[2] = uMax;    uv[3] = kUVBias;
            uv[4] = kUVBias; uv[5] = vMax;
            uv[6] = uMax;    uv[7] = vMax;
        }
        writeQuad(corners, uv, packARGB(instance.r, instance.g, instance.b, alpha));
    }
}

void cGraphics::addDebugPoints(const sVector2& position, u32 color) {
    if (!m_drawDebugGraphics) return;
    // Nothing is kept while debug graphics are off. Points wait for drawDebugGraphics to draw and
    // clear them.
    m_debugPoints.push_back(Host::ColorVertex{position.x, position.y, 0.0f, color});
}

void cGraphics::addDebugLine(const sVector2& from, const sVector2& to, u32 color) {
    if (!m_drawDebugGraphics) return;
    m_debugLines.push_back(Host::ColorVertex{from.x, from.y, 0.0f, color});
    // Each line takes two vertices, which is why drawDebugGraphics passes size / 2 as the count.
    m_debugLines.push_back(Host::ColorVertex{to.x, to.y, 0.0f, color});
}

void cGraphics::drawBatches() {
    Host::GraphicsDevice& device = *m_device;
    if (m_stateBlock) m_stateBlock->apply();
    device.setTransform(Host::TransformKind::World, m_world);
    device.setTransform(Host::TransformKind::View, m_view);
    device.setTransform(Host::TransformKind::Projection,
                        m_unscaledFrame && !m_logicalLarger ? m_pixelProjection : m_logicalProjection);
    device.setDepthEnable(false, false);
    const bool wireframe = m_drawMode == 2;
    device.setFillMode(wireframe ? Host::FillMode::Wireframe : Host::FillMode::Solid);
    device.setTexture(nullptr);
    device.setIndices(m_indexBuffer.get());
    device.setStreamSource(m_vertexBuffer.get());

    // This filter is used unless DF_USE_FILTERING forces linear filtering.
    const Host::Filter scaledFilter = m_scaled ? Host::Filter::Linear : Host::Filter::Point;
    Host::DeviceTexture* bound = nullptr;
    for (const sBatch& batch : m_batches) {
        device.setBlendFunc(sourceBlend(batch.flags), destinationBlend(batch.flags));
        // Blending and the alpha test are both off for DF_IGNORE_ALPHA batches and in wireframe.
        const bool blend = !(batch.flags & DF_IGNORE_ALPHA) && !wireframe;
        device.setAlphaBlendEnable(blend);
        device.setAlphaTestEnable(blend);
        Host::DeviceTexture* texture = batch.textureData ? batch.textureData->getDeviceTexture() : nullptr;
        if (texture)
            device.setFilter((batch.flags & DF_USE_FILTERING) ? Host::Filter::Linear : scaledFilter);
        device.setAddress(toAddress(batch.addressU), toAddress(batch.addressV));
        // `bound` starts at null, matching the setTexture(nullptr) above, so a texture is bound
        // only when it differs from the last one.
        if (texture != bound) {
            device.setTexture(texture);
            bound = texture;
        }
        // Untextured batches disable the colour operation instead of modulating.
        device.setColorOp(texture ? Host::ColorOp::Modulate : Host::ColorOp::Disable);
        device.drawIndexed(batch.firstVertex, batch.vertexCount, batch.firstIndex, batch.triangleCount);
    }
}

void cGraphics::drawDebugGraphics() {
    if (!m_drawDebugGraphics) return;
    Host::GraphicsDevice& device = *m_device;
    // Only the colour operation is restored afterwards; blend, alpha test and stream stay as set
    // here.
    const Host::ColorOp kept = device.getColorOp();
    device.setColorOp(Host::ColorOp::Disable);
    device.setAlphaBlendEnable(false);
    device.setAlphaTestEnable(false);
    device.setDepthEnable(false, false);
    // The colour vertices come from memory arrays, not from the sprite vertex buffer.
    device.setStreamSource(nullptr);
    if (!m_debugLines.empty()) {
        device.drawColorVertices(Host::Primitive::LineList, m_debugLines.data(),
                                 static_cast<u32>(m_debugLines.size() / 2));
        // Clearing after the draw lets each frame collect its own lines.
        m_debugLines.clear();
    }
    if (!m_debugPoints.empty()) {
        device.drawColorVertices(Host::Primitive::PointList, m_debugPoints.data(),
                                 static_cast<u32>(m_debugPoints.size()));
        m_debugPoints.clear();
    }
    device.setColorOp(kept);
}

const sFrameCapture& cGraphics::saveTexture() {
    // The back buffer is read only while the capture is empty. A capture of zero size leaves the
    // pixels empty, so the next call reads again.
    if (m_capture.pixels.empty()) captureFrame();
    return m_capture;
}

void cGraphics::captureFrame() {
    // Resetting first means a throw leaves an empty capture, not the previous one.
    m_capture = sFrameCapture();
    Host::BackBufferCopy copy;
    if (!m_device->copyBackBuffer(copy)) throw Debug::Exception("Can't create surface for texture saving");

    eTextureFormat format;
    // Both 32-bit formats are read as TF_BGRA_8; any format not listed throws.
    switch (copy.format) {
    case Host::DeviceFormat::X8R8G8B8:
    case Host::DeviceFormat::A8R8G8B8:
        format = TF_BGRA_8;
        break;
    case Host::DeviceFormat::R5G6B5:
        format = TF_RGB_565;
        break;
    default:
        throw Debug::Exception("Bad pixel format.");
    }

    // The copy's size is used when the logical size is the larger; otherwise the logical size is
    // used.
    u32 width = m_logicalLarger ? copy.width : m_logical.width;
    u32 height = m_logicalLarger ? copy.height : m_logical.height;
    // Never read past the copy, whatever size it came in.
    width = std::min(width, copy.width);
    height = std::min(height, copy.height);
    const u32 sourceBpp = getBytesPerPixel(format);
    // The last row starts at pitch * (height - 1) and needs width * bpp bytes. Example: pitch
    // 4096, height 600, width 1000 and 4 bytes per pixel need 2457504 bytes. A height of 0 skips
    // the check.
    if (height > 0 && static_cast<u64>(copy.pitch) * (height - 1) + static_cast<u64>(width) * sourceBpp > copy.bits.size())
        throw Debug::Exception("Can't create surface for texture saving");

    const PixelConverter convert = findPixelConverter(format, TF_RGBA_8);
    // Output rows are packed tightly at 4 bytes per pixel; each source row is copied in, then
    // converted in place.
    std::vector<u8> pixels(static_cast<size_t>(width) * height * 4);
    for (u32 row = 0; row < height; ++row) {
        u8* target = pixels.data() + static_cast<size_t>(row) * width * 4;
        std::memcpy(target, copy.bits.data() + static_cast<size_t>(row) * copy.pitch, static_cast<size_t>(width) * sourceBpp);
        convert(target, width);
    }
    m_capture.width = width;
    m_capture.height = height;
    // byteSize is computed in u32.
    m_capture.byteSize = width * height * 4;
    m_capture.pixels = std::move(pixels);
}
