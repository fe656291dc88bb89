/*
 * Reads the texture description ini into per-texture formats, resize factors and shipped resized
 * copies, and uses them to choose how each image is loaded. The constructor parses the document,
 * compares the back buffer with the criteria resolution, and wipes the cache folder when its
 * version or a leftover usage marker calls for it. It then becomes the global instance and
 * installs loadImageByExtension as the image source factory. chooseImageSource combines these
 * lookups with the files on disk to pick a PVRTC, simple or complex (colour plus alpha mask)
 * source, and loadImageByExtension builds the matching helper.
 */
#include "media/TextureDescriptions.h"

#include <memory>
#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/FileName.h"
#include "core/Ini.h"
#include "core/LogHook.h"
#include "core/OsHelpers.h"
#include "core/StartupConfig.h"
#include "platform/Graphics.h"
#include "platform/ImageHelpers.h"

namespace {

// Set only after load finishes and cleared by the destructor, so getInstance returns null while
// parsing.
cTextureDescriptions* g_instance = nullptr;

const char* const kDescriptionFile = "config/texture.description";
const char* const kCacheFolder = "user:texcache/";

// Description formats by value.
const char* const kFormatNames[] = {"AUTO", "A8R8G8B8", "A4R4G4B4", "R8G8B8", "R5G6B5"};
// A format's value is its index here: "R8G8B8" is 3 and "AUTO" is 0. findFormat returns 5 (this
// count) for an unknown name.
const u32 kFormatCount = sizeof(kFormatNames) / sizeof(kFormatNames[0]);

// The format of that name, or kFormatCount when it is none.
u32 findFormat(const LMH::String& name) {
    for (u32 i = 0; i < kFormatCount; ++i)
        if (name == LMH::String(kFormatNames[i])) return i;
    return kFormatCount;
}

bool haveFile(const LMH::String& name) {
    iFileManager* files = iFileManager::getInstance();
    return files && files->exists(name);
}

bool isJpeg(const LMH::String& extension) { return extension == LMH::String("jpg") || extension == LMH::String("jpeg"); }

// The number after "Resize_" or "Criteria_": the text from position on; 0 when there is none.
u32 sectionNumber(const LMH::String& section, u32 position) {
    // With no digits at position, fromString leaves number at 0, which callers treat as an invalid
    // section.
    unsigned number = 0;
    LMH::fromString(section.substr(position), number);
    return number;
}

}  // namespace

cTextureDescriptions::cTextureDescriptions()
    : m_usageMarker(LMH::String(kCacheFolder) + "usage"), m_cacheFolder(kCacheFolder) {
    // Loading comes before g_instance is set, so lookups made during load use no descriptions.
    load();
    g_instance = this;
    cTexCacheUsageGuard::setMarkerPath(m_usageMarker);
    setImageSourceFactory(&loadImageByExtension);
}

cTextureDescriptions::~cTextureDescriptions() {
    // Clears the factory only if it is still this one, so a factory installed later by someone
    // else stays.
    if (getImageSourceFactory() == &loadImageByExtension) setImageSourceFactory(nullptr);
    if (g_instance == this) g_instance = nullptr;
}

cTextureDescriptions* cTextureDescriptions::getInstance() { return g_instance; }

u32 cTextureDescriptions::getFormat(const LMH::String& name) const {
    const auto found = m_formats.find(normalizePath(name));
    // Paths are normalized before lookup, as they are when stored; a texture with no entry gets
    // the Default section's format.
    return found != m_formats.end() ? found->second : m_defaultFormat;
}

u32 cTextureDescriptions::getResizeFactor(const LMH::String& name) const {
    // Factors apply only when resizing is enabled or the screen is below the criteria; otherwise
    // every texture keeps full size.
    if (!m_resizeEnabled && !m_belowCriteria) return 1;
    const auto found = m_resizeFactors.find(normalizePath(name));
    return found != m_resizeFactors.end() ? found->second : 1;
}

bool cTextureDescriptions::isResizedName(const LMH::String& name) const {
    return m_resizedNames.count(normalizePath(name)) != 0;
}

