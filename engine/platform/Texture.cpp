/*
 * cTextureData keeps one device texture, which the process-wide cTextureCreator makes from the
 * image called m_name. It also keeps the image and texture sizes the creator reported, the UV
 * scale between them, and whether every texel is opaque. reload clears all of these first, so a
 * failed creation leaves a null texture, zero sizes and a scale of 1.
 */
#include "platform/Texture.h"

#include "core/Exception.h"
#include "core/LogHook.h"
#include "host/GraphicsDevice.h"
#include "platform/TextureCreator.h"

cTextureData::cTextureData(const LMH::String& name) : m_name(name) { reload(); }

cTextureData::cTextureData(const LMH::String& name, const void*) : m_name(name) {
    throw Debug::Exception(LMH::String("Not implemented"));
}

cTextureData::~cTextureData() = default;

void cTextureData::reload() {
    m_texture.reset();
    m_imageSize = sPoint();
    m_textureSize = sPoint();
    m_opaque = false;
    // Without a creator the error is logged and the texture stays null.
    cTextureCreator* creator = cTextureCreator::getInstance();
    if (creator) {
        m_texture = creator->createTexture(m_name, m_imageSize, m_textureSize);
        // Opacity counts only when a texture was actually made.
        m_opaque = m_texture && creator->wasOpaque();
    } else {
        Debug::logLine("game", LEVEL_ERROR, LMH::String("Can't create texture."));
    }
    // A source that failed may leave the sizes empty: keep the scale finite.
    if (m_textureSize.x > 0 && m_textureSize.y > 0)
        m_uvScale = sVector2(f32(m_imageSize.x) / f32(m_textureSize.x), f32(m_imageSize.y) / f32(m_textureSize.y));
    else
        m_uvScale = sVector2(1.0f, 1.0f);
}

void cTextureData::rebuild(const void*) {
    m_texture.reset();
    throw Debug::Exception(LMH::String("Not implemented"));
}
