#pragma once
// Fonts and string tables made up in memory for the text control (the benchmark uses them too):
// bitmap font metrics with fixed advances, a font manager over a table, resources that also hand
// out font metrics, and a strict string table.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "UiFakes.h"
#include "core/Exception.h"
#include "core/Format.h"
#include "core/StringManager.h"
#include "media/FontManager.h"
#include "media/FontMetrics.h"

namespace textfakes {

// Metrics in texture-size units, like the real files: rect is (u0, v0, width, height).
class cFakeFontMetrics : public iFontMetrics {
public:
    explicit cFakeFontMetrics(const char* name) : m_name(name) {}
    const LMH::String& getName() const override { return m_name; }
    // Like the real metrics: an unknown code gets a zero record, kept from then on.
    const sFontSymbol& getSymbol(i32 code) override { return symbols[code]; }
    bool hasSymbol(i32 code) const override { return symbols.count(code) != 0; }
    f32 getKerning(i32 first, i32 second) const override {
        auto found = kernings.find(std::make_pair(first, second));
        return found == kernings.end() ? 0.0f : found->second.kerning;
    }
    f32 getKerningSecond(i32 first, i32 second) const override {
        auto found = kernings.find(std::make_pair(first, second));
        return found == kernings.end() ? 0.0f : found->second.second;
    }

    // Printable ASCII '!'..'~' in cells of (cellW, cellH) on a 10-column grid; the space
    // advances half a cell and has an empty rectangle.
    void fillGrid(f32 cellW, f32 cellH, f32 advance) {
        for (i32 code = 33; code < 127; ++code) {
            sFontSymbol& symbol = symbols[code];
            const i32 index = code - 33;
            symbol.rect = sRect(f32(index % 10) * cellW, f32(index / 10) * cellH, cellW, cellH);
            symbol.advance = advance;
        }
        sFontSymbol& space = symbols[32];
        space.rect = sRect(0.0f, 0.0f, 0.0f, 0.0f);
        space.advance = advance * 0.5f;
    }

    std::map<i32, sFontSymbol> symbols;
    std::map<std::pair<i32, i32>, sFontKerning> kernings;

private:
    LMH::String m_name;
};

class cFakeFontManager : public iFontManager {
public:
    const sFontInfo& getFont(const LMH::String& name) const override {
        auto found = fonts.find(name.toLower().toUtf8());
        if (found == fonts.end()) throw Debug::Exception(LMH::format(LMH::String("Invalid font name: '%s'"), name));
        return found->second;
    }
    void add(const std::string& name, const char* regularMetrics, const char* regularTexture, u32 regularHeight,
             const char* boldMetrics, const char* boldTexture, u32 boldHeight) {
        sFontInfo& info = fonts[name];
        info.metrics[FONT_REGULAR] = regularMetrics;
        info.textures[FONT_REGULAR] = regularTexture;
        info.heights[FONT_REGULAR] = regularHeight;
        info.metrics[FONT_BOLD] = boldMetrics;
        info.textures[FONT_BOLD] = boldTexture;
        info.heights[FONT_BOLD] = boldHeight;
    }
    std::map<std::string, sFontInfo> fonts;
};

// The made-up resources plus font metrics by exact name.
class cFontResources : public uifixture::cFakeResources {
public:
    iFontMetrics* getFontMetrics(const LMH::String& name) override {
        auto found = metrics.find(name.toUtf8());
        if (found == metrics.end()) return uifixture::cFakeResources::getFontMetrics(name);
        return found->second;
    }
    std::map<std::string, iFontMetrics*> metrics;
};

// Puts font resources in the slot in place of the plain ones (one resource manager at a time).
inline cFontResources* replaceWithFontResources(std::unique_ptr<uifixture::cFakeResources>& slot) {
    slot.reset();
    cFontResources* fonts = new cFontResources;
    slot.reset(fonts);
    return fonts;
}

// A strict string table.
class cFakeStrings : public iStringManager {
public:
    bool hasString(const LMH::String& key) const override { return key.isEmpty() || table.count(key) != 0; }
    LMH::String getString(const LMH::String& key) const override {
        if (key.isEmpty()) return LMH::String();
        auto found = table.find(key);
        if (found == table.end())
            throw Debug::Exception(LMH::format(LMH::String("String table key '%s' is not found."), key));
        return found->second;
    }
    void reload() override {}
    void addStringFile(const LMH::String&, bool) override {}
    void add(const char* key, const char* text) { table[LMH::String::fromUtf8(key)] = LMH::String::fromUtf8(text); }
    std::map<LMH::String, LMH::String> table;
};

}  // namespace textfakes
