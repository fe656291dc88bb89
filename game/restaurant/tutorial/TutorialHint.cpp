#include "restaurant/tutorial/TutorialHint.h"

#include <vector>

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Exception.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "ui/Button.h"
#include "ui/Picture.h"
#include "ui/PictureVariants.h"
#include "ui/Text.h"
#include "ui/UIPasses.h"
#include "ui/UIResources.h"

namespace {

f32 readSeconds(const iIni& ini, const LMH::String& section, const char* key) {
    f32 seconds = 0.0f;
    LMH::fromString(ini.getValue(section, LMH::String(key)), seconds);
    return seconds;
}

// Copied first: a release takes the panel out of its live set at once.
template <class T>
void releaseEach(const std::set<T*>& live) {
    const std::vector<T*> panels(live.begin(), live.end());
    for (T* panel : panels) UI::releaseControl(panel);
}

// Panels made hidden, disabled and inactive; shown by their own update or the caller.
void stand(cGamePanel& panel) {
    panel.UI::cControl::hide();
    panel.disable();
    panel.deactivate();
}

}  // namespace

const char* const cGMTutorialHint::kIni = "config/game/tutorial.ini";

std::set<cGMTutorialHint*> cGMTutorialHint::sLiveHints;
std::set<cGMTutorialArrow*> cGMTutorialArrow::sLiveArrows;

// ---- cGMTutorialHint ----

cGMTutorialHint::cGMTutorialHint(UI::cControl* parent) : cGamePanel(parent) {}

cGMTutorialHint::~cGMTutorialHint() { sLiveHints.erase(this); }

cGMTutorialHint* cGMTutorialHint::createForStep(UI::cControl* parent, const LMH::String& section) {
    const iIni& ini = UI::requireIni(LMH::String(kIni));
    if (!ini.hasSection(section))
        throw Debug::Exception(
            LMH::formatWithString("Tutorial section -%s - not found in config/game/tutorial.ini!", section));
    cGMTutorialHint* hint = new cGMTutorialHint(parent);
    hint->init();
    hint->load(ini, section);
    hint->UI::cControl::hide();
    if (hint->m_appearDelay == 0.0f) {
        hint->show(true);
    } else {
        hint->activate();
    }
    return hint;
}

void cGMTutorialHint::closeAll() {
    // Copied: nothing leaves the set here, but a hide override might.
    const std::vector<cGMTutorialHint*> hints(sLiveHints.begin(), sLiveHints.end());
    for (cGMTutorialHint* hint : hints) hint->hide(true);
}

void cGMTutorialHint::releaseAll() { releaseEach(sLiveHints); }

void cGMTutorialHint::sweepClosed() {
    std::vector<cGMTutorialHint*> closed;
    for (cGMTutorialHint* hint : sLiveHints)
        if (hint->m_closeRequested && !hint->isVisible()) closed.push_back(hint);
    for (cGMTutorialHint* hint : closed) UI::releaseControl(hint);
}

void cGMTutorialHint::init() {
    cGamePanel::init();
    sLiveHints.insert(this);
    stand(*this);
}

void cGMTutorialHint::release() {
    sLiveHints.erase(this);
    cGamePanel::release();
}

void cGMTutorialHint::load(const iIni& ini, const LMH::String& section) {
    // The common look, which the step's own keys may override.
    cGamePanel::load(ini, LMH::String("HINT_PANEL"));
    cGamePanel::load(ini, section);

    m_picture = static_cast<UI::cPicture*>(UI::createPicture(this));
    m_picture->load(ini, LMH::String("HINT_PICTURE"));
    m_text = static_cast<UI::cText*>(UI::createText(this));
    m_text->load(ini, LMH::String("HINT_TEXT"));

    bool close = false;
    LMH::fromString(ini.getValue(section, LMH::String("close")), close);
    if (close) {
        m_closeButton = UI::createButton(ini, LMH::String("HINT_BUTTON"), this);
        m_closeButton->clickListeners.subscribe(makeDelegate(this, &cGMTutorialHint::onCloseClicked));
    }
    m_text->setLocalizedText(ini.getValue(section, LMH::String("text")));
    m_appearDelay = readSeconds(ini, section, "appear_delay");
    m_delay = readSeconds(ini, section, "delay");
    m_hasDelay = m_delay > 0.0f;
}

void cGMTutorialHint::update() {
    cGamePanel::update();
    const f32 dt = getTimeDelta();
    if (m_appearDelay > 0.0f) {
        m_appearDelay -= dt;
    } else {
        if (!isVisible() && isIdle() && !m_closeRequested) show(true);
        // The hint's own time runs once it is due to be seen.
        if (m_hasDelay) {
            if (m_delay > 0.0f) {
                m_delay -= dt;
            } else if (isVisible() && isIdle() && !m_closeRequested) {
                m_delay = 0.0f;
                m_hasDelay = false;
                hide(false);
            }
        }
    }
    if (m_closeRequested && !m_closing && isIdle()) {
        cGamePanel::hide(false);
        m_closing = true;
    }
}

