/*
 * Implements the check button. init makes the caption and the picture that load, the text methods
 * and setState all use, so init must run before load; createCheckButtonControl ensures this. The
 * checked flag picks between the normal and the checked texture sets. It flips inside setState
 * when a completed click leaves the released mark.
 */
#include "ui/CheckButton.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "ui/Picture.h"
#include "ui/Text.h"

namespace UI {
cCheckButton::cCheckButton(cControl* parent) : iButton(parent) {}

cCheckButton::~cCheckButton() {}

void cCheckButton::init() { makeCaptionAndPicture(m_text, m_picture); }

void cCheckButton::load(const iIni& ini, const LMH::String& section) {
    iButton::load(ini, section);
    const LMH::String& text = ini.getValue(section, LMH::String("text"));
    if (!text.isEmpty()) m_text->setLocalizedText(text);
    m_text->load(ini, section);
    // Placed after the caption's own load so that the button's normal offset and colour win over
    // the caption's keys.
    placeCaptionAndPicture(m_text, m_picture);
    for (u32 s = 0; s < kButtonStateCount; ++s) {
        LMH::assignIfNotEmpty(m_checkedTextures[s],
                              ini.getValue(section, LMH::String("texture_") + getButtonStateSuffix(s) + "_checked"));
    }
    LMH::fromString(ini.getValue(section, LMH::String("checked")), checked);
    m_needsRefresh = true;
    // No click is completing here, so the picture shows the loaded checked value and the flag is
    // not toggled.
    refreshState();
}

void cCheckButton::setLocalizedText(const LMH::String& key) { m_text->setLocalizedText(key); }
void cCheckButton::setText(const LMH::String& text) { m_text->setText(text); }
const LMH::String& cCheckButton::getText() const { return m_text->getText(); }
const LMH::String& cCheckButton::getTextKey() const { return m_text->getSourceText(); }

void cCheckButton::setState(u32 state) {
    // A repeat of the current state changes nothing and plays no sound.
    if (state == m_state) return;
    // Only a completed click toggles: a release that never pressed the box, a cancelled press or
    // a refresh under a resting pointer also pass through the released mark, and must not.
    if (isClickCompleting() && m_state == BUTTON_STATE_RELEASED) checked = !checked;
    // After a completed click, the move from released to hover or normal flips checked before
    // textureOf runs, so the new value shows at once. The released mark (4) itself sets no
    // picture.
    if (state < kButtonStateCount) {
        m_picture->setTextureName(textureOf(state));
        applyCaptionState(m_text, state);
    }
    iButton::setState(state);
}

void cCheckButton::applyState() { m_picture->setTextureName(textureOf(getShownState())); }

const LMH::String& cCheckButton::textureOf(u32 state) const {
    return checked ? m_checkedTextures[state] : m_textures[state];
}

cControl* createCheckButtonControl(cControl* parent) {
    // init runs before the button is returned, so load can use the caption and the picture.
    cCheckButton* button = new cCheckButton(parent);
    button->init();
    return button;
}

}  // namespace UI
