#pragma once
// A texture resource (kind 1): an image file loaded by name, its device texture data, one texture
// for the whole image and one per entry of the atlas file beside it.
#include <memory>
#include <vector>

#include "core/Resource.h"
#include "core/String.h"
#include "platform/Texture.h"

class iIni;

// What the resource manager needs of a texture resource: the textures it enters in its name
// table and the image replacement. Resources made up by tests derive from it too.
class iTextureResource : public iResource {
public:
    u32 getType() const override { return 1; }
    // The main texture first, then every atlas sub-image; owned by the resource.
    virtual void getTextures(std::vector<iTexture*>& list) const = 0;
    virtual void replaceImage(const void* image) = 0;
};

class cTextureResource : public iTextureResource {
public:
    // Decodes the image through the texture creator and reads "<name without extension>.atlas"
    // when it exists.
    explicit cTextureResource(const LMH::String& name);
    // A texture made in code from an image (not available: the texture data throws).
    cTextureResource(const LMH::String& name, const void* image);
    ~cTextureResource() override;

    u32 getType() const override { return 1; }
    const LMH::String& getName() const override { return m_name; }
    void reload() override;
    void onDeviceLost() override;
    void onDeviceReset() override;
    void replaceImage(const void* image) override;
    void getTextures(std::vector<iTexture*>& list) const override {
        list.push_back(m_texture.get());
        for (const std::unique_ptr<cTexture>& sub : m_subTextures) list.push_back(sub.get());
    }

    cTexture* getTexture() const { return m_texture.get(); }
    const std::vector<std::unique_ptr<cTexture>>& getSubTextures() const { return m_subTextures; }
    iTextureData* getTextureData() const { return m_data.get(); }

    // Appends one texture on data per section of an atlas document, in section order, named
    // after the image's folder + "/" + the section (normalised).
    static void readAtlas(const iIni& atlas, const LMH::String& imageName, iTextureData* data,
                          std::vector<std::unique_ptr<cTexture>>& subTextures);

private:
    LMH::String m_name;
    std::unique_ptr<iTextureData> m_data;
    std::unique_ptr<cTexture> m_texture;
    std::vector<std::unique_ptr<cTexture>> m_subTextures;
};
