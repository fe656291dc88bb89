#pragma once
// The resource manager: every texture, bitmap font, ini and xml document and curve set is
// loaded by name, kept with a reference count and released by name. The kind of a
// resource follows from its file extension. A name without an extension that names a folder of
// the file index is a resource group: it stands for every file under the folder, recursively,
// that has a registered extension. Textures, including the sub-images of atlases, are also
// found by their own names; device loss and reset are passed on to the textures.
//
// Names are looked up normalised (lower case, one '/' per run of separators); extensions are
// taken from the name as given, so "A.PNG" is not a texture.
#include <map>
#include <memory>
#include <vector>

#include "core/Resource.h"
#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"
#include "platform/Graphics.h"
#include "platform/PlatformServices.h"

class iIni;
class iXml;
class iTexture;
class iFontMetrics;
class iCurve;
class iTextureResource;
class cTextureDescriptions;

// Resource kinds by number.
enum eResourceKind : u32 {
    RK_TEXTURE = 1,
    RK_FONT_METRICS = 2,
    RK_INI = 3,
    RK_XML = 4,
    RK_CURVE_SET = 5,
};

class iResourceManager : public Singleton<iResourceManager> {
public:
    virtual ~iResourceManager() {}

    // The texture (or atlas sub-image) of that name. Throws "Resource '%s' is not loaded.".
    virtual iTexture* getResource(const LMH::String& name) = 0;
    // Typed getters: throw "Resource '%s' is not loaded." for a name without a resource and
    // "Wrong resource type." for a resource of another kind.
    virtual iFontMetrics* getFontMetrics(const LMH::String& name) = 0;
    virtual iXml* getXml(const LMH::String& name) = 0;
    virtual iIni* getIni(const LMH::String& name) = 0;
    // The curve of that name in the curve set, or null when the set has none.
    virtual iCurve* getCurveSet(const LMH::String& setName, const LMH::String& curveName) = 0;
    // Files with this extension (exact, case-sensitive) become resources of the kind. Textures
    // need the graphics switch, font metrics the text and graphics switches; otherwise nothing
    // is recorded.
    virtual void registerExtension(const LMH::String& extension, u32 kind) = 0;
    // A file: created on the first load, else one more reference. A group: one more reference
    // to each of its files. An empty name, an unregistered extension, an ".alpha.png" mask and
    // a name that is neither do nothing.
    virtual void load(const LMH::String& name) = 0;
    // One reference less to the file, or to each file of the group; the last one destroys the
    // resource. Unknown names do nothing.
    virtual void unload(const LMH::String& name) = 0;
    // Reads a loaded resource's file again in place: pointers and count stay.
    virtual void reload(const LMH::String& name) = 0;
    // A texture resource made in code from an image. Throws "Resource '%s' already exists".
    virtual void addResource(const LMH::String& name, const void* image) = 0;
    // Rebuilds a loaded texture's device texture from the image.
    virtual void replaceTextureImage(const LMH::String& name, const void* image) = 0;
    // Whether a texture (or atlas sub-image) of that name is loaded.
    virtual bool isLoaded(const LMH::String& name) = 0;
    virtual void onDeviceLost() = 0;
    virtual void onDeviceReset() = 0;
    virtual void enableTextureResize(bool on) = 0;
    // Appends the files (normalised, in name order) that loading the group would reference
    // now; nothing when the name is not a group.
    virtual void getGroupFiles(const LMH::String& name, std::vector<LMH::String>& list) = 0;
    // The kind registered for the extension, 0 when none is.
    virtual u32 getExtensionKind(const LMH::String& extension) const = 0;
    // Starts decoding, on worker threads, the images of those files that are textures not loaded
    // yet, for loads of the files one by one in that order; the work ends when the result goes.
    // Null when nothing is decoded ahead.
    virtual std::shared_ptr<void> decodeAhead(const std::vector<LMH::String>& files) {
        (void)files;
        return nullptr;
    }

