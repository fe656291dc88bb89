/*
 * Loads, reference-counts and frees engine resources, keyed by normalised path, and picks each
 * file's kind from its extension. Each loaded file is a record holding its resource, a count and a
 * device flag. Device (texture) records also publish their iTexture objects into a name map, which
 * texture look-ups and isLoaded use. A name without an extension is a group: its files are listed
 * from the file manager in sorted order, loaded together with optional decoding ahead, and
 * unloaded file by file. Startup switches can leave the texture and font extensions unregistered,
 * so those files are then skipped.
 */
#include "media/ResourceManager.h"

#include <algorithm>
#include <utility>

#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/FileName.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/LogHook.h"
#include "core/OsHelpers.h"
#include "core/Xml.h"
#include "media/CurveSet.h"
#include "media/FontMetrics.h"
#include "media/TextureDescriptions.h"
#include "media/TextureResource.h"
#include "platform/Platform.h"

namespace {

void notice(const char* text) { Debug::logLine("game", LEVEL_NOTICE, LMH::String(text)); }

[[noreturn]] void throwNotLoaded(const LMH::String& name) {
    throw Debug::Exception(LMH::format(LMH::String("Resource '%s' is not loaded."), name));
}

// Masks that a texture reads beside its colour image; never resources of their own.
bool isAlphaMask(const LMH::String& key) { return key.endsWith(LMH::String(".alpha.png")); }

// Without a platform object (tools, tests) every switch counts as on.
bool graphicsSwitch() {
    iPlatform* platform = iPlatform::getInstance();
    return !platform || platform->getStartupConfig().enableGraphics != 0;
}
bool textSwitch() {
    iPlatform* platform = iPlatform::getInstance();
    return !platform || platform->getStartupConfig().enableText != 0;
}

}  // namespace

cResourceManager::cResourceManager(const sResourceFactories& factories) : m_factories(factories) {
    notice("  register standard extensions");
    registerExtension(LMH::String("png"), RK_TEXTURE);
    registerExtension(LMH::String("jpg"), RK_TEXTURE);
    registerExtension(LMH::String("jpeg"), RK_TEXTURE);
    registerExtension(LMH::String("lnf"), RK_FONT_METRICS);
    registerExtension(LMH::String("ini"), RK_INI);
    registerExtension(LMH::String("xml"), RK_XML);
    registerExtension(LMH::String("curve"), RK_CURVE_SET);
    // The descriptions object is optional and is freed only through the matching factory in the
    // destructor.
    if (m_factories.createDescriptions) m_descriptions = m_factories.createDescriptions();
    iGraphicsResources::set(this);
}

cResourceManager::~cResourceManager() {
    // Clears the registration only while it still points here, so a manager that has replaced this
    // one stays registered.
    if (iGraphicsResources::get() == this) iGraphicsResources::set(nullptr);
    notice("  free loaded resources");
    // The texture map is cleared first because its pointers belong to the resources destroyed
    // below.
    m_textures.clear();
    // Each record leaves the map before its resource goes, so a resource that releases others
    // while it is destroyed finds the map consistent.
    while (!m_resources.empty()) {
        std::unique_ptr<iResource> doomed = std::move(m_resources.begin()->second.resource);
        m_resources.erase(m_resources.begin());
        doomed.reset();
    }
    if (m_descriptions && m_factories.destroyDescriptions) m_factories.destroyDescriptions(m_descriptions);
    m_descriptions = nullptr;
}

// Looks only in the published texture names, so an atlas section name is found here. A loaded file
// whose texture went under a different name is not found, and the call throws.
iTexture* cResourceManager::getResource(const LMH::String& name) {
    std::map<LMH::String, iTexture*>::const_iterator found = m_textures.find(normalizePath(name));
    if (found == m_textures.end()) throwNotLoaded(name);
    return found->second;
}

// Throws when the name is missing or the kinds differ; for example, asking getIni for a loaded
// ".xml" file fails with "Wrong resource type.".
iResource& cResourceManager::requireResource(const LMH::String& name, u32 kind) {
    Records::iterator found = m_resources.find(normalizePath(name));
    if (found == m_resources.end()) throwNotLoaded(name);
    if (found->second.resource->getType() != kind) throw Debug::Exception(LMH::String("Wrong resource type."));
    return *found->second.resource;
}

iFontMetrics* cResourceManager::getFontMetrics(const LMH::String& name) {
    // The static cast relies on the kind check in requireResource.
    return static_cast<cFontMetrics*>(&requireResource(name, RK_FONT_METRICS));
}

iXml* cResourceManager::getXml(const LMH::String& name) {
    return static_cast<cXml*>(&requireResource(name, RK_XML));
}

iIni* cResourceManager::getIni(const LMH::String& name) {
    return static_cast<cIni*>(&requireResource(name, RK_INI));
}

iCurve* cResourceManager::getCurveSet(const LMH::String& setName, const LMH::String& curveName) {
    return static_cast<cCurveSet&>(requireResource(setName, RK_CURVE_SET)).getCurve(curveName);
}

