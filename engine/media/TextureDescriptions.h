#pragma once
// The texture descriptions: per-texture pixel formats and shrink factors read once from
// "config/texture.description", the screen-size criterion that switches shrinking on, the
// shipped pre-shrunk copies, and the texture cache "user:texcache/". They also choose the image
// source for every texture name the texture creator decodes.
#include <map>
#include <set>

#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "platform/ImageHelper.h"

class iIni;

class cTextureDescriptions {
public:
    // Reads the description file when it exists, checks the cache and installs
    // loadImageByExtension as the texture creator's image source.
    cTextureDescriptions();
    ~cTextureDescriptions();
    // The live instance; null outside the resource manager's life.
    static cTextureDescriptions* getInstance();

    u32 getFormat(const LMH::String& name) const;
    u32 getResizeFactor(const LMH::String& name) const;
    LMH::String getResizedName(const LMH::String& name) const;
    void enableResize(bool on) { m_resizeEnabled = on; }
    bool isBelowCriteria() const { return m_belowCriteria; }
    // Whether the name is listed in "Resized" (it has a shipped pre-shrunk copy).
    bool isResizedName(const LMH::String& name) const;

    // Adds the tables of a description document (every section but "Cache"); entries already
    // present win over the document's.
    void parse(const iIni& document);

private:
    void load();
    void checkCache(const LMH::String& version);

    std::map<LMH::String, u32> m_formats;
    std::map<LMH::String, u32> m_resizeFactors;
    std::set<LMH::String> m_resizedNames;
    std::map<LMH::String, LMH::String> m_resizedFiles;
    i32 m_criteria[2] = {0, 0};
    bool m_resizeEnabled = false;
    bool m_belowCriteria = false;
    u32 m_defaultFormat = 0;
    LMH::String m_usageMarker;
    LMH::String m_cacheFolder;
};

// Which image source a texture name gets and with what: the files to read, the cache file to
// write (empty: none), the description format and the shrink factor (1: none).
struct sImageSourceChoice {
    enum eKind { kSimple, kComplex, kPvrtc };
    eKind kind = kSimple;
    LMH::String colour;
    LMH::String mask;
    LMH::String cache;
    u32 format = 0;
    u32 factor = 1;
};

// The choice for a name under the live texture descriptions (AUTO, no shrinking without them).
// A name listed in "Resized" whose shipped copy is missing throws "Can't open file: " with the
// copy's name: that is missing content, and nothing is written into the asset folders.
sImageSourceChoice chooseImageSource(const LMH::String& name);

// The image source for a texture name (owned by the caller); the callbacks are the texture
// creator's and belong to the source from here on, also when this throws.
iImageHelper* loadImageByExtension(const LMH::String& name, ImageSizeCallback* size, ImagePixelCallback* pixels);
