// The real texture resources and texture descriptions, apart from the manager so that programs
// which bring their own factories (the tests) do not link the texture code.
#include "media/ResourceManager.h"
#include "media/TextureDescriptions.h"
#include "media/TextureResource.h"
#include "platform/ImageDecodeAhead.h"

namespace {

iTextureResource* createTexture(const LMH::String& name) { return new cTextureResource(name); }
iTextureResource* createTextureFromImage(const LMH::String& name, const void* image) {
    return new cTextureResource(name, image);
}
cTextureDescriptions* createDescriptions() { return new cTextureDescriptions(); }
void destroyDescriptions(cTextureDescriptions* descriptions) { delete descriptions; }
std::shared_ptr<void> decodeAhead(const std::vector<LMH::String>& names) {
    return std::make_shared<cImageDecodeAhead>(names);
}

}  // namespace

sResourceFactories standardResourceFactories() {
    sResourceFactories factories;
    factories.createTexture = &createTexture;
    factories.createTextureFromImage = &createTextureFromImage;
    factories.createDescriptions = &createDescriptions;
    factories.destroyDescriptions = &destroyDescriptions;
    factories.decodeAhead = &decodeAhead;
    return factories;
}

cResourceManager::cResourceManager() : cResourceManager(standardResourceFactories()) {}
