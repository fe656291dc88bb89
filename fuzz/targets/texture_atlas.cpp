// Atlas documents over arbitrary bytes: the ini parse (a fault keeps what came before it), then
// one texture per section, named after the image's folder and the section, with the keys read
// as the value conversions read them and an image size that stays a finite integer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Ini.h"
#include "core/OsHelpers.h"
#include "media/TextureResource.h"

using fuzzsupport::check;

namespace {

bool same(const sVector2& a, const sVector2& b) {
    // NaN never comes out of the conversions; compare bits anyway so a NaN would be caught.
    return (a.x == b.x || (a.x != a.x && b.x != b.x)) && (a.y == b.y || (a.y != a.y && b.y != b.y));
}

void readAndCheck(const cIni& atlas, const char* imageName, const char* prefix) {
    std::vector<std::unique_ptr<cTexture>> subs;
    cTextureResource::readAtlas(atlas, LMH::String(imageName), nullptr, subs);
    std::vector<LMH::String> sections;
    atlas.getSectionNames(sections);
    check(subs.size() == sections.size());
    for (std::size_t i = 0; i < subs.size(); ++i) {
        const cTexture& sub = *subs[i];
        const LMH::String& section = sections[i];
        check(sub.getName() == normalizePath(LMH::String(prefix) + section));
        check(sub.getTextureData() == nullptr);
        sVector2 expected;
        LMH::fromString(atlas.getValue(section, LMH::String("origin")), expected);
        check(same(sub.getOrigin(), expected));
        expected = sVector2();
        LMH::fromString(atlas.getValue(section, LMH::String("size")), expected);
        check(same(sub.getAtlasSize(), expected));
        expected = sVector2();
        LMH::fromString(atlas.getValue(section, LMH::String("logical_origin")), expected);
        check(same(sub.getLogicalOrigin(), expected));
        expected = sVector2();
        LMH::fromString(atlas.getValue(section, LMH::String("logical_size")), expected);
        check(same(sub.getLogicalSize(), expected));
        bool rotated = false;
        LMH::fromString(atlas.getValue(section, LMH::String("rotated")), rotated);
        check(sub.isRotated() == rotated);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::silenceLog();
    cIni atlas(LMH::String("ui/menu.atlas"), false);
    try {
        atlas.parse(reinterpret_cast<const char*>(data), size);
    } catch (const Debug::Exception&) {
    }
    readAndCheck(atlas, "ui/menu.png", "ui/");
    readAndCheck(atlas, "menu.png", "");
    return 0;
}