LMH::String cTextureDescriptions::getResizedName(const LMH::String& name) const {
    iFileManager* files = iFileManager::getInstance();
    const LMH::String localized = files ? files->localizeName(name) : name;
    // A shipped copy is looked up by the localized path; a shipped name with no recorded file
    // falls back to that path.
    if (isResizedName(name)) {
        const auto found = m_resizedFiles.find(normalizePath(localized));
        return found != m_resizedFiles.end() ? found->second : localized;
    }
    if (isJpeg(getExtension(name)) && haveFile(changeExtension(name, LMH::String("alpha.png"))))
        return m_cacheFolder + localized + ".complex.png";
    return m_cacheFolder + localized;
}

void cTextureDescriptions::load() {
    const LMH::String name(kDescriptionFile);
    if (!haveFile(name)) return;
    Debug::logLine("game", LEVEL_NOTICE, LMH::String("  load texture descriptions"));

    cIni document(name, true);
    parse(document);

    // Without graphics there is no back buffer to measure; shrinking then waits for the switch.
    m_belowCriteria = false;
    iGraphics* graphics = iGraphics::getInstance();
    if (cPlatformConfig::getStartupConfig().enableGraphics && graphics) {
        // The screen is below the criteria if either side is smaller: with criteria 1024x768, an
        // 800x600 back buffer qualifies, and so does 1280x600.
        m_belowCriteria = graphics->getBackBufferWidth() < u32(m_criteria[0]) ||
                          graphics->getBackBufferHeight() < u32(m_criteria[1]);
    }

    // The Cache section's version decides whether the cached files are still valid.
    checkCache(document.getValue(LMH::String("Cache"), LMH::String("version")));
}

void cTextureDescriptions::parse(const iIni& document) {
    std::vector<LMH::String> sections;
    document.getSectionNames(sections);
    std::vector<LMH::String> keys;
    for (const LMH::String& section : sections) {
        keys.clear();
        document.getKeyNames(section, keys);

        if (section == LMH::String("Default")) {
            // An unknown name leaves the image's own format in charge.
            if (keys.size() == 1) {
                const u32 format = findFormat(keys[0]);
                m_defaultFormat = format < kFormatCount ? format : 0;
            }
        } else if (section == LMH::String("Resized")) {
            for (const LMH::String& key : keys) {
                const LMH::String name = normalizePath(key);
                LMH::String file = normalizePath(document.getValue(section, key));
                // A key with an empty value means the shipped copy has the same name as the
                // texture.
                if (file.isEmpty()) file = name;
                m_resizedNames.insert(name);
                // emplace never overwrites, so the first entry for a name wins; the same holds for
                // formats and resize factors below.
                m_resizedFiles.emplace(name, file);
            }
        } else if (section == LMH::String("NameMapping")) {
            continue;
        } else if (section.startsWith(LMH::String("Resize"))) {
            const u32 factor = sectionNumber(section, 7);
            if (factor == 0) {
                Debug::logLine("resources", LEVEL_NOTICE, LMH::String("Invalid resize section: ") + section);
                continue;
            }
            for (const LMH::String& key : keys) m_resizeFactors.emplace(normalizePath(key), factor);
        } else if (section.startsWith(LMH::String("Criteria"))) {
            // The number after "Criteria_" (position 9) only has to be non-zero; each valid
            // section overwrites the resolution.
            if (sectionNumber(section, 9) == 0) {
                Debug::logLine("resources", LEVEL_NOTICE, LMH::String("Invalid criteria section: ") + section);
                continue;
            }
            sPoint resolution(m_criteria[0], m_criteria[1]);
            // A missing or unparsable resolution keeps the previous criteria.
            LMH::fromString(document.getValue(section, LMH::String("resolution")), resolution);
            m_criteria[0] = resolution.x;
            m_criteria[1] = resolution.y;
        } else {
            const u32 format = findFormat(section);
            // Any other section name must be a format name; its keys are the textures that use
            // that format.
            if (format == kFormatCount) continue;
            for (const LMH::String& key : keys) m_formats.emplace(normalizePath(key), format);
        }
    }
}

