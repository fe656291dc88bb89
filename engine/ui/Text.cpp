/*
 * Turns a string into positioned glyph pictures for a text control. The shown string is parsed
 * into items: characters, line breaks and inline pictures, each carrying a bold style and a colour
 * from tags. The items may be cut to a fit width with an ellipsis, then wrapped into lines that
 * record width, height, space count and picture rise. rebuildGlyphs turns the items into pooled
 * child pictures, placed from each line's aligned origin and, on justified lines, widened spaces.
 * Setters mark m_layoutDirty and m_glyphsDirty and do the work at once unless m_deferLayout holds
 * it back; update and getTextSize finish any pending work.
 */
#include "ui/Text.h"

#include <algorithm>
#include <cmath>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/StringManager.h"
#include "media/FontManager.h"
#include "media/FontMetrics.h"
#include "media/ResourceManager.h"
#include "platform/Graphics.h"
#include "platform/Texture.h"
#include "ui/Picture.h"
#include "ui/UIPasses.h"
#include "ui/UIResources.h"

namespace UI {
namespace {

// Means the current line has no space to break at yet; endLine resets lastBreak to it for every
// new line.
const u32 kNoBreak = 0xFFFFFFFFu;
const u32 kCrossColor = 0xFFFF0066u;
const u32 kRectColor = 0xFF00FF00u;

// Rounds half upward: 2.5 gives 3 and -2.5 gives -2, so glyphs land on whole pixels.
f32 snap(f32 value) { return std::floor(value + 0.5f); }

// Without a settings instance the flag is false; otherwise it is whatever fromString leaves in on,
// which starts false.
bool readSettingFlag(const char* section, const char* key) {
    iSettings* settings = iSettings::getInstance();
    if (!settings) return false;
    bool on = false;
    LMH::fromString(settings->get(LMH::String(section), LMH::String(key)), on);
    return on;
}

// The pixel size of a named texture, used both for font textures and for inline pictures.
sPoint textureSize(const LMH::String& name) { return requireResources(name).getResource(name)->getSize(); }

// Only space and tab count as blanks, so a line feed inside a tag body is part of a word.
bool isBlank(LMH::Unit unit) { return unit == ' ' || unit == '\t'; }

// The words of a tag body, split at blanks.
void splitWords(const LMH::String& text, u32 begin, u32 end, std::vector<LMH::String>& words) {
    // The vector is reused for every tag, so it is cleared first; "img src=a valign=BOTTOM" gives
    // three words.
    words.clear();
    u32 i = begin;
    while (i < end) {
        while (i < end && isBlank(text[i])) ++i;
        const u32 start = i;
        while (i < end && !isBlank(text[i])) ++i;
        // A run of blanks yields no empty word, and a body of blanks alone yields no words, which
        // parseText treats as not a tag.
        if (i > start) words.push_back(text.substring(start, i));
    }
}

// How far an inline picture of height h reaches above the regular line height.
f32 pictureRise(u32 align, i32 height, i32 regularHeight) {
    // Halves in integers before converting: a 21-high picture over a regular height of 16 rises 2,
    // not 2.5. A shorter picture gives a negative rise. Top, and any other value, rises 0.
    if (align == TEXT_ALIGN_CENTER) return f32((height - regularHeight) / 2);
    if (align == TEXT_ALIGN_BOTTOM) return f32(height - regularHeight);
    return 0.0f;
}

}  // namespace

cText::cText(cControl* parent) : cControl(parent) {
    // Both flags must be on. They are read once here, so later settings changes leave existing
    // texts as they are.
    m_debugRect = readSettingFlag("Debug", "enable_debug_features") && readSettingFlag("Debug", "draw_text_rect");
}

cText::~cText() {
    // The release flush detaches the children before it deletes anything, and deletes the glyph
    // pictures itself. A text deleted directly (a parentless one) still holds them: delete them
    // here, or they would stay in the draw set with a dangling parent.
    const std::vector<cControl*>& children = getChildren();
    for (cPicture* picture : m_pool) {
        if (std::find(children.begin(), children.end(), picture) != children.end()) delete picture;
    }
}

cControl* cText::clone(cControl* parent) {
    // The parent is given at construction, so the copy is already among the parent's children if a
    // step below throws.
    cText* copy = new cText(parent);
    try {
        copy->init();
        copy->cControl::assign(*this);
        // One layout for the whole copy.
        copy->m_deferLayout = true;
        // A localized source is translated again for the copy, so the copy shows the current
        // string-table text for the key.
        if (m_localized) {
            copy->setLocalizedText(m_sourceText);
        } else {
            copy->setText(m_sourceText);
        }
        copy->m_lineSpacing = m_lineSpacing;
        copy->m_alignHorizontal = m_alignHorizontal;
        copy->m_alignVertical = m_alignVertical;
        copy->m_parseTags = m_parseTags;
        copy->m_justify = m_justify;
        copy->m_textWidth = m_textWidth;
        copy->m_fitWidth = m_fitWidth;
        copy->m_filteringType = m_filteringType;
        copy->setFont(m_fontName);
        copy->m_deferLayout = false;
        // With the defer flag cleared, this runs the copy's one layout and rebuild. It also covers
        // setters that returned early because a value equalled the default.
        copy->changed();
    } catch (...) {
        // It already hangs in the parent's children: let the release flush take it.
        releaseControl(copy);
        throw;
    }
    return copy;
}

void cText::load(const iIni& ini, const LMH::String& section) {
    cControl::load(ini, section);
    // While this is set, each setter below only marks the text dirty; fields are mostly written
    // directly, since changed runs once at the end.
    m_deferLayout = true;
    try {
        const LMH::String key = ini.getValue(section, LMH::String("string"));
        if (!key.isEmpty()) setLocalizedText(key);
        const LMH::String font = ini.getValue(section, LMH::String("font"));
        if (!font.isEmpty()) setFont(font);
        LMH::fromString(ini.getValue(section, LMH::String("line_spacing")), m_lineSpacing);
        LMH::fromString(ini.getValue(section, LMH::String("justify")), m_justify);
        LMH::fromString(ini.getValue(section, LMH::String("text_width")), m_textWidth);
        i32 filtering = m_filteringType;
        LMH::fromString(ini.getValue(section, LMH::String("filtering_type")), filtering);
        // Goes through the setter so that pictures already in the pool are filtered again; changed
        // does not touch filtering.
        setFilteringType(filtering);
        LMH::fromString(ini.getValue(section, LMH::String("parse_tags")), m_parseTags);
        m_alignHorizontal = readTextAlignment(ini.getValue(section, LMH::String("align_hor")), true, m_alignHorizontal);
        m_alignVertical = readTextAlignment(ini.getValue(section, LMH::String("align_ver")), false, m_alignVertical);
        LMH::fromString(ini.getValue(section, LMH::String("fit_width")), m_fitWidth);
    } catch (...) {
        // Cleared before rethrowing so that later setters lay out again; the dirty flags stay set
        // for update to finish.
        m_deferLayout = false;
        throw;
    }
    m_deferLayout = false;
    changed();
}

void cText::update() {
    // layout on its own never rebuilds; rebuildGlyphs lays out first when that is also pending.
    if (m_glyphsDirty) rebuildGlyphs();
    cControl::update();
}

void cText::draw() {
    if (!m_debugRect) return;
    iGraphics* graphics = iGraphics::getInstance();
    if (!graphics) return;
    // Lays out first so the rectangle matches the current text rather than an older layout.
    if (m_layoutDirty) layout();
    const sVector2 at = getWorldPosition();
    // A six-pixel cross at the control's position, the point the alignments are measured from.
    graphics->addDebugLine(sVector2(at.x - 3.0f, at.y), sVector2(at.x + 3.0f, at.y), kCrossColor);
    graphics->addDebugLine(sVector2(at.x, at.y - 3.0f), sVector2(at.x, at.y + 3.0f), kCrossColor);

    // Placed as getLineOrigin places lines: a centred width of 100 at x 50 spans 0 to 100.
    const f32 w = m_layoutWidth, h = m_layoutHeight;
    f32 left = at.x, top = at.y;
    if (m_alignHorizontal == TEXT_ALIGN_CENTER) left -= w * 0.5f;
    else if (m_alignHorizontal == TEXT_ALIGN_RIGHT) left -= w;
    if (m_alignVertical == TEXT_ALIGN_CENTER) top -= h * 0.5f;
    else if (m_alignVertical == TEXT_ALIGN_BOTTOM) top -= h;
    const sVector2 a(left, top), b(left + w, top), c(left + w, top + h), d(left, top + h);
    graphics->addDebugLine(a, b, kRectColor);
    graphics->addDebugLine(b, c, kRectColor);
    graphics->addDebugLine(c, d, kRectColor);
    graphics->addDebugLine(d, a, kRectColor);
}

// ---- setters ----

void cText::setText(const LMH::String& text) {
    // Compares with the shown text, so setting the words a localized text already shows changes
    // nothing and keeps it localized under its key.
    if (text == m_shownText) return;
    m_sourceText = text;
    m_shownText = text;
    m_localized = false;
    changed();
}

void cText::setLocalizedText(const LMH::String& key) {
    // The global string-table lookup, not the member getText.
    const LMH::String translation = ::getText(key);
    if (translation == m_shownText) {
        // The same words under another key: nothing to lay out, but copies follow the key.
        m_sourceText = key;
        m_localized = true;
        return;
    }
    m_sourceText = key;
    m_shownText = translation;
    m_localized = true;
    changed();
}

void cText::setFont(const LMH::String& name) {
    // An empty name leaves every style empty in loadFonts, so the text shows nothing until a font
    // is set.
    if (name == m_fontName) return;
    m_fontName = name;
    loadFonts();
    changed();
}

void cText::setHorizontalAlignment(u32 align) {
    if (align == m_alignHorizontal) return;
    m_alignHorizontal = align;
    // Only line origins depend on alignment, so the lines are kept and only the pictures move.
    glyphsChanged();
}

void cText::setVerticalAlignment(u32 align) {
    if (align == m_alignVertical) return;
    m_alignVertical = align;
    glyphsChanged();
}

void cText::setLineSpacing(i32 spacing) {
    if (spacing == m_lineSpacing) return;
    m_lineSpacing = spacing;
    changed();
}

void cText::setTextWidth(f32 width) {
    if (width == m_textWidth) return;
    m_textWidth = width;
    changed();
}

void cText::setFitWidth(f32 width) {
    if (width == m_fitWidth) return;
    m_fitWidth = width;
    changed();
}

void cText::setJustify(bool on) {
    if (on == m_justify) return;
    m_justify = on;
    glyphsChanged();
}

void cText::setParseTags(bool on) {
    if (on == m_parseTags) return;
    m_parseTags = on;
    changed();
}

void cText::setFilteringType(i32 type) {
    if (type == m_filteringType) return;
    m_filteringType = type;
    // Every pooled picture gets the type, hidden ones included, so a reused picture already
    // carries it.
    for (cPicture* picture : m_pool) applyFiltering(picture);
}

void cText::applyFiltering(cPicture* picture) const {
    picture->setAutoFilteringExplicit(true);
    // Types other than 1 and 2, 0 among them, explicitly turn off both automatic filtering and the
    // draw flag.
    picture->setAutoFiltering(m_filteringType == 1);
    picture->setDrawFlag(DF_USE_FILTERING, m_filteringType == 2);
}

bool cText::hasGlyph(u32 unit) const { return m_metrics[FONT_REGULAR] && m_metrics[FONT_REGULAR]->hasSymbol(i32(unit)); }

sVector2 cText::getTextSize() {
    if (m_layoutDirty) layout();
    return sVector2(m_layoutWidth, m_layoutHeight);
}

void cText::changed() {
    // Both flags are set before the defer check, so work held back by m_deferLayout is still found
    // by update or getTextSize.
    m_layoutDirty = true;
    m_glyphsDirty = true;
    if (m_deferLayout) return;
    layout();
    rebuildGlyphs();
}

// Origins and space widths only: the lines stay as they are.
void cText::glyphsChanged() {
    // The layout flag is left alone: the lines and widths stay valid.
    m_glyphsDirty = true;
    if (m_deferLayout) return;
    rebuildGlyphs();
}

// ---- fonts ----

void cText::loadFonts() {
    // Everything is reset first, so a throw below leaves no mix of the old and new fonts.
    for (u32 style = 0; style < FONT_STYLE_COUNT; ++style) {
        m_metrics[style] = nullptr;
        m_textureNames[style] = LMH::String();
        m_lineHeights[style] = 0;
        m_textureSizes[style] = sPoint(0, 0);
    }
    if (m_fontName.isEmpty()) return;
    iFontManager* fonts = iFontManager::getInstance();
    if (!fonts) throw Debug::Exception(LMH::format(LMH::String("Invalid font name: '%s'"), m_fontName));
    const sFontInfo& info = fonts->getFont(m_fontName);
    for (u32 style = 0; style < FONT_STYLE_COUNT; ++style) {
        // A font without a bold face draws its bold text in the regular one.
        const u32 from = info.metrics[style].isEmpty() ? u32(FONT_REGULAR) : style;
        if (info.metrics[from].isEmpty()) continue;
        m_metrics[style] = requireResources(info.metrics[from]).getFontMetrics(info.metrics[from]);
        m_textureNames[style] = info.textures[from];
        m_lineHeights[style] = info.heights[from];
        // Advances are in texture widths.
        if (!m_textureNames[style].isEmpty()) m_textureSizes[style] = textureSize(m_textureNames[style]);
    }
}

const sFontSymbol* cText::findSymbol(u32 style, u32 code) const {
    iFontMetrics* metrics = m_metrics[style];
    // Asking with getSymbol alone would add a record for an unknown code.
    if (!metrics || !metrics->hasSymbol(i32(code))) return nullptr;
    return &metrics->getSymbol(i32(code));
}

f32 cText::getAdvance(u32 style, u32 code) const {
    const sFontSymbol* symbol = findSymbol(style, code);
    // An advance of 0.05 on a 512-wide texture gives 25.6 pixels; a code the font lacks gives 0.
    return symbol ? symbol->advance * f32(m_textureSizes[style].x) : 0.0f;
}

// ---- parsing ----

void cText::parseText() {
    ++m_parseCount;
    m_items.clear();
    m_plainUnits.clear();
    const LMH::String& text = m_shownText;
    const u32 length = text.length();
    // Each code unit produces at most one item, so this reservation covers the whole parse.
    m_items.reserve(length);
    m_plainUnits.reserve(length);

    sTextItem item;
    // Without tags, each unit becomes a white regular item; "/n" stays two characters, while a
    // real line feed (10) still breaks in layout.
    if (!m_parseTags) {
        for (u32 i = 0; i < length; ++i) {
            item.code = u32(text[i]);
            m_items.push_back(item);
            m_plainUnits.push_back(item.code);
        }
        return;
    }

    u32 style = FONT_REGULAR;
    sColor color(1.0f, 1.0f, 1.0f, 1.0f);
    std::vector<LMH::String> words;
    auto addCharacter = [&](u32 code) {
        sTextItem character;
        character.color = color;
        character.fontStyle = style;
        character.code = code;
        m_items.push_back(character);
        m_plainUnits.push_back(code);
    };
    auto addBreak = [&]() {
        sTextItem lineBreak;
        lineBreak.color = color;
        lineBreak.fontStyle = style;
        lineBreak.code = 10;
        m_items.push_back(lineBreak);
    };

    u32 i = 0;
    while (i < length) {
        const LMH::Unit unit = text[i];
        // "/n" is a break and "//" is one slash; a lone '/', or one at the end, falls through as a
        // character.
        if (unit == '/' && i + 1 < length && (text[i + 1] == 'n' || text[i + 1] == '/')) {
            if (text[i + 1] == 'n') addBreak();
            else addCharacter('/');
            i += 2;
            continue;
        }
        if (unit == '<') {
            // With no later '>', or an unknown or rejected tag, the '<' is added as a character
            // and scanning goes on with the next unit, so the tag shows as typed.
            const u32 close = text.find(LMH::Unit('>'), i + 1);
            if (close != LMH::String::npos) {
                // "</b>" is a closing tag; "</>" yields no words and is not taken.
                const bool closing = i + 1 < close && text[i + 1] == '/';
                splitWords(text, closing ? i + 2 : i + 1, close, words);
                bool taken = false;
                if (!words.empty()) {
                    const LMH::String& name = words[0];
                    if (name == LMH::String("b")) {
                        // Bold does not nest: any closing tag returns to regular. A closing
                        // "</br>" still adds a break, because br ignores the closing mark.
                        style = closing ? u32(FONT_REGULAR) : u32(FONT_BOLD);
                        taken = true;
                    } else if (name == LMH::String("color")) {
                        if (closing) {
                            // A closing tag resets to white, not to the colour before the tag;
                            // "<color>" with no value is consumed and keeps the current colour.
                            color = sColor(1.0f, 1.0f, 1.0f, 1.0f);
                        } else if (words.size() > 1) {
                            sColor read(1.0f, 1.0f, 1.0f, 1.0f);
                            LMH::fromString(words[1], read);
                            color = read;
                        }
                        taken = true;
                    } else if (name == LMH::String("br")) {
                        addBreak();
                        taken = true;
                    } else if (name == LMH::String("img")) {
                        sTextItem picture;
                        picture.kind = 1;
                        picture.color = color;
                        picture.fontStyle = style;
                        for (std::size_t w = 1; w < words.size(); ++w) {
                            // Attributes are key=value words with no blanks inside. Words without
                            // '=' are skipped, and the value keeps any quotes as typed.
                            const u32 equals = words[w].find(LMH::Unit('='));
                            if (equals == LMH::String::npos) continue;
                            const LMH::String key = words[w].substring(0, equals);
                            const LMH::String value = words[w].substring(equals + 1);
                            if (key == LMH::String("src")) picture.pictureName = value;
                            else if (key == LMH::String("valign"))
                                picture.pictureAlign = readTextAlignment(value, false, TEXT_ALIGN_TOP);
                        }
                        // An img tag without src is not taken and shows as typed.
                        if (!picture.pictureName.isEmpty()) {
                            m_items.push_back(picture);
                            taken = true;
                        }
                    }
                }
                if (taken) {
                    i = close + 1;
                    continue;
                }
            }
        }
        addCharacter(u32(unit));
        ++i;
    }
}

// ---- fitting ----

f32 cText::measureItems(std::vector<sTextItem>::const_iterator begin,
                        std::vector<sTextItem>::const_iterator end) const {
    f32 penX = 0.0f;
    u32 previous = 0;
    for (auto item = begin; item != end; ++item) {
        // A picture adds its texture width and breaks the kerning chain.
        if (item->kind == 1) {
            penX += f32(textureSize(item->pictureName).x);
            previous = 0;
            continue;
        }
        // Breaks and 13 are passed over without resetting previous, so kerning still joins the
        // characters on either side.
        if (item->code == 13 || item->code == 10) continue;
        penX += getAdvance(item->fontStyle, item->code);
        if (previous != 0) {
            penX += m_metrics[item->fontStyle]->getKerning(i32(previous), i32(item->code)) *
                    f32(m_textureSizes[item->fontStyle].x);
        }
        previous = item->code;
    }
    return penX;
}

void cText::fitLines() {
    // The font's own ellipsis when it has one, else three full stops.
    const bool ellipsisGlyph = hasGlyph(0x2026);
    std::vector<sTextItem> fitted;
    fitted.reserve(m_items.size() + 3);
    auto lineBegin = m_items.cbegin();
    while (lineBegin != m_items.cend()) {
        auto lineEnd = lineBegin;
        while (lineEnd != m_items.cend() && !(lineEnd->kind == 0 && lineEnd->code == 10)) ++lineEnd;
        if (measureItems(lineBegin, lineEnd) > m_fitWidth) {
            // The longest start of the line that still holds the ellipsis; a start that ends in
            // blanks drops them, so the ellipsis follows the last letter.
            std::vector<sTextItem> cut;
            // Each pass drops one more item from the end. The first pass already drops the last
            // item, since the whole line did not fit.
            for (auto keep = lineEnd; keep != lineBegin;) {
                --keep;
                auto last = keep;
                while (last != lineBegin && (last - 1)->kind == 0 && isBlank(LMH::Unit((last - 1)->code))) --last;
                cut.assign(lineBegin, last);
                // The ellipsis takes the style and colour of the last kept item, or of the line's
                // first item when none is kept.
                sTextItem dot = last != lineBegin ? *(last - 1) : *lineBegin;
                dot.kind = 0;
                dot.pictureName = LMH::String();
                dot.code = ellipsisGlyph ? 0x2026u : u32('.');
                cut.insert(cut.end(), ellipsisGlyph ? 1 : 3, dot);
                // If no start fits, cut ends as the ellipsis alone, even when that is wider than
                // the fit width.
                if (measureItems(cut.cbegin(), cut.cend()) <= m_fitWidth) break;
            }
            fitted.insert(fitted.end(), cut.begin(), cut.end());
        } else {
            fitted.insert(fitted.end(), lineBegin, lineEnd);
        }
        if (lineEnd == m_items.cend()) break;
        // The break item itself is kept, so the next line starts after it.
        fitted.push_back(*lineEnd);
        lineBegin = lineEnd + 1;
    }
    // Only m_items is replaced; m_plainUnits keeps every unit of the uncut text.
    m_items.swap(fitted);
}

// ---- layout ----

bool cText::hasFont() const { return m_metrics[FONT_REGULAR] && !m_textureNames[FONT_REGULAR].isEmpty(); }

void cText::layout() {
    m_layoutWidth = 0.0f;
    m_layoutHeight = 0.0f;
    m_lines.clear();
    // Without a font the text stays empty (and waits for one).
    if (!hasFont()) return;
    ++m_layoutCount;
    // Always from the text: a layout turns break spaces into line breaks in the items.
    parseText();
    if (m_fitWidth > 0.0f) fitLines();

    // Each line starts at the smaller style height and grows with what it holds, so an empty line
    // between two breaks has that height. Without a bold face both heights are equal.
    const f32 smallerHeight = f32(std::min(m_lineHeights[FONT_REGULAR], m_lineHeights[FONT_BOLD]));
    const i32 regularHeight = i32(m_lineHeights[FONT_REGULAR]);
    f32 penX = 0.0f;
    f32 lineHeight = smallerHeight;
    f32 baselineDrop = 0.0f;
    u32 spaceCount = 0;
    u32 previous = 0;
    u32 lastBreak = kNoBreak;
    f32 penAtBreak = 0.0f;
    f32 heightAtBreak = 0.0f;
    f32 dropAtBreak = 0.0f;
    bool hardEnd = true;
    f32 widest = 0.0f;

    auto endLine = [&](bool hard) {
        widest = std::max(widest, penX);
        sTextLine line;
        line.width = penX;
        // Line spacing is added to every line, the last included, so it counts in m_layoutHeight.
        line.height = f32(m_lineSpacing) + lineHeight;
        line.baselineDrop = baselineDrop;
        line.top = m_layoutHeight;
        line.spaceCount = spaceCount;
        line.hardEnd = hard;
        m_lines.push_back(line);
        m_layoutHeight += line.height;
        penX = 0.0f;
        spaceCount = 0;
        previous = 0;
        baselineDrop = 0.0f;
        lastBreak = kNoBreak;
        lineHeight = smallerHeight;
        hardEnd = true;
    };

    for (u32 i = 0; i < u32(m_items.size()); ++i) {
        sTextItem& item = m_items[i];
        // Set again for items walked a second time after a break, so the value reflects the final
        // line.
        item.lineIndex = u32(m_lines.size());
        if (item.kind == 1) {
            const sPoint size = textureSize(item.pictureName);
            lineHeight = std::max(lineHeight, f32(size.y));
            baselineDrop = std::max(baselineDrop, pictureRise(item.pictureAlign, size.y, regularHeight));
            penX += f32(size.x);
            previous = 0;
            continue;
        }
        if (item.code == 13) continue;
        // A break item does not raise the height of the line it ends.
        if (item.code != 10) lineHeight = std::max(lineHeight, f32(m_lineHeights[item.fontStyle]));
        if (item.code == 32) {
            // A space before the text width is a break point. A space at or past it becomes a soft
            // break on the spot: with width 100, a space at pen 104 ends the line.
            if (m_textWidth == 0.0f || penX < m_textWidth) {
                ++spaceCount;
                lastBreak = i;
                penAtBreak = penX;
                heightAtBreak = lineHeight;
                dropAtBreak = baselineDrop;
            } else {
                item.code = 10;
                hardEnd = false;
            }
        }
        if (item.code == 10) {
            endLine(hardEnd);
            continue;
        }
        const f32 scale = f32(m_textureSizes[item.fontStyle].x);
        const f32 newX = penX + getAdvance(item.fontStyle, item.code);
        // A character that crosses the width stays on the line when no space came before it, so a
        // word longer than the width overflows instead of being split.
        if (m_textWidth == 0.0f || newX < m_textWidth || lastBreak == kNoBreak) {
            penX = newX;
            if (previous != 0) {
                penX += m_metrics[item.fontStyle]->getKerning(i32(previous), i32(item.code)) * scale;
            }
            previous = item.code;
            continue;
        }
        // Break at the last space: it ends this line, and the words after it are walked again.
        // What they added to the line's height goes with them to the next line.
        --spaceCount;
        // This rewrites m_items, which is why every layout parses the text again.
        m_items[lastBreak].code = 10;
        penX = penAtBreak;
        lineHeight = heightAtBreak;
        baselineDrop = dropAtBreak;
        hardEnd = false;
        i = lastBreak - 1;  // the loop's step (unsigned, also from 0) lands on the break item
    }
    // The last line counts as a hard end, so justification never stretches it.
    endLine(true);
    m_layoutWidth = widest;
    m_layoutDirty = false;
}

sVector2 cText::getLineOrigin(u32 index) const {
    const sTextLine& line = m_lines[index];
    sVector2 origin;
    // Centred vertically with a layout height of 60, the first line (top 0) starts at y -30.
    if (m_alignVertical == TEXT_ALIGN_CENTER) origin.y = line.top - m_layoutHeight * 0.5f;
    else if (m_alignVertical == TEXT_ALIGN_BOTTOM) origin.y = line.top - m_layoutHeight;
    else origin.y = line.top;
    // A justified line with a soft end fills the widest line's width, so it is aligned as that
    // width.
    const f32 width = (line.hardEnd || !m_justify) ? line.width : m_layoutWidth;
    if (m_alignHorizontal == TEXT_ALIGN_CENTER) origin.x = -width * 0.5f;
    else if (m_alignHorizontal == TEXT_ALIGN_RIGHT) origin.x = -width;
    else origin.x = 0.0f;
    return origin;
}

f32 cText::getJustifiedSpaceWidth(u32 index) const {
    if (!m_justify) return 0.0f;
    const sTextLine& line = m_lines[index];
    const f32 gap = m_layoutWidth - line.width;
    if (line.spaceCount == 0 || line.hardEnd || !(gap > 0.0f)) return 0.0f;
    const f32 space = getAdvance(FONT_REGULAR, 32);
    // Layout width 200, line width 170, 3 spaces of 10 each: (30 + 30) / 3 gives 20 per space.
    return (gap + f32(line.spaceCount) * space) / f32(line.spaceCount);
}

// ---- glyph pictures ----

cPicture* cText::takePicture(u32 index) {
    cPicture* picture = m_pool[index];
    // Each call is made only when the picture's own flag differs.
    if (!picture->isVisibleOwn()) picture->show();
    if (!picture->isEnabledOwn()) picture->enable();
    if (!picture->isActiveOwn()) picture->activate();
    return picture;
}

void cText::rebuildGlyphs() {
    if (!hasFont()) {
        hideUnused(0);
        m_glyphsDirty = false;
        return;
    }
    if (m_layoutDirty) layout();
    ++m_rebuildCount;

    // Every line but the last ends in exactly one break item, so this counts the non-break items:
    // "ab/ncd" has 5 items and 2 lines, giving 4. Items with nothing to draw make it an upper
    // bound.
    const std::size_t wanted = m_items.size() - m_lines.size() + 1;
    while (m_pool.size() < wanted) {
        cPicture* picture = new cPicture(this);
        picture->init();
        picture->setAngle(0.0f);
        picture->setAlpha(1.0f);
        picture->setScale(sVector2(1.0f, 1.0f));
        picture->setDeep(0.01f);
        picture->setPosition(sVector2(0.0f, 0.0f));
        // Positions set below place the picture's corner, not its centre.
        picture->setTransformFlag(TRANSFORM_CENTERED, false);
        applyFiltering(picture);
        m_pool.push_back(picture);
    }

    const sColor white(1.0f, 1.0f, 1.0f, 1.0f);
    const i32 regularHeight = i32(m_lineHeights[FONT_REGULAR]);
    u32 used = 0;
    u32 lineIndex = 0;
    sVector2 origin = getLineOrigin(0);
    f32 penX = origin.x;
    f32 justifiedSpace = getJustifiedSpaceWidth(0);
    f32 verticalShift = 0.0f;
    u32 previous = 0;

    for (const sTextItem& item : m_items) {
        if (item.kind == 1) {
            const sPoint size = textureSize(item.pictureName);
            cPicture* picture = takePicture(used++);
            if (picture->getTextureName() != item.pictureName) picture->setTextureName(item.pictureName);
            picture->setTextureRect(sRect(0.0f, 0.0f, f32(size.x), f32(size.y)));
            picture->setColor(white);
            const f32 rise = pictureRise(item.pictureAlign, size.y, regularHeight);
            // The line's drop, less the picture's own rise, lines up its alignment: a
            // bottom-aligned 24-high picture on regular 16, in a line with drop 8, rises 8 and
            // sits at the line top.
            picture->setPosition(sVector2(snap(penX), snap(origin.y + m_lines[lineIndex].baselineDrop - rise)));
            penX += f32(size.x);
            previous = 0;
            continue;
        }
        if (item.code == 13) continue;
        if (item.code == 10) {
            // Items after the last line's break are not drawn.
            if (++lineIndex >= m_lines.size()) break;
            origin = getLineOrigin(lineIndex);
            penX = origin.x;
            justifiedSpace = getJustifiedSpaceWidth(lineIndex);
            verticalShift = 0.0f;
            previous = 0;
            continue;
        }
        const u32 style = item.fontStyle;
        const sFontSymbol* symbol = findSymbol(style, item.code);
        // A code the font lacks, or one with no advance, draws nothing, does not move the pen, and
        // leaves the kerning chain as it was.
        if (!symbol || !(symbol->advance > 0.0f)) continue;
        const f32 texW = f32(m_textureSizes[style].x), texH = f32(m_textureSizes[style].y);
        if (previous != 0) {
            // The pair's kerning moves the pen, as the layout counts it: the glyphs after a kerned
            // pair close up with it and the line ends at its measured width.
            penX += m_metrics[style]->getKerning(i32(previous), i32(item.code)) * texW;
            const f32 kernY = m_metrics[style]->getKerningSecond(i32(previous), i32(item.code)) * texH;
            // Vertical kerning adds up over consecutive pairs that have it; the first pair without
            // it resets the shift to 0.
            verticalShift = kernY != 0.0f ? verticalShift + kernY : 0.0f;
        }
        // Only spaces on justified soft-ended lines take the widened width; all other glyphs use
        // their natural advance.
        const f32 advance = (item.code == 32 && justifiedSpace != 0.0f) ? justifiedSpace : symbol->advance * texW;
        const sRect& r = symbol->rect;  // origin and size, in texture sizes
        if (!(r.right > 0.0f) || !(r.bottom > 0.0f)) {
            // Nothing to draw (a space); a picture with an all-zero rectangle would show the
            // whole font texture.
            penX += advance;
            previous = item.code;
            continue;
        }
        cPicture* picture = takePicture(used++);
        if (picture->getTextureName() != m_textureNames[style]) picture->setTextureName(m_textureNames[style]);
        // Converts offset and size fractions into pixel left, top, right and bottom: left 0.25 and
        // width 0.05 on 512 give 128 to 153.6.
        picture->setTextureRect(sRect(r.left * texW, r.top * texH, (r.left + r.right) * texW, (r.top + r.bottom) * texH));
        picture->setColor(item.color);
        // The pen and the glyph offset are snapped separately, then added, so both sums stay
        // whole.
        picture->setPosition(sVector2(snap(penX) + snap(symbol->offsetX * texW),
                                      snap(origin.y + verticalShift) + snap(symbol->offsetY * texH) +
                                          m_lines[lineIndex].baselineDrop));
        penX += advance;
        previous = item.code;
    }

    hideUnused(used);
    m_glyphsDirty = false;
}

// Pictures the text no longer needs are hidden; the pool keeps them for the next change.
void cText::hideUnused(u32 used) {
    // Hidden pictures keep their texture and rectangle; only their flags change.
    for (u32 i = used; i < u32(m_pool.size()); ++i) {
        cPicture* picture = m_pool[i];
        if (picture->isVisibleOwn()) picture->hide();
        if (picture->isEnabledOwn()) picture->disable();
        if (picture->isActiveOwn()) picture->deactivate();
    }
    m_picturesInUse = used;
}

cControl* createText(cControl* parent) {
    cText* text = new cText(parent);
    // init runs right after construction, as it does in clone.
    text->init();
    return text;
}

// ---- free functions ----

LMH::String formatLocalizedText(const LMH::String& key, u32 value) {
    // The formatter rebuilds each placeholder before printf sees it: string tables are edited
    // by translators, and a "%n" or "%*d" there must not reach printf.
    cFormatter formatter(::getText(key));
    while (formatter.nextPlaceholder()) {
        // Only placeholders of argument 1 receive the value.
        if (formatter.getArgumentNumber() == 1) formatter.putUInt(value);
    }
    return formatter.getOutput();
}

LMH::String uintToString(u32 value) { return LMH::toString(unsigned(value)); }

u32 readTextAlignment(const LMH::String& value, bool horizontal, u32 current) {
    if (value.isEmpty()) return current;
    // Case-insensitive, and CENTER is valid on both axes.
    if (value.compare(LMH::String("CENTER"), true) == 0) return TEXT_ALIGN_CENTER;
    if (horizontal) return value.compare(LMH::String("RIGHT"), true) == 0 ? TEXT_ALIGN_RIGHT : TEXT_ALIGN_LEFT;
    return value.compare(LMH::String("BOTTOM"), true) == 0 ? TEXT_ALIGN_BOTTOM : TEXT_ALIGN_TOP;
}

}  // namespace UI
