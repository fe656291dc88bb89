/*
 * Builds the credits panel's three texts and three buttons, reads the page list from the layout
 * and moves through it with the arrows. init makes the children, then load fills them and the
 * pages, then the arrow and OK clicks are wired and the panel hides. showPage is the one place
 * that sets the page: it clamps it and shows only the arrows that lead somewhere.
 */
#include "shell/CreditsPanel.h"

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Ini.h"
#include "shell/ShellHelpers.h"
#include "ui/Button.h"
#include "ui/ControlFactory.h"
#include "ui/Text.h"
#include "ui/UIResources.h"

namespace {

const char kLayout[] = "config/common/credits.ini";

using shell::makeText;

void setShown(UI::iButton* button, bool on) {
    if (on) {
        button->show();
    } else {
        button->hide();
    }
}

}  // namespace

cCreditsPanel::cCreditsPanel(UI::cControl* parent) : cGamePanel(parent) {}

cCreditsPanel::~cCreditsPanel() {}

void cCreditsPanel::init() {
    cGamePanel::init();
    const iIni& ini = UI::requireIni(LMH::String(kLayout));
    m_title = makeText(this);
    m_name = makeText(this);
    m_text = makeText(this);
    m_prev = UI::createButton(ini, LMH::String("BUTTON_PREV"), this);
    m_next = UI::createButton(ini, LMH::String("BUTTON_NEXT"), this);
    m_ok = UI::createButton(ini, LMH::String("BUTTON_OK"), this);
    load(ini, LMH::String("COMMON"));
    m_prev->clickListeners.subscribe(makeDelegate(this, &cCreditsPanel::onPrev));
    m_next->clickListeners.subscribe(makeDelegate(this, &cCreditsPanel::onNext));
    m_ok->clickListeners.subscribe(makeDelegate(this, &cCreditsPanel::onOk));
    UI::cControl::hide();
}

void cCreditsPanel::load(const iIni& ini, const LMH::String&) {
    cGamePanel::load(ini, LMH::String("COMMON"));
    if (m_title) m_title->load(ini, LMH::String("TEXT_TITLE"));
    if (m_name) m_name->load(ini, LMH::String("TEXT_PAGE_NAME"));
    if (m_text) m_text->load(ini, LMH::String("TEXT_PAGE_TEXT"));
    m_pages.clear();
    // Pages are read from "PAGE_1" upward until the first missing number: with PAGE_1, PAGE_2 and
    // PAGE_4 present, two pages load.
    for (u32 n = 1;; ++n) {
        const LMH::String section = "PAGE_" + LMH::toString(n);
        if (!ini.hasSection(section)) break;
        m_pages.push_back(sPage{ini.getValue(section, LMH::String("name")), ini.getValue(section, LMH::String("text"))});
    }
}

void cCreditsPanel::onShow() {
    showPage(0);
    cGamePanel::onShow();
}

void cCreditsPanel::showPage(u32 page) {
    if (m_pages.empty()) {
        m_current = 0;
        m_name->setText(LMH::String());
        m_text->setText(LMH::String());
        setShown(m_prev, false);
        setShown(m_next, false);
        return;
    }
    const u32 last = u32(m_pages.size() - 1);
    // A page past the end is held at the last: with three pages, showPage(5) shows page 2 with
    // only the previous arrow.
    m_current = page > last ? last : page;
    m_name->setLocalizedText(m_pages[m_current].name);
    m_text->setLocalizedText(m_pages[m_current].text);
    setShown(m_prev, m_current > 0);
    setShown(m_next, m_current < last);
}

void cCreditsPanel::onPrev(UI::iButton*) {
    // The guard keeps 0 - 1 from wrapping to the largest u32, which showPage would clamp to the
    // last page.
    if (m_current > 0) showPage(m_current - 1);
}

// Needs no guard, because showPage clamps a step past the end.
void cCreditsPanel::onNext(UI::iButton*) { showPage(m_current + 1); }

void cCreditsPanel::onOk(UI::iButton*) {
    cGamePanel::hide(true);
    closedEvent.fire();
}