void cTextureDescriptions::checkCache(const LMH::String& version) {
    iFileManager* files = iFileManager::getInstance();
    if (!files) return;
    const LMH::String versionFile = m_cacheFolder + "cache.version";
    // With no version file, nothing is wiped; the version is simply written.
    if (files->exists(versionFile)) {
        bool same = false;
        {
            std::unique_ptr<iFile> file = files->open(versionFile, 0);
            LMH::String stored;
            same = file && file->readString(stored) >= 4 && stored == version;
        }
        // A marker left behind: a program stopped while it wrote a cache file.
        if (same && !files->exists(m_usageMarker)) return;
        std::vector<LMH::String> cached;
        files->getFileList(cached, m_cacheFolder, true);
        for (const LMH::String& name : cached) files->remove(name);
    }
    // The current version is written after a wipe or on first use, so the next start finds the
    // cache valid.
    std::unique_ptr<iFile> file = files->open(versionFile, 1);
    if (file) file->writeString(version);
}

sImageSourceChoice chooseImageSource(const LMH::String& name) {
    const cTextureDescriptions* descriptions = cTextureDescriptions::getInstance();
    sImageSourceChoice choice;
    choice.colour = name;
    choice.format = descriptions ? descriptions->getFormat(name) : 0;

    const LMH::String extension = getExtension(name);
    // A PVRTC file uses neither a mask nor a resize factor.
    if (extension == LMH::String("pvr")) {
        choice.kind = sImageSourceChoice::kPvrtc;
        return choice;
    }

    if (isJpeg(extension)) {
        choice.mask = changeExtension(name, LMH::String("alpha.png"));
        if (!haveFile(choice.mask)) choice.mask.clear();
    }

    const u32 factor = descriptions ? descriptions->getResizeFactor(name) : 1;
    // Factors 0 and 1 both mean full size.
    choice.factor = factor < 2 ? 1 : factor;
    if (choice.factor > 1) {
        const LMH::String resized = descriptions->getResizedName(name);
        if (!haveFile(resized)) {
            // A shipped copy is content: never make it up in the asset folders.
            if (descriptions->isResizedName(name))
                throw Debug::Exception(LMH::String("Can't open file: ") + resized);
            choice.cache = resized;
        } else {
            // An existing copy, shipped or cached, replaces the source image.
            choice.colour = resized;
            if (!isJpeg(getExtension(resized))) {
                // The copy carries its alpha already.
                choice.mask.clear();
            } else if (!choice.mask.isEmpty()) {
                // A shrunk JPEG needs a mask of its own size, which lies beside it.
                const LMH::String ownMask = changeExtension(resized, LMH::String("alpha.png"));
                // Without its own mask, the original mask is kept.
                if (haveFile(ownMask)) choice.mask = ownMask;
            }
        }
    }
    // A non-empty mask alone makes the source complex.
    choice.kind = choice.mask.isEmpty() ? sImageSourceChoice::kSimple : sImageSourceChoice::kComplex;
    return choice;
}

iImageHelper* loadImageByExtension(const LMH::String& name, ImageSizeCallback* size, ImagePixelCallback* pixels) {
    // The callbacks stay owned here until a helper takes them, so they are freed if
    // chooseImageSource throws.
    std::unique_ptr<ImageSizeCallback> ownedSize(size);
    std::unique_ptr<ImagePixelCallback> ownedPixels(pixels);
    const sImageSourceChoice choice = chooseImageSource(name);
    switch (choice.kind) {
        case sImageSourceChoice::kPvrtc:
            return new PvrtcHelper(choice.colour, choice.format, ownedSize.release(), ownedPixels.release());
        case sImageSourceChoice::kComplex:
            return new ComplexHelper(choice.colour, choice.mask, choice.cache, choice.format, choice.factor,
                                     ownedSize.release(), ownedPixels.release());
        case sImageSourceChoice::kSimple:
        default:
            return new SimpleHelper(choice.colour, choice.cache, choice.format, choice.factor, ownedSize.release(),
                                    ownedPixels.release());
    }
}
