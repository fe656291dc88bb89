#pragma once
// The control that shows text: a string-table text or one set directly, drawn with a bitmap font
// in two styles (regular and bold), wrapped to a width, aligned around the control's position,
// optionally justified, with inline tags for bold, colour, line breaks and pictures; a line may
// be held to a width by cutting it short with an ellipsis (names players type). Every glyph
// is a child picture from a pool that only grows, so the ordinary draw pass draws the text and a
// changing text (a running score) allocates nothing once the pool is large enough.
#include <vector>

#include "core/Color.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "ui/Control.h"

class iFontMetrics;
struct sFontSymbol;

namespace UI {

class cPicture;

// Alignment codes shared by both axes.
enum eTextAlign : u32 {
    TEXT_ALIGN_CENTER = 0,
    TEXT_ALIGN_LEFT = 1,
    TEXT_ALIGN_RIGHT = 2,
    TEXT_ALIGN_TOP = 3,
    TEXT_ALIGN_BOTTOM = 4,
};

// One parsed unit of the text.
struct sTextItem {
    u32 kind = 0;  // 0 character, 1 inline picture
    sColor color{1.0f, 1.0f, 1.0f, 1.0f};
    u32 fontStyle = 0;  // 0 regular, 1 bold
    u32 code = 0;       // 10 a line break, 13 ignored, 32 a space
    LMH::String pictureName;
    u32 pictureAlign = TEXT_ALIGN_TOP;
    u32 lineIndex = 0;
};

// One laid-out line.
struct sTextLine {
    f32 width = 0.0f;         // pen position at the end, a trailing break space excluded
    f32 height = 0.0f;        // line height plus line spacing
    f32 baselineDrop = 0.0f;  // how far inline pictures reach above the font's line height
    f32 top = 0.0f;           // from the top of the text block
    u32 spaceCount = 0;       // break-point spaces
    bool hardEnd = true;      // ends at an explicit break, or is the last line
};

class cText : public cControl {
public:
    explicit cText(cControl* parent);
    ~cText() override;

    // A copy under the parent: control state, the source text (a string-table key stays a key),
    // alignments, spacing, font, tag parsing, justify, width and fit width.
    cControl* clone(cControl* parent) override;
    u32 getTypeId() const override { return CONTROL_TYPE_TEXT; }
    bool isType(u32 id) const override { return id == CONTROL_TYPE_TEXT || id == CONTROL_TYPE_CONTROL; }
    // The control keys, then "string", "font", "line_spacing", "justify", "text_width",
    // "filtering_type", "parse_tags", "align_hor", "align_ver", "fit_width"; lays out and rebuilds.
    void load(const iIni& ini, const LMH::String& section) override;
    // Rebuilds the glyph pictures when a change is pending, then updates the children.
    void update() override;
    // Only the debug cross and rectangle ("Debug" "enable_debug_features" and "draw_text_rect").
    void draw() override;
    void onDeactivate() override {}

    // Each does nothing when the value is unchanged; otherwise lays out and rebuilds at once.
    void setText(const LMH::String& text);
    void setLocalizedText(const LMH::String& key);
    void setFont(const LMH::String& name);
    void setHorizontalAlignment(u32 align);
    void setVerticalAlignment(u32 align);
    void setLineSpacing(i32 spacing);
    void setTextWidth(f32 width);
    void setJustify(bool on);
    // 0: lines as wide as their text. Otherwise a line wider than this is cut at the last
    // character that leaves room for an ellipsis, which ends it; the shown text stays whole.
    void setFitWidth(f32 width);
    // Off: '<', '>' and "/n" show as typed (names players type are shown this way).
    void setParseTags(bool on);
    // 0 none, 1 automatic filtering of the glyph pictures, 2 their draw flag use_filtering.
    void setFilteringType(i32 type);

    // Whether the regular style's font holds a glyph for the code unit (the font is not changed
    // by asking).
    bool hasGlyph(u32 unit) const;
    // (laid-out width, laid-out height); lays out first when a change is pending.
    sVector2 getTextSize();

