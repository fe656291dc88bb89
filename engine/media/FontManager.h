#pragma once
// The fonts the game draws text with, by name, as "config/fonts.ini" lists them: one section per
// font, naming for each style (regular, bold) its metrics file ("font_regular"), its texture
// ("texture_regular") and its height ("height" for both styles, "height_bold" for one).
#include <map>

#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"
#include "platform/PlatformServices.h"

class iIni;

enum eFontStyle : u32 {
    FONT_REGULAR = 0,
    FONT_BOLD = 1,
    FONT_STYLE_COUNT = 2,
};

struct sFontInfo {
    LMH::String metrics[FONT_STYLE_COUNT];
    LMH::String textures[FONT_STYLE_COUNT];
    u32 heights[FONT_STYLE_COUNT] = {0, 0};
};

class iFontManager : public Singleton<iFontManager> {
public:
    virtual ~iFontManager() {}
    // The font of that name, any case. Throws "Invalid font name: '%s'" with the name as given.
    virtual const sFontInfo& getFont(const LMH::String& name) const = 0;
};

class cFontManager : public iFontManager, public iPlatformService {
public:
    typedef std::map<LMH::String, sFontInfo> Fonts;

    // Reads "config/fonts.ini" through the file manager; a missing file throws.
    cFontManager();
    // The same over a document already read (tools and tests).
    explicit cFontManager(const iIni& document);
    ~cFontManager() override;

    const sFontInfo& getFont(const LMH::String& name) const override;

    // "regular" and "bold"; the empty string for other indices.
    const LMH::String& getStyleName(u32 style) const;
    // FONT_STYLE_COUNT for a name that is no style.
    u32 getStyleIndex(const LMH::String& name) const;

    const Fonts& getFonts() const { return m_fonts; }

private:
    void fillStyles();
    void read(const iIni& document);

    std::map<u32, LMH::String> m_styleNames;
    std::map<LMH::String, u32> m_styleIndices;
    Fonts m_fonts;
};