    // The names other parts of the game use for the same operations.
    iCurve* getCurve(const LMH::String& setName, const LMH::String& curveName) {
        return getCurveSet(setName, curveName);
    }
    void setReducedTextures(bool on) { enableTextureResize(on); }
};

// What the manager makes through code that lives beside it: texture resources and the texture
// descriptions. standardResourceFactories() gives the real ones; tests put in their own. A null
// texture factory leaves textures unloadable; null descriptions functions leave none.
struct sResourceFactories {
    iTextureResource* (*createTexture)(const LMH::String& name) = nullptr;
    iTextureResource* (*createTextureFromImage)(const LMH::String& name, const void* image) = nullptr;
    cTextureDescriptions* (*createDescriptions)() = nullptr;
    void (*destroyDescriptions)(cTextureDescriptions* descriptions) = nullptr;
    // Starts decoding the images of the textures a group load is about to create, in that order;
    // the work ends when the result goes, before the load returns. Null: one after another.
    std::shared_ptr<void> (*decodeAhead)(const std::vector<LMH::String>& textureNames) = nullptr;
};

sResourceFactories standardResourceFactories();

class cResourceManager : public iResourceManager, public iGraphicsResources, public iPlatformService {
public:
    // Registers the standard extensions and creates the texture descriptions; the graphics
    // service reaches it through iGraphicsResources from here on.
    cResourceManager();
    explicit cResourceManager(const sResourceFactories& factories);
    // Destroys every resource whatever its count, then the texture descriptions.
    ~cResourceManager() override;
    cResourceManager(const cResourceManager&) = delete;
    cResourceManager& operator=(const cResourceManager&) = delete;

    iTexture* getResource(const LMH::String& name) override;
    iFontMetrics* getFontMetrics(const LMH::String& name) override;
    iXml* getXml(const LMH::String& name) override;
    iIni* getIni(const LMH::String& name) override;
    iCurve* getCurveSet(const LMH::String& setName, const LMH::String& curveName) override;
    void registerExtension(const LMH::String& extension, u32 kind) override;
    void load(const LMH::String& name) override;
    void unload(const LMH::String& name) override;
    void reload(const LMH::String& name) override;
    void addResource(const LMH::String& name, const void* image) override;
    void replaceTextureImage(const LMH::String& name, const void* image) override;
    bool isLoaded(const LMH::String& name) override;
    // Texture resources only, in name order.
    void onDeviceLost() override;
    void onDeviceReset() override;
    void enableTextureResize(bool on) override;
    void getGroupFiles(const LMH::String& name, std::vector<LMH::String>& list) override;
    u32 getExtensionKind(const LMH::String& extension) const override;
    // Through the factories' decodeAhead; a group load uses it for its own files.
    std::shared_ptr<void> decodeAhead(const std::vector<LMH::String>& files) override;

    // iGraphicsResources: load(name), then the texture of that name or null; unload(name).
    iTexture* loadTexture(const LMH::String& name) override;
    void unloadTexture(const LMH::String& name) override;

    // The reference count of a resource (normalised lookup), 0 when it is not loaded.
    u32 getReferenceCount(const LMH::String& name) const;

private:
    struct sRecord {
        u32 count = 1;
        std::unique_ptr<iResource> resource;
        // Set for textures only: they hold device objects. Such a resource is an iTextureResource.
        bool device = false;
    };
    typedef std::map<LMH::String, sRecord> Records;

    // key is normalised.
    void loadFile(const LMH::String& key, u32 kind);
    void unloadFile(const LMH::String& key);
    // Null for kinds that can't be made here.
    std::unique_ptr<iResource> createResource(u32 kind, const LMH::String& key);
    void enterTextures(const iTextureResource& resource);
    void removeTextures(const iTextureResource& resource);
    // The record's resource of that kind; throws the getters' messages.
    iResource& requireResource(const LMH::String& name, u32 kind);

    Records m_resources;
    std::map<LMH::String, iTexture*> m_textures;
    std::map<LMH::String, u32> m_extensions;
    sResourceFactories m_factories;
    cTextureDescriptions* m_descriptions = nullptr;
};