    const LMH::String& getText() const { return m_shownText; }
    // The key given to setLocalizedText, or the text given to setText.
    const LMH::String& getSourceText() const { return m_sourceText; }
    const LMH::String& getFontName() const { return m_fontName; }
    u32 getHorizontalAlignment() const { return m_alignHorizontal; }
    u32 getVerticalAlignment() const { return m_alignVertical; }
    i32 getLineSpacing() const { return m_lineSpacing; }
    f32 getTextWidth() const { return m_textWidth; }
    f32 getFitWidth() const { return m_fitWidth; }
    bool isJustify() const { return m_justify; }
    bool isParseTags() const { return m_parseTags; }
    i32 getFilteringType() const { return m_filteringType; }

    // ---- for tests ----
    const std::vector<sTextItem>& getItems() const { return m_items; }
    const std::vector<sTextLine>& getLines() const { return m_lines; }
    std::size_t getPoolSize() const { return m_pool.size(); }
    u32 getPicturesInUse() const { return m_picturesInUse; }
    // How often the text was parsed, laid out and its glyphs rebuilt.
    u32 getParseCount() const { return m_parseCount; }
    u32 getLayoutCount() const { return m_layoutCount; }
    u32 getRebuildCount() const { return m_rebuildCount; }

private:
    void loadFonts();
    void parseText();
    // Cuts every line of the items wider than the fit width, and ends it with an ellipsis.
    void fitLines();
    // The pen's advance over the items from begin to end as one line, kerning included.
    f32 measureItems(std::vector<sTextItem>::const_iterator begin, std::vector<sTextItem>::const_iterator end) const;
    void layout();
    void rebuildGlyphs();
    // Relative to the control's position.
    sVector2 getLineOrigin(u32 line) const;
    f32 getJustifiedSpaceWidth(u32 line) const;
    // Parse, layout and rebuild (text, font, width, spacing, tags).
    void changed();
    // Rebuild only (alignment, justify).
    void glyphsChanged();
    void applyFiltering(cPicture* picture) const;
    // Null for a code the style's font lacks.
    const sFontSymbol* findSymbol(u32 style, u32 code) const;
    // In pixels.
    f32 getAdvance(u32 style, u32 code) const;
    // Pool entry index, shown, enabled and activated.
    cPicture* takePicture(u32 index);
    void hideUnused(u32 used);
    // Regular metrics and texture: without them the text stays empty.
    bool hasFont() const;

    LMH::String m_fontName;
    LMH::String m_shownText;
    LMH::String m_sourceText;
    bool m_localized = false;  // the source text is a string-table key
    u32 m_alignHorizontal = TEXT_ALIGN_LEFT;
    u32 m_alignVertical = TEXT_ALIGN_TOP;
    bool m_justify = false;
    f32 m_textWidth = 0.0f;
    f32 m_fitWidth = 0.0f;
    f32 m_layoutWidth = 0.0f;
    f32 m_layoutHeight = 0.0f;
    i32 m_lineSpacing = 0;
    bool m_parseTags = true;
    i32 m_filteringType = 1;
    bool m_debugRect = false;
    bool m_layoutDirty = false;
    bool m_glyphsDirty = false;
    std::vector<sTextItem> m_items;
    std::vector<sTextLine> m_lines;
    std::vector<u32> m_plainUnits;
    std::vector<cPicture*> m_pool;  // children of this control
    u32 m_picturesInUse = 0;
    iFontMetrics* m_metrics[2] = {nullptr, nullptr};
    LMH::String m_textureNames[2];
    u32 m_lineHeights[2] = {0, 0};
    sPoint m_textureSizes[2];    // of the font textures
    bool m_deferLayout = false;  // load and clone set many values, then lay out once
    u32 m_parseCount = 0;
    u32 m_layoutCount = 0;
    u32 m_rebuildCount = 0;
};

// The factory's creator for "text".
cControl* createText(cControl* parent);

// The string-table text of the key with the number put in place of every placeholder of
// argument 1 ("%1%" or the first printf-style one), formatted by the placeholder's kind; other
// placeholders put nothing, "%%" gives "%". Placeholders are rebuilt safely before any printf.
LMH::String formatLocalizedText(const LMH::String& key, u32 value);
// "%u".
LMH::String uintToString(u32 value);
// "CENTER" / "RIGHT" (horizontal) or "CENTER" / "BOTTOM" (vertical), case ignored; any other
// non-empty value gives left or top; an empty one keeps current.
u32 readTextAlignment(const LMH::String& value, bool horizontal, u32 current);

}  // namespace UI