void cGMTutorialHint::hide(bool) { m_closeRequested = true; }

void cGMTutorialHint::onDisappeared() { m_closeRequested = true; }

void cGMTutorialHint::onCloseClicked(UI::iButton*) { hide(false); }

// ---- cGMTutorialArrow ----

cGMTutorialArrow::cGMTutorialArrow(UI::cControl* parent) : cGamePanel(parent) {}

cGMTutorialArrow::~cGMTutorialArrow() { sLiveArrows.erase(this); }

void cGMTutorialArrow::createForStep(UI::cControl* parent, const LMH::String& section) {
    const iIni& ini = UI::requireIni(LMH::String(cGMTutorialHint::kIni));
    for (i32 n = 1;; ++n) {
        const LMH::String prefix = "arrow_" + LMH::toString(n);
        const LMH::String positionKey = prefix + "_position";
        if (!ini.hasKey(section, positionKey)) break;
        cGMTutorialArrow* arrow = new cGMTutorialArrow(parent);
        arrow->init();
        arrow->load(ini, LMH::String("PICTURE_ARROW"));
        sVector2 position;
        LMH::fromString(ini.getValue(section, positionKey), position);
        arrow->setAngle(directionAngle(ini.getValue(section, prefix + "_direction")));
        arrow->m_follows = ini.getValue(section, prefix + "_follows");
        if (!arrow->m_follows.isEmpty()) {
            // Nowhere to point until its target's place is known.
            arrow->m_tipFromTarget = position;
            arrow->m_targetLost = true;
            arrow->activate();
            continue;
        }
        arrow->pointAt(position);
        if (arrow->m_appearDelay == 0.0f) {
            arrow->show(true);
        } else {
            // Its update counts the delay down and shows it.
            arrow->activate();
        }
    }
}

void cGMTutorialArrow::followTarget(const LMH::String& target, const sVector2* place) {
    // A fixed arrow follows nothing: an empty target would move them all.
    if (target.isEmpty()) return;
    // Placing an arrow leaves the registry as it is, so a following step's frame copies nothing.
    for (cGMTutorialArrow* arrow : sLiveArrows) {
        if (arrow->m_follows != target || arrow->m_releaseWhenIdle) continue;
        // Its update shows or hides it.
        if (place) arrow->pointAt(*place + arrow->m_tipFromTarget);
        arrow->m_targetLost = place == nullptr;
    }
}

void cGMTutorialArrow::pointAt(const sVector2& tip) {
    // The offset too: showing the panel aligns it again.
    setPosition(tip);
    setOffset(tip);
}

void cGMTutorialArrow::releaseAll() { releaseEach(sLiveArrows); }

void cGMTutorialArrow::hideAll() {
    const std::vector<cGMTutorialArrow*> arrows(sLiveArrows.begin(), sLiveArrows.end());
    for (cGMTutorialArrow* arrow : arrows) {
        // Marked first: a panel without a disappear curve closes within hide.
        arrow->m_releaseWhenIdle = true;
        arrow->hide(true);
    }
}

f32 cGMTutorialArrow::directionAngle(const LMH::String& direction) {
    if (direction == LMH::String("UP")) return 180.0f;
    if (direction == LMH::String("LEFT")) return 90.0f;
    if (direction == LMH::String("RIGHT")) return 270.0f;
    return 0.0f;
}

void cGMTutorialArrow::init() {
    cGamePanel::init();
    sLiveArrows.insert(this);
    m_arrow = new cPictureFX(this);
    m_arrow->init();
    stand(*this);
}

void cGMTutorialArrow::release() {
    sLiveArrows.erase(this);
    cGamePanel::release();
}

void cGMTutorialArrow::load(const iIni& ini, const LMH::String& section) {
    cGamePanel::load(ini, LMH::String("COMMON"));
    m_arrow->load(ini, section);
    m_appearDelay = readSeconds(ini, section, "appear_delay");
    UI::cControl::hide();
}

void cGMTutorialArrow::update() {
    if (m_releaseWhenIdle && isIdle()) {
        UI::releaseControl(this);
        return;
    }
    const f32 dt = getTimeDelta();
    if (m_appearDelay > 0.0f) {
        m_appearDelay -= dt;
    } else if (isIdle() && !m_releaseWhenIdle) {
        if (!isVisible() && !m_targetLost) {
            show(true);
        } else if (isVisible() && m_targetLost) {
            hide(false);
        }
    }
    advanceAnimation(dt);
    cGamePanel::update();
}

void cGMTutorialArrow::onDisappeared() {
    // A closed panel is no longer updated, so it can't wait for its own next update.
    if (m_releaseWhenIdle) {
        UI::releaseControl(this);
    } else if (m_targetLost) {
        // Still updated, to come back with its target or go with its step.
        activate();
    }
}