// Fonts need both the text and the graphics switch. A skipped extension looks up as kind 0, so
// load() then ignores ".png" or ".lnf" files without an error.
void cResourceManager::registerExtension(const LMH::String& extension, u32 kind) {
    if (kind == RK_TEXTURE && !graphicsSwitch()) return;
    if (kind == RK_FONT_METRICS && !(textSwitch() && graphicsSwitch())) return;
    m_extensions[extension] = kind;
}

// 0 stands for an unregistered extension.
u32 cResourceManager::getExtensionKind(const LMH::String& extension) const {
    std::map<LMH::String, u32>::const_iterator found = m_extensions.find(extension);
    return found == m_extensions.end() ? 0 : found->second;
}

// A name with an extension is a single file; an unknown extension is ignored. Loading "a.ini"
// twice leaves one record with a count of 2.
void cResourceManager::load(const LMH::String& name) {
    if (name.isEmpty()) return;
    const LMH::String extension = getExtension(name);
    if (!extension.isEmpty()) {
        const u32 kind = getExtensionKind(extension);
        if (kind != 0) loadFile(normalizePath(name), kind);
        return;
    }
    std::vector<LMH::String> files;
    getGroupFiles(name, files);
    // Held for the whole loop so the images decoded ahead stay available while the textures are
    // created.
    std::shared_ptr<void> ahead = decodeAhead(files);
    // A group loads whole or not at all: a file that fails takes back the references this
    // load gave before it.
    size_t done = 0;
    try {
        for (; done < files.size(); ++done) loadFile(files[done], getExtensionKind(getExtension(files[done])));
    } catch (...) {
        // If files[2] throws, done is 2, so files[1] and then files[0] each lose one reference. A
        // file that was loaded before this call keeps its earlier count.
        ahead.reset();
        while (done > 0) unloadFile(files[--done]);
        throw;
    }
}

// Only texture files that are not masks and not yet loaded are handed to the worker, under their
// normalised keys.
std::shared_ptr<void> cResourceManager::decodeAhead(const std::vector<LMH::String>& files) {
    if (!m_factories.decodeAhead) return nullptr;
    std::vector<LMH::String> textures;
    for (const LMH::String& name : files) {
        const LMH::String key = normalizePath(name);
        if (getExtensionKind(getExtension(name)) == RK_TEXTURE && !isAlphaMask(key) && !m_resources.count(key))
            textures.push_back(key);
    }
    // One image gains nothing from a worker.
    if (textures.size() < 2) return nullptr;
    return m_factories.decodeAhead(textures);
}

// An existing record only gains a reference. If the factory yields null (for example, with no
// texture factory), nothing is stored and no error is raised. A constructor that throws, such as
// the font reader's, throws before any record exists.
void cResourceManager::loadFile(const LMH::String& key, u32 kind) {
    if (kind == RK_TEXTURE && isAlphaMask(key)) return;
    Records::iterator found = m_resources.find(key);
    if (found != m_resources.end()) {
        ++found->second.count;
        return;
    }
    std::unique_ptr<iResource> resource = createResource(kind, key);
    if (!resource) return;
    sRecord record;
    record.resource = std::move(resource);
    // Only texture records are marked as device records; these are the ones that receive device
    // notifications and publish textures.
    record.device = kind == RK_TEXTURE;
    const sRecord& entered = m_resources.emplace(key, std::move(record)).first->second;
    // The cast assumes the texture factory builds iTextureResource objects.
    if (entered.device) enterTextures(static_cast<const iTextureResource&>(*entered.resource));
}

std::unique_ptr<iResource> cResourceManager::createResource(u32 kind, const LMH::String& key) {
    switch (kind) {
    case RK_TEXTURE:
        if (!m_factories.createTexture) return nullptr;
        return std::unique_ptr<iResource>(m_factories.createTexture(key));
    case RK_INI:
        return std::unique_ptr<iResource>(new cIni(key, true));
    case RK_XML:
        return std::unique_ptr<iResource>(new cXml(key));
    case RK_FONT_METRICS:
        return std::unique_ptr<iResource>(new cFontMetrics(key));
    case RK_CURVE_SET:
        return std::unique_ptr<iResource>(new cCurveSet(key));
    default:
        return nullptr;
    }
}

// When two resources publish the same name, the later one overwrites the entry.
void cResourceManager::enterTextures(const iTextureResource& resource) {
    std::vector<iTexture*> textures;
    resource.getTextures(textures);
    // Atlas section names may carry capitals; the keys are normalised like every look-up.
    for (iTexture* texture : textures)
        if (texture) m_textures[normalizePath(texture->getName())] = texture;
}

void cResourceManager::removeTextures(const iTextureResource& resource) {
    std::vector<iTexture*> textures;
    resource.getTextures(textures);
    for (iTexture* texture : textures) {
        if (!texture) continue;
        std::map<LMH::String, iTexture*>::iterator found = m_textures.find(normalizePath(texture->getName()));
        // A later texture of the same name took the entry over; it stays.
        if (found != m_textures.end() && found->second == texture) m_textures.erase(found);
    }
}

