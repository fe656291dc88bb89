#pragma once
// Services the toolkit calls, made up in memory without a test framework (the benchmarks use them
// too): a clock the caller moves, and resources (textures of given sizes, ini documents from text).
#include <algorithm>
#include <cctype>
#include <functional>
#include <utility>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/Time.h"
#include "media/Curve.h"
#include "media/ResourceManager.h"
#include "platform/GraphicsFakes.h"
#include "platform/Texture.h"

namespace uifixture {

// A curve through points, straight between them and flat beyond the ends.
class cLineCurve : public iCurve {
public:
    explicit cLineCurve(std::vector<sVector2> points) : m_points(std::move(points)) {}
    f32 evaluate(f32 position) const override {
        if (m_points.empty()) return 0.0f;
        if (position <= m_points.front().x) return m_points.front().y;
        for (std::size_t i = 1; i < m_points.size(); ++i) {
            const sVector2& a = m_points[i - 1];
            const sVector2& b = m_points[i];
            if (position <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (position - a.x) / (b.x - a.x) : b.y;
        }
        return m_points.back().y;
    }
    f32 getStart() const override { return m_points.empty() ? 0.0f : m_points.front().x; }
    f32 getEnd() const override { return m_points.empty() ? 0.0f : m_points.back().x; }
    sVector2 getRange() const override { return sVector2(getStart(), getEnd()); }

private:
    std::vector<sVector2> m_points;
};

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
    // A curve of the set under its full name ("appear.pos_x"), both compared without case.
    iCurve* addCurve(const std::string& set, const std::string& name, std::vector<sVector2> points) {
        std::unique_ptr<iCurve>& slot = curves[key(set) + "|" + key(name)];
        slot.reset(new cLineCurve(std::move(points)));
        return slot.get();
    }
    // The files a group name stands for.
    void addGroup(const std::string& name, std::vector<std::string> files) { groups[key(name)] = std::move(files); }

    iCurve* getCurveSet(const LMH::String& set, const LMH::String& name) override {
        auto found = curves.find(key(set.toUtf8()) + "|" + key(name.toUtf8()));
        return found == curves.end() ? nullptr : found->second.get();
    }
    void registerExtension(const LMH::String&, u32) override {}
    // Every call is recorded; counts follows the references (a name that reaches 0 is dropped).
    void load(const LMH::String& name) override {
        loads.push_back(name.toUtf8());
        ++counts[key(name.toUtf8())];
        if (onLoad) onLoad(name.toUtf8());
    }
    void unload(const LMH::String& name) override {
        unloads.push_back(name.toUtf8());
        auto found = counts.find(key(name.toUtf8()));
        if (found != counts.end() && --found->second <= 0) counts.erase(found);
    }
    void reload(const LMH::String& name) override { reloads.push_back(name.toUtf8()); }
    void addResource(const LMH::String&, const void*) override {}
    void replaceTextureImage(const LMH::String&, const void*) override {}
    bool isLoaded(const LMH::String& name) override { return textures.count(key(name.toUtf8())) != 0; }
    void onDeviceLost() override {}
    void onDeviceReset() override {}
    void enableTextureResize(bool on) override { textureResizes.push_back(on); }
    void getGroupFiles(const LMH::String& name, std::vector<LMH::String>& list) override {
        auto found = groups.find(key(name.toUtf8()));
        if (found == groups.end()) return;
        for (const std::string& file : found->second) list.push_back(LMH::String::fromUtf8(file));
    }
    u32 getExtensionKind(const LMH::String&) const override { return 0; }
    // Only the number of files asked for each time.
    std::shared_ptr<void> decodeAhead(const std::vector<LMH::String>& files) override {
        aheads.push_back(u32(files.size()));
        return nullptr;
    }

    std::map<std::string, std::unique_ptr<cTexture>> textures;
    std::vector<std::unique_ptr<graphicsfixture::cCodeTextureData>> textureData;
    std::map<std::string, std::unique_ptr<cIni>> inis;
    std::map<std::string, std::unique_ptr<iCurve>> curves;
    std::map<std::string, std::vector<std::string>> groups;
    std::vector<std::string> loads;
    std::vector<std::string> unloads;
    std::vector<std::string> reloads;
    std::map<std::string, int> counts;
    std::vector<u32> aheads;
    // Each enableTextureResize, in order.
    std::vector<bool> textureResizes;
    // Called by every load with the name, when set (a test's clock can move here).
    std::function<void(const std::string&)> onLoad;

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
