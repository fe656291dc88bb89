#pragma once
// Settings from a table the caller fills, and texture data made in code: without a test framework
// (the benchmarks use them too).
#include <memory>
#include <map>
#include <string>
#include <utility>

#include "core/Settings.h"
#include "core/String.h"
#include "core/Vector.h"
#include "host/GraphicsDevice.h"
#include "host/RecordingGraphicsDevice.h"
#include "platform/Graphics.h"
#include "platform/Texture.h"

namespace graphicsfixture {

class cTableSettings : public iSettings {
public:
    LMH::String get(const LMH::String& section, const LMH::String& key) override {
        auto found = values.find(std::make_pair(section.toUtf8(), key.toUtf8()));
        return found == values.end() ? LMH::String() : LMH::String::fromUtf8(found->second.c_str());
    }
    std::map<std::pair<std::string, std::string>, std::string> values;
};

// Texture data made in code: a device texture of its own; the texture size is what the batch
// divides by, the u/v scale what the side fillers use.
class cCodeTextureData : public iTextureData {
public:
    cCodeTextureData(Host::GraphicsDevice& device, i32 width, i32 height, sVector2 uvScale = sVector2(1.0f, 1.0f))
        : m_texture(device.createTexture(u32(width), u32(height), Host::DeviceFormat::A8R8G8B8)),
          m_size(width, height),
          m_uvScale(uvScale) {}
    const sPoint& getImageSize() const override { return m_size; }
    const sPoint& getTextureSize() const override { return m_size; }
    const sVector2& getUVScale() const override { return m_uvScale; }
    void reload() override {}
    void rebuild(const void*) override {}
    void onDeviceLost() override {}
    void onDeviceReset() override {}
    Host::DeviceTexture* getDeviceTexture() const override { return m_texture.get(); }
    bool isOpaque() const override { return opaque; }

    bool opaque = false;

private:
    std::unique_ptr<Host::DeviceTexture> m_texture;
    sPoint m_size;
    sVector2 m_uvScale;
};

// The graphics service on a new recording device with a 1920 x 1080 desktop. The service owns
// the device; device (when given) receives it.
inline std::unique_ptr<cGraphics> makeRecordingGraphics(Host::RecordingGraphicsDevice** device = nullptr) {
    std::shared_ptr<std::unique_ptr<Host::RecordingGraphicsDevice>> made =
        std::make_shared<std::unique_ptr<Host::RecordingGraphicsDevice>>(new Host::RecordingGraphicsDevice());
    (*made)->describeDesktop(1920, 1080);
    if (device) *device = made->get();
    return std::make_unique<cGraphics>(
        [made](std::string&) -> std::unique_ptr<Host::GraphicsDevice> { return std::move(*made); });
}

}  // namespace graphicsfixture
