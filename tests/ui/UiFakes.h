#pragma once
// Services the toolkit calls, made up in memory without a test framework (the benchmarks use them
// too): a clock the caller moves, and resources (textures of given sizes, ini documents from text).
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/Time.h"
#include "media/ResourceManager.h"
#include "platform/GraphicsFakes.h"
#include "platform/Texture.h"

namespace uifixture {

// The time service over a clock the test moves: advance(ms) then update().
class cManualTime : public iTime {
public:
    cManualTime() { startClock(); }
    u32 getCurrentTime() const override { return now; }
    // One frame of the given milliseconds.
    void step(u32 milliseconds) {
        now += milliseconds;
        update();
    }
    u32 now = 1000;
};

// Textures of given sizes and ini documents from text, by case-insensitive name.
class cFakeResources : public iResourceManager {
public:
    // A texture without device data: enough for everything but the real batch.
    iTexture* addTexture(const std::string& name, i32 width, i32 height) {
        std::unique_ptr<cTexture> texture(new cTexture(LMH::String::fromUtf8(name), nullptr, sPoint(width, height),
                                                       sVector2(0, 0), sVector2(f32(width), f32(height)), sVector2(0, 0),
                                                       sVector2(f32(width), f32(height)), false));
        iTexture* result = texture.get();
        textures[key(name)] = std::move(texture);
        return result;
    }
    // A texture with data on the device, for the real sprite batch. Drop the resources before the
    // device goes.
    iTexture* addDeviceTexture(const std::string& name, Host::GraphicsDevice& device, i32 width, i32 height) {
        textureData.emplace_back(new graphicsfixture::cCodeTextureData(device, width, height));
        std::unique_ptr<cTexture> texture(new cTexture(LMH::String::fromUtf8(name), textureData.back().get(),
                                                       sPoint(width, height), sVector2(0, 0),
                                                       sVector2(f32(width), f32(height)), sVector2(0, 0),
                                                       sVector2(f32(width), f32(height)), false));
        iTexture* result = texture.get();
        textures[key(name)] = std::move(texture);
        return result;
    }
    // Parses the text as the ini document of that name.
    iIni* addIni(const std::string& name, const std::string& text) {
        std::unique_ptr<cIni> ini(new cIni(LMH::String::fromUtf8(name), false));
        ini->parse(text.data(), text.size());
        iIni* result = ini.get();
        inis[key(name)] = std::move(ini);
        return result;
    }

    iTexture* getResource(const LMH::String& name) override {
        auto found = textures.find(key(name.toUtf8()));
        if (found == textures.end()) throw notLoaded(name);
        return found->second.get();
    }
    iFontMetrics* getFontMetrics(const LMH::String& name) override { throw notLoaded(name); }
    iXml* getXml(const LMH::String& name) override { throw notLoaded(name); }
    iIni* getIni(const LMH::String& name) override {
        auto found = inis.find(key(name.toUtf8()));
        if (found == inis.end()) throw notLoaded(name);
        return found->second.get();
    }
    iCurve* getCurveSet(const LMH::String&, const LMH::String&) override { return nullptr; }
    void registerExtension(const LMH::String&, u32) override {}
    void load(const LMH::String&) override {}
    void unload(const LMH::String&) override {}
    void reload(const LMH::String&) override {}
    void addResource(const LMH::String&, const void*) override {}
    void replaceTextureImage(const LMH::String&, const void*) override {}
    bool isLoaded(const LMH::String& name) override { return textures.count(key(name.toUtf8())) != 0; }
    void onDeviceLost() override {}
    void onDeviceReset() override {}
    void enableTextureResize(bool) override {}
    void getGroupFiles(const LMH::String&, std::vector<LMH::String>&) override {}
    u32 getExtensionKind(const LMH::String&) const override { return 0; }

    std::map<std::string, std::unique_ptr<cTexture>> textures;
    std::vector<std::unique_ptr<graphicsfixture::cCodeTextureData>> textureData;
    std::map<std::string, std::unique_ptr<cIni>> inis;

private:
    static std::string key(std::string name) {
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return name;
    }
    static Debug::Exception notLoaded(const LMH::String& name) {
        return Debug::Exception(LMH::format(LMH::String("Resource '%s' is not loaded."), name));
    }
};

}  // namespace uifixture