// A name that is already a record key is unloaded as one file; otherwise it is treated as a group,
// so each of its listed files loses one reference.
void cResourceManager::unload(const LMH::String& name) {
    if (name.isEmpty()) return;
    const LMH::String key = normalizePath(name);
    if (m_resources.count(key)) {
        unloadFile(key);
        return;
    }
    std::vector<LMH::String> files;
    getGroupFiles(name, files);
    for (const LMH::String& file : files) unloadFile(file);
}

// With a count above 1 only the count drops. The last reference first removes the published
// textures so that the name map keeps no pointer into the freed resource.
void cResourceManager::unloadFile(const LMH::String& key) {
    Records::iterator found = m_resources.find(key);
    if (found == m_resources.end()) return;
    if (found->second.count > 1) {
        --found->second.count;
        return;
    }
    if (found->second.device) removeTextures(static_cast<const iTextureResource&>(*found->second.resource));
    // The resource is destroyed at the end of the function, after its record has left the map, for
    // the same reason as in the destructor.
    std::unique_ptr<iResource> doomed = std::move(found->second.resource);
    m_resources.erase(found);
}

// The reference count is unchanged; an unknown name is ignored.
void cResourceManager::reload(const LMH::String& name) {
    Records::iterator found = m_resources.find(normalizePath(name));
    if (found != m_resources.end()) found->second.resource->reload();
}

// Throws when the key already exists. Without an image factory, or when the factory returns null,
// nothing is added.
void cResourceManager::addResource(const LMH::String& name, const void* image) {
    const LMH::String key = normalizePath(name);
    if (m_resources.count(key))
        throw Debug::Exception(LMH::format(LMH::String("Resource '%s' already exists"), name));
    if (!m_factories.createTextureFromImage) return;
    sRecord record;
    record.resource.reset(m_factories.createTextureFromImage(key, image));
    if (!record.resource) return;
    record.device = true;
    const sRecord& entered = m_resources.emplace(key, std::move(record)).first->second;
    enterTextures(static_cast<const iTextureResource&>(*entered.resource));
}

// Only device records can take a new image; any other kind throws.
void cResourceManager::replaceTextureImage(const LMH::String& name, const void* image) {
    Records::iterator found = m_resources.find(normalizePath(name));
    if (found == m_resources.end()) throwNotLoaded(name);
    if (!found->second.device) throw Debug::Exception(LMH::String("Wrong resource type."));
    static_cast<iTextureResource&>(*found->second.resource).replaceImage(image);
}

// Checks published texture names, so an atlas section counts as loaded while a loaded ".ini" file
// does not.
bool cResourceManager::isLoaded(const LMH::String& name) { return m_textures.count(normalizePath(name)) != 0; }

void cResourceManager::onDeviceLost() {
    for (Records::value_type& entry : m_resources)
        if (entry.second.device) entry.second.resource->onDeviceLost();
}

void cResourceManager::onDeviceReset() {
    for (Records::value_type& entry : m_resources)
        if (entry.second.device) entry.second.resource->onDeviceReset();
}

// Does nothing when no descriptions object was created.
void cResourceManager::enableTextureResize(bool on) {
    if (m_descriptions) m_descriptions->enableResize(on);
}

void cResourceManager::getGroupFiles(const LMH::String& name, std::vector<LMH::String>& list) {
    // Without this check "" would list every asset.
    if (name.isEmpty() || !getExtension(name).isEmpty()) return;
    iFileManager* files = iFileManager::getInstance();
    if (!files) return;
    std::vector<LMH::String> found;
    // Sorted so a group always loads in the same order, which also fixes the order of rollback.
    // Files of unknown kinds and alpha masks are then dropped.
    files->getFileList(found, name, true);
    std::sort(found.begin(), found.end());
    for (const LMH::String& key : found) {
        const u32 kind = getExtensionKind(getExtension(key));
        if (kind == 0 || (kind == RK_TEXTURE && isAlphaMask(key))) continue;
        list.push_back(key);
    }
}

// Only names of texture files take a reference here: the graphics service unloads a name only
// when it got a texture for it.
iTexture* cResourceManager::loadTexture(const LMH::String& name) {
    // Other names are only looked up, so a group name or a ".ini" name is never loaded here.
    if (getExtensionKind(getExtension(name)) == RK_TEXTURE) load(name);
    std::map<LMH::String, iTexture*>::const_iterator found = m_textures.find(normalizePath(name));
    return found == m_textures.end() ? nullptr : found->second;
}

void cResourceManager::unloadTexture(const LMH::String& name) {
    if (getExtensionKind(getExtension(name)) == RK_TEXTURE) unload(name);
}

// An unknown name gives 0.
u32 cResourceManager::getReferenceCount(const LMH::String& name) const {
    Records::const_iterator found = m_resources.find(normalizePath(name));
    return found == m_resources.end() ? 0 : found->second.count;
}
