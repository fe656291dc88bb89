#pragma once
// Textures as the rest of the program holds them: iTextureData is one device texture made from
// one image, iTexture a named image placed inside such a texture (the base of texture resources).
#include <memory>

#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"

namespace Host {
class DeviceTexture;
}

class iTextureData {
public:
    virtual ~iTextureData() {}
    // The pixels the image fills.
    virtual const sPoint& getImageSize() const = 0;
    // The device texture's size, which may be larger.
    virtual const sPoint& getTextureSize() const = 0;
    // Image size / texture size per axis.
    virtual const sVector2& getUVScale() const = 0;
    // Creates the device texture again from the image.
    virtual void reload() = 0;
    // Not available: throws "Not implemented".
    virtual void rebuild(const void* image) = 0;
    virtual void onDeviceLost() = 0;
    virtual void onDeviceReset() = 0;
    // Null when the image could not be made into a texture.
    virtual Host::DeviceTexture* getDeviceTexture() const = 0;
    // Every texel has alpha 255: drawn at full alpha it needs no blending.
    virtual bool isOpaque() const { return false; }
};

class cTextureData : public iTextureData {
public:
    // Creates the device texture at once through the texture creator.
    explicit cTextureData(const LMH::String& name);
    // Stores the name and throws "Not implemented".
    cTextureData(const LMH::String& name, const void* image);
    ~cTextureData() override;

    const sPoint& getImageSize() const override { return m_imageSize; }
    const sPoint& getTextureSize() const override { return m_textureSize; }
    const sVector2& getUVScale() const override { return m_uvScale; }
    void reload() override;
    void rebuild(const void* image) override;
    // Managed textures survive a reset: nothing to do.
    void onDeviceLost() override {}
    void onDeviceReset() override {}
    Host::DeviceTexture* getDeviceTexture() const override { return m_texture.get(); }
    bool isOpaque() const override { return m_opaque; }
    const LMH::String& getName() const { return m_name; }

private:
    LMH::String m_name;
    std::unique_ptr<Host::DeviceTexture> m_texture;
    sPoint m_imageSize;
    sPoint m_textureSize;
    sVector2 m_uvScale{1.0f, 1.0f};
    bool m_opaque = false;
};

class iTexture {
public:
    virtual const LMH::String& getName() const = 0;
    // The image size.
    virtual const sPoint& getSize() const = 0;
    virtual iTextureData* getTextureData() const = 0;
    virtual ~iTexture() {}
};

// A name, its texture data (not owned) and the placement of the image inside it: origin and
// size in the atlas, logical origin and logical size, and whether it is stored turned by a
// quarter turn.
class cTexture : public iTexture {
public:
    cTexture(const LMH::String& name, iTextureData* data, const sPoint& size, const sVector2& origin,
             const sVector2& atlasSize, const sVector2& logicalOrigin, const sVector2& logicalSize, bool rotated)
        : m_name(name), m_data(data), m_size(size), m_origin(origin), m_atlasSize(atlasSize),
          m_logicalOrigin(logicalOrigin), m_logicalSize(logicalSize), m_rotated(rotated ? 1 : 0) {}

    const LMH::String& getName() const override { return m_name; }
    const sPoint& getSize() const override { return m_size; }
    iTextureData* getTextureData() const override { return m_data; }

    const sVector2& getOrigin() const { return m_origin; }
    const sVector2& getAtlasSize() const { return m_atlasSize; }
    const sVector2& getLogicalOrigin() const { return m_logicalOrigin; }
    const sVector2& getLogicalSize() const { return m_logicalSize; }
    bool isRotated() const { return m_rotated != 0; }

protected:
    LMH::String m_name;
    iTextureData* m_data;
    sPoint m_size;
    sVector2 m_origin;
    sVector2 m_atlasSize;
    sVector2 m_logicalOrigin;
    sVector2 m_logicalSize;
    u8 m_rotated;
};
