#include "media/TextureResource.h"

#include <climits>

#include "core/Conversions.h"
#include "core/FileManager.h"
#include "core/FileName.h"
#include "core/Ini.h"
#include "core/OsHelpers.h"

namespace {

// Truncated toward zero; atlas files are data, so values beyond the integer range are cut.
i32 toPixels(f32 value) {
    if (!(value == value)) return 0;
    if (value >= f32(INT_MAX)) return INT_MAX;
    if (value <= f32(INT_MIN)) return INT_MIN;
    return i32(value);
}

// The whole image: the atlas area and the logical area are the image itself.
cTexture wholeImage(const LMH::String& name, iTextureData* data) {
    const sPoint size = data->getImageSize();
    const sVector2 extent(size);
    return cTexture(name, data, size, sVector2(), extent, sVector2(), extent, false);
}

}  // namespace

cTextureResource::cTextureResource(const LMH::String& name) : m_name(name) {
    m_data.reset(new cTextureData(name));
    m_texture.reset(new cTexture(wholeImage(name, m_data.get())));

    const LMH::String atlasName = changeExtension(name, LMH::String("atlas"));
    iFileManager* files = iFileManager::getInstance();
    // A name without an extension keeps its name here: it is the image, not an atlas.
    if (atlasName == name || !files || !files->exists(atlasName)) return;
    cIni atlas(atlasName, true);
    readAtlas(atlas, name, m_data.get(), m_subTextures);
}

cTextureResource::cTextureResource(const LMH::String& name, const void* image) : m_name(name) {
    m_data.reset(new cTextureData(name, image));
    m_texture.reset(new cTexture(wholeImage(name, m_data.get())));
}

cTextureResource::~cTextureResource() = default;

void cTextureResource::reload() {
    m_data->reload();
    // Holders keep the texture's address; its size follows the image read now.
    *m_texture = wholeImage(m_name, m_data.get());
}

void cTextureResource::onDeviceLost() { m_data->onDeviceLost(); }

void cTextureResource::onDeviceReset() { m_data->onDeviceReset(); }

void cTextureResource::replaceImage(const void* image) { m_data->rebuild(image); }

void cTextureResource::readAtlas(const iIni& atlas, const LMH::String& imageName, iTextureData* data,
                                 std::vector<std::unique_ptr<cTexture>>& subTextures) {
    LMH::String prefix = getDirectory(imageName);
    if (!prefix.isEmpty()) prefix += "/";

    std::vector<LMH::String> sections;
    atlas.getSectionNames(sections);
    for (const LMH::String& section : sections) {
        sVector2 origin, size, logicalOrigin, logicalSize;
        bool rotated = false;
        LMH::fromString(atlas.getValue(section, LMH::String("origin")), origin);
        LMH::fromString(atlas.getValue(section, LMH::String("size")), size);
        LMH::fromString(atlas.getValue(section, LMH::String("logical_origin")), logicalOrigin);
        LMH::fromString(atlas.getValue(section, LMH::String("logical_size")), logicalSize);
        LMH::fromString(atlas.getValue(section, LMH::String("rotated")), rotated);

        // The entry's image is its untrimmed logical area; an entry without one is its atlas area.
        const sVector2& extent = (logicalSize.x != 0.0f || logicalSize.y != 0.0f) ? logicalSize : size;
        const sPoint imageSize(toPixels(extent.x), toPixels(extent.y));
        subTextures.emplace_back(new cTexture(normalizePath(prefix + section), data, imageSize, origin, size,
                                              logicalOrigin, logicalSize, rotated));
    }
}
