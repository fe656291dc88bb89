/*
 * Loads font records from an ini document into a map keyed by lower-cased section name, with
 * metrics file, texture and height for each style. fillStyles() must run before read(), since
 * read() builds every key from the style names it sets.
 */
#include "media/FontManager.h"

#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Format.h"
#include "core/Ini.h"

cFontManager::cFontManager() {
    fillStyles();
    // Read directly: the resource manager does not exist yet when the platform makes this.
    const cIni document(LMH::String("config/fonts.ini"), true);
    read(document);
}

cFontManager::cFontManager(const iIni& document) {
    fillStyles();
    read(document);
}

cFontManager::~cFontManager() {}

void cFontManager::fillStyles() {
    const char* const names[FONT_STYLE_COUNT] = {"regular", "bold"};
    for (u32 style = 0; style < FONT_STYLE_COUNT; ++style) {
        m_styleNames[style] = LMH::String(names[style]);
        m_styleIndices[LMH::String(names[style])] = style;
    }
}

// Height 20 with height_bold 24 gives regular 20 and bold 24; with neither key both heights stay
// 0.
void cFontManager::read(const iIni& document) {
    std::vector<LMH::String> sections;
    document.getSectionNames(sections);
    const LMH::String height("height");
    for (const LMH::String& section : sections) {
        // Sections differing only in case land on one record; the later one's values win.
        sFontInfo& font = m_fonts[section.toLower()];
        for (u32 style = 0; style < FONT_STYLE_COUNT; ++style) {
            const LMH::String& styleName = m_styleNames[style];
            font.metrics[style] = document.getValue(section, LMH::String("font_") + styleName);
            font.textures[style] = document.getValue(section, LMH::String("texture_") + styleName);
            // An empty value keeps what came before, so "height" serves both styles.
            u32 value = 0;
            LMH::fromString(document.getValue(section, height), value);
            LMH::fromString(document.getValue(section, height + "_" + styleName), value);
            font.heights[style] = value;
        }
    }
}

const sFontInfo& cFontManager::getFont(const LMH::String& name) const {
    Fonts::const_iterator found = m_fonts.find(name.toLower());
    if (found == m_fonts.end()) throw Debug::Exception(LMH::format(LMH::String("Invalid font name: '%s'"), name));
    return found->second;
}

const LMH::String& cFontManager::getStyleName(u32 style) const {
    // Static, so the reference returned for an unknown index stays valid.
    static const LMH::String none;
    std::map<u32, LMH::String>::const_iterator found = m_styleNames.find(style);
    return found == m_styleNames.end() ? none : found->second;
}

u32 cFontManager::getStyleIndex(const LMH::String& name) const {
    // Unlike font names, style names match with case as given.
    std::map<LMH::String, u32>::const_iterator found = m_styleIndices.find(name);
    return found == m_styleIndices.end() ? u32(FONT_STYLE_COUNT) : found->second;
}
