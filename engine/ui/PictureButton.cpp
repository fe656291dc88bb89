/*
 * Builds a picture button from two children made in init: a cPicture for the state's texture and a
 * cText caption. setState and applyState swap the picture's texture, then updateSize recomputes
 * the size and the shift. load reads the caption's keys from the button's own section and sets
 * filtering for both children. It marks the picture's choice as explicit.
 */
#include "ui/PictureButton.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/Rect.h"
#include "platform/Texture.h"
#include "ui/Picture.h"
#include "ui/Text.h"
#include "ui/UIPasses.h"

namespace UI {
cButton::cButton(cControl* parent) : iButton(parent) {}

cButton::~cButton() {}

void cButton::init() { makeCaptionAndPicture(m_text, m_picture); }

cControl* cButton::clone(cControl* parent) {
    cButton* copy = static_cast<cButton*>(createButtonControl(parent));
    try {
        copy->cControl::assign(*this);
        // The factory's init already made children. They are released and replaced by clones of
        // this button's. The pointers are nulled in between, so a throw leaves none pointing at
        // released controls.
        releaseControl(copy->m_text);
        releaseControl(copy->m_picture);
        copy->m_text = nullptr;
        copy->m_picture = nullptr;
        copy->m_text = static_cast<cText*>(m_text->clone(copy));
        copy->m_picture = static_cast<cPicture*>(m_picture->clone(copy));
    } catch (...) {
        releaseControl(copy);
        throw;
    }
    copy->m_picture->setDeep(0.0f);
    copy->m_text->setDeep(kCaptionOverPictureDeep);
    // Copies come hidden; inside the copy they show with it, as this button's children do.
    for (cControl* child : {static_cast<cControl*>(copy->m_picture), static_cast<cControl*>(copy->m_text)}) {
        child->show();
        child->enable();
        child->activate();
    }
    copy->copyButtonData(*this);
    return copy;
}

void cButton::load(const iIni& ini, const LMH::String& section) {
    iButton::load(ini, section);
    m_text->load(ini, section);
    placeCaptionAndPicture(m_text, m_picture);

    const LMH::String& text = ini.getValue(section, LMH::String("text"));
    if (!text.isEmpty()) m_text->setLocalizedText(text);

    bool autoFiltering = m_picture->isAutoFiltering();
    // The key overrides the picture's current setting. The caption gets filtering type 1 when on
    // and 0 when off.
    LMH::fromString(ini.getValue(section, LMH::String("auto_filtering")), autoFiltering);
    m_text->setFilteringType(autoFiltering ? 1 : 0);
    m_picture->setAutoFiltering(autoFiltering);
    // isAutoFilteringExplicit then reports that the button chose the picture's filtering.
    m_picture->setAutoFilteringExplicit(true);
    refreshState();
}

void cButton::setDrawFlag(u32 mask, bool on) {
    cControl::setDrawFlag(mask, on);
    if (m_picture) m_picture->setDrawFlag(mask, on);
}

void cButton::setLocalizedText(const LMH::String& key) { m_text->setLocalizedText(key); }
void cButton::setText(const LMH::String& text) { m_text->setText(text); }
const LMH::String& cButton::getText() const { return m_text->getText(); }
const LMH::String& cButton::getTextKey() const { return m_text->getSourceText(); }

void cButton::setState(u32 state) {
    // Repeating the current state changes nothing.
    if (state == m_state) return;
    // A state outside the per-state table keeps the texture and the caption, but still reaches
    // updateSize and the base class.
    if (state < kButtonStateCount) {
        m_picture->setTextureName(m_textures[state]);
        applyCaptionState(m_text, state);
    }
    updateSize();
    iButton::setState(state);
}

void cButton::applyState() {
    m_picture->setTextureName(m_textures[getShownState()]);
    updateSize();
}

void cButton::updateSize() {
    // E.g. a 100 x 40 texture with a 120 x 30 caption gives a size of 120 x 40. With no texture
    // yet, neither the size nor the shift changes.
    if (!m_sizeSet) {
        const iTexture* texture = m_picture->getTexture();
        if (!texture) return;
        const sPoint& pixels = texture->getSize();
        m_size = sVector2(f32(pixels.x), f32(pixels.y));
        const sVector2 caption = m_text->getTextSize();
        if (caption.x > m_size.x) m_size.x = caption.x;
        if (caption.y > m_size.y) m_size.y = caption.y;
    }
    const sRect& rect = m_picture->getTextureRect();
    // The shift is half the picture's rectangle, not half the size, so it follows the picture even
    // when the caption widened the size.
    setShift(sVector2((rect.right - rect.left) * 0.5f, (rect.bottom - rect.top) * 0.5f));
}

cControl* createButtonControl(cControl* parent) {
    cButton* button = new cButton(parent);
    button->init();
    return button;
}

}  // namespace UI
